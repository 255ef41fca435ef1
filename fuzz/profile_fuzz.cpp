// The profile reader over any file: every section, key and value it lists
// can be read with buffers of any size, and a value written is read back.

#include "fuzz/fuzz_support.h"
#include "platform/win/kernel.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string gFile; // the profile, in a folder of the run's own

// The names of a double-zero list.
std::vector<std::string> Names(const char* list) {
    std::vector<std::string> names;
    for (const char* p = list; *p != '\0'; p += std::strlen(p) + 1)
        names.emplace_back(p);
    return names;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gFile = fuzz::RunFolder("profile") + "/fuzz.ini";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        const int fd = ::open(gFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        fuzz::Check(fd >= 0);
        fuzz::Check(::write(fd, data, size) == static_cast<ssize_t>(size));
        ::close(fd);
    }
    const char* file = gFile.c_str();
    std::vector<char> list(size + 2);
    GetPrivateProfileString(nullptr, nullptr, "", list.data(), static_cast<int>(list.size()), file);
    const std::vector<std::string> sections = Names(list.data());
    char small[3];
    char value[256];
    std::string firstSection, firstKey;
    // Each call reads the whole file again: a bounded number of them keeps
    // a run short.
    int reads = 0;
    for (const std::string& section : sections) {
        GetPrivateProfileString(section.c_str(), nullptr, "", list.data(),
                                static_cast<int>(list.size()), file);
        const std::vector<std::string> keys = Names(list.data());
        for (const std::string& key : keys) {
            if (++reads > 64)
                break;
            for (int n : {1, 2, 3})
                fuzz::Check(
                    GetPrivateProfileString(section.c_str(), key.c_str(), "d", small, n, file) < n);
            GetPrivateProfileString(section.c_str(), key.c_str(), "", value, sizeof value, file);
            GetPrivateProfileInt(section.c_str(), key.c_str(), 7, file);
            if (firstKey.empty()) {
                firstSection = section;
                firstKey = key;
            }
        }
    }
    GetPrivateProfileString(nullptr, nullptr, "", small, sizeof small, file);

    // A value written where the file already has a key, and in a new
    // section, reads back as written.
    for (const auto& [section, key] :
         {std::pair{firstSection, firstKey}, std::pair{std::string("Fuzz"), std::string("key")}}) {
        if (section.empty() || key.empty())
            continue;
        if (!WritePrivateProfileString(section.c_str(), key.c_str(), "written", file))
            continue;
        fuzz::Check(GetPrivateProfileString(section.c_str(), key.c_str(), "", value, sizeof value,
                                            file) == 7);
        fuzz::Check(std::strcmp(value, "written") == 0);
    }
    return 0;
}
