/*
 * Keeps the access level as the base entry's direction, so the field id is all the object stores
 * itself. The conversions undo each other for engine levels 0, 1 and 3; an engine level 2 would be
 * written back as 3.
 */
#include "structure/security/field_right_object.h"

OSTREL_DEFINE_CLASS(cFieldRightObject, cOwnerDrawSortObject)

namespace {

// The engine's level of no access.
constexpr BYTE kLevelNone = 3;

} // namespace

cFieldRightObject::cFieldRightObject(WORD fieldId, const cString& name, const cCellBitmap* images,
                                     WORD state)
    : cOwnerDrawSortObject(name, images, cOwnerDrawStrObject::kOwnCopy), mFieldId(fieldId) {
    SetState(state);
}

cFieldRightObject::~cFieldRightObject() = default;

WORD cFieldRightObject::LevelToState(BYTE level) {
    return level == kLevelNone ? kNone : level;
}

BYTE cFieldRightObject::StateToLevel(WORD state) {
    return state == kNone ? kLevelNone : static_cast<BYTE>(state);
}
