#pragma once
// cOpenRecentCommand: posted for the application by the recent-file
// commands; opens entry `index` (0 to 2) of the recently used files when the
// loop runs it, so a file that has gone is reported then, not when posted.

#include "shell/docs/app_command.h"

class cOpenRecentCommand : public cAppCommand {
public:
    cOpenRecentCommand(cVantorApp* application, WORD index);
    ~cOpenRecentCommand() override;

    // 1 when a document was opened, else 0 (also when the application is gone).
    WORD Execute() override;

    WORD GetIndex() const { return mIndex; }

private:
    WORD mIndex;
};
