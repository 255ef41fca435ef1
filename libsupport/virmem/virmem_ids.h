#pragma once
// Numbers of the memory glue: its string resources and the origin record.

#include "platform/win/wintypes.h"

namespace virmem {

// Message texts (the kit's error codes are their ids; 262 and 263 name a
// block where 6 and 7 name a pool).
constexpr UINT kMsgBadPool = 1;
constexpr UINT kMsgOutOfMemory = 2;
constexpr UINT kMsgFixedPoolInVarCall = 6;
constexpr UINT kMsgVarPoolInFixedCall = 7;
constexpr UINT kMsgHandlesExhausted = 17;
constexpr UINT kMsgHandleLocked = 20;
constexpr UINT kMsgFixedBlockInVarCall = 262;
constexpr UINT kMsgVarBlockInFixedCall = 263;
constexpr UINT kStrCaption = 512; // "Zevra Memory Manager"

// Function names.
constexpr UINT kFnVYAlloc = 1030;
constexpr UINT kFnVYFree = 1032;

// The origin record: the last 98 bytes of every block the glue hands out.
constexpr DWORD kOriginSize = 98;
constexpr std::size_t kOriginFileBytes = 22;
constexpr std::size_t kOriginLineAt = 22;
constexpr std::size_t kOriginAreaAt = 24;
constexpr std::size_t kOriginTaskAt = 26;
constexpr std::size_t kOriginStackAt = 28;
constexpr std::size_t kOriginStackEntries = 5;
constexpr std::size_t kOriginStackEntryBytes = 14;
constexpr std::size_t kOriginModuleBytes = 10;

} // namespace virmem
