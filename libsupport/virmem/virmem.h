#pragma once
// VIRMEM, the memory glue: the shared library (virmem.so, "VIRMEM.dll")
// through which the front end, the other support libraries and the class
// library get memory. It owns the heap kit's pools (loaded at run time from
// "smrtheap.dll"), hands out relocatable blocks named by handles 1 to 8000
// with lock counts, keeps a chain of out-of-memory handlers and a preflight
// reserve, wraps global memory, registers the tasks that use it, and writes
// its reports to the debug-output window (WKRDBGWIN). It links nothing that
// draws: the out-of-memory box and the debug-output window reach it through
// what the window library registers (glue_display.h).
//
// Every export is a plain C function that answers failure by its result;
// nothing is thrown across them. One state serves every caller. The library
// starts when it is loaded; after the full terminator (_VYTERMINATOR with no
// task registered) it starts afresh on the next call.
//
// A handle travels as a 32-bit value whose high word is 0; 0 is no handle.
// Sizes are 32-bit. Blocks from VYALLOC and the VYALLOC...PTR calls start
// filled with zeros.

#include "platform/smartheap/smrtheap.h"
#include "platform/win/wintypes.h"

#define VIRMEM_API extern "C" __attribute__((visibility("default")))

using VYHANDLE = DWORD;

// An out-of-memory handler: given the size that could not be allocated, it
// answers 1 when it freed memory (the allocation is tried again), anything
// else when it freed nothing. It must not throw.
using VYOOMHANDLER = WORD (*)(DWORD size);

// Limits of the library.
#define VY_MAX_HANDLES 8000
#define VY_MAX_TASKS 32
#define VY_MAX_OOM_HANDLERS 32
#define VY_FIXED_SIZE_LIMIT 320
#define VY_MAX_LOCKS 249

// ---- allocation, handles, pools and task registration ----------------------
/*  1 */ VIRMEM_API WORD WEP(WORD exitType);
/*  2 */ VIRMEM_API WORD VYTASKREGISTER();          // 1, or 0 when the 32nd task is refused
/*  3 */ VIRMEM_API WORD VYTASKUNREGISTER();        // 1, or 0 when the task is not registered
/*  4 */ VIRMEM_API VYHANDLE VYALLOC(DWORD size);   // 0 on failure
/*  5 */ VIRMEM_API void* VYALLOCFSPTR(DWORD size); // sizes below 320 from a fixed-size pool
/*  6 */ VIRMEM_API void* VYALLOCNORELPTR(DWORD size);
/*  7 */ VIRMEM_API void* VYALLOCPTR(DWORD size);
/*  8 */ VIRMEM_API WORD VYFREE(VYHANDLE handle); // 0 when refused (locked, free, out of range)
/*  9 */ VIRMEM_API WORD VYFREEPTR(void* block);
/* 33 */ VIRMEM_API WORD VYFREENORELPTR(void* block);
// Resizes the handle's block; the block may move even while locked, so the
// caller locks again afterwards and never uses an address got before.
/* 10 */ VIRMEM_API VYHANDLE VYREALLOC(VYHANDLE handle, DWORD size);
/* 11 */ VIRMEM_API void* VYREALLOCPTR(void* block, DWORD size); // null on failure
/* 14 */ VIRMEM_API void* VYLOCK(VYHANDLE handle);  // the block's address; null when free
/* 12 */ VIRMEM_API WORD VYUNLOCK(VYHANDLE handle); // 1 when the count is now 0
/* 23 */ VIRMEM_API void VYCLRLOCKS(VYHANDLE handle);
/* 24 */ VIRMEM_API WORD VYGETLOCKCNT(VYHANDLE handle);
/* 27 */ VIRMEM_API DWORD VYSIZE(VYHANDLE handle);
/* 16 */ VIRMEM_API DWORD VYSIZEPTR(void* block);
/* 30 */ VIRMEM_API WORD VYVALIDATEPOINTER(void* block);
/* 31 */ VIRMEM_API WORD VYINSTALLOOMHANDLER(VYOOMHANDLER handler); // 0 when all 32 are taken
/* 32 */ VIRMEM_API void VYREMOVEOOMHANDLER(VYOOMHANDLER handler);
/* 38 */ VIRMEM_API WORD VYRESERVEMEM(DWORD size);
/* 39 */ VIRMEM_API void VYENDPREFLIGHT();
// The heap kit's error callback.
/* 28 */ VIRMEM_API WORD VYERRORHANDLER(MEM_ERROR_INFO* info);
// Program exit, called by each task's run-time exit.
/* 15 */ VIRMEM_API void _VYTERMINATOR();

// ---- global memory for the class library ---------------------------------
/* 17 */ VIRMEM_API HGLOBAL OSTVMOSALLOC(DWORD size);               // movable, zero-filled
/* 18 */ VIRMEM_API WORD OSTVMOSFREE(HGLOBAL mem);                  // 1 when freed
/* 19 */ VIRMEM_API HGLOBAL OSTVMOSRESIZE(HGLOBAL mem, DWORD size); // mem 0: a new block
/* 20 */ VIRMEM_API void* OSTVMOSLOCK(HGLOBAL mem);
/* 21 */ VIRMEM_API WORD OSTVMOSUNLOCK(HGLOBAL mem); // 1 when no longer locked
/* 22 */ VIRMEM_API DWORD OSTVMOSGETSIZE(HGLOBAL mem);

// ---- heap reports, checks and leak reports --------------------------------
/* 25 */ VIRMEM_API WORD VYVALIDATEHEAP(); // 1 when every pool passes the kit's check
// 2: leak reports on; 1: kit errors reported, full safety; else silent.
/* 26 */ VIRMEM_API void VYSETDEBUGLEVEL(WORD level);
/* 29 */ VIRMEM_API void VYDEBUGINFO();               // heap description to the debug-output window
/* 34 */ VIRMEM_API void VYSETERRORDETECT(WORD flag); // non-zero: DebugBreak on every error
/* 35 */ VIRMEM_API WORD VYGETERRORDETECT();
/* 36 */ VIRMEM_API void VYDBGSTARTNEWAREA();
/* 37 */ VIRMEM_API void VYDBGDUMPAREABLOCKS();
// Origin hooks: name the source file and line in the origin record of a
// block of this library (ignored for anything else).
/* 40 */ VIRMEM_API void VYDBGSETPTRINFO(void* block, LPCSTR fileName, WORD line);
/* 41 */ VIRMEM_API void VYDBGSETHNDLINFO(VYHANDLE handle, LPCSTR fileName, WORD line);
