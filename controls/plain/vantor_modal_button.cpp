/*
 * Lets the mouse choose one button of a group and shows the choice before it is final. DoMouseDown
 * takes the capture, DoMouseStillDown moves the down look between the pressed button and the
 * current one, and DoMouseUp has the group make the change. The group holds which button is
 * current while each button holds only its look in mDown, so the two can differ during a press.
 */
#include "controls/plain/vantor_modal_button.h"

#include "controls/plain/picture_cells.h"

#include "platform/ostrel/visual/cell_bitmap.h"
#include "platform/ostrel/visual/dialog_template_item.h"

OSTREL_DEFINE_CLASS(cVantorModalButton, cButton)
OSTREL_DEFINE_CLASS(cModalButtonGroup, cButtonGroup)

namespace {

cVantorModalButton* CurrentOf(const cVantorModalButton* button) {
    auto* group = ObjectCast<cModalButtonGroup>(cButtonGroup::GroupOf(button));
    return group ? group->GetCurrentButton() : nullptr;
}

} // namespace

cVantorModalButton::cVantorModalButton(cVisual* enclosing, cDirector* director,
                                       const cResourceModule* resources, cDialogItemBlock* block)
    : cButton(enclosing, director, resources, block, OwnerDrawnStyle(block)) {
    SetBackColor(kColorNone);
    // Without a bitmap id or resources there is no bitmap: the button keeps its template size and
    // Draw paints nothing.
    if (block && block->params.bitmapId && resources) {
        mBitmap = std::make_unique<cCellBitmap>(*resources, block->params.bitmapId, 1, 5);
        FitToCell(*this, *mBitmap);
    }
}

cVantorModalButton::~cVantorModalButton() = default;

// Changes the look only; a lasting choice has to go through the group's SetCurrent.
void cVantorModalButton::SetDown() {
    mDown = 1;
    Invalidate(nullptr, false);
}

void cVantorModalButton::ClearDown() {
    mDown = 0;
    Invalidate(nullptr, false);
}

WORD cVantorModalButton::CellOfState(WORD state) const {
    return FiveCellPicture(state, mDown != 0);
}

WORD cVantorModalButton::Draw(const cRect&) {
    if (mBitmap)
        mBitmap->DrawCell(*this, CellOfState(GetOwnerDrawState()), cPoint{0, 0});
    return 1;
}

WORD cVantorModalButton::DoMouseDown(const cMouseEvent& event) {
    if (!(event.flags & cMouseEvent::kPrimaryPress))
        return 0;
    if (HitTest(event.where)) {
        mTracking = 1;
        SetCapture(GetHandle());
        mPressedInside = 1;
        // The button down until now is drawn up while this one is pressed.
        if (cVantorModalButton* current = CurrentOf(this); current && current != this)
            current->ClearDown();
    } else {
        mTracking = 0;
    }
    return 0;
}

// With A current and B pressed, the pointer over B shows A up and B down; sliding off B shows B up
// and A down again.
WORD cVantorModalButton::DoMouseStillDown(const cMouseEvent& event) {
    if (!mPressedInside)
        return 0;
    cVantorModalButton* current = CurrentOf(this);
    if (HitTest(event.where) && mTracking) {
        // The current button is cleared first because it may be this very button; in the other
        // order it would end up drawn up.
        if (current)
            current->ClearDown();
        SetDown();
    } else {
        // The same order matters here: if this button is the current one, the second call puts it
        // down again.
        ClearDown();
        if (current)
            current->SetDown();
    }
    return 0;
}

WORD cVantorModalButton::DoMouseUp(const cMouseEvent& event) {
    if (event.button != 1)
        return 0;
    auto* group = ObjectCast<cModalButtonGroup>(cButtonGroup::GroupOf(this));
    // A release outside leaves the group's current button unchanged.
    if (HitTest(event.where) && mTracking && group && group->GetCurrentButton() != this)
        group->SetCurrent(this);
    mTracking = 0;
    ReleaseCapture();
    mPressedInside = 0;
    return 0;
}

// ---- the group -------------------------------------------------------------------------

cModalButtonGroup::cModalButtonGroup(cVisual* enclosing, cDirector* director,
                                     const cResourceModule* resources, cDialogItemBlock* block)
    : cButtonGroup(enclosing, director, resources, block) {}

cModalButtonGroup::~cModalButtonGroup() = default;

cVantorModalButton* cModalButtonGroup::GetCurrentButton() const {
    return ObjectCast<cVantorModalButton>(GetCurrent());
}

WORD cModalButtonGroup::SetCurrent(cVisual* button) {
    cVantorModalButton* current = GetCurrentButton();
    auto* next = ObjectCast<cVantorModalButton>(button);
    if (!current && !next)
        return 0;
    // Being current is not enough to stop here, since a press may have cleared the down look; a
    // current button that is up goes on and is put down again.
    if (current && current == next && current->IsDown())
        return 0;
    if (current)
        current->ClearDown();
    StoreCurrent(next);
    if (next)
        next->SetDown();
    return 1;
}

// Takes the first member with the id. If that member is not a modal button the cast gives null,
// and the group is left without a current button.
WORD cModalButtonGroup::SetCurrentById(WORD id) {
    if (id == 0)
        return SetCurrent(nullptr);
    cVisual* found = nullptr;
    for (cVisual* member : GetMembers())
        if (member->GetId() == id) {
            found = member;
            break;
        }
    return SetCurrent(ObjectCast<cVantorModalButton>(found));
}
