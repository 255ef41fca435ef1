#pragma once
// cListBox: the list box control of the class library. Indexes count from 0; -1 is no item.
//
// A list of objects is an owner-drawn list box without texts (LBS_OWNERDRAWFIXED
// or LBS_OWNERDRAWVARIABLE, no LBS_HASSTRINGS) whose entries' data are
// objects. Its entries are ordered, measured, drawn and named by its item
// helper (cListItemHelper); LB_GETTEXTLEN and LB_GETTEXT answer the helper's
// text of an entry. The list does not own the objects: DeleteItem and
// DeleteAllItems delete them as they take them out, so a list that owns its
// entries empties itself with DeleteAllItems before it goes.

#include "platform/ostrel/visual/control.h"
#include "platform/ostrel/visual/handler_ref.h"

class cListItemHelper;

class cListBox : public cControl {
    OSTREL_DECLARE_CLASS()
public:
    cListBox(cVisual* parent, const cRect& frame, WORD id,
             DWORD style = WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY,
             const cString& text = cString());
    cListBox(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
             cDialogItemBlock* block);
    ~cListBox() override;

    // Answers the index of the new item, or -1 when it was refused.
    int AddString(const cString& text);
    int InsertString(int index, const cString& text);
    void DeleteString(int index);
    void Clear();
    int GetCount() const;
    int GetSelection() const;
    void SetSelection(int index);
    // The text of item `index` (empty for an index out of range).
    cString GetItemText(int index) const;

    // ---- lists of objects
    // Whether the list's entries are objects (see above).
    bool HoldsObjects() const;
    // Adds an entry for the object (sorted lists ask the helper where);
    // answers its index, or -1 when it was refused.
    int AddItem(cObject* item);
    int InsertItem(int index, cObject* item);
    // The object of entry `index`, or null.
    cObject* GetItemAt(int index) const;
    // Takes entry `index` out and deletes its object.
    void DeleteItem(int index);
    // Takes every entry out and deletes their objects.
    void DeleteAllItems();
    // The rectangle of entry `index` in the list's client area (empty when
    // there is none), and asking for it to be drawn again.
    cRect GetItemRect(int index) const;
    void InvalidateItem(int index, bool erase = false);

    // The helper (borrowed; null: none, the entries are then not drawn).
    void SetItemHelper(cListItemHelper* helper);
    cListItemHelper* GetItemHelper() const;

    // The owner-draw requests, handed to the helper.
    LRESULT OnDrawItem(DRAWITEMSTRUCT& item) override;
    LRESULT OnMeasureItem(MEASUREITEMSTRUCT& item) override;
    LRESULT OnCompareItem(const COMPAREITEMSTRUCT& item) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    cHandlerRef mHelper;
};
