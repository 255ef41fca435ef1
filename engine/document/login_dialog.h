#pragma once
// cLoginDialog: the login dialog the session shows when the engine asks for
// a user and a password. The user logs in as the database's standard user
// (when it has one) or as the user typed below, and may ask to change the
// password, typing the new one. The dialog only collects the texts; the
// session upper-cases them and hands them to the engine.
//
// It stays with the session between the engine's requests: each Execute
// shows it again with what the user typed last, until the session lets it
// go. The two password fields are password edits (masked, never copied, their
// text wiped when they go); user IDs take at most 20 characters, passwords
// 10.

#include "foundation/core/base_dialog.h"

#include "platform/ostrel/string.h"

class cLoginDialog : public cBaseDialog {
public:
    // `owner` is the application or the director that asks (borrowed).
    // With `standardUser` 0 the database offers no standard user: its
    // choice is disabled. Starts on the typed user with the change of the
    // password unchecked and its field disabled. The template's failures are
    // the class library's exceptions.
    cLoginDialog(cObject* owner, WORD standardUser);
    ~cLoginDialog() override;

    // Shows the dialog and runs it until OK or Cancel: answers 2 (OK) or 3
    // (Cancel; also when the dialog could not be run). The window is hidden
    // again, not destroyed, so a later Execute shows it as it was left.
    int Execute() override;
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;

    // With the standard user chosen, its name (text 10 of group 4520), else
    // the typed user ID.
    void GetUserName(cString& text) const;
    // With the standard user chosen an empty text, else the typed password.
    void GetPassword(cString& text) const;
    // 1 when the change of the password is enabled and checked.
    WORD WantsNewPassword() const;
    // When WantsNewPassword, the new password into `text` and 1; else 0
    // with `text` untouched.
    WORD GetNewPassword(cString& text) const;
    void SetUserName(const cString& text);
    void SetPassword(const cString& text);

private:
    // Enables the typed user's fields for the choice (105 or 110), and the
    // new password only while the change box is enabled and checked.
    void UpdateFields(WORD choice);
    void Enable(WORD id, bool on);
    bool IsEnabled(WORD id) const;
};
