/*
 * Checks a colour list's size once, on construction, so that later lookups need only compare the
 * index with the count.
 */
#include "controls/palettes/color_list.h"

#include "controls/palettes/list_bytes.h"

cMultiColorItem::cMultiColorItem(const cResourceModule& module, UINT id)
    : cResourceData(module, MAKEINTRESOURCE(kResourceType), id),
      mCount(CountedListSize(Bytes(), 6, kResourceType, id)) {}

cMultiColorItem::~cMultiColorItem() = default;

DWORD cMultiColorItem::GetColor(WORD index) const {
    if (index >= mCount)
        return 0;
    // Entry 2 starts at byte 14, after the count and two entries of six bytes.
    const std::size_t at = 2 + std::size_t{index} * 6;
    const DWORD red = ReadWord(Bytes(), at) >> 8;
    const DWORD green = ReadWord(Bytes(), at + 2) >> 8;
    const DWORD blue = ReadWord(Bytes(), at + 4) >> 8;
    return blue * 65536 + green * 256 + red;
}
