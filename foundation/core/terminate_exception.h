#pragma once
// cTerminateException: the failure that ends the program, with one 16-bit
// code. Every error reporter lets it pass unchanged; only TerminateProgram
// throws it. It is built as a local object and thrown, so building one never
// allocates.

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
