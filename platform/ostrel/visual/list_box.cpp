#include "platform/ostrel/visual/list_box.h"

#include "platform/ostrel/visual/dialog_template_item.h"

#include <vector>

OSTREL_DEFINE_CLASS(cListBox, cControl)

cListBox::cListBox(cVisual* parent, const cRect& frame, WORD id, DWORD style, const cString& text)
    : cControl(parent, "LISTBOX", frame, id, style, text) {}

cListBox::cListBox(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                   cDialogItemBlock* block)
    : cControl(enclosing, director, resources, block, "LISTBOX",
               block ? block->style : WS_VISIBLE) {}

cListBox::~cListBox() = default;

int cListBox::AddString(const cString& text) {
    return GetHandle() ? static_cast<int>(SendMessage(GetHandle(), LB_ADDSTRING, 0,
                                                      reinterpret_cast<LPARAM>(text.Buffer())))
                       : -1;
}

int cListBox::InsertString(int index, const cString& text) {
    return GetHandle() ? static_cast<int>(SendMessage(GetHandle(), LB_INSERTSTRING,
                                                      static_cast<WPARAM>(index),
                                                      reinterpret_cast<LPARAM>(text.Buffer())))
                       : -1;
}

void cListBox::DeleteString(int index) {
    if (GetHandle())
        SendMessage(GetHandle(), LB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

void cListBox::Clear() {
    if (GetHandle())
        SendMessage(GetHandle(), LB_RESETCONTENT, 0, 0);
}

int cListBox::GetCount() const {
    return GetHandle() ? static_cast<int>(SendMessage(GetHandle(), LB_GETCOUNT, 0, 0)) : 0;
}

int cListBox::GetSelection() const {
    return GetHandle() ? static_cast<int>(SendMessage(GetHandle(), LB_GETCURSEL, 0, 0)) : -1;
}

void cListBox::SetSelection(int index) {
    if (GetHandle())
        SendMessage(GetHandle(), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

cString cListBox::GetItemText(int index) const {
    cString text;
    if (!GetHandle() || index < 0 || index >= GetCount())
        return text;
    const LRESULT length = SendMessage(GetHandle(), LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length <= 0)
        return text;
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
    SendMessage(GetHandle(), LB_GETTEXT, static_cast<WPARAM>(index),
                reinterpret_cast<LPARAM>(buffer.data()));
    text.Assign(std::string_view(buffer.data()));
    return text;
}
