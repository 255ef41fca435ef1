// What the system tells of this machine: free memory, free file handles and
// the processor's name, read from /proc (sysinfo, getrlimit and uname where
// /proc does not tell).
#include "platform/win/kernel.h"

#include "platform/win/codepage.h"

#include <dirent.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <fstream>
#include <sstream>
#include <string>

namespace win {
namespace {

// The value of `key` ("MemAvailable:") of /proc/meminfo, in bytes; 0 when
// it is not there.
std::uint64_t MemInfo(const std::string& key) {
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        std::istringstream fields(line);
        std::string name;
        unsigned long long kb = 0;
        if (fields >> name >> kb && name == key)
            return static_cast<std::uint64_t>(kb) * 1024u;
    }
    return 0;
}

int Percent(std::uint64_t part, std::uint64_t whole) {
    if (whole == 0 || part > whole)
        return -1;
    // Wide: the system's limits may be near 2^63.
    return static_cast<int>(static_cast<long double>(part) * 100 / static_cast<long double>(whole));
}

// How many files the program has open now; -1 when the system does not tell.
long OpenFiles() {
    DIR* directory = opendir("/proc/self/fd");
    if (!directory)
        return -1;
    long count = 0;
    while (const dirent* entry = readdir(directory))
        if (entry->d_name[0] != '.')
            ++count;
    closedir(directory);
    // The directory read had a handle of its own open.
    return count > 0 ? count - 1 : 0;
}

} // namespace

std::uint64_t AvailableMemory() {
    if (const std::uint64_t available = MemInfo("MemAvailable:"))
        return available;
    struct sysinfo info {};
    if (sysinfo(&info) != 0)
        return 0;
    return static_cast<std::uint64_t>(info.freeram + info.bufferram) * info.mem_unit;
}

int FreeMemoryPercent() {
    std::uint64_t total = MemInfo("MemTotal:");
    if (total == 0) {
        struct sysinfo info {};
        if (sysinfo(&info) == 0)
            total = static_cast<std::uint64_t>(info.totalram) * info.mem_unit;
    }
    return Percent(AvailableMemory(), total);
}

int FreeFileHandlesPercent() {
    rlimit limit{};
    const long open = OpenFiles();
    if (open >= 0 && getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        limit.rlim_cur > 0) {
        const std::uint64_t most = limit.rlim_cur;
        const auto used = static_cast<std::uint64_t>(open);
        return used > most ? 0 : Percent(most - used, most);
    }
    // Without a limit of its own, the system's: the handles given out, of
    // those the handles unused, and the most there may be.
    std::ifstream fileNr("/proc/sys/fs/file-nr");
    unsigned long long allocated = 0, unused = 0, most = 0;
    if (!(fileNr >> allocated >> unused >> most) || unused > allocated || most == 0)
        return -1;
    const unsigned long long inUse = allocated - unused;
    return inUse > most ? 0 : Percent(most - inUse, most);
}

std::string ProcessorName() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos || line.rfind("model name", 0) != 0)
            continue;
        const std::size_t first = line.find_first_not_of(" \t", colon + 1);
        const std::size_t last = line.find_last_not_of(" \t\r");
        if (first != std::string::npos && last >= first)
            return Utf8ToCp1252(line.substr(first, last - first + 1));
    }
    struct utsname names {};
    return uname(&names) == 0 ? std::string(names.machine) : std::string();
}

} // namespace win
