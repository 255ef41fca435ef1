#pragma once
// The query assistant's script-menu builder, as the view documents call it
// when they set the menu states: it puts the script commands (menu ids
// 17952 to 17961) into the menu table. The query assistant lives above the
// documents and registers its builder at start-up; without one no script
// commands are added.

#include <functional>

class cDatabaseDocBase;
class cDbAppSession;
class cMenuTable;

using cScriptMenuBuild =
    std::function<void(cDatabaseDocBase* database, cDbAppSession* session, cMenuTable& table)>;

// Installs the builder (an empty one removes it); answers the previous one.
cScriptMenuBuild SetScriptMenuBuilder(cScriptMenuBuild build);
// Runs the builder when one is registered.
void BuildScriptMenu(cDatabaseDocBase* database, cDbAppSession* session, cMenuTable& table);
