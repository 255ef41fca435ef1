// The modal driver over the window layer's modal start hook.
#include "platform/testkit/modal_driver.h"

#include "platform/win/user/file_dialog_loop.h"
#include "platform/win/user/modal_hook.h"

#include <memory>

namespace testkit {
namespace {

// The test's view of a loop of the window layer.
class LoopView : public Modal {
public:
    explicit LoopView(win::ModalLoop& loop) : mLoop(loop) {}
    Kind kind() const override {
        if (dynamic_cast<const win::FileDialogLoop*>(&mLoop))
            return Kind::FileDialog;
        switch (mLoop.kind()) {
        case win::ModalLoop::Kind::MessageBox:
            return Kind::MessageBox;
        case win::ModalLoop::Kind::ClassDialog:
            return Kind::ClassDialog;
        case win::ModalLoop::Kind::PopupWindow:
            return Kind::PopupWindow;
        case win::ModalLoop::Kind::FontDialog:
            return Kind::FontDialog;
        default:
            return Kind::DialogBox;
        }
    }
    HWND window() const override { return mLoop.window(); }
    std::string caption() const override { return mLoop.caption(); }
    std::string text() const override { return mLoop.text(); }
    UINT style() const override { return mLoop.style(); }
    std::string itemText(int id) const override { return mLoop.itemText(id); }
    void setItemText(int id, std::string_view text) override { mLoop.setItemText(id, text); }
    bool isChecked(int id) const override { return mLoop.isChecked(id); }
    void setChecked(int id, bool on) override { mLoop.setChecked(id, on); }
    void press(int id) override { mLoop.press(id); }
    bool ended() const override { return mLoop.ended(); }

private:
    win::ModalLoop& mLoop;
};

struct DriverState {
    ModalHandler handler;
    int count = 0;
    int unanswered = 0;
};

} // namespace

static std::shared_ptr<DriverState>& Current() {
    static std::shared_ptr<DriverState> state;
    return state;
}

ModalDriver::ModalDriver(ModalHandler handler) {
    auto state = std::make_shared<DriverState>();
    state->handler = std::move(handler);
    Current() = state;
    win::SetModalStartHook([state](win::ModalLoop& loop) {
        ++state->count;
        LoopView view(loop);
        if (state->handler)
            state->handler(view);
        if (!loop.ended()) {
            ++state->unanswered;
            loop.cancel();
        }
    });
}

ModalDriver::~ModalDriver() {
    win::SetModalStartHook({});
    Current().reset();
}

int ModalDriver::count() const {
    return Current() ? Current()->count : 0;
}

int ModalDriver::unanswered() const {
    return Current() ? Current()->unanswered : 0;
}

} // namespace testkit
