#pragma once
// The file paths of the control blocks, as texts: the import's source (offset
// 301) and the export's target (offset 290), each a NUL-terminated field of
// 256 bytes in code page 1252.

#include "platform/iexdb/filter_blocks.h"

#include <string>

namespace filters {

// The path in `path`; false when the field is empty or holds no NUL (a
// damaged block), and the filter's message then says that no file is named.
bool SourcePathOf(const IMCONTROLBLOCK& block, std::string& path);
bool TargetPathOf(const EXCONTROLBLOCK& block, std::string& path);

} // namespace filters
