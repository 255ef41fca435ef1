#pragma once
// cCommand: work posted to the application to run later from the message
// loop (cEventHandler::PostCommand). The loop runs Execute once and then
// destroys the command.
//
// The command keeps its target as a weak reference: by the time the loop
// reaches it the target may have gone, and GetTarget then answers null.

#include "platform/ostrel/object.h"
#include "platform/ostrel/visual/handler_ref.h"

#include "platform/win/wintypes.h"

class cCommand : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    // `target` may be null.
    explicit cCommand(cEventHandler* target = nullptr) : mTarget(target) {}
    cCommand(const cCommand&) = delete;
    cCommand& operator=(const cCommand&) = delete;
    ~cCommand() override;

    // Does the work; the answer is the command's own (not used by the loop).
    virtual WORD Execute() = 0;

    // The target while it lives, else null.
    cEventHandler* GetTarget() const { return mTarget.Get(); }

private:
    cHandlerRef mTarget;
};
