// The window table, window classes, making and destroying windows, the
// default window procedure and the window's place, text and words.
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>

#include "platform/win/user/menu_bar.h"
#include "platform/win/user/modal_hook.h"
#include "platform/win/user/user_internal.h"
#include "platform/win/user/window_widgets.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <map>

namespace win {
namespace {

// A handle carries slot + 1 in its low 12 bits, so the slots run from 0 to 4094 and the low part
// from 1 to 0xFFF. A larger count would spill into the generation bits.
constexpr int kSlotCount = 4095;
// The generation fills the four bits above the slot. The largest handle is therefore 0xFFFF, and a
// handle fits a WORD, which GetWindowWord relies on for the parent.
constexpr int kGenerations = 15; // generations 1..15 keep every handle above 0x0FFF

// The state shared by this whole file. Entries and generation run in parallel, both indexed by
// slot, and a null entry means that no window lives there. Windows are held by pointer, so a
// Window keeps its address until FreeHandle resets its entry.
struct Table {
    std::vector<std::unique_ptr<Window>> entries = std::vector<std::unique_ptr<Window>>(kSlotCount);
    std::vector<int> generation = std::vector<int>(kSlotCount, 1);
    // Freed slots, oldest first. They are drawn on after the fresh slots have run out.
    std::deque<int> freeSlots;
    int nextFresh = 0;
    // Keyed by ClassKey, so the names match in any case. Registered classes are added by
    // RegisterClass, standard ones by StandardClass when first asked for.
    std::map<std::string, std::shared_ptr<WindowClass>> classes;
    // Widgets of destroyed windows, waiting until they can be deleted. The guarded pointers turn
    // null if Qt deletes a widget first along with its parent, so none is deleted twice.
    std::vector<QPointer<QWidget>> graveyard;
    // How many EventScope objects are alive. While it is above 0 a widget's handler is on the
    // stack, and the graveyard is left alone.
    int eventDepth = 0;
};

Table& table() {
    static Table* instance = new Table; // lives as long as the process: widgets may outlive main
    return *instance;
}

std::string Upper(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char matters: std::toupper is undefined for a negative value, which a
    // plain char holding an accented letter may be.
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Turns a class name into its key in the class table. A text name is upper-cased, while an integer
// passed as a name becomes "#" and its number: 32770 gives "#32770", the dialog class. Null gives
// an empty key, which RegisterClass refuses.
std::string ClassKey(LPCSTR name) {
    if (!name)
        return {};
    if (IS_INTRESOURCE(name))
        return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name));
    return Upper(name);
}

// Splits a handle into slot and generation: 0x2005 is generation 2, slot 4. Zero and values above
// 0xFFFF answer -1 and leave the generation unset; a value with empty low bits, such as 0x3000,
// comes out as -1 too. Callers test for a negative slot before they use either.
int SlotOf(HWND window, int* generation) {
    const auto value = reinterpret_cast<std::uintptr_t>(window);
    if (value == 0 || value > 0xFFFF)
        return -1;
    *generation = static_cast<int>(value >> 12);
    return static_cast<int>(value & 0x0FFF) - 1;
}

// Reserves a slot and answers its handle, null when all slots are taken. The first handle is
// 0x1001 (generation 1, slot 0). The entry is still null afterwards: the caller has to put the
// Window there, or give the handle back with FreeHandle.
HWND AllocateHandle() {
    Table& t = table();
    int slot;
    if (t.nextFresh < kSlotCount) {
        slot = t.nextFresh++;
    } else if (!t.freeSlots.empty()) {
        // Taking the slot that was freed longest ago puts off the moment when an old handle's slot
        // is in use again.
        slot = t.freeSlots.front();
        t.freeSlots.pop_front();
    } else {
        return nullptr;
    }
    const std::uintptr_t value = (static_cast<std::uintptr_t>(t.generation[slot]) << 12) |
                                 static_cast<std::uintptr_t>(slot + 1);
    return reinterpret_cast<HWND>(value);
}

// Destroys the Window and retires its handle. It does not compare the generation, so it must be
// given a live handle, once. Pointers and references to the Window are invalid after it.
void FreeHandle(HWND window) {
    Table& t = table();
    int generation = 0;
    const int slot = SlotOf(window, &generation);
    if (slot < 0)
        return;
    t.entries[slot].reset();
    // Counts 1, 2 and so on to 15, then back to 1 (15 % 15 + 1). The old handle stops matching at
    // once: after 0x1001 the slot answers to 0x2001.
    t.generation[slot] = t.generation[slot] % kGenerations + 1;
    t.freeSlots.push_back(slot);
}

// Deletes the buried widgets unless an event handler is running, as that handler may belong to one
// of them. They then stay for a later call from DestroyWindow or CollectDeadWidgets.
void DeleteGraveyard() {
    Table& t = table();
    if (t.eventDepth > 0)
        return;
    // The list is taken out before anything is deleted, so a widget buried during a deletion lands
    // in the table's new list and does not disturb the loop.
    auto dead = std::move(t.graveyard);
    t.graveyard.clear();
    for (auto& widget : dead)
        delete widget.data();
}

// Hides the widget at once and leaves its deletion to DeleteGraveyard, because the window may be
// destroyed from inside the widget's own event handler.
void Bury(QWidget* widget) {
    if (!widget)
        return;
    widget->hide();
    table().graveyard.emplace_back(widget);
}

// The class record of a standard class, made on first use and shared by later windows. The name
// must be an upper-cased one that StandardClassName accepts; it is not checked here. The builtin
// mark makes UnregisterClass refuse it.
std::shared_ptr<WindowClass> StandardClass(const std::string& upper) {
    Table& t = table();
    auto found = t.classes.find(upper);
    if (found != t.classes.end())
        return found->second;
    auto cls = std::make_shared<WindowClass>();
    cls->name = upper;
    cls->builtin = true;
    cls->proc = upper == "#32770" ? DefDlgProc : ControlProc;
    cls->style = CS_DBLCLKS;
    if (upper == "#32770") {
        cls->wndExtra = 32; // DWL_MSGRESULT, DWL_DLGPROC, DWL_USER and spare
        // A small value in place of a brush handle means a system colour index plus one, since
        // null already means no background. WM_ERASEBKGND in DefWindowProc undoes the addition.
        cls->background = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1));
    }
    t.classes[upper] = cls;
    return cls;
}

// Expects the answer of StandardClassName. A registered class has no standard name there and falls
// through to None, which marks a window that paints itself.
ControlKind KindOf(const std::string& upper) {
    if (upper == "BUTTON")
        return ControlKind::Button;
    if (upper == "EDIT")
        return ControlKind::Edit;
    if (upper == "LISTBOX")
        return ControlKind::ListBox;
    if (upper == "COMBOBOX")
        return ControlKind::ComboBox;
    if (upper == "STATIC")
        return ControlKind::Static;
    if (upper == "SCROLLBAR")
        return ControlKind::ScrollBar;
    if (upper == "#32770")
        return ControlKind::Dialog;
    return ControlKind::None;
}

// Offsets of the dialog words within the extra bytes (DWL_*), 64-bit wide.
bool ExtraSlot(Window& w, int index, std::size_t size) {
    // The sign is tested before the cast, which would turn a negative index into a huge one. With
    // 32 extra bytes, 8 bytes fit at index 24; at index 28 only a 4-byte value does.
    return index >= 0 && static_cast<std::size_t>(index) + size <= w.extra.size();
}

} // namespace

// The scopes nest, as a handler can run a modal loop that calls further handlers. Leaving the last
// one deletes nothing by itself; the buried widgets go at the next DestroyWindow or
// CollectDeadWidgets.
EventScope::EventScope() {
    ++table().eventDepth;
}
EventScope::~EventScope() {
    --table().eventDepth;
}

void CollectDeadWidgets() {
    DeleteGraveyard();
}

// Works on the class key, so "button" matches in any case and the dialog class is also recognised
// when given as the integer 32770.
std::string StandardClassName(LPCSTR name) {
    const std::string upper = ClassKey(name);
    if (upper == "BUTTON" || upper == "EDIT" || upper == "LISTBOX" || upper == "COMBOBOX" ||
        upper == "STATIC" || upper == "SCROLLBAR" || upper == "#32770")
        return upper;
    return {};
}

// The gate from handle to Window. A reused slot has moved on to another generation, so an old
// handle answers null instead of somebody else's window. The pointer holds only until the window
// is released: code that sends a message must look the window up again before it goes on using it.
Window* FindWindowEntry(HWND window) {
    int generation = 0;
    const int slot = SlotOf(window, &generation);
    if (slot < 0 || slot >= kSlotCount)
        return nullptr;
    Table& t = table();
    if (t.generation[slot] != generation)
        return nullptr;
    return t.entries[slot].get();
}

QWidget* ClientWidget(HWND window) {
    Window* w = FindWindowEntry(window);
    return w ? w->client.data() : nullptr;
}

QWidget* FrameWidget(HWND window) {
    Window* w = FindWindowEntry(window);
    return w ? w->frame.data() : nullptr;
}

// Climbs from the widget through its parents to the first one that carries a live window's handle.
// An inner Qt part of a control thus leads to the control. A widget whose stored handle is no
// longer live is passed over.
HWND WindowFromWidget(const QWidget* widget) {
    for (const QWidget* at = widget; at; at = at->parentWidget()) {
        const QVariant value = at->property("zvHwnd");
        if (value.isValid()) {
            const HWND handle = reinterpret_cast<HWND>(value.value<qulonglong>());
            if (FindWindowEntry(handle))
                return handle;
        }
    }
    return nullptr;
}

// Controls and dialogs are rendered from their frame widget. A window of a registered class
// answers its backing image, which holds its own drawing without the child windows.
QImage WindowImage(HWND window) {
    Window* w = FindWindowEntry(window);
    if (!w)
        return {};
    if (w->kind != ControlKind::None && w->kind != ControlKind::Dialog && w->frame)
        return w->frame->grab().toImage();
    if (w->kind == ControlKind::Dialog && w->frame)
        return w->frame->grab().toImage();
    return w->image;
}

QImage WindowPicture(HWND window) {
    Window* w = FindWindowEntry(window);
    if (!w)
        return {};
    if (w->frame)
        return w->frame->grab().toImage();
    return w->image;
}

void NotifyParentsOfPress(HWND window, UINT message, LPARAM position) {
    // Every window from the pressed child up to (not including) its
    // top-level window tells its parent, unless it asks not to; the point is
    // given in the parent's client coordinates.
    POINT at{static_cast<SHORT>(LOWORD(position)), static_cast<SHORT>(HIWORD(position))};
    // Each round moves the point one level out. A press at (5,5) in a child lying at (10,20) is
    // told to the parent as (15,25); if that parent lies at (100,50) in its own parent, the next
    // message carries (115,75).
    for (HWND child = window; child;) {
        Window* w = FindWindowEntry(child);
        if (!w || !(w->style & WS_CHILD) || !w->parent)
            return;
        // Kept in a local because the message below may destroy the window and with it the entry
        // behind w.
        const HWND parent = w->parent;
        ClientToScreen(child, &at);
        ScreenToClient(parent, &at);
        // The style silences this window's own message only; the climb goes on, and the windows
        // above still tell their parents.
        if (!(w->exStyle & WS_EX_NOPARENTNOTIFY))
            SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(message, 0),
                        MAKELPARAM(static_cast<SHORT>(at.x), static_cast<SHORT>(at.y)));
        child = parent;
    }
}

// Climbs while the window is a child with a live parent. A top-level window answers itself even
// when it has an owner, and a dead handle answers null.
HWND TopLevelOf(HWND window) {
    Window* w = FindWindowEntry(window);
    while (w && (w->style & WS_CHILD) && FindWindowEntry(w->parent)) {
        window = w->parent;
        w = FindWindowEntry(window);
    }
    return w ? window : nullptr;
}

// With a field 24 high, a requested height of 200 gives 24, while a request of 10 stays 10. Other
// windows get the height unchanged.
int ShownHeight(const Window& w, int height) {
    // A combo box that drops its list down is as high as its field: the
    // height it is given is the list's, dropped down.
    if (w.kind == ControlKind::ComboBox && (w.style & 0x03) != CBS_SIMPLE && w.frame)
        return std::min(height, w.frame->sizeHint().height());
    return height;
}

// Divides the frame between client area and scroll bars. A 200 by 100 frame with just the vertical
// bar gets a client of 184 by 100 and the bar at x 184; with both bars shown, a 16 by 16 corner
// stays free. Qt controls use one widget as both frame and client and have nothing to divide.
void LayoutFrame(Window& w) {
    if (!w.frame || !w.client || w.frame == w.client)
        return;
    const int bar = 16;
    const bool vertical = w.vbar && w.vscroll.shown;
    const bool horizontal = w.hbar && w.hscroll.shown;
    const int width = std::max(0, w.frame->width() - (vertical ? bar : 0));
    const int height = std::max(0, w.frame->height() - (horizontal ? bar : 0));
    w.client->setGeometry(0, 0, width, height);
    if (w.vbar) {
        w.vbar->setVisible(vertical);
        w.vbar->setGeometry(width, 0, bar, height);
    }
    if (w.hbar) {
        w.hbar->setVisible(horizontal);
        w.hbar->setGeometry(0, height, width, bar);
    }
    // Comes last, since it may send WM_SIZE and the window's procedure may then destroy the
    // window.
    SyncClientSize(w);
}

// Brings the backing image to the size of the client widget, keeps the old picture in it, marks
// what has to be painted and tells the window. Nothing happens when the size is unchanged.
void SyncClientSize(Window& w) {
    // Windows of registered classes, dialogs and owner-drawn controls paint
    // into a backing image; the other controls are drawn by Qt.
    if (!w.client ||
        (w.kind != ControlKind::None && w.kind != ControlKind::Dialog && !w.ownerDrawn))
        return;
    const QSize size = w.client->size();
    if (w.image.size() == size && !w.image.isNull())
        return;
    const QSize before = w.image.isNull() ? QSize(0, 0) : w.image.size();
    // At least one pixel each way, because a QImage without width or height is a null image that
    // nothing can be drawn into.
    QImage fresh(std::max(size.width(), 1), std::max(size.height(), 1), QImage::Format_RGB32);
    fresh.fill(Qt::white);
    if (!w.image.isNull()) {
        // Copies the part that old and new image share, row by row. RGB32 takes 4 bytes a pixel,
        // and the rows are fetched one at a time because each image has its own line length.
        QImage old = w.image;
        for (int y = 0; y < std::min(old.height(), fresh.height()); ++y)
            std::memcpy(fresh.scanLine(y), old.constScanLine(y),
                        static_cast<std::size_t>(std::min(old.width(), fresh.width())) * 4);
    }
    w.image = fresh;
    const UINT cls = w.cls ? w.cls->style : 0;
    // A class that asks for redraw on sizing, or a first image, is repainted whole. Otherwise only
    // the newly uncovered part is added: growing from 100 by 100 to 120 by 100 adds the strip from
    // x 100 to 120, and shrinking adds nothing.
    if ((cls & (CS_HREDRAW | CS_VREDRAW)) || before.isEmpty()) {
        w.update = QRegion(0, 0, size.width(), size.height());
    } else {
        w.update += QRegion(0, 0, size.width(), size.height()) -
                    QRegion(0, 0, before.width(), before.height());
    }
    w.erase = true;
    // Held back until creation is complete, so that no WM_SIZE arrives ahead of WM_CREATE;
    // CreateWindowEx sends the first one itself. It is the last step because the procedure may
    // destroy the window.
    if (w.created && !w.destroying)
        SendMessage(w.handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(size.width(), size.height()));
}

// ---- classes ----------------------------------------------------------------------------------

} // namespace win

// Answers 0 for a missing procedure or name, for a standard class name and for a name already
// taken in any case. The strings are copied; icon, cursor and brush are kept as plain handles.
ATOM RegisterClass(const WNDCLASS* windowClass) {
    using namespace win;
    if (!windowClass || !windowClass->lpfnWndProc || !windowClass->lpszClassName)
        return 0;
    const std::string key = ClassKey(windowClass->lpszClassName);
    if (key.empty() || !StandardClassName(windowClass->lpszClassName).empty())
        return 0;
    Table& t = table();
    if (t.classes.count(key))
        return 0;
    auto cls = std::make_shared<WindowClass>();
    // The name is stored as the caller spelt it, for GetClassName, while the table key is
    // upper-cased. A class registered by number keeps its "#" form.
    cls->name = IS_INTRESOURCE(windowClass->lpszClassName) ? key : windowClass->lpszClassName;
    cls->style = windowClass->style;
    cls->proc = windowClass->lpfnWndProc;
    cls->clsExtra = std::max(0, windowClass->cbClsExtra);
    cls->wndExtra = std::max(0, windowClass->cbWndExtra);
    cls->extra.assign(static_cast<std::size_t>(cls->clsExtra), 0);
    cls->instance = windowClass->hInstance;
    cls->icon = windowClass->hIcon;
    cls->cursor = windowClass->hCursor;
    cls->background = windowClass->hbrBackground;
    if (windowClass->lpszMenuName && !IS_INTRESOURCE(windowClass->lpszMenuName))
        cls->menuName = windowClass->lpszMenuName;
    t.classes[key] = cls;
    // The atom serves as the nonzero sign of success. It is not stored with the class: windows are
    // created by the class's name.
    static ATOM nextAtom = 0xC000;
    return nextAtom++;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
    using namespace win;
    const std::string key = ClassKey(className);
    Table& t = table();
    auto found = t.classes.find(key);
    // Standard classes are shared by the whole layer and cannot be removed.
    if (found == t.classes.end() || found->second->builtin)
        return FALSE;
    // Windows refuses while a window of the class lives.
    for (auto& slot : t.entries)
        if (slot && slot->cls == found->second)
            return FALSE;
    t.classes.erase(found);
    return TRUE;
}

// A standard class is made here if no window of it exists yet, so a program can fetch its
// procedure and build its own class on it. The menu name is reported as null, and the class name
// is the caller's own pointer.
BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* windowClass) {
    using namespace win;
    const std::string key = ClassKey(className);
    std::shared_ptr<WindowClass> cls;
    auto found = table().classes.find(key);
    if (found != table().classes.end())
        cls = found->second;
    else if (!StandardClassName(className).empty())
        cls = StandardClass(key);
    if (!cls || !windowClass)
        return FALSE;
    *windowClass = WNDCLASS{cls->style, cls->proc,   cls->clsExtra,   cls->wndExtra, cls->instance,
                            cls->icon,  cls->cursor, cls->background, nullptr,       className};
    return TRUE;
}

// Cuts the name to fit and always ends it with a zero: "BUTTON" into a buffer of 4 gives "BUT" and
// answers 3.
int GetClassName(HWND window, LPSTR className, int maxCount) {
    win::Window* w = win::FindWindowEntry(window);
    if (!w || !className || maxCount <= 0)
        return 0;
    const std::string& name = w->cls->name;
    const int n = std::min<int>(static_cast<int>(name.size()), maxCount - 1);
    std::memcpy(className, name.data(), static_cast<std::size_t>(n));
    className[n] = '\0';
    return n;
}

LONG GetClassLong(HWND window, int index) {
    win::Window* w = win::FindWindowEntry(window);
    if (!w)
        return 0;
    switch (index) {
    case GCW_STYLE:
        return static_cast<LONG>(w->cls->style);
    case GCW_HBRBACKGROUND:
        return static_cast<LONG>(reinterpret_cast<std::intptr_t>(w->cls->background));
    default:
        // Other indexes are offsets into the class's extra bytes. All 4 bytes must lie inside
        // them, and memcpy is used because the offset need not be aligned. Standard classes have
        // no such bytes here and answer 0.
        if (index >= 0 && static_cast<std::size_t>(index) + 4 <= w->cls->extra.size()) {
            LONG value;
            std::memcpy(&value, w->cls->extra.data() + index, 4);
            return value;
        }
        return 0;
    }
}

WORD GetClassWord(HWND window, int index) {
    return static_cast<WORD>(GetClassLong(window, index));
}

// ---- making and destroying
// -----------------------------------------------------------------------

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu,
                          instance, param);
}

// Checks class and parent, reserves the handle, fills the entry, makes the widgets and only then
// sends the creation messages, so the procedure already finds a complete window. Each message may
// destroy the window again, which is why the handle is looked up afresh before the answer.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    void* param) {
    using namespace win;
    if (!EnsureWindowSystem())
        return nullptr;
    const std::string key = ClassKey(className);
    std::shared_ptr<WindowClass> cls;
    const std::string standard = StandardClassName(className);
    if (!standard.empty()) {
        cls = StandardClass(standard);
    } else {
        auto found = table().classes.find(key);
        if (found == table().classes.end())
            return nullptr;
        cls = found->second;
    }
    Window* parentWindow = FindWindowEntry(parent);
    // A child has to live inside a window. A top-level window may come without an owner, but an
    // owner that is given must be alive.
    if ((style & WS_CHILD) && !parentWindow)
        return nullptr;
    if (parent && !parentWindow)
        return nullptr;
    const HWND handle = AllocateHandle();
    if (!handle)
        return nullptr;
    int generation = 0;
    const int slot = SlotOf(handle, &generation);
    auto owned = std::make_unique<Window>();
    Window& w = *owned;
    // The entry is in the table before any widget is made or message sent, as those find the
    // window by its handle. The reference w stays good, because moving the unique_ptr does not
    // move the Window.
    table().entries[slot] = std::move(owned);
    w.handle = handle;
    w.cls = cls;
    w.proc = cls->proc;
    w.style = style;
    w.exStyle = exStyle;
    w.parent = parent;
    w.instance = instance;
    w.kind = KindOf(standard);
    // The menu argument has two meanings: for a child it is the control's number, cut to 16 bits,
    // and for a top-level window a real menu.
    if (style & WS_CHILD)
        w.id = static_cast<int>(reinterpret_cast<std::uintptr_t>(menu) & 0xFFFF);
    else
        w.menu = menu;
    w.extra.assign(static_cast<std::size_t>(cls->wndExtra), 0);
    if (windowName && !IS_INTRESOURCE(windowName))
        w.text = windowName;

    QWidget* parentWidget = (style & WS_CHILD) ? parentWindow->client.data() : nullptr;
    const bool topLevel = !(style & WS_CHILD);
    // The default in x decides both coordinates, whatever y holds; in the same way, the default
    // width below decides the height too.
    if (x == CW_USEDEFAULT) {
        x = 40;
        y = 40;
    }
    if (width == CW_USEDEFAULT) {
        width = topLevel ? 640 : 100;
        height = topLevel ? 480 : 100;
    }
    if (w.kind != ControlKind::None && w.kind != ControlKind::Dialog) {
        if (!MakeControl(w, standard, parentWidget)) {
            // No message has been sent yet, so giving back the handle, which also deletes the
            // entry, is enough here; DestroyWindow would send WM_DESTROY to a window that never
            // saw WM_CREATE.
            FreeHandle(handle);
            return nullptr;
        }
    } else {
        // Two nested widgets: the frame is what gets placed and shown, the client lies inside it
        // and is painted, and the scroll bars sit beside the client. LayoutFrame shares out the
        // room.
        auto* frame = new FrameArea(handle, parentWidget);
        auto* client = new ClientArea(handle, frame);
        w.frame = frame;
        w.client = client;
        auto* vbar = new QScrollBar(Qt::Vertical, frame);
        auto* hbar = new QScrollBar(Qt::Horizontal, frame);
        vbar->hide();
        hbar->hide();
        vbar->setFocusPolicy(Qt::NoFocus);
        hbar->setFocusPolicy(Qt::NoFocus);
        w.vbar = vbar;
        w.hbar = hbar;
        // The styles decide which bars start out visible. Both bars exist in any case, so one can
        // be shown later without making a widget.
        w.vscroll.shown = (style & WS_VSCROLL) != 0;
        w.hscroll.shown = (style & WS_HSCROLL) != 0;
        if (w.vscroll.shown)
            w.vscroll.maxPos = 100;
        if (w.hscroll.shown)
            w.hscroll.maxPos = 100;
        ConnectWindowScrollBars(w);
    }
    // Ties the widgets back to the handle; WindowFromWidget reads this property. Release clears it
    // when the window goes.
    w.frame->setProperty("zvHwnd",
                         QVariant::fromValue<qulonglong>(reinterpret_cast<std::uintptr_t>(handle)));
    if (w.client != w.frame)
        w.client->setProperty(
            "zvHwnd", QVariant::fromValue<qulonglong>(reinterpret_cast<std::uintptr_t>(handle)));
    if (topLevel) {
        w.frame->setWindowTitle(ToQString(w.text));
        if (parentWindow && parentWindow->frame) {
            // An owned window stays above its owner; Qt expresses owning as
            // a parent with the Window flag. It does not take its owner's
            // disabled state (a dialog is made while its owner is disabled).
            w.frame->setParent(parentWindow->frame->window(), w.frame->windowFlags() | Qt::Window);
            if (!(style & WS_DISABLED))
                w.frame->setEnabled(true);
        }
        // A pop-up without a caption (a palette, a list that drops down) is
        // a bare window over its owner.
        if ((style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION)
            w.frame->setWindowFlags(w.frame->windowFlags() | Qt::Tool | Qt::FramelessWindowHint);
        if (exStyle & WS_EX_TOPMOST)
            w.frame->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    w.frame->setGeometry(x, y, std::max(width, 0), std::max(ShownHeight(w, height), 0));
    // Makes the first backing image. It sends no WM_SIZE yet, as the window is not marked created.
    LayoutFrame(w);
    // The child joins its parent's list before its own creation messages, so it can already be
    // found among the siblings during WM_CREATE. The list order is the creation order that
    // GetWindow walks.
    if (parentWindow && (style & WS_CHILD))
        parentWindow->children.push_back(handle);
    if (style & WS_DISABLED)
        w.frame->setEnabled(false);

    // Lives on this stack frame, so a procedure must copy what it wants to keep from it. A missing
    // window name is passed as an empty text, not as null.
    CREATESTRUCT create{param,
                        instance,
                        menu,
                        parent,
                        height,
                        width,
                        y,
                        x,
                        static_cast<LONG>(style),
                        windowName && !IS_INTRESOURCE(windowName) ? windowName : "",
                        className,
                        exStyle};
    // A window may refuse to be made by answering FALSE to WM_NCCREATE or -1 to WM_CREATE. It then
    // goes through the full DestroyWindow, since it has begun its life and may hold children or
    // resources.
    if (!SendMessage(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) ||
        SendMessage(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    // The procedure may have destroyed its own window and still answered success. From here w
    // would refer to freed memory, so the handle is tested first.
    if (!FindWindowEntry(handle))
        return nullptr;
    w.created = true;
    // The size message that SyncClientSize held back during creation. Qt controls are left out, as
    // they keep no backing image.
    if (w.kind == ControlKind::None || w.kind == ControlKind::Dialog) {
        const QSize size = w.client->size();
        SendMessage(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(size.width(), size.height()));
    }
    if (Window* again = FindWindowEntry(handle); again && (style & WS_VISIBLE))
        ShowWindow(handle, (style & WS_MINIMIZE) ? SW_SHOWMINNOACTIVE : SW_SHOWNORMAL);
    if (parentWindow && (style & WS_CHILD) && !(exStyle & WS_EX_NOPARENTNOTIFY))
        SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, w.id),
                    reinterpret_cast<LPARAM>(handle));
    return FindWindowEntry(handle) ? handle : nullptr;
}

namespace win {
namespace {

// Sends WM_DESTROY from the parent down while every window still exists, so a procedure can still
// read its controls. For A with child B and grandchild C the order is A, B, C; Release then sends
// WM_NCDESTROY in the order C, B, A.
void SendDestroy(HWND handle) {
    Window* w = FindWindowEntry(handle);
    if (!w)
        return;
    SendMessage(handle, WM_DESTROY, 0, 0);
    w = FindWindowEntry(handle);
    if (!w)
        return;
    // A copy, because a procedure may destroy or add children while the loop runs.
    const std::vector<HWND> children = w->children;
    for (HWND child : children) {
        if (Window* c = FindWindowEntry(child); c && !c->destroying) {
            // Marked before its message, so that a DestroyWindow call for the child from inside a
            // handler returns at once and does not start a second round.
            c->destroying = true;
            SendDestroy(child);
        }
    }
}

// Takes the windows apart from the innermost outwards. Each Window is freed at the end of its own
// call, so WM_NCDESTROY is the last message its procedure gets from the destruction.
void Release(HWND handle) {
    Window* w = FindWindowEntry(handle);
    if (!w)
        return;
    // Copied because each child's own Release takes it out of this very list.
    const std::vector<HWND> children = w->children;
    for (HWND child : children)
        Release(child);
    SendMessage(handle, WM_NCDESTROY, 0, 0);
    w = FindWindowEntry(handle);
    if (!w)
        return;
    // A password goes with its edit, not with the freed memory later.
    if (w->control)
        WipePasswordEdit(*w);
    // Runs while the handle is still valid, before its slot can be given to another window that
    // would inherit old timers or messages.
    ForgetWindow(handle);
    if (Window* parent = FindWindowEntry(w->parent)) {
        auto& list = parent->children;
        list.erase(std::remove(list.begin(), list.end(), handle), list.end());
    }
    if (w->frame) {
        // The widget may live on in the graveyard for a while. Without the property it no longer
        // leads back to a handle that is being retired.
        w->frame->setProperty("zvHwnd", QVariant());
        if (w->client)
            w->client->setProperty("zvHwnd", QVariant());
        // Children's widgets go with their parent's; only a widget whose
        // parent stays is buried on its own.
        Window* parent = FindWindowEntry(w->parent);
        if (!parent || !parent->destroying)
            Bury(w->frame);
    }
    // Must stay last: it deletes the Window that w points to.
    FreeHandle(handle);
}

} // namespace
} // namespace win

// Answers TRUE for a window that is already being destroyed, so handlers may call it again without
// harm, and FALSE for a handle without a window.
BOOL DestroyWindow(HWND window) {
    using namespace win;
    Window* w = FindWindowEntry(window);
    if (!w || w->destroying)
        return w ? TRUE : FALSE;
    // Owned windows (popups and dialogs of this window) go first.
    {
        std::vector<HWND> owned;
        // The owned windows are collected first and destroyed afterwards, as each destruction runs
        // procedures that may change the table. For a window without WS_CHILD, the parent field
        // holds the owner.
        for (auto& slot : table().entries)
            if (slot && !(slot->style & WS_CHILD) && slot->parent == window && !slot->destroying)
                owned.push_back(slot->handle);
        for (HWND o : owned)
            DestroyWindow(o);
    }
    // Handlers of the owned windows may have destroyed this one meanwhile; the caller's wish is
    // then met.
    w = FindWindowEntry(window);
    if (!w)
        return TRUE;
    // Set before the first message goes out. It stops repeated calls and takes the window out of
    // FindWindow and FindWindowToPaint.
    w->destroying = true;
    if ((w->style & WS_CHILD) && !(w->exStyle & WS_EX_NOPARENTNOTIFY) && FindWindowEntry(w->parent))
        SendMessage(w->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, w->id),
                    reinterpret_cast<LPARAM>(window));
    if (w->frame)
        w->frame->hide();
    SendDestroy(window);
    Release(window);
    // Deletes the widgets now if no event handler is running; otherwise they wait for
    // CollectDeadWidgets.
    DeleteGraveyard();
    return TRUE;
}

BOOL IsWindow(HWND window) {
    return win::FindWindowEntry(window) ? TRUE : FALSE;
}

// Asks Qt, not the WS_VISIBLE bit: a child that is itself shown answers FALSE while its parent is
// hidden.
BOOL IsWindowVisible(HWND window) {
    win::Window* w = win::FindWindowEntry(window);
    return w && w->frame && w->frame->isVisible() ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window) {
    win::Window* w = win::FindWindowEntry(window);
    return w && w->frame && w->frame->isEnabled() ? TRUE : FALSE;
}

BOOL EnableWindow(HWND window, BOOL enable) {
    win::Window* w = win::FindWindowEntry(window);
    if (!w || !w->frame)
        return FALSE;
    const bool wasDisabled = !w->frame->isEnabled();
    // Acts on a real change only. Disabling a window that is already disabled compares true with
    // true and sends nothing. The answer is the state before the call: TRUE when it was disabled.
    if (wasDisabled != !enable) {
        w->frame->setEnabled(enable != 0);
        if (enable)
            w->style &= ~WS_DISABLED;
        else
            w->style |= WS_DISABLED;
        if (!enable) {
            // Qt disables a widget's windows with it; the windows it owns (a
            // modal dialog over it among them) keep their own state.
            for (auto& slot : win::table().entries)
                if (slot && slot->frame && !(slot->style & (WS_CHILD | WS_DISABLED)) &&
                    slot->parent == window)
                    slot->frame->setEnabled(true);
        }
        SendMessage(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    }
    return wasDisabled ? TRUE : FALSE;
}

// Shows, hides, minimises or maximises, and answers whether the window was visible before, not
// whether the call succeeded. The style bits are updated by hand beside the Qt calls, since
// IsIconic and IsZoomed read the bits.
BOOL ShowWindow(HWND window, int command) {
    using namespace win;
    Window* w = FindWindowEntry(window);
    if (!w || !w->frame)
        return FALSE;
    const bool wasVisible = w->frame->isVisible();
    switch (command) {
    case SW_HIDE:
        w->frame->hide();
        w->style &= ~WS_VISIBLE;
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        w->style |= WS_VISIBLE | WS_MINIMIZE;
        // Only a top-level widget can be minimised by Qt; a child is just shown, though its style
        // bit is set all the same.
        if (w->frame->isWindow())
            w->frame->showMinimized();
        else
            w->frame->show();
        break;
    case SW_SHOWMAXIMIZED:
        w->style |= WS_VISIBLE | WS_MAXIMIZE;
        if (w->frame->isWindow())
            w->frame->showMaximized();
        else
            w->frame->show();
        break;
    default:
        w->style |= WS_VISIBLE;
        w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        // A window shown without being activated leaves the focus where it is.
        if (w->frame->isWindow())
            w->frame->setAttribute(Qt::WA_ShowWithoutActivating,
                                   command == SW_SHOWNOACTIVATE || command == SW_SHOWNA);
        // Qt's show() would leave a minimised or maximised window in that state, so showNormal()
        // is needed to bring it back.
        if (w->frame->isWindow() && (w->frame->isMinimized() || w->frame->isMaximized()))
            w->frame->showNormal();
        else
            w->frame->show();
        if (w->frame->isWindow() && command != SW_SHOWNOACTIVATE && command != SW_SHOWNA) {
            // Without a window manager there is no stacking to change.
            if (QGuiApplication::platformName() != QLatin1String("offscreen"))
                w->frame->raise();
            w->frame->activateWindow();
        }
        break;
    }
    if (FindWindowEntry(window) && wasVisible != w->frame->isVisible())
        SendMessage(window, WM_SHOWWINDOW, w->frame->isVisible() ? TRUE : FALSE, 0);
    // Looked up again because WM_SHOWWINDOW may have destroyed the window. The layout also shows
    // or hides the scroll bars to match their state.
    if (Window* again = FindWindowEntry(window))
        LayoutFrame(*again);
    return wasVisible ? TRUE : FALSE;
}

BOOL IsIconic(HWND window) {
    win::Window* w = win::FindWindowEntry(window);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND window) {
    win::Window* w = win::FindWindowEntry(window);
    return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

// Climbs from the window through its parents, so a grandchild counts and the window itself does
// not. The climb ends at the first window without WS_CHILD: an owned dialog is no child of its
// owner.
BOOL IsChild(HWND parent, HWND window) {
    win::Window* w = win::FindWindowEntry(window);
    while (w && (w->style & WS_CHILD)) {
        if (w->parent == parent)
            return TRUE;
        w = win::FindWindowEntry(w->parent);
    }
    return FALSE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    win::Window* w = win::FindWindowEntry(window);
    if (!w || !w->frame)
        return FALSE;
    // Place and size are noted beforehand, so that WM_MOVE and a Qt control's WM_SIZE go out only
    // when something really changed.
    const QPoint before = w->frame->pos();
    const QSize sizeBefore = w->client ? w->client->size() : QSize();
    w->frame->setGeometry(x, y, std::max(width, 0), std::max(win::ShownHeight(*w, height), 0));
    win::LayoutFrame(*w);
    // A control that Qt draws has no backing image to resize (which tells a
    // window of its new size): its new size is told here.
    const bool drawnByQt =
        w->kind != win::ControlKind::None && w->kind != win::ControlKind::Dialog && !w->ownerDrawn;
    if (drawnByQt && w->client && w->client->size() != sizeBefore && w->created)
        SendMessage(window, WM_SIZE, SIZE_RESTORED,
                    MAKELPARAM(w->client->width(), w->client->height()));
    // The size messages above ran the window's procedure, so the window is looked up again before
    // it is used.
    w = win::FindWindowEntry(window);
    if (!w)
        return TRUE;
    if (w->frame->pos() != before)
        SendMessage(window, WM_MOVE, 0, MAKELPARAM(x, y));
    if (repaint && win::FindWindowEntry(window))
        InvalidateRect(window, nullptr, TRUE);
    return TRUE;
}

BOOL SetWindowPos(HWND window, HWND after, int x, int y, int width, int height, UINT flags) {
    win::Window* w = win::FindWindowEntry(window);
    if (!w || !w->frame)
        return FALSE;
    const QRect r = w->frame->geometry();
    // What the caller wants kept is filled in from the present geometry, so one MoveWindow call
    // serves moving, sizing or both.
    if (flags & SWP_NOMOVE) {
        x = r.x();
        y = r.y();
    }
    if (flags & SWP_NOSIZE) {
        width = r.width();
        height = r.height();
    }
    if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE))
        MoveWindow(window, x, y, width, height, !(flags & SWP_NOREDRAW));
    if (!(flags & SWP_NOZORDER) && (w = win::FindWindowEntry(window)) != nullptr) {
        if (after == HWND_TOP || after == HWND_TOPMOST)
            w->frame->raise();
        else if (after == HWND_BOTTOM)
            w->frame->lower();
        if (w->frame->isWindow() && (after == HWND_TOPMOST || after == HWND_NOTOPMOST))
            w->frame->setWindowFlag(Qt::WindowStaysOnTopHint, after == HWND_TOPMOST);
    }
    // Showing comes after placing, so the window appears where it belongs and does not jump there.
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(window, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(window, SW_HIDE);
    return TRUE;
}

BOOL BringWindowToTop(HWND window) {
    win::Window* w = win::FindWindowEntry(window);
    if (!w || !w->frame)
        return FALSE;
    w->frame->raise();
    return TRUE;
}

// In the window's own coordinates, so left and top are 0. Visible scroll bars are not part of it:
// each takes 16 pixels off.
BOOL GetClientRect(HWND window, RECT* rect) {
    win::Window* w = win::FindWindowEntry(window);
    if (!w || !w->client || !rect)
        return FALSE;
    *rect = RECT{0, 0, w->client->width(), w->client->height()};
    return TRUE;
}

// Screen coordinates of the frame widget, with right and bottom just outside it: a frame at
// (40,40) of 640 by 480 gives 40, 40, 680, 520. NoteTopLevelPlace publishes this rectangle.
BOOL GetWindowRect(HWND window, RECT* rect) {
    win::Window* w = win::FindWindowEntry(window);
    if (!w || !w->frame || !rect)
        return FALSE;
    const QPoint origin = w->frame->mapToGlobal(QPoint(0, 0));
    *rect = RECT{origin.x(), origin.y(), origin.x() + w->frame->width(),
                 origin.y() + w->frame->height()};
    return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
    win::Window* w = win::FindWindowEntry(window);
    if (!w || !w->client || !point)
        return FALSE;
    const QPoint p = w->client->mapToGlobal(QPoint(point->x, point->y));
    *point = POINT{p.x(), p.y()};
    return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
    win::Window* w = win::FindWindowEntry(window);
    if (!w || !w->client || !point)
        return FALSE;
    const QPoint p = w->client->mapFromGlobal(QPoint(point->x, point->y));
    *point = POINT{p.x(), p.y()};
    return TRUE;
}

// Centres over the owner's top-level window when that is visible. An owner from (100,100) to
// (700,500) and a size of 200 by 100 give left 300, top 250. Without one it centres across the
// screen and leaves a third of the spare height above: 100 high on a 700 high screen starts at
// 200.
RECT win::CentredFrame(HWND owner, int width, int height) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const HWND around = owner ? win::TopLevelOf(owner) : nullptr;
    int left = 0;
    int top = 0;
    if (around && IsWindowVisible(around)) {
        RECT frame{};
        GetWindowRect(around, &frame);
        left = frame.left + (frame.right - frame.left - width) / 2;
        top = frame.top + (frame.bottom - frame.top - height) / 2;
    } else {
        left = screenWidth / 2 - width / 2;
        top = (screenHeight - height) / 3;
    }
    // The lower limit is applied last, so a window larger than the screen starts at 0 and keeps
    // its top left corner in view.
    left = std::max(0, std::min(left, screenWidth - width));
    top = std::max(0, std::min(top, screenHeight - height));
    return RECT{left, top, left + width, top + height};
}

// Answers the parent of a child and the owner of a top-level window alike, as both are kept in one
// field. A parent that is gone gives null.
HWND GetParent(HWND window) {
    win::Window* w = win::FindWindowEntry(window);
    return w && win::FindWindowEntry(w->parent) ? w->parent : nullptr;
}

// Moves the window to another parent and answers the former one. Null can mean a failure or simply
// that there was none before. The style is left as it is: only a WS_CHILD window is put into the
// new parent's list and client area.
HWND SetParent(HWND window, HWND parent) {
    using namespace win;
    Window* w = FindWindowEntry(window);
    Window* p = FindWindowEntry(parent);
    if (!w || !w->frame || (parent && !p) || parent == window)
        return nullptr;
    const HWND old = w->parent;
    if (Window* o = FindWindowEntry(old)) {
        auto& list = o->children;
        list.erase(std::remove(list.begin(), list.end(), window), list.end());
    }
    w->parent = parent;
    // Qt hides a widget when its parent changes, so the visible state is noted here and restored
    // below.
    const bool visible = w->frame->isVisible();
    if (p && (w->style & WS_CHILD)) {
        w->frame->setParent(p->client);
        p->children.push_back(window);
    } else {
        w->frame->setParent(nullptr);
    }
    if (visible)
        w->frame->show();
    return old;
}

HWND GetWindow(HWND window, UINT relation) {
    using namespace win;
    Window* w = FindWindowEntry(window);
    if (!w)
        return nullptr;
    if (relation == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    if (relation == GW_OWNER)
        return (w->style & WS_CHILD) ? nullptr : GetParent(window);
    // The sibling relations work for children only, in creation order; a top-level window answers
    // null for them.
    Window* p = (w->style & WS_CHILD) ? FindWindowEntry(w->parent) : nullptr;
    if (!p)
        return nullptr;
    const auto& list = p->children;
    auto at = std::find(list.begin(), list.end(), window);
    switch (relation) {
    case GW_HWNDFIRST:
        return list.front();
    case GW_HWNDLAST:
        return list.back();
    case GW_HWNDNEXT:
        return at != list.end() && at + 1 != list.end() ? *(at + 1) : nullptr;
    case GW_HWNDPREV:
        return at != list.begin() && at != list.end() ? *(at - 1) : nullptr;
    default:
        return nullptr;
    }
}

// No window of the table stands for the desktop. The null answer finds no entry in FindWindowEntry
// either.
HWND GetDesktopWindow() {
    return nullptr;
}

HWND GetTopWindow(HWND window) {
    return GetWindow(window, GW_CHILD);
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param) {
    win::Window* w = win::FindWindowEntry(parent);
    if (!w || !proc)
        return FALSE;
    // Works on a copy, since the callback may destroy windows; one that is gone before its turn is
    // skipped. Each child is reported before its own children.
    const std::vector<HWND> children = w->children;
    for (HWND child : children) {
        if (!win::FindWindowEntry(child))
            continue;
        if (!proc(child, param))
            return FALSE;
        EnumChildWindows(child, proc, param);
    }
    return TRUE;
}

// Takes the first match in slot order, which says nothing about stacking. A null class or title
// matches any window; the class is compared in any case, the title exactly as stored. It searches
// the windows of this process only.
HWND FindWindow(LPCSTR className, LPCSTR windowName) {
    using namespace win;
    const std::string key = ClassKey(className);
    for (auto& slot : table().entries) {
        if (!slot || (slot->style & WS_CHILD) || slot->destroying)
            continue;
        if (className && Upper(slot->cls->name) != key && slot->cls->name != key)
            continue;
        if (windowName && slot->text != windowName)
            continue;
        return slot->handle;
    }
    return nullptr;
}

HWND WindowFromPoint(POINT point) {
    QWidget* widget = QApplication::widgetAt(point.x, point.y);
    return win::WindowFromWidget(widget);
}

BOOL SetWindowText(HWND window, LPCSTR text) {
    // Goes through the window's procedure, so a control can update its widget and a subclass can
    // step in. A null text is sent as an empty one.
    return SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE
                                                                                          : FALSE;
}

int GetWindowText(HWND window, LPSTR buffer, int maxCount) {
    if (!buffer || maxCount <= 0)
        return 0;
    return static_cast<int>(SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                        reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND window) {
    return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0));
}

LONG_PTR GetWindowLongPtr(HWND window, int index) {
    win::Window* w = win::FindWindowEntry(window);
    if (!w)
        return 0;
    switch (index) {
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWW_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWW_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(GetParent(window));
    case GWL_ID:
        return w->id;
    case GWL_STYLE:
        return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(w->exStyle);
    case GWL_USERDATA:
        return w->userData;
    default:
        // Tries a full 8 bytes first, then 4 where the extra bytes end sooner: a class with 4
        // extra bytes still answers at index 0, with the sign extended.
        if (win::ExtraSlot(*w, index, sizeof(LONG_PTR))) {
            LONG_PTR value;
            std::memcpy(&value, w->extra.data() + index, sizeof value);
            return value;
        }
        if (win::ExtraSlot(*w, index, 4)) {
            LONG value;
            std::memcpy(&value, w->extra.data() + index, 4);
            return value;
        }
        return 0;
    }
}

// Answers the old value, read before the change. A new style is merely stored: showing, enabling
// or placing the widget takes ShowWindow, EnableWindow or SetWindowPos.
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value) {
    win::Window* w = win::FindWindowEntry(window);
    if (!w)
        return 0;
    const LONG_PTR old = GetWindowLongPtr(window, index);
    switch (index) {
    case GWL_WNDPROC:
        // A null procedure is ignored, so the window keeps one that can take its messages.
        if (value)
            w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWL_ID:
        w->id = static_cast<int>(value);
        break;
    case GWL_STYLE:
        w->style = static_cast<DWORD>(value);
        break;
    case GWL_EXSTYLE:
        w->exStyle = static_cast<DWORD>(value);
        break;
    case GWL_USERDATA:
        w->userData = value;
        break;
    case GWW_HINSTANCE:
        w->instance = reinterpret_cast<HINSTANCE>(value);
        break;
    default:
        if (win::ExtraSlot(*w, index, sizeof(LONG_PTR)))
            std::memcpy(w->extra.data() + index, &value, sizeof value);
        else if (win::ExtraSlot(*w, index, 4)) {
            const LONG narrow = static_cast<LONG>(value);
            std::memcpy(w->extra.data() + index, &narrow, 4);
        } else
            return 0;
    }
    return old;
}

LONG GetWindowLong(HWND window, int index) {
    win::Window* w = win::FindWindowEntry(window);
    if (!w)
        return 0;
    // Extra bytes are read 4 at a time here, ahead of the general path, which would take 8 and mix
    // two LONG values stored side by side at 0 and 4.
    if (index >= 0 && win::ExtraSlot(*w, index, 4)) {
        LONG value;
        std::memcpy(&value, w->extra.data() + index, 4);
        return value;
    }
    return static_cast<LONG>(GetWindowLongPtr(window, index));
}

LONG SetWindowLong(HWND window, int index, LONG value) {
    win::Window* w = win::FindWindowEntry(window);
    if (!w)
        return 0;
    // Writes exactly 4 bytes; the 8-byte path of SetWindowLongPtr would overwrite the neighbouring
    // value.
    if (index >= 0 && win::ExtraSlot(*w, index, 4)) {
        LONG old;
        std::memcpy(&old, w->extra.data() + index, 4);
        std::memcpy(w->extra.data() + index, &value, 4);
        return old;
    }
    // A procedure does not fit in 32 bits here: GWL_WNDPROC is for
    // SetWindowLongPtr only.
    if (index == GWL_WNDPROC)
        return 0;
    return static_cast<LONG>(SetWindowLongPtr(window, index, value));
}

WORD GetWindowWord(HWND window, int index) {
    win::Window* w = win::FindWindowEntry(window);
    if (!w)
        return 0;
    if (index >= 0 && win::ExtraSlot(*w, index, 2)) {
        WORD value;
        std::memcpy(&value, w->extra.data() + index, 2);
        return value;
    }
    // Nothing is lost in the cast, as a handle is at most 0xFFFF.
    if (index == GWW_HWNDPARENT)
        return static_cast<WORD>(reinterpret_cast<std::uintptr_t>(GetParent(window)));
    return static_cast<WORD>(GetWindowLongPtr(window, index));
}

WORD SetWindowWord(HWND window, int index, WORD value) {
    win::Window* w = win::FindWindowEntry(window);
    if (!w)
        return 0;
    if (index >= 0 && win::ExtraSlot(*w, index, 2)) {
        WORD old;
        std::memcpy(&old, w->extra.data() + index, 2);
        std::memcpy(w->extra.data() + index, &value, 2);
        return old;
    }
    // Besides the extra bytes, only the number of the window can be set as a word. Any other index
    // answers 0 and changes nothing.
    if (index == GWL_ID)
        return static_cast<WORD>(SetWindowLongPtr(window, index, value));
    return 0;
}

// ---- the default window procedure ---------------------------------------------------------------

namespace win {
namespace {

// The system menu, popped up by Alt+Space: only what can work without a
// window manager is offered.
void RunSystemMenu(HWND window) {
    Window* w = FindWindowEntry(window);
    if (!w || !w->frame)
        return;
    QMenu menu;
    QAction* restore = menu.addAction(QStringLiteral("&Restore"));
    QAction* minimize = menu.addAction(QStringLiteral("Mi&nimize"));
    QAction* maximize = menu.addAction(QStringLiteral("Ma&ximize"));
    menu.addSeparator();
    QAction* close = menu.addAction(QStringLiteral("&Close\tAlt+F4"));
    close->setEnabled(!(w->cls->style & CS_NOCLOSE));
    // The menu runs its own loop, in which the window may be destroyed, so the handle is tested
    // before the choice is acted on.
    QAction* chosen = menu.exec(w->frame->mapToGlobal(QPoint(0, 0)));
    if (!FindWindowEntry(window) || !chosen)
        return;
    const WPARAM command = chosen == close      ? SC_CLOSE
                           : chosen == minimize ? SC_MINIMIZE
                           : chosen == maximize ? SC_MAXIMIZE
                           : chosen == restore  ? SC_RESTORE
                                                : 0;
    // Sent as a message and not carried out here, so the window's own procedure can refuse or
    // replace the command.
    if (command)
        SendMessage(window, WM_SYSCOMMAND, command, 0);
}

} // namespace
} // namespace win

// What a window does with a message its own procedure passes on. Text and font live in the Window
// entry, and messages not listed answer 0.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    using namespace win;
    Window* w = FindWindowEntry(window);
    if (!w)
        return 0;
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        w->text = text ? text : "";
        if (w->frame && w->frame->isWindow())
            w->frame->setWindowTitle(ToQString(w->text));
        return TRUE;
    }
    // Copies at most one character less than the buffer holds and answers the count without the
    // closing zero: "Hello" into 4 gives "Hel" and 3.
    case WM_GETTEXT: {
        char* buffer = reinterpret_cast<char*>(lParam);
        const int max = static_cast<int>(wParam);
        if (!buffer || max <= 0)
            return 0;
        const int n = std::min<int>(static_cast<int>(w->text.size()), max - 1);
        std::memcpy(buffer, w->text.data(), static_cast<std::size_t>(n));
        buffer[n] = '\0';
        return n;
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_SETFONT:
        w->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(w->font);
    // The begin and end pair takes the update region as painted even though nothing is drawn; a
    // region left in place would have FindWindowToPaint report the window again and again.
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush = w->cls ? w->cls->background : nullptr;
        if (!brush)
            return 0;
        HDC dc = reinterpret_cast<HDC>(wParam);
        RECT rect;
        GetClientRect(window, &rect);
        const auto value = reinterpret_cast<std::uintptr_t>(brush);
        // Values this small are colour numbers, not handles: 16 stands for system colour 15. The
        // brush made from it belongs to this branch and is deleted here, while a real class brush
        // is left alone.
        if (value > 0 && value <= 31) {
            // A system colour index + 1, as classes give their background.
            HBRUSH solid = CreateSolidBrush(GetSysColor(static_cast<int>(value - 1)));
            FillRect(dc, &rect, solid);
            DeleteObject(solid);
        } else {
            FillRect(dc, &rect, brush);
        }
        return 1;
    }
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        // A child that does not scroll hands the wheel to its parent.
        if ((w->style & WS_CHILD) && GetParent(window))
            return SendMessage(GetParent(window), message, wParam, lParam);
        return 0;
    // Closing means destroying unless the window's procedure handles the message itself, for
    // example to ask about unsaved work.
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of the command are for the system's own use and are masked off: 0xF063
        // is still SC_CLOSE, 0xF060.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            if (w->cls->style & CS_NOCLOSE)
                return 0;
            SendMessage(window, WM_CLOSE, 0, 0);
            return 0;
        case SC_MINIMIZE:
            ShowWindow(window, SW_MINIMIZE);
            return 0;
        case SC_MAXIMIZE:
            ShowWindow(window, SW_SHOWMAXIMIZED);
            return 0;
        case SC_RESTORE:
            ShowWindow(window, SW_RESTORE);
            return 0;
        // The letter comes in lParam: a space opens the system menu, another one the menu with
        // that mnemonic, with a beep when there is none. Zero does nothing.
        case SC_KEYMENU:
            if (lParam == ' ')
                RunSystemMenu(window);
            else if (lParam != 0 && !OpenMenuBarMnemonic(window, static_cast<char>(lParam)))
                MessageBeep(0);
            return 0;
        default:
            return 0;
        }
    case WM_SYSCHAR:
        // Alt and a letter opens the menu of the top-level window's bar whose
        // mnemonic it is, as the menu bar's own shortcut would: that one
        // works only while Qt counts the frame as its active window, which it
        // does not after every modal loop or with every window manager. (The
        // space of Alt+Space is the system menu's, opened at its key-down.)
        if (wParam != ' ')
            SendMessage(TopLevelOf(window), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        return 0;
    // Bit 29 of lParam tells that Alt is held. It is tested because this message can also come
    // without Alt, as for F10.
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the top-level window, Alt+Space opens its system menu:
        // the window layer does it, as there may be no window manager.
        if (wParam == VK_F4 && (lParam & (1 << 29))) {
            SendMessage(TopLevelOf(window), WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        }
        if (wParam == VK_SPACE && (lParam & (1 << 29))) {
            SendMessage(TopLevelOf(window), WM_SYSCOMMAND, SC_KEYMENU, ' ');
            return 0;
        }
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_ACTIVATE;
    // FALSE says that no cursor was set, which lets SetCursorForMouse bring back the standard
    // arrow.
    case WM_SETCURSOR:
        return FALSE;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_GETDLGCODE:
        return 0;
    case WM_CTLCOLOR:
        return 0;
    default:
        return 0;
    }
}

LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(window, message, wParam, lParam) : 0;
}

namespace win {

// Finds the next window that needs WM_PAINT, in slot order. With a window given, that one and
// everything below it count. Hidden windows keep their update region until they are shown, and
// found is left untouched when the answer is false.
bool FindWindowToPaint(HWND within, HWND* found) {
    for (auto& slot : table().entries) {
        if (!slot || slot->destroying || slot->update.isEmpty() || !slot->client)
            continue;
        if (within && slot->handle != within && !IsChild(within, slot->handle))
            continue;
        if (!slot->frame || !slot->frame->isVisible())
            continue;
        *found = slot->handle;
        return true;
    }
    return false;
}

} // namespace win
