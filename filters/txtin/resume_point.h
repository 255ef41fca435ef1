#pragma once
// Where the next record of an import starts. The import block keeps that
// offset in a 32-bit field (offset 18,201), which cannot name a place at or
// past 4 GB; the filter keeps the whole 64-bit offset of the last record it
// delivered beside it. Below 4 GB the field holds the offset itself (read as
// unsigned), so that a block handed back later still resumes; from 4 GB on
// it holds kBeyondField, and only the filter's own position can resume there.

#include "platform/win/wintypes.h"

#include <cstdint>

namespace txtin {

class cResumePoint {
public:
    static constexpr DWORD kBeyondField = 0xFFFFFFFF;

    // Notes that the records up to `record` have been read and the next one
    // starts at `offset`; answers the value for the block's field.
    LONG Keep(LONG record, std::int64_t offset);
    // Forgets the filter's own position (a new source, or a restart).
    void Forget() { mKnown = false; }

    // The offset at which to go on after record `record`, for the block's
    // position and field; false when the field stands for a place past 4 GB
    // that is not the filter's own position, so it cannot be found again.
    bool Find(LONG record, LONG field, std::int64_t& offset) const;

private:
    bool mKnown = false;
    LONG mRecord = 0;
    LONG mField = 0;
    std::int64_t mOffset = 0;
};

} // namespace txtin
