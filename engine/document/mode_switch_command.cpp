/*
 * Holds the requested mode until the command runs, then passes it to the target document's
 * SwitchMode.
 */
#include "engine/document/mode_switch_command.h"

#include "engine/document/database_doc.h"

cModeSwitchCommand::cModeSwitchCommand(cDatabaseDoc* document, WORD mode)
    : cCommand(document), mMode(mode) {}

cDatabaseDoc* cModeSwitchCommand::GetDocument() const {
    // Null for a lost target or one of another type, so Execute must test it.
    return dynamic_cast<cDatabaseDoc*>(GetTarget());
}

WORD cModeSwitchCommand::Execute() {
    cDatabaseDoc* document = GetDocument();
    return document ? document->SwitchMode(mMode) : 0;
}
