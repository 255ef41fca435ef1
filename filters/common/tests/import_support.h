#pragma once
// What the filters' tests share: the import block as the import manager
// fills it for a file, the values of a record text, and the open readers
// run as commands.

#include "platform/iexdb/filter_blocks.h"
#include "platform/testkit/temp_dir.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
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

// The values of a record text, split at its line feeds (or at `separator`).
inline Record SplitRecord(const char* text, char separator = '\n') {
    Record values(1);
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == separator)
            values.emplace_back();
        else
            values.back() += *p;
    }
    return values;
}

// Runs a shell command into `out` (its standard output, and its standard
// error too when `withErrors`); false when it could not run or failed, the
// output then saying why.
inline bool RunTool(const std::string& command, std::string& out, bool withErrors = true) {
    out.clear();
    FILE* pipe = popen((command + (withErrors ? " 2>&1" : " 2>/dev/null")).c_str(), "r");
    if (pipe == nullptr)
        return false;
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        out.append(buffer.data(), n);
    const int status = pclose(pipe);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace filtertest
