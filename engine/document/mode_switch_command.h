#pragma once
// cModeSwitchCommand: a mode switch posted to the application, so that the
// switch runs from the message loop after the menu handling has finished.

#include "platform/ostrel/visual/command.h"

#include "platform/win/wintypes.h"

class cDatabaseDoc;

class cModeSwitchCommand : public cCommand {
public:
    cModeSwitchCommand(cDatabaseDoc* document, WORD mode) : mDocument(document), mMode(mode) {}
    // cDatabaseDoc::SwitchMode with the mode; 0 when there is no document.
    WORD Execute() override;

    cDatabaseDoc* GetDocument() const { return mDocument; }
    WORD GetMode() const { return mMode; }

private:
    cDatabaseDoc* mDocument;
    WORD mMode;
};
