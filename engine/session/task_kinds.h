#pragma once
// The stored-task kinds that subsystems above the engine own (the reports'
// kinds 22 and 23, the labels' kind 21): each registers the maker of its
// tasks here, and the task factory (CreateTaskByKind) asks for it.

#include "platform/win/wintypes.h"

#include <functional>
#include <map>
#include <memory>

class cDbSession;
class cDbTask;
class cFrontEndRegistry;

class cTaskKinds {
public:
    using Maker = std::function<std::unique_ptr<cDbTask>(cDbSession*)>;
    void Set(WORD kind, Maker maker) { mMakers[kind] = std::move(maker); }
    // A new task of the kind, or null for a kind nobody registered.
    std::unique_ptr<cDbTask> Make(WORD kind, cDbSession* session) const;

private:
    std::map<WORD, Maker> mMakers;
};

// The registry's task kinds, made the first time a subsystem registers one.
cTaskKinds& TaskKindsOf(cFrontEndRegistry& registry);
// The program's task kinds, or null (no application, or none registered).
const cTaskKinds* RegisteredTaskKinds();
