#pragma once
// cIAScriptTask: a named query-assistant script kept in the database as a
// stored task of kind 25, its body the script's one object record, read
// back through a stream that takes the script's classes only (a damaged or
// foreign body is refused, nothing of it made). cIAScriptTaskMgr: its task
// manager (load, save, save as and delete are the base's), titled 6000/70.

#include "query/assistant/ia_script.h"

#include "engine/document/task_manager.h"
#include "engine/session/db_task.h"

#include <memory>

class cIAScriptTask : public cDbTask {
public:
    explicit cIAScriptTask(cDbSession* session);
    ~cIAScriptTask() override;

    // A new empty script, the entry given back.
    void Reset() override;
    void WriteData(cDbStoredItemStream& stream) override;
    void AttachObject(WORD kind, std::unique_ptr<cPersistent> object) override;
    // The base's look-up by name and number.
    virtual WORD FindByName(const cString& name, WORD number);

    cIAScriptList& GetScript() const { return *mScript; }
    ClassTest GetClassFilter() const override { return &IsScriptClass; }

private:
    std::unique_ptr<cIAScriptList> mScript;
};

class cIAScriptTaskMgr : public cTaskManager {
public:
    // `owner`, the session and the task are borrowed.
    cIAScriptTaskMgr(cObject* owner, cDbSession* session, cIAScriptTask* task);
    ~cIAScriptTaskMgr() override;

    // 6000/70, after a blank kept when the text cannot be loaded.
    void GetTitle(cString& title) override;
    // A new task on the manager's session.
    virtual std::unique_ptr<cIAScriptTask> CreateTask();
};
