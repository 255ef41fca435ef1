/*
 * Composes the reason text from value and kind when the caller gives none: NoMemory(512) carries
 * value 512, kind 1 and "out of memory allocating 512 bytes". A reason passed in is kept as it
 * stands.
 */
#include "platform/ostrel/coded_exception.h"

#include <string>
#include <utility>

OSTREL_DEFINE_EXCEPTION(cCodedException, cException)

cCodedException::cCodedException(DWORD value, WORD kind)
    : cCodedException(value, kind,
                      kind == kCodedKindNoMemory
                          ? "out of memory allocating " + std::to_string(value) + " bytes"
                          : "coded failure " + std::to_string(value) + ", kind " +
                                std::to_string(kind)) {}

cCodedException::cCodedException(DWORD value, WORD kind, std::string reason)
    : cException(std::move(reason)), mValue(value), mKind(kind) {}

cCodedException cCodedException::NoMemory(DWORD bytes) {
    return cCodedException(bytes, kCodedKindNoMemory);
}
