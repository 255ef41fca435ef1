/*
 * Reads pattern numbers from a list whose size the constructor has checked, and makes brushes of
 * them.
 */
#include "controls/palettes/pattern_list.h"

#include "controls/palettes/list_bytes.h"

cMultiPatternItem::cMultiPatternItem(const cResourceModule& module, UINT id)
    : cResourceData(module, MAKEINTRESOURCE(kResourceType), id),
      mCount(CountedListSize(Bytes(), 2, kResourceType, id)) {}

cMultiPatternItem::~cMultiPatternItem() = default;

DWORD cMultiPatternItem::GetPattern(WORD index) const {
    return index < mCount ? ReadWord(Bytes(), 2 + std::size_t{index} * 2) : 0;
}

std::unique_ptr<cBrush> cMultiPatternItem::MakeBrush(WORD index) const {
    // Tested here as well, because GetPattern answers 0 for a bad index and a brush would be made
    // of that.
    if (index >= mCount)
        return nullptr;
    return cBrush::cBrushForCell(static_cast<WORD>(GetPattern(index)), StandardColor(8),
                                 StandardColor(0));
}
