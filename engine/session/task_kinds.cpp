/*
 * Maps a stored-task kind to the maker a subsystem registered for it and calls that maker; the
 * table is a service of the application's registry.
 */
#include "engine/session/task_kinds.h"

#include "engine/session/db_task.h"

#include "shell/app/front_end_registry.h"
#include "shell/app/vantor_app.h"

std::unique_ptr<cDbTask> cTaskKinds::Make(WORD kind, cDbSession* session) const {
    auto found = mMakers.find(kind);
    return found != mMakers.end() ? found->second(session) : nullptr;
}

cTaskKinds& TaskKindsOf(cFrontEndRegistry& registry) {
    // Made only when absent, so makers registered earlier stay in it.
    if (!registry.GetService<cTaskKinds>())
        registry.SetService<cTaskKinds>(std::make_unique<cTaskKinds>());
    return *registry.GetService<cTaskKinds>();
}

const cTaskKinds* RegisteredTaskKinds() {
    cVantorApp* app = cVantorApp::Current();
    return app ? app->GetRegistry().GetService<cTaskKinds>() : nullptr;
}
