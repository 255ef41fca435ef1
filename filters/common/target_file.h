#pragma once
// The target file of an export: the file the user chose, written beside it
// and put in its place only when the export has ended well, by the rules of
// win::TargetFile (platform/win/target_file.h), which every writer of a file
// the user names follows.

#include "platform/win/target_file.h"
#include "platform/win/wintypes.h"

namespace filters {

using cTargetFile = win::TargetFile;

// An export's answer when its target file refused or failed: the file's
// reason as the filter's message, and IEERR_CANNOT_OPEN.
SHORT CannotWrite(const cTargetFile& file);

} // namespace filters
