// The listed printers' DCs on the PDF printer: what GetDeviceCaps answers
// for a device-mode record, documents that reach their file only at EndDoc
// (and aborted ones that leave none), the same page at every resolution,
// texts as text in the mapped faces, the save dialog of printing to a file,
// and the printers' own answers (DeviceCapabilities, ExtDeviceMode, WIN.INI's
// [devices]).

#include <gtest/gtest.h>

#include "platform/testkit/child_process.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/pdf_pages.h"
#include "platform/testkit/printers.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/windows.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kInch = 72.0; // points
// A fiftieth of an inch, the tolerance of a place on the page.
constexpr double kPlace = kInch / 50;

// Holds a printer DC for the length of a scope. The DC is null when the printer is not listed, and
// win::LastErrorText then tells why.
struct PrinterDc {
    explicit PrinterDc(const DEVMODE* mode = nullptr, const char* device = "PDF",
                       const char* port = nullptr)
        : dc(CreateDC(nullptr, device, port, mode)) {}
    ~PrinterDc() {
        if (dc)
            DeleteDC(dc);
    }
    // A copy would delete the same DC a second time.
    PrinterDc(const PrinterDc&) = delete;
    PrinterDc& operator=(const PrinterDc&) = delete;
    HDC dc;
};

// Asks the printer for its settings; DM_COPY has them written into the record. A failure is
// reported by EXPECT, since ASSERT cannot be used in a function that returns a value.
DEVMODE PdfDefaults() {
    DEVMODE mode{};
    EXPECT_EQ(ExtDeviceMode(nullptr, nullptr, &mode, "PDF", "FILE:", nullptr, nullptr, DM_COPY),
              IDOK);
    return mode;
}

// The defaults with the paper, orientation and resolution asked for.
DEVMODE PdfMode(int paper, int orientation, int quality) {
    DEVMODE mode = PdfDefaults();
    // dmFields names the members that count. This replaces the defaults' own set, so just the
    // three values below are asked for.
    mode.dmFields = DM_PAPERSIZE | DM_ORIENTATION | DM_PRINTQUALITY;
    mode.dmPaperSize = static_cast<SHORT>(paper);
    mode.dmOrientation = static_cast<SHORT>(orientation);
    mode.dmPrintQuality = static_cast<SHORT>(quality);
    return mode;
}

void Text(HDC dc, int x, int y, const char* text, const char* face = "Arial") {
    // A negative height asks for the size of the characters without the inner leading. In
    // hundredths of an inch, 25 units are a quarter inch, or 18 points.
    HFONT font = CreateFont(-25, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, x, y, text, static_cast<int>(std::strlen(text)));
    // The font can be deleted only once it is out of the DC.
    SelectObject(dc, old);
    DeleteObject(font);
}

// One page in hundredths of an inch: a word at (1, 1) inch, a black box
// from (1, 2) to (3, 3) inches.
void SamplePage(HDC dc, const char* word) {
    SaveDC(dc);
    // In MM_LOENGLISH a unit is 0.01 inch and y grows upwards, so places down the page are
    // negative. The save and restore around it leave the caller's mapping as it was, and the same
    // numbers fit every resolution.
    SetMapMode(dc, MM_LOENGLISH);
    Text(dc, 100, -100, word);
    // Without a pen the box is the brush's area alone, with no outline to widen it.
    HGDIOBJ pen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ brush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Rectangle(dc, 100, -200, 300, -300);
    SelectObject(dc, brush);
    SelectObject(dc, pen);
    RestoreDC(dc, -1);
}

// Prints the words, a page each, to `file`; the EndDoc answer.
int PrintPages(HDC dc, const std::string& file, const std::vector<const char*>& words) {
    // The three negative answers tell which call failed. Callers test for a result above 0, so
    // each of them counts as a failure, and the open document is then left to the DC's destructor.
    const DOCINFO info{sizeof(DOCINFO), "Sample", file.c_str()};
    if (StartDoc(dc, &info) <= 0)
        return -100;
    for (const char* word : words) {
        if (StartPage(dc) <= 0)
            return -101;
        SamplePage(dc, word);
        if (EndPage(dc) <= 0)
            return -102;
    }
    return EndDoc(dc);
}

// A document of one page on the PDF printer, into a file of its own, its
// page started in hundredths of an inch; Finish ends it and answers the
// file.
class OnePage {
public:
    // A failure here is only recorded, so the test goes on with the page. StartPage comes before
    // the mapping is set and before any drawing.
    explicit OnePage(const char* title) : mFile(mDir.file("page.pdf")) {
        const DOCINFO info{sizeof(DOCINFO), title, mFile.c_str()};
        EXPECT_TRUE(mPrinter.dc);
        EXPECT_GT(StartDoc(mPrinter.dc, &info), 0) << win::LastErrorText();
        EXPECT_GT(StartPage(mPrinter.dc), 0);
        SetMapMode(mPrinter.dc, MM_LOENGLISH);
    }
    HDC dc() const { return mPrinter.dc; }
    // To be called once, after the drawing. The file exists only when EndDoc has succeeded, so
    // reading it has to wait for this answer.
    std::string Finish() {
        EXPECT_GT(EndPage(mPrinter.dc), 0);
        EXPECT_GT(EndDoc(mPrinter.dc), 0) << win::LastErrorText();
        return mFile;
    }

private:
    // The order of the members matters. The folder is made first, since mFile takes its path from
    // it, and it is removed last, after the printer's DC is gone.
    testkit::TempDir mDir;
    PrinterDc mPrinter;
    std::string mFile;
};

// A directory is listed in no fixed order, so comparing the result with a list is sound for one
// entry at most, as the tests here do.
std::vector<std::string> Entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    return names;
}

// The answer points into the caller's vector and is good only as long as that lives. Page 0 means
// any page, and the first match is taken.
const testkit::PdfWord* FindWord(const std::vector<testkit::PdfWord>& words,
                                 const std::string& text, int page = 0) {
    for (const testkit::PdfWord& word : words)
        if (word.text == text && (page == 0 || word.page == page))
            return &word;
    return nullptr;
}

} // namespace

// Sizes follow from paper and resolution: Letter at 300 dpi is 8.5 * 300 = 2550 by 11 * 300 =
// 3300. Across, width and height change places.
TEST(PrinterDc, ThePdfPrinterAnswersThePaperAndResolutionOfItsSettings) {
    struct Case {
        const char* what;
        int paper, orientation, quality;
        int width, height, dpi; // device units
    } const cases[] = {
        {"US Letter at 300 dpi", DMPAPER_LETTER, DMORIENT_PORTRAIT, 300, 2550, 3300, 300},
        {"A4 across at 150 dpi", DMPAPER_A4, DMORIENT_LANDSCAPE, 150, 1754, 1240, 150},
        {"US Legal at 600 dpi", DMPAPER_LEGAL, DMORIENT_PORTRAIT, 600, 5100, 8400, 600},
        {"the highest quality", DMPAPER_LETTER, DMORIENT_PORTRAIT, DMRES_HIGH, 5100, 6600, 600},
        {"the draft quality", DMPAPER_LETTER, DMORIENT_PORTRAIT, DMRES_DRAFT, 1275, 1650, 150},
        {"a resolution it lacks keeps the default", DMPAPER_LETTER, DMORIENT_PORTRAIT, 1200, 2550,
         3300, 300},
        {"a paper it lacks keeps the default (the locale's)", 999, DMORIENT_PORTRAIT, 300, -1, -1,
         300},
    };
    const DEVMODE defaults = PdfDefaults();
    // Paper is measured in tenths of a millimetre, 254 to the inch. A4's 2970 at 150 dpi give
    // 1753.9, rounded to 1754.
    const auto dots = [](int tenths, int dpi) {
        return static_cast<int>(std::lround(tenths / 254.0 * dpi));
    };
    for (const Case& c : cases) {
        const DEVMODE mode = PdfMode(c.paper, c.orientation, c.quality);
        PrinterDc printer(&mode);
        ASSERT_TRUE(printer.dc) << c.what << ": " << win::LastErrorText();
        // -1 in the table means the default paper, which depends on the locale and is therefore
        // taken from the printer's own answer.
        const int width = c.width < 0 ? dots(defaults.dmPaperWidth, c.dpi) : c.width;
        const int height = c.height < 0 ? dots(defaults.dmPaperLength, c.dpi) : c.height;
        EXPECT_EQ(GetDeviceCaps(printer.dc, PHYSICALWIDTH), width) << c.what;
        EXPECT_EQ(GetDeviceCaps(printer.dc, PHYSICALHEIGHT), height) << c.what;
        EXPECT_EQ(GetDeviceCaps(printer.dc, LOGPIXELSX), c.dpi) << c.what;
        EXPECT_EQ(GetDeviceCaps(printer.dc, LOGPIXELSY), c.dpi) << c.what;
        // A PDF page can be printed to its edges.
        EXPECT_EQ(GetDeviceCaps(printer.dc, HORZRES), width) << c.what;
        EXPECT_EQ(GetDeviceCaps(printer.dc, VERTRES), height) << c.what;
        EXPECT_EQ(GetDeviceCaps(printer.dc, PHYSICALOFFSETX), 0) << c.what;
        EXPECT_EQ(GetDeviceCaps(printer.dc, PHYSICALOFFSETY), 0) << c.what;
        EXPECT_EQ(GetDeviceCaps(printer.dc, TECHNOLOGY), DT_RASPRINTER) << c.what;
    }
    // A record of another size is not looked at.
    DEVMODE foreign = PdfMode(DMPAPER_LETTER, DMORIENT_LANDSCAPE, 600);
    // The size no longer matches the record's 68 bytes, so all of it is ignored. The checks below
    // find the default 300 dpi and upright paper, not the 600 dpi and landscape asked for.
    foreign.dmSize = 156;
    PrinterDc printer(&foreign);
    ASSERT_TRUE(printer.dc);
    EXPECT_EQ(GetDeviceCaps(printer.dc, LOGPIXELSX), 300);
    EXPECT_LT(GetDeviceCaps(printer.dc, PHYSICALWIDTH), GetDeviceCaps(printer.dc, PHYSICALHEIGHT));
}

TEST(PrinterDc, APrinterThatIsNotListedMakesNoDcAndIsNamed) {
    EXPECT_EQ(CreateDC(nullptr, "Nowhere LaserJet", "LPT1:", nullptr), nullptr);
    EXPECT_NE(win::LastErrorText().find("\"Nowhere LaserJet\""), std::string::npos)
        << win::LastErrorText();
    EXPECT_EQ(CreateIC(nullptr, "", nullptr, nullptr), nullptr);
    {
        // The list lacks the PDF printer only inside this block; the end of the scope brings it
        // back, which the DC after it relies on.
        testkit::ScopedPrinterList without({"PDF"});
        EXPECT_EQ(CreateDC(nullptr, "PDF", nullptr, nullptr), nullptr);
        EXPECT_NE(win::LastErrorText().find("\"PDF\""), std::string::npos);
    }
    PrinterDc again;
    EXPECT_TRUE(again.dc) << "the whole list is back";
}

TEST(PrinterDc, ADocumentReachesItsFileOnlyAtEndDoc) {
    testkit::TempDir dir;
    // The target lies in an empty folder of its own, so a leftover temporary file would show up in
    // the listing after EndDoc.
    const std::string target = dir.file("out.pdf");
    const DEVMODE letter = PdfMode(DMPAPER_LETTER, DMORIENT_PORTRAIT, 300);
    PrinterDc printer(&letter);
    ASSERT_TRUE(printer.dc);
    const DOCINFO info{sizeof(DOCINFO), "Two Pages", target.c_str()};
    ASSERT_GT(StartDoc(printer.dc, &info), 0) << win::LastErrorText();
    ASSERT_GT(StartPage(printer.dc), 0);
    SamplePage(printer.dc, "Hello");
    ASSERT_GT(EndPage(printer.dc), 0);
    ASSERT_GT(StartPage(printer.dc), 0);
    SamplePage(printer.dc, "World");
    ASSERT_GT(EndPage(printer.dc), 0);
    EXPECT_FALSE(fs::exists(target)) << "nothing is written before EndDoc";
    ASSERT_GT(EndDoc(printer.dc), 0) << win::LastErrorText();
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"out.pdf"})
        << "no temporary file is left";
    const testkit::PdfInfo pdf = testkit::ReadPdfInfo(target);
    EXPECT_EQ(pdf.pages, 2);
    EXPECT_EQ(pdf.title, "Two Pages");
    // A PDF measures in points: 8.5 * 72 = 612 and 11 * 72 = 792.
    EXPECT_NEAR(pdf.width, 612, 1);
    EXPECT_NEAR(pdf.height, 792, 1);
    const auto words = testkit::ReadPdfWords(target);
    // Each word is looked for on its own page, so a swap of the pages would fail as well.
    const testkit::PdfWord* hello = FindWord(words, "Hello", 1);
    const testkit::PdfWord* world = FindWord(words, "World", 2);
    ASSERT_TRUE(hello);
    ASSERT_TRUE(world);
    // SamplePage puts the word at (1, 1) inch, which is 72 points from the left and from the top.
    // kPlace allows 1.44 points either way.
    EXPECT_NEAR(hello->xMin, kInch, kPlace);
    EXPECT_NEAR(hello->yMin, kInch, kPlace);
    // The box, drawn after the word, is where it was drawn.
    const testkit::PdfPageImage page(target, 1, 72);
    // The box covers 1 to 3 inches across and 2 to 3 down. The point at 2 inches is inside and
    // must be dark, the one at 3.5 inches is outside and must be light.
    EXPECT_LT(page.GreyAt(2 * kInch, 2.5 * kInch), 64);
    EXPECT_GT(page.GreyAt(3.5 * kInch, 2.5 * kInch), 192);
}

TEST(PrinterDc, OneDrawingGivesTheSamePageAtEveryResolution) {
    testkit::TempDir dir;
    std::vector<std::vector<testkit::PdfWord>> pages;
    for (int dpi : {150, 300, 600}) {
        const DEVMODE mode = PdfMode(DMPAPER_LETTER, DMORIENT_PORTRAIT, dpi);
        PrinterDc printer(&mode);
        ASSERT_TRUE(printer.dc);
        const std::string file = dir.file("at" + std::to_string(dpi) + ".pdf");
        ASSERT_GT(PrintPages(printer.dc, file, {"Same"}), 0) << win::LastErrorText();
        pages.push_back(testkit::ReadPdfWords(file));
        // Exactly one word has to be there, because the loop after this one reads element 0 of
        // each page.
        ASSERT_EQ(pages.back().size(), 1u) << dpi;
        const testkit::PdfPageImage image(file, 1, 100);
        // The box from 1 to 3 inches across, 2 to 3 down, at every resolution.
        EXPECT_LT(image.GreyAt(1.05 * kInch, 2.05 * kInch), 64) << dpi;
        EXPECT_LT(image.GreyAt(2.95 * kInch, 2.95 * kInch), 64) << dpi;
        EXPECT_GT(image.GreyAt(0.95 * kInch, 2.5 * kInch), 192) << dpi;
        EXPECT_GT(image.GreyAt(3.05 * kInch, 2.5 * kInch), 192) << dpi;
        EXPECT_GT(image.GreyAt(2 * kInch, 3.05 * kInch), 192) << dpi;
    }
    // The first resolution, 150 dpi, is the measure for the other two. Places are in points and so
    // can be compared directly.
    for (std::size_t i = 1; i < pages.size(); ++i) {
        EXPECT_NEAR(pages[i][0].xMin, pages[0][0].xMin, kPlace);
        EXPECT_NEAR(pages[i][0].yMin, pages[0][0].yMin, kPlace);
        EXPECT_NEAR(pages[i][0].xMax, pages[0][0].xMax, kPlace);
    }
}

TEST(PrinterDc, TextsStayTextInTheFacesTheNamesMapTo) {
    OnePage page("Faces");
    Text(page.dc(), 100, -100, "Proportional", "Arial");
    Text(page.dc(), 100, -200, "Fixed", "Courier New");
    // Clipped away: drawn, but outside the clip.
    IntersectClipRect(page.dc(), 0, 0, 800, -250);
    HGDIOBJ brush = SelectObject(page.dc(), GetStockObject(BLACK_BRUSH));
    Rectangle(page.dc(), 100, -300, 300, -400);
    SelectObject(page.dc(), brush);
    // The file has to be finished before the PDF tools can read it.
    const std::string target = page.Finish();
    const std::string text = testkit::ReadPdfText(target);
    EXPECT_NE(text.find("Proportional"), std::string::npos) << text;
    EXPECT_NE(text.find("Fixed"), std::string::npos) << text;
    const std::string fonts = testkit::RunCommand("pdffonts '" + target + "'").output;
    // The space ends the name. Without it, DejaVuSansMono alone would satisfy this check and the
    // proportional face could be missing.
    EXPECT_NE(fonts.find("DejaVuSans "), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("DejaVuSansMono"), std::string::npos) << fonts;
    const testkit::PdfPageImage image(target, 1, 72);
    EXPECT_GT(image.GreyAt(2 * kInch, 3.5 * kInch), 192) << "the clip holds on the printed page";
}

TEST(PrinterDc, PatternsAndRasterOperationsPrintAsTheyDraw) {
    OnePage printed("Raster");
    // A hatched square, an inch each way from (1, 1) inch.
    HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(0, 0, 0));
    // The top is -100 and the bottom -200, as y grows upwards in this mapping.
    const RECT hatched{100, -100, 200, -200};
    FillRect(printed.dc(), &hatched, hatch);
    DeleteObject(hatch);
    // A black square inverted, which reads the page: white again.
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    const RECT inverted{300, -100, 400, -200};
    FillRect(printed.dc(), &inverted, black);
    DeleteObject(black);
    // Inverting needs the black that is already on the page. If the earlier fill were not taken
    // into account, the square would not come out white.
    InvertRect(printed.dc(), &inverted);
    const testkit::PdfPageImage page(printed.Finish(), 1, 300);
    int ink = 0, all = 0;
    // At 300 dpi the square spans pixels 300 to 600. Ten pixels are left out on each side so that
    // its edges do not count, which leaves 280 by 280 = 78400 to look at.
    for (int y = 310; y < 590; ++y)
        for (int x = 310; x < 590; ++x, ++all)
            ink += page.Grey(x, y) < 128;
    // The cross hatch's lines, one pixel in eight each way.
    EXPECT_GT(ink, all / 10);
    EXPECT_LT(ink, all / 3);
    EXPECT_GT(page.GreyAt(3.5 * kInch, 1.5 * kInch), 192) << "the inverted square is white";
}

// In each case an older file already stands at the target. It must be left with its old bytes, so
// a document that fails may neither empty nor replace it.
TEST(PrinterDc, AnAbortedOrFailedDocumentLeavesNoFile) {
    enum class Way { AbortDoc, AbortProcStops, DeletedInTheMiddle, NoPageAtAll };
    struct Case {
        const char* what;
        Way way;
    } const cases[] = {
        {"AbortDoc after a page", Way::AbortDoc},
        {"the abort procedure answering FALSE", Way::AbortProcStops},
        {"the DC deleted before EndDoc", Way::DeletedInTheMiddle},
        {"a document without pages", Way::NoPageAtAll},
    };
    for (const Case& c : cases) {
        testkit::TempDir dir;
        const std::string target = dir.write("kept.pdf", "the old file");
        HDC dc = CreateDC(nullptr, "PDF", nullptr, nullptr);
        ASSERT_TRUE(dc);
        // The procedure below is a plain function and can capture nothing, so its counter has to
        // be static. The assignment after it resets the counter for each case, because the initial
        // value is set only once.
        static int calls = 0;
        calls = 0;
        // Answers TRUE at the first call and FALSE at the second, so page 0 ends well and page 1
        // is the one that stops the document.
        if (c.way == Way::AbortProcStops)
            SetAbortProc(dc, [](HDC, int) -> BOOL { return ++calls < 2; });
        const DOCINFO info{sizeof(DOCINFO), "Stopped", target.c_str()};
        ASSERT_GT(StartDoc(dc, &info), 0) << c.what;
        if (c.way != Way::NoPageAtAll) {
            for (int page = 0; page < 3; ++page) {
                ASSERT_GT(StartPage(dc), 0) << c.what;
                SamplePage(dc, "Gone");
                const int ended = EndPage(dc);
                // EndPage reports the stop itself. The loop has to leave here, since the document
                // is over and another StartPage would fail.
                if (c.way == Way::AbortProcStops && page == 1) {
                    EXPECT_EQ(ended, SP_APPABORT) << c.what;
                    break;
                }
                EXPECT_GT(ended, 0) << c.what;
            }
        }
        switch (c.way) {
        case Way::AbortDoc:
            EXPECT_GT(AbortDoc(dc), 0);
            break;
        case Way::AbortProcStops:
            EXPECT_EQ(EndDoc(dc), SP_ERROR) << "the document has ended";
            break;
        case Way::NoPageAtAll:
            // Ending a document without pages is a success, yet it writes no file.
            EXPECT_GT(EndDoc(dc), 0);
            break;
        // Nothing to call: the DeleteDC below comes while the document is still open, and that is
        // what this case tests.
        case Way::DeletedInTheMiddle:
            break;
        }
        // The DC is deleted before the folder is looked at, so that whatever the deletion does to
        // the files is seen too.
        DeleteDC(dc);
        EXPECT_EQ(testkit::ReadFileBytes(target), "the old file") << c.what;
        EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"kept.pdf"}) << c.what;
    }
}

TEST(PrinterDc, TheAbortProcedureRunsBetweenPagesAndMayLetMessagesThrough) {
    testkit::TempDir dir;
    PrinterDc printer;
    ASSERT_TRUE(printer.dc);
    // Static for the same reason as the counter in the test above: the procedure is a plain
    // function without captures.
    static std::vector<HDC> seen;
    static int delivered = 0;
    seen.clear();
    delivered = 0;
    SetAbortProc(printer.dc, [](HDC dc, int code) -> BOOL {
        EXPECT_EQ(code, 0);
        seen.push_back(dc);
        // As a status window's Cancel would arrive: a message let through.
        PostMessage(nullptr, WM_USER, 0, 0);
        MSG msg;
        // Runs until the queue is empty. Other messages are removed as well, but only WM_USER is
        // counted.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            delivered += msg.message == WM_USER;
        return TRUE;
    });
    ASSERT_GT(PrintPages(printer.dc, dir.file("three.pdf"), {"One", "Two", "Three"}), 0);
    // One call for each of the three pages, each time with the DC being printed.
    EXPECT_EQ(seen, std::vector<HDC>(3, printer.dc));
    EXPECT_EQ(delivered, 3);
    EXPECT_EQ(SetAbortProc(nullptr, nullptr), SP_ERROR);
}

TEST(PrinterDc, PrintingToAFileAsksForItsNameWhenTheDocumentStarts) {
    testkit::TempDir dir;
    const std::string chosen = dir.file("chosen.pdf");
    struct Case {
        const char* what;
        bool cancel;
    } const cases[] = {{"Cancel writes nothing", true}, {"a name chosen", false}};
    for (const Case& c : cases) {
        // The port FILE: together with a document that names no output is what brings up the
        // dialog.
        PrinterDc printer(nullptr, "PDF", "FILE:");
        ASSERT_TRUE(printer.dc);
        std::string caption;
        // StartDoc does not return until its dialog is closed, so the answers have to be ready
        // beforehand. The driver gives them while the dialog is up, and the caption is kept for a
        // check afterwards.
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            ASSERT_EQ(modal.kind(), testkit::Modal::Kind::FileDialog);
            caption = modal.caption();
            if (c.cancel) {
                modal.press(IDCANCEL);
            } else {
                modal.setItemText(edt1, chosen);
                modal.press(IDOK);
            }
        });
        // The null output leaves the name open. Documents that name a file, as in the other tests,
        // need no dialog.
        const DOCINFO info{sizeof(DOCINFO), "Asked", nullptr};
        const int started = StartDoc(printer.dc, &info);
        EXPECT_EQ(driver.count(), 1) << c.what << ": the name is asked when the document starts";
        EXPECT_EQ(caption, "Print to File");
        if (c.cancel) {
            // Cancel has an answer of its own, apart from SP_ERROR, so a caller can tell a user's
            // choice from a failure.
            EXPECT_EQ(started, SP_USERABORT) << c.what;
            EXPECT_EQ(StartPage(printer.dc), SP_ERROR) << "no document was started";
            EXPECT_TRUE(Entries(dir.path()).empty()) << c.what;
            continue;
        }
        ASSERT_GT(started, 0) << win::LastErrorText();
        ASSERT_GT(StartPage(printer.dc), 0);
        SamplePage(printer.dc, "Asked");
        ASSERT_GT(EndPage(printer.dc), 0);
        ASSERT_GT(EndDoc(printer.dc), 0);
        EXPECT_NE(testkit::ReadPdfText(chosen).find("Asked"), std::string::npos);
    }
}

TEST(PrinterDc, AnInformationContextAnswersButPrintsNothing) {
    const DEVMODE mode = PdfMode(DMPAPER_LEGAL, DMORIENT_PORTRAIT, 150);
    HDC ic = CreateIC(nullptr, "PDF", nullptr, &mode);
    ASSERT_TRUE(ic);
    // Legal paper is 14 inches long: 14 * 150 = 2100.
    EXPECT_EQ(GetDeviceCaps(ic, PHYSICALHEIGHT), 2100);
    testkit::TempDir dir;
    const std::string file = dir.file("none.pdf");
    const DOCINFO info{sizeof(DOCINFO), "Nothing", file.c_str()};
    // The context knows the printer's measures but takes no document, and the file named for it is
    // not made either.
    EXPECT_EQ(StartDoc(ic, &info), SP_ERROR);
    EXPECT_FALSE(fs::exists(file));
    DeleteDC(ic);
}

TEST(PrinterDc, AFileThatCannotBeWrittenFailsTheDocumentAtItsStart) {
    testkit::TempDir dir;
    PrinterDc printer;
    ASSERT_TRUE(printer.dc);
    const std::string folder = dir.path().string();
    // The output is an existing folder. The refusal comes from StartDoc, before a page has been
    // drawn in vain.
    const DOCINFO info{sizeof(DOCINFO), "Refused", folder.c_str()};
    EXPECT_EQ(StartDoc(printer.dc, &info), SP_ERROR);
    EXPECT_NE(win::LastErrorText().find("it is a folder"), std::string::npos)
        << win::LastErrorText();
    // The folders on the way to this file do not exist, and they are not created for it.
    const std::string missing = dir.file("no/such/folder/out.pdf");
    const DOCINFO nowhere{sizeof(DOCINFO), "Refused", missing.c_str()};
    EXPECT_EQ(StartDoc(printer.dc, &nowhere), SP_ERROR);
    EXPECT_NE(win::LastErrorText().find("No such file or directory"), std::string::npos);
}

TEST(PrinterAnswers, DeviceCapabilitiesComeFromThePrintersOwnLists) {
    // Without an output buffer the call only answers the number of papers. The buffers below are
    // sized from it.
    const DWORD papers = DeviceCapabilities("PDF", "FILE:", DC_PAPERS, nullptr, nullptr);
    ASSERT_GT(papers, 0u);
    // Failure is -1, which as a DWORD is a huge number. The check for more than 0 would let it
    // pass, and the vectors would then be sized by it.
    ASSERT_NE(papers, static_cast<DWORD>(-1));
    std::vector<WORD> codes(papers);
    // Each paper name has a field of 64 characters, so name i starts at i * 64. The three lists
    // run in the same order, and index i means the same paper in each.
    std::vector<char> names(papers * 64);
    std::vector<POINT> sizes(papers);
    EXPECT_EQ(DeviceCapabilities("PDF", nullptr, DC_PAPERS, reinterpret_cast<LPSTR>(codes.data()),
                                 nullptr),
              papers);
    EXPECT_EQ(DeviceCapabilities("pdf", nullptr, DC_PAPERNAMES, names.data(), nullptr), papers)
        << "device names compare without regard to case";
    EXPECT_EQ(DeviceCapabilities("PDF", nullptr, DC_PAPERSIZE,
                                 reinterpret_cast<LPSTR>(sizes.data()), nullptr),
              papers);
    bool letter = false;
    for (DWORD i = 0; i < papers; ++i) {
        EXPECT_NE(names[i * 64], '\0') << "paper " << codes[i] << " has a name";
        if (codes[i] == DMPAPER_LETTER) {
            letter = true;
            // Tenths of a millimetre: 8.5 inches are 2159 and 11 inches are 2794.
            EXPECT_EQ(sizes[i].x, 2159);
            EXPECT_EQ(sizes[i].y, 2794);
        }
    }
    EXPECT_TRUE(letter);
    struct Case {
        WORD index;
        DWORD expected;
    } const cases[] = {
        {DC_BINS, 0},         // a file has no paper sources
        {DC_ORIENTATION, 90}, // it prints across
        {DC_ENUMRESOLUTIONS, 3},
        {DC_SIZE, 68},
        {DC_EXTRA, 0},
        {DC_COPIES, 1},
        {DC_VERSION, DM_SPECVERSION},
        {99, static_cast<DWORD>(-1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceCapabilities("PDF", nullptr, c.index, nullptr, nullptr), c.expected)
            << "index " << c.index;
    EXPECT_EQ(DeviceCapabilities("Nowhere", nullptr, DC_PAPERS, nullptr, nullptr),
              static_cast<DWORD>(-1));
}

TEST(PrinterAnswers, ExtDeviceModeCopiesThePrintersSettings) {
    // With mode 0 nothing is copied; the answer is the size of the record, which a caller needs
    // before making room for it.
    EXPECT_EQ(ExtDeviceMode(nullptr, nullptr, nullptr, "PDF", "FILE:", nullptr, nullptr, 0), 68);
    const DEVMODE defaults = PdfDefaults();
    EXPECT_STREQ(defaults.dmDeviceName, "PDF");
    EXPECT_EQ(defaults.dmSize, 68);
    EXPECT_EQ(defaults.dmDriverExtra, 0);
    EXPECT_EQ(defaults.dmSpecVersion, DM_SPECVERSION);
    EXPECT_EQ(defaults.dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(defaults.dmPrintQuality, 300);
    EXPECT_TRUE(defaults.dmFields & DM_PAPERSIZE);

    DEVMODE change = defaults;
    // Only the members named here are taken from the record. Width and length are not among them
    // and must follow from the paper code.
    change.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PRINTQUALITY | DM_COPIES;
    change.dmOrientation = DMORIENT_LANDSCAPE;
    change.dmPaperSize = DMPAPER_LETTER;
    change.dmPrintQuality = 600;
    change.dmCopies = 5; // more than a file takes
    DEVMODE out{};
    // DM_MODIFY takes the wishes from `change`, and DM_COPY writes the merged settings into `out`.
    ASSERT_EQ(ExtDeviceMode(nullptr, nullptr, &out, "PDF", nullptr, &change, nullptr,
                            DM_COPY | DM_MODIFY),
              IDOK);
    EXPECT_EQ(out.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(out.dmPaperSize, DMPAPER_LETTER);
    // The paper is Letter in its upright measure, the shorter side first, although the orientation
    // is landscape. Turning is left to whoever uses the record.
    EXPECT_EQ(out.dmPaperWidth, 2159);
    EXPECT_EQ(out.dmPaperLength, 2794);
    EXPECT_EQ(out.dmPrintQuality, 600);
    // The five copies asked for are brought down to the one the printer can do; the call still
    // succeeds.
    EXPECT_EQ(out.dmCopies, 1);
    // Only a copy: the printer keeps no settings of its own.
    EXPECT_EQ(PdfDefaults().dmOrientation, DMORIENT_PORTRAIT);
    // Storing settings and asking through a dialog are both refused with -1. So is a printer that
    // is not listed.
    EXPECT_EQ(ExtDeviceMode(nullptr, nullptr, &out, "PDF", nullptr, &change, nullptr,
                            DM_UPDATE | DM_MODIFY),
              -1);
    EXPECT_EQ(ExtDeviceMode(nullptr, nullptr, &out, "PDF", nullptr, nullptr, nullptr, DM_PROMPT),
              -1);
    EXPECT_EQ(ExtDeviceMode(nullptr, nullptr, &out, "Nowhere", nullptr, nullptr, nullptr, DM_COPY),
              -1);
}

TEST(PrinterAnswers, WinIniDevicesAreThePrintersListAndNeverTheFile) {
    char dir[512];
    GetWindowsDirectory(dir, sizeof dir);
    const std::string winIni = std::string(dir) + "/win.ini";
    {
        // The inner block closes the file, so its text is on disk before it is read back below.
        // The file gets a [devices] entry of its own to show that it is passed over.
        std::ofstream file(winIni);
        file << "[devices]\nOld LaserJet=HPPCL,LPT1:\n[intl]\niMeasure=1\n";
    }
    const std::string before = testkit::ReadFileBytes(winIni);
    char value[256];
    EXPECT_GT(GetProfileString("devices", "PDF", "", value, sizeof value), 0);
    EXPECT_STREQ(value, "PDF,FILE:");
    // The printer in the file is not found, so the default comes back, and the answer is its
    // length: 4 for "none".
    EXPECT_EQ(GetProfileString("devices", "Old LaserJet", "none", value, sizeof value), 4);
    EXPECT_STREQ(value, "none");
    char keys[1024];
    // A null key asks for all key names, one after another with a null character behind each. The
    // string below is built with the length, since it would otherwise stop after the first name.
    const int length = GetProfileString("devices", nullptr, "", keys, sizeof keys);
    EXPECT_EQ(std::string(keys, static_cast<std::size_t>(length)).find("Old LaserJet"),
              std::string::npos);
    EXPECT_EQ(std::string(keys).rfind("PDF"), std::string(keys).size() - 3)
        << "the PDF printer is listed last";
    EXPECT_FALSE(WriteProfileString("devices", "New LaserJet", "HPPCL,LPT2:"));
    // Section names are compared without regard to case, so this spelling is refused just the
    // same. Null key and value would otherwise delete the section.
    EXPECT_FALSE(WriteProfileString("Devices", nullptr, nullptr));
    EXPECT_EQ(testkit::ReadFileBytes(winIni), before) << "the file is never written";
    EXPECT_GT(GetProfileString("intl", "iMeasure", "", value, sizeof value), 0)
        << "the other sections are the file's";
    {
        testkit::ScopedPrinterList none(testkit::ScopedPrinterList::Empty{});
        // With no printers the section is empty, even though the file still holds an entry in it.
        EXPECT_EQ(GetProfileString("devices", nullptr, "", keys, sizeof keys), 0);
        char sections[1024];
        const int got = GetProfileString(nullptr, nullptr, "", sections, sizeof sections);
        // The list of sections shows "intl" alone and leaves out the file's [devices]. The length
        // 5 counts the null character behind the name, which a plain literal would lose.
        EXPECT_EQ(std::string(sections, static_cast<std::size_t>(got)), std::string("intl\0", 5));
    }
}
