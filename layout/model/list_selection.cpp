// The graphic list's selection, hit testing, drawing and in-place editing.

#include "layout/model/geometry.h"
#include "layout/model/graphic_list.h"
#include "layout/model/group_shape.h"
#include "layout/model/layout_view.h"
#include "layout/model/list_walk.h"

#include "foundation/persist/font_ref.h"
#include "foundation/persist/registered_font.h"

#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/brush.h"
#include "platform/ostrel/visual/font.h"
#include "platform/ostrel/visual/pen.h"
#include "platform/ostrel/visual/tool_selection.h"

// ---- selecting ------------------------------------------------------------------------

void cGraphicList::DeselectAll() {
    ForEachObject(*this, [](cGraphicObject& o) { o.Deselect(); });
}

void cGraphicList::SelectAll() {
    ForEachObject(*this, [](cGraphicObject& o) { o.Select(); });
}

void cGraphicList::SelectFieldObjects() {
    // Adds to the selection without clearing it, as do the other select methods here; a caller
    // that wants the fields alone calls DeselectAll first.
    ForEachObject(*this, [](cGraphicObject& o) {
        if (o.IsFieldObject())
            o.Select();
    });
}

void cGraphicList::SelectTextObjects() {
    ForEachObject(*this, [](cGraphicObject& o) {
        // Fields are excluded explicitly because they may report text as well.
        if (o.HasText() && !o.IsFieldObject())
            o.Select();
    });
}

void cGraphicList::SelectShapes() {
    // Types not listed keep their present state; they are not deselected. A new shape type has to
    // be added here to be reached.
    ForEachObject(*this, [](cGraphicObject& o) {
        switch (o.GetObjectType()) {
        case kTypeRect:
        case kTypeRoundRect:
        case kTypeEllipse:
        case kTypeLine:
        case 4:
        case 5:
        case kTypeBitmap:
        case kTypeGroup:
            o.Select();
            break;
        default:
            break;
        }
    });
}

void cGraphicList::SelectInBand(LONG top, LONG bottom, WORD useTop) {
    ForEachObject(*this, [=](cGraphicObject& o) {
        const cRect outer = o.GetOuterRect();
        const LONG y = useTop ? outer.top : outer.bottom;
        // The band includes its top and excludes its bottom, so adjoining bands never both claim
        // an object: with bands 0 to 100 and 100 to 200, an edge at 100 belongs to the second.
        if (top <= y && y < bottom)
            o.Select();
    });
}

void cGraphicList::SelectInBandDeep(LONG top, LONG bottom, WORD useTop) {
    // The same band test as SelectInBand, but through the deep walk, so nested objects are judged
    // by their own edges, whatever becomes of the object that holds them.
    ForEachObjectDeep(*this, [=](cGraphicObject& o) {
        const cRect outer = o.GetOuterRect();
        const LONG y = useTop ? outer.top : outer.bottom;
        if (top <= y && y < bottom)
            o.Select();
    });
}

void cGraphicList::ToggleInRect(const cRect& rect) {
    // Counts only objects that this call newly selects, not those selected before or switched off.
    WORD selected = 0;
    cGraphicObject* chosen = nullptr;
    for (cGraphicObject* o = Last(); o != GetHead(); o = o->PrevObject()) {
        // The plain rectangle comparison comes first and spares the object's own, finer test for
        // everything that lies elsewhere.
        if (!RectsIntersect(o->GetOuterRect(), rect) || !o->HitTest(rect))
            continue;
        if (o->IsSelected()) {
            o->Deselect();
        } else {
            o->Select();
            ++selected;
            chosen = o;
        }
    }
    if (!GetView())
        return;
    // One newly selected object shows its attachment, even if others were deselected in the same
    // pass. If it has none, the status text stays as it was; with no or several new ones it is
    // cleared.
    if (selected == 1) {
        if (const cString* attachment = chosen->GetAttachment())
            GetView()->ShowStatusText(*attachment);
        return;
    }
    GetView()->ShowStatusText(cString());
}

namespace {

// Selects the object after the first selected one in the walk's direction,
// wrapping at the end and passing over hidden objects; with nothing
// selected, the first object shown.
void StepSelection(cGraphicList& list, bool forward) {
    cGraphicObject* const first = forward ? list.First() : list.Last();
    // The ends differ by direction: forward stops at the object that answers IsLast, backward at
    // the list head. Neither is visited, so neither can be selected.
    const auto atEnd = [&list, forward](const cGraphicObject* o) {
        return forward ? o->IsLast() : o == list.GetHead();
    };
    const auto step = [forward](const cGraphicObject* o) {
        return forward ? o->NextObject() : o->PrevObject();
    };
    cGraphicObject* selected = nullptr;
    // With several objects selected, the first one met in the walk's direction is the start: the
    // earliest going forward, the latest going backward.
    for (cGraphicObject* o = first; !atEnd(o); o = step(o))
        if (o->IsSelected()) {
            selected = o;
            break;
        }
    if (!selected) {
        for (cGraphicObject* o = first; !atEnd(o); o = step(o))
            if (!o->IsHidden()) {
                o->Select();
                return;
            }
        return;
    }
    // Clearing comes after the start was found, as the search depends on the old selection. From
    // here on exactly one object ends up selected.
    list.DeselectAll();
    cGraphicObject* o = selected;
    // Steps at least once and ends at a shown object or back at the start, so it also ends when
    // all are hidden; the start is then selected again. With A, hidden B and C, going forward
    // leads from A to C, and from C around to A.
    do {
        o = step(o);
        if (atEnd(o))
            o = first;
    } while (o->IsHidden() && o != selected);
    o->Select();
}

} // namespace

void cGraphicList::SelectNext() {
    StepSelection(*this, true);
}

void cGraphicList::SelectPrevious() {
    StepSelection(*this, false);
}

void cGraphicList::CopySelectionState(const cGraphicList& other) {
    // Objects are matched by position alone, so both lists should hold the same sequence. The walk
    // ends with the shorter list, and further objects here keep their state.
    cGraphicObject* mine = First();
    cGraphicObject* theirs = other.First();
    for (; !mine->IsLast() && !theirs->IsLast();
         mine = mine->NextObject(), theirs = theirs->NextObject()) {
        if (theirs->IsSelected())
            mine->Select();
        else
            mine->Deselect();
    }
}

WORD cGraphicList::CountSelected() const {
    // Counts by the plain walk, so it can differ from the size of a deep CollectSelection.
    WORD count = 0;
    ForEachObject(*this, [&count](cGraphicObject& o) {
        if (o.IsSelected())
            ++count;
    });
    return count;
}

// Locked objects are left out unless includeLocked is set. The pointers come in walk order and
// remain the list's property.
cGraphicObjectArray cGraphicList::CollectSelection(WORD deep, WORD includeLocked) const {
    cGraphicObjectArray found;
    const auto take = [&](cGraphicObject& o) {
        if (o.IsSelected() && (includeLocked || !o.IsLocked()))
            found.push_back(&o);
    };
    if (deep)
        ForEachObjectDeep(*this, take);
    else
        ForEachObject(*this, take);
    return found;
}

cRect cGraphicList::GetBounds() const {
    cRect bounds;
    bool any = false;
    ForEachObject(*this, [&](cGraphicObject& o) {
        // The first object supplies its rectangle directly, so the default rectangle never enters
        // the union. An empty list returns that default.
        bounds = any ? BoundsUnion(bounds, o.GetOuterRect()) : o.GetOuterRect();
        any = true;
    });
    return bounds;
}

// As GetBounds, for selected objects, locked ones included; with nothing selected the default
// rectangle comes back, so callers should know that a selection exists.
cRect cGraphicList::GetSelectionBounds() const {
    cRect bounds;
    bool any = false;
    ForEachObject(*this, [&](cGraphicObject& o) {
        if (!o.IsSelected())
            return;
        bounds = any ? BoundsUnion(bounds, o.GetOuterRect()) : o.GetOuterRect();
        any = true;
    });
    return bounds;
}

WORD cGraphicList::GetSelectionStyleEx(cDrawingAttributes& attributes,
                                       std::unique_ptr<cRegisteredFont>& font) const {
    // The shallowest selected object supplies the values: deeper ones are
    // only looked at while none was found above them.
    int foundDepth = -1;
    bool fontFound = false;
    int fontDepth = -1;
    // Attributes and font are tracked separately and may come from different objects: with a
    // selected shape without a font at depth 0 and a selected text at depth 1, the shape gives the
    // attributes and the text the font.
    ForEachObjectDeepWithDepth(*this, [&](cGraphicObject& o, int depth) {
        if (!o.IsSelected())
            return;
        // Being strict, the comparison keeps the first object in walk order among those of equal
        // depth.
        if (foundDepth < 0 || depth < foundDepth) {
            attributes = o.GetDrawingAttributes();
            foundDepth = depth;
        }
        if (const cFontRef* ref = o.GetFontRef())
            if (!fontFound || depth < fontDepth)
                if (const cRegisteredFont* shared = ref->GetFont()) {
                    // The caller gets a copy of its own, so changing it does not touch the font
                    // the object refers to.
                    font = std::make_unique<cRegisteredFont>(*shared);
                    fontFound = true;
                    fontDepth = depth;
                }
    });
    // The result tells only whether something was selected. It can be 1 while font is still as the
    // caller passed it, so the font needs its own check.
    return foundDepth >= 0 ? 1 : 0;
}

WORD cGraphicList::GetSelectionStyle(cDrawingAttributes& attributes) const {
    // Receives a font that the caller did not ask for and is dropped on return.
    std::unique_ptr<cRegisteredFont> font;
    return GetSelectionStyleEx(attributes, font);
}

// Follows the font rule of GetSelectionStyleEx but reports on the font itself: a selection in
// which no object has a font returns 0 here and 1 there.
WORD cGraphicList::GetSelectionFont(std::unique_ptr<cRegisteredFont>& font) const {
    bool found = false;
    int fontDepth = -1;
    ForEachObjectDeepWithDepth(*this, [&](cGraphicObject& o, int depth) {
        if (!o.IsSelected())
            return;
        if (const cFontRef* ref = o.GetFontRef())
            if (!found || depth < fontDepth)
                if (const cRegisteredFont* shared = ref->GetFont()) {
                    font = std::make_unique<cRegisteredFont>(*shared);
                    found = true;
                    fontDepth = depth;
                }
    });
    return found ? 1 : 0;
}

// ---- hit testing ------------------------------------------------------------------------

cGraphicObject* cGraphicList::HitTest(WORD& handle, cPoint point) {
    // Handles of selected objects are tried before any object's body, so a handle can still be
    // grasped when another object lies over it. A hit here leaves the status text alone.
    for (cGraphicObject* o = Last(); o != GetHead(); o = o->PrevObject()) {
        if (!o->IsSelected())
            continue;
        if (const WORD code = o->HitHandle(point)) {
            handle = code;
            return o;
        }
    }
    // From here on the caller sees "no handle", both for a hit on a body and for a miss with its
    // null result.
    handle = kHandleNone;
    const cRect at{point.x, point.y, point.x, point.y};
    // Runs from last to first because DrawObjectsInRect paints from first to last: where objects
    // overlap, the one painted on top is hit.
    for (cGraphicObject* o = Last(); o != GetHead(); o = o->PrevObject()) {
        if (!o->HitTest(at))
            continue;
        if (GetView()) {
            const cString* attachment = o->GetAttachment();
            // An object without an attachment clears the status text, so the text of an object hit
            // earlier does not linger.
            GetView()->ShowStatusText(attachment ? *attachment : cString());
        }
        return o;
    }
    return nullptr;
}

// ---- drawing ------------------------------------------------------------------------------

void cGraphicList::InvalidateSelection() {
    if (!GetView())
        return;
    ForEachObject(*this, [this](cGraphicObject& o) {
        // The rectangle is widened before it is invalidated, so a margin around the object is
        // repainted too.
        if (o.IsSelected())
            GetView()->InvalidateLayoutRect(InflatedBy3(o.GetOuterRect()), 1);
    });
}

void cGraphicList::DrawObjectsInRect(const cRect& rect) {
    // The list order is the painting order, with later objects covering earlier ones; HitTest
    // relies on this.
    ForEachObject(*this, [&rect](cGraphicObject& o) {
        if (RectsIntersect(o.GetOuterRect(), rect))
            o.Draw();
    });
}

void cGraphicList::DrawSelectionHandles() {
    if (!GetView())
        return;
    cPen pen(1, StandardColor(1), kColorNone, kPenSolid);
    // The selection lasts for this scope and must cover the walk below. The pen is declared first
    // so that it is destroyed only after it has been deselected.
    cToolSelection selection(*GetView(), pen);
    ForEachObject(*this, [this](cGraphicObject& o) {
        if (o.IsSelected() && !o.IsFrameOnly())
            o.DrawHandles(*GetView());
    });
}

void cGraphicList::DrawDragFrame(cGraphicObject* feedback) {
    if (GetView()) {
        // Drawing in XOR mode means that the same frame drawn twice vanishes. The tracking methods
        // rely on it: one call shows the frame, and the next with unchanged bounds removes it.
        cPenModeSelection mode(*GetView(), kDrawModeXorPen);
        cBrush brush(kColorNone);
        cPen pen(1, StandardColor(1), kColorNone, kPenSolid);
        cToolSelection brushSelection(*GetView(), brush);
        cToolSelection penSelection(*GetView(), pen);
        // The bounds are computed anew on each call, so a frame must be removed before the objects
        // move or change size; afterwards the old rectangle is no longer known.
        GetView()->DrawRect(GetSelectionBounds());
    }
    if (feedback)
        feedback->Draw();
}

std::unique_ptr<cGraphicList> cGraphicList::CreateFeedbackList() const {
    auto feedback = std::make_unique<cGraphicList>(GetView());
    ForEachObject(*this, [&feedback](cGraphicObject& o) {
        if (!IsSelectedUnlocked(o))
            return;
        if (std::unique_ptr<cGraphicObject> copy = o.CreateFeedbackObject())
            feedback->Append(std::move(copy));
    });
    return feedback;
}

// ---- drag feedback over a feedback list -------------------------------------------------

void cGraphicList::TrackErase(WORD value, cGraphicObject* feedback) {
    // With many objects selected, one common frame stands for them all, and drawing it again takes
    // it off the screen. Otherwise the object draws and erases its own feedback.
    if (HasManySelected(*this)) {
        DrawDragFrame(feedback);
        return;
    }
    ForEachSelectedUnlocked(*this, [value](cGraphicObject& o) { o.TrackErase(value); });
}

void cGraphicList::TrackMoveTo(cPoint point, cGraphicObject* feedback) {
    if (HasManySelected(*this)) {
        // The order matters: remove the frame at the old bounds, move the objects, draw it at the
        // new ones. Moving first would leave the old frame on the screen.
        DrawDragFrame(feedback);
        const cPoint origin = GetView() ? GetView()->GetDragOrigin() : cPoint{};
        // The offset counts from the view's drag origin: from 100,100 to the point 110,105 it is
        // 10,5. Without a view the origin is 0,0. A single object gets the point itself and works
        // out its own move.
        const cPoint offset{point.x - origin.x, point.y - origin.y};
        ForEachSelectedUnlocked(*this, [offset](cGraphicObject& o) { o.MoveBy(offset); });
        DrawDragFrame(feedback);
        return;
    }
    ForEachSelectedUnlocked(*this, [point](cGraphicObject& o) { o.TrackMoveTo(point); });
}

void cGraphicList::TrackEndMoveTo(cPoint point, cGraphicObject* feedback) {
    // The objects were already moved by TrackMoveTo, so only the frame is left to remove and the
    // point is not used.
    if (HasManySelected(*this)) {
        DrawDragFrame(feedback);
        return;
    }
    ForEachSelectedUnlocked(*this, [point](cGraphicObject& o) { o.TrackEndMoveTo(point); });
}

void cGraphicList::TrackBegin(WORD value) {
    // Has no common-frame case: each selected, unlocked object gets the call, however many there
    // are. The two alternative resize methods below work the same way.
    ForEachSelectedUnlocked(*this, [value](cGraphicObject& o) { o.TrackBegin(value); });
}

void cGraphicList::TrackResizeToAlt(cPoint point) {
    ForEachSelectedUnlocked(*this, [point](cGraphicObject& o) { o.TrackResizeToAlt(point); });
}

void cGraphicList::TrackEndResizeToAlt(cPoint point) {
    ForEachSelectedUnlocked(*this, [point](cGraphicObject& o) { o.TrackEndResizeToAlt(point); });
}

void cGraphicList::TrackBeginHandle(WORD handle, cPoint point, cGraphicObject* feedback) {
    if (HasManySelected(*this)) {
        DrawDragFrame(feedback);
        // Stores each object's starting frame for ResizeFromSaved, so with many selected this call
        // has to come before the first TrackScale.
        ForEachSelectedUnlocked(*this, [](cGraphicObject& o) { o.SaveFrame(); });
        return;
    }
    ForEachSelectedUnlocked(*this, [=](cGraphicObject& o) { o.TrackBeginHandle(handle, point); });
}

void cGraphicList::TrackScale(double xFactor, double yFactor, WORD handle,
                              cGraphicObject* feedback) {
    if (HasManySelected(*this)) {
        DrawDragFrame(feedback);
        // The sizes are worked out from the saved frames and not from the previous step, so the
        // factors are measured from the start of the drag and rounding does not add up from one
        // step to the next.
        ForEachSelectedUnlocked(
            *this, [=](cGraphicObject& o) { o.ResizeFromSaved(xFactor, yFactor, handle); });
        DrawDragFrame(feedback);
        return;
    }
    ForEachSelectedUnlocked(*this,
                            [=](cGraphicObject& o) { o.TrackScale(xFactor, yFactor, handle); });
}

void cGraphicList::TrackEndScale(double xFactor, double yFactor, WORD handle,
                                 cGraphicObject* feedback) {
    if (HasManySelected(*this)) {
        // The sizes set by the last TrackScale stand; the factors passed here matter only to a
        // single object.
        DrawDragFrame(feedback);
        return;
    }
    ForEachSelectedUnlocked(*this,
                            [=](cGraphicObject& o) { o.TrackEndScale(xFactor, yFactor, handle); });
}

// ---- editing in place ---------------------------------------------------------------------

void cGraphicList::SetEditObject(cGraphicObject* object) {
    // The old object ends its edit before the new one begins, so two are never in edit at once.
    // Null just ends the edit. Only a pointer is kept, so it must be reset before the object is
    // deleted.
    if (mEditObject)
        mEditObject->EndEdit(0);
    mEditObject = object;
    if (mEditObject)
        mEditObject->BeginEdit();
}

cGraphicObject* cGraphicList::GetEditObject() const {
    // A suspended object is still returned, so a result that is not null does not prove that
    // editing is active.
    return mEditObject;
}

void cGraphicList::SuspendEdit(WORD keep) {
    if (!mEditObject) {
        // With nothing to suspend, the flag is cleared so that a later ResumeEdit has no effect.
        mEditSuspended = 0;
        return;
    }
    if (keep) {
        // Keeping holds on to the pointer and sets the flag, which is what ResumeEdit needs to
        // begin again; the other branch gives up both.
        mEditObject->EndEdit(1);
        mEditSuspended = 1;
    } else {
        mEditObject->EndEdit(0);
        mEditObject = nullptr;
        mEditSuspended = 0;
    }
}

void cGraphicList::ResumeEdit() {
    if (mEditSuspended == 1 && mEditObject)
        mEditObject->BeginEdit();
    // Cleared in either case, so each suspension is resumed at most once and a second call does
    // not begin the edit anew.
    mEditSuspended = 0;
}

void cGraphicList::ApplyEdit() {
    // The object remains the edit object afterwards; ending the edit is left to SetEditObject or
    // SuspendEdit.
    if (mEditObject)
        mEditObject->ApplyEdit();
}
