#pragma once
// cBaseDialog: the base of every dialog of the front end. Its window and
// controls come from a dialog template of the resource library, named by a
// numeric id; it can place itself centred on its owner's window, inside the
// screen (across the screen and one third down when no owner window is
// shown); the standard command buttons store their command as the dialog's
// result and close it (OK after Validate accepts); and its controls are
// read and set by id: text, numbers and check state.
//
// Command numbers are the class library's: 2 OK (5 as well), 3 Cancel (6 as
// well), 4 Help. Escape and the close box give 3.
//
// It is the class library's dialog: the notifications of its controls and
// every command of its window come to it through the library's handler
// chain. Execute answers an int, which carries the answer of the message
// boxes (the Windows button codes) beside the commands.

#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/dialog.h"

#include "platform/win/wintypes.h"

class cBaseDialog : public cDialog {
    OSTREL_DECLARE_CLASS()
public:
    // `owner` is the director that asks (the application, a document or
    // another dialog; borrowed); a nonzero `centre` places the window before
    // it is shown. A derived dialog calls SetTemplate next.
    cBaseDialog(cObject* owner, WORD centre);
    cBaseDialog(const cBaseDialog&) = delete;
    cBaseDialog& operator=(const cBaseDialog&) = delete;
    ~cBaseDialog() override;

    // Answers 1 for the commands it handles; other commands go to the
    // library dialog's own handling.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    // Builds the window and controls from template `templateId` of the
    // application's resource module. `owner` is not used (callers pass the
    // dialog itself). Failures are the class library's exceptions.
    virtual void SetTemplate(cObject* owner, WORD templateId);
    // Places the window when the centre flag is set, then runs the dialog.
    virtual void RunModal();
    // RunModal, then the command that closed the dialog.
    virtual int Execute();

    WORD GetResult() const { return mResult; }
    void SetResult(WORD command) { mResult = command; }
    WORD GetCentre() const { return mCentre; }
    // The director that asked for the dialog, as it was given.
    cObject* GetRequester() const { return mOwner; }

    // Accepts the dialog's fields on OK; derived dialogs check theirs.
    virtual WORD Validate() { return 1; }

    // ---- controls by id; every id must name a control of the template
    void MakeItemCurrent(WORD id);
    bool IsItemChecked(WORD id) const;
    void CheckItem(WORD id);
    void UncheckItem(WORD id);
    void SetItemCheck(WORD id, WORD flag);
    void GetItemText(WORD id, cString& text) const;
    using cDialog::GetItemText;
    SHORT GetItemInt(WORD id) const;
    void SetItemInt(WORD id, SHORT value);

protected:
    // Moves the window, keeping its size, to where it stands when it opens:
    // centred on its owner's window, inside the screen.
    void Place();

private:
    HWND ItemHandle(WORD id) const;

    cObject* mOwner;
    WORD mResult = 0;
    WORD mCentre;
};
