// Stand-in for the FIELDDELIM dialog while the window layer has no dialog
// boxes yet: the dialog cannot be shown, as the prompt's contract allows.
// Replaced by fielddelim_dialog.cpp as soon as DialogBox exists.

#include "filters/common/filter_message.h"
#include "filters/txtout/export_options.h"

namespace txtout {

int RunFieldDelimDialog(HINSTANCE, HWND) {
    filters::SetFilterMessage("The options dialog cannot be shown on this build.");
    return -1;
}

} // namespace txtout
