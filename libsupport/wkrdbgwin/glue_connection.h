#pragma once
// Connects the memory glue to what it shows: its out-of-memory box (a
// message box of the window layer) and its reports in the debug-output
// window of this library. The glue links neither, so that the libraries
// taking their memory from it load no window system; the program calls this
// once at start-up, before anything asks the glue for memory, and the
// connection holds for the rest of the run.

#define WKRDBGWIN_CONNECT_API __attribute__((visibility("default")))

namespace dbgwin {

WKRDBGWIN_CONNECT_API void ConnectMemoryGlue();

} // namespace dbgwin
