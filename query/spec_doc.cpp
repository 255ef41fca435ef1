/*
 * Edits a specification on the current form, one text per field, and keeps the form, the unsaved
 * mark, the printed title and the tool bar's list in step with it. Text from a field goes through
 * StoreFieldText, where the engine checks it before it enters the spec and mModified is raised;
 * IsChanged and QuerySave work from that mark and from the open field. CheckFormForSpec picks the
 * form to show the spec on, and MakeFormCurrent hands it to the database document. The print
 * methods share two plain pointers to the title band and its layout, which have to be dropped
 * before that layout goes away. Derived classes supply the stored task, the spec, its title and
 * the saving.
 */
#include "query/spec_doc.h"

#include "query/missing_fields_dialog.h"
#include "query/query_ids.h"
#include "query/retrieve_mgr.h"
#include "query/spec_list_pane.h"

#include "entry/access/edit_access_panorama.h"
#include "entry/entry_ids.h"

#include "layout/model/display_text.h"
#include "layout/model/graphic_list.h"

#include "engine/document/app_session.h"
#include "engine/document/database_doc.h"
#include "engine/engine_ids.h"
#include "engine/session/db_database.h"
#include "engine/session/db_form_task.h"
#include "engine/session/db_stored_object.h"
#include "engine/session/db_task.h"
#include "engine/session/engine_error.h"
#include "engine/session/form_services.h"

#include "controls/tools/tool_director.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/message_dialog.h"
#include "shell/app/vantor_app.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/exception.h"
#include "platform/ostrel/ordered_collection.h"
#include "platform/ostrel/resource_module.h"
#include "platform/win/user.h"

#include <algorithm>
#include <cstring>
#include <vector>

cSpecDoc::cSpecDoc(cDatabaseDocBase* owner, cDbAppSession* session,
                   std::initializer_list<WORD> groups, std::initializer_list<WORD> commandsOff)
    : cEditAccessDocument(owner, session, 1, groups, commandsOff) {}

cSpecDoc::~cSpecDoc() = default;

cString cSpecDoc::TaskText(long text) {
    return AppResourceModule().LoadGroupString(kGroupQueryTasks, text);
}

cString cSpecDoc::Caption() {
    return AppResourceModule().LoadString(kStringQueryCaption);
}

cString cSpecDoc::DefaultName() {
    return TaskText(kTextNameNew);
}

// Works on copies because ToUpper changes the string in place. The same folding is used by
// cSpecListPane::FindName, so a name found in the list and a name equal here agree.
bool cSpecDoc::SameName(const cString& a, const cString& b) {
    cString left = a;
    cString right = b;
    left.ToUpper();
    right.ToUpper();
    return left == right;
}

cString cSpecDoc::GetSpecName() const {
    return cString(GetStoredTask()->GetRecord().name);
}

// The record's name field needs room for DB_MAXITEMNAME characters and a NUL. A longer name is cut
// without a message, and strncpy writes no NUL when the name fills the limit, hence the explicit
// one. The spec is not marked changed here.
void cSpecDoc::SetSpecName(const cString& name) {
    DBITEMRECORD& record = GetStoredTask()->GetRecord();
    std::strncpy(record.name, name.Str().c_str(), DB_MAXITEMNAME);
    record.name[DB_MAXITEMNAME] = '\0';
}

WORD cSpecDoc::GetFieldValueText(WORD fieldId, cString& text) {
    text = "";
    try {
        return GetSpec()->GetFieldTextInto(fieldId, text);
    } catch (const cException& failure) {
        // A read that fails part way must not leave a partial text for the field, so it is emptied
        // again before the failure is reported.
        text = "";
        ReportException(failure);
        return 1;
    }
}

WORD cSpecDoc::StoreFieldText(WORD fieldId, const cString& text) {
    // Reset first, so that a position left by an earlier fault is not taken for one in this text.
    mErrorPosition = 0;
    try {
        cDbStoredObject* spec = GetSpec();
        WORD position = 0;
        // Two separate results come back: a nonzero status means the check itself failed, while a
        // nonzero position with status 0 means the text was examined and is faulty there. Both
        // leave before PutFieldText, so the spec keeps its former text.
        const WORD status = spec->CheckText(fieldId, text.Buffer(), &position);
        if (status != 0) {
            ReportException(cEngineError(spec->GetSessionNumber(), status));
            return status;
        }
        if (position != 0) {
            mErrorPosition = position;
            ShowCriteriaError(position);
            return 1;
        }
        const WORD stored = spec->PutFieldText(fieldId, text.Buffer());
        if (stored == 0)
            mModified = 1;
        // A refused store is passed on as the engine's status, and the spec is then not marked
        // changed.
        return stored;
    } catch (const cException& failure) {
        ReportException(failure);
        return 1;
    }
}

void cSpecDoc::ShowCriteriaError(WORD position) {
    MessageBeep(0);
    cStopMessage box(cVantorApp::Current(), kTextCriteriaFault, kGroupQueryTexts,
                     entry::kStringCaption, -1, MB_OK);
    cString at;
    at.SetUnsigned(position);
    box.GetText().Substitute(at, 1);
    // The box runs before the caret is placed, because it takes the focus while it is open; the
    // field gets it back afterwards.
    box.Execute();
    // The caret goes before the faulty character.
    if (cFieldEditControl* field = GetEditField()) {
        // Positions count from 1 and EM_SETSEL counts from 0: a fault at position 5 gives caret 4,
        // which stands just before the fifth character. Equal start and end select nothing.
        // Position 0 is held at 0, since the subtraction would go negative.
        const WORD caret = position > 0 ? position - 1 : 0;
        field->SetFocus();
        SendMessage(field->GetHandle(), EM_SETSEL, caret, caret);
    }
}

void cSpecDoc::Redraw() {
    if (cEditAccessPanorama* panorama = GetEditPanorama()) {
        panorama->DropEditField();
        panorama->Invalidate();
    }
}

// ---- the whole spec's check and saving ----------------------------------------------------

cSpecCheck cSpecDoc::CheckPrograms(WORD kind, cDbStoredObject& spec) {
    struct Message {
        WORD code;
        long text;
    };
    static constexpr Message kMessages[] = {
        {DBPROGCHECK_PICTURE, kTextCheckPicture}, {DBPROGCHECK_ACCESS, kTextCheckAccess},
        {DBPROGCHECK_ERROR, kTextCheckError},     {DBPROGCHECK_TOOLONG, kTextCheckTooLong},
        {DBPROGCHECK_NOFIELD, kTextCheckNoField}, {DBPROGCHECK_UNCHECKED, kTextCheckUnchecked},
    };
    // The messages name the kind of spec checked.
    const cString title =
        TaskText(kind == kSpecCheckRetrieve ? kTextTitleRetrieve : kTextTitleMassUpdate);
    // Fills the message's first placeholder with the kind of spec and the second with the engine's
    // extra number; a call that has no such number passes 0.
    auto warn = [&](long text, WORD second) {
        cWarningMessage warning(cVantorApp::Current(),
                                AppResourceModule().LoadGroupString(kGroupCheckMessages, text),
                                Caption(), MB_OK);
        warning.GetText().Substitute(title, 1);
        cString number;
        number.SetUnsigned(second);
        warning.GetText().Substitute(number, 2);
        warning.Execute();
    };
    WORD result = 0;
    WORD fieldId = 0;
    WORD second = 0;
    char message[DB_PROGRAMTEXTSIZE] = {};
    const WORD status = DbPutProgramSpec(spec.GetSessionNumber(), spec.GetHandle(), kind, &result,
                                         &fieldId, &second, 0, 0, nullptr, message);
    if (status != 0) {
        warn(kTextCheckFailed, 0);
        return {false, 0};
    }
    if (result == DBPROGCHECK_PASSED)
        return {true, 0};
    // Every failing answer is said: the ones the engine does not give too.
    long text = kTextCheckOther;
    for (const Message& m : kMessages)
        if (m.code == result)
            text = m.text;
    warn(text, second);
    return {false, fieldId};
}

// mModified is raised when a text reaches the spec, so text still being typed has to be asked of
// the open field itself.
bool cSpecDoc::IsChanged() const {
    const cFieldEditControl* field = GetEditField();
    return mModified || (field && field->IsModified());
}

bool cSpecDoc::SaveChanges() {
    return SaveSpec(kCmdSaveSpec) != 0;
}

// Clears the mark and nothing else: the texts already stored stay in the spec, and an open field
// with typed text still makes IsChanged true.
void cSpecDoc::DiscardChanges() {
    mModified = 0;
}

WORD cSpecDoc::Close(WORD a, WORD ask) {
    // Typed text has not passed through StoreFieldText yet, so the mark is raised by hand before
    // the base class handles the closing.
    if (ask && GetEditField() && GetEditField()->IsModified())
        SetModified(1);
    const WORD closed = cEditAccessDocument::Close(a, ask);
    if (closed && ask)
        if (cSpecListPane* list = GetSpecList())
            list->DeleteAllItems();
    return closed;
}

WORD cSpecDoc::QuerySave() {
    // An unchanged spec answers IDNO without a question, so a caller can go ahead on IDYES or IDNO
    // and has to stop on IDCANCEL alone.
    if (!IsChanged())
        return IDNO;
    switch (AskSaveOrDiscard(0)) {
    case IDYES:
        // A save that did not happen keeps the spec as it is.
        return SaveChanges() ? IDYES : IDCANCEL;
    case IDNO:
        DiscardChanges();
        return IDNO;
    default:
        return IDCANCEL;
    }
}

void cSpecDoc::ValidateAllCriteria() {
    cDbStoredObject* spec = GetSpec();
    cDbDatabase* database = GetContext()->GetDatabase();
    const WORD count = database->GetFieldCount();
    for (WORD index = 0; index < count; ++index) {
        const WORD id = database->GetFieldIdByIndex(index);
        const cString text = spec->GetFieldText(id);
        if (text.IsEmpty())
            continue;
        WORD position = 0;
        // Passes over both a sound text and a check the engine could not carry out; only a located
        // fault stops the loop.
        if (spec->CheckText(id, text.Buffer(), &position) != 0 || position == 0)
            continue;
        cEditAccessPanorama* panorama = GetEditPanorama();
        // The field has to be selected first, because ShowCriteriaError puts the caret into
        // whichever field is open. If the field cannot be selected, no message appears, and the
        // loop still ends at this fault.
        if (panorama && panorama->SelectFieldById(id))
            ShowCriteriaError(position);
        return;
    }
}

// ---- the spec and the form ------------------------------------------------------------------

WORD cSpecDoc::CollectMissingFields(cOrderedCollection& names, const cPersistent* layout) {
    cDbStoredObject* spec = GetSpec();
    if (spec->IsEmpty())
        return 1;
    cDbDatabase* database = GetContext()->GetDatabase();
    cFormLayoutServices* services = FormLayoutServices();
    std::vector<WORD> shown;
    if (layout && services)
        shown = services->FieldIds(*layout);
    WORD none = 1;
    const WORD count = database->GetFieldCount();
    for (WORD index = 0; index < count; ++index) {
        const WORD id = database->GetFieldIdByIndex(index);
        if (spec->GetItem(id) == 0 || std::find(shown.begin(), shown.end(), id) != shown.end())
            continue;
        names.Add(std::make_unique<cString>(database->GetFieldLabelString(id)));
        none = 0;
    }
    return none;
}

WORD cSpecDoc::CheckFormForSpec(WORD chosen, std::unique_ptr<cDbFormTask>& form) {
    if (!chosen)
        form.reset();
    cDbFormTask* current = CurrentFormTask();
    // The open field's text is stored before fields are compared, since it may be the one that
    // adds a field to the spec. If it is refused, the form in use stays so that the user can
    // correct the text.
    if (cEditAccessPanorama* panorama = GetEditPanorama())
        if (panorama->StoreEditorText() != 0) {
            form.reset();
            return 0;
        }
    const cPersistent* layout = chosen && form ? form->GetLayout()
                                : current      ? current->GetLayout()
                                               : nullptr;
    cOrderedCollection names(cCollection::Ownership::Owns, 10);
    // Nothing is missing: a chosen form is accepted as it is, and with `chosen` 0 `form` is empty,
    // which keeps the form in use.
    if (CollectMissingFields(names, layout))
        return form ? 1 : 0;
    const int answer = chosen ? cMissingFieldsFromFormDlg(cVantorApp::Current(), &names).Execute()
                              : cMissingFieldsDlg(cVantorApp::Current(), &names).Execute();
    if (answer == kCommandKeepForm) {
        form.reset();
        return 0;
    }
    if (answer != kCommandSwitchForm)
        return form ? 1 : 0;
    // The spec's own form, unless the form in use shows the spec already.
    cOrderedCollection missing(cCollection::Ownership::Owns, 10);
    const WORD number = GetSpec()->GetLinkWord();
    // The form in use stays when the spec was saved on it. When another form was chosen, it also
    // stays if it has all the fields; with `chosen` 0 that test is pointless, as the form in use
    // has just failed it.
    if (current && (number == current->GetRecord().number ||
                    (chosen && CollectMissingFields(missing, current->GetLayout())))) {
        form.reset();
        return 0;
    }
    auto other = std::make_unique<cDbFormTask>(GetContext());
    bool found = false;
    // Number 0 means no form to look up. A form that is found must also show all the spec's
    // fields; otherwise the default form is tried, and that one is accepted without comparing
    // fields.
    if (number != 0 && other->FindByNumber(number) == 0) {
        missing.DeleteAll();
        found = CollectMissingFields(missing, other->GetLayout()) != 0;
    }
    if (!found) {
        other = std::make_unique<cDbFormTask>(GetContext());
        found = other->FindByKey(kDefaultFormKey) == 0;
    }
    // Choosing the form already in use would only reload it, so this counts as keeping it.
    if (found && current && other->GetRecord().number == current->GetRecord().number) {
        form.reset();
        return 0;
    }
    // If neither form was found, `form` is unchanged: the chosen form is then taken, or with
    // `chosen` 0 the form in use stays.
    if (found)
        form = std::move(other);
    return form ? 1 : 0;
}

void cSpecDoc::MakeFormCurrent(std::unique_ptr<cDbFormTask> form) {
    auto* database = dynamic_cast<cDatabaseDoc*>(GetDatabase());
    if (!database || !form)
        return;
    // The form in use goes with its layout: a title band in it goes first.
    RemovePrintTitle();
    // The plain pointer is taken before the move empties `form`; SetLayout needs it after the
    // database document has received the form.
    cDbFormTask* shown = form.get();
    database->SetCurrentForm(std::move(form));
    SetLayout(shown);
    RebuildLayoutList(1);
}

WORD cSpecDoc::ReloadFormForSpec() {
    std::unique_ptr<cDbFormTask> form;
    if (!CheckFormForSpec(0, form))
        return 0;
    MakeFormCurrent(std::move(form));
    return 1;
}

WORD cSpecDoc::OpenStoredLayout(const cString& name, WORD number) {
    std::unique_ptr<cDbFormTask> form;
    // The form's number travels in the high word: number 3 is passed as 0x00030000.
    const WORD status = LoadStoredItem(form, name, DWORD{number} << 16, 1);
    if (status != 0 || !form)
        return status;
    if (CheckFormForSpec(1, form))
        MakeFormCurrent(std::move(form));
    if (cEditAccessPanorama* panorama = GetEditPanorama())
        panorama->CloseEditField();
    // Keeping the form in use is also a success, so 0 does not tell the caller that the form
    // changed. The edit field is closed in both cases.
    return 0;
}

// ---- printing --------------------------------------------------------------------------------

WORD cSpecDoc::SetPrintArea(WORD flag, const cRect& page) {
    cEditAccessDocument::SetPrintArea(flag, page);
    // Takes out a band left by an earlier call, so that repeated calls do not pile up titles and
    // the bounds read below do not include an old band.
    RemovePrintTitle();
    auto* layout = dynamic_cast<cGraphicList*>(GetLayout());
    if (!layout)
        return 1;
    try {
        // A band 30 units high just below the form, as wide as it: below
        // its bottom, which is its height only for a form that starts at
        // the top of the page.
        const cRect bounds = layout->GetBounds();
        // For a form with left 0, bottom 400 and right 300 the band is 0, 400, 300, 430.
        const cRect band{bounds.left, bounds.bottom, bounds.right, bounds.bottom + 30};
        auto title =
            std::make_unique<cDisplayText>(layout, cDrawingAttributes{}, band, BuildTitle());
        // The layout owns the band after Append; the plain pointer is kept so that
        // RemovePrintTitle can find this very object. Both members are set after Append, so a
        // failure leaves nothing to remove.
        cGraphicObject* added = title.get();
        layout->Append(std::move(title));
        mPrintTitle = added;
        mPrintTitleLayout = layout;
    } catch (const cException& failure) {
        ReportException(failure);
        return 0;
    }
    return 1;
}

// Can be called at any time: with no band it does nothing, and clearing both pointers makes a
// second call harmless.
void cSpecDoc::RemovePrintTitle() {
    if (mPrintTitle && mPrintTitleLayout)
        mPrintTitleLayout->UnlinkObject(mPrintTitle);
    mPrintTitle = nullptr;
    mPrintTitleLayout = nullptr;
}

void cSpecDoc::AfterPrint() {
    RemovePrintTitle();
    cEditAccessDocument::AfterPrint();
}

void cSpecDoc::UpdateTitle() {
    cVantorApp* app = cVantorApp::Current();
    if (!app)
        return;
    try {
        app->ShowStatusText(BuildTitle());
    } catch (const cException& failure) {
        ReportException(failure);
    }
}

// ---- the tool bar's list of stored specs -----------------------------------------------

cSpecListPane* cSpecDoc::GetSpecList() const {
    cVantorApp* app = cVantorApp::Current();
    cToolDirector* tools = app ? app->GetToolDirector() : nullptr;
    if (!tools || tools->GetTarget() != this)
        return nullptr;
    return ObjectCast<cSpecListPane>(tools->GetControl(kCmdSpecListChoice));
}

void cSpecDoc::FillStoredSpecList() {
    cSpecListPane* list = GetSpecList();
    if (!list)
        return;
    try {
        list->DeleteAllItems();
        const cDbTask* task = GetStoredTask();
        std::unique_ptr<cOrderedCollection> names =
            GetContext()->ListStoredItems(task->GetTaskKind(), task->GetRecord().subkind);
        if (names && !names->IsEmpty()) {
            // InsertName with -1 appends, so the names must be sorted before the loop for the rows
            // to come out in order.
            names->Sort();
            for (std::size_t i = 0; i < names->Count(); ++i)
                list->InsertName(-1, *names->AtAs<cString>(i));
        }
    } catch (const cException& failure) {
        ReportException(failure);
    }
}

void cSpecDoc::AddDefaultListEntry() {
    cSpecListPane* list = GetSpecList();
    if (!list)
        return;
    try {
        if (list->FindName(DefaultName()) < 0)
            list->InsertName(0, DefaultName());
    } catch (const cException& failure) {
        ReportException(failure);
    }
}

void cSpecDoc::SyncSpecList() {
    cSpecListPane* list = GetSpecList();
    if (!list)
        return;
    const cString name = GetSpecName();
    if (SameName(name, DefaultName())) {
        list->SetSelection(list->FindName(DefaultName()));
        return;
    }
    // The default entry goes before the name is looked up, because deleting a row moves the later
    // ones up: with the default at row 0, a name at row 3 becomes row 2.
    if (const int entry = list->FindName(DefaultName()); entry >= 0)
        list->DeleteItem(entry);
    list->SetSelection(list->FindName(name));
}
