// The preferences dialog's database page on a real database, opened by its
// command while the database is open: it lists the forms, keeps the chosen
// one in the user's settings record (only that user's), and the database
// shows it first at its next open.

#include "engine/document/database_doc.h"
#include "engine/document/tests/document_env.h"
#include "engine/session/db_form_task.h"
#include "engine/session/db_item_array.h"
#include "engine/session/db_session.h"
#include "engine/session/db_task.h"

#include "controls/lists/owner_draw_bitmap_list_box.h"
#include "foundation/core/ini_file.h"
#include "foundation/core/preferences.h"
#include "foundation/persist/persistent_string.h"
#include "foundation/persist/value_types.h"
#include "shell/app/prefs_dialog.h"
#include "shell/app/prefs_page.h"
#include "shell/app/vantor_app.h"
#include "shell/shell_ids.h"

#include "platform/ostrel/visual/edit_text.h"
#include "platform/ostrel/visual/list_box.h"
#include "platform/ostrel/visual/template_pane.h"
#include "platform/testkit/input.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/permissions_hold.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The lookup goes through the dialog's current page, so the page holding the control must already
// be showing. A missing page, a page without its pane, an unknown id and a control of another
// class all end in the same exception, which lets callers use the reference without a null check.
template <class Control> Control& PageItem(cPrefsDlg& dialog, WORD id) {
    cPrefsPage* page = dialog.GetCurrentPage();
    auto* control =
        page && page->GetPane() ? dynamic_cast<Control*>(page->GetPane()->GetItem(id)) : nullptr;
    if (!control)
        throw std::runtime_error("no control " + std::to_string(id) + " on the page shown");
    return *control;
}

// The user's choice of entry `index`: the list's selection moves and its
// parent hears of it, as from a click.
void ChooseListEntry(cListBox& list, int index) {
    list.SetSelection(index);
    // Windows sends no LBN_SELCHANGE for a selection set from code, so the notification is built
    // by hand: control id in the low word, notification code in the high word, list handle in
    // lParam.
    SendMessage(GetParent(list.GetHandle()), WM_COMMAND,
                MAKEWPARAM(GetDlgCtrlID(list.GetHandle()), LBN_SELCHANGE),
                reinterpret_cast<LPARAM>(list.GetHandle()));
}

void ShowDatabasePage(cPrefsDlg& dialog) {
    // The database page is picked by position, index 2 in the page list, and clicked at the centre
    // of its row. A change in the order of the pages has to be followed here.
    const cRect r = dialog.GetPageList()->GetItemRect(2);
    testkit::Click(dialog.GetPageList()->GetHandle(), (r.left + r.right) / 2,
                   (r.top + r.bottom) / 2);
}

// Builds a database with two forms and one settings record before each test. The tests change it
// through a document and the dialog, then close the document and read the file back in a separate
// session, so they check what was stored and not what is held in memory.
class PrefsDatabasePage : public ::testing::Test {
protected:
    void SetUp() override {
        StoredObjectsStartup();
        ValueTypesStartup();
        mProgram = std::make_unique<doctest::ProgramApp>();
        mFile = mDir.file("prefs.zdb");
        cDbSession maker(mFile.c_str());
        maker.CreateDatabase();
        for (const char* name : {"Entry", "Other"}) {
            cDbFormTask form(&maker);
            form.SetLayout(std::make_unique<cPersistentString>(name));
            ASSERT_EQ(form.StoreEntry(name, 0, 0), 0);
            // Kept in storing order, which is also the list's order: mForms[0] is Entry at list
            // index 0, mForms[1] is Other at index 1.
            mForms.push_back(form.GetRecord().number);
        }
        // CLERK starts with the second form; ANN has no record.
        cDbItemArray settings(&maker, kBlockSettings);
        std::vector<BYTE> record = settings.FetchRecord("CLERK", 1);
        // The first form's number takes bytes 24 and 25, low byte first: 258 (0x0102) would be
        // stored as 2, then 1. StartFormOf reads it back the same way.
        record[24] = static_cast<BYTE>(mForms[1]);
        record[25] = static_cast<BYTE>(mForms[1] >> 8);
        settings.StoreRecord(record.data(), record.size());
        maker.CloseDatabase();
    }

    // The first form in `user`'s settings record.
    WORD StartFormOf(const char* user) {
        cDbSession reader(mFile.c_str());
        EXPECT_EQ(reader.OpenDatabase(), 0);
        cDbItemArray settings(&reader, kBlockSettings);
        const std::vector<BYTE> record = settings.FetchRecord(user, 0);
        reader.CloseDatabase();
        // A result of 0 can mean a record that names no form or, as the ANN case of the unwritable
        // profile expects, a user with no record. SettingsRecords is needed to tell the two apart.
        return static_cast<WORD>(record[24] | (record[25] << 8));
    }

    // How many records the settings block holds.
    WORD SettingsRecords() {
        cDbSession reader(mFile.c_str());
        EXPECT_EQ(reader.OpenDatabase(), 0);
        cDbItemArray settings(&reader, kBlockSettings);
        settings.LoadBlock(0);
        DWORD size = 0;
        const auto* data = static_cast<const BYTE*>(settings.LockData(&size));
        // The count is the word at offset 2, low byte first, so bytes 2 and 0 give 2. A block that
        // is absent or shorter than four bytes counts as no records.
        const WORD count = data && size >= 4 ? static_cast<WORD>(data[2] | (data[3] << 8)) : 0;
        settings.UnlockData();
        reader.CloseDatabase();
        return count;
    }

    bool OpenAs(cDatabaseDoc& doc, const char* user) {
        (*mProgram)->GetPreferences()->SetDefaultUserID(cString(user));
        const cString name(mFile);
        return doc.Open(&name) == 1;
    }

    // Edit > Preferences with `handler` as the user, on the database page.
    void RunPreferences(const std::function<void(cPrefsDlg&, testkit::Modal&)>& handler) {
        // DoCommand returns only when the dialog has ended, so the driver does the work from
        // inside it. It is called for each modal window: a message box raised by a press in
        // `handler` comes back here, is counted and answered with OK, while the dialog itself goes
        // to `handler`, which must end it.
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            if (modal.kind() == testkit::Modal::Kind::MessageBox) {
                ++mBoxes;
                modal.press(IDOK);
                return;
            }
            auto* dialog =
                dynamic_cast<cPrefsDlg*>(cVisual::FromHandle(modal.window())->GetDirector());
            ASSERT_NE(dialog, nullptr);
            ShowDatabasePage(*dialog);
            handler(*dialog, modal);
        });
        (*mProgram)->DoCommand(kCmdPreferences, 0, 0, 0);
        EXPECT_EQ(driver.unanswered(), 0);
    }

    // Declared before mProgram and so destroyed after it: the directory outlasts the program that
    // uses its files.
    testkit::TempDir mDir;
    std::string mFile;
    std::vector<WORD> mForms;
    std::unique_ptr<doctest::ProgramApp> mProgram;
    int mBoxes = 0; // message boxes shown while the dialog ran
};

} // namespace

// Entry is selected on screen although nothing is stored for ANN. Pressing OK without a choice
// must not turn that displayed selection into mForms[0].
TEST_F(PrefsDatabasePage, ListsTheFormsAndKeepsTheFirstFormOfARecordThatNamesNone) {
    cDatabaseDoc doc(&mProgram->app());
    ASSERT_TRUE(OpenAs(doc, "ANN"));
    RunPreferences([&](cPrefsDlg& dialog, testkit::Modal& modal) {
        auto& forms = PageItem<cListBox>(dialog, kIdFormList);
        EXPECT_TRUE(IsWindowEnabled(forms.GetHandle()));
        ASSERT_EQ(forms.GetCount(), 2);
        EXPECT_EQ(forms.GetItemText(0).Str(), "Entry");
        EXPECT_EQ(forms.GetItemText(1).Str(), "Other");
        EXPECT_EQ(forms.GetSelection(), 0) << "a record naming no form selects the first";
        modal.press(kCommandOK);
    });
    doc.Close(0, 1);
    EXPECT_EQ(StartFormOf("ANN"), 0) << "stored as 0 again";
    EXPECT_EQ(StartFormOf("CLERK"), mForms[1]);
}

TEST_F(PrefsDatabasePage, TheChosenFormIsKeptForTheUserAndShownFirstAtTheNextOpen) {
    {
        // The inner scope destroys the first document before the second one opens, so the form
        // shown then can only come from the file.
        cDatabaseDoc doc(&mProgram->app());
        ASSERT_TRUE(OpenAs(doc, "ANN"));
        RunPreferences([&](cPrefsDlg& dialog, testkit::Modal& modal) {
            ChooseListEntry(PageItem<cListBox>(dialog, kIdFormList), 1);
            modal.press(kCommandOK);
        });
        doc.Close(0, 1);
    }
    EXPECT_EQ(StartFormOf("ANN"), mForms[1]);
    cDatabaseDoc doc(&mProgram->app());
    ASSERT_TRUE(OpenAs(doc, "ANN"));
    ASSERT_TRUE(doc.GetFormTask());
    EXPECT_STREQ(doc.GetFormTask()->GetRecord().name, "Other");
    doc.Close(0, 1);
}

TEST_F(PrefsDatabasePage, ChangingTheUserStoresTheFormInTheNewUsersRecordOnly) {
    cDatabaseDoc doc(&mProgram->app());
    ASSERT_TRUE(OpenAs(doc, "CLERK"));
    RunPreferences([&](cPrefsDlg& dialog, testkit::Modal& modal) {
        auto& forms = PageItem<cListBox>(dialog, kIdFormList);
        EXPECT_EQ(forms.GetSelection(), 1) << "CLERK's form is selected";
        ChooseListEntry(forms, 0);
        // The user is changed after the form is chosen, in the same run of the dialog. The name in
        // force at OK decides whose record gets the form, though the database was opened as CLERK.
        PageItem<cEditText>(dialog, kIdUserIdEdit).SetText(cString("BOB"));
        modal.press(kCommandOK);
    });
    doc.Close(0, 1);
    EXPECT_EQ(StartFormOf("BOB"), mForms[0]);
    EXPECT_EQ(StartFormOf("CLERK"), mForms[1]) << "the old user's record is not changed";
    cString user;
    (*mProgram)->GetPreferences()->GetDefaultUserID(user);
    EXPECT_EQ(user.Str(), "BOB");
}

// The profile cannot be written (its directory is read-only): the failure is
// told, the dialog stays, and the settings record the page stored is put
// back: a record made for a user who had none, or a form changed.
TEST_F(PrefsDatabasePage, AProfileThatCannotBeWrittenPutsTheSettingsRecordBack) {
    // Each choice differs from what was stored, so a record left as the page wrote it would show:
    // ANN would read mForms[1] instead of 0, CLERK mForms[0] instead of mForms[1].
    const struct {
        const char* user;
        int chosen; // the list entry chosen
        WORD before;
    } cases[] = {
        {"ANN", 1, 0},
        {"CLERK", 0, mForms[1]},
    };
    const std::filesystem::path directory =
        std::filesystem::path((*mProgram)->GetIniFile()->GetFullPath().Str()).parent_path();
    for (const auto& c : cases) {
        const WORD records = SettingsRecords();
        cDatabaseDoc doc(&mProgram->app());
        ASSERT_TRUE(OpenAs(doc, c.user)) << c.user;
        mBoxes = 0;
        // Mode 0555 takes away the right to create, rename or remove files in the directory. It is
        // set after the database is open and lifted before it closes, so only the dialog runs
        // under it.
        ASSERT_EQ(chmod(directory.c_str(), 0555), 0);
        {
            testkit::PermissionsHold hold;
            RunPreferences([&](cPrefsDlg& dialog, testkit::Modal& modal) {
                ChooseListEntry(PageItem<cListBox>(dialog, kIdFormList), c.chosen);
                modal.press(kCommandOK);
                // The box is raised and answered within the press above, so the count is already
                // final here.
                EXPECT_EQ(mBoxes, 1) << c.user << ": the failure is told";
                EXPECT_FALSE(modal.ended()) << c.user << ": the dialog stays open";
                // The failed OK left the dialog running; without this Cancel, RunPreferences would
                // not return.
                modal.press(kCommandCancel);
            });
        }
        chmod(directory.c_str(), 0755);
        doc.Close(0, 1);
        EXPECT_EQ(StartFormOf(c.user), c.before) << c.user;
        EXPECT_EQ(SettingsRecords(), records) << c.user << ": no record is left made";
    }
    EXPECT_EQ(StartFormOf("CLERK"), mForms[1]);
}
