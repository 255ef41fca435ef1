// The database window inside the real application on a real database: made
// as a child of the main frame when the database opens, carrying the full
// path as its caption, filling the frame above the status bar, gone when the
// database closes; and a picture of the frame with it.
#include "engine/document/database_doc.h"
#include "engine/document/database_window.h"

#include "engine/document/tests/document_env.h"
#include "engine/engine_ids.h"

#include "shell/app/main_frame.h"
#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"

#include "controls/controls_ids.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/pane.h"
#include "platform/testkit/input.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// Opens real database files in a running application and checks the window each document puts into
// the main frame: its parent, caption, place, lifetime and effect on the menus. SetUp starts the
// application, OpenDatabase creates a file with one document and opens it with another, and the
// tests then look at the result through both the objects and the window handles. Documents hold on
// to the application, so they have to go before it does. Handles are saved before a close or
// delete, since the window object cannot be asked afterwards.
class DatabaseWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        mProgram = std::make_unique<doctest::ProgramApp>();
        mApp = &mProgram->app();
        ASSERT_NE(mApp->GetMainFrame(), nullptr);
    }
    void TearDown() override {
        // The document goes first because it was built on the application; the pump then handles
        // messages still queued while the application exists to receive them.
        mDoc.reset();
        testkit::Pump();
        mApp = nullptr;
        mProgram.reset();
    }
    // Creates the database `name` in the temporary directory and opens it
    // again through a fresh document, as the open command does.
    void OpenDatabase(const std::string& name) {
        mPath = (mDir.path() / name).string();
        const cString file(mPath);
        {
            // The maker is closed and destroyed within this block, so the file is no longer held
            // by it when the second document opens the same path.
            cDatabaseDoc maker(mApp);
            ASSERT_EQ(maker.CreateNew(&file), 1);
            ASSERT_EQ(maker.Close(0, 0), 1);
        }
        mDoc = std::make_unique<cDatabaseDoc>(mApp);
        ASSERT_EQ(mDoc->Open(&file), 1);
        mApp->SetActiveDocument(mDoc.get());
    }
    HWND Frame() const { return mApp->GetMainFrame()->GetHandle(); }
    static std::string Caption(HWND window) {
        char text[1024] = "";
        // GetWindowText cuts the text to 1023 characters and a terminator, so a longer path would
        // not compare equal to the caption.
        GetWindowText(window, text, sizeof text);
        return text;
    }

    // Declared first and therefore destroyed last, so the directory outlives the program and the
    // document that has a file open in it.
    testkit::TempDir mDir;
    std::unique_ptr<doctest::ProgramApp> mProgram;
    cVantorApp* mApp = nullptr;
    std::unique_ptr<cDatabaseDoc> mDoc;
    std::string mPath;
};

TEST_F(DatabaseWindowTest, OpeningMakesAChildOfTheFrameCaptionedWithThePath) {
    // The spaces and the ampersand are there to show that the path reaches the caption unchanged.
    for (const char* name : {"Sales.zdb", "My Data Sales.zdb", "Q3 Orders & Returns.zdb"}) {
        SCOPED_TRACE(name);
        OpenDatabase(name);
        cDatabaseWindow* window = mDoc->GetWindow();
        ASSERT_NE(window, nullptr);
        const HWND handle = window->GetHandle();
        ASSERT_TRUE(IsWindow(handle));
        EXPECT_EQ(GetParent(handle), Frame());
        EXPECT_TRUE(IsWindowVisible(handle));
        EXPECT_EQ(Caption(handle), mPath);
        EXPECT_EQ(window->GetContentPane()->GetParentVisual(), window);

        // Closing takes the window but leaves the document object alive, so it can still be asked
        // and must answer that it has none.
        ASSERT_EQ(mDoc->Close(0, 0), 1);
        EXPECT_EQ(mDoc->GetWindow(), nullptr);
        EXPECT_FALSE(IsWindow(handle));
        mDoc.reset();
    }
}

TEST_F(DatabaseWindowTest, FillsTheFrameBetweenTheToolBarAndTheStatusBarAndFollowsItsSize) {
    OpenDatabase("Sales.zdb");
    cDatabaseWindow* window = mDoc->GetWindow();
    ASSERT_NE(window, nullptr);
    cVantorStatusBar* bar = mApp->GetStatusBar();
    const HWND tools = GetDlgItem(Frame(), kToolWindowId);
    ASSERT_NE(tools, nullptr);
    // Measures everything anew on each call, so the same checks serve before and after the resize.
    // The tool bar's rectangle is in screen coordinates, so just its height and width are used.
    // With a tool bar 30 high and a status bar starting at 580, the window runs from 30 to 580 and
    // its content pane, measured inside the window, ends at 550.
    auto expect_fit = [&] {
        const cRect client = mApp->GetMainFrame()->GetBounds();
        const cRect frame = window->GetFrame();
        RECT toolBar{};
        GetWindowRect(tools, &toolBar);
        EXPECT_EQ(frame.left, client.left);
        EXPECT_EQ(frame.top, toolBar.bottom - toolBar.top) << "below the tool bar";
        EXPECT_EQ(toolBar.right - toolBar.left, client.right) << "the tool bar spans the frame";
        EXPECT_EQ(frame.right, client.right);
        EXPECT_EQ(frame.bottom, bar ? bar->GetFrame().top : client.bottom);
        const cRect content = window->GetContentPane()->GetFrame();
        EXPECT_EQ(content.top, cDatabaseWindow::kCaptionHeight);
        EXPECT_EQ(content.bottom, frame.bottom - frame.top);
    };
    expect_fit();
    RECT outer{};
    GetWindowRect(Frame(), &outer);
    // Keeps the frame's corner and makes it 120 wider and 80 higher, so a window that kept its old
    // size would fail the second check.
    MoveWindow(Frame(), outer.left, outer.top, outer.right - outer.left + 120,
               outer.bottom - outer.top + 80, TRUE);
    // The frame's new size reaches the window without anything else.
    expect_fit();
}

TEST_F(DatabaseWindowTest, DestroyingTheDocumentTakesTheWindow) {
    OpenDatabase("Sales.zdb");
    const HWND handle = mDoc->GetWindow()->GetHandle();
    // No Close comes before this: the destructor alone has to take the window down.
    mDoc.reset();
    EXPECT_FALSE(IsWindow(handle));
}

TEST_F(DatabaseWindowTest, TheFrameGoingFirstLeavesTheDocumentWithoutAWindow) {
    OpenDatabase("Sales.zdb");
    mApp->SetActiveDocument(nullptr);
    delete mDoc->GetWindow(); // what the frame does to its children
    // The deleted window must have detached itself from the document; a stale pointer here would
    // be used again by the Close that follows.
    EXPECT_EQ(mDoc->GetWindow(), nullptr);
    EXPECT_EQ(mDoc->Close(0, 0), 1);
}

TEST_F(DatabaseWindowTest, PictureOfTheFrameShowsTheWindowAndItsCaption) {
    OpenDatabase("My Data Sales.zdb");
    testkit::Pump();
    const std::filesystem::path png =
        testkit::SaveWindowPng(Frame(), "main_window_database_window");
    // Checks that a picture was written, not what it shows.
    EXPECT_FALSE(png.empty());
}

// Two databases open at once, each in its own window in the frame.
class TwoWindowsTest : public DatabaseWindowTest {
protected:
    // The caller owns the document, and mDoc stays empty. The checks are EXPECT because ASSERT
    // returns without a value, which a function with a result does not allow.
    std::unique_ptr<cDatabaseDoc> Open(const std::string& name) {
        const cString file((mDir.path() / name).string());
        {
            cDatabaseDoc maker(mApp);
            EXPECT_EQ(maker.CreateNew(&file), 1);
            EXPECT_EQ(maker.Close(0, 0), 1);
        }
        auto document = std::make_unique<cDatabaseDoc>(mApp);
        EXPECT_EQ(document->Open(&file), 1);
        return document;
    }
};

TEST_F(TwoWindowsTest, APressIntoAWindowMakesItsDatabaseTheActiveOneWithItsMenus) {
    std::unique_ptr<cDatabaseDoc> sales = Open("Sales.zdb");
    std::unique_ptr<cDatabaseDoc> stock = Open("Stock.zdb");
    ASSERT_EQ(stock->SwitchMode(kModeMassUpdate), 1);
    // The third row goes back to the first database, so a press has to switch in both directions
    // and bring the menus along. Stock is in mass-update mode, which is why its bar has Update
    // where the other has Records.
    struct Case {
        cDatabaseDoc* document;
        const char* titles;
    } cases[] = {
        {sales.get(), "&File &Edit &Mode &Records &Help"},
        {stock.get(), "&File &Edit &Mode &Update &Help"},
        {sales.get(), "&File &Edit &Mode &Records &Help"},
    };
    for (const Case& c : cases) {
        // A press into the window's content pane, where the views sit.
        testkit::Click(c.document->GetWindow()->GetContentPane()->GetHandle(), 10, 10);
        EXPECT_EQ(mApp->GetActiveDocument(), c.document);
        EXPECT_EQ(doctest::MenuBarTitles(Frame()), c.titles);
    }
    // A press on a window's caption strip does the same.
    testkit::Click(stock->GetWindow()->GetHandle(), 10, 5);
    // The loop ended with Sales active, so this holds only if the press on the caption strip
    // switched by itself.
    EXPECT_EQ(mApp->GetActiveDocument(), stock.get());
    // Both documents are destroyed as this body ends, before TearDown, so the application has to
    // let go of the active one first.
    mApp->SetActiveDocument(nullptr);
}

TEST_F(DatabaseWindowTest, TheCloseRequestClosesTheWindowsDatabase) {
    const std::string path = (mDir.path() / "Sales.zdb").string();
    {
        cDatabaseDoc maker(mApp);
        const cString file(path);
        ASSERT_EQ(maker.CreateNew(&file), 1);
        ASSERT_EQ(maker.Close(0, 0), 1);
    }
    // The application's own document, as an open from the menu makes it.
    auto* document = dynamic_cast<cDatabaseDoc*>(mApp->OpenDatabase(cFilePath(cString(path)), 0));
    ASSERT_NE(document, nullptr);
    // Taken now because the document belongs to the application and may not outlive the close
    // request; the checks below use the handle and the application instead.
    const HWND window = document->GetWindow()->GetHandle();
    SendMessage(window, WM_CLOSE, 0, 0);
    // SendMessage returns once the window has handled the request; the pump runs whatever was
    // posted meanwhile.
    testkit::Pump();
    EXPECT_EQ(mApp->GetActiveDocument(), nullptr);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(doctest::MenuBarTitles(Frame()), "&File &Help");
}

TEST(DatabaseWindow, TakesItsDefaultExtentWhenTheFrameGivesItNoRoom) {
    doctest::ProgramApp program;
    const cPoint extent = cDatabaseWindow::DefaultExtent();
    // The division comes first and drops the remainder: a screen 1366 wide gives 170 * 3 = 510,
    // where multiplying first would give 512.
    EXPECT_EQ(extent.x, GetSystemMetrics(SM_CXSCREEN) / 8 * 3);
    EXPECT_EQ(extent.y, GetSystemMetrics(SM_CYSCREEN) / 6 * 2);
    // A frame of no size at all.
    cPane frame(program->GetMainFrame(), cRect{0, 0, 0, 0});
    // Declared after its parent pane and so destroyed before it. The empty parent leaves nothing
    // to fill, and the window must still not come out with no size.
    cDatabaseWindow window(&frame, nullptr, cString("Sales"));
    const cRect made = window.GetFrame();
    EXPECT_EQ(made.right - made.left, extent.x);
    EXPECT_EQ(made.bottom - made.top, extent.y);
}

} // namespace
