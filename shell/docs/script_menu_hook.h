#pragma once
// The query assistant's script-menu builder, as the view documents call it
// when they set the menu states: it puts the script commands (menu ids
// 17952 to 17961) into the menu table. The query assistant lives above the
// documents and registers its builder with the front end's registry;
// without one no script commands are added.

#include <functional>

class cDatabaseDocBase;
class cDbAppSession;
class cMenuTable;

using cScriptMenuBuild =
    std::function<void(cDatabaseDocBase* database, cDbAppSession* session, cMenuTable& table)>;
