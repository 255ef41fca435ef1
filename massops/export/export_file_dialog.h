#pragma once
// cExportFileDlg: the save-file dialog of an export. It insists on the
// format's extension (a name typed without one gets it), asks before an
// existing file is replaced and makes sure a file it replaces may be
// written; its full name is the file the export writes. Its title is
// 5000/19.

#include "platform/ostrel/visual/file_dialog.h"

class cExportFileDlg : public cFileDialog {
public:
    // `path` receives the chosen name; the filter is copied; `extension` is
    // the format's, without its dot.
    cExportFileDlg(cEventHandler* owner, cFilePath& path, const cFileFilter& filter,
                   const cString& extension);
    ~cExportFileDlg() override;

    // 1 accepts the name (the full name then built), 0 keeps the dialog
    // open after saying why.
    SHORT Validate(const cFilePath& chosen) override;
    const cString& GetFullName() const { return mFullName; }

    // The name the export writes for `chosen`: its own extension, or the
    // format's when it has none. Empty when it has another extension.
    static cString FullNameFor(const cFilePath& chosen, const cString& extension);

private:
    cString mFullName;
    cString mExtension;
};
