#pragma once
// The stored label task (kind 21), as far as the stored tasks need it
// today: a task with search criteria and a sort order that holds its
// layout (empty in a new task) and writes it into its body. Its label size
// and print information are not here yet.

#include "layout/task_layout.h"

#include "engine/session/db_task.h"

inline constexpr WORD kTaskLabel = 21;

class cLabelTask : public cLayoutTask<cDbRetrieveSortTask> {
public:
    explicit cLabelTask(cDbSession* session);
    ~cLabelTask() override;
};
