// Posted command objects: they run from the loop, not when posted; a
// command whose target has gone does nothing; close requests coalesce.
#include "shell/docs/tests/doc_model.h"

#include "shell/app/vantor_app.h"
#include "shell/docs/command_event.h"
#include "shell/docs/deferred_app_command.h"
#include "shell/docs/open_database_command.h"
#include "shell/docs/open_recent_command.h"
#include "shell/docs/posted_window_command.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/pane.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/pump.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// An application whose file operations only record what they were asked.
class RecordingApp : public cVantorApp {
public:
    using cVantorApp::cVantorApp;
    // Answers null after noting the full path, so the command runs to its end without a document
    // being opened.
    cDocument* OpenDatabase(const cFilePath& path, WORD) override {
        opened.push_back(std::string(path.GetFullPath().View()));
        return nullptr;
    }
    cDocument* OpenRecentFile(WORD index) override {
        recent.push_back(index);
        return nullptr;
    }
    WORD CloseDocument(cDocument*) override {
        ++closes;
        return 1;
    }
    // Unlike the file operations above, commands are logged and still handed to the real
    // application.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override {
        commands.push_back(command);
        return cVantorApp::DoCommand(command, a, b, c);
    }
    std::vector<std::string> opened;
    std::vector<WORD> recent;
    std::vector<WORD> commands;
    int closes = 0;
};

// Gives each test its own application, built on a resource module that the fixture owns and the
// application sees only as a raw pointer.
class PostedTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        mResources = std::make_unique<cResourceModule>(cString("ZVWinRes.dll"));
        mApp = std::make_unique<RecordingApp>(nullptr, mResources.get());
    }
    // The application goes first because it was constructed with a pointer to the resource module.
    void TearDown() override {
        mApp.reset();
        mResources.reset();
    }
    std::unique_ptr<cResourceModule> mResources;
    std::unique_ptr<RecordingApp> mApp;
};

} // namespace

// Posts four kinds of command, checks that they are only queued, then pumps once and looks for the
// trace each one leaves in the database document or the application.
TEST_F(PostedTest, CommandsRunFromTheLoopNotWhenPosted) {
    doctest::ModelDatabase database(mApp.get());
    cEventHandler::PostCommand(std::make_unique<cCommandEvent>(&database, 0x2345), mApp.get());
    cEventHandler::PostCommand(
        std::make_unique<cOpenDatabaseCommand>(mApp.get(), cFilePath(cString("/tmp/a.zdb"))),
        mApp.get());
    cEventHandler::PostCommand(std::make_unique<cOpenRecentCommand>(mApp.get(), 2), mApp.get());
    cEventHandler::PostCommand(std::make_unique<cPostedWindowCommand>(mApp.get()), mApp.get());
    // Checked before the pump, since a command run at posting time would leave the same logs
    // afterwards and go unnoticed.
    EXPECT_TRUE(database.commands.empty());
    EXPECT_TRUE(mApp->opened.empty());
    EXPECT_EQ(mApp->PendingCommands(), 4u);

    testkit::Pump();

    EXPECT_EQ(mApp->PendingCommands(), 0u);
    ASSERT_EQ(database.commands.size(), 1u);
    EXPECT_EQ(database.commands[0], 0x2345);
    ASSERT_EQ(mApp->opened.size(), 1u);
    EXPECT_EQ(mApp->opened[0], "/tmp/a.zdb");
    EXPECT_EQ(mApp->recent, std::vector<WORD>{2});
    // The posted window command shows up as command 0x1F0 at the application. The log is searched
    // rather than compared whole, so other commands arriving there do not matter.
    EXPECT_NE(std::find(mApp->commands.begin(), mApp->commands.end(), 0x1F0), mApp->commands.end());
}

// The events are built while their targets live and executed after the targets are gone. Execute
// is called directly instead of through the loop, so its result of 0 can be checked.
TEST_F(PostedTest, CommandForADestroyedTargetDoesNothing) {
    // Each kind of target the program posts for: a document of its own, a
    // document listed with the application, a window's pane.
    auto database = std::make_unique<doctest::ModelDatabase>(mApp.get());
    auto view = std::make_unique<doctest::ModelView>(database.get());
    cWindow window(nullptr, cString("w"));
    auto* pane = new cPane(&window, cRect{0, 0, 10, 10});

    auto forView = std::make_unique<cCommandEvent>(view.get(), 0x2010);
    auto forDatabase = std::make_unique<cCommandEvent>(database.get(), 0x2011);
    auto forPane = std::make_unique<cCommandEvent>(pane, 0x2012);
    auto close = std::make_unique<cDeferredAppCommand>(mApp.get(), database.get());
    // The view goes before the database document that owns it, and the pane before its window,
    // which stays alive until the test ends.
    view.reset();
    database.reset();
    delete pane;

    EXPECT_EQ(forView->Execute(), 0);
    EXPECT_EQ(forDatabase->Execute(), 0);
    EXPECT_EQ(forPane->Execute(), 0);
    EXPECT_EQ(close->Execute(), 0);
    // A result of 0 alone would not show that CloseDocument was left uncalled; the counter does.
    EXPECT_EQ(mApp->closes, 0);
}

TEST_F(PostedTest, CommandForALiveTargetRunsItsDoCommand) {
    doctest::ModelDatabase database(mApp.get());
    doctest::ModelView view(&database);
    cCommandEvent event(&view, 0x4321);
    event.Execute();
    EXPECT_EQ(view.commands, std::vector<WORD>{0x4321});
}

// Two requests for the same document are queued before the loop runs and must end in one
// CloseDocument call. The recording override only counts and does not destroy the document, so the
// local database can be the target of a third request.
TEST_F(PostedTest, TwoCloseRequestsForOneDocumentCoalesce) {
    doctest::ModelDatabase database(mApp.get());
    cEventHandler::PostCommand(std::make_unique<cDeferredAppCommand>(mApp.get(), &database),
                               mApp.get());
    cEventHandler::PostCommand(std::make_unique<cDeferredAppCommand>(mApp.get(), &database),
                               mApp.get());
    testkit::Pump();
    EXPECT_EQ(mApp->closes, 1);

    // Once the first has run, a new request is a new one.
    cEventHandler::PostCommand(std::make_unique<cDeferredAppCommand>(mApp.get(), &database),
                               mApp.get());
    testkit::Pump();
    EXPECT_EQ(mApp->closes, 2);
}
