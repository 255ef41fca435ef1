/*
 * Pumps messages in a nested loop until the caller's predicate turns true, and shows that loop to
 * the window layer's hooks through an adapter that lives on Run's stack. Presses and cancellation
 * coming from a hook turn into director commands, so they end the loop only if handling them makes
 * the predicate true. A quit ends it as well, and then Run answers false.
 */
#include "platform/ostrel/visual/view_loop.h"

#include "platform/ostrel/visual/application.h"
#include "platform/ostrel/visual/dialog.h"
#include "platform/ostrel/visual/event_handler.h"
#include "platform/ostrel/visual/visual.h"

#include "platform/win/user/modal_hook.h"

#include <cstdio>

class cViewLoop::Loop : public win::ModalLoop {
public:
    explicit Loop(cViewLoop& owner) : mOwner(owner) {}
    Kind kind() const override { return Kind::ClassDialog; }
    HWND window() const override {
        HWND handle = mOwner.mView.GetHandle();
        // A child view climbs to the first window without WS_CHILD, since a dialog is known by its
        // top-level window.
        while (handle && (GetWindowLong(handle, GWL_STYLE) & WS_CHILD) && GetParent(handle))
            handle = GetParent(handle);
        return handle;
    }
    std::string caption() const override { return std::string(mOwner.mCaption.View()); }
    void press(int id) override { mOwner.mDirector.DoCommand(static_cast<WORD>(id), 0, 0, 0); }
    bool ended() const override { return mOwner.mEnded(); }
    void cancel() override { mOwner.mDirector.DoCommand(kCommandCancel, 0, 0, 0); }

private:
    cViewLoop& mOwner;
};

cViewLoop::cViewLoop(cVisual& view, cEventHandler& director, const cString& caption,
                     std::function<bool()> ended)
    : mView(view), mDirector(director), mCaption(cString::cStringCopy(caption)),
      mEnded(std::move(ended)) {}

bool cViewLoop::Run() {
    if (win::RefusesUnattendedModal()) {
        std::fprintf(stderr, "\"%s\" not shown: nobody can answer it here\n", mCaption.Buffer());
        return false;
    }
    Loop loop(*this);
    win::NotifyModalStart(loop);
    cApplication* app = cApplication::Current();
    // The test comes before the first wait, so a view that has already ended by now does not block
    // in GetMessage.
    while (!mEnded()) {
        MSG msg;
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            // The loop outside sees the quit too.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        // The program's keys (its accelerators, the menus' keys) as in its
        // own loop.
        if (app && !app->PreTranslate(msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return true;
}

void cViewLoop::Wake() {
    win::WakeLoop(nullptr);
}
