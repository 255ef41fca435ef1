#pragma once
// The numbers of the program's foundation that the shell above it and the
// resource library share: the error messages, the program's caption and help
// file, and the preference defaults. The class library's error groups and the
// messages of its own exceptions are the class library's (library_errors.h).

#include "platform/ostrel/library_errors.h"
#include "platform/win/wintypes.h"

// ---- messages and strings ------------------------------------------------------

// Message group 5500 (kErrorMessageGroup) holds the error messages, addressed
// by index; group 5510 (kErrorNoteGroup) the error box's caption, the
// last-resort text and the notes a caller may put on a second line.

// Indices of group 5510.
inline constexpr long kErrorCaptionIndex = 1;
inline constexpr long kErrorFallbackIndex = 2;

// Indices of group 5500 that the error reporter uses itself; the class
// library's own exceptions have theirs from 1000 on (library_errors.h).
inline constexpr WORD kMsgLowMemory10 = 10; // a low-memory reserve block is released first
inline constexpr WORD kMsgLowMemory11 = 11; // likewise
inline constexpr WORD kMsgGeneral12 = 12;
inline constexpr WORD kMsgUnknownException = 13;
inline constexpr WORD kMsgEngineFailure = 14;
inline constexpr WORD kMsgTopLevelFatal = 24;
inline constexpr WORD kMsgTopLevelOther = 25;
// The default password could not be kept in the credential store.
inline constexpr WORD kMsgPasswordNotKept = 40;

// Plain string 1000: the caption of the program's message boxes.
inline constexpr UINT kStrProgramCaption = 1000;
// The program's help file, which the dialogs' help requests name.
inline constexpr const char* kHelpFile = "ZVWin.hlp";

// ---- resources -------------------------------------------------------------------

// The preference defaults record: custom resource type 100, id 40000.
inline constexpr UINT kPreferenceDefaultsType = 100;
inline constexpr UINT kPreferenceDefaultsId = 40000;
