#pragma once
// The files a render request of kind 3 may write: only a path that the user
// chose in the save dialog for that purpose. A request that names any
// other path writes nothing, so a request can never be made to overwrite a
// file the user did not pick.

#include "platform/ostrel/string.h"

#include "platform/win/windows.h"

// Runs the save dialog (owner may be null) for a text file of the current
// records; on OK puts the full path into `path`, allows one render request
// to write it, and answers true. Cancel or a failure answers false.
bool ChooseRecordSetFile(HWND owner, cString& path);
// Allows one render request to write `path`: for a path the user chose
// through a save dialog of the caller's own.
void GrantRenderFile(const cString& path);
// Takes back the permission for `path`; true when there was one.
bool ConsumeRenderFileGrant(const cString& path);
