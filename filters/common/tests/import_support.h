#pragma once
// What the import filters' tests share: the import block as the import
// manager fills it for a file, and the values of a record text.

#include "platform/iexdb/filter_blocks.h"
#include "platform/testkit/temp_dir.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace filtertest {

using Record = std::vector<std::string>;

// An import block for `file` as `format` (the engine session and the options
// are the test's to set), the filter libraries being the build's own.
inline std::unique_ptr<IMCONTROLBLOCK> ImportBlock(const std::filesystem::path& file, WORD format) {
    auto block = std::make_unique<IMCONTROLBLOCK>();
    std::strncpy(block->filterDirectory, testkit::BinDir().string().c_str(),
                 sizeof block->filterDirectory - 1);
    std::strncpy(block->sourcePath, file.string().c_str(), sizeof block->sourcePath - 1);
    block->formatId = format;
    return block;
}

// The values of a record text, split at its line feeds.
inline Record SplitRecord(const char* text) {
    Record values(1);
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\n')
            values.emplace_back();
        else
            values.back() += *p;
    }
    return values;
}

} // namespace filtertest
