/*
 * Shows static text in one of two ways, chosen by the build flag when the object is built. With 1
 * the control's own window does the drawing; with 0 the constructor hides that window and works
 * out a text and a frame rectangle, PaintItem draws the text, and a separate shade box draws the
 * frame.
 */
#include "controls/plain/vantor_draw_text.h"

#include "controls/plain/vantor_shade_box.h"

#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/pane.h"

cVantorDrawText::cVantorDrawText(cVisual* enclosing, cDirector* director,
                                 const cResourceModule* resources, cDialogItemBlock* block)
    : cStaticText(enclosing, director, resources, block) {
    if (cControlBuildFlag::Get() == 1) {
        SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        return;
    }
    // The enclosure draws the text; the window of the class library's
    // static text stays hidden.
    if (GetHandle())
        ShowWindow(GetHandle(), SW_HIDE);
    const cRect frame = block ? block->rect : GetFrame();
    const cVisual* enclosure = GetParentVisual();
    const LONG w = enclosure ? enclosure->GetWidth(1) : 1;
    const LONG h = enclosure ? enclosure->GetHeight(1) : 1;
    // Text is inset by three units and the frame by two: with w = 1, an item from 10 to 110 gets
    // text from 13 to 107 inside a frame from 12 to 108.
    mTextRect =
        cRect{frame.left + 3 * w, frame.top + 3 * h, frame.right - 3 * w, frame.bottom - 3 * h};
    mFrameRect =
        cRect{frame.left + 2 * w, frame.top + 2 * h, frame.right - 2 * w, frame.bottom - 2 * h};
    // The last argument, 1, lets the box draw from its own PaintItem, so the PaintItem below draws
    // the text alone.
    if (block && enclosure)
        mFrame = cHandlerRef(new cVantorShadeBox(
            GetParentVisual(), mFrameRect, block->params.textFrameStyle,
            block->params.textFrameColor1, block->params.textFrameColor2, 1, 1));
}

cVantorDrawText::~cVantorDrawText() = default;

bool cVantorDrawText::IsStaticItem() const {
    return cControlBuildFlag::Get() == 0;
}

void cVantorDrawText::PaintItem(cPane& pane) {
    if (cControlBuildFlag::Get() == 1)
        return;
    pane.DrawText(GetText(), DT_WORDBREAK, mTextRect);
}

cVantorShadeBox* cVantorDrawText::GetFrameBox() const {
    return static_cast<cVantorShadeBox*>(mFrame.Get());
}
