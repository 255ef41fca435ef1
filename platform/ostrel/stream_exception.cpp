/*
 * Passes the reason text to the base and keeps the cause.
 */
#include "platform/ostrel/stream_exception.h"

#include <utility>

OSTREL_DEFINE_EXCEPTION(cStreamException, cException)

cStreamException::cStreamException(Cause cause, std::string reason)
    : cException(std::move(reason)), mCause(cause) {}
