/*
 * Keeps one process-wide value that starts at 0 and changes only through Set.
 */
#include "controls/plain/control_build_flag.h"

namespace {
WORD gBuildFlag = 0;
} // namespace

cControlBuildFlag::~cControlBuildFlag() = default;

void cControlBuildFlag::Set(WORD value) {
    gBuildFlag = value;
}

WORD cControlBuildFlag::Get() {
    return gBuildFlag;
}
