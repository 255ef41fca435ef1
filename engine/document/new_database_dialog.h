#pragma once
// cNewDatabaseDialog: the save-file dialog that chooses the name of a new
// database. The typed name is completed with the database extension; a name
// with another extension, or one whose file already exists, is refused with
// a message while the dialog stays up. On OK the caller's path holds the
// completed full path.

#include "platform/ostrel/visual/file_dialog.h"

class cNewDatabaseDialog : public cFileDialog {
public:
    // `defaultExtension` null: the database extension (resource string 107).
    cNewDatabaseDialog(cEventHandler* owner, cFilePath& path, const cFileFilter& filter,
                       const cString* defaultExtension = nullptr);
    ~cNewDatabaseDialog() override;

    // Runs the dialog; on OK (2) the caller's path is set to the full path.
    WORD Open() override;
    SHORT Validate(const cFilePath& chosen) override;
    // The Help button shows the help file at the dialog's help context.
    bool HasHelp() const override { return true; }
    void Help() override;

    const cString& GetFullPath() const { return mFullPath; }

    // The help context of the dialog.
    static constexpr DWORD kHelpContext = 31500;

private:
    cString mDefaultExtension;
    cString mFullPath;
};
