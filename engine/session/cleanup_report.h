#pragma once
// Engine failures that happen where nothing may be thrown: a destructor that
// closes a record set or frees a handle. They are reported, never thrown.
// The default reporter writes a line to the debug output; the application
// may install one that tells the user.

#include "platform/win/wintypes.h"

// `call` names the engine call that failed ("DbFreeHandle").
using EngineCleanupReporter = void (*)(WORD session, WORD status, const char* call);

// Reports the failure through the installed reporter; never throws.
void ReportEngineCleanupFailure(WORD session, WORD status, const char* call) noexcept;
// Installs a reporter (null: the default) and answers the one it replaces.
EngineCleanupReporter SetEngineCleanupReporter(EngineCleanupReporter reporter);
