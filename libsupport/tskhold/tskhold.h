#pragma once
// TSKHOLD, the per-task globals (tskhold.so, "TSKHOLD.dll"): memory calls that
// go through the memory glue under names of their own, and one per-task
// globals object for each task, at a fixed place of that task's own block
// rather than in the shared data of a library.
//
// The original library is exported by ordinal only; here the exports carry
// the names below, with the ordinals in front. Nothing is thrown across them.
//
// Each task (GetCurrentTask) has a block of its own, made on the task's first
// call and kept for the life of the process. Its first 16 bytes are left alone
// (they belong to the platform) and the object lies at offset 16 of it:
//
//   offset 0  4 bytes this library never touches (the task's own)
//   offset 4  16-bit value, set to 0x0104 each time the object's place is handed out
//   offset 8  pointer to the object itself, set by the constructor (a native
//             pointer, at its natural alignment)

#include "platform/win/wintypes.h"

#include <cstddef>

#define TSKHOLD_API extern "C" __attribute__((visibility("default")))

struct PerTaskRecord {
    BYTE taskBytes[4];
    WORD marker;
    PerTaskRecord* self;
};
static_assert(offsetof(PerTaskRecord, marker) == 4);

// Where the object lies in a task's block, and the value its place carries.
inline constexpr std::size_t kPerTaskRecordOffset = 16;
inline constexpr WORD kPerTaskMarker = 0x0104;

/*  1 */ TSKHOLD_API WORD WEP(WORD exitType);        // answers 1, does nothing
/* 10 */ TSKHOLD_API void* PerTaskAlloc(DWORD size); // VYALLOCPTR
// Copies `count` bytes from `source` to `destination` (hmemcpy); nothing for
// a null pointer or a count of 0.
/* 11 */ TSKHOLD_API void PerTaskHugeCopy(const void* source, void* destination, DWORD count);
/* 12 */ TSKHOLD_API WORD PerTaskFree(void* block);  // null answers 0; else VYFREEPTR
/* 13 */ TSKHOLD_API DWORD PerTaskSize(void* block); // VYSIZEPTR
/* 14 */ TSKHOLD_API void* PerTaskRealloc(void* block, DWORD size); // VYREALLOCPTR
// Constructs the object: a null `object` takes the calling task's place
// (GetPerTaskRecord). Sets the self pointer; answers the object, or null.
/* 15 */ TSKHOLD_API PerTaskRecord* PerTaskRecordConstruct(PerTaskRecord* object);
// The object's memory release: the object is never on the heap, so nothing.
/* 16 */ TSKHOLD_API void PerTaskRecordRelease(PerTaskRecord* object);
// Clears the 16-bit value and the self pointer; with flag bit 0 calls
// PerTaskRecordRelease. The four leading bytes are kept.
/* 17 */ TSKHOLD_API void PerTaskRecordDestroy(WORD flags, PerTaskRecord* object);
// The calling task's place for the object, with its value set to 0x0104; null
// only when no block could be made for a new task. `size` is not read.
/* 18 */ TSKHOLD_API PerTaskRecord* GetPerTaskRecord(WORD size);
