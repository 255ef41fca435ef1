/*
 * Runs the modal dialogs in which a user builds an ordered list of sort keys and loads, saves or
 * deletes stored sorts. The base class drives the controls and the name list, and the derived one
 * moves keys between the key list and the dialog's own sort task. Execute fills the controls from
 * the task, then commands and item events do the rest. Edits live in the key list alone until
 * StoreListIntoSpec writes them to the task, so that call has to come before a save or an OK.
 * mNotify and mUnchanged carry state between the handlers.
 */
#include "query/sort_spec_dialog.h"

#include "query/owner_draw_sort_list_box.h"
#include "query/owner_draw_sort_object.h"
#include "query/query_ids.h"

#include "engine/session/db_database.h"
#include "engine/session/db_session.h"
#include "engine/session/db_stored_object.h"
#include "engine/session/db_task.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/message_dialog.h"

#include "controls/lists/owner_draw_list_box.h"
#include "controls/lists/owner_draw_object.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/ordered_collection.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/cell_bitmap.h"
#include "platform/ostrel/visual/list_box.h"
#include "platform/ostrel/visual/visual.h"
#include "platform/ostrel/visual/window.h"
#include "platform/win/windows.h"

#include <cstring>
#include <vector>

OSTREL_DEFINE_CLASS(cBaseSortDlg, cBaseDialog)
OSTREL_DEFINE_CLASS(cSortSpecDlg, cBaseSortDlg)

namespace {

cString Upper(const cString& text) {
    cString upper = text;
    upper.ToUpper();
    return upper;
}

// The index of the list's line that is `name` in any letter case, or -1.
int FindLine(const cListBox* list, const cString& name) {
    if (!list)
        return -1;
    // Both sides are upper-cased, so a line "By Date" is found for "BY DATE". The first match
    // wins, and a null list gives -1 like a missing name, which lets callers skip their own null
    // test.
    const cString wanted = Upper(name);
    for (int i = 0; i < list->GetCount(); ++i)
        if (Upper(list->GetItemText(i)) == wanted)
            return i;
    return -1;
}

} // namespace

// ---- cBaseSortDlg ----------------------------------------------------------------------

cBaseSortDlg::cBaseSortDlg(cObject* owner, cDbSession* session, WORD ownerKind)
    : cBaseDialog(owner, 1), mSession(session), mOwnerKind(ownerKind),
      mTask(std::make_unique<cDbSortTask>(session)) {
    // The task has a name from the start, so SelectTaskName has something to look for even when no
    // stored sort was given.
    SetTaskNameText(TaskName(kTextNameNew));
    // The manager borrows the task. mTask is declared before mManager, so it is built first and
    // destroyed after it; keep that order in the class.
    mManager = std::make_unique<cSortTaskMgr>(this, session, mTask.get());
    mImages = std::make_unique<cCellBitmap>(AppResourceModule(), kBitmapSortDirections, 2, 1);
    SetTemplate(this, kTemplateSortSpec);
}

cBaseSortDlg::~cBaseSortDlg() {
    // The keys share the images: they go before the images do.
    if (cOwnerDrawSortListBox* keys = KeyList())
        keys->DeleteAllItems();
}

cString cBaseSortDlg::TaskName(long text) {
    return AppResourceModule().LoadGroupString(kGroupQueryTasks, text);
}

// Compares through the resource text, so the test follows whatever the resources hold for that
// number rather than a literal in the code.
bool cBaseSortDlg::IsName(const cString& name, long text) {
    return Upper(name) == Upper(TaskName(text));
}

cString cBaseSortDlg::GetTaskNameText() const {
    return cString(mTask->GetRecord().name);
}

void cBaseSortDlg::SetTaskNameText(const cString& name) {
    // strncpy leaves no terminator when the name fills the whole length, so the next line writes
    // one at index DB_MAXITEMNAME. Longer names are cut there without a report.
    std::strncpy(mTask->GetRecord().name, name.Str().c_str(), DB_MAXITEMNAME);
    mTask->GetRecord().name[DB_MAXITEMNAME] = '\0';
}

cDbSortSpec& cBaseSortDlg::GetSortSpec() {
    return mTask->GetSortSpec();
}

// The task's order is emptied before the copy, so `spec` has to be a different object from the one
// GetSortSpec returns.
void cBaseSortDlg::SetSortSpec(cDbSortSpec& spec) {
    mTask->GetSortSpec().ClearFields();
    mTask->GetSortSpec().CopySpecFrom(spec);
}

void cBaseSortDlg::SetTask(cDbSortTask& task) {
    mTask->CopyFrom(task);
}

// The task manager asks this dialog, and the dialog passes the question to its requester. A sort
// dialog opened over another one thus reaches the outer dialog's answer, and a requester of
// another type ends the chain with null.
cDbSortSpec* cBaseSortDlg::GetOwnerSortSpec() {
    auto* owner = dynamic_cast<cSortSpecOwner*>(GetRequester());
    return owner ? owner->GetOwnerSortSpec() : nullptr;
}

cDbSortSpec* cBaseSortDlg::GetDatabaseSortSpec() {
    auto* owner = dynamic_cast<cSortSpecOwner*>(GetRequester());
    return owner ? owner->GetDatabaseSortSpec() : nullptr;
}

// Null when the control is missing or of another class. The callers here test for it before they
// use the list, and new ones have to do the same.
cOwnerDrawSortListBox* cBaseSortDlg::KeyList() const {
    return ObjectCast<cOwnerDrawSortListBox>(GetItem(kSortKeyList));
}

cOwnerDrawStrListBox* cBaseSortDlg::FieldList() const {
    return ObjectCast<cOwnerDrawStrListBox>(GetItem(kSortFieldList));
}

cListBox* cBaseSortDlg::TaskNames() const {
    return ObjectCast<cListBox>(GetItem(kSortTaskNames));
}

// A control that the template lacks is skipped, so the handlers can switch buttons without knowing
// which of them the dialog has.
void cBaseSortDlg::EnableControl(WORD id, bool on) {
    if (cVisual* item = GetItem(id))
        item->Enable(on ? 1 : 0);
}

void cBaseSortDlg::SelectDirection(bool ascending) {
    // While mNotify is 0, OnDirectionButton returns early. A command raised by setting these
    // checks therefore cannot turn the selected key. The flag has to be back at 1 before the user
    // acts, or the direction buttons would do nothing.
    mNotify = 0;
    SetItemCheck(kSortAscending, ascending ? 1 : 0);
    SetItemCheck(kSortDescending, ascending ? 0 : 1);
    mNotify = 1;
}

int cBaseSortDlg::Execute() {
    SetupControls();
    // Tested after SetupControls, because that call may replace the task's name with a reserved
    // one.
    if (mManager->IsReservedName(GetTaskNameText()))
        EnableControl(kSortDelete, false);
    // The result starts as neither OK nor Cancel. However the dialog is closed, anything but
    // kCommandOK is reported as Cancel.
    SetResult(0);
    RunModal();
    return GetResult() == kCommandOK ? kCommandOK : kCommandCancel;
}

// Brings the controls in line with the task in a fixed order: fields, mode, names, then keys. An
// exception on the way is reported and leaves the later steps undone, but Execute still runs the
// dialog.
void cBaseSortDlg::SetupControls() {
    try {
        // No key is selected yet, so the direction buttons are greyed. ShowSelectedDirection
        // enables them once LoadSpecIntoList has selected a key.
        SelectDirection(true);
        EnableControl(kSortAscending, false);
        EnableControl(kSortDescending, false);
        // The fields have to be listed before LoadSpecIntoList runs, since it greys the field of
        // each key it loads. Filling them later would bring the fields back without that mark.
        FillFieldList();
        // A dialog whose OK button reads as the naming caption edits the
        // owner's own sort.
        cString ok;
        GetItemText(kCommandOK, ok);
        mNamingMode =
            ok == AppResourceModule().LoadGroupString(kGroupQueryTexts, kTextUseCaption) ? 1 : 0;
        if (mNamingMode) {
            SetTaskNameText(TaskName(kTextNameOwner));
            mManager->InitReservedNames();
        }
        // FillTaskNames reads mNamingMode to decide whether the owner's name gets a line, so the
        // mode has to be settled first.
        FillTaskNames();
        if (!mNamingMode)
            AddNewNameEntry();
        // Removes the new-name line added just above when the task bears another name, so that
        // line remains only for a new sort.
        SelectTaskName();
        if (!LoadSpecIntoList()) {
            EnableControl(kSortClear, false);
            EnableControl(kSortRemove, false);
        }
        EnableControl(kSortAdd, true);
    } catch (const cException& e) {
        ReportException(e);
    }
}

void cBaseSortDlg::FillFieldList() {
    cOwnerDrawStrListBox* fields = FieldList();
    if (!fields)
        return;
    // The collection may come back null. The list is then filled from an empty vector and shows no
    // fields.
    std::unique_ptr<cOrderedCollection> labels =
        mSession->GetDatabase()->ListFieldLabels(kSortFieldMask);
    fields->DeleteAllItems();
    std::vector<cString> texts;
    if (labels)
        for (std::size_t i = 0; i < labels->Count(); ++i)
            texts.push_back(*labels->AtAs<cString>(i));
    // The labels are gathered first and handed over in one call, after the old entries have been
    // deleted.
    fields->FillFromStrings(texts);
    fields->SetSelection(0);
}

// Turns the selected key to mDirection, which DoCommand has set just before. Nothing happens
// without a selected key or while SelectDirection is setting the buttons.
void cBaseSortDlg::OnDirectionButton() {
    cOwnerDrawSortListBox* keys = KeyList();
    const int at = keys ? keys->GetSelection() : -1;
    if (!mNotify || at < 0)
        return;
    keys->GetKeyAt(at)->SetDirection(mDirection ? cOwnerDrawSortObject::kAscending
                                                : cOwnerDrawSortObject::kDescending);
    // The key object changes without the list's knowledge, so its line has to be redrawn for the
    // new direction image to show.
    keys->InvalidateItem(at, false);
}

void cBaseSortDlg::MoveEntry(WORD list, int delta) {
    // Ctrl+Up and Ctrl+Down reach the dialog only from the key list itself;
    // the Up and Down buttons take the focus when clicked, so the focus is
    // not asked.
    cOwnerDrawSortListBox* keys = KeyList();
    if (!keys || list != kSortKeyList)
        return;
    keys->SetSelection(keys->MoveSelected(delta));
}

// Used after keys have been added or loaded. Clear is switched on without a count, so call it only
// when the list holds a key.
void cBaseSortDlg::EnableListButtons() {
    EnableControl(kSortClear, true);
    const cOwnerDrawSortListBox* keys = KeyList();
    EnableControl(kSortRemove, keys && keys->GetSelection() >= 0);
}

// Takes the selected key out and makes its field available again. The derived class extends this
// with its change mark, so the commands have to go through the virtual call.
void cBaseSortDlg::RemoveSelectedEntry() {
    cOwnerDrawSortListBox* keys = KeyList();
    const int at = keys ? keys->GetSelection() : -1;
    if (at < 0)
        return;
    cOwnerDrawStrListBox* fields = FieldList();
    // The text is copied before DeleteItem, because the key object must not be used after its line
    // is gone.
    const cString text = keys->GetKeyAt(at)->GetText();
    if (fields) {
        const int field = fields->SetEnabledByText(text, 1);
        // Add follows the field list's selection. It is switched on only if the field just freed
        // is the selected one; freeing some other field says nothing about the current choice.
        if (field >= 0 && field == fields->GetSelection())
            EnableControl(kSortAdd, true);
    }
    keys->DeleteItem(at);
    if (keys->GetCount() == 0) {
        EnableControl(kSortClear, false);
        EnableControl(kSortRemove, false);
        EnableControl(kSortAdd, true);
        SelectDirection(true);
        EnableControl(kSortAscending, false);
        EnableControl(kSortDescending, false);
    } else {
        // The selection moves to the key before the removed one: removing place 2 selects place 1.
        // Removing place 0 selects the new place 0, the key that moved up.
        keys->SetSelection(at > 0 ? at - 1 : 0);
    }
}

// Empties the controls only. The task keeps its sort order until ResetTask, a load or
// StoreListIntoSpec changes it.
void cBaseSortDlg::ClearAll() {
    if (cOwnerDrawSortListBox* keys = KeyList())
        keys->DeleteAllItems();
    if (cOwnerDrawStrListBox* fields = FieldList())
        fields->SetAllEnabled(1);
    SelectDirection(true);
    EnableControl(kSortAscending, false);
    EnableControl(kSortDescending, false);
    EnableControl(kSortAdd, true);
    EnableControl(kSortClear, false);
    EnableControl(kSortRemove, false);
}

// Rebuilds the name list from the database. This drops the new-name line and the selection, so
// callers that need them go on with AddNewNameEntry and SelectTaskName.
void cBaseSortDlg::FillTaskNames() {
    cListBox* names = TaskNames();
    if (!names)
        return;
    names->Clear();
    std::unique_ptr<cOrderedCollection> stored = mSession->ListStoredItems(kTaskSort, 0);
    if (stored) {
        // Sorted before the reserved names go in, so those stay at the top and out of the
        // alphabet.
        stored->Sort();
        for (std::size_t i = 0; i < stored->Count(); ++i)
            names->AddString(*stored->AtAs<cString>(i));
    }
    // `at` moves on only when the owner's name was inserted. In naming mode the owner's name lands
    // at 0 and the current one at 1; otherwise the current one takes 0.
    int at = 0;
    if (mNamingMode && FindLine(names, TaskName(kTextNameOwner)) < 0)
        names->InsertString(at++, TaskName(kTextNameOwner));
    if (FindLine(names, TaskName(kTextNameCurrent)) < 0)
        names->InsertString(at, TaskName(kTextNameCurrent));
}

void cBaseSortDlg::AddNewNameEntry() {
    cListBox* names = TaskNames();
    if (names && FindLine(names, TaskName(kTextNameNew)) < 0)
        names->InsertString(0, TaskName(kTextNameNew));
}

void cBaseSortDlg::RemoveNewNameEntry() {
    cListBox* names = TaskNames();
    // FindLine answers -1 for a null list, so `names` is not used below when the control is
    // missing.
    const int at = FindLine(names, TaskName(kTextNameNew));
    if (at >= 0)
        names->DeleteString(at);
}

// Makes the list's selection agree with the task's name. A name with no line falls back to the
// current sort's, and then the task is renamed as well, so that the two do not drift apart.
void cBaseSortDlg::SelectTaskName() {
    cListBox* names = TaskNames();
    if (!names)
        return;
    const cString name = GetTaskNameText();
    if (IsName(name, kTextNameNew)) {
        if (const int at = FindLine(names, name); at >= 0)
            names->SetSelection(at);
        return;
    }
    // Deleting this line shifts the ones below it, so the search comes afterwards. With new,
    // current and A in the list, A is at 2 before the deletion and at 1 after it.
    RemoveNewNameEntry();
    if (const int at = FindLine(names, name); at >= 0) {
        names->SetSelection(at);
        return;
    }
    names->SetSelection(FindLine(names, TaskName(kTextNameCurrent)));
    SetTaskNameText(TaskName(kTextNameCurrent));
}

// Exceptions stop here: they are reported and the command counts as handled with 1. Commands not
// listed go to the base dialog.
WORD cBaseSortDlg::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    try {
        switch (command) {
        case kSortUp:
            MoveEntry(kSortKeyList, -1);
            return 1;
        case kSortDown:
            MoveEntry(kSortKeyList, 1);
            return 1;
        case kSortAdd:
            AddSelectedField();
            // The focus leaves the Add button before it is greyed, since a disabled window that
            // holds the focus gets no keyboard input.
            if (cOwnerDrawStrListBox* fields = FieldList())
                fields->SetFocus();
            EnableControl(kSortAdd, false);
            return 1;
        case kSortRemove:
            RemoveSelectedEntry();
            return 1;
        case kSortClear:
            ClearAll();
            return 1;
        case kSortAscending:
        case kSortDescending:
            // Set before OnDirectionButton, which takes the new direction from mDirection and not
            // from the buttons.
            mDirection = command == kSortAscending ? 1 : 0;
            OnDirectionButton();
            return 1;
        case kCommandOK:
            StoreListIntoSpec();
            SetResult(kCommandOK);
            EndDialog(kCommandOK);
            return 1;
        default:
            return cBaseDialog::DoCommand(command, a, b, c);
        }
    } catch (const cException& e) {
        ReportException(e);
        return 1;
    }
}

void cBaseSortDlg::ItemSelected(WORD id, WORD) {
    try {
        if (id == kSortKeyList) {
            ShowSelectedDirection();
            EnableControl(kSortRemove, true);
        } else if (id == kSortFieldList) {
            const cOwnerDrawStrListBox* fields = FieldList();
            // A greyed field is a key already, so selecting it leaves Add off and a field cannot
            // be added twice.
            EnableControl(kSortAdd,
                          fields && fields->GetSelection() >= 0 && fields->IsCurrentEnabled());
        }
    } catch (const cException& e) {
        ReportException(e);
    }
}

void cBaseSortDlg::ItemDoubleClicked(WORD id, WORD) {
    try {
        if (id == kSortFieldList) {
            AddSelectedField();
            EnableControl(kSortAdd, false);
        } else if (id == kSortKeyList) {
            // A double click that began on the image turned the direction.
            const cOwnerDrawSortListBox* keys = KeyList();
            if (keys && !keys->GetPressOnImage())
                RemoveSelectedEntry();
        }
    } catch (const cException& e) {
        ReportException(e);
    }
}

// ---- cSortSpecDlg ------------------------------------------------------------------------

cSortSpecDlg::cSortSpecDlg(cObject* owner, cDbSession* session, cDbSortSpec& spec)
    : cSortSpecDlg(owner, session, spec, 0) {}

cSortSpecDlg::cSortSpecDlg(cObject* owner, cDbSession* session, cDbSortSpec& spec, WORD ownerKind)
    : cBaseSortDlg(owner, session, ownerKind) {
    // The dialog edits its own task's order and does not write back to `spec`. After an OK the
    // caller fetches the result with GetSortSpec; after Cancel its own order is as before.
    GetSortSpec().CopySpecFrom(spec);
}

cSortSpecDlg::cSortSpecDlg(cObject* owner, cDbSession* session, cDbSortTask& task)
    : cBaseSortDlg(owner, session, 0) {
    SetTask(task);
}

cSortSpecDlg::~cSortSpecDlg() = default;

// Rebuilds the task's order from the key list. The old fields are cleared first, or keys the user
// removed would stay in the order.
void cSortSpecDlg::StoreListIntoSpec() {
    cDbSortSpec& spec = GetSortSpec();
    spec.ClearFields();
    const cOwnerDrawSortListBox* keys = KeyList();
    if (!keys)
        return;
    cDbDatabase& db = *mSession->GetDatabase();
    for (int i = 0; i < keys->GetCount(); ++i) {
        const cOwnerDrawSortObject* key = keys->GetKeyAt(i);
        // The last field of the label wins, as the database finds labels.
        const WORD field = db.FindField(key->GetText().Str().c_str());
        // A field of 0 means the label was not found, and the key is skipped. Levels come from the
        // place in the list, so with three keys and the second unknown, levels 1 and 3 are written
        // and 2 is left out.
        if (field)
            spec.PutSortEntry(field, static_cast<WORD>(i + 1),
                              key->GetDirection() == cOwnerDrawSortObject::kAscending);
    }
}

// Shows the task's order as keys and greys their fields. Keys are added to what the list already
// holds, so it has to be empty and the fields enabled before the call. Returns 1 when the list
// then holds a key, and 0 for an empty order or a reported failure.
WORD cSortSpecDlg::LoadSpecIntoList() {
    cDbSortSpec& spec = GetSortSpec();
    cOwnerDrawSortListBox* keys = KeyList();
    if (!keys || spec.IsEmpty())
        return 0;
    cOrderedCollection pairs(cCollection::Ownership::Owns, 10);
    // Holds each entry until the key list has taken it, so entries left over by a refusal or an
    // exception are freed here.
    std::vector<std::unique_ptr<cOwnerDrawSortObject>> entries;
    try {
        cDbDatabase& db = *mSession->GetDatabase();
        cOwnerDrawStrListBox* fields = FieldList();
        const WORD count = db.GetFieldCount();
        for (WORD index = 0; index < count; ++index) {
            const WORD field = db.GetFieldIdByIndex(index);
            if (!spec.FieldHasValue(field))
                continue;
            const cString label = db.GetFieldLabelString(field);
            auto entry = std::make_unique<cOwnerDrawSortObject>(label, Images(),
                                                                cOwnerDrawStrObject::kOwnCopy);
            entry->SetDirection(spec.GetSortAscending(field) ? cOwnerDrawSortObject::kAscending
                                                             : cOwnerDrawSortObject::kDescending);
            // The fields are walked in database order, which need not be the key order, so each
            // entry is paired with its level for sorting. Field A at level 2 and B at level 1 are
            // met as A, B and listed as B, A.
            pairs.Add(std::make_unique<cSortObject>(spec.GetSortLevel(field), entry.get()));
            entries.push_back(std::move(entry));
            if (fields)
                fields->SetEnabledByText(label, 0);
        }
        pairs.Sort();
        for (std::size_t i = 0; i < pairs.Count(); ++i) {
            cOwnerDrawSortObject* entry = pairs.AtAs<cSortObject>(i)->GetEntry();
            // Sorting moved the pairs but not the vector, so the owner of an entry is found by
            // address. It lets go only after AddItem has accepted the entry; releasing earlier
            // would leak a refused one.
            for (auto& owned : entries)
                if (owned.get() == entry && keys->AddItem(entry) >= 0)
                    owned.release();
        }
    } catch (const cException& e) {
        ReportException(e);
        return 0;
    }
    if (keys->GetCount() == 0)
        return 0;
    keys->SetSelection(keys->GetCount() - 1);
    ShowSelectedDirection();
    return 1;
}

// Makes the selected field a key, right after the selected key or at the end when none is
// selected. Returns 0 and changes no control if there is no usable field or the list refuses the
// entry.
WORD cSortSpecDlg::AddSelectedField() {
    cOwnerDrawStrListBox* fields = FieldList();
    cOwnerDrawSortListBox* keys = KeyList();
    const int at = fields ? fields->GetSelection() : -1;
    if (!keys || at < 0 || !fields->IsCurrentEnabled())
        return 0;
    // The key keeps its own copy of the label: the field list's entries
    // come and go with the list.
    const cString label = fields->GetItemText(at);
    auto entry =
        std::make_unique<cOwnerDrawSortObject>(label, Images(), cOwnerDrawStrObject::kOwnCopy);
    mDirection = 1;
    const int selected = keys->GetSelection();
    // With the key at place 0 selected, the new one goes to place 1 and the later keys move down,
    // which also lowers their sort level.
    const int placed =
        selected >= 0 ? keys->InsertItem(selected + 1, entry.get()) : keys->AddItem(entry.get());
    if (placed < 0)
        return 0;
    // From here the list owns the entry. On the refusal above, the unique pointer still owns it
    // and frees it.
    entry.release();
    // ShowSelectedDirection reads the selection, so the new key has to be selected first.
    keys->SetSelection(placed);
    ShowSelectedDirection();
    fields->SetCurrentEnabled(0);
    EnableListButtons();
    EnableControl(kSortSaveAs, true);
    mUnchanged = 0;
    return 1;
}

void cSortSpecDlg::RemoveSelectedEntry() {
    const cOwnerDrawSortListBox* keys = KeyList();
    // Checked here as well as in the base, so that a command with no selected key leaves
    // mUnchanged alone.
    if (!keys || keys->GetSelection() < 0)
        return;
    cBaseSortDlg::RemoveSelectedEntry();
    if (keys->GetCount() == 0) {
        // An empty list leaves nothing to save, so it counts as unchanged, just as after ClearAll.
        mUnchanged = 1;
    } else {
        mUnchanged = 0;
        ShowSelectedDirection();
    }
}

// Sets the direction buttons from the selected key and enables them. Without a key they stay as
// they are; greying them is left to the code that empties the list.
void cSortSpecDlg::ShowSelectedDirection() {
    const cOwnerDrawSortListBox* keys = KeyList();
    const cOwnerDrawSortObject* key = keys ? keys->GetKeyAt(keys->GetSelection()) : nullptr;
    if (!key)
        return;
    EnableControl(kSortAscending, true);
    EnableControl(kSortDescending, true);
    SelectDirection(key->GetDirection() == cOwnerDrawSortObject::kAscending);
}

void cSortSpecDlg::ClearAll() {
    cBaseSortDlg::ClearAll();
    mUnchanged = 1;
}

// IDNO also stands for "nothing asked", so callers only need to stop on IDCANCEL. Keys under a
// reserved name are asked about even when unchanged, because no stored sort bears that name.
int cSortSpecDlg::AskToSave() {
    const cOwnerDrawSortListBox* keys = KeyList();
    const bool ask = keys && keys->GetCount() > 0 && !GetSortSpec().IsEmpty() &&
                     (mUnchanged == 0 || GetTaskManager().IsReservedName(GetTaskNameText()));
    if (!ask)
        return IDNO;
    cQuestionMessage question(
        this, AppResourceModule().LoadGroupString(kGroupQueryTexts, kTextSaveSortQuestion),
        AppResourceModule().LoadString(kStringQueryCaption), MB_YESNOCANCEL);
    question.GetText().Substitute(GetTaskNameText(), 1);
    const int answer = question.Execute();
    if (answer == IDCANCEL)
        return IDCANCEL;
    if (answer == IDYES) {
        // Save works on the task, so the keys have to be written into it first.
        StoreListIntoSpec();
        GetTaskManager().Save();
        mUnchanged = 1;
        return IDYES;
    }
    return IDNO;
}

void cSortSpecDlg::SaveKeys(bool as) {
    StoreListIntoSpec();
    // When the save does not go through, the names, the selection and mUnchanged stay as they
    // were, so the keys still count as changed if they did before.
    if (!(as ? GetTaskManager().SaveTaskAs() : GetTaskManager().Save()))
        return;
    FillTaskNames();
    SelectTaskName();
    EnableControl(kSortDelete, true);
    mUnchanged = 1;
}

WORD cSortSpecDlg::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    try {
        switch (command) {
        case kSortRemove:
            RemoveSelectedEntry();
            return 1;
        case kSortNew: {
            const int answer = AskToSave();
            if (answer == IDCANCEL)
                return 1;
            if (answer == IDYES)
                FillTaskNames();
            // The task is reset before it gets the new name, and the new-name line has to be in
            // the list before SelectTaskName can select it. ClearAll comes last and also marks the
            // empty list as unchanged.
            GetTaskManager().ResetTask();
            SetTaskNameText(TaskName(kTextNameNew));
            AddNewNameEntry();
            SelectTaskName();
            ClearAll();
            EnableControl(kSortDelete, false);
            return 1;
        }
        case kSortSave:
        case kSortSaveAs:
            SaveKeys(command == kSortSaveAs);
            return 1;
        case kSortDelete:
            if (GetTaskManager().DeleteTask()) {
                ClearAll();
                // The list is read again so that the deleted sort's line goes, and then the
                // new-name line is put back for SelectTaskName to find.
                FillTaskNames();
                SetTaskNameText(TaskName(kTextNameNew));
                AddNewNameEntry();
                SelectTaskName();
                EnableControl(kSortDelete, false);
            }
            return 1;
        case kCommandOK:
            StoreListIntoSpec();
            // Keys the user changed are no longer the stored sort's.
            if (mUnchanged == 0 && !GetTaskManager().IsReservedName(GetTaskNameText()))
                SetTaskNameText(TaskName(kTextNameCurrent));
            SetResult(kCommandOK);
            EndDialog(kCommandOK);
            return 1;
        default:
            return cBaseSortDlg::DoCommand(command, a, b, c);
        }
    } catch (const cException& e) {
        ReportException(e);
        return 1;
    }
}

void cSortSpecDlg::ItemSelected(WORD id, WORD code) {
    if (id != kSortTaskNames) {
        cBaseSortDlg::ItemSelected(id, code);
        return;
    }
    try {
        OnTaskNameSelected();
    } catch (const cException& e) {
        ReportException(e);
    }
}

// Loads the sort picked in the name list, after offering to save the present keys. Both the task
// and the controls are changed only once the user has not cancelled.
void cSortSpecDlg::OnTaskNameSelected() {
    cListBox* names = TaskNames();
    const int at = names ? names->GetSelection() : -1;
    if (at < 0)
        return;
    // A copy is kept because FillTaskNames below clears the list, after which the place `at` may
    // belong to another name.
    const cString name = names->GetItemText(at);
    const int answer = AskToSave();
    if (answer == IDCANCEL) {
        // The list already shows the new choice, so Cancel has to move the selection back to the
        // task's name. The new-name line is put in first in case that is the name; SelectTaskName
        // takes it out again otherwise.
        AddNewNameEntry();
        SelectTaskName();
        return;
    }
    if (IsName(name, kTextNameNew))
        return;
    if (answer == IDYES)
        FillTaskNames();
    if (GetTaskManager().RunTask(name, 0)) {
        mUnchanged = 1;
        // LoadSpecIntoList only adds keys and greys fields, so the former sort's keys and grey
        // marks have to go first.
        if (cOwnerDrawSortListBox* keys = KeyList())
            keys->DeleteAllItems();
        if (cOwnerDrawStrListBox* fields = FieldList())
            fields->SetAllEnabled(1);
        EnableControl(kSortSaveAs, true);
        EnableControl(kSortDelete, !GetTaskManager().IsReservedName(name));
        if (LoadSpecIntoList())
            EnableListButtons();
    } else {
        FillTaskNames();
        AddNewNameEntry();
        SetTaskNameText(TaskName(kTextNameNew));
    }
    // Runs after success and failure alike, since both may have changed the task's name or rebuilt
    // the list.
    SelectTaskName();
}
