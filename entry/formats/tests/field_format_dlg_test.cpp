// The field-format dialogs from the resource library's templates, on fields
// of a real database, driven as a user would: what each shows for a field,
// and what OK writes back into the field object.

#include "entry/formats/field_format_dlg.h"
#include "entry/tests/entry_env.h"

#include "engine/session/db_database.h"
#include "engine/session/db_session.h"
#include "layout/model/display_field.h"

#include "shell/app/vantor_app.h"

#include "platform/testkit/modal_driver.h"
#include "platform/testkit/png.h"
#include "platform/testkit/shown_text.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Sets up a database in a temporary directory with number, money, time and date fields and known
// default formats. Each case then builds its own display field with a starting kind and word, runs
// a dialog on it and compares the two words afterwards.
class FieldFormatDialog : public ::testing::Test {
public:
    void SetUp() override {
        mSession = std::make_unique<cDbSession>(mDir.file("formats.zdb").c_str());
        mSession->CreateDatabase();
        mNumber = AddField("Amount", DBTYPE_NUMBER, 3, 1);
        // A decimals value of -1 means no fixed decimals, which the number dialog has to show as
        // an unchecked 154.
        mLoose = AddField("Ratio", DBTYPE_NUMBER, -1, 0);
        mMoney = AddField("Price", DBTYPE_MONEY, 2, 1);
        mTime = AddField("Start", DBTYPE_TIME, -1, 0);
        mDate = AddField("Born", DBTYPE_DATE, -1, 0);
        DBINTLSETTINGS settings{};
        // Read first and written back whole, so only the two formats differ from the database's
        // own settings.
        Database().GetIntlSettings(&settings);
        // Both settings are 1-based: time format 3 is list entry 2 and date format 2 is entry 1,
        // the selections the list test expects.
        settings.timeFormat = 3;
        settings.dateFormat = 2;
        Database().SetIntlSettings(&settings);
    }
    void TearDown() override { mSession->CloseDatabase(); }

    // GetFieldList takes the label and format and fills in the id, which the cases later hand to
    // their display fields. An answer other than 0 is reported here, but the setup goes on.
    WORD AddField(const char* label, WORD type, signed char decimals, BYTE commas) {
        DBFIELDFORMAT format{};
        format.type = type;
        format.decimals = decimals;
        format.commas = commas;
        WORD id = 0;
        EXPECT_EQ(Database().GetFieldList(label, &format, &id), 0);
        return id;
    }
    cDbDatabase& Database() { return *mSession->GetDatabase(); }
    // The dialog borrows the field, so the caller keeps the returned pointer until it has compared
    // the words after Execute.
    std::unique_ptr<cDisplayField> Field(WORD id, WORD kind, WORD word) {
        auto field = std::make_unique<cDisplayField>(nullptr, cDrawingAttributes{},
                                                     cRect(0, 0, 100, 20), id);
        field->SetExtraWord(kind);
        field->SetFormatWord(word);
        return field;
    }
    static bool Enabled(testkit::Modal& m, int id) {
        return IsWindowEnabled(GetDlgItem(m.window(), id)) != 0;
    }
    // Answers the zero-based entry, or -1 (LB_ERR) when nothing is selected.
    static int ListSelection(testkit::Modal& m) {
        return static_cast<int>(SendMessage(GetDlgItem(m.window(), 160), LB_GETCURSEL, 0, 0));
    }
    // A click on list entry `entry`, as the list tells its dialog.
    static void ChooseEntry(testkit::Modal& m, int entry) {
        const HWND list = GetDlgItem(m.window(), 160);
        SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(entry), 0);
        // LB_SETCURSEL does not notify the parent, so the message a real click would cause is sent
        // by hand: the control's id in the low word, the code in the high word. Without it
        // ItemSelected would not run and the field would stay as stored.
        SendMessage(m.window(), WM_COMMAND, MAKEWPARAM(160, LBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(list));
    }

    entrytest::ProgramApp mProgram;
    // Declared before mSession and so destroyed after it: the session is gone before the directory
    // that holds its file.
    testkit::TempDir mDir;
    std::unique_ptr<cDbSession> mSession;
    WORD mNumber = 0, mLoose = 0, mMoney = 0, mTime = 0, mDate = 0;
};

// Each case gives the starting kind and word, what the controls must show, an optional user
// action, and the words expected after the dialog closes. All run with the common options on, so
// OK rewrites bits 14 and 15 too.
TEST_F(FieldFormatDialog, NumberDialogsShowTheFieldAndWriteTheChoice) {
    using Self = FieldFormatDialog;
    struct Case {
        const char* what;
        bool money; // the money dialog, else the number dialog
        // Points to one of the fixture's id members, read through `this` when the case runs.
        WORD Self::*field;
        WORD kind, word;
        // What the dialog shows.
        bool asStored, thousands, fixed;
        const char* decimals;
        // Compared for the number dialog only, since 155 belongs to that template.
        bool moneyFormat;
        // What the user does, then the field after OK (or Cancel).
        std::function<void(testkit::Modal&)> act;
        int result;
        WORD kindAfter, wordAfter;
    };
    // Words read by their bits. In 0x4813 the low five bits are 0x13, code 19, so 18 decimals,
    // shown as 9; 0x0800 is the separator and 0x4000 says option 156 is off. OK as stored drops
    // all but that last bit, leaving 0x4000.
    const Case cases[] = {
        {"a number without format shows the engine's decimals and separator", false, &Self::mNumber,
         0, 0, true, true, true, "3", false, nullptr, 2, 0, 0},
        {"the engine's decimals off show 2, disabled", false, &Self::mLoose, 0, 0, true, false,
         false, "2", false, nullptr, 2, 0, 0},
        {"0 decimals store code 1", false, &Self::mNumber, 0, 0, true, true, true, "3", false,
         [](testkit::Modal& m) {
             // Changing the text reaches ItemChanged, which selects "formatted". The digit 0 is
             // stored as code 1, and the separator taken from the engine adds 0x0800, giving
             // 0x0801.
             m.setItemText(158, "0");
             EXPECT_TRUE(m.isChecked(152));
         },
         2, 1, 0x0801},
        {"fixed decimals off store code 0", false, &Self::mNumber, 1, 0x0803, false, true, true,
         "2", false,
         [](testkit::Modal& m) {
             // The press unchecks 154, so code 3 becomes 0 and only the separator bit 0x0800 is
             // left of 0x0803.
             m.press(154);
             EXPECT_FALSE(Enabled(m, 158));
             EXPECT_FALSE(Enabled(m, 159));
         },
         2, 1, 0x0800},
        {"the money format on a number field is kind 2", false, &Self::mNumber, 1, 0x0004, false,
         false, true, "3", false,
         [](testkit::Modal& m) {
             // Checking 155 turns the kind from 1 to 2, and 153 adds the separator: 0x0004 becomes
             // 0x0804, with code 4 still meaning 3 decimals.
             m.press(155);
             m.press(153);
         },
         2, 2, 0x0804},
        {"a stored kind 2 checks the money format", false, &Self::mNumber, 2, 0x0001, false, false,
         true, "0", true, nullptr, 2, 2, 0x0001},
        {"a money field of kind 1 opens as stored", true, &Self::mMoney, 1, 0x0805, true, true,
         true, "2", false, nullptr, 2, 0, 0},
        {"a money field of kind 2 opens formatted", true, &Self::mMoney, 2, 0x0005, false, false,
         true, "4", false, nullptr, 2, 2, 0x0005},
        {"checking fixed decimals on a stored field formats it", true, &Self::mMoney, 0, 0, true,
         true, true, "2", false,
         [](testkit::Modal& m) {
             // The two presses uncheck and recheck the box, so the decimals end as they began, but
             // the field is now formatted. The engine's 2 decimals give code 3, and with the
             // separator 0x0803.
             m.press(154);
             m.press(154);
             EXPECT_TRUE(m.isChecked(152));
             EXPECT_FALSE(m.isChecked(151));
         },
         2, 2, 0x0803},
        {"OK as stored sets word and kind 0, the common options again", false, &Self::mNumber, 2,
         0x4813, false, true, true, "9", true, [](testkit::Modal& m) { m.press(151); }, 2, 0,
         0x4000},
        {"the common options read and write bits 14 and 15", false, &Self::mNumber, 0, 0x8000, true,
         true, true, "3", false,
         [](testkit::Modal& m) {
             // In 0x8000 bit 14 is clear, which means option 156 is on, and bit 15 is set, so 157
             // is on. Switching both off sets the first bit and clears the second: 0x4000.
             EXPECT_TRUE(m.isChecked(156));
             EXPECT_TRUE(m.isChecked(157));
             m.press(156);
             m.press(157);
         },
         2, 0, 0x4000},
        {"Cancel leaves the field", false, &Self::mNumber, 1, 0x0803, false, true, true, "2", false,
         [](testkit::Modal& m) {
             // Changes the controls only; the field is written on OK, so the Cancel that follows
             // leaves 0x0803 in place.
             m.press(151);
             m.press(3);
         },
         3, 1, 0x0803},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto field = Field(this->*c.field, c.kind, c.word);
        std::unique_ptr<cFieldOptionsDlg> dialog;
        if (c.money)
            dialog = std::make_unique<cFieldOptionsDlg31810>(&mProgram.app(), 1, field.get(),
                                                             &Database());
        else
            dialog = std::make_unique<cFieldOptionsDlg31820>(&mProgram.app(), 1, field.get(),
                                                             &Database());
        // The driver has to exist before Execute, which does not return until the callback has
        // closed the dialog.
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            EXPECT_EQ(m.isChecked(151), c.asStored);
            EXPECT_EQ(m.isChecked(152), !c.asStored);
            EXPECT_EQ(m.isChecked(153), c.thousands);
            EXPECT_EQ(m.isChecked(154), c.fixed);
            EXPECT_EQ(m.itemText(158), c.decimals);
            EXPECT_EQ(Enabled(m, 158), c.fixed);
            EXPECT_EQ(Enabled(m, 159), c.fixed);
            if (!c.money) {
                EXPECT_EQ(m.isChecked(155), c.moneyFormat);
            }
            if (c.act)
                c.act(m);
            // The Cancel case has already ended the dialog in its action, and OK must not be
            // pressed after that.
            if (!m.ended())
                m.press(2);
        });
        EXPECT_EQ(dialog->Execute(), c.result);
        EXPECT_EQ(field->GetExtraWord(), c.kindAfter);
        EXPECT_EQ(field->GetFormatWord(), c.wordAfter);
    }
}

// Validate must refuse the letter and let the same dialog be completed afterwards with a digit.
TEST_F(FieldFormatDialog, DecimalsThatAreNoDigitKeepTheDialogOpen) {
    auto field = Field(mNumber, 1, 0x0003);
    cFieldOptionsDlg31820 dialog(&mProgram.app(), 1, field.get(), &Database());
    bool stayedOpen = false;
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        m.setItemText(158, "x");
        // TypedDecimals answers -1 for "x", so HandleCommand returns before SaveFields and the
        // dialog does not end.
        m.press(2);
        stayedOpen = !m.ended();
        m.setItemText(158, "5");
        m.press(2);
    });
    EXPECT_EQ(dialog.Execute(), 2);
    EXPECT_TRUE(stayedOpen);
    // The typed 5 is stored as decimals + 1.
    EXPECT_EQ(field->GetFormatCode(), 6);
}

// Codes count from 1 and selections from 0, so a field with code 5 selects entry 4. Code 0x1F is
// 31, beyond the list: entry 0 is shown and OK then stores code 1. As stored, 0x8002 keeps only
// 0x8000, because option 157 is still checked when OK writes it back.
TEST_F(FieldFormatDialog, ListDialogsPreselectTheDatabaseDefaultOrTheFieldsFormat) {
    struct Case {
        const char* what;
        bool time;
        WORD kind, word;
        bool asStored;
        // The zero-based entry expected before the user acts.
        int selected;
        std::function<void(testkit::Modal&)> act;
        WORD kindAfter, wordAfter;
    } cases[] = {
        {"a time field without format preselects the database's default", true, 0, 0, true, 2,
         nullptr, 0, 0},
        {"a date field without format preselects the database's default", false, 0, 0, true, 1,
         nullptr, 0, 0},
        {"a time field's own format", true, 8, 0x0002, false, 1, nullptr, 8, 0x0002},
        {"a date field's own format", false, 4, 0x0005, false, 4, nullptr, 4, 0x0005},
        {"the other list's kind is not this field's format", true, 4, 0x0004, true, 2, nullptr, 0,
         0},
        {"choosing an entry formats the field", false, 0, 0, true, 1,
         [](testkit::Modal& m) {
             // The click selects "formatted" through ItemSelected, and entry 3 is written as code
             // 4 with kind 4.
             ChooseEntry(m, 3);
             EXPECT_TRUE(m.isChecked(152));
         },
         4, 0x0004},
        {"a code beyond the list shows the first entry", true, 8, 0x001F, false, 0, nullptr, 8,
         0x0001},
        {"as stored clears word and kind", true, 8, 0x8002, false, 1,
         [](testkit::Modal& m) { m.press(151); }, 0, 0x8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto field = Field(c.time ? mTime : mDate, c.kind, c.word);
        std::unique_ptr<cFieldOptionsDlg> dialog;
        if (c.time)
            dialog = std::make_unique<cFieldOptionsDlg31850>(&mProgram.app(), 1, field.get(),
                                                             &Database());
        else
            dialog = std::make_unique<cFieldOptionsDlg31860>(&mProgram.app(), 1, field.get(),
                                                             &Database());
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            EXPECT_EQ(m.isChecked(151), c.asStored);
            EXPECT_EQ(m.isChecked(152), !c.asStored);
            EXPECT_EQ(ListSelection(m), c.selected);
            // The resource holds four time formats and seven date formats. The count also shows
            // that loading stopped at the first missing string.
            EXPECT_EQ(SendMessage(GetDlgItem(m.window(), 160), LB_GETCOUNT, 0, 0), c.time ? 4 : 7);
            if (c.act)
                c.act(m);
            m.press(2);
        });
        EXPECT_EQ(dialog->Execute(), 2);
        EXPECT_EQ(field->GetExtraWord(), c.kindAfter);
        EXPECT_EQ(field->GetFormatWord(), c.wordAfter);
    }
}

// The sub-code sits in bits 12 and 13: 0x1000 is sub-code 1 and 0x2000 is 2, which this dialog
// shows as stored. In 0x9000 bit 15 is set as well, and choosing as stored keeps just that bit,
// 0x8000.
TEST_F(FieldFormatDialog, OtherFieldsAreFormattedWithSubCodeOne) {
    struct Case {
        const char* what;
        WORD kind, word;
        bool asStored;
        // The button pressed before OK, 0 for none.
        int press;
        WORD kindAfter, wordAfter;
    } cases[] = {
        {"no format", 0, 0, true, 0, 0, 0},
        {"formatted", 16, 0x1000, false, 0, 16, 0x1000},
        {"a kind without sub-code 1 shows as stored", 16, 0x2000, true, 0, 0, 0},
        {"choosing formatted", 0, 0, true, 152, 16, 0x1000},
        {"choosing as stored", 16, 0x9000, false, 151, 0, 0x8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This dialog looks only at the field's kind and word, never at its engine type, so a date
        // field serves as well as another.
        auto field = Field(mDate, c.kind, c.word);
        cFieldOptionsDlg31830 dialog(&mProgram.app(), 1, field.get(), &Database());
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            EXPECT_EQ(m.isChecked(151), c.asStored);
            if (c.press)
                m.press(c.press);
            m.press(2);
        });
        EXPECT_EQ(dialog.Execute(), 2);
        EXPECT_EQ(field->GetExtraWord(), c.kindAfter);
        EXPECT_EQ(field->GetFormatWord(), c.wordAfter);
    }
}

TEST_F(FieldFormatDialog, WithoutTheCommonOptionsTheirBitsStayAsTheyWere) {
    // 0xD000 is bits 15, 14 and 12: both option bits set, with sub-code 1. The field opens
    // formatted, SaveFields writes the same kind and sub-code again, and the disabled options add
    // nothing, so the word comes back unchanged.
    auto field = Field(mDate, 16, 0xD000);
    cFieldOptionsDlg31830 dialog(&mProgram.app(), 0, field.get(), &Database());
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        EXPECT_FALSE(Enabled(m, 156));
        EXPECT_FALSE(Enabled(m, 157));
        m.press(2);
    });
    EXPECT_EQ(dialog.Execute(), 2);
    EXPECT_EQ(field->GetFormatWord(), 0xD000);
}

// The pictures of the number and the time dialogs, for looking at them:
// each is written, shows its template's texts, and every text of its
// controls stands whole in its control.
TEST_F(FieldFormatDialog, Pictures) {
    // Closes the dialog with Cancel at the end, because Execute would otherwise not return.
    const auto look = [](testkit::Modal& m, const char* name) {
        EXPECT_FALSE(testkit::SaveWindowPng(m.window(), name).empty()) << name;
        EXPECT_GT(testkit::InkHeight(m.window()), 0) << name << " draws nothing";
        int texts = 0;
        // Visits the direct children of the dialog, which are its controls.
        for (HWND c = GetWindow(m.window(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            char text[128] = "";
            // Hidden controls and those without text, such as an empty box, have nothing that
            // could be cut.
            if (!IsWindowVisible(c) || GetWindowText(c, text, sizeof text) == 0)
                continue;
            ++texts;
            EXPECT_TRUE(testkit::ShowsWholeText(c)) << name << ": \"" << text << "\" is cut";
        }
        // At least three texts must have been looked at, so the loop cannot pass by finding
        // nothing to check.
        EXPECT_GT(texts, 2) << name << " shows its template's texts";
        m.press(3);
    };
    {
        // The block ends the first driver and dialog before the second pair is made.
        auto field = Field(mNumber, 0, 0);
        cFieldOptionsDlg31820 dialog(&mProgram.app(), 1, field.get(), &Database());
        testkit::ModalDriver driver([&](testkit::Modal& m) { look(m, "number_format_dialog"); });
        dialog.Execute();
        // The checks run inside the callback, so the count confirms that they ran, and ran once.
        EXPECT_EQ(driver.count(), 1);
    }
    auto field = Field(mTime, 0, 0);
    cFieldOptionsDlg31850 dialog(&mProgram.app(), 1, field.get(), &Database());
    testkit::ModalDriver driver([&](testkit::Modal& m) { look(m, "time_format_dialog"); });
    dialog.Execute();
    EXPECT_EQ(driver.count(), 1);
}

} // namespace
