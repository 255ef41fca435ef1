#pragma once
// The target file of an export: the platform's file the user chose to write
// (platform/win/target_file.h), its reasons naming the export.

#include "platform/win/target_file.h"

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
