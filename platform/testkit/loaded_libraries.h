#pragma once
// What loading a shared library brings into the process with it.

#include <string>
#include <vector>

namespace testkit {

// Loads `library` (a file name in the build's bin directory) and answers the
// libraries that draw among those mapped into this process then: Qt's
// libraries and the window layer's user and GDI halves (libzv_win.so), each
// once, as /proc/self/maps lists them. Throws std::runtime_error when the
// library cannot be loaded, or is not found among the mapped ones.
std::vector<std::string> DrawingLibrariesLoadedWith(const std::string& library);

} // namespace testkit
