#pragma once
// cModeSwitchCommand: a mode switch posted to the application, so that the
// switch runs from the message loop after the menu handling has finished.
// The database document is the command's target: when it has been closed
// by the time the loop reaches the command, the command does nothing, even
// when another document now stands at its address.

#include "platform/ostrel/visual/command.h"

#include "platform/win/wintypes.h"

class cDatabaseDoc;

class cModeSwitchCommand : public cCommand {
public:
    cModeSwitchCommand(cDatabaseDoc* document, WORD mode);
    // cDatabaseDoc::SwitchMode with the mode; 0 when the document is gone.
    WORD Execute() override;

    // The document while it lives, else null.
    cDatabaseDoc* GetDocument() const;
    WORD GetMode() const { return mMode; }

private:
    WORD mMode;
};
