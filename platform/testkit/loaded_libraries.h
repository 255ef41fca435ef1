#pragma once
// The shared libraries mapped into this process, for tests of what loading a
// library brings with it.

#include <string>
#include <vector>

namespace testkit {

// The file names (without their directories) of the shared libraries mapped
// into this process now, each once, as /proc/self/maps lists them.
std::vector<std::string> LoadedLibraries();

// Those of them that draw: Qt's libraries and the window layer's user and
// GDI halves (libzv_win.so).
std::vector<std::string> LoadedDrawingLibraries();

} // namespace testkit
