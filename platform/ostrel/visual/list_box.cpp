/*
 * Wraps the Windows LISTBOX control, whose entries are either strings or, in an owner-drawn list
 * without LBS_HASSTRINGS, cObject pointers. The string methods send list box messages directly;
 * the item methods first ask HoldsObjects which kind of list it is. Drawing, measuring, comparing
 * and the text of object entries are left to a cListItemHelper, which the list refers to without
 * owning. WindowProc answers the text messages for object entries, so GetItemText works for both
 * kinds.
 */
#include "platform/ostrel/visual/list_box.h"

#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/draw_context.h"
#include "platform/ostrel/visual/list_item_helper.h"

#include <cstring>

#include <algorithm>
#include <vector>

OSTREL_DEFINE_CLASS(cListBox, cControl)

cListBox::cListBox(cVisual* parent, const cRect& frame, WORD id, DWORD style, const cString& text)
    : cControl(parent, "LISTBOX", frame, id, style, text) {}

cListBox::cListBox(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                   cDialogItemBlock* block)
    : cControl(enclosing, director, resources, block, "LISTBOX",
               block ? block->style : WS_VISIBLE) {}

cListBox::~cListBox() = default;

// Answers the new entry's position, which in a sorted list need not be the last, or a negative
// value on failure; -1 also stands for no window.
int cListBox::AddString(const cString& text) {
    return GetHandle() ? static_cast<int>(SendMessage(GetHandle(), LB_ADDSTRING, 0,
                                                      reinterpret_cast<LPARAM>(text.Buffer())))
                       : -1;
}

// An index of -1 appends, and unlike AddString this does not sort, even in a list with LBS_SORT.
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

// In a single-selection list, -1 clears the selection.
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
    // One byte more than the length, for the closing zero that LB_GETTEXT writes.
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
    SendMessage(GetHandle(), LB_GETTEXT, static_cast<WPARAM>(index),
                reinterpret_cast<LPARAM>(buffer.data()));
    text.Assign(std::string_view(buffer.data()));
    return text;
}

// Read from the window's current style at each call. LBS_OWNERDRAWFIXED alone gives true; together
// with LBS_HASSTRINGS it gives false, because the control then keeps the text itself.
bool cListBox::HoldsObjects() const {
    if (!GetHandle())
        return false;
    const LONG style = GetWindowLong(GetHandle(), GWL_STYLE);
    return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) && !(style & LBS_HASSTRINGS);
}

// The list stores the pointer itself, so the object must live as long as its entry. At -1 from the
// check nothing was stored and the object is still the caller's.
int cListBox::AddItem(cObject* item) {
    if (!HoldsObjects())
        return -1;
    return static_cast<int>(
        SendMessage(GetHandle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item)));
}

int cListBox::InsertItem(int index, cObject* item) {
    if (!HoldsObjects())
        return -1;
    return static_cast<int>(SendMessage(GetHandle(), LB_INSERTSTRING, static_cast<WPARAM>(index),
                                        reinterpret_cast<LPARAM>(item)));
}

cObject* cListBox::GetItemAt(int index) const {
    if (!HoldsObjects() || index < 0 || index >= GetCount())
        return nullptr;
    return reinterpret_cast<cObject*>(
        SendMessage(GetHandle(), LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

// Removes the entry and deletes its object, which must therefore come from new. The entry goes
// first, so the list never holds a pointer to a deleted object.
void cListBox::DeleteItem(int index) {
    cObject* item = GetItemAt(index);
    if (!item)
        return;
    SendMessage(GetHandle(), LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    delete item;
}

void cListBox::DeleteAllItems() {
    if (!HoldsObjects()) {
        Clear();
        return;
    }
    // The pointers are collected before Clear, since they cannot be read back from an emptied
    // list, and deleted after it, so no repaint can reach a dead object. A list of strings is only
    // cleared.
    std::vector<cObject*> items;
    for (int i = 0, n = GetCount(); i < n; ++i)
        items.push_back(GetItemAt(i));
    Clear();
    for (cObject* item : items)
        delete item;
}

cRect cListBox::GetItemRect(int index) const {
    RECT r{};
    if (!GetHandle() || SendMessage(GetHandle(), LB_GETITEMRECT, static_cast<WPARAM>(index),
                                    reinterpret_cast<LPARAM>(&r)) == LB_ERR)
        return cRect{};
    return cRect::FromRECT(r);
}

void cListBox::InvalidateItem(int index, bool erase) {
    const cRect r = GetItemRect(index);
    if (!r.IsEmpty())
        Invalidate(&r, erase);
}

// The helper is kept by serial number: once it is destroyed, GetItemHelper answers null and the
// drawing and measuring handlers return FALSE. The repaint shows existing entries through the new
// helper.
void cListBox::SetItemHelper(cListItemHelper* helper) {
    mHelper = cHandlerRef(helper);
    if (GetHandle())
        InvalidateRect(GetHandle(), nullptr, TRUE);
}

cListItemHelper* cListBox::GetItemHelper() const {
    return static_cast<cListItemHelper*>(mHelper.Get());
}

LRESULT cListBox::OnDrawItem(DRAWITEMSTRUCT& item) {
    cListItemHelper* helper = GetItemHelper();
    if (!helper || item.CtlType != ODT_LISTBOX)
        return FALSE;
    cObject* entry = reinterpret_cast<cObject*>(item.itemData);
    cDrawContext context(*this, item.hDC);
    const cRect rect = cRect::FromRECT(item.rcItem);
    // The helper is called whether or not the entry is selected, with 1 or 0 telling it which; the
    // focus is drawn afterwards, on top.
    helper->HighlightItem(*this, entry, rect, (item.itemState & ODS_SELECTED) ? 1 : 0);
    if (item.itemState & ODS_FOCUS)
        helper->DrawItemFocus(*this, entry, rect);
    return TRUE;
}

LRESULT cListBox::OnMeasureItem(MEASUREITEMSTRUCT& item) {
    cListItemHelper* helper = GetItemHelper();
    if (!helper || item.CtlType != ODT_LISTBOX)
        return FALSE;
    // The helper starts from the sizes the system filled in, so one that changes nothing keeps
    // them.
    LONG width = static_cast<LONG>(item.itemWidth);
    LONG height = static_cast<LONG>(item.itemHeight);
    helper->MeasureItem(*this, reinterpret_cast<cObject*>(item.itemData), width, height);
    // The fields are unsigned: a width of -1 would turn into a huge number without the lower
    // bound. The height is kept at 1 or more.
    item.itemWidth = static_cast<UINT>(std::max<LONG>(width, 0));
    item.itemHeight = static_cast<UINT>(std::max<LONG>(height, 1));
    return TRUE;
}

LRESULT cListBox::OnCompareItem(const COMPAREITEMSTRUCT& item) {
    cListItemHelper* helper = GetItemHelper();
    if (!helper)
        return 0;
    const int order = helper->Compare(reinterpret_cast<const cObject*>(item.itemData1),
                                      reinterpret_cast<const cObject*>(item.itemData2));
    // Reduces any result of the helper to the -1, 0 or 1 that WM_COMPAREITEM expects; 7 becomes 1.
    // Without a helper all entries count as equal.
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

LRESULT cListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Left to itself, the control would answer with the stored pointer value instead of text.
    // Without a helper the text is empty and the length 0.
    if ((message == LB_GETTEXTLEN || message == LB_GETTEXT) && HoldsObjects()) {
        // The text of an entry that is an object is its helper's.
        const int index = static_cast<int>(static_cast<LONG>(wParam));
        if (index < 0 || index >= GetCount())
            return LB_ERR;
        cString text;
        if (cListItemHelper* helper = GetItemHelper())
            helper->GetItemText(GetItemAt(index), text);
        if (message == LB_GETTEXTLEN)
            return static_cast<LRESULT>(text.Length());
        char* out = reinterpret_cast<char*>(lParam);
        if (!out)
            return LB_ERR;
        // Copies the closing zero too, so the caller's buffer needs the length from LB_GETTEXTLEN
        // plus one, as GetItemText allocates; the answer leaves the zero out.
        std::memcpy(out, text.Buffer(), text.Length() + 1);
        return static_cast<LRESULT>(text.Length());
    }
    return cControl::WindowProc(message, wParam, lParam);
}
