// Focus, activation and capture; rectangles; system metrics and colours;
// cursors and icons; the caret.
#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>

#include "platform/win/cursor_resource.h"
#include "platform/win/gdi/gdi_internal.h"
#include "platform/win/kernel.h"
#include "platform/win/user/user_internal.h"
#include "platform/win/user/window_widgets.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace win {

// Keeps the input state that Qt has no exact counterpart for and answers the rectangle, metric,
// colour, cursor and caret calls on top of it. Window handles are looked up again when they are
// used, because a remembered window may have been destroyed in the meantime. Focus and activation
// go to Qt's widgets first and are then told to the windows as messages. A cursor handle is either
// a small standard number or the address of a loaded entry, and the lookups try the entries first.
// The caret is one shared record: create it, then show it, and each later move or hide must first
// undo the pixels it inverted.
HWND CurrentFocus();

namespace {

// Both may name a window that has since gone; GetCapture and GetActiveWindow check them and clear
// them before answering.
HWND gCapture = nullptr;
HWND gActive = nullptr;

} // namespace
} // namespace win

// ---- focus, activation, capture --------------------------------------------------------------

HWND SetFocus(HWND window) {
    using namespace win;
    // Read before anything moves, since the calls below change what CurrentFocus answers.
    const HWND old = CurrentFocus();
    if (!window) {
        MoveFocusTo(nullptr);
        return old;
    }
    Window* w = FindWindowEntry(window);
    if (!w || !w->client)
        return nullptr;
    // A hidden top-level window is not activated here; the widget inside is still given the focus.
    if (QWidget* top = w->frame->window()) {
        if (top->isVisible())
            top->activateWindow();
    }
    // A control normally takes the focus on its outer widget. Combo boxes and edits take it on the
    // client widget instead, as plain windows do.
    QWidget* target = w->control ? w->frame.data() : w->client.data();
    if (w->kind == ControlKind::ComboBox || w->kind == ControlKind::Edit)
        target = w->client.data();
    target->setFocus(Qt::OtherFocusReason);
    MoveFocusTo(window);
    return old;
}

HWND GetFocus() {
    return win::CurrentFocus();
}

// Qt's active window wins when it belongs to a known handle; the remembered gActive only answers
// when Qt has none or has one this layer does not know.
HWND GetActiveWindow() {
    using namespace win;
    if (QWidget* active = QApplication::activeWindow())
        if (HWND handle = WindowFromWidget(active))
            return handle;
    // The remembered window may have been destroyed since SetActiveWindow stored it, so a dead
    // handle is dropped rather than handed out.
    if (gActive && !FindWindowEntry(gActive))
        gActive = nullptr;
    return gActive;
}

// Activates the top-level window that holds the given one and answers the window active before.
// Null means either an unknown window or that nothing was active, so a caller cannot tell the two
// apart from the result alone.
HWND SetActiveWindow(HWND window) {
    using namespace win;
    // Must be read before gActive is overwritten, or the old window would get no WM_ACTIVATE.
    const HWND old = GetActiveWindow();
    Window* w = FindWindowEntry(TopLevelOf(window));
    if (!w)
        return nullptr;
    // Kept by value because the messages below run window procedures that may destroy the window
    // and leave w dangling; w is looked up afresh from this handle afterwards.
    const HWND handle = w->handle;
    gActive = handle;
    if (w->frame && w->frame->isVisible())
        w->frame->activateWindow();
    // The window losing the activation hears of it first, and activating the active window again
    // sends neither message.
    if (old != handle) {
        if (old)
            SendMessage(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(handle));
        SendMessage(handle, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
    }
    // The focus goes back to the window inside that had it last (the field
    // being typed into before a dialog opened over it), as the dialog
    // manager gives a dialog's focus back, when that window is still there
    // to take it.
    w = FindWindowEntry(handle);
    // A focus already on a child of this window is left where it is. Only no focus, the focus on
    // the top-level window itself, or the focus in another top-level window lets lastFocus take it
    // back.
    const HWND focus = CurrentFocus();
    if (w && w->lastFocus && focus != w->lastFocus &&
        (!focus || focus == handle || TopLevelOf(focus) != handle) && IsWindow(w->lastFocus) &&
        IsWindowVisible(w->lastFocus) && IsWindowEnabled(w->lastFocus) &&
        TopLevelOf(w->lastFocus) == handle)
        SetFocus(w->lastFocus);
    return old;
}

BOOL SetForegroundWindow(HWND window) {
    // SetActiveWindow answers null when no window was active before, even if it succeeded;
    // IsWindow turns that case into success.
    return SetActiveWindow(window) || IsWindow(window);
}

HWND SetCapture(HWND window) {
    const HWND old = win::gCapture;
    // An unknown or null handle ends the capture instead of being stored.
    win::gCapture = win::FindWindowEntry(window) ? window : nullptr;
    return old;
}

HWND GetCapture() {
    // A captured window that was destroyed without releasing the capture is forgotten at the first
    // question.
    if (win::gCapture && !win::FindWindowEntry(win::gCapture))
        win::gCapture = nullptr;
    return win::gCapture;
}

void ReleaseCapture() {
    win::gCapture = nullptr;
}

BOOL GetCursorPos(POINT* point) {
    if (!point)
        return FALSE;
    const QPoint p = QCursor::pos();
    *point = POINT{p.x(), p.y()};
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    QCursor::setPos(x, y);
    return TRUE;
}

UINT GetDoubleClickTime() {
    return 500;
}

// ---- rectangles ---------------------------------------------------------------------------

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom) {
    if (!rect)
        return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(RECT* rect) {
    return SetRect(rect, 0, 0, 0, 0);
}

BOOL CopyRect(RECT* dest, const RECT* src) {
    if (!dest || !src)
        return FALSE;
    *dest = *src;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* rect) {
    // A missing rectangle counts as empty, and so does one turned inside out: left 10 and right 5
    // is empty just as left 10 and right 10 is.
    return !rect || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL PtInRect(const RECT* rect, POINT point) {
    // The left and top edges are inside, the right and bottom edges are not. In a rectangle from 0
    // to 10 the point 0 is a hit and 10 is not, so adjoining rectangles do not both claim a point.
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
           point.y < rect->bottom;
}

BOOL OffsetRect(RECT* rect, int dx, int dy) {
    if (!rect)
        return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL InflateRect(RECT* rect, int dx, int dy) {
    if (!rect)
        return FALSE;
    // Each side moves by the full amount, so the width changes by twice dx: 10..20 with dx 3
    // becomes 7..23. Negative amounts shrink, and may turn the rectangle inside out, which
    // IsRectEmpty reports as empty.
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(RECT* dest, const RECT* a, const RECT* b) {
    if (!dest || !a || !b)
        return FALSE;
    // Computed aside first, so dest may be the same rectangle as a or b. For 0..10 and 5..20 the
    // result is 5..10; for 0..10 and 10..20 it is 10..10, which is empty.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        SetRectEmpty(dest);
        return FALSE;
    }
    *dest = r;
    return TRUE;
}

BOOL UnionRect(RECT* dest, const RECT* a, const RECT* b) {
    if (!dest || !a || !b)
        return FALSE;
    // An empty rectangle does not stretch the union: without this, an empty one at 0,0 would pull
    // the result to the origin. When both are empty, dest gets a copy of b and the answer is
    // FALSE.
    if (IsRectEmpty(a))
        return CopyRect(dest, b) && !IsRectEmpty(b);
    if (IsRectEmpty(b))
        return CopyRect(dest, a);
    *dest = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                 std::max(a->bottom, b->bottom)};
    return TRUE;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
           a->bottom == b->bottom;
}

// ---- metrics and colours ------------------------------------------------------------------------

int GetSystemMetrics(int index) {
    // The size answered as long as there is no application object or no primary screen, so the
    // function may be called before Qt is up.
    QSize screen(1024, 768);
    if (QApplication::instance())
        if (QScreen* primary = QGuiApplication::primaryScreen())
            screen = primary->size();
    switch (index) {
    case SM_CXSCREEN:
        return screen.width();
    case SM_CYSCREEN:
        return screen.height();
    case SM_CXFULLSCREEN:
        return screen.width();
    case SM_CYFULLSCREEN:
        // The 20 taken off is the height answered for SM_CYCAPTION; the two should change
        // together.
        return screen.height() - 20;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return 16;
    case SM_CYCAPTION:
        return 20;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 4;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CYMENU:
        return 19;
    case SM_CXMIN:
        return 112;
    case SM_CYMIN:
        return 27;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return 18;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_MOUSEPRESENT:
        return 1;
    case SM_SWAPBUTTON:
        return 0;
    default:
        return 0;
    }
}

namespace win {
namespace {

// The platform's colour scheme. Its scroll bars are drawn by Qt; their
// colour is white, the light edge of the three-dimensional frames that the
// front end draws with system colour 0.
COLORREF gSysColors[] = {
    RGB(255, 255, 255), // COLOR_SCROLLBAR
    RGB(0, 128, 128),   // COLOR_BACKGROUND
    RGB(0, 0, 128),     // COLOR_ACTIVECAPTION
    RGB(128, 128, 128), // COLOR_INACTIVECAPTION
    RGB(192, 192, 192), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(0, 0, 0),       // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(255, 255, 255), // COLOR_CAPTIONTEXT
    RGB(192, 192, 192), // COLOR_ACTIVEBORDER
    RGB(192, 192, 192), // COLOR_INACTIVEBORDER
    RGB(128, 128, 128), // COLOR_APPWORKSPACE
    RGB(0, 0, 128),     // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192), // COLOR_BTNFACE
    RGB(128, 128, 128), // COLOR_BTNSHADOW
    RGB(128, 128, 128), // COLOR_GRAYTEXT
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(192, 192, 192), // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
};
// Taken from the table, so the bounds checks below follow when a colour is added. The index is the
// position in the table, so entries must keep their order.
constexpr int kSysColorCount = sizeof(gSysColors) / sizeof(gSysColors[0]);

} // namespace
} // namespace win

COLORREF GetSysColor(int index) {
    // An index outside the table answers 0, which is also the value of black, so the result cannot
    // signal a bad index.
    if (index < 0 || index >= win::kSysColorCount)
        return 0;
    return win::gSysColors[index];
}

BOOL SetSysColors(int count, const int* indexes, const COLORREF* colors) {
    // The arrays may be null only when count is 0.
    if (count < 0 || (count > 0 && (!indexes || !colors)))
        return FALSE;
    // Indexes outside the table are skipped without failing the call. The new colours are seen by
    // the next GetSysColor; no window is repainted from here.
    for (int i = 0; i < count; ++i)
        if (indexes[i] >= 0 && indexes[i] < win::kSysColorCount)
            win::gSysColors[indexes[i]] = colors[i];
    return TRUE;
}

// ---- cursors and icons --------------------------------------------------------------------------
// A standard cursor's handle is its resource number. A module's cursor
// resource is read as its picture: its handle is that picture's entry, one
// per resource for the module's life (as Windows shares a loaded cursor),
// kept in the table of cursors the program loaded.

namespace win {
namespace {

// One cursor read from a module. Its address is the handle given to the program, and instance with
// group is the key under which LoadCursor finds it again.
struct LoadedCursor {
    HINSTANCE instance;
    HRSRC group;
    QCursor cursor;
};

// Entries are held by pointer so that their addresses, which are the handles, stay put when the
// vector grows. The vector itself is not destroyed at exit, so no QCursor is torn down after the
// application object.
std::vector<std::unique_ptr<LoadedCursor>>& LoadedCursors() {
    static auto* cursors = new std::vector<std::unique_ptr<LoadedCursor>>;
    return *cursors;
}

// Compares addresses only and does not look through the handle, so a standard number or a stale
// value may be passed and simply finds nothing.
const LoadedCursor* FindLoaded(HCURSOR cursor) {
    for (const auto& loaded : LoadedCursors())
        if (reinterpret_cast<HCURSOR>(loaded.get()) == cursor)
            return loaded.get();
    return nullptr;
}

// The cursor last set, as a handle. It starts as the number LoadCursor answers for the arrow,
// matching an application without an override cursor.
HCURSOR gCursor = reinterpret_cast<HCURSOR>(32512);
// Whether SetCursor has its one entry on Qt's stack of override cursors. It must stay in step with
// that stack, or restoring would remove a cursor someone else pushed.
bool gOverride = false;
int gShowCount = 0;

// Maps a standard number to Qt's shape. Numbers LoadCursor accepts but that have no case here,
// such as 32649, are shown as the arrow.
Qt::CursorShape ShapeOf(HCURSOR cursor) {
    switch (reinterpret_cast<std::uintptr_t>(cursor)) {
    case 32513:
        return Qt::IBeamCursor;
    case 32514:
        return Qt::WaitCursor;
    case 32515:
        return Qt::CrossCursor;
    case 32516:
        return Qt::UpArrowCursor;
    case 32640:
    case 32646:
        return Qt::SizeAllCursor;
    case 32642:
        return Qt::SizeFDiagCursor;
    case 32643:
        return Qt::SizeBDiagCursor;
    case 32644:
        return Qt::SizeHorCursor;
    case 32645:
        return Qt::SizeVerCursor;
    case 32648:
        return Qt::ForbiddenCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// The bytes of a resource of the module, or false.
bool ResourceBytes(HINSTANCE instance, HRSRC resource, const BYTE*& data, std::size_t& size) {
    if (!resource)
        return false;
    HGLOBAL loaded = LoadResource(instance, resource);
    data = static_cast<const BYTE*>(LockResource(loaded));
    size = SizeofResource(instance, resource);
    return data != nullptr;
}

// The cursor of the module's group resource as Qt shows it; false when
// the group or its picture is damaged or missing.
bool ReadModuleCursor(HINSTANCE instance, HRSRC group, QCursor& cursor) {
    // Two lookups are needed: the group resource lists the pictures, ChooseCursorImage picks the
    // number of one, and that number names the RT_CURSOR resource with the pixels. Only when all
    // of it worked is the caller's cursor written.
    const BYTE* data = nullptr;
    std::size_t size = 0;
    if (!ResourceBytes(instance, group, data, size))
        return false;
    const WORD id = ChooseCursorImage(data, size);
    // The same data and size are reused, so from here on they describe the picture and no longer
    // the group.
    if (id == 0 || !ResourceBytes(instance, FindResource(instance, MAKEINTRESOURCE(id), RT_CURSOR),
                                  data, size))
        return false;
    CursorPicture picture;
    if (!ReadCursorImage(data, size, picture))
        return false;
    QImage image(picture.width, picture.height, QImage::Format_ARGB32);
    // The picture's pixels lie row by row from the top: in one 32 wide, the pixel at x 3, y 2 is
    // entry 2 * 32 + 3 = 67.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            image.setPixel(x, y, picture.argb[static_cast<std::size_t>(y * picture.width + x)]);
    cursor = QCursor(QPixmap::fromImage(image), picture.hotX, picture.hotY);
    return true;
}

// The cursor Qt shows for the handle; false for none.
bool CursorOf(HCURSOR handle, QCursor& cursor) {
    // Loaded cursors must be tried first: an address fits none of the numbers in ShapeOf and would
    // come out as the arrow.
    if (const LoadedCursor* loaded = FindLoaded(handle)) {
        cursor = loaded->cursor;
        return true;
    }
    if (!handle)
        return false;
    cursor = QCursor(ShapeOf(handle));
    return true;
}

} // namespace
} // namespace win

// Without an instance the name must be a number from 32512 to 32650, which becomes the handle
// itself. With one, the module's group resource is read once, and later calls for it answer the
// same handle.
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    if (!instance) {
        if (!IS_INTRESOURCE(name))
            return nullptr;
        const auto id = reinterpret_cast<std::uintptr_t>(name);
        if (id >= 32512 && id <= 32650)
            return reinterpret_cast<HCURSOR>(id);
        return nullptr;
    }
    using namespace win;
    const HRSRC group = FindResource(instance, name, RT_GROUP_CURSOR);
    if (!group)
        return nullptr;
    for (const auto& loaded : LoadedCursors())
        if (loaded->instance == instance && loaded->group == group)
            return reinterpret_cast<HCURSOR>(loaded.get());
    // A QPixmap needs the application object, so it has to exist before the picture is turned into
    // a cursor.
    if (!EnsureWindowSystem())
        return nullptr;
    auto loaded = std::make_unique<LoadedCursor>();
    loaded->instance = instance;
    loaded->group = group;
    // A damaged resource leaves no entry behind; the new one is freed here and the next call reads
    // the resource again.
    if (!ReadModuleCursor(instance, group, loaded->cursor))
        return nullptr;
    LoadedCursors().push_back(std::move(loaded));
    return reinterpret_cast<HCURSOR>(LoadedCursors().back().get());
}

HCURSOR SetCursor(HCURSOR cursor) {
    using namespace win;
    // The handle is remembered even without an application, so GetCursor answers it although
    // nothing is shown.
    const HCURSOR old = gCursor;
    gCursor = cursor;
    if (!QApplication::instance())
        return old;
    // A null handle means no cursor at all, so the blank shape stands unless CursorOf replaces it.
    QCursor shown(Qt::BlankCursor);
    if (cursor)
        CursorOf(cursor, shown);
    // The arrow is shown by taking the override away, which lets each widget's own cursor appear
    // again. A cursor loaded from a module has a bitmap shape, so it goes through the override
    // even if it looks like an arrow.
    if (shown.shape() == Qt::ArrowCursor) {
        if (gOverride) {
            QApplication::restoreOverrideCursor();
            gOverride = false;
        }
    } else if (gOverride) {
        // Changing the entry in place keeps a single one on Qt's stack, so one restore is enough
        // however many cursors were set in between.
        QApplication::changeOverrideCursor(shown);
    } else {
        QApplication::setOverrideCursor(shown);
        gOverride = true;
    }
    return old;
}

HCURSOR GetCursor() {
    return win::gCursor;
}

namespace win {

namespace {
// The cursor a window set in answer to WM_SETCURSOR, null when the cursor
// was last set otherwise.
HCURSOR gWindowCursor = nullptr;
} // namespace

// Asks the window which cursor it wants under the mouse. An answer other than 0 means it has dealt
// with the cursor, and whatever is current then is remembered as the window's own.
void SetCursorForMouse(HWND window, UINT mouseMessage) {
    const LRESULT set = SendMessage(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                                    MAKELPARAM(HTCLIENT, mouseMessage));
    if (set) {
        gWindowCursor = gCursor;
        return;
    }
    // Only the window's own cursor goes: one set since (a wait cursor) stays.
    if (gWindowCursor && gWindowCursor == gCursor)
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
    gWindowCursor = nullptr;
}

} // namespace win

int ShowCursor(BOOL show) {
    return show ? ++win::gShowCount : --win::gShowCount;
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    if (!instance && IS_INTRESOURCE(name))
        return reinterpret_cast<HICON>(reinterpret_cast<std::uintptr_t>(name));
    return reinterpret_cast<HICON>(32512);
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    // Icons have no pictures yet: a framed square stands for one.
    if (!dc || !icon)
        return FALSE;
    // 32 is the size GetSystemMetrics answers for an icon.
    RECT r{x, y, x + 32, y + 32};
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(4 /* BLACK_BRUSH */)));
    return TRUE;
}

BOOL DestroyIcon(HICON) {
    return TRUE;
}
// The entry stays: LoadCursor shares one handle per resource, and other holders of it would be
// left with a dead one.
BOOL DestroyCursor(HCURSOR) {
    return TRUE;
}

// ---- caret
// ---------------------------------------------------------------------------------------- Drawn by
// inverting its rectangle in the window's image, as Windows does, so it comes and goes without
// disturbing what the window drew.

namespace win {
namespace {

// The state of the one caret. Window is null when there is none, and drawn tells whether its
// pixels are inverted in the window's image at this moment. It may show only while hideCount is 0.
struct Caret {
    HWND window = nullptr;
    int width = 1;
    int height = 1;
    POINT pos{0, 0};
    int hideCount = 1;
    bool drawn = false;
    UINT blink = 530;
    QTimer* timer = nullptr;
};

Caret& caret() {
    static Caret* instance = new Caret;
    return *instance;
}

// Draws the caret or removes it: inverting the same pixels twice restores them. Position and size
// must therefore not change while drawn is true, or the second pass would miss the first.
void InvertCaret() {
    Caret& c = caret();
    Window* w = FindWindowEntry(c.window);
    if (!w || w->image.isNull())
        return;
    // Clipped to the image, since the program may place the caret partly or wholly outside it and
    // scanLine must not be asked for a row that is not there.
    const QRect r = QRect(c.pos.x, c.pos.y, c.width, c.height).intersected(w->image.rect());
    for (int y = r.top(); y <= r.bottom() && !r.isEmpty(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(w->image.scanLine(y));
        // Flips red, green and blue and leaves the top byte, the alpha, alone: 0xFFFFFFFF becomes
        // 0xFF000000 and then 0xFFFFFFFF again.
        for (int x = r.left(); x <= r.right(); ++x)
            line[x] ^= 0x00FFFFFF;
    }
    c.drawn = !c.drawn;
    if (w->client)
        w->client->update(r);
}

// Starts the blink timer once, on the first caret made while there is an application. It keeps
// running between carets; its ticks do nothing while there is no caret or it is hidden.
void EnsureBlink() {
    Caret& c = caret();
    if (c.timer || !QApplication::instance())
        return;
    c.timer = new QTimer(qApp);
    QObject::connect(c.timer, &QTimer::timeout, c.timer, [] {
        Caret& now = caret();
        if (now.window && now.hideCount == 0)
            InvertCaret();
    });
    c.timer->start(static_cast<int>(c.blink));
}

} // namespace

// Lets go of the caret without touching the image, unlike DestroyCaret, which restores the pixels
// first.
void ForgetCaret(HWND window) {
    if (caret().window == window) {
        caret().window = nullptr;
        caret().drawn = false;
    }
}

} // namespace win

BOOL CreateCaret(HWND window, HBITMAP, int width, int height) {
    using namespace win;
    if (!FindWindowEntry(window))
        return FALSE;
    // The old caret has to go before the fields change, because its pixels are restored with its
    // old place and size.
    DestroyCaret();
    Caret& c = caret();
    c.window = window;
    c.width = width > 0 ? width : 1;
    c.height = height > 0 ? height : 16;
    c.pos = POINT{0, 0};
    // A new caret is hidden and needs one ShowCaret before it appears.
    c.hideCount = 1;
    // Needed even after DestroyCaret: if the old window or its image was gone, InvertCaret
    // returned early and left drawn set.
    c.drawn = false;
    EnsureBlink();
    return TRUE;
}

BOOL DestroyCaret() {
    using namespace win;
    Caret& c = caret();
    if (!c.window)
        return FALSE;
    if (c.drawn)
        InvertCaret();
    c.window = nullptr;
    return TRUE;
}

BOOL ShowCaret(HWND window) {
    using namespace win;
    Caret& c = caret();
    if (!c.window || (window && window != c.window))
        return FALSE;
    // Hides add up. From the 1 of a new caret, one show reaches 0 and draws; two hides then need
    // two shows. A show at 0 is not counted.
    if (c.hideCount > 0 && --c.hideCount == 0 && !c.drawn)
        InvertCaret();
    return TRUE;
}

BOOL HideCaret(HWND window) {
    using namespace win;
    Caret& c = caret();
    if (!c.window || (window && window != c.window))
        return FALSE;
    // Only the step from 0 to 1 can have something to erase; if the blink has it off just then, no
    // pixels change.
    if (c.hideCount++ == 0 && c.drawn)
        InvertCaret();
    return TRUE;
}

BOOL SetCaretPos(int x, int y) {
    using namespace win;
    Caret& c = caret();
    if (!c.window)
        return FALSE;
    // The caret is erased at the old place and drawn at the new one. If it was off in its blink or
    // hidden, only the position changes and the next tick or show draws it there.
    const bool wasDrawn = c.drawn;
    if (wasDrawn)
        InvertCaret();
    c.pos = POINT{x, y};
    if (wasDrawn)
        InvertCaret();
    return TRUE;
}

BOOL GetCaretPos(POINT* point) {
    if (!point)
        return FALSE;
    *point = win::caret().pos;
    return TRUE;
}

BOOL SetCaretBlinkTime(UINT milliseconds) {
    // 0 would make the timer fire without pause, so it selects the default of 530. The value is
    // kept even before a timer exists, and EnsureBlink starts with it.
    win::caret().blink = milliseconds ? milliseconds : 530;
    if (win::caret().timer)
        win::caret().timer->setInterval(static_cast<int>(win::caret().blink));
    return TRUE;
}

UINT GetCaretBlinkTime() {
    return win::caret().blink;
}
