/*
 * Ties objects to windows through a map from handles: a window procedure looks up the visual and
 * calls its WindowProc, which decodes the message and calls virtual operations. A window of the
 * library's own class enters the map during WM_NCCREATE; one of another class is subclassed once
 * it exists, and what the visual leaves unhandled goes to its earlier procedure. Teardown can
 * start from either side: deleting a visual destroys its children and its window, while a window
 * destroyed by other means only clears the visual's handle. Many methods therefore accept a null
 * handle and do nothing.
 */
#include "platform/ostrel/visual/visual.h"

#include "platform/ostrel/coded_exception.h"
#include "platform/ostrel/visual/application.h"
#include "platform/ostrel/visual/director.h"
#include "platform/ostrel/visual/draw_context.h"
#include "platform/ostrel/visual/pane.h"

#include <algorithm>
#include <unordered_map>

OSTREL_DEFINE_CLASS(cVisual, cEventHandler)

namespace {

// Window handles to their visuals. A handle's value carries a generation,
// so a stale handle never finds the visual of a newer window.
std::unordered_map<HWND, cVisual*>& Registry() {
    // The map is never freed, so visuals destroyed while the program's static objects go can still
    // use it.
    static auto* registry = new std::unordered_map<HWND, cVisual*>;
    return *registry;
}

constexpr char kVisualClass[] = "OstrelVisual";

} // namespace

LPCSTR VisualClassName() {
    // The initializer of this static runs once, at the first call. Its result is not examined; a
    // failed registration shows when CreateWindowEx refuses the class.
    static const bool registered = [] {
        WNDCLASS cls{};
        // Without CS_DBLCLKS the window would get a second plain press instead of a double-click
        // message, and MouseEventOf would not report two clicks.
        cls.style = CS_DBLCLKS;
        cls.lpfnWndProc = VisualWindowProc;
        cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
        cls.lpszClassName = kVisualClass;
        return RegisterClass(&cls) != 0;
    }();
    (void)registered;
    return kVisualClass;
}

namespace {

// Both window procedures call the visual through here. After an exception the answer is 0 whatever
// the message: for WM_NCCREATE that refuses the window, for WM_CREATE it lets the creation go on.
LRESULT Guarded(cVisual* visual, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        return visual->WindowProc(message, wParam, lParam);
    } catch (...) {
        cApplication::ReportCurrentException();
    }
    return 0;
}

} // namespace

LRESULT VisualWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE && lParam != 0) {
        const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // The creation parameter is the visual that CreateVisualWindow passed. Registering it
        // before the lookup below lets WM_NCCREATE itself and the messages after it reach the
        // visual; earlier ones go to DefWindowProc.
        if (auto* visual = static_cast<cVisual*>(create->lpCreateParams))
            visual->Register(window);
    }
    cVisual* visual = cVisual::FromHandle(window);
    if (visual == nullptr)
        return DefWindowProc(window, message, wParam, lParam);
    return Guarded(visual, message, wParam, lParam);
}

LRESULT VisualSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    cVisual* visual = cVisual::FromHandle(window);
    if (visual == nullptr)
        return DefWindowProc(window, message, wParam, lParam);
    return Guarded(visual, message, wParam, lParam);
}

cVisual::cVisual(cVisual* parent) : cEventHandler(nullptr), mParent(parent) {
    // The child is listed before it has a window, and until it gets one the default IsStaticItem
    // counts it as a static item.
    if (mParent)
        mParent->AddChild(this);
}

cVisual::~cVisual() {
    // A director keeps its panes and window by address: this one goes.
    if (mDirector)
        mDirector->VisualDestroyed(this);
    // Children first: each leaves this list as it goes.
    while (!mChildren.empty()) {
        cVisual* child = mChildren.back();
        delete child;
        // Normally the child has removed itself by now. If it is still listed, dropping it here
        // keeps the loop from deleting it twice; the pointer is only compared, not followed.
        if (!mChildren.empty() && mChildren.back() == child)
            mChildren.pop_back();
    }
    // Both values are copied first because Unregister clears the handle.
    const HWND window = mHandle;
    const bool owns = mOwnsWindow;
    // Messages of the window's end must not reach a half-destroyed object.
    Unregister();
    // The window may already be gone. If it is not, its last messages no longer find this visual,
    // so OnDestroyed is not called on this path.
    if (window && owns && IsWindow(window))
        DestroyWindow(window);
    if (mParent)
        mParent->RemoveChild(this);
}

cVisual* cVisual::FromHandle(HWND window) {
    if (window == nullptr)
        return nullptr;
    auto found = Registry().find(window);
    return found == Registry().end() ? nullptr : found->second;
}

cVisual* cVisual::FromHandleOrParent(HWND window) {
    for (HWND w = window; w != nullptr; w = GetParent(w))
        if (cVisual* visual = FromHandle(w))
            return visual;
    return nullptr;
}

void cVisual::AddChild(cVisual* child) {
    mChildren.push_back(child);
}

void cVisual::RemoveChild(cVisual* child) {
    mChildren.erase(std::remove(mChildren.begin(), mChildren.end(), child), mChildren.end());
}

void cVisual::Register(HWND window) {
    mHandle = window;
    Registry()[window] = this;
}

void cVisual::Unregister() {
    if (mHandle == nullptr)
        return;
    auto found = Registry().find(mHandle);
    // The entry goes only if it still names this visual; another visual registered later for the
    // same window keeps its own.
    if (found != Registry().end() && found->second == this)
        Registry().erase(found);
    // A window that lives on gets its old procedure back. Otherwise VisualSubclassProc would find
    // no visual and answer with DefWindowProc, and the control would lose its own behaviour.
    if (mSuperProc && IsWindow(mHandle))
        SetWindowLongPtr(mHandle, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(mSuperProc));
    mSuperProc = nullptr;
    mHandle = nullptr;
}

void cVisual::CreateVisualWindow(LPCSTR className, DWORD style, DWORD exStyle, const cRect& frame,
                                 const cString& text, WORD id, HWND owner) {
    const bool own = className == nullptr;
    LPCSTR cls = own ? VisualClassName() : className;
    HWND parent = mParent ? mParent->GetHandle() : owner;
    if (mParent)
        style |= WS_CHILD;
    int x = frame.left, y = frame.top, width = frame.Width(), height = frame.Height();
    // A top-level visual with an empty frame leaves its place and size to Windows.
    if (!mParent && frame.IsEmpty()) {
        x = y = width = height = CW_USEDEFAULT;
    }
    // For a child window this argument carries the control's id, which GetId and WM_MEASUREITEM
    // rely on; without a parent visual the id is not used.
    HMENU menu = mParent ? reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)) : nullptr;
    // Only the library's own class receives the visual as creation parameter, since another class
    // may give that parameter a meaning of its own.
    const HWND window = CreateWindowEx(exStyle, cls, text.Buffer(), style, x, y, width, height,
                                       parent, menu, nullptr, own ? this : nullptr);
    if (window == nullptr)
        throw cCodedException(0, kCodedKindRefused,
                              std::string("Windows refused the window of class ") + cls);
    // A window of the own class was registered during WM_NCCREATE and needs nothing more. One of
    // another class is subclassed only now, so its creation messages did not pass through
    // WindowProc.
    if (FromHandle(window) != this)
        Attach(window, true);
}

void cVisual::Attach(HWND window, bool subclass) {
    Register(window);
    if (subclass) {
        // The old procedure must be read before it is replaced. Register has already run, so the
        // new procedure finds the visual from its first message.
        mSuperProc = reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWL_WNDPROC));
        SetWindowLongPtr(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&VisualSubclassProc));
    }
}

void cVisual::Detach() {
    // Attach does not turn ownership back on, so a window attached after a Detach is not destroyed
    // by the destructor either.
    mOwnsWindow = false;
    Unregister();
}

LRESULT cVisual::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The stored value may be a handle that stands for a procedure and not an address, so it has
    // to go through CallWindowProc.
    if (mSuperProc)
        return CallWindowProc(mSuperProc, mHandle, message, wParam, lParam);
    return DefWindowProc(mHandle, message, wParam, lParam);
}

cEventHandler* cVisual::GetNextHandler() const {
    // A director set on this very visual comes before the parent; without one, the command climbs
    // the tree.
    if (mDirector)
        return mDirector;
    if (mParent)
        return mParent;
    return cEventHandler::GetNextHandler();
}

cDirector* cVisual::GetDirector() const {
    for (const cVisual* v = this; v; v = v->mParent)
        if (v->mDirector)
            return v->mDirector;
    return nullptr;
}

void cVisual::Show(WORD flag) {
    if (mHandle)
        ShowWindow(mHandle, flag ? SW_SHOW : SW_HIDE);
}

bool cVisual::IsVisible() const {
    // IsWindowVisible also looks at the parents, so a shown child of a hidden window answers
    // false.
    return mHandle && IsWindowVisible(mHandle);
}

void cVisual::Enable(WORD flag) {
    if (mHandle)
        EnableWindow(mHandle, flag ? TRUE : FALSE);
}

bool cVisual::IsEnabled() const {
    return mHandle && IsWindowEnabled(mHandle);
}

void cVisual::SetText(const cString& text) {
    if (mHandle)
        SetWindowText(mHandle, text.Buffer());
}

cString cVisual::GetText() const {
    cString text;
    if (!mHandle)
        return text;
    const int length = GetWindowTextLength(mHandle);
    // The extra byte is for the closing zero: a text of 5 characters needs 6. The length announced
    // may exceed what is then copied, so the count from GetWindowText sets the final length.
    char* buffer = text.Allocate(static_cast<std::size_t>(length) + 1);
    const int got = GetWindowText(mHandle, buffer, length + 1);
    text.SetLength(static_cast<std::size_t>(std::max(got, 0)));
    return text;
}

WORD cVisual::GetId() const {
    return mHandle ? static_cast<WORD>(GetDlgCtrlID(mHandle)) : 0;
}

void cVisual::Invalidate(const cRect* area, bool erase) {
    if (!mHandle)
        return;
    if (area) {
        const RECT r = area->ToRECT();
        InvalidateRect(mHandle, &r, erase ? TRUE : FALSE);
    } else {
        InvalidateRect(mHandle, nullptr, erase ? TRUE : FALSE);
    }
}

void cVisual::Update() {
    if (mHandle)
        UpdateWindow(mHandle);
}

cRect cVisual::GetFrame() const {
    RECT r{};
    if (!mHandle)
        return cRect{};
    GetWindowRect(mHandle, &r);
    // A child's frame is converted from screen to parent coordinates, the ones MoveWindow expects
    // in SetFrame. With the parent's client area starting at (100, 50) on the screen, a child at
    // (110, 70) answers (10, 20).
    if (mParent && mParent->GetHandle() && (GetWindowLong(mHandle, GWL_STYLE) & WS_CHILD)) {
        POINT a{r.left, r.top}, b{r.right, r.bottom};
        ScreenToClient(mParent->GetHandle(), &a);
        ScreenToClient(mParent->GetHandle(), &b);
        return cRect{a.x, a.y, b.x, b.y};
    }
    return cRect::FromRECT(r);
}

void cVisual::SetFrame(const cRect& frame, bool repaint) {
    if (mHandle)
        MoveWindow(mHandle, frame.left, frame.top, frame.Width(), frame.Height(),
                   repaint ? TRUE : FALSE);
}

cRect cVisual::GetBounds() const {
    RECT r{};
    if (mHandle)
        GetClientRect(mHandle, &r);
    return cRect::FromRECT(r);
}

LONG cVisual::GetWidth(WORD units) const {
    return static_cast<LONG>(units) * GetSystemMetrics(SM_CXBORDER);
}

LONG cVisual::GetHeight(WORD units) const {
    return static_cast<LONG>(units) * GetSystemMetrics(SM_CYBORDER);
}

void cVisual::SetBackColor(DWORD color) {
    mBackColor = color;
    Invalidate();
}

void cVisual::SetTextColor(DWORD color) {
    mTextColor = color;
    // The background stays the same, so it is not erased; SetBackColor does need the erase.
    Invalidate(nullptr, false);
}

void cVisual::SetFocus() {
    if (mHandle && WantsFocus())
        ::SetFocus(mHandle);
}

bool cVisual::HasFocus() const {
    return mHandle && GetFocus() == mHandle;
}

cPoint cVisual::MapPointTo(cPoint point, const cVisual* other) const {
    POINT p{point.x, point.y};
    // The conversion goes through screen coordinates. Where this visual has no window the point is
    // taken as a screen point, and where the other has none the result stays one.
    if (mHandle)
        ClientToScreen(mHandle, &p);
    if (other && other->GetHandle())
        ScreenToClient(other->GetHandle(), &p);
    return cPoint{p.x, p.y};
}

bool cVisual::HitTest(cPoint point) const {
    return GetBounds().Contains(point);
}

LONG cVisual::Measure(const cString& text) const {
    HDC dc = GetDC(mHandle);
    if (!dc)
        return 0;
    // A control that answers no font draws with the system font, which a fresh device context
    // already has selected. Without a window the screen's context is measured with that same font.
    HFONT font =
        mHandle ? reinterpret_cast<HFONT>(SendMessage(mHandle, WM_GETFONT, 0, 0)) : nullptr;
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    SIZE size{};
    GetTextExtentPoint(dc, text.Buffer(), static_cast<int>(text.Length()), &size);
    if (old)
        SelectObject(dc, old);
    ReleaseDC(mHandle, dc);
    return size.cx;
}

WORD cVisual::DoMouseDown(const cMouseEvent&) {
    return 0;
}

WORD cVisual::DoMouseUp(const cMouseEvent&) {
    return 0;
}

WORD cVisual::DoMouseMove(const cMouseEvent&) {
    return 0;
}

void cVisual::PaintItem(cPane&) {}

namespace {

// A pane without a window of its own that draws on the device context of
// an enclosure that is no pane (a dialog's window).
class cItemCanvas : public cPane {
public:
    cItemCanvas() : cPane(nullptr, NoWindow{}) {}
};

} // namespace

void cVisual::PaintStaticItems() {
    if (!mHandle)
        return;
    // The items are gathered first, so that no drawing context is opened when there are none.
    std::vector<cVisual*> items;
    for (cVisual* child : mChildren)
        if (child->IsStaticItem())
            items.push_back(child);
    if (items.empty())
        return;
    if (auto* pane = dynamic_cast<cPane*>(this)) {
        cDrawContext context(*pane);
        for (cVisual* item : items)
            item->PaintItem(*pane);
        return;
    }
    // OnPaint has finished with the window's painting by now, so the items draw on a context of
    // their own.
    HDC dc = GetDC(mHandle);
    if (!dc)
        return;
    {
        // The inner block ends the drawing context, and then the canvas, before the device context
        // they use is released.
        cItemCanvas canvas;
        cDrawContext context(canvas, dc);
        for (cVisual* item : items)
            item->PaintItem(canvas);
    }
    ReleaseDC(mHandle, dc);
}

WORD cVisual::DoMouseStillDown(const cMouseEvent&) {
    return 0;
}

LRESULT cVisual::OnDrawItem(DRAWITEMSTRUCT&) {
    return FALSE;
}

LRESULT cVisual::OnMeasureItem(MEASUREITEMSTRUCT&) {
    return FALSE;
}

LRESULT cVisual::OnCompareItem(const COMPAREITEMSTRUCT&) {
    return 0;
}

cVisual* cVisual::GetDialogWindow() const {
    // The search starts at the parent, so a dialog's window does not answer itself.
    for (cVisual* v = mParent; v; v = v->mParent)
        if (v->IsDialogWindow())
            return v;
    return nullptr;
}

WORD cVisual::HandleDialogKey(WORD key, cVisual* from) {
    return mParent ? mParent->HandleDialogKey(key, from) : 0;
}

WORD cVisual::OnNotify(WORD) {
    return 0;
}

cKeyEvent cVisual::KeyEventOf(WPARAM wParam, LPARAM lParam) {
    cKeyEvent event;
    event.key = static_cast<WORD>(wParam);
    event.modifiers = GetModifierState();
    // The low word of lParam is the repeat count; a message sent with 0 there counts as one press.
    event.repeat = LOWORD(lParam) ? LOWORD(lParam) : 1;
    return event;
}

cMouseEvent cVisual::MouseEventOf(UINT message, WPARAM wParam, LPARAM lParam) {
    cMouseEvent event;
    // Coordinates are signed: with the mouse captured, a pointer left of the window can send
    // 0xFFFB, which must become -5 and not 65531.
    event.where = cPoint{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        event.flags = cMouseEvent::kPrimaryPress;
        event.button = 1;
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONUP:
        event.button = 2;
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_MBUTTONUP:
        event.button = 3;
        break;
    default:
        // Left releases and mouse moves end here, so a move reports button 1 even when no button
        // is held.
        event.button = 1;
        break;
    }
    if (message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK)
        event.clicks = 2;
    if (wParam & MK_SHIFT)
        event.modifiers |= kModShift;
    if (wParam & MK_CONTROL)
        event.modifiers |= kModControl;
    // The message's own flags do not include Alt, so the key state is asked; a negative value
    // means the key is down.
    if (GetKeyState(VK_MENU) < 0)
        event.modifiers |= kModAlt;
    return event;
}

LRESULT cVisual::OnPaint() {
    return DefaultProc(WM_PAINT, 0, 0);
}

LRESULT cVisual::OnEraseBackground(HDC dc) {
    // A subclassed control erases through its own procedure, and the back colour set here is not
    // used for it.
    if (mSuperProc)
        return DefaultProc(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    // Answering 1 without painting tells Windows that the erasing is done; the old pixels stay
    // until the painting covers them.
    if (mBackColor == kColorNone)
        return 1;
    RECT r{};
    GetClientRect(mHandle, &r);
    HBRUSH brush = CreateSolidBrush(cColor::ToRGB(mBackColor));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    return 1;
}

// A null control means a menu or an accelerator. A notification from a control that has no visual
// is dropped, and the answer is 0 in each case.
LRESULT cVisual::OnCommand(WORD id, WORD code, HWND control) {
    if (control) {
        // A control's notification goes to the control itself; a button's
        // click becomes its command there.
        if (cVisual* child = FromHandle(control))
            child->OnNotify(code);
        return 0;
    }
    // A menu choice or an accelerator.
    DoCommand(id, 0, 0, 1);
    return 0;
}

LRESULT cVisual::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCDESTROY: {
        // The old procedure has to see this last message before Unregister forgets it. OnDestroyed
        // comes last, and after it this case uses no member, only the saved result.
        const LRESULT result = DefaultProc(message, wParam, lParam);
        Unregister();
        OnDestroyed();
        return result;
    }
    case WM_PAINT: {
        const LRESULT result = OnPaint();
        PaintStaticItems();
        return result;
    }
    case WM_ERASEBKGND:
        return OnEraseBackground(reinterpret_cast<HDC>(wParam));
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // A key that is used here does not reach the default procedure, which would otherwise act
        // on system keys such as Alt+F4.
        if (DoKeyDown(KeyEventOf(wParam, lParam), static_cast<WORD>(wParam)))
            return 0;
        return DefaultProc(message, wParam, lParam);
    case WM_CHAR: {
        // In WM_CHAR wParam holds a character and not a key code, so the event's key stays 0.
        cKeyEvent event = KeyEventOf(0, lParam);
        event.character = static_cast<char>(wParam);
        if (DoChar(event))
            return 0;
        return DefaultProc(message, wParam, lParam);
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        if (DoMouseDown(MouseEventOf(message, wParam, lParam)))
            return 0;
        return DefaultProc(message, wParam, lParam);
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        // A right release that is not used must go on to the default procedure, which makes
        // WM_CONTEXTMENU out of it.
        if (DoMouseUp(MouseEventOf(message, wParam, lParam)))
            return 0;
        return DefaultProc(message, wParam, lParam);
    case WM_MOUSEMOVE: {
        const cMouseEvent event = MouseEventOf(message, wParam, lParam);
        if ((wParam & MK_LBUTTON) && DoMouseStillDown(event))
            return 0;
        if (DoMouseMove(event))
            return 0;
        return DefaultProc(message, wParam, lParam);
    }
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        // For a menu hwndItem holds a menu handle, not a window, so it must not be looked up. A
        // window named as its own control takes the default path.
        if (item && item->CtlType != ODT_MENU)
            if (cVisual* control = FromHandle(item->hwndItem); control && control != this)
                return control->OnDrawItem(*item);
        return DefaultProc(message, wParam, lParam);
    }
    case WM_MEASUREITEM: {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (item && item->CtlType != ODT_MENU)
            if (cVisual* control = FromHandle(GetDlgItem(mHandle, static_cast<int>(item->CtlID)));
                control && control != this)
                return control->OnMeasureItem(*item);
        return DefaultProc(message, wParam, lParam);
    }
    case WM_COMPAREITEM: {
        const auto* item = reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam);
        if (item)
            if (cVisual* control = FromHandle(item->hwndItem); control && control != this)
                return control->OnCompareItem(*item);
        return DefaultProc(message, wParam, lParam);
    }
    case WM_COMMAND:
        return OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
    case WM_MOUSEACTIVATE:
        // The window layer asks before a click or the dialog keys give the
        // window the focus.
        if (!WantsFocus())
            return MA_NOACTIVATE;
        // Any enclosing visual can keep the focus where it is, not just the direct parent.
        // MA_NOACTIVATE does not swallow the click; the button message still arrives.
        for (const cVisual* outer = mParent; outer; outer = outer->mParent)
            if (outer->KeepsFocusFrom(*this))
                return MA_NOACTIVATE;
        return DefaultProc(message, wParam, lParam);
    default:
        return DefaultProc(message, wParam, lParam);
    }
}
