// Pop-up windows tracked modally: a palette or a drop-down shown over its
// owner that holds the mouse until a choice is made or it is dismissed.
#include "platform/win/user/modal_hook.h"
#include "platform/win/user/user_internal.h"

#include <cstdio>
#include <vector>

namespace win {
namespace {

struct Tracking {
    HWND popup = nullptr;
    bool ended = false;
    int result = 0;
};

// The pop-ups tracked now, innermost last.
std::vector<Tracking*>& Trackings() {
    static auto* trackings = new std::vector<Tracking*>;
    return *trackings;
}

bool IsButtonDown(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
           message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK ||
           message == WM_MBUTTONDBLCLK;
}

// The mouse belongs to the pop-up while it is tracked: a mouse message that
// was queued for another window (the release of the press that opened it)
// comes to the pop-up in its client coordinates; so do the keys.
void ToPopup(MSG& msg, HWND popup) {
    if (msg.hwnd == popup)
        return;
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
        POINT p{static_cast<SHORT>(LOWORD(msg.lParam)), static_cast<SHORT>(HIWORD(msg.lParam))};
        if (msg.hwnd && IsWindow(msg.hwnd))
            ClientToScreen(msg.hwnd, &p);
        ScreenToClient(popup, &p);
        msg.lParam = MAKELPARAM(static_cast<SHORT>(p.x), static_cast<SHORT>(p.y));
        msg.hwnd = popup;
    } else if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
        msg.hwnd = popup;
    }
}

class PopupLoop : public ModalLoop {
public:
    explicit PopupLoop(Tracking& tracking) : mTracking(tracking) {}
    Kind kind() const override { return Kind::PopupWindow; }
    HWND window() const override { return mTracking.popup; }
    std::string caption() const override {
        Window* w = FindWindowEntry(mTracking.popup);
        return w ? w->text : std::string();
    }
    void press(int id) override {
        if (!mTracking.ended && IsWindow(mTracking.popup))
            SendMessage(mTracking.popup, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    }
    bool ended() const override { return mTracking.ended; }
    void cancel() override {
        mTracking.ended = true;
        mTracking.result = 0;
        WakeLoop(mTracking.popup);
    }

private:
    Tracking& mTracking;
};

} // namespace

int TrackPopupWindow(HWND popup) {
    Window* w = FindWindowEntry(popup);
    if (!w || (w->style & WS_CHILD))
        return 0;
    if (RefusesUnattendedModal()) {
        std::fprintf(stderr, "pop-up window not shown: nobody can answer it here\n");
        return 0;
    }
    Tracking tracking;
    tracking.popup = popup;
    Trackings().push_back(&tracking);
    struct Leave {
        Tracking& tracking;
        ~Leave() {
            auto& all = Trackings();
            for (auto at = all.begin(); at != all.end(); ++at)
                if (*at == &tracking) {
                    all.erase(at);
                    break;
                }
            if (GetCapture() == tracking.popup)
                ReleaseCapture();
            if (IsWindow(tracking.popup))
                ShowWindow(tracking.popup, SW_HIDE);
        }
    } leave{tracking};

    ShowWindow(popup, SW_SHOWNA);
    SetCapture(popup);
    PopupLoop loop(tracking);
    NotifyModalStart(loop);
    while (!tracking.ended) {
        if (!IsWindow(popup) || !IsWindowVisible(popup) || GetCapture() != popup)
            break;
        MSG msg;
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            // The loop outside sees the quit too.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return tracking.ended ? tracking.result : 0;
}

bool PopupTrackingTakes(MSG& msg) {
    if (Trackings().empty())
        return false;
    Tracking& tracking = *Trackings().back();
    if (tracking.ended || !IsWindow(tracking.popup))
        return false;
    const HWND popup = tracking.popup;
    ToPopup(msg, popup);
    if (msg.hwnd != popup)
        return false;
    if (IsButtonDown(msg.message)) {
        RECT client{};
        GetClientRect(popup, &client);
        const POINT p{static_cast<SHORT>(LOWORD(msg.lParam)),
                      static_cast<SHORT>(HIWORD(msg.lParam))};
        if (!PtInRect(&client, p)) {
            // A press outside dismisses the pop-up, and is spent.
            tracking.ended = true;
            tracking.result = 0;
            return true;
        }
    }
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
        tracking.ended = true;
        tracking.result = 0;
        return true;
    }
    return false;
}

void EndPopupTracking(HWND popup, int result) {
    for (Tracking* tracking : Trackings())
        if (tracking->popup == popup && !tracking->ended) {
            tracking->ended = true;
            tracking->result = result;
            // The end may come from a control's widget, with no message for
            // the tracking loop to take.
            WakeLoop(popup);
            return;
        }
}

} // namespace win
