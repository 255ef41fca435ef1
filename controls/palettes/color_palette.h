#pragma once
// cColorPalette: the colours that the drawing attributes of layouts name by
// index, one cColorEntry each. The application's palette holds the 88
// standard colours of the class library in their order; a palette can also
// be made from a colour list of the resource library.

#include "platform/ostrel/collection.h"
#include "platform/ostrel/visual/color.h"

class cResourceModule;

// One colour of a palette.
class cColorEntry : public cObject {
public:
    explicit cColorEntry(cColor color) : mColor(color) {}
    ~cColorEntry() override;
    const cColor& GetColor() const { return mColor; }

private:
    cColor mColor;
};

class cColorPalette : public cCollection {
public:
    // The 88 standard colours; `initialSize` is how many places the
    // collection grows by.
    explicit cColorPalette(DWORD initialSize);
    // One entry for each colour of colour list `id` of the module; a
    // missing or damaged list throws cResourceException.
    cColorPalette(const cResourceModule& module, UINT id);
    ~cColorPalette() override;

    // The colour of entry `index`, or null when there is no such entry.
    const cColor* GetAt(DWORD index) const;
    const cColorEntry* GetEntryAt(DWORD index) const;
    // The lowest index whose colour has the same value, or -1.
    long IndexOf(const cColor& color) const;
    long IndexOfValue(DWORD value) const;
};
