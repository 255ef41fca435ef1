#pragma once
// cTaskManager: the four commands every mode offers on its stored task:
// load one by name, save it, save it under another name and delete it. A
// manager runs the task dialogs, talks to the stored-item directory through
// the task, keeps the names that may not be used for tasks of its kind
// (compared upper-cased), and tells the user in a message box why a command
// failed. The managers of the design, mass-update and export modes are here;
// the other modes' managers derive from it in their own subsystems.

#include "platform/ostrel/object.h"
#include "platform/ostrel/ordered_collection.h"
#include "platform/ostrel/string.h"
#include "platform/win/wintypes.h"

#include <functional>
#include <memory>

class cDbSession;
class cDbTask;
class cListBox;

class cTaskManager : public cObject {
public:
    // `owner` owns the manager's dialogs and message boxes; the three are
    // borrowed. Kind and subkind are copied from the task's record.
    cTaskManager(cObject* owner, cDbSession* session, cDbTask* task);
    ~cTaskManager() override;
    cTaskManager(const cTaskManager&) = delete;
    cTaskManager& operator=(const cTaskManager&) = delete;

    void SetTask(cDbTask* task) { mTask = task; }
    cDbTask* GetTask() const { return mTask; }
    cDbSession* GetSession() const { return mSession; }
    cObject* GetOwner() const { return mOwner; }
    WORD GetKind() const { return mKind; }
    WORD GetSubkind() const { return mSubkind; }

    // Empties the task; answers 1.
    virtual WORD ResetTask();
    // Runs the load dialog and loads the chosen name; 1 when loaded.
    virtual WORD LoadTask(WORD number);
    // Loads the named task under the wait cursor; 1 when loaded, else the
    // failure is shown and 0.
    virtual WORD LoadNamed(const cString& name, WORD number);
    // Stores a stored task in place under its name (held); a new task, or
    // one under a reserved name, goes to SaveTaskAs. 1 when stored.
    virtual WORD Save();
    // Runs the save-as dialog; 1 when it stored the task.
    virtual WORD SaveTaskAs();
    // Asks, then removes the task's item; 1 when deleted.
    virtual WORD DeleteTask();
    virtual void GetTitle(cString& title);
    // 1 when an upper-cased copy of `name` is a reserved name.
    virtual WORD IsReservedName(const cString& name);
    cOrderedCollection& GetReservedNames() { return *mReserved; }
    virtual void AddReservedName(const cString& name);
    // The message for a failed directory operation on `name`.
    virtual void ReportStatus(WORD status, const cString& name);
    // Called with the load dialog's list once it is filled; the base does
    // nothing.
    virtual void AdjustTaskList(cListBox* list);

protected:
    // Adds the reserved names of group 6000 text `text`, upper-cased.
    void AddReservedText(long text);
    // Replaces "%%1" of the dialog's caption with the title.
    void TitleCaption(cObject& dialog);

private:
    // Runs a directory call under the wait cursor: 1 when it answered 0;
    // else its status, or the class library's exception, is shown and 0.
    WORD RunDirectoryCall(const cString& name, const std::function<WORD()>& call);

    cObject* mOwner;
    cDbSession* mSession;
    cDbTask* mTask;
    WORD mKind;
    WORD mSubkind;
    std::unique_ptr<cOrderedCollection> mReserved;
};

// The design mode's forms: reserves the standard form's name too.
class cDesignTaskManager : public cTaskManager {
public:
    cDesignTaskManager(cObject* owner, cDbSession* session, cDbTask* task);
    void GetTitle(cString& title) override;
};

class cMassUpdateTaskManager : public cTaskManager {
public:
    using cTaskManager::cTaskManager;
    void GetTitle(cString& title) override;
};

class cExportTaskManager : public cTaskManager {
public:
    using cTaskManager::cTaskManager;
    void GetTitle(cString& title) override;
};

// The message of a failed directory operation that both the managers and the
// save-as dialog show: texts 1, 2, 3, 5 and 21 of group 6500 by status, with
// `name` and the session's status text filled in; captioned by string 1000.
// Answers the text for statuses the callers tell apart themselves (0x7400
// with the holder).
cString TaskStatusText(cDbSession* session, WORD status, const cString& name);
