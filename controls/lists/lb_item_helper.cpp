/*
 * Passes a list box's requests about an item on to the item itself. Entry first casts the item to
 * cOwnerDrawStrObject, and where that gives null each method has its own fallback: draw nothing,
 * use the base highlight, or answer with no text. Compare needs no cast, since it relies on the
 * items' own Compare.
 */
#include "controls/lists/lb_item_helper.h"

#include "controls/lists/owner_draw_object.h"

OSTREL_DEFINE_CLASS(cZevraLBItemHelper, cListItemHelper)

namespace {

cOwnerDrawStrObject* Entry(cObject* item) {
    return ObjectCast<cOwnerDrawStrObject>(item);
}

} // namespace

cZevraLBItemHelper::cZevraLBItemHelper() = default;

cZevraLBItemHelper::cZevraLBItemHelper(const cResourceModule* resources, cDialogItemBlock* block)
    : cListItemHelper(resources, block) {}

cZevraLBItemHelper::~cZevraLBItemHelper() = default;

int cZevraLBItemHelper::Compare(const cObject* a, const cObject* b) {
    if (!a)
        return b ? 1 : 0;
    if (!b)
        return -1;
    const int order = a->Compare(*b);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

void cZevraLBItemHelper::DrawItem(cPane& pane, cObject* item, const cRect& rect) {
    if (cOwnerDrawStrObject* entry = Entry(item))
        entry->DrawItem(pane, rect, mDrawOption);
}

void cZevraLBItemHelper::HighlightItem(cPane& pane, cObject* item, const cRect& rect,
                                       WORD selected) {
    if (cOwnerDrawStrObject* entry = Entry(item))
        entry->HighlightItem(pane, rect, mDrawOption, selected);
    else
        cListItemHelper::HighlightItem(pane, item, rect, selected);
}

void cZevraLBItemHelper::MeasureItem(cPane& pane, cObject* item, LONG& width, LONG& height) {
    cOwnerDrawStrObject* entry = Entry(item);
    const cString none;
    // Stands in for a missing entry, so that both cases are measured by the same code.
    cOwnerDrawStrObject empty(none, 0);
    const cRect rect = (entry ? entry : &empty)->MeasureItem(pane, mDrawOption);
    width = rect.Width();
    height = rect.Height();
}

WORD cZevraLBItemHelper::GetItemTextPointer(cObject* item, const char*& text) {
    cOwnerDrawStrObject* entry = Entry(item);
    // An empty text is answered like a missing entry: null pointer and 0.
    if (!entry || entry->GetText().IsEmpty()) {
        text = nullptr;
        return 0;
    }
    // No copy is made: the pointer is good only while the entry lives and its text is unchanged.
    text = entry->GetText().Buffer();
    return 1;
}

void cZevraLBItemHelper::GetItemText(cObject* item, cString& text) {
    if (cOwnerDrawStrObject* entry = Entry(item))
        entry->GetDisplayText(text);
    else
        text = cString();
}

void cZevraLBItemHelper::DrawItemFocus(cPane& pane, cObject* item, const cRect& rect) {
    // The last argument is a fixed 0 here, not the draw option.
    if (cOwnerDrawStrObject* entry = Entry(item))
        entry->DrawItemFocus(pane, rect, 0);
}
