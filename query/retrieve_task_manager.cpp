/*
 * Loads searches by name into one borrowed retrieve task. LoadNamed passes the choice to RunTask,
 * which answers two reserved names from the owner's searches and leaves other names to the base
 * task manager. Reserved names are compared in upper case, both when loading and when looking for
 * them in the list.
 */
#include "query/retrieve_task_manager.h"

#include "query/query_ids.h"

#include "engine/session/db_stored_object.h"
#include "engine/session/db_task.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/list_box.h"

#include <cstring>

namespace {

cString TaskText(long text) {
    return AppResourceModule().LoadGroupString(kGroupQueryTasks, text);
}

cString Upper(cString text) {
    text.ToUpper();
    return text;
}

// Returns the first matching index, ignoring case, or -1 when the name is not listed.
int FindLine(const cListBox& list, const cString& name) {
    const cString wanted = Upper(name);
    for (int i = 0; i < list.GetCount(); ++i)
        if (Upper(list.GetItemText(i)) == wanted)
            return i;
    return -1;
}

} // namespace

cRetrieveTaskMgr::cRetrieveTaskMgr(cObject* owner, cDbSession* session, cDbRetrieveTask* task)
    : cTaskManager(owner, session, task), mRetrieveTask(task) {
    InitReservedNames();
}

cRetrieveTaskMgr::~cRetrieveTaskMgr() = default;

void cRetrieveTaskMgr::GetTitle(cString& title) {
    title = TaskText(kTextTitleRetrieve);
}

void cRetrieveTaskMgr::InitReservedNames() {
    try {
        // Emptied first so that a repeated call does not add the names twice.
        GetReservedNames().DeleteAll();
        for (const long text : {kTextNameNew, kTextNameOwner, kTextNameCurrent})
            AddReservedText(text);
    } catch (const cException& e) {
        ReportException(e);
    }
}

WORD cRetrieveTaskMgr::LoadNamed(const cString& name, WORD number) {
    return RunTask(number, name);
}

WORD cRetrieveTaskMgr::RunTask(WORD number, const cString& name) {
    if (!mRetrieveTask)
        return 0;
    try {
        // A task whose name is empty is not reset and keeps its contents until the load replaces
        // them.
        if (mRetrieveTask->GetRecord().name[0] != '\0')
            mRetrieveTask->Reset();
        auto* owner = dynamic_cast<cRetrieveSpecOwner*>(GetOwner());
        const cString upper = Upper(name);
        // The new search's name is not among these two, so it goes on to the base like a stored
        // name.
        for (const long text : {kTextNameCurrent, kTextNameOwner}) {
            if (upper != Upper(TaskText(text)))
                continue;
            cDbRetrieveSpec* spec = nullptr;
            if (owner)
                spec = text == kTextNameCurrent ? owner->GetDatabaseRetrieveSpec()
                                                : owner->GetOwnerRetrieveSpec();
            cDbRetrieveSpec& target = mRetrieveTask->GetRetrieveSpec();
            if (spec) {
                target.CopySpecFrom(*spec);
            } else {
                // An owner without such a search still gets a successful load, of an empty search.
                target.Clear();
            }
            // strncpy adds no terminator when the name fills the whole length, so the next line
            // sets it at index DB_MAXITEMNAME; longer names are cut there.
            std::strncpy(mRetrieveTask->GetRecord().name, name.Str().c_str(), DB_MAXITEMNAME);
            mRetrieveTask->GetRecord().name[DB_MAXITEMNAME] = '\0';
            return 1;
        }
        // The qualified call is needed: a plain LoadNamed would come back to RunTask without end.
        return cTaskManager::LoadNamed(name, number);
    } catch (const cException& e) {
        ReportException(e);
        return 0;
    }
}

void cRetrieveTaskMgr::AdjustTaskList(cListBox* list) {
    if (!list)
        return;
    try {
        int at = 0;
        const auto* owner = dynamic_cast<const cRetrieveSpecOwner*>(GetOwner());
        if (owner && owner->OffersOwnSpec()) {
            const cString own = TaskText(kTextNameOwner);
            const int found = FindLine(*list, own);
            if (found < 0) {
                list->InsertString(0, own);
                at = 1;
            } else {
                at = found;
            }
        }
        const cString current = TaskText(kTextNameCurrent);
        if (FindLine(*list, current) < 0)
            list->InsertString(at, current);
    } catch (const cException& e) {
        ReportException(e);
    }
}
