// The format settings of a database through the Format Settings dialog,
// chosen from the Structure menu and worked with the mouse and the keys on
// a real database; what it stores is read back with dbprobe: the settings'
// bytes (those it has no control for kept byte for byte), the forms the
// records show, the help display, and the default forms the format page
// names.

#include "structure/document/structure_mode.h"
#include "structure/grid/field_grid.h"
#include "structure/structure_ids.h"
#include "structure/tests/structure_env.h"

#include "engine/document/database_doc.h"
#include "engine/session/db_database.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/visual/dialog.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/png.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using structtest::ClickItem;
using structtest::ClickListEntry;
using structtest::GroupText;
using structtest::Probe;

namespace {

// Makes a small database with dbprobe for each test, works the Format Settings dialog on it inside
// the program, and reads the file back with dbprobe. Run leaves what it saw in `boxes`, `ended`
// and `help`; its OpenDatabase is a local, gone by the time a test probes the file. A later Run
// overwrites `ended` and `help`, while `boxes` keeps growing through one test.
class FormatSettings : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test works on a database that was
    // not made.
    void SetUp() override {
        ASSERT_EQ(Probe({"create", file, "Price:money,Day:date,At:time"}).code, 0);
        ASSERT_EQ(Probe({"add", file}, "1234.5\t12/27/2026\t13:05\n").code, 0);
    }
    // The settings' bytes, as dbprobe shows them.
    std::string Bytes() { return Line(Probe({"settings", file}).out, "bytes"); }
    // Gives the rest of the line after `key` and a tab, or "" when the key is not there:
    // "bytes\t24 00\n" with "bytes" starts at 6 and gives "24 00". The tab keeps "date" from
    // matching a "date format" line. On a last line without a newline the count is too large and
    // substr cuts it to the end.
    static std::string Line(const std::string& out, const std::string& key) {
        const std::size_t at = out.find(key + "\t");
        if (at == std::string::npos)
            return "";
        const std::size_t from = at + key.size() + 1;
        return out.substr(from, out.find('\n', from) - from);
    }
    // Sets the settings before the mode is entered, then runs the dialog
    // from the menu: `work` works it; anything left open is cancelled.
    void Run(const std::function<void(DBINTLSETTINGS&)>& before,
             const std::function<void(HWND)>& work) {
        structtest::OpenDatabase open(app, file);
        DBINTLSETTINGS settings{};
        cDbDatabase& db = *open.doc().GetSession()->GetDatabase();
        // The settings are read first and written back whole, so `before` changes just the members
        // it names; an empty `before` writes back what was there.
        db.GetIntlSettings(&settings);
        before(settings);
        db.SetIntlSettings(&settings);
        ASSERT_NE(open.EnterStructureMode(), nullptr);
        int dialogs = 0;
        // Called for the dialog and for message boxes alike. A box is answered No and recorded, so
        // an unexpected one shows up in `boxes` instead of blocking the run.
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            if (modal.kind() == testkit::Modal::Kind::MessageBox) {
                boxes.push_back(modal.text());
                modal.press(IDNO);
                return;
            }
            ++dialogs;
            EXPECT_EQ(modal.caption(), "Format Settings");
            work(modal.window());
            // Taken before the Cancel below, which would end the dialog itself and hide whether
            // the click made by `work` had done so.
            ended = modal.ended();
            if (!ended)
                modal.press(kCommandCancel);
        });
        ASSERT_TRUE(structtest::ChooseMenu(app.app(), "&Structure", "&Format Settings..."));
        EXPECT_EQ(dialogs, 1);
        // Read while the database is still open, as `db` belongs to the session of the local
        // `open`.
        help = db.Op1155();
    }

    structtest::ProgramApp app;
    testkit::TempDir dir;
    // Its initializer uses `dir`, so it must stay declared after it: members are initialized in
    // the order of declaration.
    std::string file = dir.file("formats.zdb");
    std::vector<std::string> boxes;
    // Whether the dialog had ended when its work was done: a click on OK or
    // Cancel ends it at once.
    bool ended = false;
    // The start value 9 differs from the 1 a test expects, so a Run that returns early cannot pass
    // for a changed help display.
    WORD help = 9;
};

// Nothing but OK is clicked, so whatever differs afterwards was changed by the dialog's own
// loading and storing.
TEST_F(FormatSettings, BytesWithoutControlsAndAStoredDateOrderSurviveOk) {
    bool shownAsYearFirst = false;
    Run(
        [](DBINTLSETTINGS& s) {
            s.dateOrder = 3;
            s.decimalSeparator = ';';
            s.thousandsSeparator = '_';
            s.dateSeparator = '-';
            s.fullYear = 0;
            s.clock24 = 0;
            s.timeSeparator = '.';
        },
        [&](HWND dialog) {
            // Read before OK is clicked, since that click closes the dialog.
            shownAsYearFirst = SendMessage(GetDlgItem(dialog, 102), BM_GETCHECK, 0, 0) == 1 &&
                               SendMessage(GetDlgItem(dialog, 100), BM_GETCHECK, 0, 0) == 0;
            ClickItem(dialog, kCommandOK);
        });
    EXPECT_TRUE(shownAsYearFirst) << "a stored date order 3 shows button 102";
    EXPECT_TRUE(ended) << "OK clicked closes the dialog at once";
    // 3B, 5F, 2D and 2E are the ASCII codes of the ';', '_', '-' and '.' set above; OK has to hand
    // them back untouched.
    EXPECT_EQ(Bytes(), "24 00 00 00 00 00 01 02 03 3B 5F 2D 03 00 00 2E 01 01");
    EXPECT_TRUE(boxes.empty());
}

// Seven rounds cover the seven date forms; the time entry is i % 4, so the four time forms are all
// used by round 3 and the first three come again.
TEST_F(FormatSettings, EveryDefaultFormOfDatesAndTimesGoesThroughItsByte) {
    const int dates = 7, times = 4;
    for (int i = 0; i < dates; ++i) {
        SCOPED_TRACE(i);
        std::vector<std::string> dateList, timeList;
        Run([](DBINTLSETTINGS&) {},
            [&](HWND dialog) {
                dateList = structtest::ListEntries(dialog, kDateFormatList);
                timeList = structtest::ListEntries(dialog, kTimeFormatList);
                ClickListEntry(dialog, kDateFormatList, i);
                ClickListEntry(dialog, kTimeFormatList, i % times);
                ClickItem(dialog, kCommandOK);
            });
        // The sizes are asserted before dateList[i] is read, so a short list ends the test instead
        // of being indexed past its end.
        ASSERT_EQ(dateList.size(), static_cast<std::size_t>(dates));
        ASSERT_EQ(timeList.size(), static_cast<std::size_t>(times));
        EXPECT_EQ(dateList[i], GroupText(kGroupDateFormats, i));
        const structtest::ProbeResult shown = Probe({"settings", file});
        // List entries count from 0, the stored forms from 1: round 5 clicks date entry 5 and time
        // entry 1, and dbprobe shows 6 and 2.
        EXPECT_EQ(Line(shown.out, "date format"), std::to_string(i + 1));
        EXPECT_EQ(Line(shown.out, "time format"), std::to_string(i % times + 1));
        // Shown again, the dialog selects what it stored.
        int dateShown = -1, timeShown = -1;
        // This work only reads the selections; Run then cancels the dialog. The -1 above matches
        // no round if the work never ran.
        Run([](DBINTLSETTINGS&) {},
            [&](HWND dialog) {
                dateShown = structtest::ListSelection(dialog, kDateFormatList);
                timeShown = structtest::ListSelection(dialog, kTimeFormatList);
            });
        EXPECT_EQ(dateShown, i);
        EXPECT_EQ(timeShown, i % times);
    }
}

TEST_F(FormatSettings, MoneyAndDatesShowInTheNewFormsAndTheHelpDisplayChanges) {
    std::string typed;
    Run([](DBINTLSETTINGS&) {},
        [&](HWND dialog) {
            // The symbol takes at most five characters.
            structtest::TypeInto(dialog, kSettingsEdit, "EURO$X");
            // Larger than the six characters typed, so a sixth one let through would be seen as
            // "EURO$X" and not be cut off here.
            char text[16] = {};
            GetDlgItemText(dialog, kSettingsEdit, text, sizeof text);
            typed = text;
            ClickItem(dialog, 121);                         // after the amount
            ClickItem(dialog, kCurrencySpaceBox);           // with a blank
            ClickListEntry(dialog, kCurrencyPlacesList, 1); // 1 place
            ClickItem(dialog, 101);                         // day, month, year
            ClickItem(dialog, 141);                         // help in a window
            testkit::SaveWindowPng(dialog, "structure_format_settings");
            ClickItem(dialog, kCommandOK);
        });
    EXPECT_EQ(typed, "EURO$");
    EXPECT_TRUE(ended);
    EXPECT_EQ(help, 1) << "the help display";
    const structtest::ProbeResult settings = Probe({"settings", file});
    EXPECT_EQ(Line(settings.out, "money"), "1,234.5 EURO$");
    EXPECT_EQ(Line(settings.out, "date"), "27/12/2026");
    const structtest::ProbeResult dump = Probe({"dump", file});
    // The record's amount comes with the new symbol and one place but, unlike the sample in the
    // settings, without the thousands separator.
    EXPECT_EQ(dump.out, "Price\tDay\tAt\n1234.5 EURO$\t27/12/2026\t13:05\n") << dump.err;

    // Cancel changes nothing.
    const std::string before = Bytes();
    Run([](DBINTLSETTINGS&) {},
        [&](HWND dialog) {
            ClickItem(dialog, 120);
            ClickItem(dialog, 140);
            ClickItem(dialog, kCommandCancel);
        });
    EXPECT_TRUE(ended) << "Cancel clicked closes the dialog at once";
    EXPECT_EQ(Bytes(), before);
    // Read anew from the database by the second Run, so it shows that Cancel left the help display
    // alone too.
    EXPECT_EQ(help, 1);
}

TEST_F(FormatSettings, ADateFieldsFormatPageNamesTheDefaultForm) {
    Run([](DBINTLSETTINGS&) {},
        [&](HWND dialog) {
            ClickListEntry(dialog, kDateFormatList, 2);
            ClickListEntry(dialog, kTimeFormatList, 3);
            ClickItem(dialog, kCommandOK);
        });
    // Opened anew after Run has returned, so the page can name the chosen forms only from what was
    // stored.
    structtest::OpenDatabase open(app, file);
    cStructureModeDoc* mode = open.EnterStructureMode();
    ASSERT_NE(mode, nullptr);
    std::vector<std::string> named;
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        structtest::SelectLine(modal, "Day");
        named.push_back(modal.itemText(200));
        structtest::SelectLine(modal, "At");
        named.push_back(modal.itemText(200));
        modal.press(kCommandCancel);
    });
    // Column 2 of row 0, the Price field, opens the format page; the driver then goes to Day and
    // At itself. EditCell returns after the page is closed, so `named` is filled by the next line.
    mode->GetGrid()->EditCell(2, 0);
    EXPECT_EQ(named, (std::vector<std::string>{GroupText(kGroupDateFormats, 2),
                                               GroupText(kGroupTimeFormats, 3)}));
}

} // namespace
