/*
 * Runs the modal dialogs in which a stored task is picked by name or saved under one. Execute
 * fills the list from the session and then goes modal; selecting or typing puts a name in mChosen
 * and enables OK, and DoCommand decides whether the dialog may close. The load dialog only hands
 * the name back, while the save-as dialog stores the task itself through DoSave. Session and task
 * are held as plain pointers, so they must outlive the dialog.
 */
#include "engine/document/task_dialog.h"

#include "engine/document/task_manager.h"
#include "engine/engine_ids.h"
#include "engine/session/db_session.h"
#include "engine/session/db_task.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/message_dialog.h"
#include "foundation/core/wait_cursor.h"

#include "platform/dbeng/dbeng.h"
#include "platform/gkr/char_class.h"
#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/edit_text.h"
#include "platform/ostrel/visual/list_box.h"
#include "platform/ostrel/visual/visual.h"
#include "platform/win/user.h"

#include <string>

namespace {

cString GroupText(long group, long text) {
    return AppResourceModule().LoadGroupString(group, text);
}

// Blanks and characters that show nothing are not part of a name.
bool IsTrimmed(unsigned char c) {
    // The parameter is unsigned so that bytes from 0x80 up do not compare as negative and fall
    // under the 0x20 test. 0xA0 is the no-break space of the Windows Latin code page.
    return gkr::CharIsSpace(c) || c < 0x20 || c == 0x7F || c == 0xA0;
}

} // namespace

// ---- cBaseTaskDlg -------------------------------------------------------------------

cBaseTaskDlg::cBaseTaskDlg(cObject* owner, cDbSession* session, cDbTask* task, WORD templateId)
    : cBaseDialog(owner, 1), mTask(task), mSession(session),
      mKind(task ? task->GetRecord().kind : 0), mSubkind(task ? task->GetRecord().subkind : 0) {
    SetTemplate(this, templateId);
}

cBaseTaskDlg::~cBaseTaskDlg() = default;

// Null when the template has no such item or it is not a list box, so callers test the answer.
cListBox* cBaseTaskDlg::GetList() const {
    return ObjectCast<cListBox>(GetItem(kTaskNameList));
}

void cBaseTaskDlg::EnableOk(bool on) {
    if (cVisual* ok = GetItem(kCommandOK))
        ok->Enable(on ? 1 : 0);
}

void cBaseTaskDlg::FillTaskList() {
    // Dropped before the new query, so that if the query throws no outdated names are left behind.
    mNames.reset();
    mNames = mSession->ListStoredItems(mKind, mSubkind);
    cListBox* list = GetList();
    if (!list)
        return;
    list->Clear();
    if (mNames && !mNames->IsEmpty()) {
        mNames->Sort();
        for (std::size_t i = 0; i < mNames->Count(); ++i)
            list->AddString(*mNames->AtAs<cString>(i));
    }
    // Runs even when no task is stored, and after the sort, so the added entries take no part in
    // it.
    if (mAdjuster)
        mAdjuster(list);
}

// The order matters: OK is off before the user can reach it, and the list is full before the
// dialog goes modal. Any result but OK, including the 0 set here when nothing replaces it, is
// reported as Cancel.
int cBaseTaskDlg::Execute() {
    EnableOk(false);
    FillTaskList();
    SetResult(0);
    RunModal();
    return GetResult() == kCommandOK ? kCommandOK : kCommandCancel;
}

void cBaseTaskDlg::OnListSelect() {
    cListBox* list = GetList();
    const int index = list ? list->GetSelection() : -1;
    // With nothing selected, the name chosen earlier and the state of OK are kept.
    if (index < 0)
        return;
    mChosen = list->GetItemText(index);
    EnableOk(true);
}

void cBaseTaskDlg::ItemSelected(WORD id, WORD) {
    if (id == kTaskNameList)
        OnListSelect();
}

void cBaseTaskDlg::ItemDoubleClicked(WORD id, WORD) {
    // Goes through DoCommand like the button, so the same checks apply to a double click.
    if (id == kTaskNameList)
        DispatchCommand(kCommandOK);
}

// ---- cLoadTaskDlg ---------------------------------------------------------------------

cLoadTaskDlg::cLoadTaskDlg(cObject* owner, cDbSession* session, cDbTask* task)
    : cBaseTaskDlg(owner, session, task, kTemplateLoadTask) {}

WORD cLoadTaskDlg::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    try {
        // A double click can bring OK here without a name, so the button's disabled state is not
        // enough.
        if (command == kCommandOK && mChosen.IsEmpty())
            command = kCommandCancel;
        if (command == kCommandOK || command == kCommandCancel) {
            SetResult(command);
            EndDialog(command);
            return 1;
        }
        return cBaseDialog::DoCommand(command, a, b, c);
    } catch (const cException& e) {
        // Reported here and answered as handled, so that a cException does not travel out into the
        // message loop.
        ReportException(e);
        return 1;
    }
}

// ---- cSaveAsTaskDlg ---------------------------------------------------------------------

cSaveAsTaskDlg::cSaveAsTaskDlg(cObject* owner, cDbSession* session, cDbTask* task,
                               cTaskManager* manager)
    : cBaseTaskDlg(owner, session, task, kTemplateSaveAsTask), mManager(manager) {}

int cSaveAsTaskDlg::Execute() {
    // Set before the dialog goes modal, so the limit holds from the first key typed.
    if (auto* edit = ObjectCast<cEditText>(GetItem(kTaskNameEdit)))
        edit->SetLimit(kTaskNameMost);
    return cBaseTaskDlg::Execute();
}

void cSaveAsTaskDlg::OnListSelect() {
    cBaseTaskDlg::OnListSelect();
    SetItemText(kTaskNameEdit, mChosen);
}

void cSaveAsTaskDlg::ItemChanged(WORD id, WORD) {
    if (id != kTaskNameEdit)
        return;
    auto* edit = ObjectCast<cEditText>(GetItem(kTaskNameEdit));
    // Text the dialog itself puts there is no typing.
    if (!edit || !edit->IsModified())
        return;
    // Taken untrimmed, and only the plain space counts as blank for enabling OK; ValidateName does
    // the full trimming when OK is pressed.
    mChosen = edit->GetText();
    bool blank = true;
    for (char ch : mChosen.Str())
        if (ch != ' ')
            blank = false;
    EnableOk(!blank);
}

// Trims in place, so the caller's name changes even when it is refused. For two spaces, "ab", a
// byte 0xFF and "c", the kept text has the byte at index 2 and the answer is 3.
SHORT cSaveAsTaskDlg::ValidateName(cString& name) {
    const std::string text = name.Str();
    if (text.empty())
        return -1;
    std::size_t end = text.size();
    while (end > 0 && IsTrimmed(static_cast<unsigned char>(text[end - 1])))
        --end;
    std::size_t start = 0;
    // Bounded by the trimmed end: a name of blanks alone has end 0, leaves an empty text and is
    // answered with -1.
    while (start < end && IsTrimmed(static_cast<unsigned char>(text[start])))
        ++start;
    name = cString(text.substr(start, end - start).c_str());
    const std::string kept = name.Str();
    const std::size_t mark = kept.find('\xFF');
    if (mark != std::string::npos)
        return static_cast<SHORT>(mark + 1);
    return kept.empty() ? -1 : 0;
}

// Checks the name, then stores the task. The first call comes with replace 0; the only call with
// replace 1 is the one made below after the user has agreed.
WORD cSaveAsTaskDlg::DoSave(WORD replace, SHORT* position) {
    cWaitCursor wait;
    const cString caption = AppResourceModule().LoadString(kStringTaskCaption);
    *position = ValidateName(mChosen);
    if (*position != 0) {
        MessageBeep(0);
        cWarningMessage(this, GroupText(kGroupTaskTexts, kTextNameInvalid), caption, MB_OK)
            .Execute();
        return 0;
    }
    // The position is 0 by now, so DoCommand selects the whole name rather than one character.
    if (mManager && mManager->IsReservedName(mChosen)) {
        cWarningMessage warning(this, GroupText(kGroupTaskTexts, kTextNameReserved), caption,
                                MB_OK);
        warning.GetText().Substitute(mChosen, 1);
        warning.Execute();
        return 0;
    }
    if (!mTask)
        return 0;
    WORD status = 0;
    try {
        const std::string name = mChosen.Str();
        // A task that already has a stored entry is looked up under the new name first; a 0 from
        // StoredItemExists is taken as found. Otherwise StoreEntry itself reports a name that is
        // taken, and both ways lead to the same question.
        if (replace == 0 && mTask->HasStoredEntry() &&
            mSession->StoredItemExists(mKind, name.c_str(), 0) == 0)
            status = DBERR_ITEMEXISTS;
        else
            status = mTask->StoreEntry(name.c_str(), replace, 1);
    } catch (const cException& e) {
        ReportException(e);
        return 0;
    }
    if (status == 0)
        return 1;
    if (status == DBERR_ITEMEXISTS) {
        cQuestionMessage question(this, GroupText(kGroupOpenMessages, kTextTaskReplace), caption,
                                  MB_YESNO);
        question.GetText().Substitute(mChosen, 1);
        // With replace 1 the lookup is skipped and StoreEntry is told to overwrite.
        if (question.Execute() == IDYES)
            return DoSave(1, position);
        return 0;
    }
    cWarningMessage(this, TaskStatusText(mSession, status, mChosen), caption, MB_OK).Execute();
    return 0;
}

WORD cSaveAsTaskDlg::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    try {
        if (command == kCommandOK) {
            SHORT position = 0;
            if (DoSave(0, &position)) {
                SetResult(kCommandOK);
                EndDialog(kCommandOK);
                return 1;
            }
            // DoSave has trimmed mChosen, so the field now shows the name that was really checked.
            SetItemText(kTaskNameEdit, mChosen);
            if (auto* edit = ObjectCast<cEditText>(GetItem(kTaskNameEdit))) {
                edit->SetFocus();
                // Position 3 selects from 2 to 3, the third character alone. For 0 or -1 the whole
                // text is selected, unless there is none.
                if (position >= 1)
                    edit->Select(position - 1, position);
                else if (!mChosen.IsEmpty())
                    edit->Select(0, 0x7FFF);
            }
            return 1;
        }
        if (command == kCommandCancel) {
            SetResult(kCommandCancel);
            EndDialog(kCommandCancel);
            return 1;
        }
        return cBaseDialog::DoCommand(command, a, b, c);
    } catch (const cException& e) {
        ReportException(e);
        return 1;
    }
}
