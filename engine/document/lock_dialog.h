#pragma once
// The lock dialogs: shown when the session needs the database to itself and
// the engine refuses the lock because other users have it (0x7400). They
// list those users ("NAME on HOST") and let the user try the lock again
// (OK) or give up (Cancel). The query form has a further way out, whose
// command is also its answer, for a caller that can go on without the lock.
//
// cLockHolderItem is one line of the list: its text at the line's top left,
// never highlighted and without a focus mark, as the list is only to be
// read.

#include "foundation/core/base_dialog.h"

#include "controls/lists/owner_draw_object.h"

class cDbSession;
class cListBox;

class cLockDialog : public cBaseDialog {
public:
    // `owner` holds the resource module (the application or a director;
    // borrowed); `session` is the session whose database is to be locked
    // (borrowed). BindTemplate builds the window.
    cLockDialog(cObject* owner, cDbSession* session);
    ~cLockDialog() override;

    // Builds the window from template 31693.
    virtual void BindTemplate();
    // Fills the list, runs the dialog and answers: 0x7400 when the user gave
    // up (also when the dialog could not be run), the query form's command
    // for its way out, else the engine's answer to the lock tried again (0:
    // the database is now locked).
    WORD Run();
    // Fills the list with the holders the engine names now; a failure to ask
    // is reported and leaves the list empty.
    void Refresh();

    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    // A choice in the list moves the focus to OK.
    void ItemSelected(WORD id, WORD code) override;
    void ItemDoubleClicked(WORD id, WORD code) override;

protected:
    cListBox* HolderList() const;

private:
    cDbSession* mSession;
};

class cLockQueryDialog : public cLockDialog {
public:
    using cLockDialog::cLockDialog;
    ~cLockQueryDialog() override;

    // Builds the window from template 31694.
    void BindTemplate() override;
    // The way out ends the dialog with its command; failures of the other
    // commands are reported and the dialog stays.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
};

class cLockHolderItem : public cOwnerDrawStrObject {
public:
    // `flags` as cOwnerDrawStrObject's (1: the item keeps its own copy).
    cLockHolderItem(const cString& text, WORD flags);
    ~cLockHolderItem() override;

    // The text at the rectangle's left edge plus `indent`, at its top, on a
    // transparent background.
    void DrawItem(cPane& pane, const cRect& rect, WORD indent) override;
    // The line as when not selected: the background, then the text.
    void HighlightItem(cPane& pane, const cRect& rect, WORD indent, WORD selected) override;
    // No focus mark.
    void DrawItemFocus(cPane& pane, const cRect& rect, WORD flag) override;
};
