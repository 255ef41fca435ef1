/*
 * Fills a borrowed sort task by name. RunTask first compares the name with the two reserved ones
 * that stand for sorts in use and copies those from the owner; other names go on to LoadNamed.
 * Exceptions are reported here and do not reach the caller.
 */
#include "query/sort_task_manager.h"

#include "query/query_ids.h"

#include "engine/session/db_stored_object.h"
#include "engine/session/db_task.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"

#include <cstring>

namespace {

cString TaskText(long text) {
    return AppResourceModule().LoadGroupString(kGroupQueryTasks, text);
}

} // namespace

cSortTaskMgr::cSortTaskMgr(cObject* owner, cDbSession* session, cDbSortTask* task)
    : cTaskManager(owner, session, task), mSortTask(task) {
    InitReservedNames();
}

cSortTaskMgr::~cSortTaskMgr() = default;

void cSortTaskMgr::GetTitle(cString& title) {
    title = TaskText(kTextTitleSort);
}

void cSortTaskMgr::InitReservedNames() {
    try {
        // SetupControls may call this again after the constructor did, so the old names are
        // removed first or they would be listed twice.
        GetReservedNames().DeleteAll();
        for (const long text : {kTextNameNew, kTextNameOwner, kTextNameCurrent})
            AddReservedText(text);
    } catch (const cException& e) {
        ReportException(e);
    }
}

WORD cSortTaskMgr::RunTask(const cString& name, WORD number) {
    if (!mSortTask)
        return 0;
    try {
        // A task without a name is not reset, so whatever it holds stays until the copy or load
        // below.
        if (mSortTask->GetRecord().name[0] != '\0')
            mSortTask->Reset();
        // The reserved names are compared as the user may type them; the
        // directory never holds a sort under one of them.
        cSortSpecOwner* owner = dynamic_cast<cSortSpecOwner*>(GetOwner());
        cString upper = name;
        upper.ToUpper();
        for (const long text : {kTextNameCurrent, kTextNameOwner}) {
            cString reserved = TaskText(text);
            reserved.ToUpper();
            if (upper != reserved)
                continue;
            cDbSortSpec* spec = nullptr;
            if (owner)
                spec = text == kTextNameCurrent ? owner->GetDatabaseSortSpec()
                                                : owner->GetOwnerSortSpec();
            // Without an owner, or with one that answers null, the order is emptied and the call
            // still returns 1: the reserved name then stands for an empty sort.
            if (spec)
                mSortTask->GetSortSpec().CopySpecFrom(*spec);
            else
                mSortTask->GetSortSpec().ClearFields();
            // The name is kept in the letter case the caller gave, as only the comparison uses
            // upper case.
            std::strncpy(mSortTask->GetRecord().name, name.Str().c_str(), DB_MAXITEMNAME);
            mSortTask->GetRecord().name[DB_MAXITEMNAME] = '\0';
            return 1;
        }
        return LoadNamed(name, number);
    } catch (const cException& e) {
        ReportException(e);
        return 0;
    }
}
