#pragma once
// The program's owner-drawn list boxes. cBaseOwnerDrawListBox is a list of
// entry objects (cOwnerDrawObject and its kinds) that it owns and deletes
// when it goes; its entries measure and draw themselves through the item
// helper (its own cZevraLBItemHelper, unless the dialog template attaches
// another), and a disabled entry can be marked by the current selection or
// by its text. Its texts (LB_GETTEXTLEN, LB_GETTEXT) are the entries'.
// cOwnerDrawStrListBox adds filling from a list of strings, and keeps the
// selection off a disabled entry while the mouse is dragged.

#include "controls/lists/lb_item_helper.h"

#include "platform/ostrel/visual/list_box.h"

#include <vector>

class cOwnerDrawObject;

class cBaseOwnerDrawListBox : public cListBox {
    OSTREL_DECLARE_CLASS()
public:
    // From a template item: an owner-drawn list of objects whatever the
    // template's list style says (variable heights when it asks for them).
    cBaseOwnerDrawListBox(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                          cDialogItemBlock* block);
    cBaseOwnerDrawListBox(cVisual* parent, const cRect& frame, WORD id,
                          DWORD style = WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL |
                                        LBS_NOTIFY);
    // Deletes every entry.
    ~cBaseOwnerDrawListBox() override;

    // The enabled word of the entry at the current selection; 1 without one.
    WORD IsCurrentEnabled() const;
    // Sets it and draws the entry again; nothing without a selection.
    void SetCurrentEnabled(WORD value);
    // The first entry whose text equals `text` (cString::CompareText, flag 0)
    // gets the value; answers its index, or -1 when none matches.
    int SetEnabledByText(const cString& text, WORD value);
    void SetAllEnabled(WORD value);
    // Adds an entry per string; answers the number added. 0 here.
    virtual int FillFromStrings(const std::vector<cString>& strings);

    // The entry at the index, or null.
    cOwnerDrawObject* GetEntryAt(int index) const;
    // The helper of the list's own, used until another is attached.
    cZevraLBItemHelper& GetOwnHelper() { return mOwnHelper; }

protected:
    // The entries go while the window is still there to list them: a list
    // whose window is destroyed with its parent's is deleted after it.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    static cDialogItemBlock* AdjustBlock(cDialogItemBlock* block);
    static DWORD AdjustStyle(DWORD style);

private:
    cZevraLBItemHelper mOwnHelper;
};

class cOwnerDrawStrListBox : public cBaseOwnerDrawListBox {
    OSTREL_DECLARE_CLASS()
public:
    using cBaseOwnerDrawListBox::cBaseOwnerDrawListBox;
    ~cOwnerDrawStrListBox() override;

    // A text entry with its own copy of each string, added at the end. A
    // failure of the class library is reported (the central error reporter)
    // and the number added before it answered.
    int FillFromStrings(const std::vector<cString>& strings) override;
    // The list follows the held mouse only while its current entry is there
    // and enabled.
    WORD DoMouseStillDown(const cMouseEvent& event) override;
};
