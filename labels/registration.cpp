#include "labels/registration.h"

#include "labels/label_task.h"

#include "engine/session/task_kinds.h"

void RegisterLabels(cFrontEndRegistry& registry) {
    TaskKindsOf(registry).Set(
        kTaskLabel, [](cDbSession* session) { return std::make_unique<cLabelTask>(session); });
}
