#pragma once
// cAppCommand: the common base of the commands posted for the application
// (create, open, close a database, open a recent file). The application is
// its target, so that the command can tell whether it is still there when it
// runs; it has no Execute of its own.

#include "platform/ostrel/visual/command.h"

class cVantorApp;

class cAppCommand : public cCommand {
public:
    explicit cAppCommand(cVantorApp* application);
    ~cAppCommand() override;

protected:
    // The application, or null when it is gone.
    cVantorApp* GetApp() const;
};
