#include "filters/common/block_paths.h"

#include "filters/common/option_string.h"

namespace filters {

namespace {

bool PathField(const char* field, std::size_t size, std::string& path) {
    const std::size_t n = BoundedLength(field, size);
    if (n == 0 || n == size)
        return false;
    path.assign(field, n);
    return true;
}

} // namespace

bool SourcePathOf(const IMCONTROLBLOCK& block, std::string& path) {
    return PathField(block.sourcePath, sizeof block.sourcePath, path);
}

bool TargetPathOf(const EXCONTROLBLOCK& block, std::string& path) {
    return PathField(block.targetPath, sizeof block.targetPath, path);
}

} // namespace filters
