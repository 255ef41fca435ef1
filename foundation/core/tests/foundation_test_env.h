#pragma once
// Shared by the foundation's tests.

#include "platform/ostrel/resource_module.h"

namespace foundationtest {

// The real resource library, loaded once.
const cResourceModule& Resources();
// The test library whose messages read "message N".
const cResourceModule& ReporterTexts();
// Whether this run has a keyring daemon of its own (tests/with_keyring.sh).
bool StoreTestRun();

} // namespace foundationtest
