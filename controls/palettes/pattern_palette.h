#pragma once
// cPatternPalette: the fill patterns that the drawing attributes of layouts
// name by index, one cPersistRef each holding a brush pattern number. The
// application's palette is made from pattern list 128 of the resource
// library.

#include "platform/ostrel/collection.h"

#include "platform/win/wintypes.h"

class cResourceModule;

// One 32-bit value of a collection.
class cPersistRef : public cObject {
public:
    explicit cPersistRef(DWORD value) : mValue(value) {}
    ~cPersistRef() override;
    DWORD GetValue() const { return mValue; }

private:
    DWORD mValue;
};

class cPatternPalette : public cCollection {
public:
    // One entry for each pattern of pattern list `id` of the module; a
    // missing or damaged list throws cResourceException.
    cPatternPalette(const cResourceModule& module, UINT id);
    // An empty palette.
    explicit cPatternPalette(DWORD initialSize);
    ~cPatternPalette() override;

    // The pattern number of entry `index`; 0 when there is no such entry.
    DWORD GetAt(DWORD index) const;
};
