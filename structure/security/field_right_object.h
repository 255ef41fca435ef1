#pragma once
// cFieldRightObject: one field in a group's list of fields: the field's
// name after the picture of its access level in the group. Its state is
// the level as the dialog shows it: 0 full access, 1 read only, 2 none.
// The engine keeps the levels 0, 1 and 3; LevelToState and StateToLevel
// turn one into the other.

#include "query/owner_draw_sort_object.h"

class cFieldRightObject : public cOwnerDrawSortObject {
    OSTREL_DECLARE_CLASS()
public:
    static constexpr WORD kFull = 0;
    static constexpr WORD kReadOnly = 1;
    static constexpr WORD kNone = 2;

    // The entry keeps its own copy of the name; `images` (the three
    // pictures side by side) is shared and must outlive the entry.
    cFieldRightObject(WORD fieldId, const cString& name, const cCellBitmap* images, WORD state);
    ~cFieldRightObject() override;

    WORD GetFieldId() const { return mFieldId; }
    WORD GetState() const { return GetDirection(); }
    void SetState(WORD state) { SetDirection(state); }
    WORD DirectionCount() const override { return 3; }

    // The engine's level of a field as a state: 3, and a 2 it may have kept,
    // are state 2; every other level is kept.
    static WORD LevelToState(BYTE level);
    // The engine's level of a state: state 2 is level 3.
    static BYTE StateToLevel(WORD state);

private:
    WORD mFieldId;
};
