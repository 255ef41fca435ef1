/*
 * Starts the program far enough for printing tests and gives them a document that logs what a
 * print job asks of it. The application is created once resources, units and value types are
 * ready, and is taken down before the resources go. The document's callbacks write into its public
 * logs, so a test can compare order as well as content. Modal windows are answered from the test,
 * and the PDF is read back to check its pages against the log.
 */
#include "print/tests/print_env.h"

#include "print/print_info.h"
#include "print/printer_info.h"
#include "print/registration.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/persist/value_types.h"
#include "foundation/units/length_units.h"

#include "shell/app/main_frame.h"

#include "platform/ostrel/collection.h"
#include "platform/ostrel/visual/draw_context.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/pdf_pages.h"
#include "platform/win/dialog_ids.h"
#include "platform/win/user.h"

namespace printtest {

PagesDoc::PagesDoc(cDatabaseDocBase* owner, cVisual* parent)
    : cVantorDoc(owner, nullptr), mPane(std::make_unique<cPane>(parent, cRect{0, 0, 300, 200})) {}

PagesDoc::~PagesDoc() = default;

void PagesDoc::OnPrintDialog(cCollection& list) {
    for (const std::string& text : choices)
        list.Add(std::make_unique<cString>(text.c_str()));
}

// Returns this document itself, so what the job asks afterwards lands in the same logs.
cVantorDoc* PagesDoc::GetPrintDocument(WORD choice) {
    choiceAsked = choice;
    steps.push_back("GetPrintDocument");
    return this;
}

WORD PagesDoc::SetPrintArea(WORD, const cRect& page) {
    area = page;
    steps.push_back("SetPrintArea");
    return 1;
}

void PagesDoc::CountPages(const cRect&, DWORD& c, DWORD& r) {
    steps.push_back("CountPages");
    c = columns;
    r = rows;
}

// Sets a flag past the data and otherwise leaves it as it was, so the caller must clear both
// first. With dataRows 3, row 3 changes nothing and row 4 sets pastRow.
void PagesDoc::OnPrintStep(DWORD column, DWORD row, WORD& pastColumn, WORD& pastRow) {
    if (column > dataColumns)
        pastColumn = 1;
    if (row > dataRows)
        pastRow = 1;
}

void PagesDoc::PrintPage(const cRect&, DWORD column, DWORD row) {
    const std::string place = "C" + std::to_string(column) + "R" + std::to_string(row);
    printed.push_back(place);
    const cDrawContext context(*mPane);
    // The test of the printable rectangle counts on these 20 pixels, 15 points, from the page's
    // corner.
    TextOut(context.GetDC(), 20, 20, place.c_str(), static_cast<int>(place.size()));
    if (onPage)
        onPage(column, row);
}

void PagesDoc::OnPagePrinted(DWORD column, DWORD row) {
    shown.push_back("C" + std::to_string(column) + "R" + std::to_string(row));
}

void PagesDoc::OnPrintEnd(WORD choice, cVantorDoc*) {
    choiceEnded = choice;
    steps.push_back("OnPrintEnd");
}

void PrintTest::SetUp() {
    // A failed assertion leaves SetUp at once, but TearDown still runs, so it must cope with
    // members that are still null.
    ASSERT_TRUE(win::EnsureWindowSystem());
    mResources = std::make_unique<cResourceModule>(cString("ZVWinRes.dll"));
    SetAppResourceModule(mResources.get());
    InitErrorReporter(mResources.get());
    InitLengthUnits(kUnitInches);
    ValueTypesStartup();
    PrintInfoStartup();
    mApp = std::make_unique<cVantorApp>(nullptr, mResources.get());
    mApp->InitInstance();
    ASSERT_NE(mApp->GetMainFrame(), nullptr);
    // Lengths are typed in inches, whatever the locale measures in.
    SetLengthUnit(kUnitInches);
    RegisterPrint(mApp->GetRegistry());
    mDatabase = std::make_unique<NoDatabase>(mApp.get());
}

// Goes against the order of SetUp: the database was given the application as its owner, and the
// application the resources. The global pointer is cleared before the module it points to is
// destroyed.
void PrintTest::TearDown() {
    mDatabase.reset();
    mApp.reset();
    SetAppResourceModule(nullptr);
    mResources.reset();
}

cPrintInfo& PrintTest::PdfInfo(cVantorDoc& document) {
    auto* info = ObjectCast<cPrintInfo>(document.GetPrintInfo());
    EXPECT_NE(info, nullptr);
    EXPECT_NE(info->GetPrinterInfo(), nullptr) << "the PDF printer is always there";
    info->GetPrinterInfo()->SetNames("PDF", "PDF", "FILE:");
    info->GetPrinterInfo()->FitDevModeToPrinter();
    return *info;
}

// The handler keeps this pointer, so the object must stay where it was built. As the last member,
// the driver starts after the counters exist and ends before they do.
PdfAnswers::PdfAnswers(std::string file, std::function<void(testkit::Modal&)> other)
    : driver([this, file, other](testkit::Modal& modal) {
          if (modal.kind() == testkit::Modal::Kind::FileDialog) {
              ++fileDialogs;
              if (file.empty()) {
                  modal.press(IDCANCEL);
                  return;
              }
              modal.setItemText(edt1, file);
              modal.press(IDOK);
              return;
          }
          if (modal.kind() == testkit::Modal::Kind::MessageBox)
              messages.push_back(modal.text());
          if (other)
              other(modal);
          else
              modal.press(IDOK);
      }) {}

// Four characters is the shortest place, "C1R1".
std::vector<std::string> PagesOf(const std::string& pdf) {
    std::vector<std::string> pages;
    for (const testkit::PdfWord& word : testkit::ReadPdfWords(pdf))
        if (word.text.size() >= 4 && word.text[0] == 'C')
            pages.push_back(word.text);
    return pages;
}

} // namespace printtest
