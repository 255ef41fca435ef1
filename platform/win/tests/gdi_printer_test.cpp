// The printer's stand-in: a printer DC over page images, its document and
// page calls in and out of order, and what lands on the pages.

#include "platform/win/tests/gdi_canvas.h"

#include <memory>

using namespace gditest;

namespace {

// Owns the DC for one test. The DC is null when the size or resolution is refused, so tests that
// draw check it first.
struct PageDc {
    explicit PageDc(int width = 40, int height = 30, int dpi = 96)
        : dc(win::CreatePageImageDC(width, height, dpi)) {}
    ~PageDc() {
        if (dc)
            DeleteDC(dc);
    }
    HDC dc;
};

// A copy of a printed page, read through a memory DC.
class PrintedPage {
public:
    // Works on a bitmap of its own. For an index without a page the bitmap is null, Exists answers
    // false, and Pixel and Size have nothing to read.
    PrintedPage(HDC printer, int index) : mBitmap(win::CopyPrintedPage(printer, index)) {
        mDc = CreateCompatibleDC(nullptr);
        if (mBitmap)
            mOld = SelectObject(mDc, mBitmap);
    }
    ~PrintedPage() {
        if (mBitmap) {
            // The bitmap has to leave the memory DC before it can be deleted, and the DC goes
            // last.
            SelectObject(mDc, mOld);
            DeleteObject(mBitmap);
        }
        DeleteDC(mDc);
    }
    bool Exists() const { return mBitmap != nullptr; }
    COLORREF Pixel(int x, int y) const { return GetPixel(mDc, x, y); }
    SIZE Size() const {
        BITMAP bm{};
        GetObject(mBitmap, sizeof bm, &bm);
        return SIZE{bm.bmWidth, bm.bmHeight};
    }

private:
    HBITMAP mBitmap;
    HDC mDc;
    HGDIOBJ mOld = nullptr;
};

void Fill(HDC dc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

const DOCINFO kDocument{sizeof(DOCINFO), "Table", nullptr};

} // namespace

TEST(GdiPrinter, SizesOutsideTheLimitsMakeNoDc) {
    struct Case {
        int width, height, dpi;
        bool made;
    } const cases[] = {
        {1, 1, 1, true},        {16384, 1, 2400, true}, {0, 30, 96, false},
        {40, 0, 96, false},     {-5, 30, 96, false},    {16385, 30, 96, false},
        {40, 16385, 96, false}, {40, 30, 0, false},     {40, 30, 2401, false},
    };
    // The limits themselves are allowed: 1 and 16384 for a side, 1 and 2400 for the resolution.
    // One step beyond them makes no DC.
    for (const Case& c : cases) {
        PageDc page(c.width, c.height, c.dpi);
        EXPECT_EQ(page.dc != nullptr, c.made) << c.width << "x" << c.height << " at " << c.dpi;
    }
}

TEST(GdiPrinter, DeviceCapsDescribeThePage) {
    // 850 by 1100 dots at 100 to the inch are 8.5 by 11 inches, which is 215.9 by 279.4 mm and
    // rounds to the 216 and 279 expected below.
    PageDc page(850, 1100, 100);
    ASSERT_TRUE(page.dc);
    struct Case {
        int index, expected;
    } const cases[] = {
        {HORZRES, 850},  {VERTRES, 1100}, {LOGPIXELSX, 100},           {LOGPIXELSY, 100},
        {HORZSIZE, 216}, {VERTSIZE, 279}, {TECHNOLOGY, DT_RASPRINTER},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetDeviceCaps(page.dc, c.index), c.expected) << "index " << c.index;
    EXPECT_EQ(GetObjectType(page.dc), static_cast<DWORD>(OBJ_DC));
}

TEST(GdiPrinter, CallsOutOfOrderAreRefused) {
    // Each row is one call made after the ones above it; SP_ERROR where the
    // document or page is not in the state the call needs.
    enum Call { Doc, Page, PageEnd, DocEnd, Abort };
    struct Step {
        Call call;
        int expected;
        // Ended pages are counted, not open ones. EndDoc on an open page adds it (1 becomes 2),
        // the count outlasts EndDoc, and a new document or AbortDoc sets it to 0.
        int pagesAfter;
    } const steps[] = {
        {Page, SP_ERROR, 0}, {PageEnd, SP_ERROR, 0}, {DocEnd, SP_ERROR, 0},  {Abort, SP_ERROR, 0},
        {Doc, 1, 0},         {Doc, SP_ERROR, 0},     {PageEnd, SP_ERROR, 0}, {Page, 1, 0},
        {Page, SP_ERROR, 0}, {PageEnd, 1, 1},        {PageEnd, SP_ERROR, 1}, {Page, 1, 1},
        {DocEnd, 1, 2},      {DocEnd, SP_ERROR, 2},  {Page, SP_ERROR, 2},    {Doc, 1, 0},
        {Page, 1, 0},        {PageEnd, 1, 1},        {Abort, 1, 0},          {Abort, SP_ERROR, 0},
    };
    // One DC goes through all the steps, so the order of the rows matters and a new row changes
    // the state for those after it.
    PageDc page;
    ASSERT_TRUE(page.dc);
    int row = 0;
    for (const Step& step : steps) {
        int result = 0;
        switch (step.call) {
        case Doc:
            result = StartDoc(page.dc, &kDocument);
            break;
        case Page:
            result = StartPage(page.dc);
            break;
        case PageEnd:
            result = EndPage(page.dc);
            break;
        case DocEnd:
            result = EndDoc(page.dc);
            break;
        case Abort:
            result = AbortDoc(page.dc);
            break;
        }
        // Success may be any positive number. It is folded into 1, while errors are compared as
        // they are.
        EXPECT_EQ(result > 0 ? 1 : result, step.expected) << "step " << row;
        EXPECT_EQ(win::GetPrintedPageCount(page.dc), step.pagesAfter) << "step " << row;
        ++row;
    }
}

// A canvas is a memory DC without a document, so the calls answer with an error, no pages and no
// bitmap.
TEST(GdiPrinter, OtherDcsHaveNoDocument) {
    Canvas canvas(8, 8);
    EXPECT_EQ(StartDoc(canvas.dc(), &kDocument), SP_ERROR);
    EXPECT_EQ(StartPage(canvas.dc()), SP_ERROR);
    EXPECT_EQ(win::GetPrintedPageCount(canvas.dc()), 0);
    EXPECT_EQ(win::CopyPrintedPage(canvas.dc(), 0), nullptr);
    PageDc page;
    EXPECT_EQ(StartDoc(page.dc, nullptr), SP_ERROR) << "a document needs its information";
}

TEST(GdiPrinter, EachPageKeepsItsOwnDrawingOnWhite) {
    PageDc page(40, 30);
    ASSERT_TRUE(page.dc);
    ASSERT_GT(StartDoc(page.dc, &kDocument), 0);
    // Drawing before the first page lands nowhere.
    Fill(page.dc, RECT{0, 0, 40, 30}, kBlue);
    ASSERT_GT(StartPage(page.dc), 0);
    Fill(page.dc, RECT{0, 0, 10, 10}, kRed);
    ASSERT_GT(EndPage(page.dc), 0);
    Fill(page.dc, RECT{0, 0, 40, 30}, kBlue); // between pages: nowhere
    ASSERT_GT(StartPage(page.dc), 0);
    // Only the corner is filled. The rest of this page must stay white, with nothing carried over
    // from the red of page 1 or the blue drawn between the pages.
    Fill(page.dc, RECT{30, 20, 40, 30}, kGreen);
    // EndDoc ends the open page.
    ASSERT_GT(EndDoc(page.dc), 0);
    ASSERT_EQ(win::GetPrintedPageCount(page.dc), 2);

    // The pages are read after EndDoc and before the next StartDoc, which drops them.
    const PrintedPage first(page.dc, 0);
    const PrintedPage second(page.dc, 1);
    ASSERT_TRUE(first.Exists());
    ASSERT_TRUE(second.Exists());
    EXPECT_FALSE(PrintedPage(page.dc, 2).Exists());
    EXPECT_FALSE(PrintedPage(page.dc, -1).Exists());
    EXPECT_EQ(first.Size().cx, 40);
    EXPECT_EQ(first.Size().cy, 30);
    struct Case {
        // A reference, because PrintedPage owns handles that must be released only once.
        const PrintedPage& page;
        int x, y;
        COLORREF expected;
    } const cases[] = {
        {first, 0, 0, kRed},      {first, 9, 9, kRed},      {first, 10, 10, kWhite},
        {first, 39, 29, kWhite},  {second, 0, 0, kWhite},   {second, 29, 19, kWhite},
        {second, 30, 20, kGreen}, {second, 39, 29, kGreen},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.page.Pixel(c.x, c.y), c.expected)
            << (&c.page == &first ? "page 1" : "page 2") << " at " << c.x << "," << c.y;

    // A new document starts with no pages.
    ASSERT_GT(StartDoc(page.dc, &kDocument), 0);
    EXPECT_EQ(win::GetPrintedPageCount(page.dc), 0);
    // Ends the open document before the DC is deleted.
    AbortDoc(page.dc);
}
