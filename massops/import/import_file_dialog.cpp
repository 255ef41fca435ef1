/*
 * Prepares an open-file dialog for picking the import source, taking its title from the
 * application's string resources and accepting only a file that exists, and passes a request for
 * help on to WinHelp with the help topic of the import.
 */
#include "massops/import/import_file_dialog.h"

#include "massops/massops_ids.h"

#include "foundation/core/app_resources.h"
#include "foundation/foundation_ids.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/event_handler.h"
#include "platform/win/user.h"

cImportFileDlg::cImportFileDlg(cEventHandler* owner, cFilePath& path, const cFileFilter& filter)
    : cFileDialog(owner, path, filter, Kind::Open) {
    SetDefaultName(AppResourceModule().LoadGroupString(kGroupImportTexts, kTextImportFileTitle));
    // The file must exist; no read-only box.
    SetFlags(OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
    SetFlags2(0x2002);
    SetOption(1);
    Prepare();
}

cImportFileDlg::~cImportFileDlg() = default;

void cImportFileDlg::Help() {
    WinHelp(OwnerHandle(), kHelpFile, HELP_CONTEXT, kHelpImportFile);
}
