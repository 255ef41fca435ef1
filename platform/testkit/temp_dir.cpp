/*
 * Gives tests a scratch directory that lives as long as its TempDir, whole-file reading and
 * writing, and the places of the source tree, the binaries and the corpus. Environment variables
 * come first for the source tree and the corpus. Failures to make, read or write throw, so a test
 * stops there.
 */
#include "platform/testkit/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace testkit {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zvtest-XXXXXX").string();
    // mkdtemp writes the chosen letters over the X's in place, so `pattern` holds the real path
    // afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary directory");
    mPath = pattern;
}

TempDir::~TempDir() {
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

std::string TempDir::file(std::string_view name) const {
    // With `/`, an absolute `name` would replace mPath altogether, so names must be relative.
    return (mPath / name).string();
}

std::string TempDir::write(std::string_view name, std::string_view bytes) const {
    std::string full = file(name);
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + full);
    return full;
}

std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream all;
    // An empty file sets the fail bit on `all`, yet str() still answers the empty string.
    all << in.rdbuf();
    return all.str();
}

std::filesystem::path SourceDir() {
    if (const char* dir = std::getenv("ZV_SOURCE_DIR"))
        return dir;
    // Run by hand: the tree it was built from, not the working directory,
    // which an earlier test of the same process may have left or removed.
    return ZV_SOURCE_TREE;
}

std::filesystem::path BinDir() {
    std::error_code ec;
    // The link names the running program whatever the working directory is, which is used only if
    // the link cannot be read.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec)
        return exe.parent_path();
    return std::filesystem::current_path();
}

std::filesystem::path CorpusDir() {
    const char* named = std::getenv("ZV_CORPUS_DIR");
    const std::filesystem::path dir = named && *named
                                          ? std::filesystem::path(named)
                                          : SourceDir().parent_path() / "shared" / "corpus";
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec))
        return dir;
    throw std::runtime_error("the corpus of sample files is missing: no directory " +
                             std::filesystem::absolute(dir).lexically_normal().string());
}

} // namespace testkit
