#pragma once
// cStreamException: a byte stream could not do what it was asked: a read
// past the end of its data or a position outside it; or stored bytes are not
// in the form their reader expects (damaged), or a value does not fit the
// stored form it is written in (too large).

#include "platform/ostrel/exception.h"

class cStreamException : public cException {
    OSTREL_DECLARE_EXCEPTION()
public:
    enum class Cause { EndOfData, BadPosition, Damaged, TooLarge };

    cStreamException(Cause cause, std::string reason);

    Cause GetCause() const { return mCause; }

private:
    Cause mCause;
};
