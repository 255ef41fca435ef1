#pragma once
// cLayoutListPane: the tool bar's list of the open database's stored forms
// (control 0x4846). Its rows are the entries of the database's form list,
// which fills and empties it; the pane draws them and never deletes them.
// Choosing a row sends command 0x4846 up to the tool director, which hands
// it to the document the tool bar works for: that document opens the form
// of the row chosen.

#include "controls/lists/owner_draw_list_box.h"

class cLayoutListPane : public cBaseOwnerDrawListBox {
    OSTREL_DECLARE_CLASS()
public:
    cLayoutListPane(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                    cDialogItemBlock* block);
    // The rows are taken out, not deleted: they belong to the form list.
    ~cLayoutListPane() override;

    // Whether the pane and the tool bar around it are shown.
    bool IsShown() const;
    // The row chosen, or -1.
    int GetCurrentIndex() const { return GetSelection(); }
    // The text of the row at `index` (empty past the end).
    cString GetRowText(int index) const { return GetItemText(index); }
    // Makes the row of `entry` the current one (none when the pane does not
    // hold it).
    void ShowItem(const cObject* entry);
    // Draws its rows again.
    void Refresh();

    // A row chosen by the user becomes command 0x4846.
    WORD OnNotify(WORD code) override;
};
