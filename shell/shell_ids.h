#pragma once
// Numbers of the shell that other code and the resource library share:
// message groups, message indices, string ids and resource ids.

#include "platform/ostrel/library_errors.h"
#include "platform/win/wintypes.h"

// Message group 5500 (kErrorMessageGroup) holds the error messages, addressed
// by index; group 5510 (kErrorNoteGroup) the error box's caption, the
// last-resort text and the notes a caller may put on a second line.

// Indices of group 5510.
inline constexpr long kErrorCaptionIndex = 1;
inline constexpr long kErrorFallbackIndex = 2;

// Indices of group 5500 that the error reporter uses itself.
inline constexpr WORD kMsgLowMemory10 = 10; // a low-memory reserve block is released first
inline constexpr WORD kMsgLowMemory11 = 11; // likewise
inline constexpr WORD kMsgGeneral12 = 12;
inline constexpr WORD kMsgUnknownException = 13;
inline constexpr WORD kMsgEngineFailure = 14;
inline constexpr WORD kMsgTopLevelFatal = 24;
inline constexpr WORD kMsgTopLevelOther = 25;
inline constexpr WORD kMsgLibraryFirst = 1000; // the class library's exceptions, 1000 to 1076
inline constexpr WORD kMsgLibraryCoded = 1053;
// The default password could not be kept in the credential store.
inline constexpr WORD kMsgPasswordNotKept = 40;

// Plain string 1000: the caption of the program's message boxes.
inline constexpr UINT kStrProgramCaption = 1000;

// The preference defaults record: custom resource type 100, id 40000.
inline constexpr UINT kPreferenceDefaultsType = 100;
inline constexpr UINT kPreferenceDefaultsId = 40000;

// The engine's user-abort status, never reported to the user.
inline constexpr WORD kEngineUserAbort = 0x7100;
