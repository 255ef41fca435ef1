/*
 * Carries out the commands on a task: reset, load, save, save under a new name and delete. Loading
 * and saving as go through the task dialogs, while a plain save and a delete call the engine
 * directly; failures come back as a status that TaskStatusText words for the user. The commands
 * answer 1 when done and 0 when refused, cancelled or failed. Derived managers supply the title
 * and further reserved names, which may be neither overwritten nor deleted.
 */
#include "engine/document/task_manager.h"

#include "engine/document/task_dialog.h"
#include "engine/engine_ids.h"
#include "engine/session/db_item_data.h"
#include "engine/session/db_session.h"
#include "engine/session/db_task.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/message_dialog.h"
#include "foundation/core/wait_cursor.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/director.h"
#include "platform/ostrel/visual/visual.h"
#include "platform/ostrel/visual/window.h"
#include "platform/win/user.h"

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace {

cString GroupText(long group, long text) {
    return AppResourceModule().LoadGroupString(group, text);
}

cString Caption() {
    return AppResourceModule().LoadString(kStringTaskCaption);
}

} // namespace

// Picks a text for the status from the table and fills its markers. The save-as dialog uses it
// too, so both word a failure alike.
cString TaskStatusText(cDbSession* session, WORD status, const cString& name) {
    struct Entry {
        WORD status;
        long text;
    };
    static constexpr Entry kTexts[] = {
        {DBERR_LOCKLIST, kTextTaskNoMemory},    {0x7504, kTextTaskBusy},
        {DBERR_NOFORM, kTextTaskMissing},       {0x7600, kTextTaskNoRoom},
        {kStatusNotStored, kTextTaskNotStored}, {DBERR_HIDDEN, kTextTaskHidden},
        {DBERR_LOCKED, kTextTaskInUse},         {0x7604, kTextTaskNotAllowed},
    };
    // Stays in force when no row matches, and is tested again below to choose what marker 1
    // receives.
    long text = kTextTaskStatus;
    for (const Entry& e : kTexts)
        if (e.status == status)
            text = e.text;
    cString message = GroupText(kGroupOpenMessages, text);
    if (status == DBERR_LOCKED) {
        // The holder, as the engine names it after the refused lookup.
        char engineText[sizeof(DBSTATUSRECORD::text)] = {};
        if (session)
            session->GetStatusText(engineText, sizeof engineText);
        // A holder X gives a colon, two spaces and X; with no engine text the marker is replaced
        // by nothing, so no stray colon shows.
        const std::string holder = engineText[0] ? ":  " + std::string(engineText) : std::string();
        message.Substitute(std::string_view(holder), 2);
    }
    if (text == kTextTaskStatus) {
        // A WORD has at most four hex digits, so eight bytes hold it with its terminator. An
        // unlisted status 0x1234 reads as 1234.
        char hex[8];
        std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(status));
        message.Substitute(hex, 1);
    } else {
        message.Substitute(name, 1);
    }
    return message;
}

// A null task is allowed: kind and subkind are then 0, and the commands that need a task answer 0.
cTaskManager::cTaskManager(cObject* owner, cDbSession* session, cDbTask* task)
    : mOwner(owner), mSession(session), mTask(task), mKind(task ? task->GetRecord().kind : 0),
      mSubkind(task ? task->GetRecord().subkind : 0),
      mReserved(std::make_unique<cOrderedCollection>(cCollection::Ownership::Owns, 5)) {
    AddReservedText(kTextReservedAll);
}

cTaskManager::~cTaskManager() = default;

void cTaskManager::AddReservedText(long text) {
    cString name = GroupText(kGroupTaskTexts, text);
    // IsReservedName compares against an upper-case copy, so reserved names have to be stored in
    // upper case.
    name.ToUpper();
    AddReservedName(name);
}

// Stores the name as given: a caller must pass it in upper case, or IsReservedName will not find
// it.
void cTaskManager::AddReservedName(const cString& name) {
    mReserved->Add(std::make_unique<cString>(name));
}

WORD cTaskManager::IsReservedName(const cString& name) {
    cString upper = name;
    upper.ToUpper();
    for (std::size_t i = 0; i < mReserved->Count(); ++i)
        if (*mReserved->AtAs<cString>(i) == upper)
            return 1;
    return 0;
}

void cTaskManager::GetTitle(cString& title) {
    title = cString();
}

void cTaskManager::AdjustTaskList(cListBox*) {}

// Puts the manager's title into marker 1 of the window's caption. It has to run before the dialog
// is executed, and does nothing when the object is no director or has no window.
void cTaskManager::TitleCaption(cObject& dialog) {
    auto* director = ObjectCast<cDirector>(&dialog);
    if (!director || !director->GetWindow())
        return;
    cString caption = director->GetWindow()->GetText();
    cString title;
    GetTitle(title);
    caption.Substitute(title, 1);
    director->GetWindow()->SetText(caption);
}

WORD cTaskManager::ResetTask() {
    if (mTask)
        mTask->Reset();
    return 1;
}

WORD cTaskManager::LoadTask(WORD number) {
    cLoadTaskDlg dialog(mOwner, mSession, mTask);
    TitleCaption(dialog);
    // The built-in entries go in after the dialog has filled its list.
    dialog.SetListAdjuster([this](cListBox* list) { AdjustTaskList(list); });
    // Cancel leaves the task as it was; the engine is asked only once a name is chosen.
    if (dialog.Execute() != kCommandOK)
        return 0;
    return LoadNamed(dialog.GetChosenName(), number);
}

// Runs one engine call under the wait cursor and turns both kinds of failure, a nonzero status and
// a cException, into a message and the answer 0. The name is used only for the message.
WORD cTaskManager::RunDirectoryCall(const cString& name, const std::function<WORD()>& call) {
    cWaitCursor wait;
    try {
        const WORD status = call();
        if (status != 0) {
            ReportStatus(status, name);
            return 0;
        }
        return 1;
    } catch (const cException& e) {
        ReportException(e);
        return 0;
    }
}

WORD cTaskManager::LoadNamed(const cString& name, WORD number) {
    if (!mTask)
        return 0;
    return RunDirectoryCall(name,
                            [&] { return mTask->FindByNameAndNumber(name.Str().c_str(), number); });
}

WORD cTaskManager::Save() {
    if (!mTask)
        return 0;
    const cString name(mTask->GetRecord().name);
    // Replaces without asking, since the entry is the task's own. A task never stored, or one
    // bearing a reserved name, has to get a new name first.
    if (mTask->HasStoredEntry() && !IsReservedName(name))
        return RunDirectoryCall(name, [&] { return mTask->StoreEntry(name.Str().c_str(), 1, 1); });
    return SaveTaskAs();
}

WORD cTaskManager::SaveTaskAs() {
    cSaveAsTaskDlg dialog(mOwner, mSession, mTask, this);
    TitleCaption(dialog);
    // The dialog does the storing itself and closes with OK only when that succeeded, so its
    // result is the outcome.
    return dialog.Execute() == kCommandOK ? 1 : 0;
}

WORD cTaskManager::DeleteTask() {
    if (!mTask)
        return 0;
    // A copy, because the name is still needed for the question and for a failure message.
    const cString name(mTask->GetRecord().name);
    // A task without a name has nothing to delete, so no question is put.
    if (name.IsEmpty())
        return 0;
    if (IsReservedName(name)) {
        cWarningMessage warning(mOwner, GroupText(kGroupTaskTexts, kTextNameReserved), Caption(),
                                MB_OK);
        warning.GetText().Substitute(name, 1);
        warning.Execute();
        return 0;
    }
    cString title;
    GetTitle(title);
    cQuestionMessage question(mOwner, GroupText(kGroupTaskTexts, kTextDeleteQuestion),
                              GroupText(kGroupTaskTexts, kTextDeleteCaption), MB_YESNO);
    question.GetText().Substitute(name, 1);
    question.GetCaption().Substitute(title, 1);
    if (question.Execute() != IDYES)
        return 0;
    cWaitCursor wait;
    const WORD status = mSession->DeleteStoredItem(mKind, name.Str().c_str());
    if (status != 0) {
        ReportStatus(status, name);
        return 0;
    }
    // Only after the engine has deleted the entry; on a failure or a No the task keeps its
    // contents.
    mTask->Reset();
    return 1;
}

void cTaskManager::ReportStatus(WORD status, const cString& name) {
    cWarningMessage warning(mOwner, TaskStatusText(mSession, status, name), Caption(), MB_OK);
    warning.Execute();
}

// ---- the managers of the design, mass-update and export modes ----------------------------

cDesignTaskManager::cDesignTaskManager(cObject* owner, cDbSession* session, cDbTask* task)
    : cTaskManager(owner, session, task) {
    // Added to the name the base constructor reserves, so this manager refuses both.
    AddReservedText(kTextReservedDesign);
}

void cDesignTaskManager::GetTitle(cString& title) {
    title = GroupText(kGroupTaskTexts, kTextTitleDesign);
}

void cMassUpdateTaskManager::GetTitle(cString& title) {
    title = GroupText(kGroupTaskTexts, kTextTitleMassUpdate);
}

// The title appears in the dialogs' captions and in the caption of the delete question.
void cExportTaskManager::GetTitle(cString& title) {
    title = GroupText(kGroupTaskTexts, kTextTitleExport);
}
