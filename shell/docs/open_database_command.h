#pragma once
// cOpenDatabaseCommand: posted for the application after a dialog confirmed a path, so
// that the work runs once the dialog has gone: open the database at the path (OpenDatabase, keep
// flag 0). The command keeps its own copy of the path.

#include "shell/docs/app_command.h"

#include "platform/ostrel/file_path.h"

class cOpenDatabaseCommand : public cAppCommand {
public:
    cOpenDatabaseCommand(cVantorApp* application, const cFilePath& path);
    ~cOpenDatabaseCommand() override;

    // 1 when a document was opened, else 0 (also when the application is gone).
    WORD Execute() override;

    const cFilePath& GetPath() const { return mPath; }

private:
    cFilePath mPath;
};
