// The database document's modes come from the registry: a mode that a
// subsystem registers after the program's own is entered through the menus,
// a mode without a manager is refused and the old one stays; and a posted
// switch or close finds nothing once its document is closed, even when a new
// document stands at the same address.
#include "engine/document/database_doc.h"
#include "engine/document/mode_document.h"
#include "engine/document/tests/document_env.h"

#include "controls/tools/tool_director.h"

#include "shell/app/main_frame.h"
#include "shell/app/vantor_app.h"
#include "shell/docs/deferred_app_command.h"

#include "platform/testkit/pump.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>

namespace {

// A subsystem's own form-design mode: its menus and a count of what the
// database document asked of its manager.
class SketchMode : public cModeDocument {
public:
    SketchMode(cDatabaseDocBase* owner, cDbAppSession* session)
        : cModeDocument(owner, session, kModeFormDesign, {0x2200, 0x2100}, {}) {}
};

struct SketchCounts {
    int rights = 0;
    int made = 0;
};

class SketchManager : public cModeManager {
public:
    explicit SketchManager(SketchCounts& counts) : mCounts(counts) {}
    WORD GetRight(cDbAppSession&) const override {
        ++mCounts.rights;
        return kRightDesign;
    }
    std::unique_ptr<cModeDocument> MakeDocument(cDatabaseDoc& database,
                                                cDbAppSession& session) const override {
        ++mCounts.made;
        return std::make_unique<SketchMode>(&database, &session);
    }

private:
    SketchCounts& mCounts;
};

// The test subsystem's registration, made after the program's own.
void RegisterSketchSubsystem(cFrontEndRegistry& registry, SketchCounts& counts) {
    registry.SetModeManager(kModeFormDesign, std::make_unique<SketchManager>(counts));
}

class RegisteredModes : public ::testing::Test {
protected:
    void SetUp() override {
        mProgram = std::make_unique<doctest::ProgramApp>(false);
        RegisterSketchSubsystem(mProgram->registry(), mCounts);
        App().InitInstance();
        ASSERT_NE(App().GetMainFrame(), nullptr);
    }
    void TearDown() override {
        mDoc.reset();
        testkit::Pump();
        mProgram.reset();
    }
    cVantorApp& App() { return mProgram->app(); }
    HWND Frame() { return App().GetMainFrame()->GetHandle(); }
    std::string Name() const { return (mDir.path() / "shop.zdb").string(); }
    void Open() {
        mDoc = std::make_unique<cDatabaseDoc>(&App());
        const cString name(Name());
        ASSERT_EQ(mDoc->CreateNew(&name), 1);
        App().SetActiveDocument(mDoc.get());
    }
    // What the drawn bar sends when an item of the Mode menu is chosen, and
    // the loop that runs the switch it posts.
    void Choose(WORD command) {
        SendMessage(Frame(), WM_COMMAND, MAKEWPARAM(command, 0), 0);
        testkit::Pump();
    }
    // The titles of the main frame's menu bar.
    std::string Titles() { return doctest::MenuBarTitles(Frame()); }

    testkit::TempDir mDir;
    SketchCounts mCounts;
    std::unique_ptr<doctest::ProgramApp> mProgram;
    std::unique_ptr<cDatabaseDoc> mDoc;
};

} // namespace

TEST_F(RegisteredModes, ASubsystemsModeIsEnteredThroughTheMenus) {
    Open();
    EXPECT_EQ(mCounts.made, 0); // opening enters add/edit mode, the engine's
    Choose(static_cast<WORD>(kCmdFirstMode + kModeFormDesign - 1));
    EXPECT_EQ(mDoc->GetCurrentMode(), kModeFormDesign);
    EXPECT_NE(dynamic_cast<SketchMode*>(mDoc->GetModeDocument()), nullptr);
    EXPECT_EQ(mCounts.rights, 1);
    EXPECT_EQ(mCounts.made, 1);
    EXPECT_EQ(Titles(), "&File &Edit &Mode F&orm &Help");
    // The program's own modes are still there beside it.
    Choose(static_cast<WORD>(kCmdFirstMode + kModeMassUpdate - 1));
    EXPECT_EQ(mDoc->GetCurrentMode(), kModeMassUpdate);
}

TEST_F(RegisteredModes, AModeWithNoManagerIsRefusedAndTheOldModeStays) {
    mProgram->registry().SetModeManager(kModeReportManager, nullptr);
    Open();
    cModeDocument* before = mDoc->GetModeDocument();
    const std::string titles = Titles();
    cToolDirector* tools = App().GetToolDirector();
    ASSERT_NE(tools, nullptr);
    // The button the user pressed.
    tools->SetControlValue(kModeButtonGroup, kCmdFirstMode + kModeReportManager - 1);
    doctest::BoxRecorder boxes;
    Choose(static_cast<WORD>(kCmdFirstMode + kModeReportManager - 1));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "This mode is not available in this version yet.");
    EXPECT_EQ(boxes.boxes[0].caption, "Zevra for Windows");
    EXPECT_EQ(mDoc->GetCurrentMode(), kModeAddEdit);
    EXPECT_EQ(mDoc->GetModeDocument(), before);
    EXPECT_EQ(mDoc->GetActiveView(), before);
    EXPECT_EQ(Titles(), titles);
    EXPECT_EQ(doctest::ModeButtonDown(*tools), kCmdFirstMode + kModeAddEdit - 1);
}

namespace {

// A database document that counts its destructions, so that a test can
// place two of them in one piece of storage and see which went.
class CountedDoc : public cDatabaseDoc {
public:
    CountedDoc(cEventHandler* owner, int& destroyed) : cDatabaseDoc(owner), mDestroyed(destroyed) {}
    ~CountedDoc() override { ++mDestroyed; }

private:
    int& mDestroyed;
};

} // namespace

TEST_F(RegisteredModes, PostedSwitchAndCloseDoNothingToANewDocumentAtTheOldAddress) {
    const cString name(Name());
    int destroyed = 0;
    // The application deletes the documents it closes: the storage is one
    // that `delete` may free.
    void* storage = ::operator new(sizeof(CountedDoc));
    auto* first = new (storage) CountedDoc(&App(), destroyed);
    ASSERT_EQ(first->CreateNew(&name), 1);
    App().SetActiveDocument(first);
    // A mode switch and a close, posted while the first document is open.
    ASSERT_EQ(first->DoCommand(static_cast<WORD>(kCmdFirstMode + kModeMassDelete - 1), 0, 0, 0), 1);
    cEventHandler::PostCommand(std::make_unique<cDeferredAppCommand>(&App(), first), &App());
    ASSERT_EQ(App().PendingCommands(), 2u);

    // The first document closes before the loop reaches them; the next one
    // is given its address.
    ASSERT_EQ(first->Close(0, 1), 1);
    first->~CountedDoc();
    ASSERT_EQ(destroyed, 1);
    auto* second = new (storage) CountedDoc(&App(), destroyed);
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    ASSERT_EQ(second->Open(&name), 1);
    App().SetActiveDocument(second);

    testkit::Pump();
    EXPECT_EQ(App().PendingCommands(), 0u);
    // Nothing happened to it: still open, in add/edit mode, listed.
    ASSERT_EQ(destroyed, 1) << "the new document was closed and deleted";
    EXPECT_EQ(second->GetCurrentMode(), kModeAddEdit);
    ASSERT_NE(second->GetSession(), nullptr);
    EXPECT_TRUE(second->GetSession()->IsOpen());
    EXPECT_TRUE(App().IsDocumentListed(second));

    // A close asked for the new document is its own request, not one
    // coalesced with the stale one: it closes it (and the application
    // deletes it, which frees the storage).
    cEventHandler::PostCommand(std::make_unique<cDeferredAppCommand>(&App(), second), &App());
    testkit::Pump();
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(App().IsDocumentListed(second));
}
