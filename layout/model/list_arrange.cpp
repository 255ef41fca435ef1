// The graphic list's arranging: alignment, spacing, the grid, drawing
// order, grouping, locking, resizing and the attributes of the selection.

#include "layout/model/geometry.h"
#include "layout/model/graphic_list.h"
#include "layout/model/group_shape.h"
#include "layout/model/layout_view.h"
#include "layout/model/list_walk.h"

#include "platform/win/windows.h"

#include <cstdint>

namespace {

// Calls step(object) for each selected top-level object, locked or not.
template <class Step> void EachSelected(const cGraphicList& list, Step step) {
    // Walks all objects rather than using ForEachSelectedUnlocked, because unlocking has to reach
    // the locked ones.
    ForEachObject(list, [&step](cGraphicObject& o) {
        if (o.IsSelected())
            step(o);
    });
}

// The move that aligns the edge or centre of [low, high) with [sLow, sHigh):
// code 1 the low edges, 2 the centres, 3 the high edges; 0 for any other.
LONG AlignOffset(WORD code, LONG sLow, LONG sHigh, LONG low, LONG high) {
    switch (code) {
    case 1:
        return sLow - low;
    case 2:
        // An arithmetic shift: the halving rounds toward minus infinity.
        return (((sHigh - sLow) - (high - low)) >> 1) + sLow - low;
    case 3:
        return sHigh - high;
    default:
        return 0;
    }
}

// (value - from) * to / over + base in 64 bits: the products of layout
// coordinates can pass 32 bits.
LONG Scaled(LONG value, LONG from, LONG to, LONG over, LONG base) {
    // Scaled(30, 10, 50, 100, 5) is 20 * 50 / 100 + 5 = 15. The division drops the fraction, and
    // over must not be zero.
    return static_cast<LONG>(static_cast<std::int64_t>(value - from) * to / over) + base;
}

// Puts `object` before the object before it.
void StepBack(cGraphicList& list, cGraphicObject* object) {
    // In A, B, C, stepping C back finds A and gives A, C, B. The object must not be the first one,
    // since nothing lies before the head sentinel to insert after.
    cGraphicObject* before = object->PrevObject()->PrevObject();
    before->InsertAfter(list.UnlinkObject(object));
}

// Puts `object` after the object after it.
void StepForward(cGraphicList& list, cGraphicObject* object) {
    // The successor is looked up before unlinking clears the object's links. It must not be the
    // tail, or the object would end up behind the sentinel.
    cGraphicObject* after = object->NextObject();
    after->InsertAfter(list.UnlinkObject(object));
}

// One pass of tidying over `list` and the member lists of its groups:
// empty groups go, groups of one object give way to that object. Answers
// whether anything changed.
bool TidyPass(cGraphicList& list) {
    bool changed = false;
    cGraphicObject* o = list.First();
    while (!o->IsLast()) {
        // Taken now because o may be destroyed below.
        cGraphicObject* next = o->NextObject();
        auto* group = dynamic_cast<cGroupShape*>(o);
        cGraphicList* members = group ? group->GetMembers() : nullptr;
        if (group && (!members || members->IsEmpty())) {
            list.UnlinkObject(group).reset();
            changed = true;
        } else if (members && members->First()->NextObject()->IsLast()) {
            // The member leaves the group's list before the group is destroyed, as that list would
            // destroy it too. Placed after the group, it holds the group's position once the group
            // is gone.
            std::unique_ptr<cGraphicObject> member = members->UnlinkObject(members->First());
            cGraphicObject* placed = member.get();
            group->InsertAfter(std::move(member));
            list.UnlinkObject(group).reset();
            changed = true;
            // The object that took the group's place is tidied in turn.
            next = placed;
        } else if (members) {
            // The call stands first so that it runs even when changed is already true; the other
            // way round, || would skip the members.
            changed = TidyPass(*members) || changed;
        }
        o = next;
    }
    return changed;
}

} // namespace

// ---- alignment and spacing ---------------------------------------------------------------

void cGraphicList::AlignSelection(WORD vertical, WORD horizontal) {
    // Measured once, before anything moves, so that all objects align to the same box.
    const cRect s = GetSelectionBounds();
    ForEachSelectedUnlocked(*this, [&](cGraphicObject& o) {
        const cRect f = o.GetOuterRect();
        if (vertical >= 1 && vertical <= 3)
            o.MoveBy(cPoint{0, AlignOffset(vertical, s.top, s.bottom, f.top, f.bottom)});
        // The rectangle f is still good after the vertical move, which changes no horizontal
        // coordinate.
        if (horizontal >= 1 && horizontal <= 3)
            o.MoveBy(cPoint{AlignOffset(horizontal, s.left, s.right, f.left, f.right), 0});
    });
}

void cGraphicList::SpaceEvenly(WORD horizontal) {
    const cRect s = GetSelectionBounds();
    const LONG span = horizontal ? s.right - s.left : s.bottom - s.top;
    const LONG start = horizontal ? s.left : s.top;
    cGraphicObjectArray objects = CollectSelection(0, 0);
    const LONG n = static_cast<LONG>(objects.size());
    // One object has no gap to set, and n - 1 would make the division below divide by zero.
    if (n <= 1)
        return;
    const auto low = [horizontal](const cGraphicObject* o) {
        const cRect r = o->GetOuterRect();
        return horizontal ? r.left : r.top;
    };
    const auto size = [horizontal](const cGraphicObject* o) {
        const cRect r = o->GetOuterRect();
        return horizontal ? r.right - r.left : r.bottom - r.top;
    };
    LONG total = 0;
    for (const cGraphicObject* o : objects)
        total += size(o);
    // Three objects of 20 in a span of 100 leave 40 for two gaps, so they start at 0, 40 and 80
    // from the start. The division truncates: a span of 101 also gives 20, and an overlap smaller
    // than n - 1 units counts as a gap of 0.
    const LONG gap = (span - total) / (n - 1);
    // The objects do not fit side by side. Nothing has moved yet, so the layout stays as it was.
    if (gap < 0) {
        MessageBeep(0);
        return;
    }
    LONG pos = start;
    while (!objects.empty()) {
        // Picks the remaining object with the lowest edge, which is the topmost one when spacing
        // vertically. The strict comparison lets the earlier in the array win a tie.
        auto leftmost = objects.begin();
        for (auto it = objects.begin(); it != objects.end(); ++it)
            if (low(*it) < low(*leftmost))
                leftmost = it;
        cGraphicObject* o = *leftmost;
        const LONG shift = pos - low(o);
        o->MoveBy(horizontal ? cPoint{shift, 0} : cPoint{0, shift});
        pos += size(o) + gap;
        // Only the array's pointer goes; the object stays in the list.
        objects.erase(leftmost);
    }
}

// ---- the grid -------------------------------------------------------------------------------

void cGraphicList::SnapSelectionToGrid() {
    if (!GetView())
        return;
    ForEachSelectedUnlocked(*this, [this](cGraphicObject& o) {
        const cRect outer = o.GetOuterRect();
        cPoint q{outer.left, outer.top};
        GetView()->SnapToGrid(q, 1);
        // The object moves by the distance its top left corner was snapped, so its size is kept: a
        // corner taken from (13, 18) to (12, 16) moves it by (-1, -2).
        o.MoveBy(cPoint{q.x - outer.left, q.y - outer.top});
    });
}

void cGraphicList::SnapPointToGrid(cPoint& point) const {
    const cPoint resolution = GetView() ? GetView()->GetResolution() : DisplayResolution();
    double rx = resolution.x;
    double ry = resolution.y;
    // There are 2.54 centimetres to the inch, so a resolution of 96 per inch becomes about 37.8
    // per centimetre.
    if (mGrid.metricUnits == 1) {
        rx /= 2.54;
        ry /= 2.54;
    }
    // Zero divisions count as one, which keeps the spacing finite.
    const WORD divisions = mGrid.divisions < 1 ? 1 : mGrid.divisions;
    const double sx = rx / divisions;
    const double sy = ry / divisions;
    // Adding half a step before truncating picks the nearest line: with a step of 24, 35 gives 47
    // / 24, so 1 and 24, while 40 gives 52 / 24, so 2 and 48. A fractional step loses its fraction
    // in the outer cast.
    point.x = static_cast<LONG>(static_cast<LONG>((point.x + sx / 2) / sx) * sx);
    point.y = static_cast<LONG>(static_cast<LONG>((point.y + sy / 2) / sy) * sy);
}

// ---- moving and resizing ----------------------------------------------------------------------

void cGraphicList::MoveSelectionBy(cPoint offset) {
    ForEachSelectedUnlocked(*this, [offset](cGraphicObject& o) { o.MoveBy(offset); });
}

void cGraphicList::ResizeSelectionTo(const cRect& target) {
    const cRect s = GetSelectionBounds();
    const LONG sw = s.right - s.left;
    // A selection of no width has no ratio to keep.
    if (sw == 0)
        return;
    const LONG tw = target.right - target.left;
    ForEachSelectedUnlocked(*this, [&](cGraphicObject& o) {
        const cRect f = o.GetFrameRect();
        // Both axes use the ratio of the widths, so proportions are kept and the target's height
        // plays no part. Scaling edges rather than sizes keeps edges that coincided together after
        // rounding. With widths 100 and 50, an edge 20 from the selection's left lands 10 from the
        // target's left.
        const cRect placed{Scaled(f.left, s.left, tw, sw, target.left),
                           Scaled(f.top, s.top, tw, sw, target.top),
                           Scaled(f.right, s.left, tw, sw, target.left),
                           Scaled(f.bottom, s.top, tw, sw, target.top)};
        o.SetBounds(kHandleNone, placed);
    });
}

void cGraphicList::ScaleAll(double factor) {
    ForEachObject(*this, [factor](cGraphicObject& o) {
        // Scales every top-level object, selected or not, about the origin of the coordinates, so
        // positions change along with sizes. The casts truncate: 15 at a factor of 0.5 becomes 7.
        const cRect f = o.GetFrameRect();
        o.SetBounds(kHandleNone,
                    cRect{static_cast<LONG>(f.left * factor), static_cast<LONG>(f.top * factor),
                          static_cast<LONG>(f.right * factor),
                          static_cast<LONG>(f.bottom * factor)});
    });
}

void cGraphicList::RotateSelection(WORD direction) {
    ForEachSelectedUnlocked(*this, [direction](cGraphicObject& o) {
        o.Rotate(cPoint{-1, -1}, direction);
    });
}

void cGraphicList::ResizeSelectionFromSaved(double xFactor, double yFactor, WORD handle) {
    ForEachSelectedUnlocked(*this, [=](cGraphicObject& o) {
        // The frame is saved first because ResizeFromSaved works from the saved one, not from an
        // earlier state.
        o.SaveFrame();
        o.ResizeFromSaved(xFactor, yFactor, handle);
    });
}

// ---- drawing order ------------------------------------------------------------------------------

void cGraphicList::SendToBack() {
    cGraphicObject* before = nullptr;
    std::unique_ptr<cGraphicList> cut;
    CutSelection(before, cut);
    // With nothing to cut the pointer stays null, and InsertListAfter would dereference it.
    // Otherwise the cut objects keep their order: A, b, C, d with b and d selected becomes b, d,
    // A, C.
    if (cut && !cut->IsEmpty())
        InsertListAfter(GetHead(), cut);
}

void cGraphicList::BringToFront() {
    cGraphicObject* before = nullptr;
    std::unique_ptr<cGraphicList> cut;
    CutSelection(before, cut);
    // Last is asked after the cut, so it is an object that stayed, or the head sentinel when
    // everything was cut.
    if (cut && !cut->IsEmpty())
        InsertListAfter(Last(), cut);
}

void cGraphicList::MoveSelectionBackward() {
    cGraphicObject* o = First();
    // A selected run at the very start has nowhere to go and is skipped. After it comes an
    // unselected object, so each object stepped back below has a real object before it.
    while (!o->IsLast() && o->IsSelected())
        o = o->NextObject();
    while (!o->IsLast()) {
        // Read before the step, so a moved object is not met twice. Selected neighbours keep their
        // order: A, b, c becomes b, A, c and then b, c, A.
        cGraphicObject* next = o->NextObject();
        if (IsSelectedUnlocked(*o))
            StepBack(*this, o);
        o = next;
    }
}

void cGraphicList::MoveSelectionForward() {
    cGraphicObject* o = Last();
    // The mirror of MoveSelectionBackward: the selected run at the end stays, and the walk goes
    // from the end to the start. In an empty list Last is the head, so neither loop runs.
    while (o != GetHead() && o->IsSelected())
        o = o->PrevObject();
    while (o != GetHead()) {
        cGraphicObject* prev = o->PrevObject();
        if (IsSelectedUnlocked(*o))
            StepForward(*this, o);
        o = prev;
    }
}

// ---- groups ------------------------------------------------------------------------------------

void cGraphicList::GroupSelection() {
    int nesting = 0;
    ForEachSelectedUnlocked(*this, [&nesting](cGraphicObject& o) {
        if (const auto* group = dynamic_cast<const cGroupShape*>(&o))
            nesting = std::max(nesting, group->GetNesting());
    });
    // A layout with groups nested deeper could not be read back.
    if (nesting + 1 > kMaxGroupNesting) {
        MessageBeep(0);
        return;
    }
    cGraphicObject* before = nullptr;
    std::unique_ptr<cGraphicList> members;
    CutSelection(before, members);
    if (!members || members->IsEmpty())
        return;
    members->SetAlternateSelection(mAlternateSelection);
    // The members give up their own selection; the group is selected in their place.
    members->DeselectAll();
    // The bounds are taken before members is moved into the group below.
    auto group =
        std::make_unique<cGroupShape>(this, DefaultDrawingAttributes(), members->GetBounds());
    group->SetMembers(std::move(members));
    group->SetOwner(this);
    group->Select();
    // The cut left before at the object preceding the last one selected, so the group takes that
    // place: A, b, C, d becomes A, C, group.
    before->InsertAfter(std::move(group));
}

void cGraphicList::UngroupSelection() {
    cGraphicObject* o = First();
    while (!o->IsLast()) {
        // This is the object after the group, so released members are not visited: a group inside
        // the group stays a group.
        cGraphicObject* next = o->NextObject();
        auto* group = dynamic_cast<cGroupShape*>(o);
        if (group && IsSelectedUnlocked(*group)) {
            cGraphicObject* before = group->PrevObject();
            // Taking the member list out first keeps it alive when the group is destroyed on the
            // next line.
            std::unique_ptr<cGraphicList> members = group->SetMembers(nullptr);
            UnlinkObject(group).reset();
            if (members) {
                members->SetAlternateSelection(mAlternateSelection);
                members->SelectAll();
                InsertListAfter(before, members);
            }
        }
        o = next;
    }
}

void cGraphicList::TidyGroups() {
    // Tidying members can leave their group empty or with one object after it was tested, so
    // passes repeat. A group of two empty groups loses both in the first pass and goes itself in
    // the second. Each change destroys a group, so the loop ends.
    while (TidyPass(*this)) {
    }
}

// ---- states of the selection -----------------------------------------------------------------

void cGraphicList::LockSelection() {
    EachSelected(*this, [](cGraphicObject& o) { o.Lock(); });
}

void cGraphicList::UnlockSelection() {
    EachSelected(*this, [](cGraphicObject& o) { o.Unlock(); });
}

// Like locking, this and ClearFrameOnlyOfSelection also apply to locked objects, unlike the
// attribute setters further down.
void cGraphicList::SetFrameOnlyOfSelection() {
    EachSelected(*this, [](cGraphicObject& o) { o.SetFrameOnly(); });
}

void cGraphicList::ClearFrameOnlyOfSelection() {
    EachSelected(*this, [](cGraphicObject& o) { o.ClearFrameOnly(); });
}

// ---- attributes of the selection
// -----------------------------------------------------------------

void cGraphicList::SetFillColourOfSelection(DWORD colour) {
    // This and the setters below pass the value on as it comes; each object's own setter applies
    // it.
    ForEachSelectedUnlocked(*this, [colour](cGraphicObject& o) { o.SetFillColour(colour); });
}

void cGraphicList::SetFillPatternOfSelection(WORD pattern) {
    ForEachSelectedUnlocked(*this, [pattern](cGraphicObject& o) { o.SetFillPattern(pattern); });
}

// Captured by reference to avoid a copy; the walk ends before this call returns, so the font
// outlives it.
void cGraphicList::SetFontOfSelection(const cFont& font) {
    ForEachSelectedUnlocked(*this, [&font](cGraphicObject& o) { o.SetFont(font); });
}

void cGraphicList::SetFontFaceOfSelection(const cString& face) {
    ForEachSelectedUnlocked(*this, [&face](cGraphicObject& o) { o.SetFontFace(face); });
}

void cGraphicList::SetFontSizeOfSelection(WORD size) {
    ForEachSelectedUnlocked(*this, [size](cGraphicObject& o) { o.SetFontSize(size); });
}

void cGraphicList::SetFontStyleOfSelection(WORD style) {
    ForEachSelectedUnlocked(*this, [style](cGraphicObject& o) { o.SetFontStyle(style); });
}

void cGraphicList::SetPenColourOfSelection(DWORD colour) {
    ForEachSelectedUnlocked(*this, [colour](cGraphicObject& o) { o.SetPenColour(colour); });
}

void cGraphicList::SetPenStyleOfSelection(WORD style) {
    ForEachSelectedUnlocked(*this, [style](cGraphicObject& o) { o.SetPenStyle(style); });
}

void cGraphicList::SetPenWidthOfSelection(WORD width) {
    ForEachSelectedUnlocked(*this, [width](cGraphicObject& o) { o.SetPenWidth(width); });
}

void cGraphicList::SetTextOptionOfSelection(WORD option) {
    ForEachSelectedUnlocked(*this, [option](cGraphicObject& o) { o.SetTextOption(option); });
}

void cGraphicList::SetSlideOptionsOfSelection(WORD options) {
    ForEachSelectedUnlocked(*this, [options](cGraphicObject& o) { o.SetSlideOptions(options); });
}

void cGraphicList::SetTextColourOfSelection(DWORD colour) {
    ForEachSelectedUnlocked(*this, [colour](cGraphicObject& o) { o.SetTextColour(colour); });
}

void cGraphicList::SetTextFormatOfSelection(WORD format) {
    ForEachSelectedUnlocked(*this, [format](cGraphicObject& o) { o.SetTextFormat(format); });
}
