// The page set-up dialog worked as a user works it: margins typed, OK
// clicked with the mouse, the margins checked against the paper chosen in
// the dialog, the paper reaching the printer's device mode and the next
// printed file.

#include "print/tests/print_env.h"

#include "print/page_setup_dialog.h"
#include "print/print_ids.h"
#include "print/print_info.h"
#include "print/print_job.h"
#include "print/printer_info.h"

#include "platform/testkit/input.h"
#include "platform/testkit/pdf_pages.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"

using printtest::PagesDoc;
using printtest::PdfAnswers;
using printtest::PrintTest;

namespace {

constexpr const char* kLetter = "Letter 8 1/2 x 11 in";
constexpr const char* kA4 = "A4 210 x 297 mm";

// The margins as the user types them, kept as text so that an empty string can stand for an
// emptied field.
struct Typed {
    const char* left;
    const char* right;
};

} // namespace

// Opens the dialog once per case, types both margins and clicks OK. A refused case must bring
// exactly one message box and leave the dialog open, after which 0.5 is typed on the right and OK
// clicked again. The margins stored in the print information are compared at the end.
TEST_F(PrintTest, PageSetUpChecksTheMarginsAgainstThePaperChosenThere) {
    const struct {
        const char* what;
        const char* paper;
        Typed first;
        bool refused;
        double right; // stored after OK
    } cases[] = {
        {"4.25 and 4.25 on 8.5-inch paper fit", kLetter, {"4.25", "4.25"}, false, 4.25},
        {"4.25 and 4.30 do not", kLetter, {"4.25", "4.30"}, true, 0.5},
        {"4.25 and 4.25 do not fit on A4", kA4, {"4.25", "4.25"}, true, 0.5},
        {"an emptied margin is filled again", kLetter, {"4.25", ""}, false, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PagesDoc document(mDatabase.get(), App().GetMainFrame());
        cPrintInfo& info = PdfInfo(document);
        // Each case starts with Letter in the device mode. The A4 case is therefore refused only
        // if the check goes by the paper picked in the dialog, as 8.5 inches would fit the stored
        // paper.
        info.GetPrinterInfo()->SetPaperSize(DMPAPER_LETTER);
        std::vector<std::string> messages;
        std::string rightAfter;
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            if (modal.kind() == testkit::Modal::Kind::MessageBox) {
                messages.push_back(modal.text());
                modal.press(IDOK);
                return;
            }
            EXPECT_EQ(modal.caption(), "Page Setup");
            // The test relies on the queued steps running in the order given, each when the dialog
            // waits for input again.
            modal.whenWaiting([&](testkit::Modal& dialog) {
                dialog.setItemText(kPaperSizeList, c.paper);
                dialog.setItemText(kLeftMarginEdit, c.first.left);
                dialog.setItemText(kRightMarginEdit, c.first.right);
                testkit::ClickItem(dialog.window(), kCommandOK);
            });
            if (c.refused)
                modal.whenWaiting([&](testkit::Modal& dialog) {
                    EXPECT_FALSE(dialog.ended()) << "the dialog stays open";
                    dialog.setItemText(kRightMarginEdit, "0.5");
                    testkit::ClickItem(dialog.window(), kCommandOK);
                });
            // Reached only when the dialog is still open after the last OK, so running this step
            // is itself the failure; the cancel then lets the modal loop end.
            modal.whenWaiting([&](testkit::Modal& dialog) {
                rightAfter = dialog.itemText(kRightMarginEdit);
                ADD_FAILURE() << "OK clicked with the mouse closes the dialog at once";
                dialog.press(kCommandCancel);
            });
        });
        {
            // The inner block ends the job before the checks below read what it stored.
            cPrintJob job(document);
            job.PageSetup();
        }
        EXPECT_EQ(driver.unanswered(), 0);
        if (c.refused) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], "The margins do not fit on the paper: the left and right "
                                   "margins together must not be wider than the paper, nor the "
                                   "top and bottom margins together higher.");
        } else {
            EXPECT_TRUE(messages.empty());
        }
        cLength left, right, top, bottom;
        info.GetMargins(left, right, top, bottom);
        // The left margin is typed once and never corrected, so 4.25 here also shows that a
        // refusal keeps what the user had entered.
        EXPECT_DOUBLE_EQ(left.GetValue(), 4.25);
        EXPECT_DOUBLE_EQ(right.GetValue(), c.right);
    }
}

// Follows one choice of paper from the dialog into the printer's device mode, and from there into
// the page size of a file printed by a second job.
TEST_F(PrintTest, ThePaperChosenInPageSetUpIsTheNextFilesPageSize) {
    PagesDoc document(mDatabase.get(), App().GetMainFrame());
    cPrintInfo& info = PdfInfo(document);
    info.GetPrinterInfo()->SetPaperSize(DMPAPER_LETTER);
    // A start value the list would not show, so the check for an empty text below also proves that
    // the step ran.
    std::string sources = "not looked at";
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        modal.whenWaiting([&](testkit::Modal& dialog) {
            sources = dialog.itemText(kPaperSourceList);
            dialog.setItemText(kPaperSizeList, kA4);
            testkit::ClickItem(dialog.window(), kLandscapeButton);
            // The click is only queued until the dialog's loop handles it; without the pump the
            // picture could show the state before it.
            testkit::Pump();
            testkit::SaveWindowPng(dialog.window(), "page_setup_dialog");
            testkit::ClickItem(dialog.window(), kCommandOK);
        });
    });
    {
        cPrintJob job(document);
        job.PageSetup();
    }
    EXPECT_EQ(driver.unanswered(), 0);
    EXPECT_EQ(info.GetPrinterInfo()->GetPaperSize(), DMPAPER_A4);
    EXPECT_EQ(info.GetOrientation(), 1);
    EXPECT_EQ(sources, "") << "the PDF printer has no paper sources to choose";

    const std::string pdf = File("a4.pdf");
    PdfAnswers answers(pdf);
    cPrintJob job(document);
    job.Print(0, 0);
    const testkit::PdfInfo printed = testkit::ReadPdfInfo(pdf);
    ASSERT_EQ(printed.pages, 1);
    // PDF sizes are in points, 72 to the inch: 297 / 25.4 * 72 is about 841.9 and 210 / 25.4 * 72
    // about 595.3, hence the tolerance of 1. The long side comes first because landscape was
    // chosen.
    EXPECT_NEAR(printed.width, 842, 1) << "A4 across";
    EXPECT_NEAR(printed.height, 595, 1);
}

// A press on the spin button of a margin the user emptied leaves it empty,
// the focus still in it; leaving it fills it in again.
TEST_F(PrintTest, ASpinPressOnAnEmptiedMarginLeavesItEmptyAndFocused) {
    PagesDoc document(mDatabase.get(), App().GetMainFrame());
    PdfInfo(document);
    // Differs from the empty text expected later, so a press that never happened cannot pass.
    std::string afterPress = "not pressed";
    bool focused = false;
    std::string afterLeaving;
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        modal.whenWaiting([&](testkit::Modal& dialog) {
            const HWND left = GetDlgItem(dialog.window(), kLeftMarginEdit);
            // The spin button's control ID is one above that of its edit field.
            const HWND spin = GetDlgItem(dialog.window(), kLeftMarginEdit + 1);
            ASSERT_NE(spin, nullptr) << "the margin has its spin button";
            // Input waits for the dialog's loop: each step is pumped through.
            testkit::Click(left, 3, 3);
            testkit::Pump();
            // Selects the whole text, so that a single Delete empties the field whatever its
            // length.
            SendMessage(left, EM_SETSEL, 0, -1);
            testkit::PressKey(left, VK_DELETE);
            testkit::Pump();
            ASSERT_EQ(dialog.itemText(kLeftMarginEdit), "") << "the margin emptied";
            RECT box{};
            GetClientRect(spin, &box);
            // The upper part of the button.
            testkit::Click(spin, box.right / 2, box.bottom / 4);
            testkit::Pump();
            afterPress = dialog.itemText(kLeftMarginEdit);
            // The focus has to be read here, before the next click moves it to the right margin.
            focused = GetFocus() == left;
            // Clicking into another field takes the focus from the left margin, which is what
            // makes the dialog fill it in again.
            testkit::Click(GetDlgItem(dialog.window(), kRightMarginEdit), 3, 3);
            testkit::Pump();
            afterLeaving = dialog.itemText(kLeftMarginEdit);
            dialog.press(kCommandCancel);
        });
    });
    cPrintJob(document).PageSetup();
    EXPECT_EQ(driver.unanswered(), 0);
    EXPECT_EQ(afterPress, "");
    EXPECT_TRUE(focused) << "the spin button took no focus from the margin";
    EXPECT_FALSE(afterLeaving.empty()) << "a margin left empty is filled in again";
}
