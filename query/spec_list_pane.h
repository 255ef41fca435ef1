#pragma once
// cSpecListPane: the tool bar's list of stored searches (control 0x4847)
// shown while a search is typed. Its rows are text entries
// with their own copies of the names (the list owns and deletes them).
// Choosing a row sends command 0x4847 up to the tool director, which hands
// it to the search document the tool bar works for.

#include "controls/lists/owner_draw_list_box.h"

#include "platform/ostrel/string.h"

class cSpecListPane : public cOwnerDrawStrListBox {
    OSTREL_DECLARE_CLASS()
public:
    cSpecListPane(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                  cDialogItemBlock* block);
    ~cSpecListPane() override;

    // The row whose text equals `name` without regard to case, or -1.
    int FindName(const cString& name) const;
    // A row of its own copy of `name` at `index` (the end for -1).
    void InsertName(int index, const cString& name);
    // The rows' texts, in order.
    std::vector<cString> GetNames() const;

    // A row chosen by the user becomes command 0x4847.
    WORD OnNotify(WORD code) override;
};
