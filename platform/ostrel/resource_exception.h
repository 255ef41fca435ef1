#pragma once
// cResourceException: a resource could not be had from a module: the
// library is missing, the resource is not there, or its bytes are damaged.

#include "platform/ostrel/exception.h"

class cResourceException : public cException {
    OSTREL_DECLARE_EXCEPTION()
public:
    enum class Cause { LibraryMissing, NotFound, Damaged };

    cResourceException(Cause cause, std::string reason);

    Cause GetCause() const { return mCause; }

private:
    Cause mCause;
};
