// The file commands as a user runs them: the application with the engine's
// services registered as the program does, its real New and Open dialogs
// answered through the modal driver, and the real engine on temporary
// files. New, Open and Close; the recently used files and their INI keys
// across a restart; failed opens; refused names that must leave the disk
// as it was; and the command line.
#include "engine/document/database_doc.h"
#include "engine/document/tests/document_env.h"
#include "engine/session/db_database.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/ini_file.h"
#include "foundation/core/preferences.h"
#include "shell/app/main_frame.h"
#include "shell/app/vantor_app.h"
#include "shell/docs/file_commands.h"
#include "shell/menus/menu_entry.h"
#include "shell/menus/menu_table.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/handler_ref.h"
#include "platform/testkit/child_process.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/pump.h"
#include "platform/testkit/shown_text.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/codepage.h"
#include "platform/win/file_names.h"
#include "platform/win/windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::set<std::string> Listing(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        names.insert(fs::relative(entry.path(), dir).string() + ":" +
                     std::to_string(entry.is_regular_file() ? entry.file_size() : 0));
    return names;
}

// Answers every modal loop as a user would: a file dialog gets the next
// typed name and OK (and is cancelled when it refuses the name); a message
// box is recorded and answered with its "no" or "cancel" button where it has
// one, else OK.
class User {
public:
    User()
        : mDriver([this](testkit::Modal& modal) {
              if (modal.kind() == testkit::Modal::Kind::FileDialog) {
                  modal.setItemText(edt1, typed);
                  modal.press(IDOK);
                  if (!modal.ended())
                      modal.press(IDCANCEL);
                  return;
              }
              if (modal.kind() != testkit::Modal::Kind::MessageBox) {
                  modal.press(IDCANCEL);
                  return;
              }
              boxes.push_back(modal.text());
              const UINT buttons = modal.style() & 0x0F;
              if (buttons == MB_YESNO || buttons == MB_YESNOCANCEL)
                  modal.press(IDNO);
              else if (buttons == MB_RETRYCANCEL || buttons == MB_OKCANCEL)
                  modal.press(IDCANCEL);
              else if (buttons == MB_ABORTRETRYIGNORE)
                  modal.press(IDABORT);
              else
                  modal.press(IDOK);
          }) {}
    int unanswered() const { return mDriver.unanswered(); }
    std::string typed;
    std::vector<std::string> boxes;

private:
    testkit::ModalDriver mDriver;
};

class FileCommandsFlow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        mOuterResources = GetAppResourceModule();
        mResources = std::make_unique<cResourceModule>(cString("ZVWinRes.dll"));
        // Each test is a first start: no recent files left by another.
        mIni = cIniFile().GetFullPath().Str();
        fs::remove(mIni);
        StartApp();
    }
    void TearDown() override {
        mApp.reset();
        mResources.reset();
        fs::remove(mIni);
        const WORD zero[4] = {0, 0, 0, 0};
        DbSetDiagnostics(zero);
        // The other tests of this program go on with the resources they set.
        if (mOuterResources) {
            SetAppResourceModule(mOuterResources);
            InitErrorReporter(mOuterResources);
        }
    }

    // A fresh application, as a program start would make it, starting its
    // dialogs in the temporary directory.
    void StartApp() {
        mApp.reset();
        mApp = std::make_unique<cVantorApp>(nullptr, mResources.get());
        doctest::RegisterAsTheProgramDoes(mApp->GetRegistry());
        // A new database gets one field, as the structure editor would give it.
        mApp->GetRegistry().SetStructureEditorStart(
            [](cDatabaseDoc&, cDbAppSession& session) -> WORD {
                DBFIELDFORMAT format{};
                format.type = DBTYPE_TEXT;
                format.decimals = -1;
                WORD id = 0;
                return session.GetDatabase()->GetFieldList("Name", &format, &id) == 0 ? 1 : 0;
            });
        mApp->InitInstance();
        ASSERT_NE(mApp->GetPreferences(), nullptr);
        mApp->GetPreferences()->SetDefaultPath(cFilePath(cString(mDir.path().string() + "/")));
    }

    // Lets the loop run what the commands posted.
    void RunLoop() {
        testkit::Pump();
        while (mApp->RunPostedCommands() > 0)
            testkit::Pump();
    }

    void Run(void (cVantorApp::*command)()) {
        (mApp.get()->*command)();
        RunLoop();
    }

    std::vector<std::string> Recent() const {
        std::vector<std::string> paths;
        for (const auto& entry : mApp->GetRecentFiles())
            paths.push_back(entry->GetFullPath().Str());
        return paths;
    }

    // The full path the open database document carries, checked against the
    // engine's own idea of the file it has open; empty with none open.
    std::string OpenName() const {
        const auto* document = dynamic_cast<const cDatabaseDoc*>(mApp->GetActiveDocument());
        if (!document)
            return "";
        const std::string path = document->GetWindowTitle().Str();
        EXPECT_EQ(mApp->GetRegistry().GetDatabaseServices()->GetDatabaseFileName(*document).Str(),
                  path);
        return path;
    }

    // Creates `name` through File New and closes it again.
    void CreateAndClose(User& user, const std::string& name) {
        user.typed = name;
        Run(&cVantorApp::OnNew);
        ASSERT_NE(mApp->GetActiveDocument(), nullptr) << name;
        Run(&cVantorApp::OnClose);
        ASSERT_EQ(mApp->GetActiveDocument(), nullptr) << name;
    }

    testkit::TempDir mDir;
    std::string mIni;
    const cResourceModule* mOuterResources = nullptr;
    std::unique_ptr<cResourceModule> mResources;
    std::unique_ptr<cVantorApp> mApp;
};

TEST_F(FileCommandsFlow, NewOpenAndCloseADatabase) {
    User user;
    user.typed = "My Data";
    Run(&cVantorApp::OnNew);
    const std::string database = mDir.file("My Data.zdb");
    EXPECT_TRUE(fs::exists(database));
    EXPECT_TRUE(fs::exists(mDir.file("My Data.zdx")));
    cDocument* created = mApp->GetActiveDocument();
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(mApp->IsDocumentListed(created));
    EXPECT_EQ(OpenName(), database);
    EXPECT_EQ(Recent(), std::vector<std::string>{database});

    Run(&cVantorApp::OnClose);
    EXPECT_EQ(mApp->GetActiveDocument(), nullptr);
    EXPECT_FALSE(mApp->IsDocumentListed(created));

    user.typed = "My Data";
    Run(&cVantorApp::OnOpen);
    ASSERT_NE(mApp->GetActiveDocument(), nullptr);
    EXPECT_EQ(OpenName(), database);
    EXPECT_EQ(Recent(), std::vector<std::string>{database});

    // Creating another database first closes the open one: one at a time.
    // (The new document may be made where the old one was: the old one is
    // known by its handler's number, not by its address.)
    const cHandlerRef opened(mApp->GetActiveDocument());
    user.typed = "Other";
    Run(&cVantorApp::OnNew);
    EXPECT_EQ(opened.Get(), nullptr) << "the open database's document went";
    EXPECT_EQ(OpenName(), mDir.file("Other.zdb"));
    Run(&cVantorApp::OnClose);
    EXPECT_EQ(mApp->GetActiveDocument(), nullptr);
    Run(&cVantorApp::OnClose); // nothing open: nothing happens
    EXPECT_EQ(mApp->GetActiveDocument(), nullptr);
    EXPECT_TRUE(user.boxes.empty()) << user.boxes.front();
    EXPECT_EQ(user.unanswered(), 0);
}

TEST_F(FileCommandsFlow, TheOpenDatabaseIsFoundByItsFullPath) {
    User user;
    user.typed = "Sales";
    Run(&cVantorApp::OnNew);
    ASSERT_NE(mApp->GetActiveDocument(), nullptr);
    const std::string other = mDir.file("elsewhere");
    fs::create_directory(other);
    // Found whatever the working directory is; a file of the same name in
    // another directory is another database.
    EXPECT_EQ(mApp->FindOpenDocument(cFilePath(cString(mDir.file("Sales.zdb")))),
              mApp->GetActiveDocument());
    EXPECT_EQ(mApp->FindOpenDocument(cFilePath(cString(other + "/Sales.zdb"))), nullptr);
}

TEST_F(FileCommandsFlow, RecentFilesKeepTheLastThreeAcrossARestart) {
    User user;
    for (const char* name : {"One", "Two", "Three", "Four"})
        CreateAndClose(user, name);
    const std::vector<std::string> expected = {mDir.file("Four.zdb"), mDir.file("Three.zdb"),
                                               mDir.file("Two.zdb")};
    EXPECT_EQ(Recent(), expected);

    // Reopening an entry moves it to the front without dropping another.
    user.typed = "Two";
    Run(&cVantorApp::OnOpen);
    ASSERT_NE(mApp->GetActiveDocument(), nullptr);
    const std::vector<std::string> reordered = {mDir.file("Two.zdb"), mDir.file("Four.zdb"),
                                                mDir.file("Three.zdb")};
    EXPECT_EQ(Recent(), reordered);
    const std::string ini = mApp->GetIniFile()->GetFullPath().Str();
    EXPECT_EQ(ini, mIni);
    EXPECT_TRUE(fs::exists(ini)) << ini;

    for (std::size_t i = 0; i < reordered.size(); ++i) {
        cString value;
        const std::string key = "MRUFile" + std::to_string(i + 1);
        ASSERT_TRUE(mApp->GetIniFile()->GetString(cString("Zevra"), cString(key), value)) << key;
        EXPECT_EQ(value.Str(), reordered[i]) << key;
    }

    StartApp();
    EXPECT_EQ(mApp->GetIniFile()->GetFullPath().Str(), ini);
    EXPECT_EQ(Recent(), reordered);
    // The three menu entries show the files, newest first.
    ASSERT_NE(mApp->GetMenuTable(), nullptr);
    for (WORD i = 0; i < 3; ++i) {
        const cMenuEntry* entry = mApp->GetMenuTable()->FindEntry(kCmdRecentFile1 + i);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->state, 1);
        const std::string name = fs::path(reordered[i]).filename().string();
        EXPECT_NE(entry->text.Str().find(name), std::string::npos) << entry->text.Str();
    }
    // The menu entry of the newest file opens it after the restart.
    mApp->OnRecentFile(0);
    RunLoop();
    EXPECT_EQ(OpenName(), mDir.file("Two.zdb"));
    EXPECT_TRUE(user.boxes.empty()) << user.boxes.front();
}

TEST_F(FileCommandsFlow, FailedOpenFromTheDialogLeavesTheListARecentEntryStays) {
    User user;
    for (const char* name : {"One", "Two", "Three"})
        CreateAndClose(user, name);
    const std::vector<std::string> before = Recent();

    // Both files are there, so the dialog takes the name; the engine cannot
    // read them.
    mDir.write("Broken.zdb", "not a database");
    mDir.write("Broken.zdx", "not an index");
    user.typed = "Broken";
    Run(&cVantorApp::OnOpen);
    EXPECT_EQ(mApp->GetActiveDocument(), nullptr);
    EXPECT_FALSE(user.boxes.empty()); // the document reported the failure
    EXPECT_EQ(Recent(), before);      // and the dropped oldest came back
    EXPECT_EQ(testkit::ReadFileBytes(mDir.file("Broken.zdb")), "not a database");

    // A recent file that has gone bad keeps its entry.
    fs::resize_file(mDir.file("Two.zdb"), 0);
    user.boxes.clear();
    mApp->OnRecentFile(1);
    RunLoop();
    EXPECT_EQ(mApp->GetActiveDocument(), nullptr);
    EXPECT_FALSE(user.boxes.empty());
    const std::vector<std::string> after = Recent();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_NE(std::find(after.begin(), after.end(), mDir.file("Two.zdb")), after.end());

    // A recent file that has gone: "Can't find", the list unchanged.
    fs::remove(mDir.file("One.zdb"));
    user.boxes.clear();
    const std::size_t one =
        std::find(after.begin(), after.end(), mDir.file("One.zdb")) - after.begin();
    ASSERT_LT(one, 3u);
    mApp->OnRecentFile(static_cast<WORD>(one));
    RunLoop();
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0], "Can't find " + mDir.file("One.zdb") + ".");
    EXPECT_EQ(Recent(), after);
}

TEST_F(FileCommandsFlow, RefusedNamesChangeNothingOnDisk) {
    User user;
    CreateAndClose(user, "Sales");
    mDir.write("NoIndex.zdb", "x");
    const std::vector<std::string> recent = Recent();
    struct Case {
        void (cVantorApp::*command)();
        std::string typed;
        std::string message; // part of the one box shown
    };
    const std::vector<Case> cases = {
        {&cVantorApp::OnNew, "notes.txt", "extension .zdb"},
        {&cVantorApp::OnNew, "Sales", "Sales.zdb already exists"},
        {&cVantorApp::OnOpen, "Missing", "Missing.zdb cannot be found"},
        {&cVantorApp::OnOpen, "NoIndex", "NoIndex.zdx"},
        {&cVantorApp::OnOpen, "readme.txt", "readme.txt cannot be found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::set<std::string> listing = Listing(mDir.path());
        user.boxes.clear();
        user.typed = c.typed;
        Run(c.command);
        ASSERT_EQ(user.boxes.size(), 1u);
        EXPECT_NE(user.boxes[0].find(c.message), std::string::npos) << user.boxes[0];
        EXPECT_EQ(mApp->GetActiveDocument(), nullptr);
        EXPECT_EQ(Listing(mDir.path()), listing);
        EXPECT_EQ(Recent(), recent);
    }
}

TEST_F(FileCommandsFlow, CommandLineOpensTheNamedDatabase) {
    User user;
    fs::create_directory(mDir.path() / "My Data");
    CreateAndClose(user, mDir.file("My Data/Sales Report"));
    CreateAndClose(user, mDir.file("My Data/UPPER.ZDB"));
    struct Case {
        std::string argument;
        std::string opened;
    };
    const std::vector<Case> cases = {
        {mDir.file("My Data/Sales Report.zdb"), mDir.file("My Data/Sales Report.zdb")},
        {mDir.file("My Data/Sales Report"), mDir.file("My Data/Sales Report.zdb")},
        {mDir.file("My Data/UPPER.ZDB"), mDir.file("My Data/UPPER.ZDB")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        StartApp();
        mApp->SetArguments({c.argument});
        mApp->ParseCommandLine();
        EXPECT_EQ(mApp->GetActiveDocument(), nullptr); // not before the loop runs
        RunLoop();
        EXPECT_EQ(OpenName(), c.opened);
        ASSERT_FALSE(Recent().empty());
        EXPECT_EQ(Recent().front(), c.opened);
    }
    EXPECT_TRUE(user.boxes.empty()) << user.boxes.front();
}

TEST_F(FileCommandsFlow, CommandLineSwitchesReachTheEngine) {
    User user;
    mApp->SetArguments({"-BCIT1", "x", "-bmap7"});
    mApp->ParseCommandLine();
    RunLoop();
    WORD block[4] = {9, 9, 9, 9};
    ASSERT_EQ(DbGetDiagnostics(block), 0);
    EXPECT_EQ(block[0], 1);
    EXPECT_EQ(block[1], 0);
    EXPECT_EQ(block[2], 0);
    EXPECT_EQ(block[3], 7);
    // "x" names no database: nothing opens, and the user is told why.
    EXPECT_EQ(mApp->GetActiveDocument(), nullptr);
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_NE(user.boxes[0].find("/x.zdb cannot be found"), std::string::npos) << user.boxes[0];
}

// "Łódź Straße": Ł and ź have no byte in code page 1252.
const std::string kLodz = "\xc5\x81\xc3\xb3"
                          "d\xc5\xba Stra\xc3\x9f"
                          "e";

TEST_F(FileCommandsFlow, ANameOutside1252IsCreatedReopenedAndShownByItsRealName) {
    User user;
    // The user types the name in the dialog as it is (the driver's texts are
    // the system's, so the name's alias stands for it).
    user.typed = win::SystemFileName(kLodz);
    Run(&cVantorApp::OnNew);
    const fs::path real = mDir.path() / (kLodz + ".zdb");
    EXPECT_TRUE(fs::exists(real));
    EXPECT_TRUE(fs::exists(mDir.path() / (kLodz + ".zdx")));
    ASSERT_NE(mApp->GetActiveDocument(), nullptr);
    const std::string name = OpenName();
    EXPECT_EQ(win::FileSystemName(name), real.string());
    // The caption names the database as the user knows it.
    HWND frame = mApp->GetMainFrame()->GetHandle();
    EXPECT_EQ(testkit::ShownTitle(frame), "Zevra - " + real.string());
    EXPECT_EQ(Recent(), std::vector<std::string>{name});
    Run(&cVantorApp::OnClose);
    EXPECT_EQ(testkit::ShownTitle(frame), "Zevra");

    // The recent-file entry shows the real name and opens the database.
    const std::vector<std::string> items = testkit::ShownMenuTexts(frame);
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const std::string& item) {
        return item.find(kLodz + ".zdb") != std::string::npos;
    })) << "no menu item shows the name";
    mApp->OnRecentFile(0);
    RunLoop();
    EXPECT_EQ(win::FileSystemName(OpenName()), real.string());
    EXPECT_EQ(testkit::ShownTitle(frame), "Zevra - " + real.string());
    Run(&cVantorApp::OnClose);

    // The INI file keeps the real name, in UTF-8: another run, which gives
    // the name another alias, finds the same file.
    const std::string ini = testkit::ReadFileBytes(mIni);
    EXPECT_TRUE(win::IsValidUtf8(ini));
    EXPECT_NE(ini.find("MRUFile1=" + real.string() + "\n"), std::string::npos) << ini;
    StartApp();
    ASSERT_EQ(Recent().size(), 1u);
    EXPECT_EQ(win::FileSystemName(Recent()[0]), real.string());
    mApp->OnRecentFile(0);
    RunLoop();
    EXPECT_EQ(win::FileSystemName(OpenName()), real.string());
    Run(&cVantorApp::OnClose);

    // On the command line, as the shell hands the name over (UTF-8).
    StartApp();
    mApp->SetArguments({real.string()});
    mApp->ParseCommandLine();
    RunLoop();
    EXPECT_EQ(win::FileSystemName(OpenName()), real.string());
    EXPECT_TRUE(user.boxes.empty()) << user.boxes.front();
}

TEST_F(FileCommandsFlow, ARealNameLeftInTheIniFileByAnEarlierRunOpens) {
    // Made by another program, whose aliases this run never saw.
    const fs::path real = mDir.path() / "\xc4\x8c"
                                        "esk\xc3\xbd.zdb"; // "Český"
    const std::string made = (testkit::BinDir() / "dbprobe").string() + " create '" +
                             real.string() + "' Name:text >/dev/null 2>&1";
    ASSERT_EQ(std::system(made.c_str()), 0);
    mApp.reset();
    {
        std::ofstream out(mIni, std::ios::trunc);
        out << "[Zevra]\nMRUFile1=" << real.string() << "\n";
    }
    StartApp();
    User user;
    ASSERT_EQ(Recent().size(), 1u);
    mApp->OnRecentFile(0);
    RunLoop();
    EXPECT_EQ(win::FileSystemName(OpenName()), real.string());
    EXPECT_TRUE(user.boxes.empty()) << user.boxes.front();
}

TEST_F(FileCommandsFlow, DialogsStartEmptyInDefaultPathThenInTheLastFolderUsed) {
    fs::create_directory(mDir.path() / "Sub");
    struct Seen {
        std::string folder, name;
    };
    std::vector<Seen> seen;
    std::vector<std::string> typed = {mDir.file("Sub/First"), "First", "<cancel>"};
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        if (modal.kind() != testkit::Modal::Kind::FileDialog) {
            modal.press(IDOK);
            return;
        }
        seen.push_back({modal.itemText(stc1), modal.itemText(edt1)});
        const std::string name = seen.size() <= typed.size() ? typed[seen.size() - 1] : "<cancel>";
        if (name == "<cancel>") {
            modal.press(IDCANCEL);
            return;
        }
        modal.setItemText(edt1, name);
        modal.press(IDOK);
    });
    Run(&cVantorApp::OnNew);
    ASSERT_NE(mApp->GetActiveDocument(), nullptr);
    Run(&cVantorApp::OnClose);
    Run(&cVantorApp::OnOpen);
    EXPECT_EQ(OpenName(), mDir.file("Sub/First.zdb"));
    Run(&cVantorApp::OnNew);
    ASSERT_EQ(seen.size(), 3u);
    // The first starts in DefaultPath, with no name; the later ones where
    // the last was confirmed.
    EXPECT_EQ(seen[0].folder, mDir.path().string());
    EXPECT_EQ(seen[0].name, "");
    EXPECT_EQ(seen[1].folder, mDir.file("Sub"));
    EXPECT_EQ(seen[1].name, "");
    EXPECT_EQ(seen[2].folder, mDir.file("Sub"));
    // A new run starts in DefaultPath again.
    StartApp();
    EXPECT_EQ(mApp->DialogFolder().GetFullPath().Str(), mDir.path().string());
}

TEST_F(FileCommandsFlow, ADatabaseKeptBusyByAnotherProgramSaysSoAndKeepsTheList) {
    User user;
    for (const char* name : {"Busy", "One", "Two"})
        CreateAndClose(user, name);
    const std::vector<std::string> before = Recent();
    const std::string iniBefore = testkit::ReadFileBytes(mIni);
    const std::string busy = mDir.file("Busy.zdb");
    ASSERT_EQ(before.back(), busy);

    testkit::ChildProcess holder({(testkit::BinDir() / "dbeng_test_busy").string(), busy});
    ASSERT_EQ(holder.ReadLine(), "busy");
    // The engine waits a bounded time for the other program, then gives up.
    mApp->OnRecentFile(2);
    RunLoop();
    holder.CloseInput();
    EXPECT_EQ(mApp->GetActiveDocument(), nullptr);
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0],
              AppResourceModule().LoadGroupString(kErrorMessageGroup, kMsgEngineFailure).Str() +
                  "\n" + busy +
                  " is kept busy by another program. Try again when that "
                  "program has finished its work.");
    EXPECT_EQ(Recent(), before);
    EXPECT_EQ(testkit::ReadFileBytes(mIni), iniBefore);
    // Once the other program has finished, the database opens.
    holder.Stop();
    mApp->OnRecentFile(2);
    RunLoop();
    EXPECT_EQ(OpenName(), busy);
}

} // namespace
