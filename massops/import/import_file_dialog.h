#pragma once
// cImportFileDlg: the open-file dialog of File > Import: an existing file
// of one of the import formats, one file type per format and the combined
// type of them all. Its title is 5000/60; Help shows the import's topic.

#include "platform/ostrel/visual/file_dialog.h"

class cImportFileDlg : public cFileDialog {
public:
    // `path` receives the chosen file; the filter is copied.
    cImportFileDlg(cEventHandler* owner, cFilePath& path, const cFileFilter& filter);
    ~cImportFileDlg() override;

    bool HasHelp() const override { return true; }
    void Help() override;
};
