/*
 * A check box and a radio button with two looks, chosen by the process-wide build flag. WithType
 * sets the window style before the base class is built; in the own look the constructor then
 * stores colours and rectangles that Draw uses later. The flag is read again at each input and
 * paint, so it has to stay the same while a button lives: going from 1 to 0 would draw with a
 * layout that was not computed. The helpers at the top serve both classes.
 */
#include "controls/plain/vantor_check_box.h"

#include "platform/ostrel/visual/brush.h"
#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/draw_context.h"
#include "platform/ostrel/visual/pen.h"
#include "platform/ostrel/visual/tool_selection.h"

namespace {

constexpr DWORD kButtonType = 0x0F;
constexpr DWORD kBlack = 0x01000008;

bool OwnLook() {
    return cControlBuildFlag::Get() == 0;
}

// The button type of the look: the library's kind with the flag 1, drawn by
// the program with the flag 0. The window styles stay.
cDialogItemBlock* WithType(cDialogItemBlock* block, DWORD libraryType) {
    // Changes the caller's block in place. It runs inside the base class initialiser, because the
    // type has to be settled before the window is created. The old type bits are cleared first,
    // since the types are numbers and not flags.
    if (block)
        block->style = (block->style & ~kButtonType) | (OwnLook() ? BS_OWNERDRAW : libraryType);
    return block;
}

cButtonColors ColorsOf(const cDialogItemBlock* block) {
    cButtonColors colors;
    // With the library look or without a block the colours keep their defaults; only the own
    // drawing uses them.
    if (block && OwnLook()) {
        colors.secondEdge = block->params.secondEdgeColor;
        colors.firstEdge = block->params.firstEdgeColor;
        colors.mark = block->params.markColor;
        colors.pressed = block->params.pressedColor;
        colors.disabledText = block->params.disabledTextColor;
    }
    return colors;
}

// The label's and the box's (circle's) rectangles of a button.
void LayOutButton(cPane& button, cRect& label, cRect& box) {
    // The box is a square as high as a text line, and both parts are centred vertically. With a
    // line of 16 in a button 30 high, top is (30 - 16) / 2 = 7, the box is {1, 7, 17, 23} and the
    // label starts at 21, leaving a gap of 4.
    const LONG line = button.GetLineHeight();
    const cRect r = button.GetBounds();
    label.top = (r.bottom - line) / 2;
    label.bottom = label.top + line;
    label.left = line + 5;
    label.right =
        label.left + button.MeasureTextBlock(button.GetText(), DT_SINGLELINE, cRect{}).Width();
    box = cRect{1, label.top, 1 + line, label.bottom};
}

void DrawButtonLabel(cPane& button, const cRect& label, WORD state, DWORD disabledColor) {
    HDC dc = button.GetOpenDC();
    COLORREF previous = 0;
    const bool disabled = (state & ODS_DISABLED) != 0;
    // Only a disabled label changes the text colour. The previous colour is put back below,
    // because the same device context serves the rest of the drawing.
    if (disabled && dc)
        previous = ::SetTextColor(dc, cColor::ToRGB(disabledColor));
    // The label's "&" marks its mnemonic, underlined as in every button.
    button.DrawText(button.GetText(), DT_SINGLELINE | DT_LEFT | DT_TOP,
                    cRect{label.left, label.top, label.right + 1, label.bottom});
    if (disabled && dc)
        ::SetTextColor(dc, previous);
}

void DrawButtonFocus(cPane& button, const cRect& label, WORD state) {
    // DrawFocusRect inverts pixels, so a second call on the same spot would remove the frame; it
    // is drawn once in each paint.
    if (!(state & ODS_FOCUS) || !button.GetOpenDC())
        return;
    const RECT r{label.left - 2, label.top - 1, label.right + 2, label.bottom + 1};
    DrawFocusRect(button.GetOpenDC(), &r);
}

} // namespace

// ---- check box -------------------------------------------------------------------------

cVantorCheckBox::cVantorCheckBox(cVisual* enclosing, cDirector* director,
                                 const cResourceModule* resources, cDialogItemBlock* block)
    : cCheckBox(enclosing, director, resources, WithType(block, BS_AUTOCHECKBOX)),
      mColors(ColorsOf(block)) {
    // The layout needs the finished base class, as it asks for line height, bounds and text.
    if (OwnLook())
        LayOut();
}

cVantorCheckBox::~cVantorCheckBox() = default;

// The rectangles hold until this runs again, so a change of text, font or size needs a new call.
void cVantorCheckBox::LayOut() {
    LayOutButton(*this, mLabel, mBox);
}

WORD cVantorCheckBox::DoKeyDown(const cKeyEvent& event, WORD virtualKey) {
    if (OwnLook() && virtualKey == VK_SPACE) {
        // Space is handled as a mouse press with a default event, so it counts only if HitTest
        // accepts that event's position.
        DoMouseDown(cMouseEvent{});
        return 1;
    }
    return cCheckBox::DoKeyDown(event, virtualKey);
}

WORD cVantorCheckBox::DoKeyUp(WORD virtualKey) {
    if (OwnLook() && virtualKey == VK_SPACE) {
        DoMouseUp(cMouseEvent{});
        return 1;
    }
    // 0 tells WindowProc that the key was not used here.
    return 0;
}

WORD cVantorCheckBox::DoMouseDown(const cMouseEvent& event) {
    if (OwnLook())
        mPressed = HitTest(event.where) ? 1 : 0;
    return cCheckBox::DoMouseDown(event);
}

WORD cVantorCheckBox::DoMouseStillDown(const cMouseEvent& event) {
    if (!OwnLook())
        return cCheckBox::DoMouseStillDown(event);
    // Running the press again updates mPressed for the current position: it drops to 0 when the
    // pointer leaves the button and returns to 1 when it comes back.
    return DoMouseDown(event);
}

WORD cVantorCheckBox::DoMouseUp(const cMouseEvent& event) {
    // An owner-drawn button keeps no check state in Windows, so the flip is done here. In the
    // library look BS_AUTOCHECKBOX makes the system do it, and a flip here would undo that one.
    if (OwnLook()) {
        if (HitTest(event.where) && mPressed) {
            if (IsChecked())
                Uncheck();
            else
                Check();
        }
        mPressed = 0;
    }
    return cCheckBox::DoMouseUp(event);
}

LRESULT cVantorCheckBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Only a Space release in the own look is consumed; everything else, including all keys in the
    // library look, goes on to the base class.
    if (message == WM_KEYUP && DoKeyUp(static_cast<WORD>(wParam)))
        return 0;
    return cCheckBox::WindowProc(message, wParam, lParam);
}

WORD cVantorCheckBox::Draw(const cRect& area) {
    if (!OwnLook())
        return cCheckBox::Draw(area);
    const WORD state = GetOwnerDrawState();
    // DrawBox fills the box with the background, so the check mark has to come after it.
    DrawLabel(state);
    DrawFocus(state);
    DrawBox(state);
    if (IsChecked())
        DrawCheckMark();
    return 1;
}

void cVantorCheckBox::DrawLabel(WORD state) {
    DrawButtonLabel(*this, mLabel, state, mColors.disabledText);
}

void cVantorCheckBox::DrawFocus(WORD state) {
    DrawButtonFocus(*this, mLabel, state);
}

void cVantorCheckBox::DrawBox(WORD state) {
    cBrush face(GetBackColor());
    cToolSelection brush(*this, face);
    // While held, the box gets one even frame, two pixels wide, and the two-coloured edge below is
    // skipped.
    if (state & ODS_SELECTED) {
        cPen pressed(2, mColors.pressed);
        cToolSelection pen(*this, pressed);
        DrawRect(mBox);
        return;
    }
    {
        // The whole outline is drawn in the first colour, then the right and bottom sides are
        // drawn over it in the second. The block ends the first pen's selection before the second
        // pen is made.
        cPen outline(1, mColors.firstEdge);
        cToolSelection pen(*this, outline);
        DrawRect(mBox);
    }
    cPen edge(1, mColors.secondEdge);
    cToolSelection pen(*this, edge);
    MoveTo(mBox.right - 1, mBox.top);
    DrawLineTo(mBox.right - 1, mBox.bottom - 1);
    DrawLineTo(mBox.left, mBox.bottom - 1);
}

void cVantorCheckBox::DrawCheckMark() {
    const cRect& r = mBox;
    // For the box {1, 7, 17, 23} this is 7 + 16 / 3 = 12, the height at which the short left
    // stroke ends.
    const LONG third = r.top + (r.bottom - r.top) / 3;
    {
        cPen shadow(1, kBlack);
        cToolSelection pen(*this, shadow);
        // The shadow goes first so that the mark covers part of it. In the same box it runs from
        // (14, 12) down to (6, 20) and up to (6, 12).
        MoveTo(r.right - 3, r.top + 5);
        DrawLineTo(r.left + 5, r.bottom - 3);
        DrawLineTo(r.left + 5, third);
    }
    cPen mark(1, mColors.mark);
    cToolSelection pen(*this, mark);
    // Two strokes side by side make the mark thicker, here from (14, 11) to (5, 20) and from (14,
    // 10) to (4, 20), up and left of the shadow.
    MoveTo(r.right - 3, r.top + 4);
    DrawLineTo(r.left + 4, r.bottom - 3);
    MoveTo(r.right - 3, r.top + 3);
    DrawLineTo(r.left + 3, r.bottom - 3);
    DrawLineTo(r.left + 3, third + 1);
    MoveTo(r.left + 4, r.bottom - 3);
    DrawLineTo(r.left + 4, third);
}

// ---- radio button ----------------------------------------------------------------------

cVantorRadioButton::cVantorRadioButton(cVisual* enclosing, cDirector* director,
                                       const cResourceModule* resources, cDialogItemBlock* block)
    : cRadioButton(enclosing, director, resources, WithType(block, BS_RADIOBUTTON)),
      mColors(ColorsOf(block)) {
    if (OwnLook())
        LayOut();
}

cVantorRadioButton::~cVantorRadioButton() = default;

void cVantorRadioButton::LayOut() {
    LayOutButton(*this, mLabel, mCircle);
    // The dot takes half the circle's size, starting a quarter in: {1, 7, 17, 23} gives {5, 11,
    // 13, 19}. Integer division puts odd sizes off centre: a width of 15 leaves 3 on the left and
    // 5 on the right.
    const LONG w = mCircle.right - mCircle.left;
    const LONG h = mCircle.bottom - mCircle.top;
    mDot.left = mCircle.left + w / 4;
    mDot.top = mCircle.top + h / 4;
    mDot.right = mDot.left + w / 2;
    mDot.bottom = mDot.top + h / 2;
}

WORD cVantorRadioButton::DoMouseStillDown(const cMouseEvent& event) {
    if (!OwnLook())
        return cRadioButton::DoMouseStillDown(event);
    // Calls the base class's press handling again; unlike the check box, this method keeps no
    // pressed state of its own.
    return cRadioButton::DoMouseDown(event);
}

WORD cVantorRadioButton::Draw(const cRect& area) {
    if (!OwnLook())
        return cRadioButton::Draw(area);
    const WORD state = GetOwnerDrawState();
    DrawButtonLabel(*this, mLabel, state, mColors.disabledText);
    DrawButtonFocus(*this, mLabel, state);
    DrawCircle(state);
    if (IsChecked())
        DrawDot();
    return 1;
}

void cVantorRadioButton::DrawCircle(WORD state) {
    const cRect& r = mCircle;
    // Arcs do not fill, so the square is cleared first; this also removes a dot from an earlier
    // paint. The dot is therefore drawn after the circle.
    FillRect(r, GetBackColor());
    HDC dc = GetOpenDC();
    if (!dc)
        return;
    const bool pressed = (state & ODS_SELECTED) != 0;
    // While held, both pens are equal and the two arcs join into one even ring.
    cPen upperLeft(pressed ? 2 : 1, pressed ? mColors.pressed : mColors.secondEdge);
    cPen lowerRight(pressed ? 2 : 1, pressed ? mColors.pressed : mColors.firstEdge);
    {
        cToolSelection pen(*this, upperLeft);
        // Arc runs counterclockwise by default, so going from the upper right to the lower left
        // point draws the upper left half. The second call swaps the points and draws the other
        // half.
        Arc(dc, r.left, r.top, r.right, r.bottom, r.right - 2, r.top + 2, r.left + 2, r.bottom - 2);
    }
    cToolSelection pen(*this, lowerRight);
    Arc(dc, r.left, r.top, r.right, r.bottom, r.left + 2, r.bottom - 2, r.right - 2, r.top + 2);
}

void cVantorRadioButton::DrawDot() {
    {
        cPen pen(1, kBlack);
        cBrush fill(kBlack);
        cToolSelection selectPen(*this, pen);
        cToolSelection selectBrush(*this, fill);
        // The copy moved by one pixel, {6, 12, 14, 20} for a dot of {5, 11, 13, 19}, stays visible
        // only as a rim at the lower right once the dot is drawn over it.
        cRect shadow = mDot;
        shadow.Offset(1, 1);
        DrawEllipse(shadow);
    }
    cPen pen(1, mColors.mark);
    cBrush fill(mColors.mark);
    cToolSelection selectPen(*this, pen);
    cToolSelection selectBrush(*this, fill);
    DrawEllipse(mDot);
}
