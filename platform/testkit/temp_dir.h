#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testkit {

// A fresh directory under the process's private TMPDIR, removed with its
// contents when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return mPath; }
    // path() / name as a string, for the calls that take a file name.
    std::string file(std::string_view name) const;
    // Writes bytes to path() / name and answers its full name.
    std::string write(std::string_view name, std::string_view bytes) const;

private:
    std::filesystem::path mPath;
};

// Reads a whole file; throws std::runtime_error when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);

// The shared corpus of real files of the import formats: ../shared/corpus
// beside the source tree, or the directory ZV_CORPUS_DIR names. A test that
// reads the corpus never passes without it: when the directory is not there
// this throws std::runtime_error naming it, which fails the test.
std::filesystem::path CorpusDir();

// The directory that holds the built programs and libraries (build/bin).
std::filesystem::path BinDir();

// The source tree's root.
std::filesystem::path SourceDir();

} // namespace testkit
