#include "platform/testkit/loaded_libraries.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace testkit {

std::vector<std::string> LoadedLibraries() {
    std::vector<std::string> names;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        // address perms offset device inode path
        std::istringstream fields(line);
        std::string address, perms, offset, device, inode, path;
        fields >> address >> perms >> offset >> device >> inode;
        std::getline(fields >> std::ws, path);
        if (path.empty() || path.front() != '/')
            continue;
        const std::string name = path.substr(path.rfind('/') + 1);
        if (name.find(".so") == std::string::npos)
            continue;
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}

std::vector<std::string> LoadedDrawingLibraries() {
    std::vector<std::string> drawing;
    for (const std::string& name : LoadedLibraries())
        if (name.starts_with("libQt") || name == "libzv_win.so")
            drawing.push_back(name);
    return drawing;
}

} // namespace testkit
