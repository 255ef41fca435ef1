/*
 * Keeps the tool bar's names of stored specs as owner-drawn text rows and turns a user's choice
 * into a command. Rows are looked up by their text without regard to case, so callers need not
 * keep row numbers, which shift as rows are inserted and deleted.
 */
#include "query/spec_list_pane.h"

#include "query/retrieve_mgr.h"

#include "controls/lists/owner_draw_object.h"

#include "platform/win/user.h"

#include <memory>

OSTREL_DEFINE_CLASS(cSpecListPane, cOwnerDrawStrListBox)

cSpecListPane::cSpecListPane(cVisual* enclosing, cDirector* director,
                             const cResourceModule* resources, cDialogItemBlock* block)
    : cOwnerDrawStrListBox(enclosing, director, resources, block) {}

cSpecListPane::~cSpecListPane() = default;

// Compares upper-case copies, leaving the shown text alone. With duplicates the first row wins.
int cSpecListPane::FindName(const cString& name) const {
    cString wanted = name;
    wanted.ToUpper();
    for (int i = 0; i < GetCount(); ++i) {
        cString text = GetItemText(i);
        text.ToUpper();
        if (text == wanted)
            return i;
    }
    return -1;
}

void cSpecListPane::InsertName(int index, const cString& name) {
    auto entry = std::make_unique<cOwnerDrawStrObject>(name, cOwnerDrawStrObject::kOwnCopy);
    if (index < 0 || index > GetCount())
        index = GetCount();
    // The row belongs to the list only once it is inserted; if that fails, `entry` still owns it
    // and deletes it.
    if (InsertItem(index, entry.get()) >= 0)
        entry.release();
}

std::vector<cString> cSpecListPane::GetNames() const {
    std::vector<cString> names;
    for (int i = 0; i < GetCount(); ++i)
        names.push_back(GetItemText(i));
    return names;
}

WORD cSpecListPane::OnNotify(WORD code) {
    // A change that leaves no row selected is not a choice and goes to the base class like other
    // notifications.
    if (code == LBN_SELCHANGE && GetSelection() >= 0)
        return DoCommand(kCmdSpecListChoice, code, 0, 0);
    return cOwnerDrawStrListBox::OnNotify(code);
}
