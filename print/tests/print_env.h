#pragma once
// What the printing tests stand on: the program's resources and application
// with printing registered, a database document that remembers nothing, and
// a document that prints pages of known columns and rows, each page showing
// its place ("C2R3") where it draws, onto the PDF printer, whose file name
// the test gives when the document starts.

#include "shell/app/main_frame.h"
#include "shell/app/vantor_app.h"
#include "shell/docs/database_doc_base.h"
#include "shell/docs/vantor_doc.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/pane.h"
#include "platform/ostrel/visual/window.h"

#include "platform/testkit/modal_driver.h"
#include "platform/testkit/temp_dir.h"
#include <functional>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class cPrintInfo;

namespace printtest {

class NoDatabase : public cDatabaseDocBase {
public:
    explicit NoDatabase(cEventHandler* owner) : cDatabaseDocBase(owner) {}
    void ForgetActiveView(cVantorViewDoc*) override {}
    WORD ActivateCurrentMode(cVantorDoc*) override { return 1; }
    cVantorViewDoc* GetActiveView() const override { return nullptr; }
    cObject* GetCurrentForm() const override { return nullptr; }
    cRecordTextSource* GetCurrentRecordSource() override { return nullptr; }
    cString GetFieldLabel(WORD) override { return cString(); }
    WORD GetFieldInfo(WORD) override { return 0; }
};

// Pages of `columns` by `rows` as counted (0: not known); the data ends
// after `dataColumns` and `dataRows`, which OnPrintStep tells.
class PagesDoc : public cVantorDoc {
public:
    PagesDoc(cDatabaseDocBase* owner, cVisual* parent);
    ~PagesDoc() override;

    cVisual* GetDrawingPane() const override { return mPane.get(); }
    void DestroyViews() override {}
    cVantorDoc* GetViewDocument() override { return this; }
    void OnPrintDialog(cCollection& list) override;
    cVantorDoc* GetPrintDocument(WORD choice) override;
    WORD SetPrintArea(WORD flag, const cRect& page) override;
    void CountPages(const cRect& page, DWORD& columns, DWORD& rows) override;
    void OnPrintStep(DWORD column, DWORD row, WORD& pastColumn, WORD& pastRow) override;
    void PrintPage(const cRect& clip, DWORD column, DWORD row) override;
    void OnPagePrinted(DWORD column, DWORD row) override;
    void AfterPrint() override { steps.push_back("AfterPrint"); }
    void OnPrintEnd(WORD choice, cVantorDoc* view) override;

    DWORD columns = 1;
    DWORD rows = 1;
    DWORD dataColumns = 1;
    DWORD dataRows = 1;
    std::vector<std::string> choices;
    // "C1R2" for each page drawn, in order.
    std::vector<std::string> printed;
    std::vector<std::string> shown;
    std::vector<std::string> steps;
    WORD choiceAsked = 0;
    WORD choiceEnded = 0;
    cRect area;
    // Called when a page is drawn (column, row), after it is logged.
    std::function<void(DWORD, DWORD)> onPage;

private:
    std::unique_ptr<cPane> mPane;
};

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    cVantorApp& App() { return *mApp; }
    // The document's print information, set up for the PDF printer.
    cPrintInfo& PdfInfo(cVantorDoc& document);
    // A file of the test's directory.
    std::string File(const std::string& name) const { return mDir.file(name); }
    const testkit::TempDir& Dir() const { return mDir; }

    std::unique_ptr<cResourceModule> mResources;
    std::unique_ptr<cVantorApp> mApp;
    std::unique_ptr<NoDatabase> mDatabase;
    testkit::TempDir mDir;
};

// Answers the PDF printer's file dialog with `file` (or Cancel when empty)
// and every other modal with `other` (null: OK); counts what it saw.
struct PdfAnswers {
    explicit PdfAnswers(std::string file, std::function<void(testkit::Modal&)> other = nullptr);
    int fileDialogs = 0;
    std::vector<std::string> messages;
    testkit::ModalDriver driver;
};

// The words of each page of a PDF that look like a page's place.
std::vector<std::string> PagesOf(const std::string& pdf);

} // namespace printtest
