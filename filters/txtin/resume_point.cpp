/*
 * Turns a 64-bit file offset into the block's 32-bit field and back; the remembered offset answers
 * only when both record and field match the last Keep.
 */
#include "filters/txtin/resume_point.h"

namespace txtin {

LONG cResumePoint::Keep(LONG record, std::int64_t offset) {
    const DWORD field = offset >= 0 && offset < static_cast<std::int64_t>(kBeyondField)
                            ? static_cast<DWORD>(offset)
                            : kBeyondField;
    mKnown = true;
    mRecord = record;
    mField = static_cast<LONG>(field);
    mOffset = offset;
    return mField;
}

bool cResumePoint::Find(LONG record, LONG field, std::int64_t& offset) const {
    if (mKnown && record == mRecord && field == mField) {
        offset = mOffset;
        return true;
    }
    // Through DWORD, 3 GB, a negative LONG, widens to a positive offset.
    const DWORD bits = static_cast<DWORD>(field);
    if (bits == kBeyondField)
        return false;
    offset = bits;
    return true;
}

} // namespace txtin
