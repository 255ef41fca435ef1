// Draining the queues as a message loop would, without waiting.
#include <QApplication>
#include <QElapsedTimer>

#include "platform/testkit/clock.h"
#include "platform/testkit/pump.h"
#include "platform/win/windows.h"

#include <string_view>

namespace testkit {

int Pump(int rounds) {
    int dispatched = 0;
    for (int round = 0; round < rounds; ++round) {
        MSG msg;
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            break;
        if (msg.message == WM_QUIT) {
            // Left for the code under test's own loop to see.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // Dialogs get their keyboard handling, as their loops give it.
        HWND top = msg.hwnd;
        while (top && (GetWindowLong(top, GWL_STYLE) & WS_CHILD) && GetParent(top))
            top = GetParent(top);
        char className[16] = "";
        if (top)
            GetClassName(top, className, sizeof className);
        ++dispatched;
        if (std::string_view(className) == "#32770" && IsDialogMessage(top, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return dispatched;
}

void PumpFor(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        Pump();
    }
}

void ManualClock::Advance(DWORD milliseconds) {
    win::AdvanceClockForTesting(milliseconds);
    Pump();
}

} // namespace testkit
