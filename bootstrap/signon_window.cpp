/*
 * Shows the sign-on picture: reads a bitmap resource, puts it in a popup window and keeps it ready
 * for repainting. Show drives everything in a fixed order, because each step uses what the one
 * before obtained: bitmap, size, window class, window, window context, memory context. The
 * resource bytes go through BitmapFromResource, which trusts no header field until it has been
 * compared with the resource's size. WindowProc finds the object through the window's user data
 * and copies from the same memory context that Show fills. The destructor copes with a Show that
 * stopped at any step.
 */
#include "bootstrap/signon_window.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

const char kClassName[] = "ZvSignOn";

// Puts the value together byte by byte, low byte first, so the address needs no alignment: the
// bytes 18 00 (hex) give 24.
std::uint16_t ReadWord(const BYTE* at) {
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}
std::uint32_t ReadDword(const BYTE* at) {
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

// A DIB header with room for the largest colour table behind it, laid out as
// BITMAPINFO is (the table follows the header).
struct DibInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
};

// Makes a bitmap from the bytes of a BITMAP resource: a BITMAPINFOHEADER,
// the colour table and the rows. Every size is checked against the bytes
// that are there; a resource that does not hold what its header says
// answers null.
HBITMAP BitmapFromResource(const BYTE* data, std::size_t size) {
    // The fields read below end at byte 40, so a shorter resource cannot even hold the header.
    if (size < 40)
        return nullptr;
    DibInfo info{};
    BITMAPINFOHEADER& h = info.header;
    h.biSize = ReadDword(data);
    h.biWidth = static_cast<LONG>(ReadDword(data + 4));
    h.biHeight = static_cast<LONG>(ReadDword(data + 8));
    h.biPlanes = ReadWord(data + 12);
    h.biBitCount = ReadWord(data + 14);
    h.biCompression = ReadDword(data + 16);
    h.biSizeImage = ReadDword(data + 20);
    h.biXPelsPerMeter = static_cast<LONG>(ReadDword(data + 24));
    h.biYPelsPerMeter = static_cast<LONG>(ReadDword(data + 28));
    h.biClrUsed = ReadDword(data + 32);
    h.biClrImportant = ReadDword(data + 36);
    // A header longer than 40 bytes is accepted and its extra fields are skipped. A negative
    // height means the rows run from top to bottom. The limit of 0x7FFF on both sides also keeps
    // the size calculations below within 32 bits.
    if (h.biSize < 40 || h.biSize > size || h.biWidth <= 0 || h.biWidth > 0x7FFF ||
        h.biHeight == 0 || h.biHeight < -0x7FFF || h.biHeight > 0x7FFF || h.biPlanes != 1 ||
        h.biCompression != BI_RGB)
        return nullptr;
    std::uint32_t colours = 0;
    switch (h.biBitCount) {
    case 1:
    case 4:
    case 8:
        // A count of zero stands for the full table, so 8 bits give 256 colours. The check below
        // holds any other count to that same limit, which is also what keeps the copying loop
        // inside info.colors.
        colours = h.biClrUsed ? h.biClrUsed : (1u << h.biBitCount);
        if (colours > (1u << h.biBitCount))
            return nullptr;
        break;
    case 24:
    case 32:
        colours = 0;
        break;
    default:
        return nullptr;
    }
    std::size_t offset = h.biSize;
    // The subtraction cannot wrap, since biSize was checked to be no larger than size.
    if (size - offset < colours * 4u)
        return nullptr;
    for (std::uint32_t i = 0; i < colours; ++i, offset += 4)
        info.colors[i] = RGBQUAD{data[offset], data[offset + 1], data[offset + 2], 0};
    // Rows are padded to a multiple of 4 bytes: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32
    // is 8, and the row takes 32 bytes.
    const std::size_t rowBytes =
        ((static_cast<std::size_t>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
    const std::size_t rows = static_cast<std::size_t>(h.biHeight < 0 ? -h.biHeight : h.biHeight);
    if (size - offset < rowBytes * rows)
        return nullptr;
    // In DibInfo the table comes directly after a 40-byte header, so the size must say 40 even
    // when the resource's own header was longer.
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biClrUsed = colours;
    return CreateDIBitmap(nullptr, &h, CBM_INIT, data + offset,
                          reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS);
}

HBITMAP LoadSignOnBitmap(HINSTANCE instance) {
    HRSRC found = FindResource(instance, "signon", RT_BITMAP);
    if (!found)
        return nullptr;
    HGLOBAL loaded = LoadResource(instance, found);
    const auto* bytes = static_cast<const BYTE*>(LockResource(loaded));
    if (!bytes)
        return nullptr;
    return BitmapFromResource(bytes, SizeofResource(instance, found));
}

// A class can be registered only once for an instance, so a second window in the same process uses
// the one already there.
bool RegisterSignOnClass(HINSTANCE instance, WNDPROC proc) {
    WNDCLASS existing{};
    if (GetClassInfo(instance, kClassName, &existing))
        return true;
    WNDCLASS cls{};
    cls.lpfnWndProc = proc;
    cls.hInstance = instance;
    cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    cls.lpszClassName = kClassName;
    return RegisterClass(&cls) != 0;
}

} // namespace

SignOnWindow::~SignOnWindow() {
    // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
    // first. The window goes last because ReleaseDC still needs it.
    if (mOldBitmap)
        SelectObject(mMemoryDC, mOldBitmap);
    if (mBitmap)
        DeleteObject(mBitmap);
    if (mMemoryDC)
        DeleteDC(mMemoryDC);
    if (mWindowDC)
        ReleaseDC(mWindow, mWindowDC);
    if (mWindow)
        DestroyWindow(mWindow);
}

// Always answers false, so that Show can report and leave in one statement. Only the pointer is
// kept, so the text must outlive the object; Show passes literals.
bool SignOnWindow::Fail(const char* why) {
    mError = why;
    return false;
}

// The window of the picture: a plain white area whose paints copy the
// picture again, so that it survives being covered while it is up.
LRESULT SignOnWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null for the messages sent while CreateWindow runs, as Show stores the pointer only
    // afterwards; these get the default handling.
    auto* self = reinterpret_cast<SignOnWindow*>(GetWindowLongPtr(window, GWL_USERDATA));
    switch (message) {
    case WM_ERASEBKGND:
        // Nonzero tells the system that the background is done, so no white flashes up before the
        // picture is copied.
        if (self && self->mOldBitmap)
            return 1;
        break;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint and EndPaint run even when there is no picture yet: without them the area
        // stays invalid and WM_PAINT keeps coming.
        HDC dc = BeginPaint(window, &paint);
        if (dc && self && self->mOldBitmap)
            BitBlt(dc, 0, 0, self->mWidth, self->mHeight, self->mMemoryDC, 0, 0, SRCCOPY);
        EndPaint(window, &paint);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

bool SignOnWindow::Show(HINSTANCE instance) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);

    mBitmap = LoadSignOnBitmap(instance);
    if (!mBitmap)
        return Fail("the sign-on picture cannot be loaded");
    BITMAP size{};
    if (!GetObject(mBitmap, sizeof size, &size))
        return Fail("the sign-on picture cannot be measured");
    mWidth = size.bmWidth;
    mHeight = size.bmHeight;

    if (!RegisterSignOnClass(instance, &SignOnWindow::WindowProc))
        return Fail("the sign-on window's class cannot be registered");
    // Centred; a picture larger than the screen gets negative coordinates.
    const int x = (screenWidth - mWidth) / 2;
    const int y = (screenHeight - mHeight) / 2;
    mWindow = CreateWindow(kClassName, "", WS_POPUP | WS_VISIBLE, x, y, mWidth, mHeight, nullptr,
                           nullptr, instance, nullptr);
    if (!mWindow)
        return Fail("the sign-on window cannot be made");
    // The window now holds this object's address, so the object must stay where it is while the
    // window lives.
    SetWindowLongPtr(mWindow, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));

    mWindowDC = GetDC(mWindow);
    if (!mWindowDC)
        return Fail("the sign-on window cannot be drawn on");
    mMemoryDC = CreateCompatibleDC(mWindowDC);
    if (!mMemoryDC)
        return Fail("no memory context for the sign-on picture");
    // A non-null mOldBitmap also tells WindowProc that the memory context holds the picture.
    mOldBitmap = SelectObject(mMemoryDC, mBitmap);
    if (!mOldBitmap)
        return Fail("the sign-on picture cannot be selected");

    BringWindowToTop(mWindow);
    BitBlt(mWindowDC, 0, 0, mWidth, mHeight, mMemoryDC, 0, 0, SRCCOPY);
    // Let the window system put the picture on the screen before the front
    // end is started.
    MSG msg;
    // PeekMessage does not wait, so the loop ends once the queue is empty. The null window takes
    // in messages for every window of this thread.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
    return true;
}
