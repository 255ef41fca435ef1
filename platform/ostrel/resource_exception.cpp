/*
 * Hands the reason to the base class and keeps the cause.
 */
#include "platform/ostrel/resource_exception.h"

#include <utility>

OSTREL_DEFINE_EXCEPTION(cResourceException, cException)

cResourceException::cResourceException(Cause cause, std::string reason)
    : cException(std::move(reason)), mCause(cause) {}
