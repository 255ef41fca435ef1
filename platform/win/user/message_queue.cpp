// The message queue and loop: posted messages (input included), WM_PAINT
// for windows with something to draw, WM_TIMER, WM_QUIT; sending and
// dispatching; modal loops at any depth over Qt's event processing.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include "platform/win/codepage.h"
#include "platform/win/user/modal_hook.h"
#include "platform/win/user/user_internal.h"
#include "platform/win/user/window_widgets.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>

namespace win {

HWND CurrentFocus();
void ForgetFocus(HWND window);
void ForgetCaret(HWND window);

namespace {

// A change of a key's or button's state, seen when its event arrived.
struct KeyChange {
    BYTE vk;
    bool down;
};

struct Posted {
    MSG msg;
    std::u16string text;
    // The key state changes that came with this input message. They take
    // effect when the message is taken from the queue, so GetKeyState inside
    // a message's handling sees the keyboard as it was for that message.
    std::vector<KeyChange> keys;
};

struct Timer {
    HWND window = nullptr;
    UINT_PTR id = 0;
    TIMERPROC proc = nullptr;
    QTimer* timer = nullptr;
    bool due = false;
    // For the clock a test drives: the interval, and the tick count at
    // which the timer falls due next.
    UINT elapse = 1;
    DWORD nextDue = 0;
};

struct Queue {
    std::mutex lock;
    std::deque<Posted> posted;
    bool quit = false;
    int quitCode = 0;
    std::vector<std::unique_ptr<Timer>> timers;
    UINT_PTR nextTimerId = 0x7F00;
    DWORD messageTime = 0;
    POINT messagePoint{0, 0};
    // The key message handed out last and its text, for TranslateMessage.
    MSG lastKey{};
    std::u16string lastKeyText;
    int loopDepth = 0;
    int sendDepth = 0;
    std::array<bool, 256> keys{};
    // Keys gone down since GetAsyncKeyState last looked at them.
    std::array<bool, 256> pressedSinceLook{};
    // Changes noted for the input message about to be queued.
    std::vector<KeyChange> pendingKeys;
    std::map<std::string, UINT> registered;
};

Queue& queue() {
    static Queue* instance = new Queue;
    return *instance;
}

// Message times are tick counts, so that they follow the clock a test drives.
DWORD Now() {
    return GetTickCount();
}

// On the clock a test drives, the timers whose time has come fall due; each
// is due at most once however far the clock moved (a timer message waits
// once), and its next time is its first multiple of the interval after now.
void NoteManualTimers(Queue& q) {
    if (!ClockIsManual())
        return;
    const DWORD now = GetTickCount();
    for (auto& timer : q.timers) {
        const auto late = static_cast<LONG>(now - timer->nextDue);
        if (late < 0)
            continue;
        timer->due = true;
        timer->nextDue += (static_cast<DWORD>(late) / timer->elapse + 1) * timer->elapse;
    }
}

void Wake() {
    if (QCoreApplication::instance())
        if (auto* dispatcher = QAbstractEventDispatcher::instance(qApp->thread()))
            dispatcher->wakeUp();
}

bool Matches(const MSG& msg, HWND window, UINT low, UINT high) {
    if (window && msg.hwnd != window && !IsChild(window, msg.hwnd))
        return false;
    if (low == 0 && high == 0)
        return true;
    return msg.message >= low && msg.message <= high;
}

bool Stamp(MSG* out, const MSG& msg) {
    *out = msg;
    Queue& q = queue();
    q.messageTime = msg.time;
    q.messagePoint = msg.pt;
    return true;
}

MSG Make(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{window, message, wParam, lParam, Now(), {0, 0}};
    if (QCoreApplication::instance()) {
        const QPoint p = QCursor::pos();
        msg.pt = POINT{p.x(), p.y()};
    }
    return msg;
}

void ApplyKeyChanges(Queue& q, const std::vector<KeyChange>& changes) {
    for (const KeyChange& change : changes) {
        q.keys[change.vk] = change.down;
        if (change.down)
            q.pressedSinceLook[change.vk] = true;
    }
}

// Takes (or looks at) the next message without waiting.
bool Take(MSG* out, HWND window, UINT low, UINT high, bool remove) {
    Queue& q = queue();
    {
        std::lock_guard<std::mutex> guard(q.lock);
        for (auto at = q.posted.begin(); at != q.posted.end(); ++at) {
            if (!Matches(at->msg, window, low, high))
                continue;
            Posted entry = *at;
            if (remove) {
                q.posted.erase(at);
                ApplyKeyChanges(q, entry.keys);
            }
            if (entry.msg.hwnd && !FindWindowEntry(entry.msg.hwnd) && remove) {
                // A message for a window that went meanwhile is dropped.
                return Take(out, window, low, high, remove);
            }
            if (entry.msg.message >= WM_KEYFIRST && entry.msg.message <= WM_KEYLAST) {
                q.lastKey = entry.msg;
                q.lastKeyText = entry.text;
            }
            return Stamp(out, entry.msg);
        }
        if (q.quit && (low == 0 || (low <= WM_QUIT && WM_QUIT <= high))) {
            if (remove)
                q.quit = false;
            return Stamp(out, Make(nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0));
        }
    }
    if ((low == 0 && high == 0) || (low <= WM_PAINT && WM_PAINT <= high)) {
        HWND paint = nullptr;
        if (FindWindowToPaint(window, &paint))
            return Stamp(out, Make(paint, WM_PAINT, 0, 0));
    }
    if ((low == 0 && high == 0) || (low <= WM_TIMER && WM_TIMER <= high)) {
        NoteManualTimers(q);
        for (auto& timer : q.timers) {
            if (!timer->due)
                continue;
            if (window && timer->window != window)
                continue;
            if (remove)
                timer->due = false;
            return Stamp(out, Make(timer->window, WM_TIMER, timer->id,
                                   reinterpret_cast<LPARAM>(timer->proc)));
        }
    }
    return false;
}

void ProcessQtEvents(bool wait) {
    if (!QCoreApplication::instance())
        return;
    Queue& q = queue();
    ++q.loopDepth;
    if (!wait) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    } else if (HasWaitHook()) {
        // The hook comes after whatever the window system has already, as
        // the user's next input would.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        MSG waiting;
        if (!Take(&waiting, nullptr, 0, 0, false) && !RunWaitHook())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    } else {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    --q.loopDepth;
    CollectDeadWidgets();
}

} // namespace

int LoopDepth() {
    return queue().loopDepth;
}

void NoteKeyState(int vk, bool down) {
    if (vk <= 0 || vk >= 256)
        return;
    Queue& q = queue();
    std::lock_guard<std::mutex> guard(q.lock);
    q.pendingKeys.push_back(KeyChange{static_cast<BYTE>(vk), down});
}

void QueueInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                       std::u16string text) {
    Queue& q = queue();
    std::lock_guard<std::mutex> guard(q.lock);
    q.posted.push_back(
        Posted{Make(window, message, wParam, lParam), std::move(text), std::move(q.pendingKeys)});
    q.pendingKeys.clear();
}

void ForgetWindow(HWND window) {
    Queue& q = queue();
    {
        std::lock_guard<std::mutex> guard(q.lock);
        // The keys of dropped input still changed state: a key released over
        // a window that went must not stay down.
        for (const Posted& p : q.posted)
            if (p.msg.hwnd == window)
                ApplyKeyChanges(q, p.keys);
        q.posted.erase(std::remove_if(q.posted.begin(), q.posted.end(),
                                      [window](const Posted& p) { return p.msg.hwnd == window; }),
                       q.posted.end());
    }
    for (auto& timer : q.timers)
        if (timer->window == window && timer->timer) {
            timer->timer->stop();
            timer->timer->deleteLater();
            timer->timer = nullptr;
        }
    q.timers.erase(std::remove_if(q.timers.begin(), q.timers.end(),
                                  [window](const auto& t) { return t->window == window; }),
                   q.timers.end());
    ForgetFocus(window);
    ForgetCaret(window);
    if (GetCapture() == window)
        ReleaseCapture();
}

bool RunModalLoop(const std::function<bool()>& done, HWND dialog) {
    Queue& q = queue();
    while (!done()) {
        MSG msg;
        if (Take(&msg, nullptr, 0, 0, true)) {
            if (msg.message == WM_QUIT) {
                // The loop outside sees the quit too.
                PostQuitMessage(static_cast<int>(msg.wParam));
                return false;
            }
            if (dialog && FindWindowEntry(dialog) && IsDialogMessage(dialog, &msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            continue;
        }
        ProcessQtEvents(true);
        (void)q;
    }
    return true;
}

} // namespace win

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    win::Window* w = win::FindWindowEntry(window);
    if (!w || !w->proc)
        return 0;
    win::Queue& q = win::queue();
    ++q.sendDepth;
    struct Down {
        ~Down() { --win::queue().sendDepth; }
    } down;
    return w->proc(window, message, wParam, lParam);
}

BOOL InSendMessage() {
    return FALSE;
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window && !win::FindWindowEntry(window))
        return FALSE;
    win::Queue& q = win::queue();
    {
        std::lock_guard<std::mutex> guard(q.lock);
        q.posted.push_back(win::Posted{win::Make(window, message, wParam, lParam), {}, {}});
    }
    win::Wake();
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    win::Queue& q = win::queue();
    std::lock_guard<std::mutex> guard(q.lock);
    q.quit = true;
    q.quitCode = exitCode;
}

BOOL GetMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax) {
    if (!msg)
        return FALSE;
    for (;;) {
        win::CollectDeadWidgets();
        if (win::Take(msg, window, filterMin, filterMax, true))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        if (!QCoreApplication::instance() && !win::EnsureWindowSystem()) {
            // Nothing can ever arrive: answer as if the program ended.
            *msg = win::Make(nullptr, WM_QUIT, 0, 0);
            return FALSE;
        }
        win::ProcessQtEvents(true);
    }
}

BOOL PeekMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT remove) {
    if (!msg)
        return FALSE;
    win::ProcessQtEvents(false);
    return win::Take(msg, window, filterMin, filterMax, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL WaitMessage() {
    MSG msg;
    if (win::Take(&msg, nullptr, 0, 0, false))
        return TRUE;
    win::ProcessQtEvents(true);
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    win::Queue& q = win::queue();
    if (msg->hwnd != q.lastKey.hwnd || msg->message != q.lastKey.message ||
        msg->wParam != q.lastKey.wParam || msg->lParam != q.lastKey.lParam || q.lastKeyText.empty())
        return FALSE;
    const UINT charMessage = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    std::deque<win::Posted> chars;
    const std::u16string& text = q.lastKeyText;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size()) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        const auto byte = static_cast<unsigned char>(win::Utf16CharToCp1252(code));
        chars.push_back(win::Posted{win::Make(msg->hwnd, charMessage, byte, msg->lParam), {}, {}});
    }
    q.lastKeyText.clear();
    std::lock_guard<std::mutex> guard(q.lock);
    q.posted.insert(q.posted.begin(), chars.begin(), chars.end());
    return TRUE;
}

LRESULT DispatchMessage(const MSG* given) {
    if (!given)
        return 0;
    MSG turned = *given;
    if (win::PopupTrackingTakes(turned))
        return 0;
    const MSG* msg = &turned;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    if (!msg->hwnd)
        return 0;
    if (msg->message == WM_MOUSEMOVE && !GetCapture())
        win::SetCursorForMouse(msg->hwnd, msg->message);
    if (msg->message == WM_LBUTTONDOWN || msg->message == WM_RBUTTONDOWN ||
        msg->message == WM_MBUTTONDOWN)
        win::NotifyParentsOfPress(msg->hwnd, msg->message, msg->lParam);
    if (msg->message == WM_PAINT) {
        win::Window* w = win::FindWindowEntry(msg->hwnd);
        const QRegion before = w ? w->update : QRegion();
        const LRESULT result = SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
        // A procedure that paints without BeginPaint would get WM_PAINT for
        // ever: what it left is taken as drawn.
        if ((w = win::FindWindowEntry(msg->hwnd)) != nullptr && w->update == before)
            w->update = QRegion();
        return result;
    }
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

DWORD GetMessageTime() {
    return win::queue().messageTime;
}

DWORD GetMessagePos() {
    const POINT p = win::queue().messagePoint;
    return static_cast<DWORD>(MAKELONG(p.x, p.y));
}

UINT RegisterWindowMessage(LPCSTR name) {
    if (!name || !*name)
        return 0;
    auto& registered = win::queue().registered;
    std::string key(name);
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto found = registered.find(key);
    if (found != registered.end())
        return found->second;
    const UINT id = 0xC000 + static_cast<UINT>(registered.size());
    registered[key] = id;
    return id;
}

// ---- timers ----------------------------------------------------------------------------

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    using namespace win;
    if (window && !FindWindowEntry(window))
        return 0;
    if (!EnsureWindowSystem())
        return 0;
    Queue& q = queue();
    if (!window)
        id = ++q.nextTimerId;
    Timer* timer = nullptr;
    for (auto& t : q.timers)
        if (t->window == window && t->id == id)
            timer = t.get();
    if (!timer) {
        q.timers.push_back(std::make_unique<Timer>());
        timer = q.timers.back().get();
        timer->window = window;
        timer->id = id;
        timer->timer = new QTimer(qApp);
        Timer* raw = timer;
        // On the clock a test drives, the real one's passing fires nothing.
        QObject::connect(raw->timer, &QTimer::timeout, raw->timer, [raw] {
            if (!ClockIsManual())
                raw->due = true;
        });
    }
    timer->proc = proc;
    timer->due = false;
    timer->elapse = std::max<UINT>(elapse, 1);
    timer->nextDue = GetTickCount() + timer->elapse;
    timer->timer->start(static_cast<int>(timer->elapse));
    return window ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    using namespace win;
    Queue& q = queue();
    for (auto at = q.timers.begin(); at != q.timers.end(); ++at) {
        if ((*at)->window == window && (*at)->id == id) {
            if ((*at)->timer) {
                (*at)->timer->stop();
                (*at)->timer->deleteLater();
            }
            q.timers.erase(at);
            return TRUE;
        }
    }
    return FALSE;
}

// ---- keyboard state ------------------------------------------------------------------------

SHORT GetKeyState(int virtualKey) {
    if (virtualKey <= 0 || virtualKey >= 256)
        return 0;
    return win::queue().keys[static_cast<std::size_t>(virtualKey)] ? static_cast<SHORT>(0x8000) : 0;
}

namespace {

// Whether the key is down now, as GetAsyncKeyState's top bit tells it.
SHORT KeyDownNow(int virtualKey) {
    if (QCoreApplication::instance()) {
        const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
        const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
        bool down = false;
        switch (virtualKey) {
        case VK_SHIFT:
            down = mods & Qt::ShiftModifier;
            break;
        case VK_CONTROL:
            down = mods & Qt::ControlModifier;
            break;
        case VK_MENU:
            down = mods & Qt::AltModifier;
            break;
        case VK_LBUTTON:
            down = buttons & Qt::LeftButton;
            break;
        case VK_RBUTTON:
            down = buttons & Qt::RightButton;
            break;
        default:
            return GetKeyState(virtualKey);
        }
        return down ? static_cast<SHORT>(0x8000) : 0;
    }
    return GetKeyState(virtualKey);
}

} // namespace

SHORT GetAsyncKeyState(int virtualKey) {
    // Bit 0: the key went down since the last look, which this one ends.
    SHORT since = 0;
    if (virtualKey > 0 && virtualKey < 256) {
        bool& pressed = win::queue().pressedSinceLook[static_cast<std::size_t>(virtualKey)];
        since = pressed ? 1 : 0;
        pressed = false;
    }
    return static_cast<SHORT>(KeyDownNow(virtualKey) | since);
}
