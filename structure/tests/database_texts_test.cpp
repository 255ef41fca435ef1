// The two texts the database keeps and the engine's three-way option,
// through the Database Texts and Engine Options dialogs chosen from the
// Structure menu and worked with the mouse and the keys on a real database.

#include "structure/structure_ids.h"
#include "structure/tests/structure_env.h"

#include "engine/document/database_doc.h"

#include "platform/ostrel/visual/dialog.h"
#include "platform/testkit/modal_driver.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using structtest::ClickItem;
using structtest::GroupText;
using structtest::Probe;
using structtest::TypeInto;

namespace {

class DatabaseTexts : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(Probe({"create", file, "Name:text"}).code, 0); }
    // Chooses `item` from the Structure menu; `work` works the dialog, every
    // box is answered with OK and written down.
    void Run(const std::string& item, const std::function<void(HWND)>& work) {
        structtest::OpenDatabase open(app, file);
        ASSERT_NE(open.EnterStructureMode(), nullptr);
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            if (modal.kind() == testkit::Modal::Kind::MessageBox) {
                boxes.push_back(modal.text());
                modal.press(IDOK);
                return;
            }
            work(modal.window());
            ended = modal.ended();
            if (!ended)
                modal.press(kCommandCancel);
        });
        ASSERT_TRUE(structtest::ChooseMenu(app.app(), "&Structure", item));
        cString first, second;
        open.doc().GetSession()->Op1111(first, second);
        texts = {first.Str(), second.Str()};
        option = open.doc().GetSession()->GetOptions1124();
    }
    static bool Checked(HWND dialog, int id) {
        return SendMessage(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }

    structtest::ProgramApp app;
    testkit::TempDir dir;
    std::string file = dir.file("texts.zdb");
    std::vector<std::string> boxes;
    // Whether the dialog had ended when its work was done: a click on OK or
    // Cancel ends it at once.
    bool ended = false;
    std::vector<std::string> texts;
    WORD option = 9;
};

TEST_F(DatabaseTexts, TheTwoTextsAreKeptTrimmedAndCut) {
    Run("Database Te&xts...", [](HWND dialog) {
        TypeInto(dialog, kSettingsEdit, "  Price list of the year 2026 ");
        TypeInto(dialog, kSettingsSecondEdit, "v2.1-final-draft");
        ClickItem(dialog, kCommandOK);
    });
    EXPECT_EQ(texts, (std::vector<std::string>{"Price list of the", "v2.1-final"}))
        << "the first edit takes 20 characters, the second 10";
    EXPECT_TRUE(ended) << "OK clicked closes the dialog at once";
    std::vector<std::string> shown;
    Run("Database Te&xts...", [&](HWND dialog) {
        char a[64] = {}, b[64] = {};
        GetDlgItemText(dialog, kSettingsEdit, a, sizeof a);
        GetDlgItemText(dialog, kSettingsSecondEdit, b, sizeof b);
        shown = {a, b};
        TypeInto(dialog, kSettingsEdit, "lost");
        ClickItem(dialog, kCommandCancel);
    });
    EXPECT_EQ(shown, texts);
    EXPECT_TRUE(ended) << "Cancel clicked closes the dialog at once";
    EXPECT_EQ(texts, (std::vector<std::string>{"Price list of the", "v2.1-final"}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DatabaseTexts, TheEngineOptionsValuesHaveTheirButtons) {
    // Value v is button kOptionButtons[v]: 0 101, 1 103, 2 102.
    struct Case {
        WORD value;
        int button;
    } cases[] = {{2, 102}, {1, 103}, {0, 101}, {2, 102}};
    WORD before = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        bool shownBefore = false;
        boxes.clear();
        Run("&Engine Options...", [&](HWND dialog) {
            shownBefore = Checked(dialog, kOptionButtons[before]);
            ClickItem(dialog, c.button);
            ClickItem(dialog, kCommandOK);
        });
        EXPECT_TRUE(shownBefore);
        EXPECT_TRUE(ended);
        EXPECT_EQ(option, c.value);
        EXPECT_EQ(boxes, std::vector<std::string>{GroupText(kGroupStructure, kTextOptionChanged)});
        before = c.value;
    }
    boxes.clear();
    Run("&Engine Options...", [](HWND dialog) {
        ClickItem(dialog, 101);
        ClickItem(dialog, kCommandCancel);
    });
    EXPECT_EQ(option, 2) << "Cancel changes nothing";
    EXPECT_TRUE(boxes.empty());
}

} // namespace
