#include "engine/session/engine_error.h"

#include "shell/core/error_reporter.h"

OSTREL_DEFINE_EXCEPTION(cEngineError, cMessageException)

cEngineError::cEngineError(WORD session, WORD status, WORD, WORD)
    : cMessageException(status), mSession(session) {
    DbGetSessionStatus(session, &mStatusRecord);
    // Whatever the engine wrote, the text stays zero-terminated.
    mStatusRecord.text[sizeof(mStatusRecord.text) - 1] = '\0';
}

cEngineError::~cEngineError() = default;

WORD CheckEngineStatus(WORD session, WORD status, WORD sourceLine, WORD reserved) {
    if (status == 0)
        return 0;
    throw cEngineError(session, status, sourceLine, reserved);
}

void EngineErrorStartup() {
    ErrorSupportStartup();
    ExcRegisterClass(cMessageException::Type(), sizeof(cEngineError), cEngineError::Type());
    SetEngineErrorClass(cEngineError::Type());
}

namespace {
// The module's initialiser: whoever links the engine interface gets its
// exception class registered before main runs.
const bool gEngineErrorRegistered = (EngineErrorStartup(), true);
} // namespace
