/*
 * Holds the out-of-line class definition and destructor of cMessageException.
 */
#include "foundation/core/message_exception.h"

OSTREL_DEFINE_EXCEPTION(cMessageException, cException)

cMessageException::~cMessageException() = default;
