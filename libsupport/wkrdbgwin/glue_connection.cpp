// The memory glue's box and report lines, registered with the glue.
#include "libsupport/wkrdbgwin/glue_connection.h"

#include "libsupport/virmem/glue_display.h"
#include "libsupport/wkrdbgwin/wkrdbgwin.h"
#include "platform/win/windows.h"

namespace dbgwin {

void ConnectMemoryGlue() {
    virmem::GlueDisplay display;
    display.messageBox = &MessageBox;
    display.messageBeep = &MessageBeep;
    display.writeLine = &DBGCSTR;
    display.lineMax = DBG_MAX_LINE;
    display.newDisplay = &DBGNEWDISPLAY;
    display.writeFileOnly = &DBGTOFILEONLY;
    display.closeDisplay = &TERMINATEDBGWND;
    virmem::SetGlueDisplay(&display);
}

} // namespace dbgwin
