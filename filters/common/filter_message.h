#pragma once
// The text of a filter library's last refusal or warning, kept per library so
// that the engine and the tools can say plainly why a file was refused or a
// record cut (the statuses alone name only the kind of failure). Each entry
// point clears it when it starts.

#include "platform/win/wintypes.h"

#include <string>

namespace filters {

void ClearFilterMessage();
// Sets the message; a second call in the same entry point adds a line.
void SetFilterMessage(const std::string& text);
const std::string& FilterMessage();
// The IEGETMESSAGE contract (the export itself is defined with these helpers
// for every library): copies the message NUL-terminated into `buffer` (cut
// to `size`), answers its full length (at most 32,767).
SHORT CopyFilterMessage(char* buffer, SHORT size);

} // namespace filters
