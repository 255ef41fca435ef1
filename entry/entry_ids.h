#pragma once
// The numbers of record entry: the class IDs of its persistable classes.

#include "platform/win/wintypes.h"

inline constexpr WORD kClassIdColumn = 0xF060;        // cColumn
inline constexpr WORD kClassIdColumnInfo = 0xF061;    // cColumnInfo
inline constexpr WORD kClassIdTableViewInfo = 0xF05E; // cTableViewInfo
