#pragma once
// cMultiColorItem: a colour list of the resource library, custom resource
// type 1024: a 16-bit count, then that many entries of three unsigned
// 16-bit channels (red, green, blue), little-endian. Each colour is the
// high byte of its channels: (0xFFFF, 0x8000, 0x00FF) is red 255, green
// 128, blue 0.

#include "platform/ostrel/resource_data.h"

class cMultiColorItem : public cResourceData {
public:
    static constexpr UINT kResourceType = 1024;

    // List `id` of the module. A missing list throws cResourceException
    // (NotFound); one whose bytes do not hold its count of entries throws it
    // (Damaged).
    cMultiColorItem(const cResourceModule& module, UINT id);
    ~cMultiColorItem() override;

    WORD GetCount() const { return mCount; }
    // The RGB value of entry `index`; 0 (black) for an index past the count.
    DWORD GetColor(WORD index) const;

private:
    WORD mCount;
};
