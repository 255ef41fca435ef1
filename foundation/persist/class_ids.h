#pragma once
// The class IDs under which the shell's persistable classes are registered
// with the persistence framework and written into object streams. Every
// persistable class of the program has an ID of its own; 0, 0xFFFE and
// 0xFFFF are never a class's.

#include "platform/win/wintypes.h"

inline constexpr WORD kClassIdNone = 0x0000;       // an empty registry bucket
inline constexpr WORD kClassIdPersistent = 0xFFFE; // cPersistent itself
inline constexpr WORD kClassIdNullObject = 0xFFFF; // the null record

inline constexpr WORD kClassIdPictureFit = 0xEC7D;         // cPictureFit
inline constexpr WORD kClassIdFontRegistry = 0xF824;       // cFontRegistry
inline constexpr WORD kClassIdFontRef = 0xF825;            // cFontRef
inline constexpr WORD kClassIdRegisteredFont = 0xF826;     // cRegisteredFont
inline constexpr WORD kClassIdPersistentBitmap = 0xF82B;   // cPersistentBitmap
inline constexpr WORD kClassIdPersistentMetafile = 0xF82C; // cPersistentMetafile
inline constexpr WORD kClassIdPersistentString = 0xF82D;   // cPersistentString
inline constexpr WORD kClassIdPersistentRect = 0xF82F;     // cPersistentRect
inline constexpr WORD kClassIdPersistentPoint = 0xF830;    // cPersistentPoint
