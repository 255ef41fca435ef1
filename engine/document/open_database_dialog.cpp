/*
 * Asks for a database file and decides from the files on disk whether the choice may stand.
 * Validate completes the name, derives the index file's path from it and answers 0 to refuse or 1
 * to accept; Open then copies the path Validate stored into the caller's path. mFullPath and
 * mFound carry the outcome to the getters, so they are worth reading only after OK.
 */
#include "engine/document/open_database_dialog.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/message_dialog.h"
#include "shell/shell_ids.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/event_handler.h"

#include "platform/win/windows.h"

namespace {

cString LoadPlain(UINT id) {
    const cResourceModule* module = GetAppResourceModule();
    if (!module)
        throw cException("the program's resources are not loaded");
    return module->LoadString(id);
}

// Shows text `index` of the dialog texts, with %%1 replaced by `argument`.
int ShowFileMessage(cObject* owner, long index, const cString& argument, bool question) {
    // Only the question form has an answer to act on; the stop box offers OK alone.
    if (question) {
        cQuestionMessage box(owner, index, kGroupFileDialogTexts, kStrProgramCaption, -1, MB_YESNO);
        box.GetText().Substitute(argument, 1);
        return box.Execute();
    }
    cStopMessage box(owner, index, kGroupFileDialogTexts, kStrProgramCaption, -1, MB_OK);
    box.GetText().Substitute(argument, 1);
    return box.Execute();
}

} // namespace

// With a default extension of abc, a typed orders becomes orders.abc, while orders.old keeps old.
cString BuildDatabaseFullPath(const cFilePath& chosen, const cString& defaultExtension) {
    return chosen.WithExtension(chosen.HasExtension() ? chosen.GetExtension() : defaultExtension)
        .GetFullPath();
}

cOpenDatabaseDialog::cOpenDatabaseDialog(cEventHandler* owner, cFilePath& path,
                                         const cFileFilter& filter, WORD mustExist, WORD checkIndex)
    : cFileDialog(owner, path, filter, Kind::Open),
      mDefaultExtension(LoadPlain(kStrDatabaseExtension)), mMustExist(mustExist),
      mCheckIndex(checkIndex) {
    SetFlags(0x0804);
    SetFlags2(0x2002);
    SetOption(1);
    Prepare();
}

cOpenDatabaseDialog::~cOpenDatabaseDialog() = default;

WORD cOpenDatabaseDialog::Open() {
    const WORD result = cFileDialog::Open();
    if (result == 2)
        GetPath().Set(mFullPath);
    return result;
}

SHORT cOpenDatabaseDialog::Validate(const cFilePath& chosen) {
    mFullPath = BuildDatabaseFullPath(chosen, mDefaultExtension);
    const cFilePath database(mFullPath);
    // Same directory and base name as the database, so the two files must lie side by side.
    const cFilePath index = database.WithExtension(LoadPlain(kStrIndexExtension));
    const bool databaseExists = database.Exists();
    const bool indexExists = index.Exists();
    // The index matters only when the database is there: a missing database the user agrees to
    // passes even with mCheckIndex set.
    if (!databaseExists) {
        if (mMustExist) {
            ShowFileMessage(GetOwner(), kTextNoDatabaseFile, mFullPath, false);
            return 0;
        }
        if (ShowFileMessage(GetOwner(), 70, mFullPath, true) == IDNO)
            return 0;
    } else if (mCheckIndex && !indexExists) {
        ShowFileMessage(GetOwner(), kTextNoIndexFile, index.GetFullPath(), false);
        return 0;
    }
    // Reached only on acceptance; a refusal keeps the earlier value.
    mFound = databaseExists ? 1 : 0;
    return 1;
}

void cOpenDatabaseDialog::Help() {
    WinHelp(OwnerHandle(), kHelpFile, HELP_CONTEXT, kHelpContext);
}
