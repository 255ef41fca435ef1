#pragma once
// The windows that show a field's help text (the text the database's designer
// wrote for it), in the read-only text 101 of their templates:
// - cFieldHelpDialog: a modal dialog (template 30051) shown for one request;
// - cFieldHelpWindow: a modeless window (template 30052) that stays beside the
//   form and is given the text of each field that becomes current. When the
//   user closes it (OK, Close, the close box) it tells its owner with command
//   0x2916, so that the owner forgets it.
// Both close with OK (2) or Cancel (3), without validation; their result is
// not used.

#include "foundation/core/base_dialog.h"

#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/rect.h"

class cFieldHelpDialog : public cBaseDialog {
public:
    // `owner` is the document that asks (borrowed); `text` the help (copied;
    // null: none yet).
    cFieldHelpDialog(cObject* owner, const cString* text);
    ~cFieldHelpDialog() override;

    // Builds the window from the template.
    virtual void Prepare();
    // Shows the text held and runs the dialog; answers the result.
    int Execute() override;
    // Takes a new text and shows it at once while the window is open.
    virtual void SetHelpText(const cString* text);
    const cString& GetHelpText() const { return mText; }
    // 1: the owner deletes it when it goes; 0 (the window): it is asked to
    // close.
    virtual WORD IsModal() const { return 1; }
    // Moves the window out of the way of `rect` (screen coordinates, the
    // field editor the window covers): below it when the screen has room,
    // else above it.
    virtual void KeepClearOf(const cRect& rect);

    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;

protected:
    cFieldHelpDialog(cObject* owner, const cString* text, WORD templateId);
    // Ends the dialog with `command` (2 or 3).
    virtual void Finish(WORD command);

private:
    cString mText;
    WORD mTemplateId;
};

class cFieldHelpWindow : public cFieldHelpDialog {
public:
    cFieldHelpWindow(cObject* owner, const cString* text);
    ~cFieldHelpWindow() override;

    WORD IsModal() const override { return 0; }
    // Shows the window and answers at once.
    int Execute() override;

protected:
    // Hides the window, then tells the owner (command 0x2916). The owner
    // forgets the window in that call and may delete it only after the call
    // has returned.
    void Finish(WORD command) override;
};
