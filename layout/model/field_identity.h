#pragma once
// cFieldIdentity: which database field a text or field object stands for:
// the field's id, the kind of the identity and an alternative id. Two
// identities are equal when their kinds are equal and, for kind 0, their
// ids are, for any other kind their alternative ids.

#include "platform/win/wintypes.h"

// The id of no field.
inline constexpr WORD kNoFieldId = 0x8000;

class cFieldIdentity {
public:
    cFieldIdentity() = default;
    cFieldIdentity(WORD id, WORD kind, WORD altId) : mId(id), mKind(kind), mAltId(altId) {}

    WORD GetId() const { return mId; }
    WORD GetKind() const { return mKind; }
    WORD GetAltId() const { return mAltId; }

    friend bool operator==(const cFieldIdentity& a, const cFieldIdentity& b) {
        if (a.mKind != b.mKind)
            return false;
        return a.mKind == 0 ? a.mId == b.mId : a.mAltId == b.mAltId;
    }
    friend bool operator!=(const cFieldIdentity& a, const cFieldIdentity& b) { return !(a == b); }

private:
    WORD mId = kNoFieldId;
    WORD mKind = 0;
    WORD mAltId = 0;
};
