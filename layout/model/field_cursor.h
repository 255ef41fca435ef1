#pragma once
// cFieldCursor: walks the fields of a layout that the user types into, in
// entry order: the database fields that are not hidden, those with a tab
// order first by that order, then the others in list order. It keeps a
// current field (none at its start) and finds the field under a point or
// the one an object stands for. The layout must outlive the cursor; a
// cursor is made again whenever its layout changes.

#include "platform/ostrel/visual/rect.h"

#include <cstddef>
#include <vector>

class cDisplayField;
class cGraphicList;
class cGraphicObject;

class cFieldCursor {
public:
    explicit cFieldCursor(const cGraphicList& layout);

    // No current field: the next Next is the first field.
    void Start() { mCurrent = kNone; }
    std::size_t Count() const { return mFields.size(); }
    // The current field, or null.
    cDisplayField* Current() const;
    // Each moves the cursor and answers the field it lands on; null (the
    // cursor left where it was) when there is none that way.
    cDisplayField* First();
    cDisplayField* Last();
    cDisplayField* Next();
    cDisplayField* Previous();
    // The field whose frame holds the point (layout units), made current;
    // null and the cursor unchanged when none does.
    cDisplayField* FindAt(cPoint point);
    // The field that `object` is, or that it is the label of; null when it
    // stands for no field of the cursor. The cursor does not move.
    cDisplayField* FindFor(const cGraphicObject* object) const;
    // Makes the field current when it is one of the cursor's; answers
    // whether it is.
    bool MoveTo(const cDisplayField* field);

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    cDisplayField* At(std::size_t index);

    std::vector<cDisplayField*> mFields;
    std::size_t mCurrent = kNone;
};
