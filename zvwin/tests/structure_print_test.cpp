// The structure editor's field grid printed as a user prints it: Mode >
// Change Structure, then File > Print through the menu bar, the print
// dialog answered with OK onto the PDF printer; the file holds the grid's
// column titles and a row for each field, its columns past the paper's
// width on a page of their own.
#include "zvwin/tests/print_to_pdf.h"
#include "zvwin/tests/program_on_file.h"

#include "structure/document/structure_mode.h"

#include "platform/testkit/menus.h"
#include "platform/testkit/pdf_pages.h"

#include <string>

namespace {

class StructurePrinting : public programtest::ProgramOnFile {
protected:
    testkit::TempDir mDir;
};

TEST_F(StructurePrinting, FilePrintPrintsTheFieldGridToPdf) {
    const std::string file = mDir.file("People.zdb");
    Probe("create '" + file + "' Surname:text,Town:text,Born:date");
    mProgram = std::make_unique<cFrontEndProgram>(std::vector<std::string>{file});
    ASSERT_TRUE(mProgram->Start());
    testkit::Pump();
    const HWND frame = mProgram->GetApplication()->GetMainFrame()->GetHandle();
    ASSERT_TRUE(testkit::OpenMenu(frame, "&Mode"));
    ASSERT_TRUE(testkit::ClickMenuItem("Change &Structure"));
    testkit::Pump();
    auto* database = dynamic_cast<cDatabaseDoc*>(mProgram->GetApplication()->GetActiveDocument());
    ASSERT_NE(database, nullptr);
    auto* mode = dynamic_cast<cStructureModeDoc*>(database->GetModeDocument());
    ASSERT_NE(mode, nullptr) << "structure mode";
    ASSERT_TRUE(programtest::PrintOnPdf(*mode));

    const std::string pdf = mDir.file("structure.pdf");
    programtest::PdfPrintAnswers answers(pdf);
    constexpr unsigned kPrintCommand = 0x2012;
    ASSERT_TRUE(testkit::ChooseMenuCommand(frame, "&File", kPrintCommand)) << "File > Print";
    testkit::Pump();
    EXPECT_EQ(answers.printDialogs, 1);
    // The grid is wider than the page: its further columns print on a
    // second page, beside the first.
    ASSERT_EQ(testkit::ReadPdfInfo(pdf).pages, 2);
    const auto pageOf = [&](const std::string& text) {
        for (const testkit::PdfWord& word : testkit::ReadPdfWords(pdf))
            if (word.text == text)
                return word.page;
        return 0;
    };
    for (const char* field : {"Surname", "Town", "Born", "Field", "Type", "Check"})
        EXPECT_EQ(pageOf(field), 1) << field;
    EXPECT_EQ(pageOf("Program"), 2) << "a column past the first page's width";
    EXPECT_EQ(mode->GetPrintView(), nullptr) << "the print view goes with the job";
}

} // namespace
