#pragma once
// The target file of an export: the file the user chose, written beside it
// and put in its place only when the export has ended well, by the rules of
// win::TargetFile (platform/win/target_file.h), which every writer of a file
// the user names follows; its reasons name the export.

#include "platform/win/target_file.h"
#include "platform/win/wintypes.h"

#include <string>

namespace filters {

class cTargetFile : public win::TargetFile {
public:
    // `target` is the path in code page 1252, as the control block holds it.
    explicit cTargetFile(std::string target) : win::TargetFile(std::move(target), "the export") {}
};

// An export's answer when its target file refused or failed: the file's
// reason as the filter's message, and IEERR_CANNOT_OPEN.
SHORT CannotWrite(const cTargetFile& file);

} // namespace filters
