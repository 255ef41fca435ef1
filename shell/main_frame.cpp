/*
 * Passes the frame window's messages on to the base window class and, after a size change, refits
 * the application's status bar. It also keeps the DOS accelerator preference as a 0-or-1 copy, so
 * a changed preference has no effect here until the copy is reloaded.
 */
#include "shell/main_frame.h"

#include "shell/preferences.h"
#include "shell/status_bar.h"
#include "shell/vantor_app.h"

namespace {
// The frame's caption; the product's name stands in the status bar.
const char kFrameCaption[] = "Zevra";
} // namespace

cMainFrame::cMainFrame(cVantorApp& application)
    : cWindow(&application, cString(kFrameCaption)), mApplication(application) {
    ReloadAcceleratorSwitch();
}

cMainFrame::~cMainFrame() = default;

void cMainFrame::ReloadAcceleratorSwitch() {
    const cPreferences* preferences = mApplication.GetPreferences();
    // Without preferences the switch counts as off.
    mAcceleratorSwitch = preferences ? static_cast<WORD>(preferences->mDosAccelerators != 0) : 0;
}

WORD cMainFrame::PreTranslateMessage(WORD word, MSG& message) {
    return cWindow::PreTranslateMessage(word, message);
}

LRESULT cMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The base class goes first, so the bar is fitted after the base's own WM_SIZE work.
    const LRESULT result = cWindow::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE) {
        if (cVantorStatusBar* bar = mApplication.GetStatusBar())
            bar->FitToOwner();
    }
    return result;
}
