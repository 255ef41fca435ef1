// The new- and open-database dialogs driven as a user would: the typed name
// is completed with the database extension (in any letter case), and a wrong
// extension, a name that exists, a missing database or a missing index file
// is refused with its message while the dialog stays up.
#include "engine/document/new_database_dialog.h"
#include "engine/document/open_database_dialog.h"
#include "engine/document/tests/document_env.h"

#include "platform/testkit/modal_driver.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Runs the two database file dialogs under a modal driver and checks what each one answers, what
// it leaves in the caller's path and which message boxes it raises. The driver is called for the
// dialog and again for a box raised while the dialog handles OK. Every table row builds its own
// path and dialog, so nothing carries over from one row to the next. An accepted name answers 2
// and a cancelled dialog 3, so a refused name shows as 3 together with one recorded box.
struct DialogRun {
    WORD result = 0;
    std::vector<std::string> boxes;
    std::string path;
};

// Types `name`; after a refusal cancels, so that a refused name ends the run.
template <class Dialog>
DialogRun Drive(Dialog& dialog, cFilePath& path, const std::string& name, int answer = IDOK) {
    DialogRun run;
    // Entered a second time while the press of IDOK below is still running: for "Sales" in the
    // new-database dialog that press raises the "already exists" box, which is recorded and
    // answered here before the outer call goes on.
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        if (modal.kind() == testkit::Modal::Kind::MessageBox) {
            run.boxes.push_back(modal.text());
            modal.press(answer);
            return;
        }
        modal.setItemText(edt1, name);
        modal.press(IDOK);
        // An accepted name has already ended the dialog at this point; a refused one leaves it up,
        // and without the cancel Open would not return.
        if (!modal.ended())
            modal.press(IDCANCEL);
    });
    run.result = dialog.Open();
    // Read after Open has returned, because an accepted name reaches the caller through the path
    // object the dialog was constructed with.
    run.path = path.GetFullPath().Str();
    return run;
}

cFileFilter Filter() {
    cFileFilter filter;
    filter.Append(cFileType(cString("Databases"), cString("*.zdb")));
    return filter;
}

class DatabaseDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        doctest::UseResources();
        mDir.write("Sales.zdb", "x");
        mDir.write("Sales.zdx", "x");
        // Has no NoIndex.zdx beside it, which is what the missing-index row of the open dialog
        // depends on.
        mDir.write("NoIndex.zdb", "x");
    }
    // The wildcard path makes the temporary directory the starting point, so a name typed without
    // a directory is looked up among the files written above.
    cFilePath Start() const { return cFilePath(cString(mDir.path().string() + "/*.zdb")); }
    testkit::TempDir mDir;
};

TEST_F(DatabaseDialogs, NewDatabaseCompletesAndRefuses) {
    struct Case {
        std::string typed;
        WORD result;
        std::string path;    // expected caller path on OK
        std::string boxPart; // part of the one refusal message, empty for none
    };
    // The existence check works on the completed name: "Sales" becomes "Sales.zdb", which SetUp
    // wrote, and is refused. "Upper.ZDB" already has the extension, so nothing is appended and its
    // letters stay as typed.
    const std::vector<Case> cases = {
        {"My Data", 2, "My Data.zdb", ""},
        {"Upper.ZDB", 2, "Upper.ZDB", ""},
        {"notes.txt", 3, "", "extension .zdb"},
        {"Sales", 3, "", "Sales.zdb already exists"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        cFilePath path = Start();
        cNewDatabaseDialog dialog(nullptr, path, Filter());
        const DialogRun run = Drive(dialog, path, c.typed);
        EXPECT_EQ(run.result, c.result);
        if (c.result == 2) {
            EXPECT_EQ(run.path, mDir.file(c.path));
        }
        if (c.boxPart.empty()) {
            EXPECT_TRUE(run.boxes.empty());
        } else {
            ASSERT_EQ(run.boxes.size(), 1u);
            EXPECT_NE(run.boxes[0].find(c.boxPart), std::string::npos) << run.boxes[0];
        }
    }
}

TEST_F(DatabaseDialogs, OpenDatabaseChecksTheFilesAndSetsFound) {
    struct Case {
        std::string typed;
        WORD mustExist;
        int answer;
        WORD result;
        WORD found;
        std::string boxPart;
    };
    // With mustExist 0 a missing database is a question and not a refusal: IDYES accepts the name
    // with found 0, while IDNO leaves the dialog up, so Drive cancels it and the result is 3.
    const std::vector<Case> cases = {
        {"Sales", 1, IDOK, 2, 1, ""},
        {"sales", 1, IDOK, 3, 0, "sales.zdb cannot be found"}, // names keep their case
        {"Sales.ZDB", 1, IDOK, 2, 1, ""},
        {"NoIndex", 1, IDOK, 3, 0, "NoIndex.zdx"},
        {"Missing", 1, IDOK, 3, 0, "Missing.zdb cannot be found"},
        {"Missing", 0, IDYES, 2, 0, "Missing.zdb does not exist"},
        {"Missing", 0, IDNO, 3, 0, "Missing.zdb does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        cFilePath path = Start();
        cOpenDatabaseDialog dialog(nullptr, path, Filter(), c.mustExist, 1);
        const DialogRun run = Drive(dialog, path, c.typed, c.answer);
        EXPECT_EQ(run.result, c.result);
        if (c.result == 2) {
            EXPECT_EQ(dialog.GetFound(), c.found);
            EXPECT_EQ(run.path, dialog.GetFullPath().Str());
        }
        if (c.boxPart.empty()) {
            EXPECT_TRUE(run.boxes.empty());
        } else {
            ASSERT_EQ(run.boxes.size(), 1u);
            EXPECT_NE(run.boxes[0].find(c.boxPart), std::string::npos) << run.boxes[0];
        }
    }
    // One row accepted this name with IDYES; accepting it must not create the file.
    EXPECT_FALSE(std::filesystem::exists(mDir.path() / "Missing.zdb"));
}

} // namespace

TEST_F(DatabaseDialogs, TheHelpButtonShowsEachDialogsHelpTopicAndTheDialogStays) {
    cFileFilter filter = Filter();
    struct Case {
        const char* dialog;
        std::function<WORD(cFilePath&)> run;
        DWORD context;
    } cases[] = {
        {"new database",
         [&](cFilePath& path) {
             cNewDatabaseDialog dialog(nullptr, path, filter);
             return dialog.Open();
         },
         31500},
        {"open database",
         [&](cFilePath& path) {
             cOpenDatabaseDialog dialog(nullptr, path, filter, 1, 1);
             return dialog.Open();
         },
         31510},
    };
    for (const Case& c : cases) {
        std::vector<std::string> boxes;
        bool stayed = false;
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            if (modal.kind() == testkit::Modal::Kind::MessageBox) {
                boxes.push_back(modal.text());
                modal.press(IDOK);
                return;
            }
            modal.press(pshHelp);
            // Noted before the cancel below, which ends the dialog either way and would hide that
            // Help had ended it too early.
            stayed = !modal.ended();
            modal.press(IDCANCEL);
        });
        cFilePath path = Start();
        EXPECT_EQ(c.run(path), 3) << c.dialog;
        EXPECT_TRUE(stayed) << c.dialog;
        ASSERT_EQ(boxes.size(), 1u) << c.dialog;
        EXPECT_NE(boxes[0].find("\"ZVWin.hlp\""), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find("topic " + std::to_string(c.context)), std::string::npos)
            << boxes[0];
    }
}
