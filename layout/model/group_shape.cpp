/*
 * Runs most operations on a composite shape by letting the base class handle the group's own frame
 * and state, then repeating the call on each member. The calls are virtual, so a member that is
 * itself a group passes them on in turn. The group's frame is stored apart from its members'
 * frames, so code that moves one must move the other. A group built for streaming starts without a
 * member list, so member walks test for null first.
 */
#include "layout/model/group_shape.h"

#include "layout/model/geometry.h"
#include "layout/model/graphic_list.h"
#include "layout/model/rect_shape.h"

#include "foundation/persist/object_stream.h"

#include "platform/ostrel/visual/pane.h"
#include "platform/ostrel/visual/region.h"

#include <algorithm>

cGroupShape::cGroupShape(cGraphicList* owner, const cDrawingAttributes& attributes,
                         const cRect& frame)
    : cGraphicObject(owner, attributes) {
    mFrame = frame;
    // Copied before normalizing, so the saved frame holds the corners as the caller gave them.
    mSavedFrame = mFrame;
    NormalizeFrame();
    UpdateOuterRect();
    mMembers = std::make_unique<cGraphicList>(owner ? owner->GetView() : nullptr);
}

cGroupShape::cGroupShape(cStreamInit marker) : cGraphicObject(marker) {}

// Defaulted here rather than in the header because deleting the list through unique_ptr needs the
// complete cGraphicList.
cGroupShape::~cGroupShape() = default;

cGroupShape& cGroupShape::Assign(const cGroupShape& source) {
    cGraphicObject::Assign(source);
    mMembers = source.mMembers ? source.mMembers->Clone() : nullptr;
    // The copies must belong to the list that holds this group, which may differ from the source's
    // owner. The walk stops at the object that answers IsLast, without visiting it.
    if (mMembers)
        for (cGraphicObject* m = mMembers->First(); !m->IsLast(); m = m->NextObject())
            m->SetOwner(GetOwner());
    return *this;
}

WORD cGroupShape::GetClassID() const {
    return kClassIdGroupShape;
}

void cGroupShape::Write(cObjectStream& stream) const {
    stream.WriteByte(kShapeVersion);
    WriteBase(stream);
    stream.WriteObject(mMembers.get(), true);
}

// Takes the fields in the order Write puts them; changing one side alone would misread stored
// groups.
void cGroupShape::Read(cObjectStream& stream) {
    stream.ReadByte();
    ReadBase(stream);
    stream.ReadObject(mMembers);
    // The depth can be counted only once the whole member tree has been read, so this check comes
    // last.
    if (GetNesting() > kMaxGroupNesting)
        stream.Refuse("groups are nested too deeply");
}

int cGroupShape::GetNesting() const {
    return 1 + (mMembers ? mMembers->GroupNesting() : 0);
}

void cGroupShape::SaveFrame() {
    if (mMembers)
        for (cGraphicObject* m = mMembers->First(); !m->IsLast(); m = m->NextObject())
            m->SaveFrame();
    mSavedFrame = mFrame;
}

std::unique_ptr<cGraphicObject> cGroupShape::Clone() const {
    auto copy = std::make_unique<cGroupShape>(GetOwner(), DefaultDrawingAttributes(), mFrame);
    copy->Assign(*this);
    return copy;
}

std::unique_ptr<cRegion> cGroupShape::CreateRegion() const {
    std::unique_ptr<cRegion> region;
    if (!mMembers)
        return region;
    for (cGraphicObject* m = mMembers->First(); !m->IsLast(); m = m->NextObject()) {
        std::unique_ptr<cRegion> part = m->CreateRegion();
        if (!part)
            continue;
        // The first region found becomes the result and later ones are merged into it. Members
        // without a region are skipped, so the result is null if none has one.
        if (!region)
            region = std::move(part);
        else
            region->Combine(*part, kRegionUnion);
    }
    return region;
}

void cGroupShape::DrawShape(cPane& pane) {
    if (IsFrameOnly()) {
        pane.DrawRect(mFrame);
        return;
    }
    if (mMembers)
        for (cGraphicObject* m = mMembers->First(); !m->IsLast(); m = m->NextObject())
            m->Draw(pane);
}

WORD cGroupShape::GetObjectType() const {
    return kTypeGroup;
}

bool cGroupShape::IsGroup() const {
    return true;
}

bool cGroupShape::IsType(WORD typeCode) const {
    return typeCode == kTypeGroup || cGraphicObject::IsType(typeCode);
}

namespace {

// The next pointer is read from the member after the step has run, so a step must not delete the
// member or unlink it.
template <class Step> void EachMember(cGraphicList* members, Step step) {
    if (!members)
        return;
    for (cGraphicObject* m = members->First(); !m->IsLast(); m = m->NextObject())
        step(*m);
}

} // namespace

void cGroupShape::SetFrameOnly() {
    cGraphicObject::SetFrameOnly();
    EachMember(mMembers.get(), [](cGraphicObject& m) { m.SetFrameOnly(); });
}

void cGroupShape::ClearFrameOnly() {
    cGraphicObject::ClearFrameOnly();
    EachMember(mMembers.get(), [](cGraphicObject& m) { m.ClearFrameOnly(); });
}

void cGroupShape::MoveBy(cPoint offset) {
    cGraphicObject::MoveBy(offset);
    EachMember(mMembers.get(), [offset](cGraphicObject& m) { m.MoveBy(offset); });
    UpdateOuterRect();
}

void cGroupShape::Rotate(cPoint centre, WORD direction) {
    // (-1, -1) asks for the shape's own centre. It is resolved here, before the base turns the
    // frame and before the members are called; passed on unchanged, it would make a member line
    // turn about its own centre.
    if (centre.x == -1 && centre.y == -1)
        centre = FrameCentre(mFrame);
    cGraphicObject::Rotate(centre, direction);
    EachMember(mMembers.get(),
               [centre, direction](cGraphicObject& m) { m.Rotate(centre, direction); });
}

void cGroupShape::ResizeFromSaved(double xFactor, double yFactor, WORD handle) {
    cGraphicObject::ResizeFromSaved(xFactor, yFactor,
                                    handle == 5 || handle == 6 ? kHandleBottomRight : handle);
}

void cGroupShape::SetOwner(cGraphicList* owner) {
    cGraphicObject::SetOwner(owner);
    EachMember(mMembers.get(), [owner](cGraphicObject& m) { m.SetOwner(owner); });
}

void cGroupShape::ResizeTo(cPoint point) {
    mFrame.right = point.x;
    mFrame.bottom = point.y;
    EachMember(mMembers.get(), [point](cGraphicObject& m) { m.ResizeTo(point); });
    UpdateOuterRect();
}

// This and the other attribute setters below do not call the base class, so the group's own
// attributes stay as they were and only the members change.
void cGroupShape::SetFillColour(DWORD colour) {
    EachMember(mMembers.get(), [colour](cGraphicObject& m) { m.SetFillColour(colour); });
}

void cGroupShape::SetFillPattern(WORD pattern) {
    EachMember(mMembers.get(), [pattern](cGraphicObject& m) { m.SetFillPattern(pattern); });
}

void cGroupShape::SetFont(const cFont& font) {
    EachMember(mMembers.get(), [&font](cGraphicObject& m) { m.SetFont(font); });
}

void cGroupShape::SetPenColour(DWORD colour) {
    EachMember(mMembers.get(), [colour](cGraphicObject& m) { m.SetPenColour(colour); });
}

void cGroupShape::SetPenStyle(WORD style) {
    EachMember(mMembers.get(), [style](cGraphicObject& m) { m.SetPenStyle(style); });
}

void cGroupShape::SetPenWidth(WORD width) {
    EachMember(mMembers.get(), [width](cGraphicObject& m) { m.SetPenWidth(width); });
}

void cGroupShape::SetTextOption(WORD option) {
    EachMember(mMembers.get(), [option](cGraphicObject& m) { m.SetTextOption(option); });
}

void cGroupShape::SetTextColour(DWORD colour) {
    EachMember(mMembers.get(), [colour](cGraphicObject& m) { m.SetTextColour(colour); });
}

void cGroupShape::SetTextFormat(WORD format) {
    EachMember(mMembers.get(), [format](cGraphicObject& m) { m.SetTextFormat(format); });
}

std::unique_ptr<cGraphicObject> cGroupShape::CreateFeedbackObject() const {
    auto feedback = std::make_unique<cRectShape>(GetOwner(), DefaultDrawingAttributes(), mFrame);
    feedback->SetFlags(GetFlags());
    return feedback;
}

void cGroupShape::SetBounds(WORD handle, const cRect& rect) {
    const cRect old = mFrame;
    const LONG ow = old.right - old.left;
    const LONG oh = old.bottom - old.top;
    const LONG nw = rect.right - rect.left;
    const LONG nh = rect.bottom - rect.top;
    EachMember(mMembers.get(), [&](cGraphicObject& m) {
        const cRect f = m.GetFrameRect();
        cRect placed = f;
        // Along an axis on which the group had no extent the members keep
        // theirs and move with the group's edge: there is nothing to scale.
        if (ow != 0) {
            // Scales the distance from the old left edge by nw / ow, multiplying first in 64 bits
            // so that the product does not overflow a LONG. With an old frame from 100 to 300, a
            // new one from 50 to 150 and a member edge at 150, this gives 50 * 100 / 200 + 50 =
            // 75. The division drops any fraction toward zero.
            placed.left =
                static_cast<LONG>(static_cast<int64_t>(f.left - old.left) * nw / ow) + rect.left;
            placed.right =
                static_cast<LONG>(static_cast<int64_t>(f.right - old.left) * nw / ow) + rect.left;
        } else {
            placed.left = f.left - old.left + rect.left;
            placed.right = f.right - old.left + rect.left;
        }
        if (oh != 0) {
            placed.top =
                static_cast<LONG>(static_cast<int64_t>(f.top - old.top) * nh / oh) + rect.top;
            placed.bottom =
                static_cast<LONG>(static_cast<int64_t>(f.bottom - old.top) * nh / oh) + rect.top;
        } else {
            placed.top = f.top - old.top + rect.top;
            placed.bottom = f.bottom - old.top + rect.top;
        }
        m.SetFrameRect(m.GetSavedFrame());
        m.SetBounds(handle, placed);
    });
    cGraphicObject::SetBounds(handle, rect);
}

cGraphicList* cGroupShape::GetMembers() const {
    return mMembers.get();
}

std::unique_ptr<cGraphicList> cGroupShape::SetMembers(std::unique_ptr<cGraphicList> members) {
    // After the swap the parameter holds the former list, so the caller becomes its owner. The new
    // members' owner is not set here; that takes a SetOwner call.
    std::swap(mMembers, members);
    return members;
}
