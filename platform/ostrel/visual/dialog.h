#pragma once
// cDialog: a dialog of the class library. Its window and controls come from
// a dialog template of a resource module; for every item the application's
// CreateControl builds the control. The class library numbers the dialog's
// commands 2 OK, 3 Cancel and 4 Help: Escape and the close box give 3,
// Enter the default button's command, F1 gives 4. The help context of the
// dialog's window is the help id its template gives, else the template's
// number.
//
// Open runs the dialog modally (a nested message loop that the test kit's
// modal driver sees) and answers the command that closed it; Open(0) shows
// it modeless. After a modal run the window stays (hidden) with its
// controls until the dialog is destroyed, so the caller can read them.

#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/director.h"

#include <memory>
#include <vector>

class cResourceModule;
class cVisual;

// The class library's dialog commands.
inline constexpr WORD kCommandOK = 2;
inline constexpr WORD kCommandCancel = 3;
inline constexpr WORD kCommandHelp = 4;

class cDialog : public cDirector {
    OSTREL_DECLARE_CLASS()
public:
    // `owner` is the director that asks (the application, a document or
    // another dialog); borrowed. Its window owns the dialog's window.
    explicit cDialog(cEventHandler* owner);
    ~cDialog() override;

    // Builds the window and the controls from template `templateId` of the
    // module. A missing or damaged template throws cResourceException; a
    // window Windows refuses throws cCodedException (0, 0); an exception of
    // CreateControl leaves the dialog without a window and is passed on.
    void InitFromTemplate(const cResourceModule& module, WORD templateId);

    // The control with the id, or null.
    cVisual* GetItem(WORD id) const;
    cString GetItemText(WORD id) const;
    void SetItemText(WORD id, const cString& text);

    // modal 1: shows the dialog, runs it until a command closes it and
    // answers that command (3 when nobody can answer it: no window system,
    // or an unattended run). modal 0: shows it and answers 0 at once.
    WORD Open(WORD modal = 1);
    // Ends the dialog with the command: a modal run returns it; a modeless
    // dialog is hidden.
    void EndDialog(WORD command);
    // Ends it with the command that came last (the window's close operation).
    void Close();
    bool IsOpen() const { return mOpen; }
    WORD GetCloseCommand() const { return mCloseCommand; }

    // 2 and 3 end the dialog with that command; other commands are the
    // derived dialog's (answered 0 here: a dialog's control ids never reach
    // its owner's commands).
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    // Runs a command of the dialog: remembered as the last one, then DoCommand.
    WORD DispatchCommand(WORD command, WORD code = 0);

    // The default button's command id (the template's default push button),
    // or 0 without one.
    WORD GetDefaultCommand() const;

private:
    class Window;
    class Loop;
    HWND OwnerHandle() const;

    std::vector<std::unique_ptr<cVisual>> mItems;
    WORD mCloseCommand = 0;
    WORD mLastCommand = kCommandCancel;
    bool mOpen = false;
    bool mModal = false;
    bool mEnded = false;
};
