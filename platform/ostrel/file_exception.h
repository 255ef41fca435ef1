#pragma once
// cFileException: a file operation of the class library failed. Carries the
// file support library's 16-bit error code (1 not found, 2 access denied,
// ... 17 read/write failure; see libsupport/wkrfile) and the path.

#include "platform/ostrel/exception.h"

#include "platform/win/wintypes.h"

#include <string>

class cFileException : public cException {
    OSTREL_DECLARE_EXCEPTION()
public:
    cFileException(WORD code, std::string path, std::string reason);

    WORD GetCode() const { return mCode; }
    const std::string& GetPath() const { return mPath; }

private:
    WORD mCode;
    std::string mPath;
};
