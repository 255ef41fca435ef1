#include "query/owner_draw_ia_object.h"

#include "query/owner_draw_ia_list_box.h"

#include "platform/ostrel/visual/draw_context.h"

#include "platform/win/windows.h"

OSTREL_DEFINE_CLASS(cOwnerDrawIAObject, cOwnerDrawObject)

namespace {

// The gap between the entry's edges and its texts, in pixels.
constexpr LONG kTextGap = 2;
// The characters of a label that mark its key character.

} // namespace

cOwnerDrawIAObject::cOwnerDrawIAObject(cOwnerDrawIAListBox* list, const cString& label,
                                       const cString& second, char key)
    : cOwnerDrawObject(0), mLabel(label), mSecond(second), mList(list), mKey(key) {}

cOwnerDrawIAObject::~cOwnerDrawIAObject() = default;

int cOwnerDrawIAObject::Compare(const cObject&) const {
    return 0;
}

cRect cOwnerDrawIAObject::GetSize() const {
    if (!mList)
        return cRect{};
    return cRect{0, 0, mList->GetBounds().Width(), mList->GetLineHeight()};
}

void cOwnerDrawIAObject::DrawContent(cPane& pane, const cRect& rect) const {
    cDrawContext context(pane);
    HDC dc = context.GetDC();
    const int mode = SetBkMode(dc, TRANSPARENT);
    LONG labelLeft = rect.left + kTextGap;
    if (mKey != 0) {
        pane.DrawTextAt(rect.left + kTextGap, rect.top, cString(std::string_view(&mKey, 1)));
        labelLeft = rect.left + (mList ? mList->GetKeyColumnWidth() : 0) + kTextGap;
    }
    pane.DrawTextAt(labelLeft, rect.top, mLabel);
    if (!mSecond.IsEmpty()) {
        const LONG width = pane.GetTextExtent(mSecond);
        pane.DrawTextAt(rect.right - width - kTextGap, rect.top, mSecond);
    }
    SetBkMode(dc, mode);
}

void cOwnerDrawIAObject::DrawItem(WORD selected, const cRect& rect, cPane& pane) const {
    cDrawContext context(pane);
    HDC dc = context.GetDC();
    if (!selected) {
        pane.PaintBackground(rect);
        DrawContent(pane, rect);
        return;
    }
    const int saved = SaveDC(dc);
    PaintSelectedEntry(pane, dc, rect);
    DrawContent(pane, rect);
    RestoreDC(dc, saved);
}

void cOwnerDrawIAObject::DrawFocus(const cRect& rect, cPane& pane) const {
    cDrawContext context(pane);
    const RECT r = rect.ToRECT();
    DrawFocusRect(context.GetDC(), &r);
}

cString cOwnerDrawIAObject::GetText() const {
    // The key character is kept apart from the label (and drawn in its own
    // column): the label is the entry's text as it stands.
    return mLabel;
}
