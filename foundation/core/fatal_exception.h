#pragma once
// cFatalException: a failure that must end the program, with one 16-bit code
// (an engine's fatal code, or the message index the reporter has just
// shown). The error reporter frees its memory reserve and turns it into
// cTerminateException with the same code. It is built as a local object and
// thrown, so building one never allocates.

#include "platform/ostrel/exception.h"

#include "platform/win/wintypes.h"

class cFatalException : public cException {
    OSTREL_DECLARE_EXCEPTION()
public:
    explicit cFatalException(WORD code) : mCode(code) {}
    ~cFatalException() override;

    WORD GetCode() const { return mCode; }

private:
    WORD mCode;
};
