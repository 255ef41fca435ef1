/*
 * Keeps a layout object's frame, pen, fill and flag word, and draws, hit-tests, moves, resizes,
 * rotates and stores the object from them. Draw selects the tools and colours on the pane and then
 * calls the virtual DrawShape and DrawMarker, so a subclass supplies its shape without repeating
 * the setup. Geometry changes go to mFrame, and UpdateOuterRect derives mOuterRect from it, which
 * handles and hit tests read. Selection, locking and markers combine the object's flags with
 * settings of its owner list. In a drag, a begin call saves the frame, the following calls erase,
 * change and redraw the outline, and the end call leaves it erased.
 */
#include "layout/model/graphic_object.h"

#include "layout/model/geometry.h"
#include "layout/model/graphic_list.h"
#include "layout/model/label_marker.h"
#include "layout/model/layout_view.h"

#include "foundation/persist/font_ref.h"
#include "foundation/persist/object_stream.h"
#include "foundation/units/layout_geometry.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/bitmap.h"
#include "platform/ostrel/visual/brush.h"
#include "platform/ostrel/visual/font.h"
#include "platform/ostrel/visual/pane.h"
#include "platform/ostrel/visual/pen.h"
#include "platform/ostrel/visual/region.h"
#include "platform/ostrel/visual/tool_selection.h"

#include <algorithm>
#include <utility>

namespace {

constexpr DWORD kSystemColour0 = StandardColor(0);
constexpr DWORD kSystemColour8 = StandardColor(8);

// Sets or clears `bit` of `flags`.
void SetBit(WORD& flags, WORD bit, bool on) {
    // The operands are promoted to int, so ~bit also has the upper bits set; the cast brings the
    // result back to the width of the flag word.
    flags = static_cast<WORD>(on ? flags | bit : flags & ~bit);
}

// The pane's text colour for a scope.
class TextColourSelection {
public:
    // The old colour is read in the initialiser list, before the body replaces it; the destructor
    // puts that colour back. The pane must outlive this object, which holds a reference to it.
    TextColourSelection(cPane& pane, DWORD colour) : mPane(pane), mPrevious(pane.GetTextColor()) {
        pane.SetTextColor(colour);
    }
    ~TextColourSelection() { mPane.SetTextColor(mPrevious); }
    TextColourSelection(const TextColourSelection&) = delete;
    TextColourSelection& operator=(const TextColourSelection&) = delete;

private:
    cPane& mPane;
    DWORD mPrevious;
};

} // namespace

cDrawingAttributes DefaultDrawingAttributes() {
    return cDrawingAttributes{};
}

// ---- construction ----------------------------------------------------------------

cGraphicObject::cGraphicObject(cGraphicList* owner, const cDrawingAttributes& attributes)
    : cLinkNode(nullptr, nullptr), mOwner(owner) {
    // The base's own operations: a subclass is not built yet.
    cGraphicObject::Unlock();
    // mFlags starts at 0, so the clearing calls leave it at 0 and the result is 0x0100 alone.
    cGraphicObject::ClearFlag0010();
    cGraphicObject::SetFlag0100();
    cGraphicObject::ClearFrameOnly();
    // Deselect asks mOwner which selection flag to clear, so the owner has to be set in the
    // initialiser list, ahead of this call.
    cGraphicObject::Deselect();
    cGraphicObject::SetDrawingAttributes(attributes);
}

// Until Read runs, the members hold the defaults given in the class, with no owner and no flags.
cGraphicObject::cGraphicObject(cStreamInit marker) : cLinkNode(marker) {}

cGraphicObject::~cGraphicObject() = default;

// Members are copied directly and no virtual setter runs. A pen style of 0 therefore stays 0,
// whereas a copy made through SetPenColour would turn it into 2. The outer rectangle is copied
// too, not derived again.
void cGraphicObject::Assign(const cGraphicObject& source) {
    mOwner = source.mOwner;
    mPenColour = source.mPenColour;
    mPenStyle = source.mPenStyle;
    mPenWidth = source.mPenWidth;
    mFillColour = source.mFillColour;
    mFillPattern = source.mFillPattern;
    mFrame = source.mFrame;
    mOuterRect = source.mOuterRect;
    mSavedFrame = source.mSavedFrame;
    mFlags = source.mFlags;
    mRestoreSelection = source.mRestoreSelection;
}

// ---- storage and chain ---------------------------------------------------------------

WORD cGraphicObject::GetClassID() const {
    return kClassIdGraphicObject;
}

// The order and width of the fields must match ReadBase exactly, because nothing in the record
// marks where a field begins.
void cGraphicObject::WriteBase(cObjectStream& stream) const {
    stream.WriteByte(kGraphicObjectVersion);
    // The class name in the call switches off virtual dispatch. A plain Write would come back
    // through the object's own Write to this method and recurse without end.
    cLinkNode::Write(stream);
    stream.WriteObject(mOwner, false);
    stream.WriteDword(mPenColour);
    stream.WriteWord(mPenStyle);
    stream.WriteWord(mPenWidth);
    stream.WriteDword(mFillColour);
    stream.WriteWord(mFillPattern);
    // The conversion to the stored length form happens here, so the four values written are not
    // view units; ReadBase converts them back through cScreenRect.
    const cLayoutRect stored(mFrame);
    stream.WriteLong(stored.left);
    stream.WriteLong(stored.top);
    stream.WriteLong(stored.right);
    stream.WriteLong(stored.bottom);
    stream.WriteWord(mFlags);
}

void cGraphicObject::ReadBase(cObjectStream& stream) {
    // Consumes the version byte so that the link data is read from the right position.
    stream.ReadByte();
    cLinkNode::Read(stream);
    stream.ReadReference(mOwner);
    mPenColour = stream.ReadDword();
    mPenStyle = stream.ReadWord();
    mPenWidth = stream.ReadWord();
    mFillColour = stream.ReadDword();
    mFillPattern = stream.ReadWord();
    cRect stored;
    stored.left = stream.ReadLong();
    stored.top = stream.ReadLong();
    stored.right = stream.ReadLong();
    stored.bottom = stream.ReadLong();
    mFrame = cScreenRect(stored);
    mFlags = stream.ReadWord();
    // Needs the frame and the pen width, so it comes after both are read. The call is virtual: a
    // subclass override runs here before the subclass has read its own fields, which follow this
    // record.
    UpdateOuterRect();
}

void cGraphicObject::Write(cObjectStream& stream) const {
    WriteBase(stream);
}

void cGraphicObject::Read(cObjectStream& stream) {
    ReadBase(stream);
}

// The type is checked while node still owns the object, so on a throw nothing has been linked and
// the node is freed. A null node fails the cast and throws as well. The owner is set before the
// move, which leaves node empty.
void cGraphicObject::InsertAfter(std::unique_ptr<cLinkNode> node) {
    auto* object = dynamic_cast<cGraphicObject*>(node.get());
    if (!object)
        throw cException("only graphic objects can join a layout");
    object->SetOwner(mOwner);
    cLinkNode::InsertAfter(std::move(node));
}

cGraphicObject* cGraphicObject::NextObject() const {
    return dynamic_cast<cGraphicObject*>(GetNext());
}

cGraphicObject* cGraphicObject::PrevObject() const {
    return dynamic_cast<cGraphicObject*>(GetPrev());
}

cLayoutView* cGraphicObject::GetView() const {
    return mOwner ? mOwner->GetView() : nullptr;
}

// ---- state, editing ---------------------------------------------------------------------

void cGraphicObject::BeginEdit() {
    mFlags |= kFlagEditing;
}

void cGraphicObject::SetFlag0100() {
    mFlags |= kFlag0100;
}

void cGraphicObject::SaveFrame() {
    mSavedFrame = mFrame;
}

std::unique_ptr<cGraphicObject> cGraphicObject::Clone() const {
    return nullptr;
}

void cGraphicObject::UpdateOuterRect() {
    // Whole-number division: width 1 adds nothing, width 3 adds 1. With left 50, right 10 and
    // width 4, half is 2 and the outer rectangle runs from 8 to 52. Taking the smaller and larger
    // side gives a proper rectangle even while a drag has the frame reversed, and leaves mFrame as
    // it is.
    const LONG half = mPenWidth / 2;
    mOuterRect = cRect{
        std::min(mFrame.left, mFrame.right) - half, std::min(mFrame.top, mFrame.bottom) - half,
        std::max(mFrame.left, mFrame.right) + half, std::max(mFrame.top, mFrame.bottom) + half};
}

std::unique_ptr<cRegion> cGraphicObject::CreateRegion() const {
    return nullptr;
}

void cGraphicObject::EndEdit(WORD) {
    mFlags &= static_cast<WORD>(~kFlagEditing);
}

void cGraphicObject::Deselect() {
    // Clears the flag of the selection now in force. The other flag stays, so that selection is
    // still there when the owner switches over.
    const bool alternate = mOwner && mOwner->GetAlternateSelection() != 0;
    SetBit(mFlags, alternate ? kFlagSelectedAlternate : kFlagSelected, false);
}

void cGraphicObject::SetFlag0040() {
    mFlags |= kFlag0040;
}

WORD cGraphicObject::ForwardCommand(WORD, WORD, WORD, WORD) {
    return 0;
}

// ---- drawing ----------------------------------------------------------------------------

void cGraphicObject::Draw() {
    if (cLayoutView* view = GetView())
        Draw(*view);
}

void cGraphicObject::Draw(cPane& pane) {
    if (IsHidden())
        return;
    // The outline path returns before the font, fill and marker, so repeating the call with the
    // same geometry has just the exclusive-or strokes to cancel.
    if (IsFrameOnly()) {
        // Exclusive or: drawing the same outline again erases it.
        cPenModeSelection mode(pane, kDrawModeXorPen);
        cToolSelection pen(pane, FeedbackPen());
        cToolSelection brush(pane, OutlineBrush());
        DrawShape(pane);
        return;
    }
    // The font is declared before its selection because destruction runs in reverse: the selection
    // ends while the font still exists. Pointers are used since both are made only for an object
    // that has a font.
    std::unique_ptr<cFont> font;
    std::unique_ptr<cToolSelection> fontSelection;
    if (const cFontRef* ref = GetFontRef()) {
        font = ref->CreateFont();
        fontSelection = std::make_unique<cToolSelection>(pane, *font);
    }
    cPenModeSelection mode(pane, kDrawModeCopy);
    TextColourSelection text(pane, GetTextColour());
    // Pattern 0 gives a brush without colour, whatever mFillColour holds. For other patterns the
    // second colour is system colour 0, or 8 when the fill itself is colour 0, so that the two
    // colours of the pattern differ.
    cBrush fill = mFillPattern == 0
                      ? cBrush(cBrush::kPatternSolid, kColorNone, kColorNone)
                      : cBrush(mFillPattern, mFillColour,
                               mFillColour == kSystemColour0 ? kSystemColour8 : kSystemColour0);
    // Style 0 gives a pen without colour and of width 1. mPenWidth is not used for it here, though
    // UpdateOuterRect still counts that width.
    cPen outline = mPenStyle == 0 ? cPen(1, kColorNone, kColorNone, 2)
                                  : cPen(mPenWidth, mPenColour, kSystemColour0, mPenStyle);
    cToolSelection brush(pane, fill);
    cToolSelection pen(pane, outline);
    DrawShape(pane);
    // Drawn after the shape, so the fill does not cover the marker.
    DrawMarker(pane);
}

void cGraphicObject::DrawShape(cPane&) {}

void cGraphicObject::DrawMarker(cPane& pane) {
    if (!mOwner || mOwner->GetShowSlideMarkers() == 0 || IsFrameOnly())
        return;
    const cBitmap* picture = LabelMarkerPicture();
    if (!picture)
        return;
    const bool first = (mFlags & kFlagSlide1) != 0;
    const bool second = (mFlags & kFlagSlide2) != 0;
    if (!first && !second)
        return;
    // With both flags the image is 0, with kFlagSlide1 alone 1, with kFlagSlide2 alone 2.
    // kFlagSlide4 has no effect on the marker.
    const int image = first && second ? 0 : first ? 1 : 2;
    // Half the extent is added to the left and top sides, then 10 is taken off. A frame from 100
    // to 161 has an extent of 61, half of which is 30, so the marker goes to 120.
    const cPoint at{mFrame.left + (mFrame.right - mFrame.left) / 2 - 10,
                    mFrame.top + (mFrame.bottom - mFrame.top) / 2 - 10};
    DrawMarkerImage(pane, *picture, image, at);
}

void cGraphicObject::ApplyEdit() {}

// ---- queries ------------------------------------------------------------------------------

cDrawingAttributes cGraphicObject::GetDrawingAttributes() const {
    cDrawingAttributes attributes;
    attributes.fillColor = mFillColour;
    attributes.fillPattern = mFillPattern;
    attributes.lineColor = mPenColour;
    attributes.lineStyle = mPenStyle;
    attributes.lineWidth = mPenWidth;
    // Asked through the virtual getter, so a subclass with its own text colour reports that one;
    // the base has no field for it.
    attributes.textColor = GetTextColour();
    return attributes;
}

cRect cGraphicObject::GetOuterRect() const {
    return mOuterRect;
}

cRect cGraphicObject::GetContentRect() const {
    return mOuterRect;
}

cGraphicList* cGraphicObject::GetOwner() const {
    return mOwner;
}

const cFontRef* cGraphicObject::GetFontRef() const {
    return nullptr;
}

WORD cGraphicObject::GetTextOption() const {
    return 0;
}

cRect cGraphicObject::GetSavedFrame() const {
    return mSavedFrame;
}

const cString* cGraphicObject::GetAttachment() const {
    return nullptr;
}

WORD cGraphicObject::GetSlideOptions() const {
    WORD options = 0;
    if (mFlags & kFlagSlide1)
        options |= 1;
    if (mFlags & kFlagSlide2)
        options |= 2;
    if (mFlags & kFlagSlide4)
        options |= 4;
    return options;
}

DWORD cGraphicObject::GetTextColour() const {
    return kSystemColour8;
}

cRect cGraphicObject::GetMargins() const {
    return cRect{};
}

cRect cGraphicObject::GetFrameRect() const {
    return mFrame;
}

WORD cGraphicObject::GetObjectType() const {
    return kTypeGraphicObject;
}

// ---- flags ----------------------------------------------------------------------------------

void cGraphicObject::SetFlag0010() {
    mFlags |= kFlag0010;
}

void cGraphicObject::SetHidden() {
    mFlags |= kFlagHidden;
}

void cGraphicObject::SetFrameOnly() {
    mFlags |= kFlagFrameOnly;
}

void cGraphicObject::DrawHandles(cPane& pane) {
    cPenModeSelection mode(pane, kDrawModeInvert);
    // The corners run clockwise from the top left, in the same order as in HitHandle. Change both
    // together, or a handle would be drawn at one corner and answer for another.
    const cPoint corners[4] = {{mOuterRect.left, mOuterRect.top},
                               {mOuterRect.right, mOuterRect.top},
                               {mOuterRect.right, mOuterRect.bottom},
                               {mOuterRect.left, mOuterRect.bottom}};
    const bool locked = IsLocked();
    for (const cPoint& corner : corners) {
        if (locked)
            DrawHandleHollow(pane, corner);
        else
            DrawHandle(pane, corner);
    }
}

bool cGraphicObject::IsEditing() const {
    return (mFlags & kFlagEditing) != 0;
}

bool cGraphicObject::TestFlag0100() const {
    return (mFlags & kFlag0100) != 0;
}

bool cGraphicObject::IsFieldObject() const {
    return false;
}

bool cGraphicObject::IsGroup() const {
    return false;
}

bool cGraphicObject::TestFlag0010() const {
    return (mFlags & kFlag0010) != 0;
}

bool cGraphicObject::IsHidden() const {
    return (mFlags & kFlagHidden) != 0;
}

bool cGraphicObject::IsFrameOnly() const {
    return (mFlags & kFlagFrameOnly) != 0;
}

bool cGraphicObject::IsLocked() const {
    // Without an owner the flag alone decides.
    return (mFlags & kFlagLocked) != 0 && !(mOwner && mOwner->GetIgnoreLocks() != 0);
}

bool cGraphicObject::IsSelected() const {
    // The selection flag itself is kept while the object is hidden, so the object counts as
    // selected again after ClearHidden.
    if (IsHidden())
        return false;
    const bool alternate = mOwner && mOwner->GetAlternateSelection() != 0;
    return (mFlags & (alternate ? kFlagSelectedAlternate : kFlagSelected)) != 0;
}

bool cGraphicObject::TestFlag0200() const {
    return (mFlags & kFlag0200) != 0;
}

bool cGraphicObject::HasText() const {
    return false;
}

bool cGraphicObject::IsType(WORD typeCode) const {
    return typeCode == kTypeGraphicObject;
}

void cGraphicObject::Lock() {
    mFlags |= kFlagLocked;
}

// ---- geometry -------------------------------------------------------------------------------

void cGraphicObject::MoveBy(cPoint offset) {
    mFrame.Offset(offset.x, offset.y);
    UpdateOuterRect();
}

void cGraphicObject::Rotate(cPoint centre, WORD direction) {
    if (centre.x == -1 && centre.y == -1)
        centre = FrameCentre(mFrame);
    const LONG cx = centre.x;
    const LONG cy = centre.y;
    // The new sides are built from the old ones, so they are taken from a copy.
    const cRect f = mFrame;
    // An offset (x, y) from the centre becomes (-y, x). A frame of 0, 0, 40, 20 turned about (20,
    // 10) becomes 10, -10, 30, 30: the width of 40 is now the height. Any other direction value
    // takes the opposite turn.
    if (direction == kRotateClockwise)
        mFrame =
            cRect{cx - (f.bottom - cy), cy + (f.left - cx), cx - (f.top - cy), cy + (f.right - cx)};
    else
        mFrame =
            cRect{cx + (f.top - cy), cy - (f.right - cx), cx + (f.bottom - cy), cy - (f.left - cx)};
    // A frame that was reversed before the turn is still reversed after it, so its sides are put
    // in order here.
    NormalizeFrame();
    UpdateOuterRect();
}

void cGraphicObject::ResizeFromSaved(double xFactor, double yFactor, WORD handle) {
    // The size is worked out from the saved frame, so the factors refer to the start of the drag
    // and do not build up. With a saved width of 100, factor 1.5 gives 150 and a following 2.0
    // gives 200, not 300. The casts drop the fraction: 33 times 0.5 gives 16.
    const cRect s = mSavedFrame;
    const LONG w = static_cast<LONG>((s.right - s.left) * xFactor);
    const LONG h = static_cast<LONG>((s.bottom - s.top) * yFactor);
    const cRect r = ResizedFromSaved(s, w, h, handle);
    // The base SetBounds replaces the frame in any case; putting the saved one back first lets an
    // override work from the starting frame.
    SetFrameRect(mSavedFrame);
    SetBounds(handle, r);
}

void cGraphicObject::Select() {
    const bool alternate = mOwner && mOwner->GetAlternateSelection() != 0;
    SetBit(mFlags, alternate ? kFlagSelectedAlternate : kFlagSelected, true);
}

void cGraphicObject::SetFlag0200() {
    mFlags |= kFlag0200;
}

WORD cGraphicObject::HitHandle(cPoint point) const {
    const cPoint corners[4] = {{mOuterRect.left, mOuterRect.top},
                               {mOuterRect.right, mOuterRect.top},
                               {mOuterRect.right, mOuterRect.bottom},
                               {mOuterRect.left, mOuterRect.bottom}};
    // Handle numbers start at 1 and array indexes at 0. On a small object whose handle areas
    // overlap, the lowest number wins, so the top left goes first.
    for (WORD handle = kHandleTopLeft; handle <= kHandleBottomLeft; ++handle) {
        const cPoint& corner = corners[handle - 1];
        if (HandleRect(corner.x, corner.y).Contains(point))
            return handle;
    }
    return kHandleNone;
}

bool cGraphicObject::HitTest(const cRect& rect) const {
    // A single point arrives as a rectangle without area; 5, 5, 5, 5 becomes 5, 5, 6, 6, which can
    // meet a region.
    const cRect r{rect.left, rect.top, rect.right + 1, rect.bottom + 1};
    // This cheap test avoids building a region for objects that are nowhere near the rectangle.
    if (!RectsIntersect(r, mOuterRect))
        return false;
    const std::unique_ptr<cRegion> region = CreateRegion();
    // An object without a region is not hit, which is how the base class behaves.
    return region && region->MeetsRect(r);
}

// ---- attribute setters --------------------------------------------------------------------

void cGraphicObject::SetDrawingAttributes(cDrawingAttributes attributes) {
    mFillColour = attributes.fillColor;
    mFillPattern = attributes.fillPattern;
    mPenColour = attributes.lineColor;
    mPenStyle = attributes.lineStyle;
    mPenWidth = attributes.lineWidth;
}

void cGraphicObject::SetOuterRect(const cRect& rect) {
    mOuterRect = rect;
}

void cGraphicObject::SetOwner(cGraphicList* owner) {
    mOwner = owner;
}

void cGraphicObject::ResizeTo(cPoint) {}

void cGraphicObject::SetFillColour(DWORD colour) {
    mFillColour = colour;
    // Pattern 0 is left alone, so Draw goes on without a fill colour until SetFillPattern is
    // called. The order of calls counts: pattern 1 set before the colour ends as 2, set after it
    // stays 1.
    if (mFillPattern == 1)
        mFillPattern = 2;
}

void cGraphicObject::SetFillPattern(WORD pattern) {
    mFillPattern = pattern;
}

void cGraphicObject::SetFont(const cFont&) {}

void cGraphicObject::SetFontFace(const cString&) {}

void cGraphicObject::SetFontSize(WORD) {}

void cGraphicObject::SetFontStyle(WORD) {}

void cGraphicObject::SetPenColour(DWORD colour) {
    mPenColour = colour;
    // Unlike the fill, style 0 is raised too, so giving a colour also turns on an outline that was
    // not drawn before.
    if (mPenStyle == 0 || mPenStyle == 1)
        mPenStyle = 2;
}

void cGraphicObject::SetPenStyle(WORD style) {
    mPenStyle = style;
}

void cGraphicObject::SetPenWidth(WORD width) {
    mPenWidth = width;
    // The width is part of the outer rectangle: going from 1 to 5 raises the margin on each side
    // from 0 to 2.
    UpdateOuterRect();
}

void cGraphicObject::SetTextOption(WORD) {}

void cGraphicObject::SetAttachment(const cString*) {}

void cGraphicObject::SetSlideOptions(WORD options) {
    // Each bit sets or clears its own flag, so the options replace the earlier ones as a whole: 5
    // sets kFlagSlide1 and kFlagSlide4 and clears kFlagSlide2. Higher bits are ignored.
    SetBit(mFlags, kFlagSlide1, (options & 1) != 0);
    SetBit(mFlags, kFlagSlide2, (options & 2) != 0);
    SetBit(mFlags, kFlagSlide4, (options & 4) != 0);
}

void cGraphicObject::SetTextColour(DWORD) {}

void cGraphicObject::SetTextFormat(WORD) {}

void cGraphicObject::SetMargin(WORD, LONG) {}

void cGraphicObject::SetFrameRect(const cRect& rect) {
    mFrame = rect;
}

std::unique_ptr<cGraphicObject> cGraphicObject::CreateFeedbackObject() const {
    return nullptr;
}

// The two directions are handled separately, since a drag may cross just one pair of sides.
// UpdateOuterRect takes the smaller and larger side itself, so mOuterRect is the same before and
// after.
void cGraphicObject::NormalizeFrame() {
    if (mFrame.top > mFrame.bottom)
        std::swap(mFrame.top, mFrame.bottom);
    if (mFrame.left > mFrame.right)
        std::swap(mFrame.left, mFrame.right);
}

void cGraphicObject::ToggleSelected() {
    if (IsSelected())
        Deselect();
    else
        Select();
}

// Hit testing and handles read mOuterRect, so a frame set without the last step would still be
// found at its old place. The base does not use the handle.
void cGraphicObject::SetBounds(WORD, const cRect& rect) {
    SetFrameRect(rect);
    NormalizeFrame();
    UpdateOuterRect();
}

void cGraphicObject::ClearFlag0100() {
    mFlags &= static_cast<WORD>(~kFlag0100);
}

void cGraphicObject::Unlock() {
    mFlags &= static_cast<WORD>(~kFlagLocked);
}

void cGraphicObject::ClearFlag0010() {
    mFlags &= static_cast<WORD>(~kFlag0010);
}

void cGraphicObject::ClearHidden() {
    mFlags &= static_cast<WORD>(~kFlagHidden);
}

void cGraphicObject::ClearFrameOnly() {
    mFlags &= static_cast<WORD>(~kFlagFrameOnly);
}

void cGraphicObject::ClearFlag0200() {
    mFlags &= static_cast<WORD>(~kFlag0200);
}

// ---- drag feedback ------------------------------------------------------------------------

void cGraphicObject::TrackShow(WORD value) {
    TrackPaint(value);
}

void cGraphicObject::TrackPaint(WORD) {
    Draw();
}

void cGraphicObject::TrackResizeTo(cPoint point) {
    // The first Draw must come before the change: in frame-only state it erases the outline by
    // repeating it exactly, and with the new geometry it would leave the old outline behind. This
    // relies on the outline being on the pane already.
    Draw();
    ResizeTo(point);
    Draw();
}

void cGraphicObject::TrackEndResizeTo(cPoint point) {
    // Erases the outline and draws no new one, so the final picture is left to the caller. The
    // sides may have crossed during the drag, hence the ordering at the end.
    Draw();
    ResizeTo(point);
    NormalizeFrame();
}

void cGraphicObject::TrackErase(WORD) {
    Draw();
}

namespace {

cPoint DragOffset(const cGraphicObject& object, cPoint point) {
    const cLayoutView* view = object.GetView();
    const cPoint origin = view ? view->GetDragOrigin() : cPoint{};
    return cPoint{point.x - origin.x, point.y - origin.y};
}

} // namespace

void cGraphicObject::TrackMoveTo(cPoint point) {
    Draw();
    // The offset is added to the current frame, not to the saved one, so the drag origin must move
    // on to the last point between calls. With points 10, 15 and 18 the offsets are then 5 and 3;
    // an origin left at 10 would give 5 and 8.
    MoveBy(DragOffset(*this, point));
    Draw();
}

void cGraphicObject::TrackEndMoveTo(cPoint point) {
    Draw();
    MoveBy(DragOffset(*this, point));
}

void cGraphicObject::TrackBegin(WORD) {
    Draw();
    // SaveFrame is virtual, so a subclass can save more than the frame here.
    SaveFrame();
}

void cGraphicObject::TrackResizeToAlt(cPoint point) {
    TrackResizeTo(point);
}

void cGraphicObject::TrackEndResizeToAlt(cPoint point) {
    TrackEndResizeTo(point);
}

void cGraphicObject::TrackBeginHandle(WORD, cPoint) {
    Draw();
    // Assigned directly, so an override of SaveFrame does not run on this path; a subclass that
    // saves more must override this method too.
    mSavedFrame = mFrame;
}

void cGraphicObject::TrackScale(double xFactor, double yFactor, WORD handle) {
    Draw();
    // Reads mSavedFrame, so TrackBegin or TrackBeginHandle has to come first.
    ResizeFromSaved(xFactor, yFactor, handle);
    Draw();
}

void cGraphicObject::TrackEndScale(double xFactor, double yFactor, WORD handle) {
    Draw();
    // SetBounds, called from here, already puts the sides in order, so no NormalizeFrame follows
    // as it does in TrackEndResizeTo.
    ResizeFromSaved(xFactor, yFactor, handle);
}
