/*
 * Gathers a layout's database fields once, in the constructor, into a sorted array, then steps an
 * index through it. First, Last, Next, Previous and FindAt move by way of At, which sets the index
 * only after checking it, so a failed step leaves the cursor in place. The pointers are borrowed
 * from the layout.
 */
#include "layout/model/field_cursor.h"

#include "layout/model/display_field.h"
#include "layout/model/graphic_list.h"
#include "layout/model/text_shape.h"

#include <algorithm>

cFieldCursor::cFieldCursor(const cGraphicList& layout) {
    for (cGraphicObject* object : layout.CollectFieldObjects(0, 0)) {
        auto* field = dynamic_cast<cDisplayField*>(object);
        if (field && field->GetFieldKind() == kFieldKindDatabase)
            mFields.push_back(field);
    }
    // A tab order of 0 means "none given": such fields follow the ordered
    // ones, keeping their places in the list among themselves.
    std::stable_sort(mFields.begin(), mFields.end(),
                     [](const cDisplayField* a, const cDisplayField* b) {
                         const WORD x = a->GetTabOrder(), y = b->GetTabOrder();
                         // Two fields without an order compare as equal both ways, so the stable
                         // sort keeps their list order: tab orders 0, 3, 0, 1 become 1, 3, 0, 0.
                         if (x == 0 || y == 0)
                             return x != 0 && y == 0;
                         return x < y;
                     });
}

cDisplayField* cFieldCursor::Current() const {
    // kNone is the largest size_t, so this one comparison also answers null before the first
    // field.
    return mCurrent < mFields.size() ? mFields[mCurrent] : nullptr;
}

cDisplayField* cFieldCursor::At(std::size_t index) {
    if (index >= mFields.size())
        return nullptr;
    mCurrent = index;
    return mFields[index];
}

cDisplayField* cFieldCursor::First() {
    return At(0);
}

cDisplayField* cFieldCursor::Last() {
    return mFields.empty() ? nullptr : At(mFields.size() - 1);
}

cDisplayField* cFieldCursor::Next() {
    return At(mCurrent == kNone ? 0 : mCurrent + 1);
}

cDisplayField* cFieldCursor::Previous() {
    if (mCurrent == kNone)
        return Last();
    return mCurrent == 0 ? nullptr : At(mCurrent - 1);
}

cDisplayField* cFieldCursor::FindAt(cPoint point) {
    for (std::size_t i = 0; i < mFields.size(); ++i) {
        const cRect frame = mFields[i]->GetFrameRect();
        // Right and bottom are excluded, so a point on an edge shared by two fields finds just
        // one; where frames overlap, the earlier in entry order wins.
        if (point.x >= frame.left && point.x < frame.right && point.y >= frame.top &&
            point.y < frame.bottom)
            return At(i);
    }
    return nullptr;
}

cDisplayField* cFieldCursor::FindFor(const cGraphicObject* object) const {
    // Without the null test, a null `object` would match a field whose FindLabel answers null.
    for (cDisplayField* field : mFields)
        if (field == object || (object && field->FindLabel() == object))
            return field;
    return nullptr;
}

bool cFieldCursor::MoveTo(const cDisplayField* field) {
    auto found = std::find(mFields.begin(), mFields.end(), field);
    if (found == mFields.end())
        return false;
    mCurrent = static_cast<std::size_t>(found - mFields.begin());
    return true;
}
