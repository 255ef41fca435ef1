/*
 * Fills an owning collection with colours, from the standard set or from a resource list, and
 * finds them by index or by value. Entries are added in source order, so an entry's index is its
 * number in that source.
 */
#include "controls/palettes/color_palette.h"

#include "controls/palettes/color_list.h"

#include <algorithm>

cColorEntry::~cColorEntry() = default;

cColorPalette::cColorPalette(DWORD initialSize)
    : cCollection(Ownership::Owns, std::max<DWORD>(initialSize, 1)) {
    for (WORD k = 0; k < kStandardColorCount; ++k)
        Add(std::make_unique<cColorEntry>(cColor(StandardColor(k))));
}

cColorPalette::cColorPalette(const cResourceModule& module, UINT id)
    : cCollection(Ownership::Owns, 1) {
    const cMultiColorItem list(module, id);
    for (WORD k = 0; k < list.GetCount(); ++k)
        Add(std::make_unique<cColorEntry>(cColor(list.GetColor(k))));
}

cColorPalette::~cColorPalette() = default;

const cColorEntry* cColorPalette::GetEntryAt(DWORD index) const {
    // The bound is tested before At, and the cast relies on the palette holding only cColorEntry
    // objects.
    return index < Count() ? static_cast<const cColorEntry*>(At(index)) : nullptr;
}

const cColor* cColorPalette::GetAt(DWORD index) const {
    const cColorEntry* entry = GetEntryAt(index);
    return entry ? &entry->GetColor() : nullptr;
}

long cColorPalette::IndexOfValue(DWORD value) const {
    for (std::size_t i = 0; i < Count(); ++i)
        if (static_cast<const cColorEntry*>(At(i))->GetColor().GetValue() == value)
            return static_cast<long>(i);
    return -1;
}

long cColorPalette::IndexOf(const cColor& color) const {
    return IndexOfValue(color.GetValue());
}
