#pragma once
// The memory glue's one state and the helpers its allocation half
// (memory_glue.cpp) and its report half (heap_report.cpp) share.

#include <cstddef>
#include <cstdint>
#include <string>

#include "libsupport/virmem/virmem.h"
#include "libsupport/virmem/virmem_ids.h"
#include "platform/smartheap/smrtheap.h"
#include "platform/win/windows.h"

namespace virmem {

// The heap kit's calls, taken from the loaded kit by name.
struct KitCalls {
    PFN_MEMPOOLINIT poolInit = nullptr;
    PFN_MEMPOOLINITFS poolInitFS = nullptr;
    PFN_MEMPOOLFREE poolFree = nullptr;
    PFN_MEMPOOLSHRINK poolShrink = nullptr;
    PFN_MEMALLOCPTR allocPtr = nullptr;
    PFN_MEMALLOCFS allocFS = nullptr;
    PFN_MEMREALLOCPTR reallocPtr = nullptr;
    PFN_MEMFREEPTR freePtr = nullptr;
    PFN_MEMSIZEPTR sizePtr = nullptr;
    PFN_MEMCHECKPTR checkPtr = nullptr;
    PFN_MEMSETERRORHANDLER setErrorHandler = nullptr;
    PFN_MEMREMOVEERRORHANDLER removeErrorHandler = nullptr;
    PFN_MEMDEFAULTERRORHANDLER defaultErrorHandler = nullptr;
    PFN_MEMSETSAFETYLEVEL setSafetyLevel = nullptr;
    PFN_MEMPOOLINFO poolInfo = nullptr;
    PFN_MEMPOOLCHECK poolCheck = nullptr;
    PFN_MEMPOOLWALK poolWalk = nullptr;
};

struct HandleEntry {
    void* block = nullptr; // null while the handle is free
    BYTE lockCount = 0;
    WORD nextFree = 0;
};

struct TaskSlot {
    WORD area = 0;
    HTASK task = nullptr; // null: the slot is free
};

struct State {
    bool started = false;
    HINSTANCE instance = nullptr;
    HINSTANCE kitModule = nullptr;
    KitCalls kit;
    MEM_ERROR_FN errorCallback = nullptr; // the installed procedure instance

    MEM_POOL handlePool = 0;
    MEM_POOL generalPool = 0;
    MEM_POOL noRelPool = 0;
    MEM_POOL fixedPools[VY_FIXED_SIZE_LIMIT] = {};

    HandleEntry handles[VY_MAX_HANDLES + 1];
    WORD freeHead = 0;
    WORD freeTail = 0;

    VYOOMHANDLER oomHandlers[VY_MAX_OOM_HANDLERS] = {};
    void* reserve = nullptr;

    BYTE reportLevel = 0;
    WORD breakFlag = 0;
    WORD pointerFlags = 1;
    int quiet = 0;            // while above 0 the error callback writes nothing
    DWORD requestSize = 0;    // the size a caller asked for, while the kit works on it
    DWORD requestKitSize = 0; // the same with the origin record (0: no request)

    TaskSlot tasks[VY_MAX_TASKS];
    BYTE taskCount = 0;
};

State& TheState();

// Starts the library when nothing started it yet (or the full terminator
// ended it); false when the start is refused: every export then fails.
bool EnsureStarted();

// A string resource of the library ("" when it is missing).
std::string LoadText(UINT id, int maximum);

// A 16-bit number standing for a task in origin records, stable for the run.
WORD TaskWord(HTASK task);
// The first slot that holds the task, or -1.
int SlotOf(HTASK task);

// Writes the origin record into the last kOriginSize bytes of a block whose
// kit size is `kitSize`, for the calling task.
void WriteOrigin(void* block, DWORD kitSize);

// The leak report for an area and a task (task null: every block).
void LeakReport(WORD area, HTASK task);

// What the glue shows, through the calls registered with SetGlueDisplay
// (glue_display.h); each does nothing (or answers 0) while none is.
WORD DisplayLine(const char* text);     // a line of the debug-output window
std::size_t DisplayLineMax();           // its longest line; 0 without a window
void DisplayWindow();                   // makes the debug-output window
void DisplayFileOnly(const char* text); // the file-only output
void CloseDisplay(WORD flag);           // closes the debug-output window
void DisplayBeep();
// A message box without an owner; the button that closed it, or 0.
int DisplayBox(const char* text, const char* caption, UINT style);

// The high and low halves of an address, for texts that print a segment
// and an offset: the whole address is shown.
inline long long AddressHigh(const void* p) {
    return static_cast<long long>(reinterpret_cast<std::uintptr_t>(p) >> 32);
}
inline long long AddressLow(const void* p) {
    return static_cast<long long>(reinterpret_cast<std::uintptr_t>(p) & 0xFFFFFFFFu);
}

} // namespace virmem
