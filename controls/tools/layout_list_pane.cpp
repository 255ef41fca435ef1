/*
 * Connects the form list's rows to the tool bar's commands. The program sets the current row by
 * entry pointer, and a choice made by the user goes out as a command.
 */
#include "controls/tools/layout_list_pane.h"

#include "controls/controls_ids.h"

OSTREL_DEFINE_CLASS(cLayoutListPane, cBaseOwnerDrawListBox)

cLayoutListPane::cLayoutListPane(cVisual* enclosing, cDirector* director,
                                 const cResourceModule* resources, cDialogItemBlock* block)
    : cBaseOwnerDrawListBox(enclosing, director, resources, block) {}

cLayoutListPane::~cLayoutListPane() {
    Clear();
}

bool cLayoutListPane::IsShown() const {
    // A window is visible only while every window around it is.
    return IsVisible();
}

void cLayoutListPane::ShowItem(const cObject* entry) {
    // The row stays -1 for a null or unknown entry, which clears the selection. The search runs on
    // after a match, so the last of several equal entries wins.
    int row = -1;
    for (int i = 0; entry && i < GetCount(); ++i)
        if (GetItemAt(i) == entry)
            row = i;
    SetSelection(row);
}

void cLayoutListPane::Refresh() {
    Invalidate();
}

WORD cLayoutListPane::OnNotify(WORD code) {
    if (code == LBN_SELCHANGE && GetSelection() >= 0)
        return DoCommand(kFormListPane, code, 0, 0);
    return cBaseOwnerDrawListBox::OnNotify(code);
}
