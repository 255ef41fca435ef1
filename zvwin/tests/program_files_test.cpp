// A database whose name code page 1252 cannot hold, worked with as a user
// does in the real program: made through File > New, closed through File >
// Close, opened again from the recently used files of the File menu and from
// the command line of another start, the frame's caption naming it each time
// and the program's INI file keeping the name in UTF-8. A create the engine
// cannot finish says why and leaves no file, so that the same name can be
// made at once when the cause has gone. An open that fails, whatever the
// file is, says why.
#include "zvwin/front_end_program.h"

#include "engine/session/db_session.h"

#include "foundation/core/ini_file.h"
#include "foundation/core/preferences.h"
#include "shell/app/main_frame.h"
#include "shell/app/vantor_app.h"

#include "platform/ostrel/resource_module.h"
#include "platform/testkit/menus.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/pump.h"
#include "platform/testkit/shown_text.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/codepage.h"
#include "platform/win/file_names.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// "Łódź Straße": Ł and ź have no byte in code page 1252.
const std::string kName = "\xc5\x81\xc3\xb3"
                          "d\xc5\xba Stra\xc3\x9f"
                          "e";

class ProgramFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        const cResourceModule resources(cString("ZVWinRes.dll"));
        cIniFile ini;
        mIni = ini.GetFullPath().Str();
        // A first start: no recent files and no frame place of an earlier
        // run; the file dialogs start in the test's folder.
        fs::remove(mIni);
        cPreferences preferences(resources, ini);
        preferences.SetDefaultPath(cFilePath(cString(mDir.path().string() + "/")));
        preferences.Write();
    }
    void TearDown() override {
        testkit::CloseMenus();
        mProgram.reset();
        fs::remove(mIni);
    }
    void Start(std::vector<std::string> arguments = {}) {
        mProgram = std::make_unique<cFrontEndProgram>(std::move(arguments));
        ASSERT_TRUE(mProgram->Start());
        Settle();
    }
    cVantorApp& App() { return *mProgram->GetApplication(); }
    HWND Frame() { return App().GetMainFrame()->GetHandle(); }
    void Settle() {
        testkit::Pump();
        for (int round = 0; round < 4; ++round)
            App().ProcessMessages();
    }
    // Chooses the item of the File menu whose shown text starts with
    // `start`, through the menu bar.
    void ChooseFile(const std::string& start) {
        ASSERT_TRUE(testkit::OpenMenu(Frame(), "&File"));
        std::string text;
        for (const testkit::MenuItem& item : testkit::OpenMenuItems())
            if (item.text.rfind(start, 0) == 0)
                text = item.text;
        ASSERT_FALSE(text.empty()) << "no item " << start;
        ASSERT_TRUE(testkit::ClickMenuItem(text));
        testkit::CloseMenus();
        Settle();
    }
    std::string Caption() { return testkit::ShownTitle(Frame()); }

    testkit::TempDir mDir;
    std::string mIni;
    std::unique_ptr<cFrontEndProgram> mProgram;
    // What the user types in the next file dialog; the texts of the boxes
    // shown.
    std::string mTyped;
    std::vector<std::string> mBoxes;
    testkit::ModalDriver mDriver{[this](testkit::Modal& modal) {
        if (modal.kind() == testkit::Modal::Kind::FileDialog) {
            modal.setItemText(edt1, mTyped);
            modal.press(IDOK);
            if (!modal.ended())
                modal.press(IDCANCEL);
            return;
        }
        // A new database's first field, as the user defines it.
        if (modal.kind() == testkit::Modal::Kind::ClassDialog &&
            modal.caption() == "Define Fields") {
            modal.setItemText(200, "Name");
            modal.press(150);
            modal.press(2);
            return;
        }
        // As the user reads it: paths by their real names.
        mBoxes.push_back(testkit::ShownBoxText());
        modal.press(modal.kind() == testkit::Modal::Kind::ClassDialog ? 3 : IDOK);
    }};
};

} // namespace

TEST_F(ProgramFiles, ANameOutside1252IsMadeClosedAndOpenedAgainThroughTheMenus) {
    const fs::path real = mDir.path() / (kName + ".zdb");
    const std::string caption = "Zevra - " + real.string();
    Start();
    EXPECT_EQ(Caption(), "Zevra");
    // The dialog's texts are the system's: the name arrives as its alias.
    mTyped = win::SystemFileName(kName);
    ChooseFile("&New");
    EXPECT_TRUE(fs::exists(real));
    EXPECT_TRUE(fs::exists(mDir.path() / (kName + ".zdx")));
    EXPECT_EQ(Caption(), caption);
    ChooseFile("&Close");
    EXPECT_EQ(App().GetActiveDocument(), nullptr);
    EXPECT_EQ(Caption(), "Zevra");

    // The recent file's item shows the real name and opens the database.
    ChooseFile("&1 ");
    ASSERT_NE(App().GetActiveDocument(), nullptr);
    EXPECT_EQ(Caption(), caption);
    // File > Exit closes it and ends the program; the INI file holds the
    // name in UTF-8, as the user knows it.
    ChooseFile("E&xit");
    EXPECT_EQ(mProgram->Run(), 0);
    mProgram.reset();
    const std::string ini = testkit::ReadFileBytes(mIni);
    EXPECT_TRUE(win::IsValidUtf8(ini));
    EXPECT_NE(ini.find("MRUFile1=" + real.string() + "\n"), std::string::npos) << ini;

    // The next start finds it in its File menu by that name ...
    Start();
    bool listed = false;
    for (const std::string& item : testkit::ShownMenuTexts(Frame()))
        listed = listed || item.find(kName + ".zdb") != std::string::npos;
    EXPECT_TRUE(listed) << "no item of the File menu shows the name";
    mProgram.reset();
    // ... and a start with the name on its command line, as the shell hands
    // it over, opens it.
    Start({real.string()});
    ASSERT_NE(App().GetActiveDocument(), nullptr);
    EXPECT_EQ(Caption(), caption);
    EXPECT_TRUE(mBoxes.empty()) << mBoxes.front();
    EXPECT_EQ(mDriver.unanswered(), 0);
}

TEST_F(ProgramFiles, ACreateTheEngineCannotFinishSaysWhyAndLeavesNoFile) {
    const fs::path database = mDir.path() / (kName + ".zdb");
    // The index file's place is taken by a folder that holds something: the
    // engine makes the database file and then cannot make the index file.
    const fs::path blocker = mDir.path() / (kName + ".zdx");
    fs::create_directory(blocker);
    std::ofstream(blocker / "kept").put('x');
    Start();
    mTyped = win::SystemFileName(kName);
    ChooseFile("&New");
    EXPECT_EQ(App().GetActiveDocument(), nullptr);
    ASSERT_EQ(mBoxes.size(), 1u);
    EXPECT_NE(mBoxes[0].find(database.string() + " could not be read or written"),
              std::string::npos)
        << mBoxes[0];
    EXPECT_FALSE(fs::exists(database));
    EXPECT_TRUE(fs::exists(blocker / "kept"));
    EXPECT_EQ(Caption(), "Zevra");

    // With the folder gone the same name is made at once, with no word of a
    // database that already exists.
    fs::remove_all(blocker);
    mBoxes.clear();
    ChooseFile("&New");
    EXPECT_TRUE(mBoxes.empty()) << mBoxes.front();
    ASSERT_NE(App().GetActiveDocument(), nullptr);
    EXPECT_TRUE(fs::exists(database));
    EXPECT_EQ(mDriver.unanswered(), 0);
}

TEST_F(ProgramFiles, EveryOpenThatFailsSaysWhyAndOpensNothing) {
    const std::string good = mDir.file("Good.zdb");
    {
        cDbSession maker(good.c_str());
        maker.CreateDatabase();
        maker.CloseDatabase();
    }
    const std::string whole = testkit::ReadFileBytes(good);
    const std::string index = testkit::ReadFileBytes(mDir.file("Good.zdx"));
    struct Case {
        const char* what;
        const char* name;
        std::string bytes; // "-": no file of that name
    };
    const Case cases[] = {
        {"a name that names no file", "Missing", "-"},
        {"a file that is no database", "Junk", "These are not the records."},
        {"an empty file", "Empty", ""},
        {"a database cut short", "Short", whole.substr(0, whole.size() / 2)},
        {"a folder", "Folder", "-"},
    };
    fs::create_directory(mDir.file("Folder.zdb"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = mDir.file(std::string(c.name) + ".zdb");
        // The index file beside it is a good one: the database itself is
        // what the open must refuse.
        if (c.bytes != "-") {
            mDir.write(std::string(c.name) + ".zdb", c.bytes);
            mDir.write(std::string(c.name) + ".zdx", index);
        }
        mBoxes.clear();
        // Named on the command line, as a user starts the program with it.
        Start({file});
        EXPECT_EQ(App().GetActiveDocument(), nullptr);
        ASSERT_EQ(mBoxes.size(), 1u);
        EXPECT_NE(mBoxes[0].find(file), std::string::npos) << mBoxes[0];
        mProgram.reset();
        // What the name holds is left as it was.
        if (c.bytes != "-") {
            EXPECT_EQ(testkit::ReadFileBytes(file), c.bytes);
        }
    }
    EXPECT_EQ(mDriver.unanswered(), 0);
}
