// Printing to a queue of the test's own CUPS server, as a user does it:
// the queue chosen in Printer Setup, then Print through the print dialog.
// The queue receives the job; a queue removed between Printer Setup and
// Print brings the question of a printer that is gone, naming it; a queue
// removed while the pages go ends the job with a message naming it, and
// nothing reaches the queue.

#include "print/tests/print_env.h"

#include "print/print_info.h"
#include "print/print_job.h"
#include "print/printer_info.h"

#include "platform/testkit/cups_server.h"
#include "platform/testkit/pdf_pages.h"
#include "platform/win/dialog_ids.h"

#include <filesystem>
#include <fstream>

using printtest::PagesDoc;
using printtest::PrintTest;

namespace {

constexpr const char* kQueue = "zvoffice";

class CupsPrinting : public PrintTest {
protected:
    // Printer Setup with the queue chosen in its list, then OK.
    void ChooseQueue(PagesDoc& document) {
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            modal.setItemText(cmb1, std::string(kQueue) + " on CUPS:");
            modal.press(IDOK);
        });
        cPrintJob(document).PrinterSetup();
        std::string driverName, device, port;
        ObjectCast<cPrintInfo>(document.GetPrintInfo())
            ->GetPrinterInfo()
            ->GetNames(driverName, device, port, 0);
        EXPECT_EQ(device, kQueue) << "Printer Setup chose the queue";
    }
    // Print with the print dialog answered OK; every message box is noted
    // and answered with `answer`.
    void Print(PagesDoc& document, int answer = IDOK) {
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            if (modal.kind() == testkit::Modal::Kind::MessageBox) {
                messages.push_back(modal.text());
                modal.press(answer);
                return;
            }
            if (modal.kind() == testkit::Modal::Kind::FileDialog) {
                ++fileDialogs;
                modal.press(IDCANCEL);
                return;
            }
            dialogs.push_back(modal.caption());
            modal.press(IDOK);
        });
        cPrintJob(document).Print(1, 1);
    }

    testkit::PrivateCupsServer cups;
    std::vector<std::string> messages;
    std::vector<std::string> dialogs;
    int fileDialogs = 0;
};

TEST_F(CupsPrinting, TheQueueChosenInPrinterSetupReceivesTheJob) {
    ZV_REQUIRE_CUPS(cups);
    ASSERT_TRUE(cups.AddQueue(kQueue)) << cups.Problem();
    PagesDoc document(mDatabase.get(), App().GetMainFrame());
    document.rows = document.dataRows = 2;
    ChooseQueue(document);
    Print(document);
    EXPECT_EQ(dialogs, (std::vector<std::string>{"Print"}));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(fileDialogs, 0) << "a queue asks for no file";
    const std::string job = cups.WaitForJob(kQueue);
    ASSERT_FALSE(job.empty()) << "the queue received the job";
    const std::string pdf = File("received.pdf");
    std::ofstream(pdf, std::ios::binary) << job;
    EXPECT_EQ(printtest::PagesOf(pdf), (std::vector<std::string>{"C1R1", "C1R2"}));
}

TEST_F(CupsPrinting, AQueueRemovedAfterPrinterSetupIsNamedInTheQuestion) {
    ZV_REQUIRE_CUPS(cups);
    const struct {
        const char* what;
        int answer;
        bool goesOn;
    } cases[] = {{"Cancel stops", IDCANCEL, false}, {"OK takes the default", IDOK, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(cups.AddQueue(kQueue)) << cups.Problem();
        PagesDoc document(mDatabase.get(), App().GetMainFrame());
        ChooseQueue(document);
        ASSERT_TRUE(cups.RemoveQueue(kQueue)) << cups.Problem();
        messages.clear();
        dialogs.clear();
        Print(document, c.answer);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(std::string("the ") + kQueue + " printer"), std::string::npos)
            << messages[0];
        EXPECT_EQ(dialogs.empty(), !c.goesOn) << "the print dialog only after OK";
        std::string driverName, device, port;
        ObjectCast<cPrintInfo>(document.GetPrintInfo())
            ->GetPrinterInfo()
            ->GetNames(driverName, device, port, 0);
        if (c.goesOn) {
            EXPECT_EQ(device, "PDF") << "the default printer";
            EXPECT_EQ(fileDialogs, 1) << "which asks for its file";
        } else {
            EXPECT_EQ(device, kQueue) << "the description is unchanged";
        }
        EXPECT_TRUE(document.printed.empty()) << "nothing reached the gone queue";
        fileDialogs = 0;
    }
}

TEST_F(CupsPrinting, AQueueRemovedWhileThePagesGoEndsTheJobNamingIt) {
    ZV_REQUIRE_CUPS(cups);
    ASSERT_TRUE(cups.AddQueue(kQueue)) << cups.Problem();
    PagesDoc document(mDatabase.get(), App().GetMainFrame());
    document.rows = document.dataRows = 4;
    ChooseQueue(document);
    document.onPage = [&](DWORD, DWORD row) {
        if (row == 2) {
            EXPECT_TRUE(cups.RemoveQueue(kQueue)) << cups.Problem();
        }
    };
    Print(document);
    ASSERT_EQ(messages.size(), 1u) << "one message for the failure";
    EXPECT_NE(messages[0].find(kQueue), std::string::npos) << messages[0];
    EXPECT_LT(document.printed.size(), 4u) << "the job ended early";
    EXPECT_EQ(document.steps.back(), "OnPrintEnd") << "the document's end still runs";
    EXPECT_EQ(cups.PendingJobs(), "");
    EXPECT_FALSE(std::filesystem::exists(cups.OutputOf(kQueue))) << "nothing was sent";
}

} // namespace
