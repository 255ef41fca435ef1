/*
 * Gives list entries the means to measure, shorten and paint their own text, with an optional
 * picture in front. A list paints a row through HighlightItem, which lays the background and then
 * calls the virtual DrawItem, so a derived class changes the content without repeating the
 * background. Colours travel through the pane's drawing context: the highlight sets them, and
 * DrawItem draws with them unless the entry is disabled. DrawItem also stores the rectangle that
 * Invalidate later hands to the list.
 */
#include "controls/lists/owner_draw_object.h"

#include "platform/ostrel/visual/brush.h"
#include "platform/ostrel/visual/cell_bitmap.h"
#include "platform/ostrel/visual/draw_context.h"
#include "platform/ostrel/visual/font.h"
#include "platform/ostrel/visual/list_box.h"
#include "platform/ostrel/visual/pen.h"
#include "platform/ostrel/visual/tool_selection.h"

#include "platform/win/windows.h"

OSTREL_DEFINE_CLASS(cOwnerDrawObject, cObject)
OSTREL_DEFINE_CLASS(cOwnerDrawStrObject, cOwnerDrawObject)

namespace {

// The DC's font with the style bits added, selected for a scope.
class StyledFont {
public:
    // With no style bits nothing is created or selected, and the destructor has nothing to undo.
    StyledFont(HDC dc, WORD style) : mDc(dc) {
        if (!style)
            return;
        TEXTMETRIC metrics{};
        GetTextMetrics(dc, &metrics);
        char face[LF_FACESIZE] = "";
        GetTextFace(dc, sizeof face, face);
        // Style bits only add: a list font that is already bold stays bold without the bit.
        const bool bold = (style & kFontBold) || metrics.tmWeight >= FW_BOLD;
        // A negative height asks for a character height without internal leading: a line of 16
        // with a leading of 3 gives -13, which keeps the new font at the old size.
        mFont = CreateFont(-(metrics.tmHeight - metrics.tmInternalLeading), 0, 0, 0,
                           bold ? FW_BOLD : FW_NORMAL, (style & kFontItalic) || metrics.tmItalic,
                           (style & kFontUnderline) || metrics.tmUnderlined,
                           (style & kFontStrikeOut) || metrics.tmStruckOut, ANSI_CHARSET, 0, 0, 0,
                           0, face);
        if (mFont)
            mOld = SelectObject(dc, mFont);
    }
    // The old font goes back first, because a font must not be deleted while a DC has it selected.
    ~StyledFont() {
        if (mOld)
            SelectObject(mDc, mOld);
        if (mFont)
            DeleteObject(mFont);
    }
    // A copy would delete the same font a second time.
    StyledFont(const StyledFont&) = delete;
    StyledFont& operator=(const StyledFont&) = delete;

private:
    HDC mDc;
    HFONT mFont = nullptr;
    HGDIOBJ mOld = nullptr;
};

} // namespace

cOwnerDrawObject::cOwnerDrawObject(WORD flags) : mFlags(flags) {}

cOwnerDrawObject::~cOwnerDrawObject() = default;

void cOwnerDrawObject::Invalidate(cListBox& list) const {
    list.Invalidate(&mItemRect, false);
}

// The text pointer is taken from the copy, so mOwnText must stay declared before mText: members
// are initialised in the order of their declaration.
cOwnerDrawStrObject::cOwnerDrawStrObject(const cString& text, WORD flags)
    : cOwnerDrawObject(flags),
      mOwnText((flags & cOwnerDrawStrObject::kOwnCopy) ? std::make_unique<cString>(text) : nullptr),
      mText(mOwnText ? mOwnText.get() : &text) {}

cOwnerDrawStrObject::~cOwnerDrawStrObject() = default;

const cString& cOwnerDrawStrObject::GetText() const {
    return *mText;
}

// A copy made at construction stays allocated until the entry goes, but is no longer read.
void cOwnerDrawStrObject::SetText(const cString& text) {
    mText = &text;
}

cRect cOwnerDrawStrObject::MeasureItem(cPane& list, WORD) {
    cDrawContext context(list);
    return cRect{0, 0, list.GetBounds().Width(), list.GetLineHeight()};
}

// The last three characters become dots, then the character before the dots goes, one per round:
// "Abcdef" gives "Abc...", "Ab...", "A...", "...". Bare dots are the end even if they are still
// too wide, and the length test keeps the index s.size() - 4 from wrapping.
void cOwnerDrawStrObject::FitText(cPane& pane, cString& text, const cRect& rect) {
    if (pane.GetTextExtent(text) <= rect.Width() || text.Length() <= 3)
        return;
    std::string s = text.Str();
    s.replace(s.size() - 3, 3, "...");
    text = cString(s);
    while (pane.GetTextExtent(text) > rect.Width() && text.Length() > 3) {
        s.erase(s.size() - 4, 1);
        text = cString(s);
    }
}

void cOwnerDrawStrObject::DrawItem(cPane& pane, const cRect& rect, WORD indent) {
    mItemRect = rect;
    cDrawContext context(pane);
    HDC dc = context.GetDC();
    const int saved = SaveDC(dc);
    // Declared after the context, so it is destroyed while the DC is still open; by then RestoreDC
    // has already taken the font out of it.
    StyledFont font(dc, GetFontStyle());
    cRect textRect = rect;
    textRect.left += indent;
    cString text;
    GetDisplayText(text);
    FitText(pane, text, textRect);
    // Set after any highlight text colour, so a disabled entry is grey on a selected row too.
    if (!mEnabled)
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    // Keeps the highlight or background already painted visible between the letters.
    SetBkMode(dc, TRANSPARENT);
    // Without DT_NOPREFIX an "&" underlines the next character here, unlike in DrawTextIn.
    RECT r = textRect.ToRECT();
    ::DrawText(dc, text.Buffer(), static_cast<int>(text.Length()), &r, DT_VCENTER | DT_SINGLELINE);
    RestoreDC(dc, saved);
}

void cOwnerDrawStrObject::DrawTextIn(cPane& pane, HDC dc, const cString& text, const cRect& area) {
    if (area.IsEmpty())
        return;
    // FitText changes its argument, so it works on a copy and the caller's text stays whole.
    cString shown = text;
    FitText(pane, shown, area);
    RECT r = area.ToRECT();
    ::DrawText(dc, shown.Buffer(), static_cast<int>(shown.Length()), &r,
               DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void cOwnerDrawStrObject::HighlightItem(cPane& pane, const cRect& rect, WORD indent,
                                        WORD selected) {
    // The highlight covers the whole row here; an entry that marks only a part passes a smaller
    // area.
    PaintHighlight(pane, rect, rect, indent, selected);
}

void PaintSelectedEntry(cPane& pane, HDC dc, const cRect& area) {
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    SetBkColor(dc, highlight);
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    // The tools are declared before their selections, so they are deselected before they are
    // destroyed. The pen has the brush's colour, which leaves no visible border.
    cBrush brush(highlight);
    cPen pen(1, highlight);
    cToolSelection useBrush(pane, brush);
    cToolSelection usePen(pane, pen);
    if (!area.IsEmpty())
        pane.DrawRect(area);
}

void cOwnerDrawStrObject::PaintHighlight(cPane& pane, const cRect& rect, const cRect& area,
                                         WORD indent, WORD selected) {
    cDrawContext context(pane);
    HDC dc = context.GetDC();
    // The state saved here encloses DrawItem's own save, so the highlight colours last until the
    // text is drawn and do not leak to the next entry.
    const int saved = SaveDC(dc);
    if (selected) {
        PaintSelectedEntry(pane, dc, area);
    } else {
        pane.PaintBackground(rect);
    }
    DrawItem(pane, rect, indent);
    RestoreDC(dc, saved);
}

void cOwnerDrawStrObject::DrawItemFocus(cPane& pane, const cRect& rect, WORD) {
    cDrawContext context(pane);
    const RECT r = rect.ToRECT();
    // Drawn by XOR: a second call with the same rectangle removes the mark.
    DrawFocusRect(context.GetDC(), &r);
}

// What is shown can differ from GetText in a derived class; Compare still goes by GetText.
void cOwnerDrawStrObject::GetDisplayText(cString& text) const {
    text = GetText();
}

WORD cOwnerDrawStrObject::GetFontStyle() const {
    // Flags of 0x0201 give style 0x02; the ownership bit in the low byte drops out.
    return static_cast<WORD>(mFlags >> 8);
}

int cOwnerDrawStrObject::Compare(const cObject& other) const {
    const auto* entry = ObjectCast<cOwnerDrawStrObject>(&other);
    // An object that is no text entry counts as smaller, so this entry goes after it.
    if (!entry)
        return 1;
    return GetText().CompareText(entry->GetText(), 0);
}

cOwnerDrawIconStrObject::cOwnerDrawIconStrObject(const cString& text, const cCellBitmap* picture,
                                                 WORD cell, WORD flags)
    : cOwnerDrawStrObject(text, flags), mPicture(picture), mCell(cell) {}

cOwnerDrawIconStrObject::~cOwnerDrawIconStrObject() = default;

void cOwnerDrawIconStrObject::DrawItem(cPane& pane, const cRect& rect, WORD indent) {
    cRect rest = rect;
    if (mPicture) {
        const LONG h = pane.GetLineHeight();
        const cRect square{rect.left + indent, rect.top + indent, rect.left + indent + h,
                           rect.top + indent + h};
        DrawPicture(pane, square);
        // The base adds the indent again as the gap after the picture: from left 0 with indent 2
        // and a line of 16, the square spans 2 to 18 and the text starts at 20.
        rest.left = square.right;
    }
    cOwnerDrawStrObject::DrawItem(pane, rest, indent);
}

void cOwnerDrawIconStrObject::DrawPicture(cPane& pane, const cRect& rect) {
    if (!mPicture)
        return;
    const cRect cell = mPicture->GetBounds(mCell);
    if (cell.IsEmpty())
        return;
    cDrawContext context(pane);
    const LONG x = rect.left + 1;
    // A cell 12 high in a square of 16 starts 1 below its top; a cell taller than the square
    // starts above it.
    const LONG y = rect.top + (rect.Height() - cell.Height()) / 2 - 1;
    // On the application workspace's colour the cell is merged, so that its
    // black shows; elsewhere it is masked in.
    const bool onWorkspace = GetPixel(context.GetDC(), rect.left + 1, rect.top + 1) ==
                             cColor::ToRGB(StandardColor(COLOR_APPWORKSPACE));
    // SRCAND lets the background show through the cell's white pixels; MERGEPAINT ORs the inverted
    // cell in, so black pixels come out white. The choice reads a pixel under the picture, so the
    // background must be painted first.
    pane.DrawBitmapIn(*mPicture, cell, cRect{x, y, x + cell.Width(), y + cell.Height()},
                      onWorkspace ? MERGEPAINT : SRCAND);
}
