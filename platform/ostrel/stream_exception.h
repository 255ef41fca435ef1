#pragma once
// cStreamException: a byte stream could not do what it was asked: a read
// past the end of its data or a position outside it.

#include "platform/ostrel/exception.h"

class cStreamException : public cException {
    OSTREL_DECLARE_EXCEPTION()
public:
    enum class Cause { EndOfData, BadPosition };

    cStreamException(Cause cause, std::string reason);

    Cause GetCause() const { return mCause; }

private:
    Cause mCause;
};
