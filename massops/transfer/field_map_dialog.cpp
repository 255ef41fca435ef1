/*
 * Runs the pairing of source and target fields on two list boxes. A pair lives in the target line,
 * which records its source field, while the source entry is only disabled; the methods that pair
 * or free must change both sides together. Commands and double-clicks change pairs through
 * MapSelected, Unmap and MatchByName, after which the lists are redrawn and the buttons worked out
 * again from the lists. The pairs reach the task only when OK calls StoreMapping. PrepareDialog
 * must have found both lists before any of this works.
 */
#include "massops/transfer/field_map_dialog.h"

#include "massops/massops_ids.h"
#include "massops/transfer/field_map_item.h"
#include "massops/transfer/ret_dialog.h"

#include "query/sort_spec_dialog.h"

#include "engine/document/database_doc.h"
#include "engine/document/doc_sort_spec.h"
#include "engine/session/db_database.h"
#include "engine/session/db_session.h"
#include "engine/session/db_task.h"

#include "controls/controls_ids.h"
#include "controls/lists/owner_draw_list_box.h"
#include "foundation/core/app_resources.h"
#include "foundation/core/message_dialog.h"
#include "foundation/foundation_ids.h"
#include "shell/app/vantor_app.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/ordered_collection.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/bitmap.h"
#include "platform/win/user.h"

OSTREL_DEFINE_CLASS(cFieldMapDlg, cBaseDialog)

namespace {

cString Upper(const cString& text) {
    cString upper = text;
    upper.ToUpper();
    return upper;
}

} // namespace

cFieldMapDlg::cFieldMapDlg(cVantorApp* owner, cDbSession* source, cDbSession* target,
                           cDbTaskKind19* task)
    : cBaseDialog(owner, 1), mOwner(owner), mSource(source), mTarget(target), mTask(task) {}

// Leaves the sessions and the task null: SetSessions supplies the sessions, and without a task the
// map object and both specs are null unless a derived class overrides their getters.
cFieldMapDlg::cFieldMapDlg(cVantorApp* owner) : cBaseDialog(owner, 1), mOwner(owner) {}

cFieldMapDlg::~cFieldMapDlg() = default;

void cFieldMapDlg::SetSessions(cDbSession* source, cDbSession* target) {
    mSource = source;
    mTarget = target;
}

int cFieldMapDlg::SetUp() {
    PrepareDialog(kTemplateFieldMap);
    return Execute();
}

WORD cFieldMapDlg::PrepareDialog(WORD templateId) {
    SetTemplate(this, templateId);
    // Loaded before the lists are filled, because each target line is handed this bitmap's pointer
    // as it is made.
    mArrow = std::make_unique<cBitmap>(AppResourceModule(), kBitmapListDivider);
    mSourceList = ObjectCast<cBaseOwnerDrawListBox>(GetItem(kMapSourceList));
    mTargetList = ObjectCast<cBaseOwnerDrawListBox>(GetItem(kMapTargetList));
    // Later steps use the source list without testing it, so a template without either list stops
    // here.
    if (!mSourceList || !mTargetList)
        throw cException("the template lacks the lists of the field mapping");
    WORD answer = 1;
    SetCaptions();
    // Only an override can answer -1, since FillFromDatabase never goes below 0. The target list
    // and the buttons are still prepared in that case, and the caller learns of it from the
    // answer.
    if (OpenSource() == -1)
        answer = 0;
    PrepareTarget();
    // With nothing selected yet, this selects the first line.
    SelectNextLine(mTargetList);
    UpdateMatchButton();
    if (mSourceList->GetCount() > 0)
        mSourceList->SetSelection(0);
    UpdateButtons();
    return answer;
}

void cFieldMapDlg::SetCaptions() {
    if (mTarget)
        SetItemText(kMapTargetName, mTarget->GetDatabaseFileName());
    if (mSource)
        SetItemText(kMapSourceName, mSource->GetDatabaseFileName());
}

// Makes one entry per field of the session's database, in the database's index order; only target
// lines get the arrow. A missing session or database leaves the list as it is and answers 0.
SHORT cFieldMapDlg::FillFromDatabase(cDbSession* session, cBaseOwnerDrawListBox* list, WORD side) {
    if (!session || !session->GetDatabase())
        return 0;
    cDbDatabase& database = *session->GetDatabase();
    const WORD count = database.GetFieldCount();
    SHORT made = 0;
    for (WORD index = 0; index < count; ++index) {
        const WORD id = database.GetFieldIdByIndex(index);
        auto entry = std::make_unique<cFieldMapItem>(
            side == cFieldMapItem::kTargetSide ? mArrow.get() : nullptr,
            database.GetFieldLabelString(id), id, database.GetFieldInfo(id), side);
        // The entry is let go only after the list has accepted it. A refused one is deleted with
        // the unique_ptr and not counted, so the answer can be lower than the field count.
        if (list->AddItem(entry.get()) >= 0) {
            entry.release();
            ++made;
        }
    }
    return made;
}

SHORT cFieldMapDlg::OpenSource() {
    return FillFromDatabase(mSource, mSourceList, cFieldMapItem::kSourceSide);
}

SHORT cFieldMapDlg::PrepareTarget() {
    return FillFromDatabase(mTarget, mTargetList, cFieldMapItem::kTargetSide);
}

cFieldMapItem* cFieldMapDlg::GetSourceEntry(int index) const {
    return ObjectCast<cFieldMapItem>(mSourceList ? mSourceList->GetEntryAt(index) : nullptr);
}

cFieldMapItem* cFieldMapDlg::GetTargetLine(int index) const {
    return ObjectCast<cFieldMapItem>(mTargetList ? mTargetList->GetEntryAt(index) : nullptr);
}

// A selected line is returned even when it is already paired; MapSelected then replaces its pair.
// Only the search made without a selection passes over paired lines.
cFieldMapItem* cFieldMapDlg::GetCurrentLine() {
    if (!mTargetList)
        return nullptr;
    const int selected = mTargetList->GetSelection();
    if (selected >= 0)
        return GetTargetLine(selected);
    for (int i = 0; i < mTargetList->GetCount(); ++i)
        if (cFieldMapItem* line = GetTargetLine(i); line && !line->HasSource())
            return line;
    return nullptr;
}

cFieldMapItem* cFieldMapDlg::FindSourceEntry(WORD fieldId) {
    for (int i = 0; mSourceList && i < mSourceList->GetCount(); ++i)
        if (cFieldMapItem* entry = GetSourceEntry(i); entry && entry->GetSourceId() == fieldId)
            return entry;
    return nullptr;
}

// Expects a free source entry but does not test for it: the Pair button is off for a taken entry,
// and the double-click checks before calling. The answer tells the caller whether to move on to
// the next line.
WORD cFieldMapDlg::MapSelected() {
    cFieldMapItem* source = mSourceList ? GetSourceEntry(mSourceList->GetSelection()) : nullptr;
    cFieldMapItem* line = GetCurrentLine();
    if (!source || !line)
        return 0;
    // Refuses when exactly one side is a picture. Other differing kinds are let through.
    if ((source->GetSourceType() == kFieldTypePicture) !=
        (line->GetTargetType() == kFieldTypePicture)) {
        const cResourceModule& module = AppResourceModule();
        cWarningMessage box(this, module.LoadGroupString(kGroupCopyTexts, kTextPictureMismatch),
                            module.LoadString(kStrProgramCaption), MB_OK);
        box.Execute();
        return 0;
    }
    // A line that already has a source gives it back first; otherwise the old entry would stay
    // disabled with no line using it. The entry is looked up while the line still holds its source
    // id.
    if (line->HasSource()) {
        if (cFieldMapItem* old = FindSourceEntry(line->GetSourceId()))
            old->SetEnabled(1);
        line->Unpair();
    }
    line->PairWith(*source);
    source->SetEnabled(0);
    RedrawLists();
    UpdateButtons();
    return 1;
}

WORD cFieldMapDlg::Unmap(WORD all) {
    if (!mTargetList)
        return 1;
    // Frees one line and enables its source entry again; a null or unpaired line is left alone, so
    // Unmap can be called without a selected pair.
    auto free = [&](cFieldMapItem* line) {
        if (!line || !line->HasSource())
            return;
        if (cFieldMapItem* entry = FindSourceEntry(line->GetSourceId()))
            entry->SetEnabled(1);
        line->Unpair();
    };
    if (all == 0) {
        free(GetTargetLine(mTargetList->GetSelection()));
    } else {
        for (int i = 0; i < mTargetList->GetCount(); ++i)
            free(GetTargetLine(i));
        // Enables the whole source list, including an entry that was disabled without any line
        // holding it.
        mSourceList->SetAllEnabled(1);
    }
    RedrawLists();
    UpdateButtons();
    return 1;
}

WORD cFieldMapDlg::NamesMatch(const cString& source, const cString& target, WORD sourceType,
                              WORD targetType) {
    if (source.Str() != target.Str())
        return 0;
    const bool picture = sourceType == kFieldTypePicture || targetType == kFieldTypePicture;
    // Kinds are compared only when a picture is involved; two different kinds of other fields with
    // the same name still match.
    return picture && sourceType != targetType ? 0 : 1;
}

// Goes through the lines in list order and leaves existing pairs alone. A line is known by its
// first text, a source entry by its second. Pairing disables the entry, so with two source fields
// named "Name" and "NAME" and one line "name", the first is taken and the second stays free.
void cFieldMapDlg::MatchByName() {
    for (int i = 0; mTargetList && i < mTargetList->GetCount(); ++i) {
        cFieldMapItem* line = GetTargetLine(i);
        if (!line || line->HasSource() || !line->GetFirstText())
            continue;
        const cString target = Upper(*line->GetFirstText());
        for (int j = 0; j < mSourceList->GetCount(); ++j) {
            cFieldMapItem* entry = GetSourceEntry(j);
            if (!entry || entry->GetEnabled() == 0 || !entry->GetSecondText())
                continue;
            if (NamesMatch(Upper(*entry->GetSecondText()), target, entry->GetSourceType(),
                           line->GetTargetType()) == 0)
                continue;
            line->PairWith(*entry);
            entry->SetEnabled(0);
            break;
        }
    }
    UpdateButtons();
    RedrawLists();
}

int cFieldMapDlg::SelectNextLine(cBaseOwnerDrawListBox* list) {
    if (!list || list != mTargetList || list->GetCount() == 0)
        return -1;
    const int selected = list->GetSelection();
    if (selected < 0)
        list->SetSelection(0);
    else if (selected + 1 < list->GetCount())
        list->SetSelection(selected + 1);
    UpdateButtons();
    return selected < 0 ? 0 : selected;
}

WORD cFieldMapDlg::CountMapped() {
    WORD mapped = 0;
    for (int i = 0; mTargetList && i < mTargetList->GetCount(); ++i)
        if (const cFieldMapItem* line = GetTargetLine(i); line && line->HasSource())
            ++mapped;
    return mapped;
}

void cFieldMapDlg::EnableControl(WORD id, bool on) {
    if (cVisual* control = GetItem(id))
        control->Enable(on ? 1 : 0);
}

void cFieldMapDlg::FocusControl(WORD id) {
    if (cVisual* control = GetItem(id))
        control->SetFocus();
}

void cFieldMapDlg::RedrawLists() {
    if (mSourceList)
        mSourceList->Invalidate();
    if (mTargetList)
        mTargetList->Invalidate();
}

// Unpair depends on the selected line and Pair on the selected source entry, so this must run
// after each change of selection as well as of pairs. Clear All and OK need at least one pair,
// which keeps an empty mapping from being confirmed by the button.
void cFieldMapDlg::UpdateButtons() {
    if (!mTargetList || !mSourceList)
        return;
    const cFieldMapItem* line = GetTargetLine(mTargetList->GetSelection());
    EnableControl(kMapUnpair, line && line->HasSource());
    const cFieldMapItem* entry = GetSourceEntry(mSourceList->GetSelection());
    EnableControl(kMapPair, entry && entry->GetEnabled() != 0);
    const bool mapped = CountMapped() > 0;
    EnableControl(kMapClearAll, mapped);
    EnableControl(kCommandOK, mapped);
}

// Applies the same tests as MatchByName but pairs nothing and stops both loops at the first match.
// The two must change together, or the button would offer a match that the command does not make,
// or hide one that it does.
void cFieldMapDlg::UpdateMatchButton() {
    bool any = false;
    for (int i = 0; !any && mTargetList && i < mTargetList->GetCount(); ++i) {
        const cFieldMapItem* line = GetTargetLine(i);
        if (!line || line->HasSource() || !line->GetFirstText())
            continue;
        const cString target = Upper(*line->GetFirstText());
        for (int j = 0; !any && j < mSourceList->GetCount(); ++j) {
            const cFieldMapItem* entry = GetSourceEntry(j);
            any = entry && entry->GetEnabled() != 0 && entry->GetSecondText() &&
                  NamesMatch(Upper(*entry->GetSecondText()), target, entry->GetSourceType(),
                             line->GetTargetType()) != 0;
        }
    }
    EnableControl(kMapMatchNames, any);
}

// Unpaired lines are passed over. Lines are counted even when there is no map object to write to.
WORD cFieldMapDlg::StoreMapping() {
    cDbStoredKind19* map = GetMapObject();
    WORD visited = 0;
    for (int i = 0; mTargetList && i < mTargetList->GetCount(); ++i) {
        const cFieldMapItem* line = GetTargetLine(i);
        if (!line || !line->HasSource())
            continue;
        if (map)
            map->PutFieldNumber(line->GetSourceId(), line->GetTargetId());
        ++visited;
    }
    return visited;
}

cDbStoredKind19* cFieldMapDlg::GetMapObject() {
    return mTask ? &mTask->GetData() : nullptr;
}

cDbRetrieveSpec* cFieldMapDlg::GetRetrieveSpec() {
    return mTask ? &mTask->GetRetrieveSpec() : nullptr;
}

cDbSortSpec* cFieldMapDlg::GetSortSpec() {
    return mTask ? &mTask->GetSortSpec() : nullptr;
}

cDbSortSpec* cFieldMapDlg::GetDatabaseSortSpec() {
    // The database comes from the application's active document, not from the source session; when
    // that document is of another type or absent, the cast gives null.
    auto* database = mOwner ? dynamic_cast<cDatabaseDoc*>(mOwner->GetActiveDocument()) : nullptr;
    return database ? database->GetSortSpec() : nullptr;
}

void cFieldMapDlg::ChooseRetrieveSpec() {
    auto* database = mOwner ? dynamic_cast<cDatabaseDoc*>(mOwner->GetActiveDocument()) : nullptr;
    cDbRetrieveSpec* spec = GetRetrieveSpec();
    if (!database || !spec)
        return;
    cRetDlg dialog(this, database, spec, 0);
    dialog.Execute();
}

void cFieldMapDlg::ChooseSortSpec() {
    auto* database = mOwner ? dynamic_cast<cDatabaseDoc*>(mOwner->GetActiveDocument()) : nullptr;
    cDbSortSpec* spec = GetSortSpec();
    if (!database || !database->GetSession() || !spec)
        return;
    cSortSpecDlg dialog(this, database->GetSession(), *spec);
    // The task's sort changes only here, so cancelling leaves it as it was. The copy is made at
    // once and does not wait for this dialog's OK.
    if (dialog.Execute() != kCommandCancel)
        spec->CopySpecFrom(dialog.GetSortSpec());
}

WORD cFieldMapDlg::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    switch (command) {
    case kMapPair:
        // Moving to the next line lets repeated presses of Pair fill the target from top to
        // bottom; a refused pair keeps the line selected.
        if (MapSelected())
            SelectNextLine(mTargetList);
        FocusControl(kMapSourceList);
        return 1;
    case kMapUnpair:
        Unmap(0);
        // Freeing a field can make a match by name possible again.
        UpdateMatchButton();
        FocusControl(kMapSourceList);
        return 1;
    case kMapClearAll:
        Unmap(1);
        UpdateMatchButton();
        FocusControl(kMapSourceList);
        return 1;
    case kMapRetrieve:
        ChooseRetrieveSpec();
        return 1;
    case kMapSort:
        ChooseSortSpec();
        return 1;
    case kMapMatchNames:
        MatchByName();
        // No new search is needed: every line still free found no matching entry, and pairing only
        // lowers the number of free entries.
        EnableControl(kMapMatchNames, false);
        FocusControl(kCommandOK);
        return 1;
    case kCommandOK:
        // Until now the pairs exist only in the target list, so they are stored before the base
        // class handles OK. Cancel takes the default branch and leaves the map object untouched.
        StoreMapping();
        return cBaseDialog::DoCommand(command, a, b, c);
    default:
        return cBaseDialog::DoCommand(command, a, b, c);
    }
}

void cFieldMapDlg::ItemSelected(WORD id, WORD) {
    if (id == kMapSourceList || id == kMapTargetList)
        UpdateButtons();
}

void cFieldMapDlg::ItemDoubleClicked(WORD id, WORD) {
    if (id == kMapSourceList) {
        // MapSelected would take an entry that another line already uses, so the test for a free
        // one comes first.
        if (mSourceList->IsCurrentEnabled() != 0 && MapSelected()) {
            SelectNextLine(mTargetList);
            // SelectNextLine moves only the target list's selection, so the current source entry
            // is still the one just paired.
            mSourceList->SetCurrentEnabled(0);
        }
    } else if (id == kMapTargetList) {
        Unmap(0);
        UpdateMatchButton();
        UpdateButtons();
    }
}
