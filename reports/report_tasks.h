#pragma once
// The stored report tasks, as far as the stored tasks need them today: a
// free-form report (kind 22) and a columnar report (kind 23), each holding
// its layout (empty in a new task) and writing it into its body. Their
// report structure, print information and columns, and the reading of the
// columns a stored report entry holds, are not here yet: ReadSpecification
// answers that it read nothing.

#include "layout/task_layout.h"

#include "engine/session/db_task.h"

inline constexpr WORD kTaskFreeFormReport = 22;
inline constexpr WORD kTaskColumnarReport = 23;

class cFreeFormReportTask : public cLayoutTask<cDbTask> {
public:
    explicit cFreeFormReportTask(cDbSession* session);
    ~cFreeFormReportTask() override;

protected:
    cFreeFormReportTask(cDbSession* session, WORD kind);
};

class cColumnarReportTask : public cFreeFormReportTask {
public:
    explicit cColumnarReportTask(cDbSession* session);
    ~cColumnarReportTask() override;

    // Reads the columns one 58-byte entry of the kind-3 list holds into the
    // task's columns: 0 when read, 1 when not. The columns are
    // not built yet, so nothing is read: 1.
    WORD ReadSpecification(const BYTE* entry);
};
