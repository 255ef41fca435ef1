#pragma once
// cOpenDatabaseDialog: the open-file dialog that chooses an existing
// database (or, for an import target, a database to be made). The chosen
// name is completed with the database extension; a missing database file is
// refused (must-exist 1) or asked about (must-exist 0), and with check-index
// 1 a database whose index file is missing is refused. On OK the caller's
// path holds the completed full path and GetFound tells whether the file
// is there.

#include "platform/ostrel/visual/file_dialog.h"

class cOpenDatabaseDialog : public cFileDialog {
public:
    cOpenDatabaseDialog(cEventHandler* owner, cFilePath& path, const cFileFilter& filter,
                        WORD mustExist, WORD checkIndex);
    ~cOpenDatabaseDialog() override;

    WORD Open() override;
    SHORT Validate(const cFilePath& chosen) override;
    // The Help button shows the help file at the dialog's help context.
    bool HasHelp() const override { return true; }
    void Help() override;

    const cString& GetFullPath() const { return mFullPath; }
    // 1 when the accepted database file exists, 0 when the user agreed to a
    // missing one.
    WORD GetFound() const { return mFound; }

    static constexpr DWORD kHelpContext = 31510;

private:
    cString mFullPath;
    cString mDefaultExtension;
    WORD mMustExist;
    WORD mFound = 0;
    WORD mCheckIndex;
};

// The full path of a chosen name: drive, directory and base name, then the
// typed extension or, when none was typed, `defaultExtension`.
cString BuildDatabaseFullPath(const cFilePath& chosen, const cString& defaultExtension);
