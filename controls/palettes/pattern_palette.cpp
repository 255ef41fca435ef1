/*
 * Copies the pattern numbers of a resource list into owned entries, so the list is needed only
 * during construction.
 */
#include "controls/palettes/pattern_palette.h"

#include "controls/palettes/pattern_list.h"

#include <algorithm>

cPersistRef::~cPersistRef() = default;

cPatternPalette::cPatternPalette(const cResourceModule& module, UINT id)
    : cCollection(Ownership::Owns, 1) {
    const cMultiPatternItem list(module, id);
    for (WORD k = 0; k < list.GetCount(); ++k)
        Add(std::make_unique<cPersistRef>(list.GetPattern(k)));
}

cPatternPalette::cPatternPalette(DWORD initialSize)
    : cCollection(Ownership::Owns, std::max<DWORD>(initialSize, 1)) {}

cPatternPalette::~cPatternPalette() = default;

DWORD cPatternPalette::GetAt(DWORD index) const {
    // The bound is tested before At; the cast relies on every entry being a cPersistRef.
    return index < Count() ? static_cast<const cPersistRef*>(At(index))->GetValue() : 0;
}
