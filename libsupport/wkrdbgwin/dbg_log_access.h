#pragma once
// Developer and test interface of the debug-output log: reads back what was
// written, without a window. Not part of the library's numbered exports.

#include <string>
#include <vector>

#define WKRDBGWIN_TEST_API __attribute__((visibility("default")))

namespace dbglog {

// The lines the log holds now, oldest first (empty when there is no log).
WKRDBGWIN_TEST_API std::vector<std::string> DbgLogLines();

// While on, every text handed to the file-only output (DBGTOFILEONLY, which
// writes no file) is also kept in memory, so leak reports can be read back.
// Off at start; turning it on or off empties what was kept.
WKRDBGWIN_TEST_API void DbgCaptureFileOnly(bool on);
WKRDBGWIN_TEST_API std::vector<std::string> DbgFileOnlyLines();

// Drops the log and everything captured (as closing the window does).
WKRDBGWIN_TEST_API void DbgClearLog();

} // namespace dbglog
