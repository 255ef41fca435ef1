// Stored scripts chosen in the attach dialog from the menus: Mode > Scripts
// > Choose Script... runs the script chosen, and in form design Format >
// Attach Script... gives the one button selected another script, which the
// form keeps once saved.

#include "zvwin/tests/assistant_on_file.h"
#include "zvwin/tests/design_tools.h"

#include "designer/design_document.h"
#include "designer/design_panorama.h"
#include "designer/designer_ids.h"

#include "query/query_ids.h"

#include "entry/access/edit_access_panorama.h"

#include "layout/layout_ids.h"
#include "layout/model/graphic_list.h"
#include "layout/model/graphic_object.h"

#include "engine/engine_ids.h"

#include "foundation/core/preferences.h"
#include "platform/ostrel/visual/dialog.h"
#include "platform/testkit/child_process.h"
#include "platform/testkit/modal_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using assistanttest::kCustomerFields;
using assistanttest::kCustomerRecords;
using assistanttest::StoreScript;

// A dialog not expected: answered so that the test goes on.
void Unexpected(testkit::Modal& m) {
    ADD_FAILURE() << "unexpected " << m.caption() << ": " << m.text();
    m.press(m.kind() == testkit::Modal::Kind::MessageBox ? IDOK : kCommandCancel);
}

class AttachScript : public assistanttest::AssistantOnFile {
protected:
    void SetUp() override { MakeAndStart(kCustomerFields, kCustomerRecords); }
    // Three scripts stored out of order, and the program started again on
    // the file (the document counts the scripts as it opens).
    void StartWithScripts() {
        cDbAppSession* session = Database()->GetSession();
        StoreScript(session, "Salem", {{"show the customers in Salem", "(end)"}});
        StoreScript(session, "Big", {{"find records whose amount is over 200", "(end)"}});
        StoreScript(session, "Rich", {{"find records whose amount is over 100", "(end)"}});
        Restart();
    }
    // The item of `command` in `title`'s menu (in its submenu `sub` when
    // given), as shown when opened.
    testkit::MenuItem ItemOf(const char* title, const char* sub, unsigned command) {
        testkit::MenuItem found;
        EXPECT_TRUE(testkit::OpenMenu(Frame(), title));
        if (sub) {
            EXPECT_TRUE(testkit::ClickMenuItem(sub));
        }
        for (const testkit::MenuItem& item : testkit::OpenMenuItems())
            if (item.command == command)
                found = item;
        testkit::CloseMenus();
        EXPECT_EQ(found.command, command) << title;
        return found;
    }
    // `item` of `title`'s menu (of its submenu `sub`) clicked.
    void Choose(const char* title, const char* sub, const char* item) {
        ASSERT_TRUE(testkit::OpenMenu(Frame(), title));
        if (sub) {
            ASSERT_TRUE(testkit::ClickMenuItem(sub));
        }
        ASSERT_TRUE(testkit::ClickMenuItem(item)) << item;
        testkit::CloseMenus();
        for (int round = 0; round < 4; ++round)
            App().ProcessMessages();
    }
    // The attach dialog answered: the scripts it offers and the name it
    // starts with noted, `script` clicked in the list and OK pressed, or
    // Cancel when `script` is null.
    void Answer(testkit::Modal& m, const char* script) {
        if (m.kind() != testkit::Modal::Kind::ClassDialog) {
            Unexpected(m);
            return;
        }
        ++mAsked;
        mOffered.clear();
        for (const testkit::ListEntry& entry : m.listEntries(kAttachScriptList))
            mOffered.push_back(entry.text);
        mStartName = m.itemText(kAttachScriptName);
        if (!script) {
            testkit::ClickItem(m.window(), kAttachScriptCancel);
            return;
        }
        EXPECT_TRUE(testkit::ClickListRow(GetDlgItem(m.window(), kAttachScriptList), script));
        EXPECT_EQ(m.itemText(kAttachScriptName), script);
        testkit::ClickItem(m.window(), kAttachScriptOK);
    }

    cDesignDocument* Design() {
        return Database() ? dynamic_cast<cDesignDocument*>(Database()->GetModeDocument()) : nullptr;
    }
    void ClickTool(WORD tool) { designtest::ClickTool(*Design(), tool); }
    HWND DesignView() { return Design()->GetDesignPanorama()->GetHandle(); }
    // The layout's last object.
    cGraphicObject* Last() {
        cGraphicObject* last = nullptr;
        for (cGraphicObject* o = Design()->GetGraphicList()->First(); o && !o->IsLast();
             o = o->NextObject())
            last = o;
        return last;
    }
    static std::string ScriptOf(const cGraphicObject* o) {
        return o && o->GetAttachment() ? o->GetAttachment()->Str() : std::string("(none)");
    }

    int mAsked = 0;
    std::vector<std::string> mOffered;
    std::string mStartName;
};

TEST_F(AttachScript, ChooseScriptRunsTheScriptChosen) {
    EXPECT_FALSE(ItemOf("&Mode", "Scri&pts", kCmdChooseScript).enabled)
        << "no stored scripts: greyed";
    StartWithScripts();
    EXPECT_TRUE(ItemOf("&Mode", "Scri&pts", kCmdChooseScript).enabled);

    struct Case {
        const char* what;
        const char* script; // null: Cancel
        int records;
    } cases[] = {
        {"Big runs", "Big", 1},
        {"Cancel runs nothing: the records stay", nullptr, 1},
        {"Salem runs", "Salem", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mAsked = 0;
        testkit::ModalDriver driver([&](testkit::Modal& m) { Answer(m, c.script); });
        Choose("&Mode", "Scri&pts", "&Choose Script...");
        EXPECT_EQ(mAsked, 1);
        EXPECT_EQ(mOffered, (std::vector<std::string>{"Big", "Rich", "Salem"})) << "sorted";
        EXPECT_EQ(mStartName, "") << "no starting name";
        EXPECT_EQ(Records(), c.records);
    }
}

TEST_F(AttachScript, AttachScriptGivesTheSelectedButtonAnotherScript) {
    StartWithScripts();
    App().GetPreferences()->mUnits = 0;
    Choose("&Mode", nullptr, "Design &Forms");
    ASSERT_NE(Design(), nullptr);

    // A rectangle, then a button running Salem, drawn with the tools.
    ClickTool(kToolRect);
    testkit::Drag(DesignView(), {{96, 300}, {192, 360}});
    cGraphicObject* rect = Last();
    ClickTool(kToolButton);
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) { Answer(m, "Salem"); });
        testkit::Drag(DesignView(), {{300, 300}, {396, 348}});
    }
    cGraphicObject* button = Last();
    ASSERT_NE(button, rect);
    const cRect frame = button->GetFrameRect();
    ASSERT_EQ(button->GetObjectType(), kTypeButton);
    ASSERT_EQ(ScriptOf(button), "Salem");

    // Enabled for one button selected alone.
    struct State {
        const char* what;
        std::vector<cGraphicObject*> selected;
        bool enabled;
    } states[] = {
        {"nothing selected", {}, false},
        {"a rectangle", {rect}, false},
        {"the button and the rectangle", {button, rect}, false},
        {"the button alone", {button}, true},
    };
    for (const State& s : states) {
        cGraphicList* layout = Design()->GetGraphicList();
        layout->DeselectAll();
        for (cGraphicObject* o : s.selected)
            o->Select();
        EXPECT_EQ(ItemOf("Fo&rmat", nullptr, kCmdAttachScript).enabled, s.enabled) << s.what;
    }

    // The dialog starts at the button's script; OK attaches the one
    // chosen, Cancel keeps it.
    struct Case {
        const char* what;
        const char* script; // null: Cancel
        const char* start;
        const char* attached;
    } cases[] = {
        {"Big chosen", "Big", "Salem", "Big"},
        {"Cancel keeps Big", nullptr, "Big", "Big"},
        {"Rich chosen", "Rich", "Big", "Rich"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mAsked = 0;
        testkit::ModalDriver driver([&](testkit::Modal& m) { Answer(m, c.script); });
        Choose("Fo&rmat", nullptr, "Attach &Script...");
        EXPECT_EQ(mAsked, 1);
        EXPECT_EQ(mOffered, (std::vector<std::string>{"Big", "Rich", "Salem"}));
        EXPECT_EQ(mStartName, c.start);
        EXPECT_EQ(ScriptOf(button), c.attached);
    }
    EXPECT_TRUE(Design()->HoldsChanges());

    // Saved with the form, and read back from the file after the program
    // closed and opened again.
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            if (m.kind() != testkit::Modal::Kind::ClassDialog) {
                Unexpected(m);
                return;
            }
            const HWND edit = GetDlgItem(m.window(), kTaskNameEdit);
            testkit::Click(edit, 3, 3);
            testkit::TypeText(edit, "Entry");
            testkit::ClickItem(m.window(), kCommandOK);
        });
        Choose("F&orm", nullptr, "&Save Form\tCtrl+S");
    }
    EXPECT_FALSE(Design()->HoldsChanges());
    Choose("&Mode", nullptr, "&Add and Edit Records");

    // The saved form shown in the form view: a click on the button runs
    // its script.
    ASSERT_NE(AddEdit(), nullptr);
    ASSERT_EQ(Records(), 5);
    cEditAccessPanorama* view = programtest::Form(*AddEdit()->GetWorkDocument()).GetEditPanorama();
    ASSERT_NE(view, nullptr);
    const cPoint origin = view->GetScrollPos();
    testkit::Click(view->GetHandle(), (frame.left + frame.right) / 2 - origin.x,
                   (frame.top + frame.bottom) / 2 - origin.y);
    for (int round = 0; round < 4; ++round)
        App().ProcessMessages();
    EXPECT_EQ(Records(), 2) << "Rich: Ada and Dee";

    Restart();
    const testkit::CommandResult dump = testkit::RunCommand(
        (testkit::BinDir() / "dbprobe").string() + " form '" + mFile + "' Entry 2>&1");
    EXPECT_NE(dump.output.find("Rich"), std::string::npos) << dump.output;
    EXPECT_EQ(dump.output.find("Salem"), std::string::npos) << dump.output;
}

} // namespace
