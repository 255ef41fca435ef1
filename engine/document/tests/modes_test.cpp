// The database document's modes on a real database inside the real
// application: the menu bar with no database and in each mode, the keys
// that follow the mode, the mode commands' states, a refused right and a
// mode document that refuses to close.
#include "engine/document/database_doc.h"
#include "engine/document/mode_add_edit.h"
#include "engine/document/mode_switch_command.h"
#include "engine/document/tests/document_env.h"

#include "controls/tools/tool_bar.h"
#include "controls/tools/tool_director.h"

#include "foundation/core/preferences.h"
#include "shell/app/main_frame.h"
#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"
#include "shell/menus/menu_table.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/coded_exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/testkit/input.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr WORD kCtrl = 2;
constexpr WORD kShift = 4;

// An add/edit mode document that can refuse to close or to be set up.
class StubbornAddEdit : public cAddEditStandIn {
public:
    StubbornAddEdit(cDatabaseDocBase* owner, cDbAppSession* session, bool refuseClose,
                    bool refuseSetup)
        : cAddEditStandIn(owner, session, 0), mRefuseClose(refuseClose), mRefuseSetup(refuseSetup) {
    }
    WORD Close(WORD a, WORD ask) override {
        return mRefuseClose ? 0 : cAddEditStandIn::Close(a, ask);
    }
    WORD Setup() override { return mRefuseSetup ? 0 : 1; }

private:
    bool mRefuseClose;
    bool mRefuseSetup;
};

// A document whose user lacks some rights; the engine itself grants every
// right, so the refusal is made here, with the box the session would show.
// Its add/edit mode document can be made stubborn, and building one mode
// can throw.
class RightsDoc : public cDatabaseDoc {
public:
    using cDatabaseDoc::cDatabaseDoc;
    enum class AddEdit { Plain, RefusesClose, RefusesSetup };
    std::unique_ptr<cModeDocument> MakeModeDocument(WORD mode) override {
        if (mode == throwingMode)
            throw cCodedException(0, 1, "the mode document could not be made");
        if (mode == kModeAddEdit && addEdit != AddEdit::Plain)
            return std::make_unique<StubbornAddEdit>(this, GetSession(),
                                                     addEdit == AddEdit::RefusesClose,
                                                     addEdit == AddEdit::RefusesSetup);
        return cDatabaseDoc::MakeModeDocument(mode);
    }
    AddEdit addEdit = AddEdit::Plain;
    WORD throwingMode = 0;
    WORD HasRight(WORD right) override {
        asked.insert(right);
        if (!refused.count(right))
            return cDatabaseDoc::HasRight(right);
        MessageBox(nullptr, "missing right", "Rights", MB_OK);
        return 0;
    }
    std::set<WORD> refused;
    std::set<WORD> asked;
};

class ModesTest : public ::testing::Test {
protected:
    void SetUp() override {
        mProgram = std::make_unique<doctest::ProgramApp>();
        mApp = &mProgram->app();
        ASSERT_NE(mApp->GetMenuTable(), nullptr);
        ASSERT_NE(mApp->GetMainFrame(), nullptr);
    }
    void TearDown() override {
        mDoc.reset();
        testkit::Pump();
        mApp = nullptr;
        mProgram.reset();
    }
    void Open() {
        mDoc = std::make_unique<RightsDoc>(mApp);
        const cString name((mDir.path() / "shop.db").string());
        ASSERT_EQ(mDoc->CreateNew(&name), 1);
        mApp->SetActiveDocument(mDoc.get());
    }
    HWND Frame() const { return mApp->GetMainFrame()->GetHandle(); }
    // The titles of the main frame's menu bar.
    std::string Titles() const { return doctest::MenuBarTitles(Frame()); }
    // The command a key gives for the frame's current target.
    WORD Key(WORD modifiers, WORD key) {
        return mApp->GetMenuTable()->FindCommandByKey(mApp->GetMainFrame()->CommandTarget(),
                                                      modifiers, key);
    }

    testkit::TempDir mDir;
    std::unique_ptr<doctest::ProgramApp> mProgram;
    cVantorApp* mApp = nullptr;
    std::unique_ptr<RightsDoc> mDoc;
};

} // namespace

TEST_F(ModesTest, MenuBarFollowsTheModes) {
    EXPECT_EQ(Titles(), "&File &Help");
    testkit::Pump();
    EXPECT_FALSE(testkit::SaveWindowPng(Frame(), "main_window_no_database").empty());

    Open();
    EXPECT_EQ(mDoc->GetCurrentMode(), kModeAddEdit);
    ASSERT_NE(dynamic_cast<cAddEditStandIn*>(mDoc->GetModeDocument()), nullptr);
    EXPECT_EQ(mDoc->GetActiveView(), mDoc->GetModeDocument());
    EXPECT_EQ(Titles(), "&File &Edit &Mode &Records &Help");
    testkit::Pump();
    EXPECT_FALSE(testkit::SaveWindowPng(Frame(), "main_window_database_open").empty());

    struct Case {
        WORD mode;
        const char* titles;
    };
    const Case cases[] = {
        {kModeFormDesign, "&File &Edit &Mode F&orm &Arrange Fo&rmat &Help"},
        {kModeReportManager, "&File &Edit &Mode Re&port &Help"},
        {kModeStructure, "&File &Edit &Mode &Structure &Help"},
        {kModeMassUpdate, "&File &Edit &Mode &Update &Help"},
        {kModeMassDelete, "&File &Edit &Mode &Delete &Help"},
        {kModeAddEdit, "&File &Edit &Mode &Records &Help"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(mDoc->SwitchMode(c.mode), 1) << c.mode;
        EXPECT_EQ(mDoc->GetCurrentMode(), c.mode);
        EXPECT_EQ(Titles(), c.titles) << c.mode;
    }
    // The asked rights: report manager and form design 5, structure 14,
    // mass update 4, mass delete 2.
    EXPECT_EQ(mDoc->asked, (std::set<WORD>{2, 4, 5, 14}));

    // Closing the database leaves no mode behind.
    EXPECT_EQ(mDoc->Close(0, 1), 1);
    EXPECT_EQ(mDoc->GetCurrentMode(), kModeNone);
    EXPECT_EQ(mDoc->GetModeDocument(), nullptr);
    EXPECT_EQ(mDoc->GetActiveView(), nullptr);
}

TEST_F(ModesTest, KeysFollowTheCurrentMode) {
    Open();
    struct Case {
        WORD mode;
        WORD modifiers;
        WORD key;
        WORD command;
    };
    // The file commands' keys work in every mode; the keys of a mode's own
    // menus give nothing while their commands are greyed (the modes' own
    // parts are not here), and a key of another mode's menu never does.
    const Case cases[] = {
        {kModeAddEdit, kCtrl, VK_NEXT, 0},
        {kModeAddEdit, kCtrl | kShift, 'N', 0},
        {kModeAddEdit, kCtrl, 'S', 0},
        {kModeAddEdit, kCtrl, 'O', 0x0101},
        {kModeAddEdit, kCtrl, 'N', 0x0100},
        {kModeAddEdit, kCtrl, 'P', 0x2012},
        {kModeFormDesign, kCtrl, 'S', 0},
        {kModeFormDesign, kCtrl, 'O', 0x0101},
        {kModeFormDesign, kCtrl, VK_NEXT, 0},
        {kModeMassDelete, kCtrl, VK_NEXT, 0},
        {kModeMassDelete, kCtrl, 'C', 0},
        {kModeReportManager, kCtrl, 'S', 0},
        {kModeReportManager, kCtrl, 'P', 0x2012},
        {kModeMassDelete, kCtrl, 'S', 0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(mDoc->SwitchMode(c.mode), 1);
        EXPECT_EQ(Key(c.modifiers, c.key), c.command) << c.mode << " " << c.key;
    }
}

TEST_F(ModesTest, CommandStatesFollowTheModeAndTheDocument) {
    Open();
    cMenuTable& table = *mApp->GetMenuTable();
    for (WORD mode = 1; mode <= 6; ++mode) {
        ASSERT_EQ(mDoc->SwitchMode(mode), 1);
        mDoc->UpdateMenus(&table, 1);
        for (WORD other = 1; other <= 6; ++other)
            EXPECT_EQ(table.IsChecked(static_cast<WORD>(12800 + other)), other == mode ? 1 : 0)
                << mode << " " << other;
        EXPECT_TRUE(table.IsEnabled(12807));
    }
    // No stored query-assistant scripts: their preferences stay greyed.
    EXPECT_EQ(mDoc->GetScriptsAvailable(), 0);
    EXPECT_FALSE(table.IsEnabled(kCmdScriptPreferences));

    // The assistant command's text follows the Assistant preference.
    auto itemText = [&] {
        char text[100] = "";
        GetMenuString(table.GetHandle(), kCmdAssistant, text, sizeof text, MF_BYCOMMAND);
        return std::string(text);
    };
    std::size_t at = 0;
    while (table.EntryAt(at).command != kCmdAssistant)
        ++at;
    mApp->GetPreferences()->mAssistant = 0;
    mDoc->UpdateMenus(&table, 1);
    EXPECT_EQ(itemText(), table.ItemText(table.EntryAt(at)).Str());
    mApp->GetPreferences()->mAssistant = 1;
    mDoc->UpdateMenus(&table, 1);
    EXPECT_EQ(itemText(), table.ItemText(table.EntryAt(at + 1)).Str());
    EXPECT_NE(table.ItemText(table.EntryAt(at)).Str(), table.ItemText(table.EntryAt(at + 1)).Str());
}

TEST_F(ModesTest, ChoosingTheCurrentModeAgainDoesNothing) {
    Open();
    cModeDocument* before = mDoc->GetModeDocument();
    EXPECT_EQ(mDoc->SwitchMode(kModeAddEdit), 1);
    EXPECT_EQ(mDoc->GetModeDocument(), before);
    EXPECT_EQ(mDoc->SwitchMode(0), 0);
    EXPECT_EQ(mDoc->SwitchMode(7), 0);
    EXPECT_EQ(mDoc->GetModeDocument(), before);
}

TEST_F(ModesTest, MissingRightKeepsTheModeAfterTheMessage) {
    Open();
    mDoc->refused = {2};
    doctest::BoxRecorder boxes;
    cModeDocument* before = mDoc->GetModeDocument();
    EXPECT_EQ(mDoc->SwitchMode(kModeMassDelete), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "missing right");
    EXPECT_EQ(mDoc->GetCurrentMode(), kModeAddEdit);
    EXPECT_EQ(mDoc->GetModeDocument(), before);
    EXPECT_EQ(mDoc->GetActiveView(), before);
    EXPECT_EQ(Titles(), "&File &Edit &Mode &Records &Help");
    // Another mode is still reachable.
    EXPECT_EQ(mDoc->SwitchMode(kModeMassUpdate), 1);
}

// Form design asks right 5, or 15 while the restriction protects the
// forms.
TEST_F(ModesTest, FormDesignAsksRightFifteenWhileTheFormsAreProtected) {
    Open();
    for (bool protect : {false, true}) {
        SCOPED_TRACE(protect ? "protected" : "not protected");
        const DWORD mask = protect ? DB_RESTRICTIONPROTECTED : 0;
        ASSERT_EQ(mDoc->GetSession()->Op1114(cString("seal"), &mask), 0);
        mDoc->asked.clear();
        mDoc->refused = {5, 15};
        doctest::BoxRecorder boxes;
        EXPECT_EQ(mDoc->SwitchMode(kModeFormDesign), 0);
        EXPECT_EQ(mDoc->asked, std::set<WORD>{WORD(protect ? 15 : 5)});
        EXPECT_EQ(mDoc->GetCurrentMode(), kModeAddEdit);
    }
}

TEST_F(ModesTest, SessionQuestionsFollowTheMode) {
    Open();
    struct Case {
        WORD mode;
        WORD adding, updating;
    };
    const Case cases[] = {{1, 0, 1}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 1}, {6, 0, 0}};
    for (const Case& c : cases) {
        ASSERT_EQ(mDoc->SwitchMode(c.mode), 1);
        EXPECT_EQ(mDoc->IsAdding(), c.adding) << c.mode;
        EXPECT_EQ(mDoc->IsUpdating(), c.updating) << c.mode;
    }
}

TEST_F(ModesTest, ModeCommandsArePostedAndRunFromTheLoop) {
    Open();
    EXPECT_EQ(mDoc->DoCommand(12805, 0, 0, 0), 1);
    // Not switched inside the command handling.
    EXPECT_EQ(mDoc->GetCurrentMode(), kModeAddEdit);
    testkit::Pump();
    EXPECT_EQ(mDoc->GetCurrentMode(), kModeMassUpdate);
    EXPECT_EQ(Titles(), "&File &Edit &Mode &Update &Help");
}

TEST_F(ModesTest, AChoiceFromTheMenuBarReachesTheDocument) {
    Open();
    // What the drawn bar sends when Mode > Mass Delete is chosen.
    SendMessage(Frame(), WM_COMMAND, MAKEWPARAM(12806, 0), 0);
    EXPECT_EQ(mDoc->GetCurrentMode(), kModeAddEdit) << "runs from the loop";
    testkit::Pump();
    EXPECT_EQ(mDoc->GetCurrentMode(), kModeMassDelete);
}

TEST_F(ModesTest, PostedSwitchOfAClosedDocumentDoesNothing) {
    Open();
    cModeSwitchCommand command(mDoc.get(), kModeMassDelete);
    mDoc.reset();
    EXPECT_EQ(command.Execute(), 0);
}

TEST_F(ModesTest, ARefusedCloseStopsTheSwitchAndTheDatabaseClose) {
    mDoc = std::make_unique<RightsDoc>(mApp);
    mDoc->addEdit = RightsDoc::AddEdit::RefusesClose;
    const cString name((mDir.path() / "shop.db").string());
    ASSERT_EQ(mDoc->CreateNew(&name), 1);
    cModeDocument* before = mDoc->GetModeDocument();
    EXPECT_EQ(mDoc->SwitchMode(kModeMassUpdate), 0);
    EXPECT_EQ(mDoc->GetCurrentMode(), kModeAddEdit);
    EXPECT_EQ(mDoc->GetModeDocument(), before);
    EXPECT_EQ(mDoc->Close(0, 1), 0);
    EXPECT_EQ(mDoc->GetModeDocument(), before);
    ASSERT_NE(mDoc->GetSession(), nullptr);
    EXPECT_TRUE(mDoc->GetSession()->IsOpen());
}

TEST_F(ModesTest, AModeThatCannotBeBuiltOrSetUpLeavesTheOldMode) {
    Open();
    ASSERT_EQ(mDoc->SwitchMode(kModeMassUpdate), 1);
    cModeDocument* before = mDoc->GetModeDocument();
    {
        // The failure is reported; the old mode stays with its menus.
        doctest::BoxRecorder boxes;
        mDoc->throwingMode = kModeStructure;
        EXPECT_EQ(mDoc->SwitchMode(kModeStructure), 0);
        EXPECT_EQ(boxes.boxes.size(), 1u);
    }
    EXPECT_EQ(mDoc->GetModeDocument(), before);
    EXPECT_EQ(mDoc->GetCurrentMode(), kModeMassUpdate);
    mDoc->addEdit = RightsDoc::AddEdit::RefusesSetup;
    EXPECT_EQ(mDoc->SwitchMode(kModeAddEdit), 0);
    EXPECT_EQ(mDoc->GetModeDocument(), before);
    EXPECT_EQ(mDoc->GetActiveView(), before);
    EXPECT_EQ(Titles(), "&File &Edit &Mode &Update &Help");
}

TEST_F(ModesTest, ARefusedOrFailedSwitchSetsTheModeButtonsBack) {
    Open();
    cToolDirector* tools = mApp->GetToolDirector();
    ASSERT_NE(tools, nullptr);
    struct Case {
        WORD from;     // the mode in force
        WORD to;       // the switch that is refused or fails
        WORD expected; // the button selected afterwards
    };
    // Only the first three modes have buttons; the others select none.
    const Case cases[] = {
        {kModeAddEdit, kModeMassDelete, 12801},
        {kModeFormDesign, kModeStructure, 12802},
        {kModeReportManager, 99, 12803},
        {kModeMassUpdate, kModeStructure, 0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(mDoc->SwitchMode(c.from), 1) << c.from;
        // The button the user pressed: another mode's.
        tools->SetControlValue(kModeButtonGroup, c.from == kModeReportManager ? 12801 : 12803);
        doctest::BoxRecorder boxes;
        mDoc->refused = {2};
        mDoc->throwingMode = kModeStructure;
        EXPECT_EQ(mDoc->SwitchMode(c.to), 0) << c.from;
        mDoc->refused.clear();
        mDoc->throwingMode = 0;
        EXPECT_EQ(mDoc->GetCurrentMode(), c.from);
        EXPECT_EQ(doctest::ModeButtonDown(*tools), c.expected) << c.from;
    }
}

namespace {

// A mode document that asks for a layout of its choice and keeps the
// commands that reach it.
class LayoutAsking : public cAddEditStandIn {
public:
    LayoutAsking(cDatabaseDocBase* owner, cDbAppSession* session, WORD layout)
        : cAddEditStandIn(owner, session, 0), mLayout(layout) {}
    WORD GetToolPaneId() const override { return mLayout; }
    WORD DoCommand(WORD command, WORD, WORD, WORD) override {
        commands.push_back(command);
        return 1;
    }
    std::vector<WORD> commands;

private:
    WORD mLayout;
};

bool Shown(const cToolDirector& tools, WORD id) {
    const cVisual* control = tools.GetControl(id);
    return control && control->IsVisible();
}

bool Enabled(const cToolDirector& tools, WORD id) {
    const cVisual* control = tools.GetControl(id);
    return control && control->IsEnabled();
}

} // namespace

TEST_F(ModesTest, TheToolBarIsBuiltFromItsTemplateAndShowsTheDefaultLayout) {
    cToolDirector* tools = mApp->GetToolDirector();
    ASSERT_NE(tools, nullptr);
    const HWND window = GetDlgItem(Frame(), kToolWindowId);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ObjectCast<cToolBar>(cVisual::FromHandle(window)), tools->GetToolBar());
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(tools->GetTemplateId(), kToolWindowId);
    EXPECT_EQ(tools->GetCurrentLayoutId(), kDefaultToolBarLayout);
    // No database: the mode buttons are there, with nothing to act on.
    for (WORD id : {0x3201, 0x3202, 0x3203}) {
        EXPECT_TRUE(Shown(*tools, id)) << id;
        EXPECT_FALSE(Enabled(*tools, id)) << id;
    }
    EXPECT_FALSE(Shown(*tools, kViewButtonGroup)) << "the views are add and edit's";
    testkit::Pump();
    EXPECT_FALSE(testkit::SaveWindowPng(Frame(), "tool_bar_no_database").empty());
}

TEST_F(ModesTest, AnActiveDocumentGetsTheLayoutItAsksFor) {
    Open();
    cToolDirector* tools = mApp->GetToolDirector();
    ASSERT_NE(tools, nullptr);
    // The mode's view asks for layout 700: the mode buttons, its own down.
    EXPECT_EQ(tools->GetCurrentLayoutId(), 700);
    EXPECT_TRUE(Enabled(*tools, 0x3202));
    EXPECT_EQ(doctest::ModeButtonDown(*tools), 12801);
    testkit::Pump();
    EXPECT_FALSE(testkit::SaveWindowPng(Frame(), "tool_bar_add_edit").empty());

    // A document that asks for no layout gets the default one, every time.
    LayoutAsking none(mDoc.get(), mDoc->GetSession(), 0);
    mDoc->OnViewActivated(&none);
    EXPECT_EQ(tools->GetCurrentLayoutId(), kDefaultToolBarLayout);
    EXPECT_EQ(tools->GetTarget(), static_cast<cEventHandler*>(&none));
    EXPECT_FALSE(Enabled(*tools, 0x3202));
    tools->HideControl(0x3203);
    LayoutAsking noneEither(mDoc.get(), mDoc->GetSession(), 0);
    mDoc->OnViewActivated(&noneEither);
    EXPECT_TRUE(Shown(*tools, 0x3203)) << "layout 100 is loaded again";

    // Another layout is loaded once: a document asking for the one shown
    // does not load it again, and neither does the same document twice.
    LayoutAsking first(mDoc.get(), mDoc->GetSession(), 700);
    LayoutAsking second(mDoc.get(), mDoc->GetSession(), 700);
    mDoc->OnViewActivated(&first);
    EXPECT_EQ(tools->GetCurrentLayoutId(), 700);
    tools->HideControl(0x3203);
    mDoc->OnViewActivated(&second);
    mDoc->OnViewActivated(&second);
    EXPECT_EQ(tools->GetTarget(), static_cast<cEventHandler*>(&second));
    EXPECT_FALSE(Shown(*tools, 0x3203)) << "not loaded again";
    // Once every control was hidden, the layout is loaded afresh.
    tools->HideAllControls();
    mDoc->OnViewActivated(&first);
    EXPECT_TRUE(Shown(*tools, 0x3203));
    mDoc->DeactivateActiveView();
}

TEST_F(ModesTest, TheToolBarsApplicationCommandsGoToItsTarget) {
    Open();
    cToolDirector* tools = mApp->GetToolDirector();
    ASSERT_NE(tools, nullptr);
    // The design button pressed: its command goes to the active view, whose
    // database document switches the mode.
    cVisual* design = tools->GetControl(0x3202);
    ASSERT_NE(design, nullptr);
    testkit::Click(design->GetHandle(), 5, 5);
    testkit::Pump();
    EXPECT_EQ(mDoc->GetCurrentMode(), kModeFormDesign);
    EXPECT_EQ(doctest::ModeButtonDown(*tools), 12802);

    LayoutAsking target(mDoc.get(), mDoc->GetSession(), 700);
    mDoc->OnViewActivated(&target);
    tools->DoCommand(0x2345, 0, 0, 0);
    tools->DoCommand(kFirstApplicationCommand, 0, 0, 0);
    tools->DoCommand(0x1FFF, 0, 0, 0);
    tools->DoCommand(0x0200, 0, 0, 0);
    EXPECT_EQ(target.commands, (std::vector<WORD>{0x2345, kFirstApplicationCommand}))
        << "commands below 0x2000 stay with the class library";
    mDoc->DeactivateActiveView();
}

TEST_F(ModesTest, TheActiveViewsToolsAreShown) {
    cToolDirector* tools = mApp->GetToolDirector();
    ASSERT_NE(tools, nullptr);
    HWND strip = GetDlgItem(Frame(), kToolWindowId);
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(IsWindowVisible(strip));
    // No database: the default layout and no target.
    EXPECT_EQ(tools->GetCurrentLayoutId(), kDefaultToolBarLayout);
    EXPECT_EQ(tools->GetTarget(), nullptr);

    Open();
    for (WORD mode : {kModeAddEdit, kModeMassUpdate, kModeFormDesign}) {
        ASSERT_EQ(mDoc->SwitchMode(mode), 1) << mode;
        cVantorViewDoc* view = mDoc->GetActiveView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(tools->GetTarget(), static_cast<cEventHandler*>(view)) << mode;
        const WORD layout = view->GetToolPaneId();
        EXPECT_EQ(tools->GetCurrentLayoutId(), layout ? layout : kDefaultToolBarLayout) << mode;
        EXPECT_EQ(view->GetStatusBar(), mApp->GetStatusBar()) << mode;
    }
}

TEST_F(ModesTest, AViewThatIsDeactivatedOrGoesIsForgotten) {
    Open();
    cToolDirector* tools = mApp->GetToolDirector();
    ASSERT_NE(tools, nullptr);
    cVantorViewDoc* view = mDoc->GetActiveView();
    ASSERT_EQ(tools->GetTarget(), static_cast<cEventHandler*>(view));
    EXPECT_EQ(mDoc->DeactivateActiveView(), 1);
    EXPECT_EQ(tools->GetTarget(), nullptr);

    ASSERT_EQ(mDoc->ActivateView(view, 1), 1);
    EXPECT_EQ(tools->GetTarget(), static_cast<cEventHandler*>(view));
    // A view that goes (its document closed) leaves no pointer behind.
    mDoc->ForgetActiveView(view);
    EXPECT_EQ(tools->GetTarget(), nullptr);

    ASSERT_EQ(mDoc->ActivateView(view, 1), 1);
    mDoc.reset();
    EXPECT_EQ(tools->GetTarget(), nullptr);
}

TEST_F(ModesTest, TheToolsStayEnabledAroundAnErrorBox) {
    HWND strip = GetDlgItem(Frame(), kToolWindowId);
    ASSERT_NE(strip, nullptr);
    mApp->DisableWindows();
    EXPECT_TRUE(IsWindowEnabled(strip));
    EXPECT_FALSE(IsWindowEnabled(mApp->GetStatusBar()->GetHandle()));
    mApp->EnableWindows(0);
    EXPECT_TRUE(IsWindowEnabled(mApp->GetStatusBar()->GetHandle()));
}
