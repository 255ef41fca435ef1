#pragma once
// cCommandEvent: a command id posted for an event handler (a view, a
// document, the main frame or the application), run through the handler's
// DoCommand from the message loop exactly like a menu choice. The main
// frame posts one for a key found in the menu table.
//
// The handler is the command's target, found again when the command runs;
// when it has been destroyed meanwhile, the command does nothing and
// answers 0.

#include "platform/ostrel/visual/command.h"

class cCommandEvent : public cCommand {
public:
    cCommandEvent(cEventHandler* target, WORD command);
    ~cCommandEvent() override;

    // The target's DoCommand (command, 0, 0, 1) and its answer; 0 when the
    // target is gone.
    WORD Execute() override;

    WORD GetCommand() const { return mCommand; }

private:
    WORD mCommand;
};
