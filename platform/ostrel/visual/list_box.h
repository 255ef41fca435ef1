#pragma once
// cListBox: the list box control of the class library. Indexes count from 0; -1 is no item.

#include "platform/ostrel/visual/control.h"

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
};
