/*
 * Stores one maker for each of two report kinds, so a task is built only when its maker is called
 * with a session.
 */
#include "reports/registration.h"

#include "reports/report_tasks.h"

#include "engine/session/task_kinds.h"

void RegisterReports(cFrontEndRegistry& registry) {
    cTaskKinds& kinds = TaskKindsOf(registry);
    kinds.Set(kTaskFreeFormReport,
              [](cDbSession* session) { return std::make_unique<cFreeFormReportTask>(session); });
    kinds.Set(kTaskColumnarReport,
              [](cDbSession* session) { return std::make_unique<cColumnarReportTask>(session); });
}
