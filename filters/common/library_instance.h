#pragma once
// The instance handle of the filter library this helper is linked into (each
// library keeps its own copy): kept by the library's LibMain, which is
// defined here for every library, for its string table and its dialog.

#include "platform/win/wintypes.h"

namespace filters {

void SetLibraryInstance(HINSTANCE instance);
// The instance LibMain kept; the library's own module when LibMain has not run.
HINSTANCE LibraryInstance();

} // namespace filters
