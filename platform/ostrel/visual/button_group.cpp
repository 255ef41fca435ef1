/*
 * Handles two layouts of a button group alike: buttons that are the group's children, and siblings
 * lying inside its frame. GetMembers gathers both for the calls that read or change the current
 * button, and GroupOf goes the other way, from a visual to its group. What is current is kept in
 * two places: a checked radio button answers first, and mCurrent serves when none is checked.
 * SetCurrent updates both.
 */
#include "platform/ostrel/visual/button_group.h"

#include "platform/ostrel/visual/button.h"

OSTREL_DEFINE_CLASS(cButtonGroup, cPane)

cButtonGroup::cButtonGroup(cVisual* enclosing, cDirector* director,
                           const cResourceModule* resources, cDialogItemBlock* block)
    : cPane(enclosing, director, resources, block) {
    // No face of its own: it shows its enclosure's.
    if (enclosing)
        SetBackColor(enclosing->GetBackColor());
}

cButtonGroup::~cButtonGroup() = default;

namespace {

// The edges count as inside: for an outer right edge of 100, an inner one of 100 fits and 101 does
// not.
bool Holds(const cRect& outer, const cRect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

} // namespace

std::vector<cVisual*> cButtonGroup::GetMembers() const {
    std::vector<cVisual*> members(GetChildren().begin(), GetChildren().end());
    if (const cVisual* parent = GetParentVisual()) {
        const cRect frame = GetFrame();
        // The group is among its parent's children and its frame holds itself, so it must be
        // skipped here; siblings without a window handle are left out too.
        for (cVisual* sibling : parent->GetChildren())
            if (sibling != this && sibling->GetHandle() && Holds(frame, sibling->GetFrame()))
                members.push_back(sibling);
    }
    return members;
}

cButtonGroup* cButtonGroup::GroupOf(const cVisual* member) {
    if (!member)
        return nullptr;
    const cVisual* parent = member->GetParentVisual();
    if (auto* group = ObjectCast<cButtonGroup>(const_cast<cVisual*>(parent)))
        return group;
    if (!parent)
        return nullptr;
    for (cVisual* sibling : parent->GetChildren())
        if (auto* group = ObjectCast<cButtonGroup>(sibling);
            group && Holds(group->GetFrame(), member->GetFrame()))
            return group;
    return nullptr;
}

cVisual* cButtonGroup::GetCurrent() const {
    for (cVisual* member : GetMembers())
        if (auto* radio = ObjectCast<cRadioButton>(member); radio && radio->IsChecked())
            return radio;
    return ObjectCast<cVisual>(mCurrent.Get());
}

WORD cButtonGroup::SetCurrent(cVisual* button) {
    if (button == GetCurrent())
        return 0;
    // The others are unchecked before the new one is checked; a null button just unchecks every
    // radio button.
    for (cVisual* member : GetMembers())
        if (auto* radio = ObjectCast<cRadioButton>(member); radio && radio != button)
            radio->Uncheck();
    if (auto* radio = ObjectCast<cRadioButton>(button))
        radio->Check();
    StoreCurrent(button);
    return 1;
}

WORD cButtonGroup::SetCurrentById(WORD id) {
    cVisual* found = nullptr;
    if (id != 0)
        for (cVisual* member : GetMembers())
            if (member->GetId() == id) {
                found = member;
                break;
            }
    return SetCurrent(found);
}

void cButtonGroup::RemoveButton(cVisual* button) {
    // Only the stored reference is dropped: a radio button that stays a checked member is still
    // what GetCurrent answers.
    if (button && mCurrent.Get() == button)
        StoreCurrent(nullptr);
}
