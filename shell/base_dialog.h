#pragma once
// cBaseDialog: the base of every dialog of the front end. It keeps the command
// that ended the dialog as its result and the flag that asks for the window
// to be centred horizontally and placed one third down the screen.
//
// Stand-in, to be replaced: the class library's modal dialog (cDialog) that
// this class is built on does not exist yet, so only the part the message
// boxes rest on is here: the owner, the centre flag, the result, and the
// virtual operations the boxes override. A dialog from a template cannot be
// run through it yet.

#include "platform/ostrel/object.h"

#include "platform/win/wintypes.h"

class cBaseDialog : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    // `owner` is the director that asks (the application, a document or
    // another dialog); it is kept, not owned.
    cBaseDialog(cObject* owner, WORD centre);
    cBaseDialog(const cBaseDialog&) = delete;
    cBaseDialog& operator=(const cBaseDialog&) = delete;
    ~cBaseDialog() override;

    // Handles a command of the dialog; answers nonzero when it did. Without
    // the class library's dialog there is nothing to close yet: answers 0.
    virtual int DoCommand(WORD command, WORD a, WORD b, WORD c);
    // Builds the window and controls from template `templateId`; not built
    // yet (no class library dialog): does nothing.
    virtual void SetTemplate(cObject* owner, WORD templateId);
    // Shows the dialog modally and answers the command that closed it.
    virtual int Execute() = 0;

    WORD GetResult() const { return mResult; }
    void SetResult(WORD command) { mResult = command; }

    cObject* GetOwner() const { return mOwner; }
    WORD GetCentre() const { return mCentre; }

private:
    cObject* mOwner;
    WORD mResult = 0;
    WORD mCentre;
};
