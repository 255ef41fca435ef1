#pragma once
// cMessageException: an exception of the front end that carries one 16-bit
// code, the index of the message to show from message group 5500 of the
// resource library. The engine-error exception derives from it, with the
// engine status as its code. It is built as a local object and thrown, so
// building one never allocates.

#include "platform/ostrel/exception.h"

#include "platform/win/wintypes.h"

class cMessageException : public cException {
    OSTREL_DECLARE_EXCEPTION()
public:
    explicit cMessageException(WORD code) : mCode(code) {}
    ~cMessageException() override;

    WORD GetCode() const { return mCode; }

private:
    WORD mCode;
};
