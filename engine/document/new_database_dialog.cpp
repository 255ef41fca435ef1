/*
 * Lets the user name a database file that does not exist yet and hands its full path back to the
 * caller. The constructor settles the extension and the dialog's settings; Open runs the base
 * dialog and relies on Validate having left the accepted path in mFullPath. Texts come from the
 * program's resource module, and construction throws when there is none.
 */
#include "engine/document/new_database_dialog.h"

#include "engine/document/open_database_dialog.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/message_dialog.h"
#include "shell/shell_ids.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/event_handler.h"

#include "platform/win/windows.h"

namespace {

const cResourceModule& Resources() {
    const cResourceModule* module = GetAppResourceModule();
    if (!module)
        throw cException("the program's resources are not loaded");
    return *module;
}

} // namespace

cNewDatabaseDialog::cNewDatabaseDialog(cEventHandler* owner, cFilePath& path,
                                       const cFileFilter& filter, const cString* defaultExtension)
    : cFileDialog(owner, path, filter, Kind::Save),
      mDefaultExtension(defaultExtension ? *defaultExtension
                                         : Resources().LoadString(kStrDatabaseExtension)) {
    SetDefaultName(Resources().LoadGroupString(kGroupFileDialogTexts, 10));
    // The same flag and option values as in cOpenDatabaseDialog.
    SetFlags(0x0804);
    SetFlags2(0x2002);
    SetOption(1);
    Prepare();
}

cNewDatabaseDialog::~cNewDatabaseDialog() = default;

WORD cNewDatabaseDialog::Open() {
    const WORD result = cFileDialog::Open();
    if (result == 2)
        GetPath().Set(mFullPath);
    return result;
}

SHORT cNewDatabaseDialog::Validate(const cFilePath& chosen) {
    // A bare name passes, and so does one typed with the default extension itself; only a
    // differing extension is refused.
    if (chosen.HasExtension() && chosen.GetExtension().CompareText(mDefaultExtension, 0) != 0) {
        cStopMessage box(GetOwner(), kTextNotADatabaseName, kGroupFileDialogTexts,
                         kStrProgramCaption, -1, MB_OK);
        box.Execute();
        return 0;
    }
    // Set before the existence check, so a refused name is kept here too: GetFullPath is
    // meaningful only after an accepted choice.
    mFullPath = BuildDatabaseFullPath(chosen, mDefaultExtension);
    if (cFilePath(mFullPath).Exists()) {
        cStopMessage box(GetOwner(), 20, kGroupFileDialogTexts, kStrProgramCaption, -1, MB_OK);
        box.GetText().Substitute(mFullPath, 1);
        box.Execute();
        return 0;
    }
    return 1;
}

void cNewDatabaseDialog::Help() {
    WinHelp(OwnerHandle(), kHelpFile, HELP_CONTEXT, kHelpContext);
}
