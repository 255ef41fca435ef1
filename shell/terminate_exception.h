#pragma once
// cTerminateException: an exception of the front end carrying one 16-bit code:
// the failure that ends the program. Every error reporter lets it pass unchanged; only TerminateProgram throws it.
// It is built as a local object and thrown, so building one never allocates.

#include "platform/ostrel/exception.h"

#include "platform/win/wintypes.h"

class cTerminateException : public cException {
    OSTREL_DECLARE_EXCEPTION()
public:
    explicit cTerminateException(WORD code) : mCode(code) {}
    ~cTerminateException() override;

    WORD GetCode() const { return mCode; }

private:
    WORD mCode;
};
