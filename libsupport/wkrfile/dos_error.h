#pragma once
// The answer of the file support library for a DOS error code.

#include "platform/win/wintypes.h"

namespace wkrfile {

// Maps a DOS error (as the kernel layer reports it in OFSTRUCT::nErrCode) to
// the library's OST_ code: 0 for 0, the table of wkrfile.h for the errors it
// lists, OST_FAILED for every other error and every code of 89 and above.
WORD CodeFromDosError(UINT dosError);

} // namespace wkrfile
