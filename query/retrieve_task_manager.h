#pragma once
// cRetrieveTaskMgr: the task manager of stored searches (kind 8) for one
// owner and one retrieve task. It loads, saves, saves under a new name and
// deletes them through the task-manager base and keeps the three names no
// stored search may take: a new search's (6000/45), the owner's own search
// in effect (6000/46) and the database's current search (6000/47). Those
// two last names stand for the searches the owner answers; the load dialog
// offers them above the stored names.

#include "engine/document/task_manager.h"

class cDbRetrieveSpec;
class cDbRetrieveTask;

// What the owner of a retrieve task manager offers it: its own search in
// effect and the database's current search (null when there is none), and
// whether its own search is to be offered at all.
class cRetrieveSpecOwner {
public:
    virtual cDbRetrieveSpec* GetOwnerRetrieveSpec() = 0;
    virtual cDbRetrieveSpec* GetDatabaseRetrieveSpec() = 0;
    virtual bool OffersOwnSpec() const = 0;

protected:
    ~cRetrieveSpecOwner() = default;
};

class cRetrieveTaskMgr : public cTaskManager {
public:
    // `owner` (a cRetrieveSpecOwner when it answers the reserved names'
    // searches), the session and the task are borrowed.
    cRetrieveTaskMgr(cObject* owner, cDbSession* session, cDbRetrieveTask* task);
    ~cRetrieveTaskMgr() override;

    // Puts the search named `name` into the task: 1 when it now holds it,
    // else 0 (a failure has been reported). A named task is reset first; the
    // reserved names take the owner's searches (their texts and both options),
    // never the directory's.
    WORD RunTask(WORD number, const cString& name);
    // The load dialog's choice goes through RunTask.
    WORD LoadNamed(const cString& name, WORD number) override;
    // 6000/10.
    void GetTitle(cString& title) override;
    // Empties the reserved names and adds 6000/45, 46 and 47 upper-cased.
    void InitReservedNames();
    // Puts 6000/46 (when the owner offers its own search) and 6000/47 at the
    // top of the load dialog's list, each once.
    void AdjustTaskList(cListBox* list) override;

private:
    cDbRetrieveTask* mRetrieveTask;
};
