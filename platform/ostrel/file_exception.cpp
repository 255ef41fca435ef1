/*
 * Defines the exception's descriptor under cException and stores the code and path.
 */
#include "platform/ostrel/file_exception.h"

#include <utility>

OSTREL_DEFINE_EXCEPTION(cFileException, cException)

cFileException::cFileException(WORD code, std::string path, std::string reason)
    : cException(std::move(reason)), mCode(code), mPath(std::move(path)) {}
