// Clipboard, fonts, metrics, colours, key state, cursors, menus, the window
// system check.
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

#include "platform/win/user/user_internal.h"
#include "platform/win/windows.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

TEST(Clipboard, TextRoundTripsEvery1252Byte) {
    ASSERT_TRUE(win::EnsureWindowSystem());
    std::string text;
    // The counter is an int because a char could not reach 0x100 and the loop would not end.
    // Starting at 0x20 leaves out the zero byte, which would end a CF_TEXT string early.
    for (int c = 0x20; c < 0x100; ++c)
        text += static_cast<char>(c);
    text += "\r\nline two";
    // CF_TEXT is zero-terminated, so the block has one byte more than the text. Clipboard memory
    // must be movable, hence the lock to get a pointer to it.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text.size() + 1));
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(EmptyClipboard());
    // On success the block belongs to the clipboard, which is why the test does not free it.
    EXPECT_NE(SetClipboardData(CF_TEXT, block), nullptr);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE got = GetClipboardData(CF_TEXT);
    ASSERT_NE(got, nullptr);
    // The handle still belongs to the clipboard: it is locked, read and unlocked, but not freed.
    // Building the string stops at the terminating zero that was copied in with the text.
    EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(got))), text);
    GlobalUnlock(got);
    CloseClipboard();
}

TEST(Clipboard, RegisteredFormatKeepsItsBytes) {
    ASSERT_TRUE(win::EnsureWindowSystem());
    const UINT format = RegisterClipboardFormat("Zevra Records");
    // Registered formats have numbers from 0xC000 up, apart from the predefined ones such as
    // CF_TEXT. Names are matched without regard to case, so the second spelling yields the same
    // number.
    EXPECT_GE(format, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat("zevra records"), format);
    // The length is given because the first byte is zero; without it the string would come out
    // empty.
    const std::string bytes("\x00\x01\xff\x80", 4);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(GlobalLock(block), bytes.data(), 4);
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(nullptr));
    // Emptying drops what the clipboard held before, so that CF_TEXT is no longer available below.
    EmptyClipboard();
    SetClipboardData(format, block);
    CloseClipboard();
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    HANDLE got = GetClipboardData(format);
    ASSERT_NE(got, nullptr);
    // Raw bytes have no terminator, so the size of the block is all a reader has to go by; it must
    // be exactly 4.
    ASSERT_EQ(GlobalSize(got), 4u);
    EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(got)), 4), bytes);
    GlobalUnlock(got);
    char name[32];
    EXPECT_GT(GetClipboardFormatName(format, name, sizeof name), 0);
    EXPECT_STREQ(name, "Zevra Records") << "the name as first registered";
    CloseClipboard();
    // The clipboard was closed one line above, and closing it when it is not open fails.
    EXPECT_FALSE(CloseClipboard());
}

// A metafile of one red rectangle.
HMETAFILE RedSquare() {
    // Without a file name the metafile is recorded in memory.
    HDC recorder = CreateMetaFile(nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(recorder, red);
    Rectangle(recorder, 0, 0, 10, 10);
    HMETAFILE metafile = CloseMetaFile(recorder);
    // The brush is deleted only after the recording is closed, because until then it is selected
    // into the recorder. The metafile itself passes to the caller.
    DeleteObject(red);
    return metafile;
}

HGLOBAL PictureBlock(const METAFILEPICT& picture) {
    // The block holds a copy of the structure but not of the metafile, which is present only as
    // the handle hMF.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof picture);
    std::memcpy(GlobalLock(block), &picture, sizeof picture);
    GlobalUnlock(block);
    return block;
}

TEST(Clipboard, MetafilePictureTravelsUnderItsOwnType) {
    ASSERT_TRUE(win::EnsureWindowSystem());
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // With MM_ANISOTROPIC the extents are in hundredths of a millimetre, so the picture is 26.45
    // mm by 13.22 mm. As they differ, an exchange of width and height would show in the checks
    // below.
    ASSERT_NE(SetClipboardData(CF_METAFILEPICT,
                               PictureBlock(METAFILEPICT{MM_ANISOTROPIC, 2645, 1322, RedSquare()})),
              nullptr);
    CloseClipboard();
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    // Looks at Qt's side of the clipboard. The next test but one line of approach is the reverse:
    // it puts bytes under this same type and reads them through GetClipboardData.
    EXPECT_TRUE(
        QApplication::clipboard()->mimeData()->hasFormat("application/x-zevra-metafilepict"));
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE got = GetClipboardData(CF_METAFILEPICT);
    ASSERT_NE(got, nullptr);
    METAFILEPICT picture{};
    // The copy outlives the lock, but its hMF is still the clipboard's, so the metafile is played
    // before the clipboard is closed and is not deleted here.
    std::memcpy(&picture, GlobalLock(got), sizeof picture);
    GlobalUnlock(got);
    EXPECT_EQ(picture.mm, MM_ANISOTROPIC);
    EXPECT_EQ(picture.xExt, 2645);
    EXPECT_EQ(picture.yExt, 1322);
    // The metafile plays.
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(16, 16, 1, 24, nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    EXPECT_TRUE(PlayMetaFile(memory, picture.hMF));
    // The rectangle covers 0 to 10 both ways, so (5, 5) lies in the red filling, clear of the
    // outline drawn by the pen.
    EXPECT_EQ(GetPixel(memory, 5, 5), RGB(255, 0, 0));
    // The old bitmap is selected back first, because a bitmap still selected into a device context
    // is not to be deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    CloseClipboard();

    // A picture whose handle is no metafile is refused and stays the caller's.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL bad = PictureBlock(METAFILEPICT{MM_ANISOTROPIC, 1, 1, nullptr});
    EXPECT_EQ(SetClipboardData(CF_METAFILEPICT, bad), nullptr);
    // GlobalFree answers null when it succeeds, so this both releases the block and shows that the
    // refusal left it with the caller.
    EXPECT_EQ(GlobalFree(bad), nullptr);
    CloseClipboard();
}

TEST(Clipboard, DamagedPictureBytesAreNotPasted) {
    ASSERT_TRUE(win::EnsureWindowSystem());
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The lengths are passed explicitly because the bytes contain zeros, where a QByteArray made
    // from a bare literal would stop.
    QByteArray header("\x08\0\0\0\x0a\0\0\0\x0a\0\0\0", 12);
    // A metafile header whose size says more words than there are.
    QByteArray cut = header + QByteArray("\x01\0\x09\0\0\x03\x40\0\0\0\0\0\x03\0\0\0\0\0", 18);
    const Case cases[] = {
        {"shorter than the extents", QByteArray("\x08\0\0", 3)},
        {"extents without a metafile", header},
        {"a metafile cut short", cut},
    };
    for (const Case& c : cases) {
        // A new object for each row, with no delete, because setMimeData takes ownership of it.
        // Going through Qt is what lets damaged bytes in: SetClipboardData takes a handle to a
        // metafile, not its bytes.
        auto* data = new QMimeData;
        data->setData("application/x-zevra-metafilepict", c.bytes);
        QApplication::clipboard()->setMimeData(data);
        ASSERT_TRUE(OpenClipboard(nullptr));
        EXPECT_EQ(GetClipboardData(CF_METAFILEPICT), nullptr) << c.name;
        CloseClipboard();
    }
}

TEST(Fonts, PinnedDialogFaceIsReallyFound) {
    ASSERT_TRUE(win::EnsureWindowSystem());
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(8);
    // QFontInfo reports the font really used and not the one asked for, so a substitute would show
    // up here under another family name.
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("DejaVu Sans"));
    const LONG units = GetDialogBaseUnits();
    // The low word is the average character width and the high word the character height, both in
    // pixels.
    EXPECT_GT(LOWORD(units), 3);
    EXPECT_GT(HIWORD(units), 8);
}

TEST(SystemMetrics, ScrollBarsAndScreenHaveSizes) {
    ASSERT_TRUE(win::EnsureWindowSystem());
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 16);
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    // An unknown index gives 0, which is also the value of black, so the result alone does not
    // tell the two apart.
    EXPECT_EQ(GetSysColor(999), 0u);
}

TEST(Cursor, WaitCursorIsSetAndRestored) {
    ASSERT_TRUE(win::EnsureWindowSystem());
    HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    ASSERT_NE(wait, nullptr);
    SetCursor(wait);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // SetCursor returns the cursor it replaces. Setting the arrow takes Qt's override cursor away
    // instead of putting an arrow in its place.
    EXPECT_EQ(SetCursor(arrow), wait);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(Cursor, AModulesCursorIsShownAsItsOwnPicture) {
    ASSERT_TRUE(win::EnsureWindowSystem());
    const HINSTANCE library = LoadLibrary("ZVWinRes.dll");
    ASSERT_NE(library, nullptr);
    struct Case {
        const char* what;
        // MAKEINTRESOURCE packs a number into the pointer, so name may not point to text at all.
        // The messages below therefore print what and not name.
        LPCSTR name;
        bool found;
    } cases[] = {
        {"the field tool's", MAKEINTRESOURCE(600), true},
        {"the button tool's", MAKEINTRESOURCE(606), true},
        {"the preview's zoom in", MAKEINTRESOURCE(510), true},
        {"the preview's zoom out", MAKEINTRESOURCE(520), true},
        {"none of that number", MAKEINTRESOURCE(607), false},
        {"none of that name", "NO_SUCH_CURSOR", false},
    };
    for (const Case& c : cases) {
        const HCURSOR cursor = LoadCursor(library, c.name);
        EXPECT_EQ(cursor != nullptr, c.found) << c.what;
        if (!cursor)
            continue;
        // A second load gives the same handle, so callers may compare cursors by handle.
        EXPECT_EQ(LoadCursor(library, c.name), cursor) << c.what << ": loaded once";
        EXPECT_NE(cursor, LoadCursor(nullptr, IDC_ARROW)) << c.what;
        SetCursor(cursor);
        const QCursor* shown = QApplication::overrideCursor();
        ASSERT_NE(shown, nullptr) << c.what;
        // BitmapCursor means that the picture comes from the module and is not one of Qt's
        // standard shapes.
        EXPECT_EQ(shown->shape(), Qt::BitmapCursor) << c.what;
        const QImage picture = shown->pixmap().toImage();
        EXPECT_EQ(picture.size(), QSize(32, 32)) << c.what;
        // The cross at the hot spot, or the glass round it, is black above
        // it; the corner far from it is clear.
        EXPECT_EQ(shown->hotSpot(), QPoint(9, 9)) << c.what;
        // Pixels are read as alpha, red, green, blue, so 0xFF000000 is opaque black. The point is
        // six pixels straight above the hot spot at (9, 9).
        EXPECT_EQ(picture.pixel(9, 3), 0xFF000000u) << c.what;
        EXPECT_EQ(qAlpha(picture.pixel(31, 0)), 0) << c.what;
        // Takes the override off again, so that the next row sees only its own cursor and none is
        // in force when the library is freed.
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.what;
    }
    FreeLibrary(library);
}

TEST(Menu, ItemsStatesAndStrings) {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 101, "&Open...");
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(file, MF_STRING | MF_GRAYED, 102, "&Close");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    EXPECT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(GetSubMenu(bar, 0), file);
    // The item is in the submenu but is asked for through the bar, as MF_BYCOMMAND also searches
    // the submenus. The value returned is the state before the change, hence MF_GRAYED although
    // the item is enabled now.
    EXPECT_EQ(EnableMenuItem(bar, 102, MF_BYCOMMAND | MF_ENABLED), static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(CheckMenuItem(bar, 101, MF_BYCOMMAND | MF_CHECKED), 0u);
    EXPECT_TRUE(GetMenuState(file, 101, MF_BYCOMMAND) & MF_CHECKED);
    char text[32];
    // Six is the length of "&Close" with its ampersand and without the terminating zero.
    EXPECT_EQ(GetMenuString(bar, 102, text, sizeof text, MF_BYCOMMAND), 6);
    EXPECT_STREQ(text, "&Close");
    // The separator counts as position 1, so Close is at position 2.
    EXPECT_EQ(GetMenuItemID(file, 2), 102u);
    EXPECT_EQ(GetMenuItemID(file, 9), 0xFFFFFFFFu);
    EXPECT_TRUE(DeleteMenu(file, 1, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemCount(file), 2);
    EXPECT_TRUE(DestroyMenu(bar));
    // The bar owns the submenu attached to it, so destroying the bar has destroyed file as well.
    EXPECT_FALSE(IsMenu(file));
}

TEST(WindowSystem, UnreachableDisplayIsReportedNotAborted) {
    struct Case {
        const char* platform;
        const char* display;
        bool reachable;
    };
    const Case cases[] = {
        {"offscreen", nullptr, true},
        {"xcb", nullptr, false},
        {"xcb", ":987", false},
        {"", nullptr, false},
    };
    // Copied to a string because later calls of setenv may change or free the storage that getenv
    // points to.
    const std::string savedPlatform =
        std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "";
    // After the loop this pointer is only tested for null, to tell an unset variable from an empty
    // one; the text to put back comes from the copy in keepDisplay.
    const char* savedDisplay = std::getenv("DISPLAY");
    const std::string keepDisplay = savedDisplay ? savedDisplay : "";
    const char* savedWayland = std::getenv("WAYLAND_DISPLAY");
    const std::string keepWayland = savedWayland ? savedWayland : "";
    // Removed so that the answer depends on the platform and display of the row and not on the
    // session the tests run in.
    unsetenv("WAYLAND_DISPLAY");
    for (const Case& c : cases) {
        setenv("QT_QPA_PLATFORM", c.platform, 1);
        if (c.display)
            setenv("DISPLAY", c.display, 1);
        else
            unsetenv("DISPLAY");
        // Reset for each row, so that a reason left by an earlier row cannot satisfy the check.
        const char* reason = nullptr;
        EXPECT_EQ(win::WindowSystemReachable(&reason), c.reachable) << c.platform;
        if (!c.reachable) {
            EXPECT_NE(reason, nullptr);
        }
    }
    setenv("QT_QPA_PLATFORM", savedPlatform.c_str(), 1);
    if (savedDisplay)
        setenv("DISPLAY", keepDisplay.c_str(), 1);
    else
        unsetenv("DISPLAY");
    if (savedWayland)
        setenv("WAYLAND_DISPLAY", keepWayland.c_str(), 1);
}

TEST(Rect, IntersectAndUnion) {
    RECT a{0, 0, 10, 10}, b{5, 5, 20, 20}, out;
    EXPECT_TRUE(IntersectRect(&out, &a, &b));
    EXPECT_EQ(out.left, 5);
    EXPECT_EQ(out.right, 10);
    RECT away{30, 30, 40, 40};
    // The rectangles do not touch: the result is FALSE and out is emptied, so nothing remains of
    // the earlier intersection.
    EXPECT_FALSE(IntersectRect(&out, &a, &away));
    EXPECT_TRUE(IsRectEmpty(&out));
    // The union is the smallest rectangle around both, gap included, so it reaches from 0 to 40.
    EXPECT_TRUE(UnionRect(&out, &a, &away));
    EXPECT_EQ(out.right, 40);
    // The right and bottom edges lie outside a rectangle: with right at 10, the last x inside is
    // 9.
    EXPECT_FALSE(PtInRect(&a, POINT{10, 5}));
}

} // namespace
