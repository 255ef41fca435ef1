// The modal driver over the window layer's modal start hook.
#include "platform/testkit/modal_driver.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QWidget>

#include "platform/testkit/input.h"
#include "platform/testkit/loop_step.h"
#include "platform/testkit/pump.h"
#include "platform/win/user/file_dialog_loop.h"
#include "platform/win/user/modal_hook.h"
#include "platform/win/user/user_internal.h"
#include "platform/win/user/window_widgets.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace testkit {
namespace {

using Step = std::function<void(Modal&)>;

int gStepDepth = 0;

// A step of a waiting loop runs: the input it gives is the loop's to take.
class StepScope {
public:
    StepScope() { ++gStepDepth; }
    ~StepScope() { --gStepDepth; }
    StepScope(const StepScope&) = delete;
    StepScope& operator=(const StepScope&) = delete;
};

// The test's view of a loop of the window layer.
class LoopView : public Modal {
public:
    LoopView(win::ModalLoop& loop, std::deque<Step>& steps) : mLoop(loop), mSteps(steps) {}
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
    RECT frame() const override { return mLoop.frame(); }
    std::string caption() const override { return mLoop.caption(); }
    std::string text() const override { return mLoop.text(); }
    UINT style() const override { return mLoop.style(); }
    std::string itemText(int id) const override { return mLoop.itemText(id); }
    void setItemText(int id, std::string_view text) override { mLoop.setItemText(id, text); }
    bool isChecked(int id) const override { return mLoop.isChecked(id); }
    void setChecked(int id, bool on) override { mLoop.setChecked(id, on); }
    void press(int id) override { mLoop.press(id); }
    bool ended() const override { return mLoop.ended(); }
    void whenWaiting(Step step) override { mSteps.push_back(std::move(step)); }

private:
    win::ModalLoop& mLoop;
    std::deque<Step>& mSteps;
};

// A loop that started and is not over yet, with the steps it is still given.
struct LiveLoop {
    explicit LiveLoop(win::ModalLoop& running) : loop(running), view(running, steps) {}
    win::ModalLoop& loop;
    std::deque<Step> steps;
    LoopView view;
    // Waits with no step left: each is a fault the driver mends by ending
    // or waking the loop; a loop that keeps waiting all the same would hang
    // the test.
    int idleWaits = 0;
};

constexpr int kMostIdleWaits = 100;

struct DriverState {
    ModalHandler handler;
    int count = 0;
    int unanswered = 0;
    int waitsAfterEnd = 0;
    // Innermost last.
    std::vector<std::unique_ptr<LiveLoop>> live;
};

// The loop waits: its next step runs, or with none left it is ended (a loop
// that was ended already is woken, which is a fault of its own).
bool Waiting(DriverState& state) {
    if (state.live.empty())
        return false;
    LiveLoop& record = *state.live.back();
    if (!record.steps.empty()) {
        Step step = std::move(record.steps.front());
        record.steps.pop_front();
        const StepScope scope;
        try {
            step(record.view);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "modal loop step failed: %s\n", error.what());
            if (!record.loop.ended())
                record.loop.cancel();
        }
        return true;
    }
    if (++record.idleWaits > kMostIdleWaits) {
        std::fprintf(stderr, "a modal loop keeps waiting though the driver ended it\n");
        std::abort();
    }
    if (record.loop.ended()) {
        ++state.waitsAfterEnd;
    } else {
        ++state.unanswered;
        record.loop.cancel();
    }
    win::WakeLoop(record.loop.window());
    return true;
}

} // namespace

bool InLoopStep() {
    return gStepDepth > 0;
}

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
        state->live.push_back(std::make_unique<LiveLoop>(loop));
        LiveLoop& record = *state->live.back();
        // A loop that a step started has its handler as every loop has:
        // the handler's input is drained for it, as before any step.
        const int stepDepth = std::exchange(gStepDepth, 0);
        struct Restore {
            int depth;
            ~Restore() { gStepDepth = depth; }
        } restore{stepDepth};
        if (state->handler)
            state->handler(record.view);
        if (!loop.ended() && record.steps.empty()) {
            ++state->unanswered;
            loop.cancel();
        }
    });
    win::SetModalEndHook([state](const win::ModalLoop& loop) {
        auto& live = state->live;
        for (auto at = live.end(); at != live.begin();) {
            --at;
            if (&(*at)->loop == &loop) {
                live.erase(at);
                return;
            }
        }
    });
    win::SetWaitHook([state] { return Waiting(*state); });
}

ModalDriver::~ModalDriver() {
    win::SetWaitHook({});
    win::SetModalEndHook({});
    win::SetModalStartHook({});
    Current().reset();
}

int ModalDriver::count() const {
    return Current() ? Current()->count : 0;
}

int ModalDriver::unanswered() const {
    return Current() ? Current()->unanswered : 0;
}

// ---- the controls of a dialog -----------------------------------------------------------

namespace {

// The list box `id` of the loop's window, or null.
HWND ListOf(const Modal& modal, int id) {
    const HWND window = modal.window();
    return window ? GetDlgItem(window, id) : nullptr;
}

// Whether the entry, as the list shows it, holds a pixel of the grey text
// colour. The list's picture is its frame with the rows drawn in its
// viewport, whose origin it maps the entry's rectangle by.
bool DrawnGreyed(HWND list, const RECT& r) {
    const QImage picture = win::WindowPicture(list);
    QWidget* client = win::ClientWidget(list);
    if (picture.isNull() || !client)
        return false;
    QPoint origin(0, 0);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(client))
        origin = area->viewport()->mapTo(client, QPoint(0, 0));
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    const QRgb wanted = qRgb(GetRValue(grey), GetGValue(grey), GetBValue(grey)) & 0xFFFFFF;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const QPoint at = origin + QPoint(x, y);
            if (picture.rect().contains(at) && (picture.pixel(at) & 0xFFFFFF) == wanted)
                return true;
        }
    return false;
}

} // namespace

bool Modal::isEnabled(int id) const {
    const HWND window = this->window();
    const HWND item = window ? GetDlgItem(window, id) : nullptr;
    return item && IsWindowEnabled(item);
}

std::vector<ListEntry> Modal::listEntries(int id) const {
    std::vector<ListEntry> entries;
    const HWND list = ListOf(*this, id);
    if (!list)
        return entries;
    const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
    const LRESULT top = SendMessage(list, LB_GETTOPINDEX, 0, 0);
    for (int i = 0; i < count; ++i) {
        ListEntry entry;
        const LRESULT length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        if (length > 0) {
            std::string text(static_cast<std::size_t>(length) + 1, '\0');
            SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i),
                        reinterpret_cast<LPARAM>(text.data()));
            text.resize(static_cast<std::size_t>(length));
            entry.text = text;
        }
        entry.selected = SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0;
        const RECT r = ListRowInView(list, i);
        UpdateWindow(list);
        Pump();
        entry.greyed = DrawnGreyed(list, r);
        entries.push_back(entry);
    }
    // The list is shown as it was.
    if (count > 0 && top >= 0)
        SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
    return entries;
}

void Modal::selectEntries(int id, const std::vector<int>& indexes) {
    const HWND list = ListOf(*this, id);
    if (!list)
        return;
    bool first = true;
    for (int index : indexes)
        if (ClickListIndex(list, index, false, first ? kNone : kControl))
            first = false;
}

void Modal::doubleClickEntry(int id, int index) {
    const HWND list = ListOf(*this, id);
    if (!list)
        return;
    ClickListIndex(list, index, true);
}

int ModalDriver::waitsAfterEnd() const {
    return Current() ? Current()->waitsAfterEnd : 0;
}

} // namespace testkit
