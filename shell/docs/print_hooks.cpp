/*
 * Keeps one program-wide set of print hooks; setting new ones hands back the set replaced.
 */
#include "shell/docs/print_hooks.h"

#include <utility>

namespace {
cPrintHooks& hooks() {
    static cPrintHooks instance;
    return instance;
}
} // namespace

cPrintHooks SetPrintHooks(cPrintHooks newHooks) {
    return std::exchange(hooks(), std::move(newHooks));
}

const cPrintHooks& GetPrintHooks() {
    return hooks();
}
