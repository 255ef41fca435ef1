#pragma once
// cNewDatabaseCommand: posted for the application after a dialog confirmed a path, so
// that the work runs once the dialog has gone: create the database at the path with the structure
// editor (CreateDatabase, mode 0). The command keeps its own copy of the path.

#include "shell/docs/app_command.h"

#include "platform/ostrel/file_path.h"

class cNewDatabaseCommand : public cAppCommand {
public:
    cNewDatabaseCommand(cVantorApp* application, const cFilePath& path);
    ~cNewDatabaseCommand() override;

    // 1 when a document was made, else 0 (also when the application is gone).
    WORD Execute() override;

    const cFilePath& GetPath() const { return mPath; }

private:
    cFilePath mPath;
};
