/*
 * Serves each attribute column of the structure grid through a column object, chosen by the user's
 * rights, that reads from the shared field list and runs the column's page. A static table keeps
 * what differs between columns: right, cell text, page, affected columns, reload and store. An
 * edit runs from MayEditCell through EditCell to the column object's Edit; a confirmed page has by
 * then changed the field list, and CommitColumn writes the attribute for every field. If that
 * write throws, the attribute is read back from the engine before the cells are repainted. The
 * grid and the column objects hold only references to the field list and the session, so both must
 * outlive them.
 */
#include "structure/grid/field_grid.h"

#include "structure/fields/field_list.h"
#include "structure/pages/attribute_pages.h"
#include "structure/pages/field_definition_dialog.h"
#include "structure/pages/program_page.h"
#include "structure/structure_ids.h"

#include "entry/grid/table.h"

#include "engine/document/app_session.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/fatal_exception.h"
#include "foundation/core/message_dialog.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/exception.h"
#include "platform/ostrel/ordered_collection.h"
#include "platform/ostrel/resource_module.h"

#include <functional>
#include <string>

OSTREL_DEFINE_CLASS(cStructureFieldGrid, cTableView)

namespace {

// The fatal error of a column that can be neither stored nor read again.
constexpr WORD kFatalColumnLost = 17;
// Cell texts are cut to this many characters.
constexpr std::size_t kMostCellChars = 255;

using cStoreStep = WORD (*)(cStructureFieldList&, cStoreStatus&);

// One attribute column: how its cell reads, what opens its page, what it
// also changes, and how it reads and writes the attribute.
struct cColumnKind {
    // Asked when the column objects are built, for every column but 0, whose object does not
    // consult this value and asks for right 1 itself at each edit.
    WORD right;
    std::function<cString(cStructureFieldList&, WORD)> text;
    WORD (*edit)(cObject*, cDbAppSession&, cStructureFieldList&, WORD);
    // Column ids, not display positions, to repaint after a confirmed edit. The edited column is
    // repainted anyway and need not list itself.
    std::vector<WORD> dependents;
    void (*reload)(cStructureFieldList&);
    cStoreStep store;
};

// An id that is not in the list gives an empty text, the same as a field without that attribute.
cString TextOf(cStructureFieldList& fields, WORD id, eFieldText which) {
    const cStructureField* field = fields.Lookup(id);
    return field ? cString(field->Text(which).c_str()) : cString();
}

// The session parameter goes unused here; it is there because every page opener must fit the one
// `edit` pointer type of cColumnKind.
template <class Page>
WORD RunPage(cObject* owner, cDbAppSession&, cStructureFieldList& fields, WORD id) {
    Page page(owner, fields);
    return page.Run(id);
}

WORD RunDefinition(cObject* owner, cDbAppSession&, cStructureFieldList& fields, WORD id) {
    cFieldDefinitionDialog dialog(owner, fields, 0, kTemplateEditField);
    return dialog.Run(id);
}

// The program page offers the field names in its pick list.
WORD RunProgramPage(cObject* owner, cDbAppSession&, cStructureFieldList& fields, WORD id) {
    // The collection owns the name copies and the page gets only a pointer to it, so it is
    // declared before the page and is destroyed after it.
    cOrderedCollection names(cCollection::Ownership::Owns, 10);
    for (const cString& name : fields.GetNameList())
        names.Add(std::make_unique<cString>(name));
    cFieldProgramPage page(&names, fields, owner);
    return page.SetUpPagedDialog(id);
}

// The definition dialog can change names and formats together, so both are written. Names go
// first, and when they fail the formats are not sent. StoreFormats gets no id list, which means
// every field. Any failure comes back as 1, with the engine's answer left in `status`.
WORD StoreNamesAndFormats(cStructureFieldList& fields, cStoreStatus& status) {
    if (fields.StoreNames(status))
        return 1;
    return fields.StoreFormats(status) ? 1 : 0;
}

// The index is the column id, 0 to 8, and is not checked here. The table is built on the first
// call and lives until the program ends, which lets column objects keep a reference to their
// entry. Columns 0 and 1 open the same dialog and so name each other as dependents: an OK in
// column 1 repaints 1, then 0, 2 and 8.
const cColumnKind& KindOf(WORD column) {
    static const cColumnKind kinds[kGridColumns] = {
        {1,
         [](cStructureFieldList& f, WORD id) { return f.GetName(id); },
         RunDefinition,
         {1, 2, 8},
         [](cStructureFieldList& f) {
             f.ReadNames();
             f.ReadFormats();
         },
         StoreNamesAndFormats},
        {1,
         [](cStructureFieldList& f, WORD id) { return f.GetTypeText(id); },
         RunDefinition,
         {0, 2, 8},
         [](cStructureFieldList& f) { f.ReadFormats(); },
         StoreNamesAndFormats},
        {1,
         [](cStructureFieldList& f, WORD id) { return f.GetFormatText(id); },
         RunPage<cFieldFormatPage>,
         {},
         [](cStructureFieldList& f) { f.ReadFormats(); },
         [](cStructureFieldList& f, cStoreStatus& s) { return f.StoreFormats(s); }},
        {7,
         [](cStructureFieldList& f, WORD id) { return TextOf(f, id, eFieldText::Check); },
         RunPage<cFieldCheckPage>,
         {},
         [](cStructureFieldList& f) { f.ReadChecks(); },
         [](cStructureFieldList& f, cStoreStatus& s) { return f.StoreChecks(s); }},
        {9,
         [](cStructureFieldList& f, WORD id) { return f.GetChoiceText(id); },
         RunPage<cFieldChoicePage>,
         {},
         [](cStructureFieldList& f) { f.ReadChoices(); },
         [](cStructureFieldList& f, cStoreStatus& s) { return f.StoreChoices(s); }},
        {8,
         [](cStructureFieldList& f, WORD id) { return TextOf(f, id, eFieldText::Value); },
         RunPage<cFieldValuePage>,
         {},
         [](cStructureFieldList& f) { f.ReadValues(); },
         [](cStructureFieldList& f, cStoreStatus& s) { return f.StoreValues(s); }},
        {12,
         [](cStructureFieldList& f, WORD id) { return TextOf(f, id, eFieldText::FreeText); },
         RunPage<cFieldTextPage>,
         {},
         [](cStructureFieldList& f) { f.ReadFreeTexts(); },
         [](cStructureFieldList& f, cStoreStatus& s) { return f.StoreFreeTexts(s); }},
        {1,
         [](cStructureFieldList& f, WORD id) { return TextOf(f, id, eFieldText::Program); },
         RunProgramPage,
         {},
         [](cStructureFieldList& f) {
             // The cell shows the program text while this column's store writes the program flags,
             // so a reload reads both.
             f.ReadPrograms();
             f.ReadProgramFlags();
         },
         [](cStructureFieldList& f, cStoreStatus& s) { return f.StoreProgramFlags(s); }},
        {1,
         [](cStructureFieldList& f, WORD id) { return TextOf(f, id, eFieldText::Pattern); },
         RunPage<cFieldPatternPage>,
         {},
         [](cStructureFieldList& f) { f.ReadPatterns(); },
         [](cStructureFieldList& f, cStoreStatus& s) { return f.StorePatterns(s); }},
    };
    return kinds[column];
}

class cAttributeColumn : public cFieldColumn {
public:
    cAttributeColumn(cObject* owner, cDbAppSession& session, cStructureFieldList& fields,
                     const cColumnKind& kind)
        : cFieldColumn(owner, fields), mSession(session), mKind(kind) {}
    cString GetText(WORD fieldId) override { return mKind.text(mFields, fieldId); }
    // The mark is combined with the earlier one, so cancelling a page does not clear a change
    // whose store failed before. The return value speaks of this edit alone: with an old mark of 1
    // and a cancelled page the mark stays 1 and the answer is 0.
    WORD Edit(WORD fieldId) override {
        const WORD confirmed = mKind.edit(mOwner, mSession, mFields, fieldId) ? 1 : 0;
        MarkChanged(static_cast<WORD>(IsChanged() | confirmed));
        return confirmed;
    }
    std::vector<WORD> GetDependentColumns() const override { return mKind.dependents; }
    void Reload() override { mKind.reload(mFields); }

protected:
    WORD StoreAttribute(cStoreStatus& status) override { return mKind.store(mFields, status); }
    cDbAppSession& mSession;

private:
    const cColumnKind& mKind;
};

// The name column asks for right 1 when it is edited, so that the user
// learns why the page does not open.
class cNameColumn : public cAttributeColumn {
public:
    cNameColumn(cObject* owner, cStructureFieldList& fields, cDbAppSession& session)
        : cAttributeColumn(owner, session, fields, KindOf(0)) {}
    // CheckRight answers nonzero when the right is missing; the 0 returned then looks like a
    // cancelled page to EditCell, and nothing is stored.
    WORD Edit(WORD fieldId) override {
        if (mSession.CheckRight(1))
            return 0;
        return cAttributeColumn::Edit(fieldId);
    }
};

// Stands in for a column whose right was refused when the objects were built. It shows the same
// text in every row, loaded once, and its Edit neither marks a change nor confirms, so no store
// follows.
class cLockedFieldColumn : public cFieldColumn {
public:
    cLockedFieldColumn(cObject* owner, cStructureFieldList& fields, WORD session, WORD right)
        : cFieldColumn(owner, fields), mSession(session), mRight(right),
          mText(AppResourceModule().LoadGroupString(kGroupStructure, kTextNoRight)) {}
    cString GetText(WORD) override { return mText; }
    WORD Edit(WORD) override {
        // The right is asked again to choose the message: DBERR_SECURITY gives the missing-right
        // warning, any other answer the general one. Even an answer of 0 does not open the page,
        // as the column stays locked until BuildColumnObjects runs again.
        if (DbCheckRight(mSession, mRight, 0) == DBERR_SECURITY) {
            cWarningMessage(mOwner, kTextNoRightToEdit, kGroupStructure, kTextNoRightCaption,
                            kGroupStructure, MB_OK)
                .Execute();
        } else {
            cWarningMessage(mOwner, cString("This function is locked due to security."),
                            AppResourceModule().LoadString(kStringCaption), MB_OK)
                .Execute();
        }
        return 0;
    }
    void Reload() override {}

protected:
    WORD StoreAttribute(cStoreStatus&) override { return 0; }

private:
    WORD mSession;
    WORD mRight;
    cString mText;
};

} // namespace

// An unmarked column answers 0 without touching the engine, which callers cannot tell from a
// successful write. The mark is cleared only after StoreAttribute returns 0; a nonzero result or
// an exception leaves it set, so the next confirmed edit writes again.
WORD cFieldColumn::Store(cStoreStatus& status) {
    if (!mChanged)
        return 0;
    const WORD result = StoreAttribute(status);
    mChanged = result ? 1 : 0;
    return result;
}

cStructureFieldGrid::cStructureFieldGrid(cVisual* parent, const cRect& frame, cObject* owner,
                                         cDbAppSession& session, cStructureFieldList& fields,
                                         std::unique_ptr<cTableViewInfo> description)
    : cTableView(parent, frame, fields.GetEntryCount(), std::move(description)), mOwner(owner),
      mSession(session), mFields(fields) {
    // The row count given to the base is the entry count at construction, whereas FieldIdOfRow
    // checks against the current count.
    CreateParts();
    BuildColumnObjects();
}

cStructureFieldGrid::~cStructureFieldGrid() = default;

void cStructureFieldGrid::BuildColumnObjects() {
    for (auto& column : mColumns)
        column.reset();
    const WORD session = mSession.GetSessionNumber();
    try {
        // Column 0 always edits (its page asks for the right itself); the
        // others go by their rights, one question per right.
        for (WORD k : {0, 3, 4, 5, 6, 1, 2, 7, 8}) {
            const cColumnKind& kind = KindOf(k);
            if (k == 0)
                mColumns[k] = std::make_unique<cNameColumn>(mOwner, mFields, mSession);
            else if (DbCheckRight(session, kind.right, 0) != 0)
                mColumns[k] =
                    std::make_unique<cLockedFieldColumn>(mOwner, mFields, session, kind.right);
            else
                mColumns[k] = std::make_unique<cAttributeColumn>(mOwner, mSession, mFields, kind);
        }
    } catch (...) {
        // It is all or nothing: a failure partway leaves every slot null, which GetCellText shows
        // as blank cells and EditCell ignores.
        for (auto& column : mColumns)
            column.reset();
        throw;
    }
}

// Answers 0 for a row outside the list, and GetCellText takes 0 as no field. With three entries,
// rows 0 to 2 give ids and row 3 gives 0.
WORD cStructureFieldGrid::FieldIdOfRow(LONG row) const {
    if (row < 0 || row >= mFields.GetEntryCount())
        return 0;
    return mFields.GetFieldIdByIndex(static_cast<WORD>(row));
}

void cStructureFieldGrid::GetCellText(LONG row, LONG columnId, cString& text) {
    text = cString();
    if (columnId < 0 || columnId >= kGridColumns || !mColumns[columnId])
        return;
    const WORD id = FieldIdOfRow(row);
    if (!id)
        return;
    const cString full = mColumns[columnId]->GetText(id);
    std::string shown(full.Buffer() ? full.Buffer() : "");
    // The cut comes before the line breaks are replaced. Replacement keeps the length, so "A", CR,
    // LF, "B" becomes "A", two blanks, "B". When the cut falls between CR and LF, the CR is the
    // last character and turns into a single blank.
    if (shown.size() > kMostCellChars)
        shown.resize(kMostCellChars);
    // A line break (CR and the character after it) shows as two blanks.
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (shown[i] == '\r') {
            shown[i] = ' ';
            if (i + 1 < shown.size())
                shown[++i] = ' ';
        }
    text = cString(shown.c_str());
}

WORD cStructureFieldGrid::MaySelectCell(LONG row, LONG column) {
    OnCellChanged(row, column);
    return 0;
}

WORD cStructureFieldGrid::MayEditCell(LONG row, LONG column) {
    LONG id = 0;
    // `column` is a display position, and the column list translates it to the id by which
    // mColumns and KindOf are indexed. The page runs inside this call, so the edit is finished
    // before the answer is given.
    if (GetColumns() && GetColumns()->GetColumnId(column, id) == 0)
        EditCell(static_cast<WORD>(id), row);
    return 17;
}

void cStructureFieldGrid::EditCell(WORD column, LONG row) {
    if (column >= kGridColumns || !mColumns[column])
        return;
    const WORD id = FieldIdOfRow(row);
    cFieldColumn& object = *mColumns[column];
    WORD confirmed = 0;
    try {
        // An exception from the page is reported and then treated as a cancel, so nothing is
        // stored or repainted.
        confirmed = object.Edit(id);
    } catch (const cException& e) {
        ReportException(e);
        confirmed = 0;
    }
    if (!confirmed)
        return;
    try {
        CommitColumn(column);
    } catch (const cException& e) {
        // The field list already holds the edited values, so a failed write must be undone by
        // reading the attribute back. The original error is reported only after that succeeds; if
        // the reload fails too, the list can no longer be matched to the engine and the fatal
        // error takes its place.
        try {
            object.Reload();
        } catch (const cException&) {
            throw cFatalException(kFatalColumnLost);
        }
        ReportException(e);
    }
    RedrawColumn(column);
    for (WORD other : object.GetDependentColumns())
        RedrawColumn(other);
}

// Only a 0 from Store moves mLastStored; another result leaves it at the earlier column.
// Exceptions pass through to EditCell, which does the reload.
void cStructureFieldGrid::CommitColumn(WORD column) {
    cStoreStatus status;
    if (mColumns[column]->Store(status) == 0)
        mLastStored = column;
}

void cStructureFieldGrid::RedrawColumn(WORD column) {
    cColumnList* columns = GetColumns();
    // Translates the other way from MayEditCell, from id to display position: if id 8 is shown at
    // position 2, position 2 is repainted. A negative index means there is nothing to repaint.
    const long index = columns ? columns->FindById(column) : -1;
    if (index >= 0 && GetGrid())
        GetGrid()->RedrawColumn(index);
}
