#pragma once
// The heap kit: pools of variable-size blocks and pools of fixed-size blocks,
// pointer validation, pool checks and walks, and errors reported through an
// installable error handler. Built as the shared library smrtheap.so, which
// the memory glue loads as "smrtheap.dll" and calls through GetProcAddress;
// the function pointer types below are the ones it casts to.
//
// Every block carries a header (magic, pool, size), a guard after its bytes
// and a freed mark once it is freed, so a bad, freed or overrun pointer is
// caught and reported instead of corrupting the pool. All calls are for one
// thread at a time, as the system's callers are.

#include <cstdint>

#include "platform/win/wintypes.h"

#define SMRTHEAP_API extern "C" __attribute__((visibility("default")))

// A pool handle: 16-bit, 0 is no pool.
using MEM_POOL = WORD;
using MEM_BOOL = WORD;

// Pool flags for MEMPOOLINIT / MEMPOOLINITFS. Any non-zero allocation flags
// given to MEMALLOCPTR hand the block out filled with zeros.
#define MEM_POOL_DEFAULT 0x0000
#define MEM_POOL_SHARED 0x0001
#define MEM_ZEROINIT 0x0001

// Safety levels: how much the kit checks on every call.
//   1  headers and freed marks (always checked: a bad pointer is never used)
//   2  and the guard after a block on every free, resize and size query
//   3  and freed blocks filled with a pattern that is verified on reuse
#define MEM_SAFETY_MINIMUM 1
#define MEM_SAFETY_SOME 2
#define MEM_SAFETY_FULL 3

// Error codes of the error record.
#define MEM_NO_ERROR 0
#define MEM_BAD_POOL 1
#define MEM_OUT_OF_MEMORY 2
#define MEM_BAD_ARGUMENT 3
#define MEM_BAD_BUFFER 5
#define MEM_WRONG_TASK_FS 6  // fixed-size pool or block given to a variable-size call
#define MEM_WRONG_TASK_VAR 7 // variable-size pool or block given to a fixed-size call
#define MEM_BLOCK_TOO_BIG 8
#define MEM_DOUBLE_FREE 9
#define MEM_OVERWRITE 10
#define MEM_BAD_POINTER 12
#define MEM_RESIZE_FAILED 13
#define MEM_FREE_BLOCK_WRITE 14
#define MEM_ALLOC_ZERO 16

// Ids of the kit's functions in the error record.
#define MEM_FN_POOLINIT 1010
#define MEM_FN_POOLINITFS 1012
#define MEM_FN_POOLFREE 1015
#define MEM_FN_POOLSHRINK 1018
#define MEM_FN_POOLINFO 1020
#define MEM_FN_POOLCHECK 1026
#define MEM_FN_POOLWALK 1028
#define MEM_FN_ALLOCPTR 1040
#define MEM_FN_REALLOCPTR 1042
#define MEM_FN_FREEPTR 1044
#define MEM_FN_SIZEPTR 1046
#define MEM_FN_CHECKPTR 1048
#define MEM_FN_ALLOCFS 1064
#define MEM_FN_DEFAULTERRORHANDLER 1090
#define MEM_FN_SETERRORHANDLER 1092
#define MEM_FN_SETSAFETYLEVEL 1094

// What the error handler is given. `value` is the failing value: the size
// asked for, the pool handle, or the block's address.
struct MEM_ERROR_INFO {
    WORD errorCode;
    WORD function;
    std::uint64_t value;
    MEM_POOL pool;
};

// Answers non-zero after an out-of-memory error when memory was freed and the
// allocation is to be tried again; the answer is ignored for other errors.
// It must not throw.
using MEM_ERROR_FN = MEM_BOOL (*)(MEM_ERROR_INFO* info);

// One step of a pool walk. Start with entry = null; each call moves to the
// next block of the pool, in use or free.
struct MEM_POOL_ENTRY {
    void* entry;
    MEM_POOL pool;
    DWORD size;
    MEM_BOOL isInUse;
};
#define MEM_POOL_OK 1
#define MEM_POOL_END 0
#define MEM_POOL_CORRUPT 2
#define MEM_POOL_BAD_ARGUMENT 3

// Pool information: a record of 30 bytes whose first WORD is its size (30).
struct MEM_POOL_INFO {
    WORD structSize;
    MEM_POOL pool;
    WORD isFixedSize;
    WORD isShared;
    WORD flags;
    DWORD blockSizeFS;
    DWORD pageCount;
    DWORD blockCount;
    DWORD bytesInUse;
    DWORD reserved;
} __attribute__((packed));
static_assert(sizeof(MEM_POOL_INFO) == 30);

// The largest block the kit hands out.
#define MEM_MAX_BLOCK_SIZE 0x7FFF0000u

SMRTHEAP_API MEM_POOL MEMPOOLINIT(WORD flags);
// A pool of blocks of blockSize bytes, with room for blockCount of them made
// at once; answers 0 on failure.
SMRTHEAP_API MEM_POOL MEMPOOLINITFS(WORD blockSize, DWORD blockCount, WORD flags);
// Frees a pool with every block in it; answers non-zero on success.
SMRTHEAP_API MEM_BOOL MEMPOOLFREE(MEM_POOL pool);
// Gives pages that hold no block in use back; answers the bytes released.
SMRTHEAP_API DWORD MEMPOOLSHRINK(MEM_POOL pool);
SMRTHEAP_API void* MEMALLOCPTR(MEM_POOL pool, DWORD size, WORD flags);
SMRTHEAP_API void* MEMALLOCFS(MEM_POOL pool);
// Resizes a variable-size block; the block may move (the old address is then
// dead). Non-zero flags clear the bytes added. Null on failure, the old block
// unchanged.
SMRTHEAP_API void* MEMREALLOCPTR(void* block, DWORD size, WORD flags);
SMRTHEAP_API MEM_BOOL MEMFREEPTR(void* block);
// The size the block was asked for; 0 for a bad pointer.
SMRTHEAP_API DWORD MEMSIZEPTR(void* block);
// 1 when block is a live block (of pool, unless pool is 0), else 0. Reports
// the fault through the handler like every other call.
SMRTHEAP_API MEM_BOOL MEMCHECKPTR(MEM_POOL pool, void* block);
// Installs the handler; answers the one it replaces. `flags` is kept for the
// callers' sake and not read.
SMRTHEAP_API MEM_ERROR_FN MEMSETERRORHANDLER(MEM_ERROR_FN handler, WORD flags);
// Removes the handler when it is the installed one (the default comes back).
SMRTHEAP_API MEM_BOOL MEMREMOVEERRORHANDLER(MEM_ERROR_FN handler, WORD flags);
// The kit's own handling: one line on the standard error stream; answers 0.
SMRTHEAP_API MEM_BOOL MEMDEFAULTERRORHANDLER(MEM_ERROR_INFO* info);
// Sets the safety level (1 to 3); answers the previous one, 0 for a bad level.
SMRTHEAP_API WORD MEMSETSAFETYLEVEL(WORD level, WORD flags);
// Fills info (info->structSize must be 30) about pool; `pointer` is not read.
SMRTHEAP_API MEM_BOOL MEMPOOLINFO(MEM_POOL pool, DWORD pointer, MEM_POOL_INFO* info);
// Checks every header, guard and freed block of the pool; non-zero when sound.
SMRTHEAP_API MEM_BOOL MEMPOOLCHECK(MEM_POOL pool);
// Moves entry to the next block: MEM_POOL_OK, MEM_POOL_END at the end,
// MEM_POOL_CORRUPT for a damaged pool, MEM_POOL_BAD_ARGUMENT for a bad pool or
// an entry that is not a block of it.
SMRTHEAP_API WORD MEMPOOLWALK(MEM_POOL pool, MEM_POOL_ENTRY* entry);

// ---- developer and test interface -----------------------------------------
// Caps the bytes of pages the kit may hold in all its pools (0: no cap), so a
// test can run the out-of-memory path. Answers the previous cap.
SMRTHEAP_API std::uint64_t MemSetTotalLimit(std::uint64_t bytes);
// The bytes of pages the kit holds now.
SMRTHEAP_API std::uint64_t MemTotalBytes();
// The current safety level.
SMRTHEAP_API WORD MemSafetyLevel();

// Function pointer types for GetProcAddress.
using PFN_MEMPOOLINIT = MEM_POOL (*)(WORD);
using PFN_MEMPOOLINITFS = MEM_POOL (*)(WORD, DWORD, WORD);
using PFN_MEMPOOLFREE = MEM_BOOL (*)(MEM_POOL);
using PFN_MEMPOOLSHRINK = DWORD (*)(MEM_POOL);
using PFN_MEMALLOCPTR = void* (*)(MEM_POOL, DWORD, WORD);
using PFN_MEMALLOCFS = void* (*)(MEM_POOL);
using PFN_MEMREALLOCPTR = void* (*)(void*, DWORD, WORD);
using PFN_MEMFREEPTR = MEM_BOOL (*)(void*);
using PFN_MEMSIZEPTR = DWORD (*)(void*);
using PFN_MEMCHECKPTR = MEM_BOOL (*)(MEM_POOL, void*);
using PFN_MEMSETERRORHANDLER = MEM_ERROR_FN (*)(MEM_ERROR_FN, WORD);
using PFN_MEMREMOVEERRORHANDLER = MEM_BOOL (*)(MEM_ERROR_FN, WORD);
using PFN_MEMDEFAULTERRORHANDLER = MEM_BOOL (*)(MEM_ERROR_INFO*);
using PFN_MEMSETSAFETYLEVEL = WORD (*)(WORD, WORD);
using PFN_MEMPOOLINFO = MEM_BOOL (*)(MEM_POOL, DWORD, MEM_POOL_INFO*);
using PFN_MEMPOOLCHECK = MEM_BOOL (*)(MEM_POOL);
using PFN_MEMPOOLWALK = WORD (*)(MEM_POOL, MEM_POOL_ENTRY*);
