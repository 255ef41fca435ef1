/*
 * Gives cFatalException its runtime class under cException, and its destructor.
 */
#include "foundation/core/fatal_exception.h"

OSTREL_DEFINE_EXCEPTION(cFatalException, cException)

cFatalException::~cFatalException() = default;
