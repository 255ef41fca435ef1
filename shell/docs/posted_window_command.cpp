#include "shell/docs/posted_window_command.h"

#include "platform/ostrel/visual/application.h"
#include "platform/ostrel/visual/window.h"

#include <cstdint>

cPostedWindowCommand::cPostedWindowCommand(cEventHandler* target) : cCommand(target) {}

cPostedWindowCommand::~cPostedWindowCommand() = default;

WORD cPostedWindowCommand::Execute() {
    cEventHandler* target = GetTarget();
    if (!target)
        return 0;
    // The main window of the target's application, as the low and high
    // words of its handle.
    std::uintptr_t window = 0;
    if (cApplication* app = target->GetApplication())
        if (cWindow* main = app->GetMainWindow())
            window = reinterpret_cast<std::uintptr_t>(main->GetHandle());
    return target->DoCommand(kCmdExitProgram, static_cast<WORD>(window & 0xFFFF),
                             static_cast<WORD>((window >> 16) & 0xFFFF), 1);
}
