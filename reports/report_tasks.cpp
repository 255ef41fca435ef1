#include "reports/report_tasks.h"

cFreeFormReportTask::cFreeFormReportTask(cDbSession* session)
    : cFreeFormReportTask(session, kTaskFreeFormReport) {}

cFreeFormReportTask::cFreeFormReportTask(cDbSession* session, WORD kind)
    : cLayoutTask<cDbTask>(session, kind) {}

cFreeFormReportTask::~cFreeFormReportTask() = default;

cColumnarReportTask::cColumnarReportTask(cDbSession* session)
    : cFreeFormReportTask(session, kTaskColumnarReport) {}

cColumnarReportTask::~cColumnarReportTask() = default;

WORD cColumnarReportTask::ReadSpecification(const BYTE*) {
    return 1;
}
