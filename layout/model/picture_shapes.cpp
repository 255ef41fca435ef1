/*
 * Copies and draws the picture, bitmap and button rectangles. Each Clone builds a shape over the
 * same frame and then calls Assign, which copies the member through the CopyMember overload for
 * its type, so source and clone do not share one. Each DrawShape deals with the frame-only state
 * first and otherwise paints from back to front, leaving out a member that is null.
 */
#include "layout/model/picture_shapes.h"

#include "layout/model/display_text.h"
#include "layout/model/geometry.h"

#include "foundation/persist/object_stream.h"

#include "platform/ostrel/visual/brush.h"
#include "platform/ostrel/visual/font.h"
#include "platform/ostrel/visual/pane.h"
#include "platform/ostrel/visual/pen.h"
#include "platform/ostrel/visual/tool_selection.h"

#include "platform/win/windows.h"

namespace {

constexpr DWORD kRopCopy = 0x00CC0020;
constexpr DWORD kSystemColour0 = StandardColor(0);
constexpr DWORD kSystemColour1 = StandardColor(1);
constexpr DWORD kSystemColour4 = StandardColor(4);
constexpr DWORD kSystemColour8 = StandardColor(8);
constexpr UINT kCaptionFormat = 0x25; // centred both ways, one line

// The frame drawn with the tools the object's Draw selected.
void DrawPlainFrame(cPane& pane, const cRect& frame) {
    pane.DrawRect(frame);
}

// The frame filled with the object's brush, without an outline.
void FillFrame(cPane& pane, const cRect& frame) {
    // The named object keeps the null pen selected until after DrawRect; a temporary would be gone
    // before the drawing.
    cToolSelection noPen(pane, NullPen());
    pane.DrawRect(frame);
}

} // namespace

// Copies the pixels through two memory device contexts. A source without a handle or with a side
// of zero or less gives an empty bitmap, which still receives the rectangles and fit below.
std::unique_ptr<cPersistentBitmap> CopyMember(const cPersistentBitmap& source) {
    std::unique_ptr<cPersistentBitmap> copy;
    if (source.GetHandle() && source.GetWidth() > 0 && source.GetHeight() > 0) {
        copy = std::make_unique<cPersistentBitmap>(source.GetWidth(), source.GetHeight());
        HDC from = CreateCompatibleDC(nullptr);
        HDC to = CreateCompatibleDC(nullptr);
        HGDIOBJ oldFrom = SelectObject(from, source.GetHandle());
        HGDIOBJ oldTo = SelectObject(to, copy->GetHandle());
        BitBlt(to, 0, 0, source.GetWidth(), source.GetHeight(), from, 0, 0, SRCCOPY);
        // A GDI bitmap can be selected into only one device context at a time and cannot be
        // deleted while selected, so both are taken out before the contexts go.
        SelectObject(from, oldFrom);
        SelectObject(to, oldTo);
        DeleteDC(from);
        DeleteDC(to);
    } else {
        copy = std::make_unique<cPersistentBitmap>();
    }
    copy->mFirstRect = source.mFirstRect;
    copy->mSecondRect = source.mSecondRect;
    copy->mFit = source.mFit;
    return copy;
}

std::unique_ptr<cPersistentMetafile> CopyMember(const cPersistentMetafile& source) {
    return std::make_unique<cPersistentMetafile>(source);
}

std::unique_ptr<cPersistentString> CopyMember(const cPersistentString& source) {
    return std::make_unique<cPersistentString>(source);
}

// ---- metafile picture ------------------------------------------------------------------

cMetafileShape::~cMetafileShape() = default;

std::unique_ptr<cGraphicObject> cMetafileShape::Clone() const {
    auto clone = std::make_unique<cMetafileShape>(mOwner, DefaultDrawingAttributes(), mFrame);
    // Without this step the clone would have the frame but no picture.
    clone->Assign(*this);
    return clone;
}

void cMetafileShape::DrawShape(cPane& pane) {
    if (IsFrameOnly()) {
        DrawPlainFrame(pane, mFrame);
        return;
    }
    // The fill comes before the picture because a picture fitted by its own settings need not
    // cover the whole frame.
    FillFrame(pane, mFrame);
    if (mMember) {
        const cPictureFit fit = mMember->mFit;
        pane.DrawPicture(*mMember, FitPictureRect(fit, mFrame, mMember->GetFrame()));
    }
}

// ---- bitmap --------------------------------------------------------------------------------

cBitmapShape::~cBitmapShape() = default;

std::unique_ptr<cGraphicObject> cBitmapShape::Clone() const {
    auto clone = std::make_unique<cBitmapShape>(mOwner, DefaultDrawingAttributes(), mFrame);
    clone->Assign(*this);
    return clone;
}

void cBitmapShape::DrawShape(cPane& pane) {
    if (IsFrameOnly()) {
        DrawPlainFrame(pane, mFrame);
        return;
    }
    // Whatever its proportions, the bitmap covers the frame.
    if (mMember)
        pane.DrawBitmapIn(*mMember, mMember->cBitmap::GetBounds(), mFrame, kRopCopy);
}

// ---- button --------------------------------------------------------------------------------

cButtonShape::~cButtonShape() = default;

std::unique_ptr<cGraphicObject> cButtonShape::Clone() const {
    auto clone = std::make_unique<cButtonShape>(mOwner, DefaultDrawingAttributes(), mFrame);
    clone->Assign(*this);
    return clone;
}

// The string stays the button's own; the pointer is good only until the attachment is taken away
// or the button is destroyed.
const cString* cButtonShape::GetAttachment() const {
    return mMember.get();
}

void cButtonShape::SetAttachment(const cString* name) {
    if (!name)
        mMember.reset();
    else if (mMember)
        mMember->Assign(*name);
    else
        mMember = std::make_unique<cPersistentString>(*name);
}

// Paints in layers: face, caption, edges, outline. The face must come first, since it fills the
// whole frame and would hide the rest.
void cButtonShape::DrawShape(cPane& pane) {
    if (IsFrameOnly()) {
        pane.DrawRoundRect(kButtonCorner, kButtonCorner, mFrame);
        return;
    }
    const LONG l = mFrame.left, t = mFrame.top, r = mFrame.right, b = mFrame.bottom;
    {
        // Locals are destroyed in reverse order, so the two selections end before the brush and
        // pen they use, and the caption is drawn without them.
        cBrush face(kSystemColour4);
        cPen none(1, kColorNone, kColorNone, kPenSolid);
        cToolSelection useFace(pane, face);
        cToolSelection usePen(pane, none);
        pane.DrawRoundRect(kButtonCorner, kButtonCorner, mFrame);
    }
    if (mMember)
        DrawCaption(pane, *mMember, kCaptionFormat, mFrame);
    // Each cRect is a line here, not an area: left and top are its start, right and bottom its
    // end.
    auto lines = [&pane](DWORD colour, std::initializer_list<cRect> segments) {
        cPen pen(1, colour, kSystemColour0, kPenSolid);
        cToolSelection use(pane, pen);
        for (const cRect& s : segments) {
            pane.MoveTo(s.left, s.top);
            pane.DrawLineTo(s.right, s.bottom);
        }
    };
    // The light edge on the top and the left, the shadow on the bottom and
    // the right.
    lines(kSystemColour0, {{l + 1, t + 1, r - 1, t + 1},
                           {l + 1, t + 2, r - 2, t + 2},
                           {l + 1, t + 1, l + 1, b - 1},
                           {l + 2, t + 1, l + 2, b - 2}});
    // With the frame {0, 0, 40, 20} the shadow runs along y = 18 and 17 and along x = 38 and 37.
    // Drawn after the light edge, it wins where the two cross.
    lines(kSystemColour1, {{l + 1, b - 2, r - 1, b - 2},
                           {l + 2, b - 3, r - 1, b - 3},
                           {r - 2, t + 1, r - 2, b - 1},
                           {r - 3, t + 2, r - 3, b - 1}});
    cPen outline(1, kSystemColour8, kSystemColour0, kPenSolid);
    cToolSelection usePen(pane, outline);
    // The box is drawn over the full frame again, so the face brush must not be used here: it
    // would cover the caption and the edges.
    cToolSelection useBrush(pane, OutlineBrush());
    pane.DrawRoundRect(kButtonCorner, kButtonCorner, mFrame);
}
