/*
 * Carries a command id to its target's DoCommand, fetching the target only at run time, as it may
 * die while waiting.
 */
#include "shell/docs/command_event.h"

#include "platform/ostrel/visual/event_handler.h"

cCommandEvent::cCommandEvent(cEventHandler* target, WORD command)
    : cCommand(target), mCommand(command) {}

cCommandEvent::~cCommandEvent() = default;

WORD cCommandEvent::Execute() {
    cEventHandler* target = GetTarget();
    if (!target)
        return 0;
    return target->DoCommand(mCommand, 0, 0, 1);
}
