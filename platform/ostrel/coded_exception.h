#pragma once
// cCodedException: an exception that carries a 32-bit value and a 16-bit
// kind. The class library and the front end fill it two ways:
//   a memory allocation failed            value = bytes asked for, kind 1
//   Windows refused a resource            value 0,                 kind 0
// (global memory, a lock, a device context).

#include "platform/ostrel/exception.h"

#include "platform/win/wintypes.h"

inline constexpr WORD kCodedKindRefused = 0;
inline constexpr WORD kCodedKindNoMemory = 1;

class cCodedException : public cException {
    OSTREL_DECLARE_EXCEPTION()
public:
    cCodedException(DWORD value, WORD kind);
    cCodedException(DWORD value, WORD kind, std::string reason);

    DWORD GetValue() const { return mValue; }
    WORD GetKind() const { return mKind; }

    // The exception for a failed allocation of `bytes`.
    static cCodedException NoMemory(DWORD bytes);

private:
    DWORD mValue;
    WORD mKind;
};
