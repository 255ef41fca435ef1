#include "labels/label_task.h"

cLabelTask::cLabelTask(cDbSession* session)
    : cLayoutTask<cDbRetrieveSortTask>(session, kTaskLabel) {}

cLabelTask::~cLabelTask() = default;
