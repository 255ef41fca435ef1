/*
 * Opens a library with dlopen, reads the names of the shared objects mapped into the process while
 * the handle is still open, and filters that list by name. The list covers the whole process, so a
 * drawing library that was mapped before the call is reported too.
 */
#include "platform/testkit/loaded_libraries.h"

#include "platform/testkit/temp_dir.h"

#include <dlfcn.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testkit {

namespace {

// The file names (without their directories) of the shared libraries mapped
// into this process now, each once.
std::vector<std::string> LoadedLibraries() {
    std::vector<std::string> names;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        // address perms offset device inode path
        std::istringstream fields(line);
        std::string address, perms, offset, device, inode, path;
        fields >> address >> perms >> offset >> device >> inode;
        // Taken with getline so that a path holding spaces stays whole. Anonymous mappings leave
        // it empty and entries such as [heap] do not start with a slash, so both are skipped.
        std::getline(fields >> std::ws, path);
        if (path.empty() || path.front() != '/')
            continue;
        const std::string name = path.substr(path.rfind('/') + 1);
        // One library usually has several mappings, hence the duplicate check. The search accepts
        // ".so" anywhere, so a versioned name such as libfoo.so.6 counts.
        if (name.find(".so") != std::string::npos &&
            std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}

} // namespace

std::vector<std::string> DrawingLibrariesLoadedWith(const std::string& library) {
    void* handle = dlopen((BinDir() / library).c_str(), RTLD_NOW);
    if (handle == nullptr)
        throw std::runtime_error(library + " cannot be loaded: " + dlerror());
    // Must come before dlclose, which may unmap the library and whatever it pulled in.
    const std::vector<std::string> loaded = LoadedLibraries();
    dlclose(handle);
    if (std::find(loaded.begin(), loaded.end(), library) == loaded.end())
        throw std::runtime_error(library + " is not among the mapped libraries");
    std::vector<std::string> drawing;
    for (const std::string& name : loaded)
        if (name.starts_with("libQt") || name == "libzv_win.so")
            drawing.push_back(name);
    return drawing;
}

} // namespace testkit
