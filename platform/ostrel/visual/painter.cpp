#include "platform/ostrel/visual/painter.h"

#include "platform/ostrel/visual/pane.h"

OSTREL_DEFINE_CLASS(cPainter, cObject)

cPainter::~cPainter() = default;

void cPainter::Run(cPoint start) {
    const HWND window = mPane.GetHandle();
    if (!window)
        return;
    mOrigin = mCurrent = start;
    Begin(start);
    SetCapture(window);
    struct Release {
        ~Release() { ReleaseCapture(); }
    } release;
    for (;;) {
        MSG msg;
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.hwnd == window && (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP)) {
            const cPoint scroll = mPane.GetScrollPos();
            mCurrent = cPoint{static_cast<SHORT>(LOWORD(msg.lParam)) + scroll.x,
                              static_cast<SHORT>(HIWORD(msg.lParam)) + scroll.y};
            if (msg.message == WM_MOUSEMOVE) {
                Track(mCurrent);
                continue;
            }
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        if (GetCapture() != window || !IsWindow(window))
            break;
    }
    End(mCurrent);
}
