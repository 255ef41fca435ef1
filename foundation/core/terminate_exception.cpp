/*
 * Defines what the header declares: the exception's class support and its destructor.
 */
#include "foundation/core/terminate_exception.h"

OSTREL_DEFINE_EXCEPTION(cTerminateException, cException)

cTerminateException::~cTerminateException() = default;
