/*
 * Holds the one registered script-menu builder; while it is empty, building does nothing, and
 * setting another hands back the one replaced.
 */
#include "shell/docs/script_menu_hook.h"

#include <utility>

namespace {
cScriptMenuBuild& builder() {
    static cScriptMenuBuild instance;
    return instance;
}
} // namespace

cScriptMenuBuild SetScriptMenuBuilder(cScriptMenuBuild build) {
    return std::exchange(builder(), std::move(build));
}

void BuildScriptMenu(cDatabaseDocBase* database, cDbAppSession* session, cMenuTable& table) {
    if (builder())
        builder()(database, session, table);
}
