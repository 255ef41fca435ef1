// The print information: the page set-up record and the printer record
// written and read back, damaged records refused, the page geometry with
// and without a printer, and the printer check of a printer that is gone.

#include "print/tests/print_env.h"

#include "print/page_setup_info.h"
#include "print/print_ids.h"
#include "print/print_info.h"
#include "print/printer_info.h"

#include "foundation/persist/object_stream.h"

#include "platform/ostrel/collection.h"
#include "platform/ostrel/memory_stream.h"
#include "platform/ostrel/stream_exception.h"
#include "platform/testkit/printers.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using printtest::PdfAnswers;
using printtest::PrintTest;

namespace {

// The object record of `part` written alone, and read back.
std::string Written(const cPersistent& part) {
    // Declared before the object stream that writes into it, so it also outlives that stream.
    cMemoryStream bytes;
    cObjectStream stream(&bytes);
    stream.WriteObject(&part, true);
    return bytes.Bytes();
}

// An exception from a damaged record passes through to the caller, which is what the tests of
// refused records wait for.
template <class T> std::unique_ptr<T> ReadBack(const std::string& record) {
    cMemoryStream bytes = cMemoryStream::FromBytes(record);
    cObjectStream stream(&bytes);
    std::unique_ptr<T> object;
    stream.ReadObject(object);
    stream.FinishReading();
    return object;
}

// Where an object record's data starts: after the start byte, the class ID
// and the index.
constexpr std::size_t kRecordHead = 6;
// Takes the head as 6 bytes without looking at the record, so it suits records that Written makes
// from a single object.
std::size_t DataStart(const std::string&) {
    return kRecordHead;
}

} // namespace

// The data is laid out as version (1 byte), reserved word (2), orientation (2), paper width (4),
// paper height (4) and four margins as doubles (32), 45 bytes in all. The offsets used below and
// in the test of damaged records follow from this.
TEST_F(PrintTest, ThePageSetUpRecordIsFortyFiveBytesAndComesBackExactly) {
    cPageSetupInfo setup;
    setup.SetOrientation(1);
    setup.SetMargins(cLength(0.3, 0), cLength(1.25, 0), cLength(0.75, 1), cLength(2.0, 1));
    const std::string record = Written(setup);
    // One more byte follows the data: 6 + 45 + 1 = 52.
    ASSERT_EQ(record.size(), kRecordHead + cPageSetupInfo::kStoredSize + 1);
    // The class ID stands after the start byte with its high byte first, unlike the numbers in the
    // data, which have their low byte first.
    EXPECT_EQ(record.substr(1, 2), "\xD1\x20") << "class 0xD120";
    const std::string data = record.substr(DataStart(record), cPageSetupInfo::kStoredSize);
    EXPECT_EQ(data[0], 1) << "the version";
    // The length is given because a plain literal would end at its first zero byte and compare as
    // empty.
    EXPECT_EQ(data.substr(1, 2), std::string("\0\0", 2)) << "the reserved word";
    EXPECT_EQ(data.substr(3, 2), std::string("\1\0", 2)) << "landscape";
    // 8.5 inches of 3,072 units: 26,112 = 0x6600; 11 inches 33,792 = 0x8400.
    EXPECT_EQ(data.substr(5, 4), std::string("\x00\x66\x00\x00", 4));
    EXPECT_EQ(data.substr(9, 4), std::string("\x00\x84\x00\x00", 4));
    double left = 0;
    // Copied out because offset 13 is not aligned for a double. The margin is stored as the double
    // itself, not in paper units, so it can be compared exactly.
    std::memcpy(&left, data.data() + 13, sizeof left);
    EXPECT_EQ(left, 0.3);

    const auto back = ReadBack<cPageSetupInfo>(record);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetOrientation(), 1);
    cLength l, r, t, b;
    back->GetMargins(l, r, t, b);
    EXPECT_EQ(l.GetValue(), 0.3);
    EXPECT_EQ(r.GetValue(), 1.25);
    EXPECT_EQ(t.GetValue(), 0.75);
    EXPECT_EQ(b.GetValue(), 2.0);
    // The 45 bytes have no room for an axis, so the reader must supply it from the margin's place
    // in the record.
    EXPECT_EQ(t.GetAxis(), kAxisVertical);
    EXPECT_EQ(back->GetPaperSize(), setup.GetPaperSize()) << "8.5 x 11 inches unchanged at 96 ppi";
    // 8.5 x 96 = 816 and 11 x 96 = 1056.
    EXPECT_EQ(back->GetPaperSize(), (cPoint{816, 1056}));
}

// Each case spoils one thing in a record that is otherwise good, so a refusal can have one cause
// only.
TEST_F(PrintTest, ADamagedPageSetUpRecordIsRefused) {
    const std::string good = Written(cPageSetupInfo());
    const std::size_t start = DataStart(good);
    // Offsets count from the start of the data. The margins lie at 13, 21, 29 and 37, so the cases
    // below reach the first, third and fourth.
    const auto withDouble = [&](std::size_t offset, double value) {
        std::string bytes = good;
        std::memcpy(bytes.data() + start + offset, &value, sizeof value);
        return bytes;
    };
    // The height is at offset 9. A pixel is 3072 / 96 = 32 units, so 31 falls just short of one,
    // and 100 * 3072 + 1 is one unit over the greatest height.
    const auto withHeight = [&](std::int32_t units) {
        std::string bytes = good;
        std::memcpy(bytes.data() + start + 9, &units, sizeof units);
        return bytes;
    };
    std::string noPaper = good;
    // Clears the four bytes of the width and leaves the height good.
    std::memset(noPaper.data() + start + 5, 0, 4);
    // The cut record loses the closing byte and the last three bytes of the fourth margin.
    const struct {
        const char* what;
        std::string record;
    } cases[] = {
        {"cut inside the margins", good.substr(0, good.size() - 4)},
        {"a margin that is no number", withDouble(13, std::nan(""))},
        {"a negative margin", withDouble(29, -1.0)},
        {"an endless margin", withDouble(37, std::numeric_limits<double>::infinity())},
        {"a paper without width", noPaper},
        {"a paper under a pixel high", withHeight(31)},
        {"a paper over 100 inches high", withHeight(100 * 3072 + 1)},
    };
    for (const auto& c : cases)
        EXPECT_THROW(ReadBack<cPageSetupInfo>(c.record), cStreamException) << c.what;
    std::string otherVersion = good;
    // The version is the first data byte. Unlike the damage above, an unknown value there must not
    // make the record unreadable.
    otherVersion[start] = 7;
    EXPECT_NE(ReadBack<cPageSetupInfo>(otherVersion), nullptr)
        << "another version is read as the first";
}

TEST_F(PrintTest, ThePrinterRecordComesBackAndADeviceModeThatDoesNotFitIsReplaced) {
    cPrinterInfo printer;
    printer.SetNames("PDF", "PDF", "FILE:");
    // The device mode is fitted before orientation and paper are set, so that the fit cannot
    // replace the values the record is to carry.
    ASSERT_TRUE(printer.FitDevModeToPrinter());
    ASSERT_EQ(printer.SetOrientation(1), 1);
    printer.SetPaperSize(DMPAPER_A4);
    const std::string record = Written(printer);
    auto back = ReadBack<cPrinterInfo>(record);
    ASSERT_NE(back, nullptr);
    std::string driver, device, port;
    ASSERT_EQ(back->GetNames(driver, device, port, 0), 1);
    EXPECT_EQ(device, "PDF");
    EXPECT_EQ(port, "FILE:");
    WORD landscape = 0;
    ASSERT_EQ(back->GetOrientation(landscape), 1);
    EXPECT_EQ(landscape, 1);
    EXPECT_EQ(back->GetPaperSize(), DMPAPER_A4);
    EXPECT_EQ(back->GetCopies(), 1) << "the job fields are reset";

    // A paper the printer does not have: its defaults replace the record
    // when the printer is checked.
    back->SetPaperSize(999);
    ASSERT_EQ(back->CheckInstalled(nullptr), 1);
    EXPECT_NE(back->GetPaperSize(), 999);

    // Damaged: cut short, or a name longer than a name may be.
    EXPECT_THROW(ReadBack<cPrinterInfo>(record.substr(0, record.size() - 10)), cStreamException);
    std::string longName = record;
    // The two bytes before the first name hold its length, low byte first. FF 7F makes it 0x7FFF,
    // or 32,767 characters, while the text itself stays as it was.
    const std::size_t nameAt = longName.find("PDF") - 2;
    longName[nameAt] = '\xFF';
    longName[nameAt + 1] = '\x7F';
    EXPECT_THROW(ReadBack<cPrinterInfo>(longName), cStreamException);
}

TEST_F(PrintTest, WithoutAPrinterThePageIsTheStoredPaperLessTheMargins) {
    cPrintInfo info;
    // A new cPrintInfo finds a printer by itself where one is installed, so the description has to
    // be taken away to reach the stored paper.
    info.SetPrinterInfo(nullptr);
    EXPECT_EQ(info.GetPaperSize(), (cPoint{816, 1056}));
    EXPECT_EQ(info.GetUnprintableMargins(), cRect{});
    // The margins of a new object are half an inch, 48 pixels at 96 to the inch, which leaves the
    // rectangle from 48, 48 to 768, 1008.
    EXPECT_EQ(info.GetPrintableRect(), (cRect{48, 48, 816 - 48, 1056 - 48}));
    EXPECT_EQ(info.GetCopies(), 1);
    EXPECT_EQ(info.GetCollate(), 0);
    WORD from = 0, to = 0;
    info.GetPageRange(from, to);
    EXPECT_EQ(from, 1);
    // The range from 1 to the largest WORD stands for all pages.
    EXPECT_EQ(to, 0xFFFF);
}

// The larger of the margin and the border counts on each side. With a border of 24 pixels, a
// margin of 0 gives 24 and one of an inch gives 96.
TEST_F(PrintTest, EachMarginIsAtLeastThePrintersUnprintableBorder) {
    cPrintInfo info;
    ASSERT_NE(info.GetPrinterInfo(), nullptr);
    info.GetPrinterInfo()->SetNames("PDF", "PDF", "FILE:");
    info.GetPrinterInfo()->FitDevModeToPrinter();
    const cRect border = info.GetUnprintableMargins();
    info.SetMargins(cLength(0.0, 0), cLength(1.0, 0), cLength(0.0, 1), cLength(1.0, 1));
    const cRect margins = info.GetMarginRect();
    EXPECT_EQ(margins.left, border.left) << "no margin: the border";
    EXPECT_EQ(margins.top, border.top);
    EXPECT_EQ(margins.right, std::max<LONG>(96, border.right)) << "one inch stays one inch";
    EXPECT_EQ(margins.bottom, std::max<LONG>(96, border.bottom));
}

TEST_F(PrintTest, APrinterThatIsGoneAsksForTheDefaultOrStops) {
    const struct {
        const char* what;
        int answer;
        WORD result;
    } cases[] = {{"OK takes the default", IDOK, 1}, {"Cancel stops", IDCANCEL, 0}};
    for (const auto& c : cases) {
        // Made anew for each case, because accepting the default changes the printer description.
        cPrintInfo info;
        ASSERT_NE(info.GetPrinterInfo(), nullptr);
        info.GetPrinterInfo()->SetNames("CUPS", "Gone Printer", "CUPS:");
        std::vector<std::string> asked;
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            asked.push_back(modal.text());
            modal.press(c.answer);
        });
        EXPECT_EQ(info.CheckPrinter(nullptr), c.result) << c.what;
        ASSERT_EQ(asked.size(), 1u) << c.what;
        EXPECT_EQ(asked[0], "This document was setup to use with the Gone Printer printer.  This "
                            "printer is no longer installed on this system.  Would you like to "
                            "use the default printer?");
        std::string driverName, device, port;
        info.GetPrinterInfo()->GetNames(driverName, device, port, 0);
        // Which printer is the default depends on the machine, so after OK the test asks only that
        // the missing one has been replaced.
        if (c.result)
            EXPECT_NE(device, "Gone Printer") << c.what;
        else
            EXPECT_EQ(device, "Gone Printer") << "the description is unchanged";
    }
}

TEST_F(PrintTest, WithoutAnyPrinterEveryPrintCommandStopsWithTheReason) {
    // Stands before the print information, so that no installed printer can be found when the
    // description is first asked for.
    const testkit::ScopedPrinterList none{testkit::ScopedPrinterList::Empty{}};
    cPrintInfo info;
    EXPECT_EQ(info.GetPrinterInfo(), nullptr) << "no printer: no description, nothing said";
    std::vector<std::string> said;
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        said.push_back(modal.text());
        modal.press(IDOK);
    });
    // The box offers no choice: OK is pressed and the check still fails, whereas OK for a missing
    // printer goes on with the default.
    EXPECT_EQ(info.CheckPrinter(nullptr), 0);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "This document was setup for use when no printers were installed, and no "
                       "default printer is currently installed.  Use Control Panel/Printers to "
                       "setup a default printer.");
}

TEST_F(PrintTest, APrinterListedOnAnotherPortTakesThatPort) {
    cPrinterInfo printer;
    printer.SetNames("PDF", "PDF", "LPT1:");
    cCollection installed(cCollection::Ownership::Owns, 10);
    ListInstalledPrinters(installed);
    // The question also changes the printer: found under its name on another port, it takes over
    // the listed port, so LPT1: becomes FILE: below.
    ASSERT_EQ(printer.IsInstalled(installed), 1);
    std::string driver, device, port;
    // With 1 as the last argument the driver comes back as a file name, although it was set as
    // plain "PDF".
    printer.GetNames(driver, device, port, 1);
    EXPECT_EQ(driver, "PDF.DRV");
    EXPECT_EQ(port, "FILE:");

    cString before, after;
    // The split is made at the first comma.
    SplitAtComma(cString("CUPS,one,two"), before, after);
    EXPECT_STREQ(before.Buffer(), "CUPS");
    EXPECT_STREQ(after.Buffer(), "one,two") << "the port keeps its further commas";
}

TEST_F(PrintTest, PapersAndBinsAreTheListedPrintersOwn) {
    cPrinterInfo printer;
    printer.SetNames("PDF", "PDF", "FILE:");
    printer.FitDevModeToPrinter();
    cCollection papers(cCollection::Ownership::Owns, 1);
    printer.FillPaperSizes(papers);
    const std::vector<WORD> codes = printer.GetPaperSizeCodes();
    // Names and codes are parallel lists: entry i of one belongs to entry i of the other. The loop
    // below indexes both, so unequal lengths must end the test here.
    ASSERT_EQ(papers.Count(), codes.size());
    ASSERT_FALSE(codes.empty());
    bool foundA4 = false;
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == DMPAPER_A4) {
            foundA4 = true;
            EXPECT_STREQ(papers.AtAs<cString>(i)->Buffer(), "A4 210 x 297 mm");
        }
    // Without this the loop could pass by never meeting A4 and so never comparing a name.
    EXPECT_TRUE(foundA4);
    EXPECT_EQ(printer.CanChangeOrientation(), 1);
}
