#pragma once
// cComboBox: the combo box control of the class library. Indexes count from 0; -1 is no item.

#include "platform/ostrel/visual/control.h"

class cComboBox : public cControl {
    OSTREL_DECLARE_CLASS()
public:
    cComboBox(cVisual* parent, const cRect& frame, WORD id,
              DWORD style = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
              const cString& text = cString());
    cComboBox(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
              cDialogItemBlock* block);
    ~cComboBox() override;

    int AddString(const cString& text);
    void Clear();
    int GetCount() const;
    int GetSelection() const;
    void SetSelection(int index);
    cString GetItemText(int index) const;
    // Adds `text` with `item` (borrowed) as the entry's object; answers the
    // entry's index, or -1.
    int AddItem(const cString& text, cObject* item);
    // The object of entry `index`, or null.
    cObject* GetItem(int index) const;
    // The first entry from `start` on whose whole text is `text` (compared
    // without regard to case), or -1.
    int FindString(int start, const cString& text) const;
};
