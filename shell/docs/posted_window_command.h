#pragma once
// cPostedWindowCommand: command 0x1F0 posted for an event handler (in the
// program always the application); the print preview posts it when it ends
// asking for the program to end. Does nothing when the handler is gone.

#include "shell/shell_ids.h"

#include "platform/ostrel/visual/command.h"

class cPostedWindowCommand : public cCommand {
public:
    explicit cPostedWindowCommand(cEventHandler* target);
    ~cPostedWindowCommand() override;

    // The target's DoCommand (0x1F0, the two words of its main window's
    // handle, 1) and its answer; 0 when the target is gone.
    WORD Execute() override;
};
