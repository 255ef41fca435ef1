#pragma once
// Which of the class library's exception classes stands behind which message
// of the resource library's error group (message group 5500). The central
// error reporter tests these classes, in its own fixed order, with
// ExcIsKindOf and shows the message of the first that matches.

#include "platform/ostrel/class_desc.h"

inline constexpr int kErrorMessageGroup = 5500;
inline constexpr int kErrorNoteGroup = 5510;

inline constexpr int kMsgResourceException = 1000; // cResourceException
inline constexpr int kMsgFileException = 1010;     // cFileException
inline constexpr int kMsgStreamException = 1011;   // cStreamException
inline constexpr int kMsgPrinterException = 1012;  // cPrinterException
inline constexpr int kMsgCodedException = 1053;    // cCodedException

// The class library's exception class whose message in group 5500 is
// `messageNumber`, or null when no class of the library stands behind it.
const cClassDesc* LibraryExceptionClass(int messageNumber);
