/*
 * Paints a group box as a frame with a title breaking its top line when the build flag is 0. The
 * constructor hides the control's window, keeps the title and rectangle, and builds a shade box
 * lowered by HalfLine; PaintItem then draws both on the enclosing pane.
 */
#include "controls/plain/vantor_group_box.h"

#include "controls/plain/vantor_shade_box.h"

#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/pane.h"

namespace {

// Half the height of a text line of the visual's font.
LONG HalfLine(cVisual* visual) {
    // A pane with a window knows its line height; another visual is measured through its window,
    // and one without a window gives 0, so the frame is not lowered.
    auto* pane = dynamic_cast<cPane*>(visual);
    if (pane && pane->GetHandle())
        return pane->GetLineHeight() / 2;
    HDC dc = visual && visual->GetHandle() ? GetDC(visual->GetHandle()) : nullptr;
    if (!dc)
        return 0;
    // A fresh DC does not normally hold the window's font, so it is selected before measuring; a
    // null answer falls back to the default GUI font.
    HFONT font = reinterpret_cast<HFONT>(SendMessage(visual->GetHandle(), WM_GETFONT, 0, 0));
    HGDIOBJ old =
        SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    // The old font goes back before the DC is released.
    SelectObject(dc, old);
    ReleaseDC(visual->GetHandle(), dc);
    return (metrics.tmHeight + metrics.tmExternalLeading) / 2;
}

} // namespace

cVantorGroupBox::cVantorGroupBox(cVisual* enclosing, cDirector* director,
                                 const cResourceModule* resources, cDialogItemBlock* block)
    : cGroupBox(enclosing, director, resources, block), mRect(block ? block->rect : cRect{}) {
    if (cControlBuildFlag::Get() == 1 || !block)
        return;
    if (GetHandle())
        ShowWindow(GetHandle(), SW_HIDE);
    mTitle = block->title;
    cRect frame = mRect;
    // With a line height of 16 and a top of 20 the frame starts at 28, level with the middle of
    // the title.
    frame.top += HalfLine(enclosing);
    // The last argument, 0, keeps the box from drawing in its own PaintItem, which leaves the
    // order to the group box.
    mFrame = cHandlerRef(new cVantorShadeBox(enclosing, frame, block->params.groupFrameStyle,
                                             block->params.groupColor1, block->params.groupColor2,
                                             1, 0));
}

cVantorGroupBox::~cVantorGroupBox() = default;

bool cVantorGroupBox::IsStaticItem() const {
    return cControlBuildFlag::Get() == 0;
}

cVantorShadeBox* cVantorGroupBox::GetFrameBox() const {
    return static_cast<cVantorShadeBox*>(mFrame.Get());
}

void cVantorGroupBox::PaintItem(cPane& pane) {
    if (cControlBuildFlag::Get() == 1)
        return;
    const LONG h = static_cast<LONG>(static_cast<WORD>(pane.GetLineHeight()) >> 1);
    // The frame must come first: the fill below wipes the stretch of its top line behind the
    // title, and a later frame would cross the text.
    if (cVantorShadeBox* frame = GetFrameBox())
        frame->Draw(pane);
    if (!mTitle.IsEmpty()) {
        // The title stands on the dialog's face, over the frame's top line.
        const LONG width = pane.GetTextExtent(mTitle);
        pane.FillRect(cRect{mRect.left + h, mRect.top, mRect.left + h + width,
                            mRect.top + pane.GetLineHeight()},
                      GetParentVisual() ? GetParentVisual()->GetBackColor() : StandardColor(15));
        pane.DrawTextAt(mRect.left + h, mRect.top, mTitle);
    }
}
