#pragma once
// cSortTaskMgr: the task manager of stored sort tasks (kind 9). Every sort
// dialog owns one: it loads a stored sort into the dialog's sort task by
// name and keeps the three names no stored sort may take: the name of a new
// sort (6000/45), the sort in effect in the dialog's owner (6000/46) and the
// database's current sort (6000/47). Those two last names are not looked up
// in the database: they stand for the sorts the owning dialog answers.
//
// Saving, saving under another name, deleting and resetting are the task
// manager base's.

#include "engine/document/task_manager.h"

class cDbSortSpec;
class cDbSortTask;

// What a sort dialog offers its task manager: the sorts the reserved names
// 6000/46 and 6000/47 stand for (null when there is none).
class cSortSpecOwner {
public:
    virtual cDbSortSpec* GetOwnerSortSpec() = 0;
    virtual cDbSortSpec* GetDatabaseSortSpec() = 0;

protected:
    ~cSortSpecOwner() = default;
};

class cSortTaskMgr : public cTaskManager {
public:
    // `owner` (the dialog, a cSortSpecOwner when it answers the reserved
    // names' sorts), the session and the task are borrowed.
    cSortTaskMgr(cObject* owner, cDbSession* session, cDbSortTask* task);
    ~cSortTaskMgr() override;

    // Puts the sort named `name` into the task: 1 when it now holds it, else
    // 0 (a name not stored, or not readable, has been reported). A named task
    // is reset first. The reserved names take the owner's sorts, never the
    // directory's.
    WORD RunTask(const cString& name, WORD number);
    // 6000/15.
    void GetTitle(cString& title) override;
    // Empties the reserved names and adds 6000/45, 46 and 47 upper-cased; a
    // failure is reported and the names added so far are kept.
    void InitReservedNames();

private:
    cDbSortTask* mSortTask;
};
