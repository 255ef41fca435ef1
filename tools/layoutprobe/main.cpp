// layoutprobe dump FILE: reads the stored layout in FILE (the bytes of one
// object stream) and prints its objects, one a line. A damaged layout ends
// with exit code 1 and the reader's reason on standard error; a wrong
// command line with exit code 2.

#include "layout/stored/layout_dump.h"
#include "layout/stored/stored_layout.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr int kDamaged = 1;
constexpr int kUsage = 2;

int Usage() {
    std::fputs("usage: layoutprobe dump FILE\n", stderr);
    return kUsage;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "dump")
        return Usage();
    const std::string path = argv[2];
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "layoutprobe: %s: the file cannot be read\n", path.c_str());
        return kDamaged;
    }
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    StartStoredLayoutClasses();
    std::string out;
    std::string error;
    if (!DumpStoredLayout(bytes, out, error)) {
        std::fprintf(stderr, "layoutprobe: %s: %s\n", path.c_str(), error.c_str());
        return kDamaged;
    }
    std::fputs(out.c_str(), stdout);
    return 0;
}
