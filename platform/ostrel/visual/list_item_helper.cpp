/*
 * Gives the default answers about the entries of a list of objects, and links helpers to their
 * lists. HighlightItem paints the background and then calls DrawItem, so a derived helper can
 * override DrawItem alone. AttachItemHelpers pairs helper and list by control id.
 */
#include "platform/ostrel/visual/list_item_helper.h"

#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/draw_context.h"
#include "platform/ostrel/visual/list_box.h"

OSTREL_DEFINE_CLASS(cListItemHelper, cControl)

cListItemHelper::cListItemHelper() : cControl(nullptr, nullptr, cRect{}, 0, 0) {}

cListItemHelper::cListItemHelper(const cResourceModule* resources, cDialogItemBlock* block)
    : cControl(nullptr, nullptr, resources, block, nullptr, 0) {}

cListItemHelper::~cListItemHelper() = default;

int cListItemHelper::Compare(const cObject*, const cObject*) {
    return 0;
}

void cListItemHelper::DrawItem(cPane&, cObject*, const cRect&) {}

void cListItemHelper::HighlightItem(cPane& pane, cObject* item, const cRect& rect, WORD selected) {
    // The fill comes first because it would cover the drawing. An unselected entry on a pane whose
    // back colour is kColorNone gets no fill.
    pane.FillRect(rect, selected ? static_cast<DWORD>(GetSysColor(COLOR_HIGHLIGHT))
                                 : pane.GetBackColor());
    DrawItem(pane, item, rect);
}

void cListItemHelper::MeasureItem(cPane& pane, cObject*, LONG& width, LONG& height) {
    width = pane.GetBounds().Width();
    height = pane.GetLineHeight();
}

WORD cListItemHelper::GetItemTextPointer(cObject*, const char*& text) {
    text = nullptr;
    return 0;
}

void cListItemHelper::GetItemText(cObject*, cString& text) {
    text = cString();
}

void cListItemHelper::DrawItemFocus(cPane& pane, cObject*, const cRect& rect) {
    cDrawContext context(pane);
    const RECT r = rect.ToRECT();
    // DrawFocusRect inverts pixels, so a second call with the same rectangle takes the mark away
    // again.
    DrawFocusRect(context.GetDC(), &r);
}

void AttachItemHelpers(const std::vector<std::unique_ptr<cVisual>>& items) {
    for (const auto& item : items) {
        auto* helper = ObjectCast<cListItemHelper>(item.get());
        if (!helper)
            continue;
        // The list box is the item of that id with a window of its own.
        for (const auto& other : items)
            if (other.get() != helper && other->GetHandle() &&
                other->GetId() == helper->GetControlId())
                if (auto* list = ObjectCast<cListBox>(other.get())) {
                    // Only the first match gets the helper; an item with the same id that is no
                    // list box does not end the search.
                    list->SetItemHelper(helper);
                    break;
                }
    }
}
