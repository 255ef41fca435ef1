/*
 * Keeps one script list as the body of a stored task and supplies the task manager for it. Writing
 * puts the list out ahead of the base's data; reading brings it back through AttachObject, which
 * puts it in place of the current one.
 */
#include "query/assistant/ia_script_task.h"

#include "query/query_ids.h"

#include "engine/engine_ids.h"
#include "engine/session/db_item_data.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"

cIAScriptTask::cIAScriptTask(cDbSession* session)
    : cDbTask(session), mScript(std::make_unique<cIAScriptList>()) {
    GetRecord().kind = kItemKindScript;
}

cIAScriptTask::~cIAScriptTask() = default;

void cIAScriptTask::Reset() {
    // The old list is destroyed here, so a reference taken earlier from GetScript must not be used
    // afterwards.
    mScript = std::make_unique<cIAScriptList>();
    cDbTask::Reset();
}

void cIAScriptTask::WriteData(cDbStoredItemStream& stream) {
    stream.WriteObject(mScript.get(), true);
    cDbTask::WriteData(stream);
}

void cIAScriptTask::AttachObject(WORD kind, std::unique_ptr<cPersistent> object) {
    // Another class id, or an object Take declines, is left to the base.
    if (kind != kClassIdIAScriptList || !Take(object, mScript))
        cDbTask::AttachObject(kind, std::move(object));
}

WORD cIAScriptTask::FindByName(const cString& name, WORD number) {
    return FindByNameAndNumber(name.Buffer(), number);
}

cIAScriptTaskMgr::cIAScriptTaskMgr(cObject* owner, cDbSession* session, cIAScriptTask* task)
    : cTaskManager(owner, session, task) {}

cIAScriptTaskMgr::~cIAScriptTaskMgr() = default;

void cIAScriptTaskMgr::GetTitle(cString& title) {
    // Set first, so a load that throws leaves the blank.
    title = cString(" ");
    try {
        title = AppResourceModule().LoadGroupString(kGroupQueryTasks, kTextTitleScript);
    } catch (const cException& e) {
        ReportException(e);
    }
}

std::unique_ptr<cIAScriptTask> cIAScriptTaskMgr::CreateTask() {
    return std::make_unique<cIAScriptTask>(GetSession());
}
