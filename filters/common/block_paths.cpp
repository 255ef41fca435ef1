/*
 * Both public functions pass their block's fixed-size field through one shared check and differ
 * only in the message set on failure.
 */
#include "filters/common/block_paths.h"

#include "filters/common/filter_message.h"
#include "filters/common/option_string.h"

namespace filters {

namespace {

bool PathField(const char* field, std::size_t size, std::string& path) {
    const std::size_t n = BoundedLength(field, size);
    // A length equal to the size means no NUL was found, so 256 bytes hold at most 255 characters.
    // On failure `path` is untouched.
    if (n == 0 || n == size)
        return false;
    path.assign(field, n);
    return true;
}

} // namespace

bool SourcePathOf(const IMCONTROLBLOCK& block, std::string& path) {
    if (PathField(block.sourcePath, sizeof block.sourcePath, path))
        return true;
    SetFilterMessage("No source file is named.");
    return false;
}

bool TargetPathOf(const EXCONTROLBLOCK& block, std::string& path) {
    if (PathField(block.targetPath, sizeof block.targetPath, path))
        return true;
    SetFilterMessage("No target file is named.");
    return false;
}

} // namespace filters
