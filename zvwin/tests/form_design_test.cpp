// Form design in the running program on a real database, entered and left
// through the Mode menu: the form shown with its rulers and held for this
// user while it is designed, and a form another user holds met with the
// question naming that user.
#include "zvwin/tests/design_tools.h"
#include "zvwin/tests/program_on_file.h"

#include "designer/design_document.h"
#include "designer/design_panorama.h"
#include "designer/designer_ids.h"
#include "designer/designer_settings.h"

#include "query/query_ids.h"

#include "layout/layout_ids.h"
#include "layout/model/display_field.h"
#include "layout/model/display_text.h"
#include "layout/model/graphic_list.h"
#include "layout/model/graphic_object.h"
#include "layout/model/text_editor.h"

#include "engine/engine_ids.h"

#include "controls/tools/tool_pane_director.h"
#include "engine/session/db_database.h"
#include "engine/session/db_form_task.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/preferences.h"
#include "foundation/persist/registered_font.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/cursor.h"
#include "platform/ostrel/visual/dialog.h"
#include "platform/ostrel/visual/font.h"
#include "platform/testkit/child_process.h"
#include "platform/testkit/display.h"
#include "platform/testkit/input.h"
#include "platform/testkit/menus.h"
#include "platform/testkit/png.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Each test starts the program on a new database of three fields and one record, enters form
// design and works it with real clicks, keys and menu choices. The results are read from the
// layout's objects, from the windows, and from a separate probe process that sees the file as
// another user would. An action that opens a dialog needs a ModalDriver alive around it, since the
// call does not return until the dialog is answered. An Undo or a new form can put another list on
// show, so the layout is fetched again after either. Tests that end with unsaved changes answer No
// on the way out.
const char* const kDefaultForm = "Standard Form";

// Starts the program in add/edit mode and holds the helpers for moving between modes and saving.
// SetUp stops at the first failed assertion, and the test body is then not run.
class FormDesign : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        programtest::Probe("create '" + mFile + "' Name:text,City:text,Age:number");
        // The doubled backslashes leave \t and \n as two characters each in the argument; turning
        // them into a tab and a line end is left to the receiving side.
        programtest::Probe("add '" + mFile + "'", "Ann\\tRome\\t30\\n");
        ASSERT_NE(programtest::OpenInAddEditMode(mProgram, mFile), nullptr);
        mDatabase = dynamic_cast<cDatabaseDoc*>(mProgram->GetApplication()->GetActiveDocument());
        ASSERT_NE(mDatabase, nullptr);
    }
    void TearDown() override {
        // TearDown runs even when SetUp failed, possibly before the program was made.
        if (mProgram)
            programtest::CloseProgram(mProgram);
    }
    HWND Frame() const { return mProgram->GetApplication()->GetMainFrame()->GetHandle(); }

    // Chooses an item of the Mode menu as the user does; whether it was
    // enabled.
    bool ChooseMode(const std::string& item) {
        EXPECT_TRUE(testkit::OpenMenu(Frame(), "&Mode"));
        // Stays false when the item is not in the menu, so a missing item is reported like a
        // greyed one. It has to be read while the menu is open, before the click.
        bool enabled = false;
        for (const testkit::MenuItem& shown : testkit::OpenMenuItems())
            if (shown.text == item)
                enabled = shown.enabled;
        EXPECT_TRUE(testkit::ClickMenuItem(item)) << item;
        testkit::CloseMenus();
        // The messages are worked off here, so the mode has changed, or its question been
        // answered, by the time the caller goes on.
        testkit::Pump();
        return enabled;
    }
    cDesignDocument* Design() const {
        // Null when the current mode's document is not a design document, so callers assert on it
        // after choosing the mode.
        return dynamic_cast<cDesignDocument*>(mDatabase->GetModeDocument());
    }
    // What `dbprobe find` says of the default form now.
    std::string FindForm() const {
        // This is a process of its own, so it meets the program's hold as another user's. The
        // tests look for "status 0000" when the form is free and "status 7400" when it is held.
        // The form's name is quoted because it contains a space.
        return testkit::RunCommand((testkit::BinDir() / "dbprobe").string() + " find '" + mFile +
                                   "' 20 '" + kDefaultForm + "' 2>&1")
            .output;
    }

    // Form design entered from the Mode menu with inches as the unit (a
    // grid step of 12 pixels); its document.
    cDesignDocument* EnterDesignInInches() {
        // Set before the mode is entered. The frames the tests expect are multiples of 12, so
        // another unit would break their numbers.
        mProgram->GetApplication()->GetPreferences()->mUnits = 0;
        EXPECT_TRUE(ChooseMode("Design &Forms"));
        return Design();
    }
    // Add/edit mode chosen, the changes to the form thrown away.
    void LeaveDiscardingChanges() {
        // The driver lives until this helper returns, so it covers the question that the mode
        // change asks. Use this only with unsaved changes.
        testkit::ModalDriver driver([&](testkit::Modal& m) { m.press(IDNO); });
        EXPECT_TRUE(ChooseMode("&Add and Edit Records"));
    }
    // Save Form from the Form menu, the new form named `name` first.
    void SaveNewForm(const std::string& name) {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            const HWND edit = GetDlgItem(m.window(), kTaskNameEdit);
            // The click puts the focus into the edit field, so that the typed name lands there.
            testkit::Click(edit, 3, 3);
            testkit::TypeText(edit, name);
            testkit::ClickItem(m.window(), kCommandOK);
        });
        // A failed ASSERT leaves only this helper; the calling test goes on and fails at its own
        // checks.
        ASSERT_TRUE(testkit::OpenMenu(Frame(), "F&orm"));
        EXPECT_TRUE(testkit::ClickMenuItem("&Save Form\tCtrl+S"));
        testkit::Pump();
    }
    // What `dbprobe form` says of stored form `name`.
    testkit::CommandResult StoredForm(const std::string& name) const {
        // The form's name goes into the command unquoted, so it must be a single word such as
        // Undone or Typed.
        return testkit::RunCommand((testkit::BinDir() / "dbprobe").string() + " form '" + mFile +
                                   "' " + name + " 2>&1");
    }

    // Declared before the path built from it, and destroyed after the program, which is released
    // first.
    testkit::TempDir mDir;
    std::string mFile = mDir.file("People.zdb");
    std::unique_ptr<cFrontEndProgram> mProgram;
    // Borrowed from the program, which owns its documents; not to be used once the program is
    // closed.
    cDatabaseDoc* mDatabase = nullptr;
};

TEST_F(FormDesign, TheFormIsShownWithRulersAndHeldWhileItIsDesigned) {
    EXPECT_NE(FindForm().find("status 0000"), std::string::npos) << "free before";
    EXPECT_TRUE(ChooseMode("Design &Forms"));
    cDesignDocument* design = Design();
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(mDatabase->GetCurrentMode(), kModeFormDesign);

    // The form of the database, shown in the design view with the rulers
    // beside it, no grid.
    cGraphicList* layout = design->GetGraphicList();
    ASSERT_NE(layout, nullptr);
    // One field object for each of Name, City and Age.
    EXPECT_EQ(layout->CollectFieldObjects(0, 0).size(), 3u);
    EXPECT_EQ(std::string(mDatabase->GetFormTask()->GetRecord().name), kDefaultForm);
    cDesignPanorama* view = design->GetDesignPanorama();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(design->GetVerticalRuler(), nullptr);
    ASSERT_NE(design->GetHorizontalRuler(), nullptr);
    ASSERT_NE(design->GetCornerRuler(), nullptr);
    // The tool pane at the left, the corner and the vertical ruler right of
    // it, the view below the horizontal ruler.
    const LONG tools = design->GetToolPaneDirector()->GetToolPaneWindow()->GetFrame().Width();
    EXPECT_GT(tools, 0);
    EXPECT_EQ(design->GetCornerRuler()->GetFrame(),
              (cRect{tools, 0, tools + kRulerThickness, kRulerThickness}));
    EXPECT_EQ(design->GetVerticalRuler()->GetFrame().left, tools);
    EXPECT_EQ(view->GetFrame().left, tools + kRulerThickness);
    EXPECT_EQ(view->GetFrame().top, kRulerThickness);
    EXPECT_EQ(design->GetHorizontalRuler()->GetFrame().left, tools + kRulerThickness);
    EXPECT_EQ(design->GetToolCode(), kToolSelection) << "the selection tool pressed";
    EXPECT_EQ(DesignerSettings().showGrid, 0);
    // The scrollable extent is the whole design page, not the size of the window.
    EXPECT_EQ(view->GetExtent(), (cPoint{kDesignPageWidth, kDesignPageHeight}));
    testkit::Pump();
    testkit::SaveWindowPng(Frame(), "form_design_entered");

    // Held for this user while it is open.
    const std::string held = FindForm();
    EXPECT_NE(held.find("status 7400"), std::string::npos) << held;

    // Scrolled diagonally, each ruler follows on its own axis.
    view->ScrollTo(cPoint{144, 288});
    // The ruler getters return another type, so a cast is needed to read the scroll position.
    auto* vertical = dynamic_cast<cPanorama*>(design->GetVerticalRuler());
    auto* horizontal = dynamic_cast<cPanorama*>(design->GetHorizontalRuler());
    ASSERT_NE(vertical, nullptr);
    ASSERT_NE(horizontal, nullptr);
    // The vertical ruler takes only the 288 down and the horizontal one only the 144 across; the
    // other coordinate stays 0.
    EXPECT_EQ(vertical->GetScrollPos(), (cPoint{0, 288}));
    EXPECT_EQ(horizontal->GetScrollPos(), (cPoint{144, 0}));

    // Left, the form is free again.
    EXPECT_TRUE(ChooseMode("&Add and Edit Records"));
    EXPECT_EQ(mDatabase->GetCurrentMode(), kModeAddEdit);
    // Asked again from outside: leaving the mode must release the hold, not just change the view.
    const std::string freed = FindForm();
    EXPECT_NE(freed.find("status 0000"), std::string::npos) << freed;
}

// Clicks check box `id` of the dialog on its box.
void ClickBox(HWND dialog, int id) {
    const HWND box = GetDlgItem(dialog, id);
    RECT r{};
    GetClientRect(box, &r);
    // Five pixels from the left falls on the square rather than its label, and half the height
    // centres the click: a control 16 high is clicked at y 8.
    testkit::Click(box, 5, (r.top + r.bottom) / 2);
}

TEST_F(FormDesign, RulersAndGridAreSetFromTheFormatMenu) {
    mProgram->GetApplication()->GetPreferences()->mUnits = 0; // inches
    ASSERT_TRUE(ChooseMode("Design &Forms"));
    cDesignDocument* design = Design();
    ASSERT_NE(design, nullptr);
    cDesignPanorama* view = design->GetDesignPanorama();
    ASSERT_NE(view, nullptr);
    // Kept to measure how far the view moves when the rulers go, and to check that it comes back
    // to exactly this frame.
    const cRect withRulers = view->GetFrame();

    // Rulers off, grid on.
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            // A click flips a box. The rulers start shown and the grid hidden, so one click on
            // each turns the rulers off and the grid on.
            ClickBox(m.window(), kRulersShowRulers);
            ClickBox(m.window(), kRulersShowGrid);
            testkit::ClickItem(m.window(), kCommandOK);
        });
        ASSERT_TRUE(testkit::OpenMenu(Frame(), "Fo&rmat"));
        // The enabled state is read from the open menu, before the click closes it.
        bool enabled = false;
        for (const testkit::MenuItem& item : testkit::OpenMenuItems())
            if (item.text == "Rulers and Gri&ds...")
                enabled = item.enabled;
        EXPECT_TRUE(enabled);
        EXPECT_TRUE(testkit::ClickMenuItem("Rulers and Gri&ds..."));
        testkit::Pump();
    }
    // Rulers that are switched off do not exist at all; the getters then return null, so code
    // using them has to check.
    EXPECT_EQ(design->GetVerticalRuler(), nullptr);
    EXPECT_EQ(design->GetHorizontalRuler(), nullptr);
    EXPECT_EQ(view->GetFrame().left, withRulers.left - kRulerThickness) << "18 left";
    EXPECT_EQ(view->GetFrame().top, withRulers.top - kRulerThickness) << "and 18 up";
    EXPECT_EQ(DesignerSettings().showGrid, 1);
    // Painted at once, because the checks below read pixels from the window itself.
    view->Invalidate();
    view->Update();
    testkit::Pump();
    // A dot every 12 pixels at 96 per inch in eighths, none between.
    const HWND h = view->GetHandle();
    // 12 * 25 = 300 lies on a grid row. The loop covers x from 240 to 359: ten dots, at 240, 252
    // and so on to 348, and white at the 110 positions between.
    const LONG row = 12 * 25;
    for (LONG x = 12 * 20; x < 12 * 30; ++x) {
        const COLORREF expected = x % 12 == 0 ? GetSysColor(kGridDotColour) : RGB(255, 255, 255);
        EXPECT_EQ(testkit::WindowPixel(h, x, row), expected) << "x " << x;
    }
    // x 252 is a grid column but y 306 is halfway between two rows. White here shows that the grid
    // is made of dots, not of lines.
    EXPECT_EQ(testkit::WindowPixel(h, 12 * 21, row + 6), RGB(255, 255, 255));
    testkit::SaveWindowPng(Frame(), "form_design_grid");

    // Rulers on again: the view moves back; Cancel changes nothing.
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            ClickBox(m.window(), kRulersShowRulers);
            testkit::ClickItem(m.window(), kCommandOK);
        });
        ASSERT_TRUE(testkit::OpenMenu(Frame(), "Fo&rmat"));
        EXPECT_TRUE(testkit::ClickMenuItem("Rulers and Gri&ds..."));
        testkit::Pump();
    }
    EXPECT_NE(design->GetVerticalRuler(), nullptr);
    // The whole frame is compared, so hiding and showing the rulers must not leave the view
    // shifted or resized.
    EXPECT_EQ(view->GetFrame(), withRulers);
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            // The box is flipped in the dialog and then cancelled, so the setting must still be 1
            // afterwards.
            ClickBox(m.window(), kRulersShowGrid);
            testkit::ClickItem(m.window(), kCommandCancel);
        });
        ASSERT_TRUE(testkit::OpenMenu(Frame(), "Fo&rmat"));
        EXPECT_TRUE(testkit::ClickMenuItem("Rulers and Gri&ds..."));
        testkit::Pump();
    }
    EXPECT_EQ(DesignerSettings().showGrid, 1) << "cancelled";
    // The setting does not belong to this form, and the test of entering form design expects no
    // grid, so it is put back.
    DesignerSettings().showGrid = 0;

    // The on-record-entry value of the form.
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            // Should a message box appear, it is closed with OK so that the run cannot hang on it.
            if (m.kind() == testkit::Modal::Kind::MessageBox) {
                m.press(IDOK);
                return;
            }
            const HWND edit = GetDlgItem(m.window(), kOnRecordEntryValue);
            testkit::Click(edit, 3, 3);
            // End, then Shift+Home, selects what the field already holds, so the typed 7 replaces
            // it instead of being added to it.
            testkit::PressKey(edit, VK_END);
            testkit::PressKey(edit, VK_HOME, testkit::kShift);
            testkit::TypeText(edit, "7");
            testkit::ClickItem(m.window(), kCommandOK);
        });
        ASSERT_TRUE(testkit::OpenMenu(Frame(), "Fo&rmat"));
        EXPECT_TRUE(testkit::ClickMenuItem("On Record &Entry..."));
        testkit::Pump();
    }
    EXPECT_EQ(design->GetGraphicList()->GetOnRecordEntryValue(), 7);

    // Saved with Save Form: the standard form's name is reserved, so the
    // form is named first.
    SaveNewForm("Entry");
    // With nothing unsaved, leaving asks no question, which is why the mode is changed below
    // without a driver.
    EXPECT_FALSE(design->HoldsChanges());
    EXPECT_TRUE(ChooseMode("&Add and Edit Records"));
    EXPECT_EQ(mDatabase->GetCurrentMode(), kModeAddEdit);
}

// The objects of the layout, first to last.
std::vector<cGraphicObject*> Objects(const cGraphicList& list) {
    std::vector<cGraphicObject*> out;
    // The chain ends in an object that reports IsLast; it is an end mark and is not returned. The
    // order is back to front, so a newly drawn object is the last element.
    for (cGraphicObject* o = list.First(); o && !o->IsLast(); o = o->NextObject())
        out.push_back(o);
    return out;
}

using designtest::ClickTool;

// Each shape is drawn with its tool and then picked with the mouse; the last part leaves form
// design with the shapes unsaved, once refused and once carried out.
TEST_F(FormDesign, ShapesAreDrawnWithTheToolsAndSelectedWithTheMouse) {
    cDesignDocument* design = EnterDesignInInches();
    ASSERT_NE(design, nullptr);
    cDesignPanorama* view = design->GetDesignPanorama();
    cGraphicList* layout = design->GetGraphicList();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(layout, nullptr);
    const HWND h = view->GetHandle();
    const std::size_t before = Objects(*layout).size();

    // One use of a drawing tool. A drag of a single point is a press and release on the spot.
    // Where an object is made, each corner goes to the nearest multiple of 12: (100, 200) to (196,
    // 296) becomes (96, 204) to (192, 300).
    struct Case {
        const char* what;
        WORD tool;
        std::vector<testkit::DragPoint> drag;
        bool made;
        cRect frame; // snapped to the grid of 12
    } cases[] = {
        {"a rectangle", kToolRect, {{100, 200}, {150, 250}, {196, 296}}, true, {96, 204, 192, 300}},
        {"an ellipse", kToolEllipse, {{250, 200}, {301, 262}}, true, {252, 204, 300, 264}},
        {"a rounded rectangle", kToolRoundRect, {{20, 320}, {70, 350}}, true, {24, 324, 72, 348}},
        {"a line, dragged up and left",
         kToolLine,
         {{400, 300}, {340, 250}},
         true,
         {336, 252, 396, 300}},
        {"a plain click makes nothing", kToolRect, {{150, 150}}, false, {}},
    };
    // Counts the objects made so far; a case that makes nothing leaves it as it is.
    std::size_t count = before;
    for (const Case& c : cases) {
        // Chosen anew in each case, because the selection tool comes back after an object is made.
        ClickTool(*design, c.tool);
        EXPECT_EQ(design->GetToolCode(), c.tool) << c.what;
        testkit::Drag(h, c.drag);
        const std::vector<cGraphicObject*> objects = Objects(*layout);
        if (!c.made) {
            EXPECT_EQ(objects.size(), count) << c.what;
            continue;
        }
        ASSERT_EQ(objects.size(), count + 1) << c.what;
        ++count;
        // New objects are added at the front of the drawing order, which is the end of the list.
        cGraphicObject* made = objects.back();
        EXPECT_EQ(made->GetFrameRect(), c.frame) << c.what;
        EXPECT_TRUE(made->IsSelected()) << c.what;
        EXPECT_EQ(made->GetPenWidth(), 0) << c.what << ": the document's attributes";
        EXPECT_EQ(design->GetToolCode(), kToolSelection) << c.what << ": the tool is put back";
    }
    view->Invalidate();
    view->Update();
    testkit::SaveWindowPng(Frame(), "form_design_shapes");

    // The selection tool: a click selects the object alone, Shift adds one,
    // a click on nothing selects none.
    const std::vector<cGraphicObject*> objects = Objects(*layout);
    // The shapes follow the form's own objects in the order drawn: the rectangle at index before,
    // the ellipse right after it.
    cGraphicObject* rect = objects[before];
    cGraphicObject* ellipse = objects[before + 1];
    testkit::Click(h, 150, 250);
    EXPECT_TRUE(rect->IsSelected());
    EXPECT_FALSE(ellipse->IsSelected());
    // (276, 234) is the middle of the ellipse's frame, 252 to 300 across and 204 to 264 down.
    testkit::Click(h, 276, 234, 1, testkit::kShift);
    EXPECT_TRUE(rect->IsSelected());
    EXPECT_TRUE(ellipse->IsSelected());
    // Shift on an object already selected takes it out of the selection, so the same click both
    // adds and removes.
    testkit::Click(h, 276, 234, 1, testkit::kShift);
    EXPECT_FALSE(ellipse->IsSelected());
    testkit::Click(h, 500, 380);
    EXPECT_FALSE(rect->IsSelected());

    // Keep Tool keeps the tool after it made an object.
    ASSERT_TRUE(testkit::OpenMenu(Frame(), "Fo&rmat"));
    EXPECT_TRUE(testkit::ClickMenuItem("&Keep Tool"));
    testkit::Pump();
    EXPECT_EQ(design->GetKeepTool(), 1);
    ClickTool(*design, kToolRect);
    testkit::Drag(h, {{440, 100}, {480, 140}});
    EXPECT_EQ(design->GetToolCode(), kToolRect);
    // The four shapes of the table are already in count; this rectangle is one more.
    EXPECT_EQ(Objects(*layout).size(), count + 1);

    // Leaving with the shapes unsaved asks: Cancel stays, No throws them
    // away and the stored form is shown again.
    std::vector<std::string> asked;
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            asked.push_back(m.text());
            m.press(IDCANCEL);
        });
        // The result of the helper is not needed here; what counts is the mode that holds after
        // the question was answered.
        ChooseMode("&Add and Edit Records");
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(mDatabase->GetCurrentMode(), kModeFormDesign) << "cancelled";
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) { m.press(IDNO); });
        ChooseMode("&Add and Edit Records");
    }
    EXPECT_EQ(mDatabase->GetCurrentMode(), kModeAddEdit);
    // Form design is over, so the layout is taken from the form task. The pointers collected above
    // belong to the discarded design and are not used again.
    auto* shown = dynamic_cast<cGraphicList*>(mDatabase->GetFormTask()->GetLayout());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Objects(*shown).size(), before) << "the changes are gone";
    EXPECT_NE(FindForm().find("status 0000"), std::string::npos) << "and the form is free";
}

// Whether `item` of menu `menu` is enabled; chosen when `choose` and it is.
bool MenuItem(HWND frame, const char* menu, const std::string& item, bool choose) {
    EXPECT_TRUE(testkit::OpenMenu(frame, menu)) << menu;
    bool enabled = false;
    // Kept apart from enabled, so an item missing from the menu fails the test instead of passing
    // as greyed.
    bool found = false;
    for (const testkit::MenuItem& shown : testkit::OpenMenuItems())
        if (shown.text == item) {
            enabled = shown.enabled;
            found = true;
        }
    EXPECT_TRUE(found) << item;
    // A greyed item is never clicked, so asking for it is harmless and the caller only learns that
    // it was disabled.
    if (choose && enabled) {
        EXPECT_TRUE(testkit::ClickMenuItem(item)) << item;
    }
    // Also needed when nothing was chosen, as the menu would otherwise still be open for the next
    // action.
    testkit::CloseMenus();
    testkit::Pump();
    return enabled;
}

// Whether the Edit menu's Undo is enabled now.
bool UndoEnabled(HWND frame) {
    // Looks without choosing, so the undo steps are left as they are.
    EXPECT_TRUE(testkit::OpenMenu(frame, "&Edit"));
    bool enabled = false;
    for (const testkit::MenuItem& item : testkit::OpenMenuItems())
        if (item.text == "&Undo\tCtrl+Z")
            enabled = item.enabled;
    testkit::CloseMenus();
    return enabled;
}

// Chooses Undo from the Edit menu.
void ChooseUndo(HWND frame) {
    // A failed ASSERT returns from this helper only, not from the test that called it.
    ASSERT_TRUE(testkit::OpenMenu(frame, "&Edit"));
    EXPECT_TRUE(testkit::ClickMenuItem("&Undo\tCtrl+Z"));
    testkit::Pump();
}

// A rectangle is put back to the same start before each drag, so the cases do not build on one
// another. The second half does the same kind of check for the ends of lines.
TEST_F(FormDesign, TheSelectionIsMovedAndResizedWithTheMouse) {
    cDesignDocument* design = EnterDesignInInches();
    ASSERT_NE(design, nullptr);
    cDesignPanorama* view = design->GetDesignPanorama();
    ASSERT_NE(view, nullptr);
    const HWND h = view->GetHandle();
    ClickTool(*design, kToolRect);
    testkit::Drag(h, {{96, 96}, {192, 192}});
    // Drawing has switched back to the selection tool, so the drags below move or resize this
    // object instead of drawing new ones.
    cGraphicObject* rect = Objects(*design->GetGraphicList()).back();
    const cRect start{96, 96, 192, 192};
    ASSERT_EQ(rect->GetFrameRect(), start);

    const unsigned S = testkit::kShift;
    // One drag with its points, each carrying the modifier keys held at that point, and the frame
    // expected at the end.
    struct Case {
        const char* what;
        std::vector<testkit::DragPoint> drag;
        cRect frame;
    } cases[] = {
        // The press at 150 snaps to 156, the release at (175, 163) to
        // (180, 168).
        {"a move, snapped", {{150, 150}, {170, 160}, {175, 163}}, {120, 108, 216, 204}},
        {"a move less than half a step moves nothing", {{150, 150}, {153, 154}}, start},
        {"Shift locks the move to the axis dragged most",
         {{150, 150}, {200, 160, S}, {210, 190, S}},
         {156, 96, 252, 192}},
        {"Shift let go and pressed again locks from where the pointer is then",
         {{150, 150}, {200, 160, S}, {200, 220}, {205, 260, S}},
         {144, 204, 240, 300}},
        {"a moved point stays on the page", {{150, 150}, {-100, -100}}, {-60, -60, 36, 36}},
        {"the bottom-right handle", {{192, 192}, {240, 252}}, {96, 96, 240, 252}},
        {"the top-left handle", {{96, 96}, {48, 60}}, {48, 60, 192, 192}},
        {"the top-right handle", {{192, 96}, {144, 48}}, {96, 48, 144, 192}},
        {"the bottom-left handle", {{96, 192}, {120, 216}}, {120, 96, 192, 216}},
        {"Shift resizes to a square of the larger side",
         {{192, 192}, {240, 300, S}},
         {96, 96, 300, 300}},
        {"a handle pressed and let go changes nothing", {{192, 192}}, start},
    };
    for (const Case& c : cases) {
        // The frame is set directly, so the outer rectangle has to be brought up to date by hand
        // before the mouse is used on it.
        rect->SetFrameRect(start);
        rect->UpdateOuterRect();
        design->GetGraphicList()->DeselectAll();
        // Selected before the drag, so that its handles are there to be caught.
        rect->Select();
        // Each point is snapped before the difference is taken. Shift at (210, 190) gives (216,
        // 192), which is 60 across and 36 down from (156, 156), so only the 60 counts. A release
        // at (-100, -100) is held at (0, 0), a move of -156 that takes 96 to -60.
        testkit::Drag(h, c.drag);
        EXPECT_EQ(rect->GetFrameRect(), c.frame) << c.what;
        EXPECT_TRUE(rect->IsSelected()) << c.what;
    }
    view->Invalidate();
    view->Update();
    testkit::SaveWindowPng(Frame(), "form_design_resized");

    // A line's end dragged with Shift: level, upright or at 45°, whichever
    // the drag is nearest. Each line is drawn level, 96 long, from (x, 204).
    struct LineCase {
        const char* what;
        LONG x;
        cPoint to; // from the line's start
        cRect frame;
    } lines[] = {
        {"nearly level", 312, {100, 20}, {312, 204, 408, 204}},
        {"between: 45°", 432, {96, 60}, {432, 204, 528, 300}},
        {"nearly upright", 24, {10, 100}, {24, 204, 24, 300}},
    };
    for (const LineCase& c : lines) {
        ClickTool(*design, kToolLine);
        testkit::Drag(h, {{c.x, 204}, {c.x + 96, 204}});
        cGraphicObject* line = Objects(*design->GetGraphicList()).back();
        // Checked before the second drag, which needs the new line and its handles to be there.
        ASSERT_TRUE(line->IsType(kTypeLine)) << c.what;
        ASSERT_TRUE(line->IsSelected()) << c.what;
        // With Shift the end snaps and then falls to the nearest direction. For the drag of (96,
        // 60) the larger side, 96, is used for both, so the end lands at (528, 300).
        testkit::Drag(h, {{c.x + 96, 204}, {c.x + c.to.x, 204 + c.to.y, S}});
        EXPECT_EQ(line->GetFrameRect(), c.frame) << c.what;
    }
    // The mouse positions are window points and equal page points only while nothing is scrolled.
    // Had the view scrolled during a drag, the numbers above would not hold.
    EXPECT_EQ(view->GetScrollPos(), (cPoint{})) << "every point was in view";

    LeaveDiscardingChanges();
}

TEST_F(FormDesign, BandsSelectAndShiftDrawsSquaresAndLevelLines) {
    cDesignDocument* design = EnterDesignInInches();
    ASSERT_NE(design, nullptr);
    cGraphicList* layout = design->GetGraphicList();
    cDesignPanorama* view = design->GetDesignPanorama();
    const HWND h = view->GetHandle();
    const unsigned S = testkit::kShift;

    // Made with Shift: a square of the larger side, a level line.
    ClickTool(*design, kToolRect);
    // The drag snaps to 60 across and 84 down, and the larger side wins: 96 + 84 = 180 and 216 +
    // 84 = 300.
    testkit::Drag(h, {{96, 216}, {150, 250, S}, {160, 300, S}});
    cGraphicObject* square = Objects(*layout).back();
    EXPECT_EQ(square->GetFrameRect(), (cRect{96, 216, 180, 300}));
    ClickTool(*design, kToolLine);
    // The end is 14 lower than the start but 96 to the right, so Shift holds the line at y 216.
    testkit::Drag(h, {{240, 216}, {336, 230, S}});
    cGraphicObject* line = Objects(*layout).back();
    EXPECT_EQ(line->GetFrameRect(), (cRect{240, 216, 336, 216}));

    // A drag over the page and whether the square and the line are selected after it.
    struct Case {
        const char* what;
        std::vector<testkit::DragPoint> drag;
        bool square;
        bool line;
    } cases[] = {
        {"a band over both selects both", {{60, 204}, {400, 320}}, true, true},
        {"a band over nothing selects nothing", {{400, 330}, {500, 350}}, false, false},
        {"a band over the square", {{80, 204}, {200, 310}}, true, false},
        {"Shift: the band toggles what it holds", {{80, 204, S}, {360, 310, S}}, false, true},
        {"a click on nothing selects nothing", {{500, 340}}, false, false},
    };
    // The order matters for the Shift case. It starts with only the square selected, from the band
    // before it, and toggles both objects: the square goes out and the line comes in.
    for (const Case& c : cases) {
        testkit::Drag(h, c.drag);
        EXPECT_EQ(square->IsSelected(), c.square) << c.what;
        EXPECT_EQ(line->IsSelected(), c.line) << c.what;
    }

    // The cursor over the objects, with the selection tool and with a
    // drawing tool.
    layout->DeselectAll();
    // Both are selected so that their handles exist; the places below include corners of the
    // square and an end of the line.
    square->Select();
    line->Select();
    // A tool, a point in the view and the cursor number expected there. The places are visited in
    // order, and the one over nothing expects the cursor left by the place before it.
    struct Where {
        const char* what;
        WORD tool;
        int x, y;
        WORD cursor;
    } places[] = {
        {"a body", kToolSelection, 130, 260, kCursorPointer},
        {"the top-left handle", kToolSelection, 96, 216, kCursorFalling},
        {"the bottom-right handle", kToolSelection, 180, 300, kCursorFalling},
        {"the top-right handle", kToolSelection, 180, 216, kCursorRising},
        {"nothing: unchanged", kToolSelection, 500, 340, kCursorRising},
        {"a line's end", kToolSelection, 336, 216, kCursorLineEnd},
        {"the rectangle tool's own", kToolRect, 500, 340, kCursorRect},
        {"the text tool's own", kToolText, 130, 260, kCursorText},
    };
    for (const Where& w : places) {
        // The tool is clicked only when it changes, so the pointer goes straight from one place to
        // the next while the tool stays the same.
        if (design->GetToolCode() != w.tool)
            ClickTool(*design, w.tool);
        testkit::MoveMouse(h, w.x, w.y);
        testkit::Pump();
        EXPECT_EQ(view->GetCursorNumber(), w.cursor) << w.what;
    }
    // The numbers above are the view's own record; this compares the cursor that the system
    // actually shows.
    EXPECT_EQ(GetCursor(), view->GetHelper()->GetHandle()) << "the last one is shown";

    LeaveDiscardingChanges();
}

// There is one level of going back and forth: Undo swaps the state before the last change with the
// one after it, and another Undo swaps them again.
TEST_F(FormDesign, UndoTakesBackTheLastChangeAndASecondUndoBringsItAgain) {
    cDesignDocument* design = EnterDesignInInches();
    ASSERT_NE(design, nullptr);
    const HWND h = design->GetDesignPanorama()->GetHandle();
    const std::size_t before = Objects(*design->GetGraphicList()).size();
    EXPECT_FALSE(UndoEnabled(Frame())) << "nothing to undo at the start";

    // A rectangle drawn, then moved.
    ClickTool(*design, kToolRect);
    testkit::Drag(h, {{96, 96}, {192, 192}});
    EXPECT_TRUE(UndoEnabled(Frame()));
    // No tool is chosen first, because the selection tool is active again after the drawing. The
    // press snaps to 156 and the release to 204, so the rectangle moves 48 right, from 96 to 144.
    testkit::Drag(h, {{150, 150}, {200, 150}});
    ASSERT_EQ(Objects(*design->GetGraphicList()).size(), before + 1);
    EXPECT_EQ(Objects(*design->GetGraphicList()).back()->GetFrameRect(),
              (cRect{144, 96, 240, 192}));

    // A click that only selects ends no step: Undo still takes the move back.
    testkit::Click(h, 500, 500);
    testkit::Click(h, 150, 150);

    struct Step {
        const char* what;
        cRect frame; // of the rectangle after the undo
    } steps[] = {
        {"the move undone, the shown form the form's", {96, 96, 192, 192}},
        {"undone again: the move is back", {144, 96, 240, 192}},
        {"and once more", {96, 96, 192, 192}},
    };
    for (const Step& step : steps) {
        ChooseUndo(Frame());
        // Fetched after each Undo, since the list shown before it may have been replaced.
        cGraphicList* shown = design->GetGraphicList();
        ASSERT_NE(shown, nullptr) << step.what;
        // The form task must hold the very list that is on show; otherwise Save Form would store a
        // form other than the one the user sees.
        EXPECT_EQ(static_cast<cPersistent*>(shown), mDatabase->GetFormTask()->GetLayout())
            << step.what;
        ASSERT_EQ(Objects(*shown).size(), before + 1) << step.what;
        EXPECT_EQ(Objects(*shown).back()->GetFrameRect(), step.frame) << step.what;
        // An undone change still counts as unsaved, even when the rectangle is back where it was
        // drawn.
        EXPECT_TRUE(design->HoldsChanges()) << step.what;
        EXPECT_TRUE(UndoEnabled(Frame())) << step.what;
    }

    // The undone form is what Save Form stores.
    SaveNewForm("Undone");
    EXPECT_FALSE(design->HoldsChanges());
    EXPECT_TRUE(ChooseMode("&Add and Edit Records"));
    const testkit::CommandResult stored = StoredForm("Undone");
    EXPECT_EQ(stored.exitCode, 0) << stored.output;
    EXPECT_NE(stored.output.find("frame (96, 96, 192, 192)"), std::string::npos) << stored.output;
    // The moved frame must be absent, so the stored form is the undone state and not both.
    EXPECT_EQ(stored.output.find("frame (144, 96, 240, 192)"), std::string::npos) << stored.output;
}

// One run of keys on two rectangles. The selection is set afresh before each key, but positions
// and deletions carry over to the next case.
TEST_F(FormDesign, KeysActOnTheSelection) {
    cDesignDocument* design = EnterDesignInInches();
    ASSERT_NE(design, nullptr);
    cGraphicList* layout = design->GetGraphicList();
    const HWND h = design->GetDesignPanorama()->GetHandle();
    const int before = static_cast<int>(Objects(*layout).size());
    ClickTool(*design, kToolRect);
    testkit::Drag(h, {{96, 96}, {192, 192}});
    ClickTool(*design, kToolRect);
    testkit::Drag(h, {{240, 96}, {336, 192}});
    // Positions in the layout, not pointers: A comes right after the form's own objects and B
    // after A. As numbers they also serve as counts, b objects being the form's own and A.
    const int a = before;
    const int b = before + 1;
    const cRect startA{96, 96, 192, 192};

    const unsigned S = testkit::kShift;
    // A key with its modifiers, the object selected before it, and the state expected after it.
    struct Case {
        const char* what;
        int key;
        unsigned modifiers;
        int selectedBefore; // an object's index, or -1: none
        // The distance is the total since A was drawn, not the effect of this key. Right gives (1,
        // 0), Down then (1, 1), Left (0, 1) and Up brings it back to (0, 0).
        cPoint movedA;      // from where A was drawn
        int selectedAfter;
        int count;
    } cases[] = {
        {"Right: one unit, not snapped", VK_RIGHT, 0, a, {1, 0}, a, b + 1},
        {"Down", VK_DOWN, 0, a, {1, 1}, a, b + 1},
        {"Left", VK_LEFT, 0, a, {0, 1}, a, b + 1},
        {"Up", VK_UP, 0, a, {0, 0}, a, b + 1},
        {"Escape: nothing selected", VK_ESCAPE, 0, a, {0, 0}, -1, b + 1},
        {"Tab: the next object", VK_TAB, 0, a, {0, 0}, b, b + 1},
        {"Tab from the last wraps to the first", VK_TAB, 0, b, {0, 0}, 0, b + 1},
        {"Shift+Tab from the first wraps to the last", VK_TAB, S, 0, {0, 0}, b, b + 1},
        {"Delete", VK_DELETE, 0, b, {0, 0}, -1, b},
        {"Backspace", VK_BACK, 0, a, {0, 0}, -1, a},
    };
    // Valid until Backspace deletes A in the last case.
    cGraphicObject* rectA = Objects(*layout)[a];
    for (const Case& c : cases) {
        layout->DeselectAll();
        if (c.selectedBefore >= 0)
            Objects(*layout)[c.selectedBefore]->Select();
        testkit::PressKey(h, c.key, c.modifiers);
        testkit::Pump();
        const std::vector<cGraphicObject*> objects = Objects(*layout);
        ASSERT_EQ(static_cast<int>(objects.size()), c.count) << c.what;
        // After the last case the count equals a, so A is gone and its pointer must not be
        // followed.
        if (c.count > a) {
            cRect moved = startA;
            moved.Offset(c.movedA.x, c.movedA.y);
            EXPECT_EQ(rectA->GetFrameRect(), moved) << c.what;
        }
        // Each object is checked, not just the expected one, so a key that leaves something else
        // selected fails too. With -1 none may be selected.
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(objects[i]->IsSelected(), i == c.selectedAfter) << c.what << ": " << i;
    }

    // Backspace ended the last step, Escape and Tab none: Undo brings A
    // back, a second Undo takes it away again.
    ChooseUndo(Frame());
    // The form's own objects and A, but not B: its deletion was an earlier step and is not taken
    // back.
    EXPECT_EQ(static_cast<int>(Objects(*design->GetGraphicList()).size()), b);
    ChooseUndo(Frame());
    EXPECT_EQ(static_cast<int>(Objects(*design->GetGraphicList()).size()), a);

    LeaveDiscardingChanges();
}

// A new form is made first, then three uses of the field tool follow one another on it, each
// remembering the label choice of the one before.
TEST_F(FormDesign, TheFieldToolPlacesTheFieldChosenInTheList) {
    cDesignDocument* design = EnterDesignInInches();
    ASSERT_NE(design, nullptr);
    cGraphicList* layout = design->GetGraphicList();
    const HWND h = design->GetDesignPanorama()->GetHandle();
    cDbDatabase* database = mDatabase->GetSession()->GetDatabase();
    // The input form takes no new field: a new form of Name alone is made,
    // City and Age are free to place.
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            // Sorted by name: Age, City, Name; Name alone selected.
            std::vector<int> toggles;
            const auto entries = m.listEntries(kChooserFieldList);
            for (std::size_t i = 0; i < entries.size(); ++i)
                if (entries[i].selected != (i == 2))
                    toggles.push_back(static_cast<int>(i));
            m.selectEntries(kChooserFieldList, toggles);
            testkit::ClickItem(m.window(), kChooserAdd);
            testkit::ClickItem(m.window(), kCommandOK);
        });
        EXPECT_TRUE(MenuItem(Frame(), "F&orm", "&New Form", true));
    }
    // The new form has a list of its own; the one fetched at the start belongs to the form left
    // behind.
    layout = design->GetGraphicList();
    ASSERT_NE(layout, nullptr);

    // One use of the field tool: the drag, the field picked or Cancel, the label box before and
    // after, and the frame of the field.
    struct Case {
        const char* what;
        std::vector<testkit::DragPoint> drag;
        const char* field; // null: Cancel
        bool labelShown;   // the label box as the dialog starts
        bool label;        // and as it ends
        cRect frame;
    } cases[] = {
        {"cancelled: nothing", {{204, 300}}, nullptr, true, true, {}},
        {"a click: 100 by 25 at the snapped point",
         {{206, 297}},
         "City",
         true,
         false,
         {204, 300, 304, 325}},
        {"a drag 10 wide or more keeps its frame",
         {{60, 240}, {160, 270}},
         "Age",
         false,
         true,
         {60, 240, 156, 276}},
    };
    // The label box carries over. It starts on, stays on through the cancelled case, is switched
    // off for City and is therefore off when Age is placed.
    for (const Case& c : cases) {
        const std::size_t count = Objects(*layout).size();
        std::vector<testkit::ListEntry> offered;
        bool labelShown = false;
        ClickTool(*design, kToolField);
        EXPECT_EQ(design->GetToolCode(), kToolField) << c.what;
        {
            // The dialog opens during the drag below, so what it offers is copied out here and
            // checked after it has closed.
            testkit::ModalDriver driver([&](testkit::Modal& m) {
                offered = m.listEntries(kFieldListNames);
                labelShown = m.isChecked(kFieldListLabel);
                if (!c.field) {
                    testkit::ClickItem(m.window(), kCommandCancel);
                    return;
                }
                EXPECT_TRUE(
                    testkit::ClickListRow(GetDlgItem(m.window(), kFieldListNames), c.field));
                // Clicked only when it differs from what the case wants, since a click flips it.
                if (m.isChecked(kFieldListLabel) != c.label)
                    testkit::ClickItem(m.window(), kFieldListLabel);
                testkit::ClickItem(m.window(), kCommandOK);
            });
            testkit::Drag(h, c.drag);
        }
        EXPECT_EQ(labelShown, c.labelShown) << c.what << ": the last choice";
        ASSERT_EQ(offered.size(), 3u) << c.what;
        EXPECT_TRUE(offered[2].greyed) << c.what << ": Name is on the form";
        EXPECT_EQ(design->GetToolCode(), kToolSelection) << c.what;
        const std::vector<cGraphicObject*> objects = Objects(*layout);
        // A cancelled placement has made no object, so there is no frame or field to check.
        if (!c.field) {
            EXPECT_EQ(objects.size(), count) << c.what;
            continue;
        }
        // The field itself, and one more object when a label is wanted. The field comes first, so
        // it is found at index count.
        ASSERT_EQ(objects.size(), count + (c.label ? 2 : 1)) << c.what;
        auto* placed = dynamic_cast<cDisplayField*>(objects[count]);
        ASSERT_NE(placed, nullptr) << c.what;
        EXPECT_EQ(placed->GetFieldId(), database->FindField(c.field)) << c.what;
        // For City the click at (206, 297) snaps to (204, 300), and the default size of 100 by 25
        // is added without snapping. For Age the drag's end at (160, 270) goes to (156, 276).
        EXPECT_EQ(placed->GetFrameRect(), c.frame) << c.what;
        EXPECT_TRUE(placed->IsSelected()) << c.what;
    }
    design->GetDesignPanorama()->Invalidate();
    design->GetDesignPanorama()->Update();
    testkit::SaveWindowPng(Frame(), "form_design_fields_placed");

    LeaveDiscardingChanges();
}

// The two scripts are stored before form design is entered, then the button tool is used three
// times: cancelled, clicked without a drag, and completed.
TEST_F(FormDesign, TheButtonToolAttachesAStoredScript) {
    // Two stored scripts, stored out of order.
    const std::string body = mDir.file("script.bin");
    {
        // The content is only stored and listed by name here; this test does not run the scripts.
        std::FILE* f = std::fopen(body.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("steps", f);
        std::fclose(f);
    }
    // Zeta is stored first, so a list that simply followed the order of storing would not read
    // Alpha, Zeta.
    programtest::Probe("store '" + mFile + "' 25 Zeta '" + body + "'");
    programtest::Probe("store '" + mFile + "' 25 Alpha '" + body + "'");
    cDesignDocument* design = EnterDesignInInches();
    ASSERT_NE(design, nullptr);
    cGraphicList* layout = design->GetGraphicList();
    const HWND h = design->GetDesignPanorama()->GetHandle();

    // One use of the button tool: the drag, the script picked or Cancel, whether the dialog is
    // expected at all, and the frame of the button.
    struct Case {
        const char* what;
        std::vector<testkit::DragPoint> drag;
        const char* script; // null: Cancel
        bool asked;
        cRect frame;
    } cases[] = {
        {"cancelled: no button", {{300, 96}, {396, 144}}, nullptr, true, {}},
        {"a plain click asks nothing and makes nothing", {{300, 96}}, nullptr, false, {}},
        {"OK: a button running the script chosen",
         {{300, 96}, {396, 144}},
         "Zeta",
         true,
         {300, 96, 396, 144}},
    };
    for (const Case& c : cases) {
        const std::size_t count = Objects(*layout).size();
        ClickTool(*design, kToolButton);
        ASSERT_EQ(design->GetToolCode(), kToolButton) << c.what;
        std::vector<std::string> offered;
        // A count and not a flag, so that a dialog opened twice by one drag would also be caught.
        int asked = 0;
        {
            testkit::ModalDriver driver([&](testkit::Modal& m) {
                ++asked;
                for (const testkit::ListEntry& entry : m.listEntries(kAttachScriptList))
                    offered.push_back(entry.text);
                if (!c.script) {
                    testkit::ClickItem(m.window(), kAttachScriptCancel);
                    return;
                }
                EXPECT_TRUE(
                    testkit::ClickListRow(GetDlgItem(m.window(), kAttachScriptList), c.script));
                // Picking a line must also fill in the name shown by the dialog.
                EXPECT_EQ(m.itemText(kAttachScriptName), c.script) << c.what;
                testkit::ClickItem(m.window(), kAttachScriptOK);
            });
            testkit::Drag(h, c.drag);
        }
        EXPECT_EQ(asked, c.asked ? 1 : 0) << c.what;
        const std::vector<cGraphicObject*> objects = Objects(*layout);
        // Without the dialog there was nothing to read, and offered is still empty.
        if (c.asked) {
            EXPECT_EQ(offered, (std::vector<std::string>{"Alpha", "Zeta"})) << c.what;
        }
        if (!c.script) {
            EXPECT_EQ(objects.size(), count) << c.what;
            continue;
        }
        ASSERT_EQ(objects.size(), count + 1) << c.what;
        cGraphicObject* button = objects.back();
        EXPECT_EQ(button->GetObjectType(), kTypeButton) << c.what;
        EXPECT_EQ(button->GetFrameRect(), c.frame) << c.what;
        ASSERT_NE(button->GetAttachment(), nullptr) << c.what;
        // The button refers to its script by name; the attachment holds no more of the script than
        // that as far as this check goes.
        EXPECT_EQ(button->GetAttachment()->Str(), c.script) << c.what;
    }
    design->GetDesignPanorama()->Invalidate();
    design->GetDesignPanorama()->Update();
    testkit::SaveWindowPng(Frame(), "form_design_button");

    LeaveDiscardingChanges();
}

// The editor of the text typed in place, or null.
cTextEditor* EditorOf(const cGraphicList& layout) {
    // The cast gives null both when nothing is being edited and when the edited object is not a
    // text, so callers need a single check.
    auto* text = dynamic_cast<cDisplayText*>(layout.GetEditObject());
    return text ? text->GetEditor() : nullptr;
}

// A text is made, edited, closed and opened again. Editing happens in a window of its own over the
// object, and the object gets the result when that window goes.
TEST_F(FormDesign, TextIsTypedInPlace) {
    cDesignDocument* design = EnterDesignInInches();
    ASSERT_NE(design, nullptr);
    cGraphicList* layout = design->GetGraphicList();
    const HWND h = design->GetDesignPanorama()->GetHandle();
    const std::size_t before = Objects(*layout).size();

    // A text drawn with the text tool: typing starts at once, in an editor
    // over its frame.
    ClickTool(*design, kToolText);
    testkit::Drag(h, {{96, 204}, {288, 240}});
    ASSERT_EQ(Objects(*layout).size(), before + 1);
    auto* text = dynamic_cast<cDisplayText*>(Objects(*layout).back());
    ASSERT_NE(text, nullptr);
    cTextEditor* editor = EditorOf(*layout);
    ASSERT_NE(editor, nullptr);
    // The editor has the keyboard at once, so the user can type without another click.
    EXPECT_EQ(GetFocus(), editor->GetHandle());
    EXPECT_EQ(editor->GetFrame().left, 96);
    EXPECT_EQ(editor->GetFrame().top, 204);
    testkit::TypeText(editor->GetHandle(), "Hello");
    testkit::Pump();
    EXPECT_EQ(design->GetToolCode(), kToolText) << "the text tool stays";

    // Bold from the Format menu, enabled while the text is typed, acts on
    // the editor's font.
    ASSERT_TRUE(testkit::OpenMenu(Frame(), "Fo&rmat"));
    bool enabled = false;
    for (const testkit::MenuItem& item : testkit::OpenMenuItems())
        if (item.text == "&Bold\tCtrl+B")
            enabled = item.enabled;
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(testkit::ClickMenuItem("&Bold\tCtrl+B"));
    testkit::Pump();
    // Tested as one bit, so other style bits would not disturb the check.
    EXPECT_TRUE(editor->GetEditFont().GetStyle() & kFontBold);
    testkit::SaveWindowPng(Frame(), "form_design_text_editor");

    // A click elsewhere ends the edit: the text, its font and the editor's
    // rectangle are the object's.
    testkit::Click(h, 400, 340);
    EXPECT_EQ(EditorOf(*layout), nullptr);
    EXPECT_EQ(Objects(*layout).size(), before + 1) << "a click makes no text";
    // The object, not the editor, is read from here on, since the editor no longer exists.
    ASSERT_NE(text->GetText(), nullptr);
    EXPECT_EQ(cString(*text->GetText()).Str(), "Hello");
    EXPECT_FALSE(text->IsEditing());
    std::unique_ptr<cRegisteredFont> font;
    // Both steps are checked before the style is read through them: a text may have no font
    // reference, or a reference without a font.
    ASSERT_TRUE(text->GetFontRef() && text->GetFontRef()->GetFont());
    EXPECT_TRUE(text->GetFontRef()->GetFont()->GetStyle() & kFontBold);
    EXPECT_EQ(text->GetFrameRect().left, 96);
    EXPECT_EQ(text->GetFrameRect().top, 204);

    // The text tool on the text types it again, the caret at the start.
    testkit::Click(h, 150, 215);
    editor = EditorOf(*layout);
    ASSERT_NE(editor, nullptr);
    // Started at 9, so a call that failed to fill them in could not pass for a caret at 0.
    WORD start = 9;
    WORD end = 9;
    editor->GetSelection(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
    // Typed at the start without a selection, it goes in front of the old text: "Say " and "Hello"
    // make "Say Hello".
    testkit::TypeText(editor->GetHandle(), "Say ");
    testkit::Pump();

    // Saved as it is typed, the editor still open.
    SaveNewForm("Typed");
    EXPECT_NE(EditorOf(*layout), nullptr) << "saving leaves the editor open";
    // No driver is set up, as the form was just saved and no question is expected.
    EXPECT_TRUE(ChooseMode("&Add and Edit Records"));
    const testkit::CommandResult stored = StoredForm("Typed");
    EXPECT_EQ(stored.exitCode, 0) << stored.output;
    EXPECT_NE(stored.output.find("Say Hello"), std::string::npos) << stored.output;
}

// A table of menu commands run as one long sequence. Each case works on what the earlier ones left
// behind, so adding, removing or reordering one changes the counts expected after it.
TEST_F(FormDesign, EditAndArrangeCommandsActOnTheSelection) {
    cDesignDocument* design = EnterDesignInInches();
    ASSERT_NE(design, nullptr);
    cGraphicList* layout = design->GetGraphicList();
    cDesignPanorama* view = design->GetDesignPanorama();
    const HWND h = view->GetHandle();
    // The number of the form's own objects. With the two shapes the layout starts at n + 2, and
    // the checks below count from there.
    const std::size_t n = Objects(*layout).size();
    ClickTool(*design, kToolRect);
    testkit::Drag(h, {{96, 96}, {192, 192}});
    ClickTool(*design, kToolEllipse);
    testkit::Drag(h, {{240, 96}, {336, 192}});
    // Used until the end of the table, so these two must come through Group and Ungroup as the
    // same objects. The rectangle is cut only in the last case.
    cGraphicObject* a = Objects(*layout)[n];
    cGraphicObject* b = Objects(*layout)[n + 1];
    const cRect frameA = a->GetFrameRect();
    // A label of the form, a text.
    cGraphicObject* label = nullptr;
    // Takes the first text in the list; the form's labels are texts, so one is there to style.
    for (cGraphicObject* o : Objects(*layout))
        if (o->GetObjectType() == kTypeText && !label)
            label = o;
    ASSERT_NE(label, nullptr);
    const cRect vis = view->GetVisibleRect();
    // The place where a shape of 96 by 96 is centred. In a view showing 0 to 600 across, the left
    // edge is (600 - 96) / 2 = 252.
    const cPoint centred{(vis.left + vis.right - 96) / 2, (vis.top + vis.bottom - 96) / 2};

    // A selection, a menu item, whether it should be enabled, and a check to run after it was
    // chosen.
    struct Case {
        const char* what;
        // Selected before the command; none listed: what the case before
        // left selected.
        std::vector<cGraphicObject*> selected;
        const char* menu;
        const char* item;
        bool enabled;
        std::function<void()> check;
    };
    // The object count runs from n + 2 to n + 1 by Group and back by Ungroup, to n + 3 by
    // Duplicate, back by Clear, up to n + 4 by the two pastes and to n + 3 by Cut.
    const std::vector<Case> cases = {
        {"Send to Back",
         {b},
         "&Arrange",
         "Send to &Back",
         true,
         [&] { EXPECT_EQ(Objects(*layout).front(), b); }},
        {"Bring to Front",
         {b},
         "&Arrange",
         "Bring to &Front",
         true,
         [&] { EXPECT_EQ(Objects(*layout).back(), b); }},
        {"Align is not carried out here: greyed", {a}, "&Arrange", "&Align...", false, [] {}},
        {"Slide is the label designer's: greyed", {a}, "&Arrange", "Sli&de...", false, [] {}},
        {"one object: Group greyed", {a}, "&Arrange", "&Group", false, [] {}},
        {"Group",
         {a, b},
         "&Arrange",
         "&Group",
         true,
         [&] {
             // An ASSERT here returns from the lambda alone; the loop below looks for the failure
             // and stops the test.
             ASSERT_EQ(Objects(*layout).size(), n + 1);
             EXPECT_TRUE(Objects(*layout).back()->IsGroup());
         }},
        {"Ungroup",
         {},
         "&Arrange",
         "&Ungroup",
         true,
         [&] { EXPECT_EQ(Objects(*layout).size(), n + 2); }},
        {"Lock", {a}, "&Arrange", "&Lock", true, [&] { EXPECT_TRUE(a->IsLocked()); }},
        {"locked: Lock greyed", {a}, "&Arrange", "&Lock", false, [] {}},
        {"Unlock", {a}, "&Arrange", "Unl&ock", true, [&] { EXPECT_FALSE(a->IsLocked()); }},
        {"Duplicate: a copy 10 right and down",
         {a},
         "&Edit",
         "&Duplicate\tCtrl+D",
         true,
         [&] {
             // The copy is left selected in place of the original, which is why the next case,
             // Clear, removes the copy.
             ASSERT_EQ(Objects(*layout).size(), n + 3);
             cRect moved = frameA;
             moved.Offset(10, 10);
             EXPECT_EQ(Objects(*layout).back()->GetFrameRect(), moved);
         }},
        {"Clear", {}, "&Edit", "Cl&ear", true, [&] { EXPECT_EQ(Objects(*layout).size(), n + 2); }},
        {"nothing selected: Cut greyed", {}, "&Edit", "Cu&t\tCtrl+X", false, [] {}},
        {"nothing selected: Group greyed", {}, "&Arrange", "&Group", false, [] {}},
        {"nothing selected: Bold greyed", {}, "Fo&rmat", "&Bold\tCtrl+B", false, [] {}},
        {"Copy changes nothing",
         {a},
         "&Edit",
         "&Copy\tCtrl+C",
         true,
         [&] { EXPECT_EQ(Objects(*layout).size(), n + 2); }},
        {"the first Paste is centred in the view",
         {},
         "&Edit",
         "&Paste\tCtrl+V",
         true,
         [&] {
             // The copy was taken from the rectangle, so what arrives is 96 wide and high, as the
             // centred point assumes.
             ASSERT_EQ(Objects(*layout).size(), n + 3);
             const cRect r = Objects(*layout).back()->GetFrameRect();
             EXPECT_EQ((cPoint{r.left, r.top}), centred);
             EXPECT_TRUE(Objects(*layout).back()->IsSelected());
         }},
        {"the next 10 right and down",
         {},
         "&Edit",
         "&Paste\tCtrl+V",
         true,
         [&] {
             ASSERT_EQ(Objects(*layout).size(), n + 4);
             const cRect r = Objects(*layout).back()->GetFrameRect();
             EXPECT_EQ((cPoint{r.left, r.top}), (cPoint{centred.x + 10, centred.y + 10}));
         }},
        {"Select All",
         {},
         "&Edit",
         "Select &All\tCtrl+A",
         true,
         [&] {
             for (cGraphicObject* o : Objects(*layout))
                 EXPECT_TRUE(o->IsSelected());
         }},
        {"Italic on the selected text",
         {label},
         "Fo&rmat",
         "&Italic\tCtrl+I",
         true,
         [&] { EXPECT_EQ(label->GetFontRef()->GetFont()->GetStyle(), kFontItalic); }},
        {"Plain",
         {label},
         "Fo&rmat",
         "&Plain",
         true,
         [&] { EXPECT_EQ(label->GetFontRef()->GetFont()->GetStyle(), 0); }},
        {"Cut",
         {a},
         "&Edit",
         "Cu&t\tCtrl+X",
         true,
         [&] { EXPECT_EQ(Objects(*layout).size(), n + 3); }},
    };
    for (const Case& c : cases) {
        // With no objects listed the selection is left alone. Ungroup relies on this to act on the
        // group made just before it.
        if (!c.selected.empty()) {
            layout->DeselectAll();
            for (cGraphicObject* o : c.selected)
                o->Select();
        }
        // The helper chooses the item only when it is enabled, so for a greyed case the check
        // below runs on an unchanged layout.
        EXPECT_EQ(MenuItem(Frame(), c.menu, c.item, true), c.enabled) << c.what;
        if (c.enabled) {
            EXPECT_TRUE(design->HoldsChanges()) << c.what;
        }
        c.check();
        // Fatal failures inside the check lambdas do not stop this function by themselves, and
        // later cases would then run on a layout in the wrong state.
        if (::testing::Test::HasFatalFailure())
            return;
    }

    // Cut ended the last step: Undo brings the rectangle back.
    const std::size_t now = Objects(*layout).size();
    ChooseUndo(Frame());
    // Read from the document again, because the list fetched at the start need not be the one
    // shown after an Undo.
    EXPECT_EQ(Objects(*design->GetGraphicList()).size(), now + 1);

    LeaveDiscardingChanges();
}

// The three actions that would add or remove a field are tried one after another. Each must be
// refused with one message and leave the layout as it was.
TEST_F(FormDesign, TheInputFormKeepsItsFields) {
    ASSERT_TRUE(ChooseMode("Design &Forms"));
    cDesignDocument* design = Design();
    ASSERT_NE(design, nullptr);
    cGraphicList* layout = design->GetGraphicList();
    const HWND h = design->GetDesignPanorama()->GetHandle();
    const std::size_t count = Objects(*layout).size();
    // Any field object serves here; its frame gives the point to click.
    cGraphicObject* field = layout->CollectFieldObjects(0, 0).front();
    const cRect r = field->GetFrameRect();

    // An action, and a part of the message that must refuse it.
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* refusal;
    } cases[] = {
        {"Delete",
         [&] {
             // A click in the middle of the field selects it, so Delete has something to act on.
             // The refused deletion leaves it selected for the Duplicate case.
             testkit::Click(h, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
             testkit::PressKey(h, VK_DELETE);
             testkit::Pump();
         },
         "cannot be deleted from the input form"},
        {"Duplicate", [&] { MenuItem(Frame(), "&Edit", "&Duplicate\tCtrl+D", true); },
         "cannot be duplicated or pasted"},
        {"the field tool", [&] { ClickTool(*design, kToolField); },
         "Fields cannot be added to the input form"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> said;
        {
            testkit::ModalDriver driver([&](testkit::Modal& m) {
                said.push_back(m.text());
                m.press(IDOK);
            });
            c.act();
        }
        // Exactly one message: none would mean the action went through, more would mean the user
        // is told twice.
        ASSERT_EQ(said.size(), 1u) << c.what;
        EXPECT_NE(said[0].find(c.refusal), std::string::npos) << c.what << ": " << said[0];
        EXPECT_EQ(Objects(*layout).size(), count) << c.what;
        // The field tool has to be given up as well when it is refused, or the next click would
        // try to place a field.
        EXPECT_EQ(design->GetToolCode(), kToolSelection) << c.what;
    }
    LeaveDiscardingChanges();
}

// Calls the out-of-memory handler directly instead of using up memory, then follows the designer
// through the next two steps.
TEST_F(FormDesign, MemoryRunningOutLosesTheUndoStepsAndSaysSoOnce) {
    cDesignDocument* design = EnterDesignInInches();
    ASSERT_NE(design, nullptr);
    const HWND h = design->GetDesignPanorama()->GetHandle();
    ClickTool(*design, kToolRect);
    testkit::Drag(h, {{96, 96}, {192, 192}});
    ASSERT_TRUE(UndoEnabled(Frame()));

    // The class library's new-handler asks the designer for memory: the
    // snapshots go (1: memory was freed), and with none left it has none
    // to give (0), so the allocation fails instead of being tried for ever.
    EXPECT_EQ(design->HandleOutOfMemory(), 1);
    EXPECT_EQ(design->HandleOutOfMemory(), 0);
    // The rectangle is still there; only the way back from it is lost.
    EXPECT_FALSE(UndoEnabled(Frame()));

    // The loss is said once, at the end of the next step; the designer goes
    // on and undoes again after the step after it.
    std::vector<std::string> said;
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            said.push_back(m.text());
            m.press(IDOK);
        });
        // The move itself succeeds and takes the rectangle from 96 to 97. The message comes at the
        // end of this step, after which a new starting point exists.
        testkit::PressKey(h, VK_RIGHT);
        testkit::Pump();
        EXPECT_FALSE(UndoEnabled(Frame())) << "no snapshot yet to go back to";
        // This step goes from 97 to 98 and can be undone, because the state before it was
        // recorded.
        testkit::PressKey(h, VK_RIGHT);
        testkit::Pump();
    }
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "Out of memory, undo buffer has been lost.");
    EXPECT_TRUE(UndoEnabled(Frame()));
    ChooseUndo(Frame());
    // Back to 97 and not to 96: the first move after the loss cannot be taken back.
    EXPECT_EQ(Objects(*design->GetGraphicList()).back()->GetFrameRect(), (cRect{97, 96, 193, 192}));

    // A drawing tool chosen starts with nothing selected.
    Objects(*design->GetGraphicList()).back()->Select();
    ClickTool(*design, kToolEllipse);
    EXPECT_EQ(design->GetGraphicList()->CountSelected(), 0);
    LeaveDiscardingChanges();
}

TEST_F(FormDesign, AFormAnotherUserHoldsAsksWhetherToMakeANewOne) {
    // A second process holds the form, since a hold has to come from another user to be met with
    // the question.
    testkit::ChildProcess holder(
        {(testkit::BinDir() / "dbprobe").string(), "find", mFile, "20", kDefaultForm, "hold"});
    ASSERT_TRUE(holder.Started());
    // Waits until the holder reports that it has the form; entering form design earlier could find
    // it still free. An empty line means that the process ended without getting that far.
    for (std::string line = holder.ReadLine(); line != "held"; line = holder.ReadLine())
        ASSERT_FALSE(line.empty()) << "the holder ended";

    // No: the mode stays as it was.
    std::vector<std::string> questions;
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            questions.push_back(m.text());
            m.press(IDNO);
        });
        ChooseMode("Design &Forms");
    }
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find("This form is already being edited by user "), std::string::npos)
        << questions[0];
    // The program has to find out who holds the form and not fall back to a placeholder for the
    // name.
    EXPECT_EQ(questions[0].find("UNKNOWN"), std::string::npos) << "the holder is named";
    EXPECT_EQ(mDatabase->GetCurrentMode(), kModeAddEdit);

    // Yes, then the new form's dialog cancelled: still not entered.
    {
        // Two dialogs follow one another here: the question, answered Yes, and then the choice of
        // fields, which is cancelled.
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            if (m.kind() == testkit::Modal::Kind::MessageBox)
                m.press(IDYES);
            else
                testkit::ClickItem(m.window(), kCommandCancel);
        });
        ChooseMode("Design &Forms");
    }
    // Backing out of the second dialog must leave the mode untouched, just like No to the first.
    EXPECT_EQ(mDatabase->GetCurrentMode(), kModeAddEdit);

    // Yes and three fields chosen, in the order chosen: a new form of them.
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            if (m.kind() == testkit::Modal::Kind::MessageBox) {
                m.press(IDYES);
                return;
            }
            // Sorted by name: Age, City, Name. Chosen: Name, Age, City.
            for (int line : {2, 0, 1}) {
                std::vector<int> toggles;
                const auto entries = m.listEntries(kChooserFieldList);
                for (std::size_t i = 0; i < entries.size(); ++i)
                    if (entries[i].selected != (static_cast<int>(i) == line))
                        toggles.push_back(static_cast<int>(i));
                m.selectEntries(kChooserFieldList, toggles);
                testkit::ClickItem(m.window(), kChooserAdd);
            }
            testkit::ClickItem(m.window(), kCommandOK);
        });
        ChooseMode("Design &Forms");
    }
    ASSERT_EQ(mDatabase->GetCurrentMode(), kModeFormDesign);
    cDesignDocument* design = Design();
    ASSERT_NE(design, nullptr);
    // Loaded from the program's own resources, so the test follows the text shipped with it.
    const cString newName = AppResourceModule().LoadGroupString(6000, 44);
    EXPECT_EQ(std::string(mDatabase->GetFormTask()->GetRecord().name), newName.Str());
    cDbDatabase* database = mDatabase->GetSession()->GetDatabase();
    std::vector<WORD> fields;
    // The fields come in layout order, which is compared below with the order in which they were
    // added.
    for (cGraphicObject* object : design->GetGraphicList()->CollectFieldObjects(0, 0))
        if (auto* field = dynamic_cast<cDisplayField*>(object))
            fields.push_back(field->GetFieldId());
    // Name, Age, City is neither the sorted order nor the database's own, so it can only come from
    // the choice made in the dialog.
    EXPECT_EQ(fields, (std::vector<WORD>{database->FindField("Name"), database->FindField("Age"),
                                         database->FindField("City")}));
    testkit::SaveWindowPng(Frame(), "form_design_new_form");

    // Saved from the Form menu: a new form is named first, then stored and
    // held under that name.
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            // No message box is expected while saving. One that appears is recorded as a failure
            // and still closed, so the run does not hang.
            if (m.kind() == testkit::Modal::Kind::MessageBox) {
                ADD_FAILURE() << m.text();
                m.press(IDOK);
                return;
            }
            const HWND edit = GetDlgItem(m.window(), kTaskNameEdit);
            testkit::Click(edit, 3, 3);
            testkit::TypeText(edit, "Trio");
            testkit::ClickItem(m.window(), kCommandOK);
        });
        ASSERT_TRUE(testkit::OpenMenu(Frame(), "F&orm"));
        bool enabled = false;
        // rfind with position 0 asks whether the text starts with "&Save Form", whatever follows
        // it.
        for (const testkit::MenuItem& item : testkit::OpenMenuItems())
            if (item.text.rfind("&Save Form", 0) == 0)
                enabled = item.enabled;
        EXPECT_TRUE(enabled);
        EXPECT_TRUE(testkit::ClickMenuItem("&Save Form\tCtrl+S"));
        testkit::Pump();
    }
    // Saving also renames the open form, so design goes on under the new name.
    EXPECT_EQ(std::string(mDatabase->GetFormTask()->GetRecord().name), "Trio");
    const testkit::CommandResult held = testkit::RunCommand(
        (testkit::BinDir() / "dbprobe").string() + " find '" + mFile + "' 20 Trio 2>&1");
    // The stored form is held from the moment it is saved, so no other user can open it for design
    // in between.
    EXPECT_NE(held.output.find("status 7400"), std::string::npos) << held.output;
    // Form design left, the stored form is read as it was saved.
    EXPECT_TRUE(ChooseMode("&Add and Edit Records"));
    const testkit::CommandResult stored = StoredForm("Trio");
    EXPECT_EQ(stored.exitCode, 0) << stored.output;
    const std::size_t name = stored.output.find("Name");
    const std::size_t age = stored.output.find("Age");
    const std::size_t city = stored.output.find("City");
    // The order of the names in the probe's output shows that the order chosen in the dialog was
    // stored with the form.
    EXPECT_TRUE(name < age && age < city) << stored.output;
}

} // namespace
