#pragma once
// The publication of this process's top-level windows for the other
// processes of the layer (win::OtherProcessWindowPlaces, user.h).

#include "platform/win/windows.h"

namespace win {

// Called when a top-level window is shown, hidden, moved, sized or
// destroyed: publishes its class and place while it is a shown captioned
// window of its own (no control or dialog), withdraws it otherwise.
void NoteTopLevelPlace(HWND window);

} // namespace win
