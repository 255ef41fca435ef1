// The database's default date and time formats, chosen in Structure >
// Format Settings as a user chooses them, are the forms in which record
// entry shows dates and times: in the form's fields and in the table's
// cells, and in what dbprobe dump prints.
#include "zvwin/tests/program_on_file.h"

#include "entry/mode/add_edit_table_view.h"

#include "engine/session/db_database.h"

#include "platform/ostrel/visual/dialog.h"
#include "platform/testkit/input.h"
#include "platform/testkit/menus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A throwaway database with one record is built by the command-line probe, then opened in the real
// program and driven through its menus. The fixture's helpers look up the current mode document,
// fields and table on every call, so they follow the switch into structure mode and back. The test
// reads the form before and after the change, then the table, and ends by reading the file through
// the probe once the program has closed.
constexpr int kDateFormats = 110;
constexpr int kTimeFormats = 111;

class DefaultFormats : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        programtest::Probe("create '" + mFile + "' Name:text,Born:date,Start:time");
        // The doubled backslashes hand the probe a literal \t and \n, two characters each, instead
        // of a real tab and newline.
        programtest::Probe("add '" + mFile + "'", "Ann\\t12/31/1999\\t13:45\\n");
    }
    void TearDown() override {
        // Null when setup or the test stopped before the program was created; teardown runs even
        // then.
        if (mProgram)
            programtest::CloseProgram(mProgram);
    }

    HWND Frame() { return mProgram->GetApplication()->GetMainFrame()->GetHandle(); }
    // A failed ASSERT leaves only this helper, so the test itself goes on after it.
    void Choose(const std::string& title, const std::string& item) {
        ASSERT_TRUE(testkit::OpenMenu(Frame(), title)) << title;
        ASSERT_TRUE(testkit::ClickMenuItem(item)) << item;
        testkit::CloseMenus();
        testkit::Pump();
    }
    cAddEditModeDoc* Mode() {
        cAddEditDocMgr* manager = programtest::AddEditManager(*mProgram);
        return manager ? manager->GetWorkDocument() : nullptr;
    }
    WORD Field(const char* label) { return Mode()->GetContext()->GetDatabase()->FindField(label); }
    // What the form's field shows, and the table's cell of the first row.
    std::string FormText(const char* label) {
        cString text;
        programtest::View(*Mode()).GetFieldValueText(Field(label), text);
        return text.Str();
    }
    std::string CellText(const char* label) {
        cAddEditTableView* table = programtest::ShownTable(*Mode());
        // A marker instead of a null dereference: the comparison fails with a readable text.
        if (!table)
            return "<no table>";
        cString text;
        table->GetCellText(0, Field(label), text);
        return text.Str();
    }

    // Order matters: mFile is built from mDir, and mProgram, declared last, is destroyed before
    // the directory.
    testkit::TempDir mDir;
    std::string mFile = mDir.file("People.zdb");
    std::unique_ptr<cFrontEndProgram> mProgram;
};

} // namespace

TEST_F(DefaultFormats, FormatSettingsChangeHowDatesAndTimesAreShown) {
    mProgram = std::make_unique<cFrontEndProgram>(std::vector<std::string>{mFile});
    ASSERT_TRUE(mProgram->Start());
    testkit::Pump();
    ASSERT_NE(Mode(), nullptr);
    EXPECT_EQ(FormText("Born"), "12/31/1999");
    EXPECT_EQ(FormText("Start"), "13:45");

    Choose("&Mode", "Change &Structure");
    bool chosen = false;
    {
        // The driver must exist before the menu click, because the dialog is answered while Choose
        // is still running.
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            EXPECT_EQ(m.caption(), "Format Settings");
            EXPECT_TRUE(testkit::ClickListRow(GetDlgItem(m.window(), kDateFormats),
                                              "Friday, December 31, 1999"));
            EXPECT_TRUE(testkit::ClickListRow(GetDlgItem(m.window(), kTimeFormats), "1:45 PM"));
            testkit::ClickItem(m.window(), kCommandOK);
            // Stays false if the dialog never opens, so the assertion below covers that too.
            chosen = m.ended();
        });
        Choose("&Structure", "&Format Settings...");
    }
    ASSERT_TRUE(chosen) << "OK did not close the dialog";
    Choose("&Mode", "&Add and Edit Records");
    ASSERT_NE(Mode(), nullptr);

    EXPECT_EQ(FormText("Born"), "Friday, December 31, 1999");
    EXPECT_EQ(FormText("Start"), "1:45 PM");
    Choose("&Records", "&Table View");
    EXPECT_EQ(CellText("Born"), "Friday, December 31, 1999");
    EXPECT_EQ(CellText("Start"), "1:45 PM");
    programtest::CloseProgram(mProgram);
    EXPECT_EQ(programtest::Probe("dump '" + mFile + "'"),
              "Name\tBorn\tStart\nAnn\tFriday, December 31, 1999\t1:45 PM\n");
    // What is typed keeps its form: the record reads back as typed.
    programtest::Probe("add '" + mFile + "'", "Bob\\t01/02/2003\\t09:05\\n");
    // Input is still read month first, in 24-hour time: 01/02/2003 becomes January 2 and 09:05
    // becomes 9:05 AM. A search is enough, as Ann's row is in the dump too.
    EXPECT_NE(programtest::Probe("dump '" + mFile + "'")
                  .find("Bob\tThursday, January 2, 2003\t9:05 AM\n"),
              std::string::npos);
}
