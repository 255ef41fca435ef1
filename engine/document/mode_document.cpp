#include "engine/document/mode_document.h"

#include "shell/menus/menu_table.h"

#include "platform/ostrel/visual/visual.h"

cModeDocument::cModeDocument(cDatabaseDocBase* owner, cDbAppSession* session, WORD mode,
                             std::initializer_list<WORD> groups,
                             std::initializer_list<WORD> commandsOff)
    : cVantorViewDoc(owner, session), mMode(mode), mGroups(groups), mCommandsOff(commandsOff) {}

cModeDocument::~cModeDocument() {
    DestroyViews();
}

cMenuTable* cModeDocument::SetMenuStates(cMenuTable* table) {
    cVantorViewDoc::SetMenuStates(table);
    if (!table)
        return table;
    for (WORD group : mGroups)
        table->SetStateByGroup(group, 1);
    for (WORD command : mCommandsOff)
        table->SetStateByCommand(command, 0);
    return table;
}

cVisual* cModeDocument::CreateViews(WORD, WORD, WORD) {
    // No window yet: the mode's own view comes with the mode's own part.
    return new cVisual(nullptr);
}
