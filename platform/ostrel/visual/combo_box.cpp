/*
 * Wraps the combo box messages so that the calls also work without a window: queries then answer
 * 0, -1, null or an empty text, and changes do nothing. Texts and object pointers live in the
 * Windows control, with no copy kept here, so indexes follow the control's current order.
 */
#include "platform/ostrel/visual/combo_box.h"

#include "platform/ostrel/visual/dialog_template_item.h"

#include <vector>

OSTREL_DEFINE_CLASS(cComboBox, cControl)

cComboBox::cComboBox(cVisual* parent, const cRect& frame, WORD id, DWORD style, const cString& text)
    : cControl(parent, "COMBOBOX", frame, id, style, text) {}

// With a null block the style falls back to WS_VISIBLE instead of being read through the pointer,
// and cControl then makes no window.
cComboBox::cComboBox(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                     cDialogItemBlock* block)
    : cControl(enclosing, director, resources, block, "COMBOBOX",
               block ? block->style : WS_VISIBLE) {}

cComboBox::~cComboBox() = default;

int cComboBox::AddString(const cString& text) {
    return GetHandle() ? static_cast<int>(SendMessage(GetHandle(), CB_ADDSTRING, 0,
                                                      reinterpret_cast<LPARAM>(text.Buffer())))
                       : -1;
}

void cComboBox::Clear() {
    if (GetHandle())
        SendMessage(GetHandle(), CB_RESETCONTENT, 0, 0);
}

int cComboBox::GetCount() const {
    return GetHandle() ? static_cast<int>(SendMessage(GetHandle(), CB_GETCOUNT, 0, 0)) : 0;
}

int cComboBox::GetSelection() const {
    return GetHandle() ? static_cast<int>(SendMessage(GetHandle(), CB_GETCURSEL, 0, 0)) : -1;
}

void cComboBox::SetSelection(int index) {
    if (GetHandle())
        SendMessage(GetHandle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

cString cComboBox::GetItemText(int index) const {
    cString text;
    if (!GetHandle() || index < 0 || index >= GetCount())
        return text;
    const LRESULT length = SendMessage(GetHandle(), CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length <= 0)
        return text;
    // The length leaves out the terminating zero that CB_GETLBTEXT also writes, hence one more: a
    // text of 5 characters needs 6 bytes.
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
    SendMessage(GetHandle(), CB_GETLBTEXT, static_cast<WPARAM>(index),
                reinterpret_cast<LPARAM>(buffer.data()));
    text.Assign(std::string_view(buffer.data()));
    return text;
}

int cComboBox::AddItem(const cString& text, cObject* item) {
    const int index = AddString(text);
    // A negative index means nothing was added, so no entry can carry the pointer. The control
    // keeps the bare pointer, so the object must live as long as GetItem's answer is used.
    if (index >= 0)
        SendMessage(GetHandle(), CB_SETITEMDATA, static_cast<WPARAM>(index),
                    reinterpret_cast<LPARAM>(item));
    return index;
}

cObject* cComboBox::GetItem(int index) const {
    if (!GetHandle() || index < 0 || index >= GetCount())
        return nullptr;
    const LRESULT data = SendMessage(GetHandle(), CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
    return data == CB_ERR ? nullptr : reinterpret_cast<cObject*>(data);
}

int cComboBox::FindString(int start, const cString& text) const {
    const int count = GetCount();
    // Whole texts are compared, where CB_FINDSTRING would accept a mere prefix; a negative start
    // begins at the first entry, and one at or past the count finds nothing.
    for (int index = start < 0 ? 0 : start; index < count; ++index)
        if (GetItemText(index).CompareText(text, 0) == 0)
            return index;
    return -1;
}
