// What every test of this binary shares: the store and the resource module.
#include "foundation/core/tests/foundation_test_env.h"

#include <cstdlib>

namespace foundationtest {

const cResourceModule& Resources() {
    static const cResourceModule module(cString("ZVWinRes.dll"));
    return module;
}

const cResourceModule& ReporterTexts() {
    static const cResourceModule module(cString("foundationtesttexts.dll"));
    return module;
}

bool StoreTestRun() {
    return std::getenv("ZV_SECRET_STORE_TEST") != nullptr;
}

} // namespace foundationtest
