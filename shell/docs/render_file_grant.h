#pragma once
// The files a render request of kind 3 may write: only a path that the user
// confirmed in the save dialog for that purpose. A request names the file
// it wants; unless that very file was granted before, the save dialog asks
// the user, proposing the name, and the file the user confirms is the one
// written. A request can never write a file the user did not pick.

#include "platform/ostrel/string.h"

#include "platform/win/windows.h"

#include <string_view>

// Runs the save dialog (owner may be null) for a text file of the current
// records, proposing `path` (may be empty; a name too long for the dialog
// is not proposed); on OK puts the full path chosen into `path`, allows one
// render request to write it, and answers true. Cancel or a failure
// answers false and leaves `path` as it was.
bool ChooseRecordSetFile(HWND owner, cString& path);
// The file name a render request's block holds: the bytes up to the first
// zero, which must lie inside the block. False, `name` untouched, when the
// block holds no zero or the name is empty.
bool ReadRenderFileName(std::string_view block, cString& name);
// Allows one render request to write `path`: for a path the user chose
// through a save dialog of the caller's own.
void GrantRenderFile(const cString& path);
// Takes back the permission for `path`; true when there was one.
bool ConsumeRenderFileGrant(const cString& path);
