#pragma once
// cMultiPatternItem: a pattern list of the resource library, custom resource
// type 1025: a 16-bit count, then that many 16-bit pattern numbers (the
// class library's brush patterns), little-endian.

#include "platform/ostrel/resource_data.h"
#include "platform/ostrel/visual/brush.h"

#include <memory>

class cMultiPatternItem : public cResourceData {
public:
    static constexpr UINT kResourceType = 1025;

    // List `id` of the module. A missing list throws cResourceException
    // (NotFound); one whose bytes do not hold its count of entries throws it
    // (Damaged).
    cMultiPatternItem(const cResourceModule& module, UINT id);
    ~cMultiPatternItem() override;

    WORD GetCount() const { return mCount; }
    // The pattern number of entry `index`; 0 for an index past the count.
    DWORD GetPattern(WORD index) const;
    // A brush of entry `index`'s pattern, standard black on standard white
    // (the caller owns it); null for an index past the count.
    std::unique_ptr<cBrush> MakeBrush(WORD index) const;

private:
    WORD mCount;
};
