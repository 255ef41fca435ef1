// The CUPS queues as printers, on a CUPS server of the test's own: a queue
// is listed with its own papers, sources and printable area, receives a
// document only at EndDoc, and a queue removed (lpadmin -x) before or while
// a document prints makes a clear refusal naming it.

#include <gtest/gtest.h>

#include "platform/testkit/cups_server.h"
#include "platform/testkit/pdf_pages.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/windows.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Drives a print queue through the Win32 calls a program would use: profile strings and device
// capabilities to find it, a printer DC to print on it, and PrintDlg to get the default. The
// fixture gives each test its own server with kQueue already added. The helpers turn raw buffers
// into vectors that can be compared, or draw one word at a known place. Results are checked on the
// Win32 side through return values and error text, and on the server side through pending jobs,
// job options and the output file.
constexpr char kQueue[] = "zvtest";
constexpr double kInch = 72.0;
// Tolerance for a word's position, in points: 72 / 50 = 1.44.
constexpr double kPlace = kInch / 50;

// Asks twice: a null buffer yields the number of entries, then a vector of that length is filled.
// T must have the exact layout of one entry for the index, such as WORD for DC_PAPERS or a pair of
// LONGs for DC_ENUMRESOLUTIONS.
template <typename T> std::vector<T> Answers(const char* device, WORD index) {
    const DWORD count = DeviceCapabilities(device, nullptr, index, nullptr, nullptr);
    // DWORD is unsigned, so the failure value -1 arrives as the largest DWORD and has to be caught
    // before it sizes a vector.
    if (count == static_cast<DWORD>(-1))
        return {};
    std::vector<T> out(count);
    DeviceCapabilities(device, nullptr, index, reinterpret_cast<LPSTR>(out.data()), nullptr);
    return out;
}

// Like Answers, but for indexes that fill fixed-width character fields. The size must be the field
// width of the index: 64 for paper names, 24 for bin names.
std::vector<std::string> Names(const char* device, WORD index, std::size_t size) {
    const DWORD count = DeviceCapabilities(device, nullptr, index, nullptr, nullptr);
    if (count == static_cast<DWORD>(-1))
        return {};
    std::vector<char> bytes(count * size);
    DeviceCapabilities(device, nullptr, index, bytes.data(), nullptr);
    std::vector<std::string> names;
    // Name i starts at i * size whatever the length of the names before it, so the third paper
    // name is read from byte 128.
    for (DWORD i = 0; i < count; ++i)
        names.emplace_back(bytes.data() + i * size);
    return names;
}

// Draws text one inch right and one inch down from the DC's origin. MM_LOENGLISH counts hundredths
// of an inch with y growing upwards, hence 100 and -100, and a font height of a quarter inch.
void Word(HDC dc, const char* text) {
    SaveDC(dc);
    SetMapMode(dc, MM_LOENGLISH);
    HFONT font = CreateFont(-25, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 100, -100, text, static_cast<int>(std::strlen(text)));
    // The font must leave the DC before it is deleted; RestoreDC then takes back the mapping mode
    // and background mode.
    SelectObject(dc, old);
    DeleteObject(font);
    RestoreDC(dc, -1);
}

// With a null key GetProfileString returns all key names of the section, each ended by a NUL. The
// walk steps over one name and its NUL at a time and compares whole names, so a longer name that
// starts with the device does not match.
bool Listed(const std::string& device) {
    char keys[4096];
    const int length = GetProfileString("devices", nullptr, "", keys, sizeof keys);
    for (const char* at = keys; at < keys + length && *at; at += std::strlen(at) + 1)
        if (device == at)
            return true;
    return false;
}

// A test on the test's own CUPS server, with a queue kQueue.
class CupsPrinters : public testing::Test {
protected:
    // A fatal failure here keeps gtest from running the test body, so the tests can take the
    // queue's existence for granted.
    void SetUp() override {
        ZV_REQUIRE_CUPS(cups);
        ASSERT_TRUE(cups.AddQueue(kQueue)) << cups.Problem();
    }
    // gtest builds a new fixture for each test, so a queue removed or a default changed in one
    // does not reach the next.
    testkit::PrivateCupsServer cups;
};

} // namespace

TEST_F(CupsPrinters, AQueueIsListedWithItsOwnPapersSourcesAndPrintableArea) {
    ASSERT_TRUE(Listed(kQueue));
    char value[64];
    GetProfileString("devices", kQueue, "", value, sizeof value);
    // The value holds the driver name and then the port, parted by a comma.
    EXPECT_STREQ(value, "CUPS,CUPS:");
    EXPECT_EQ(Answers<WORD>(kQueue, DC_PAPERS),
              (std::vector<WORD>{DMPAPER_LETTER, DMPAPER_LEGAL, DMPAPER_A4}));
    EXPECT_EQ(Names(kQueue, DC_PAPERNAMES, 64),
              (std::vector<std::string>{"US Letter", "US Legal", "A4"}));
    EXPECT_EQ(Answers<WORD>(kQueue, DC_BINS),
              (std::vector<WORD>{DMBIN_UPPER, DMBIN_LOWER, DMBIN_MANUAL}));
    EXPECT_EQ(Names(kQueue, DC_BINNAMES, 24).size(), 3u);
    // Each entry is a pair, x then y resolution; only x is compared.
    const auto resolutions = Answers<std::array<LONG, 2>>(kQueue, DC_ENUMRESOLUTIONS);
    ASSERT_EQ(resolutions.size(), 2u);
    EXPECT_EQ(resolutions[0][0], 300);
    EXPECT_EQ(resolutions[1][0], 600);
    // The answer is the angle in degrees by which landscape is turned from portrait.
    EXPECT_EQ(DeviceCapabilities(kQueue, nullptr, DC_ORIENTATION, nullptr, nullptr), 90u);

    // US Letter at 300 dpi, a quarter inch at the sides and half an inch at
    // the top and the bottom unprintable.
    HDC dc = CreateDC(nullptr, kQueue, nullptr, nullptr);
    ASSERT_TRUE(dc) << win::LastErrorText();
    // 8.5 x 300 = 2550 and 11 x 300 = 3300 for the sheet. The margins are 75 and 150 dots, taken
    // off both sides: 2550 - 150 = 2400 and 3300 - 300 = 3000.
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 2550);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 3300);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 75);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETY), 150);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 2400);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 3000);
    DeleteDC(dc);
}

TEST_F(CupsPrinters, AQueueReceivesTheDocumentOnlyAtEndDoc) {
    DEVMODE mode{};
    // DM_COPY fills the record with the queue's own settings, so the changes below start from a
    // valid DEVMODE.
    ASSERT_EQ(ExtDeviceMode(nullptr, nullptr, &mode, kQueue, nullptr, nullptr, nullptr, DM_COPY),
              IDOK);
    // dmFields names the members that count, so paper and source must be flagged here as well as
    // set.
    mode.dmFields = DM_PAPERSIZE | DM_DEFAULTSOURCE;
    mode.dmPaperSize = DMPAPER_LEGAL;
    mode.dmDefaultSource = DMBIN_LOWER;
    HDC dc = CreateDC(nullptr, kQueue, nullptr, &mode);
    ASSERT_TRUE(dc) << win::LastErrorText();
    const DOCINFO info{sizeof(DOCINFO), "Queued Document", nullptr};
    ASSERT_GT(StartDoc(dc, &info), 0) << win::LastErrorText();
    ASSERT_GT(StartPage(dc), 0);
    Word(dc, "Queued");
    ASSERT_GT(EndPage(dc), 0);
    // The page is complete by now, so a job sent page by page would show up either as pending or
    // as an output file.
    EXPECT_EQ(cups.PendingJobs(), "") << "nothing is sent before EndDoc";
    EXPECT_FALSE(std::filesystem::exists(cups.OutputOf(kQueue)));
    ASSERT_GT(EndDoc(dc), 0) << win::LastErrorText();
    DeleteDC(dc);

    const std::string job = cups.WaitForJob(kQueue);
    ASSERT_FALSE(job.empty()) << "the queue's file holds no job";
    const std::string options = cups.LastJobOptions();
    EXPECT_NE(options.find("media=Legal"), std::string::npos) << options;
    EXPECT_NE(options.find("media-source=bottom"), std::string::npos)
        << "the lower tray, by the queue's own name of it: " << options;
    testkit::TempDir dir;
    // The PDF readers take a path, so the job's bytes go to a file first; dir has to live until
    // both have read it.
    const std::string pdf = dir.write("job.pdf", job);
    const testkit::PdfInfo page = testkit::ReadPdfInfo(pdf);
    EXPECT_EQ(page.title, "Queued Document");
    // In points, 8.5 x 72 = 612 and 14 x 72 = 1008.
    EXPECT_NEAR(page.width, 612, 1);
    EXPECT_NEAR(page.height, 1008, 1) << "US Legal";
    const auto words = testkit::ReadPdfWords(pdf);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].text, "Queued");
    // An inch from the printable area's corner, which lies a quarter inch
    // in and half an inch down.
    EXPECT_NEAR(words[0].xMin, 1.25 * kInch, kPlace);
    // 1.5 x 72 = 108 points down from the top of the sheet; the x above is 1.25 x 72 = 90.
    EXPECT_NEAR(words[0].yMin, 1.5 * kInch, kPlace);
}

TEST_F(CupsPrinters, ARemovedQueueMakesNoDcAndIsNamed) {
    // Shows that the queue can make a DC while it exists, so the null below comes from the
    // removal.
    HDC before = CreateDC(nullptr, kQueue, nullptr, nullptr);
    ASSERT_TRUE(before);
    DeleteDC(before);
    ASSERT_TRUE(cups.RemoveQueue(kQueue)) << cups.Problem();
    EXPECT_FALSE(Listed(kQueue));
    EXPECT_EQ(CreateDC(nullptr, kQueue, nullptr, nullptr), nullptr);
    EXPECT_NE(win::LastErrorText().find(std::string("\"") + kQueue + "\""), std::string::npos)
        << win::LastErrorText();
    EXPECT_EQ(DeviceCapabilities(kQueue, nullptr, DC_PAPERS, nullptr, nullptr),
              static_cast<DWORD>(-1));
}

TEST_F(CupsPrinters, AQueueRemovedWhileADocumentPrintsEndsItNamingThePrinter) {
    HDC dc = CreateDC(nullptr, kQueue, nullptr, nullptr);
    ASSERT_TRUE(dc);
    // Between the first and the second page the queue goes.
    static testkit::PrivateCupsServer* server = nullptr;
    // A lambda passed as a plain function pointer cannot capture, so it reaches the fixture's
    // server through this static pointer.
    server = &cups;
    SetAbortProc(dc, [](HDC, int) -> BOOL {
        if (server) {
            EXPECT_TRUE(server->RemoveQueue(kQueue)) << server->Problem();
            // The procedure may be called again, and the queue can be removed only once.
            server = nullptr;
        }
        // TRUE lets printing go on, so the failure below is due to the missing queue and not to a
        // cancelled job.
        return TRUE;
    });
    const DOCINFO info{sizeof(DOCINFO), "Interrupted", nullptr};
    ASSERT_GT(StartDoc(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    Word(dc, "First");
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(StartPage(dc), 0);
    Word(dc, "Second");
    EXPECT_EQ(EndPage(dc), SP_ERROR);
    // The text is copied before EndDoc, which fails too and could replace it.
    const std::string why = win::LastErrorText();
    EXPECT_NE(why.find(std::string("\"") + kQueue + "\""), std::string::npos) << why;
    EXPECT_NE(why.find("removed"), std::string::npos) << why;
    EXPECT_EQ(EndDoc(dc), SP_ERROR) << "the document has ended";
    DeleteDC(dc);
    EXPECT_EQ(cups.PendingJobs(), "");
    EXPECT_FALSE(std::filesystem::exists(cups.OutputOf(kQueue))) << "nothing was sent";
}

TEST_F(CupsPrinters, TheServersDefaultQueueIsTheDefaultPrinter) {
    // With two queues on the server, the answer has to follow the default setting and not just the
    // only queue there is.
    ASSERT_TRUE(cups.AddQueue("zvother")) << cups.Problem();
    ASSERT_TRUE(cups.SetDefault("zvother")) << cups.Problem();
    PRINTDLG record{};
    record.lStructSize = sizeof record;
    // PD_RETURNDEFAULT shows no dialog. It needs both handles null on entry, which the zeroed
    // record provides, and it hands back two memory blocks that the caller must free.
    record.Flags = PD_RETURNDEFAULT;
    ASSERT_TRUE(PrintDlg(&record)) << CommDlgExtendedError();
    const auto* names = static_cast<const char*>(GlobalLock(record.hDevNames));
    ASSERT_TRUE(names);
    DEVNAMES header{};
    std::memcpy(&header, names, sizeof header);
    // The offsets in DEVNAMES count characters from the start of the block, so they are added to
    // names and not to the copied header.
    EXPECT_STREQ(names + header.wDeviceOffset, "zvother");
    EXPECT_STREQ(names + header.wOutputOffset, "CUPS:");
    EXPECT_EQ(header.wDefault, DN_DEFAULTPRN);
    GlobalUnlock(record.hDevNames);
    GlobalFree(record.hDevNames);
    GlobalFree(record.hDevMode);
}
