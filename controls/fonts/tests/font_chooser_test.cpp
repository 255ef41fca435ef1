// The font chooser driven headless: the choice reaches the font reference on
// OK, Cancel changes nothing, and Help shows the program's help.
#include "controls/fonts/font_chooser.h"

#include "foundation/foundation_ids.h"
#include "foundation/persist/font_ref.h"
#include "foundation/persist/font_registry.h"
#include "foundation/persist/registered_font.h"

#include "platform/ostrel/visual/application.h"
#include "platform/ostrel/visual/dialog.h"
#include "platform/testkit/modal_driver.h"
#include "platform/win/windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class FontChooser : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes the test framework skip the test body, so no dialog is tried
    // without a window system.
    void SetUp() override { ASSERT_TRUE(win::EnsureWindowSystem()); }
    // Each test gets its own registry, and it outlives the references made in the test body.
    cFontRegistry registry;
};

TEST_F(FontChooser, TheChoiceReachesTheReferenceOnlyWhenConfirmed) {
    struct Case {
        const char* name;
        std::function<void(testkit::Modal&)> choose;
        int button;
        const char* face;
        WORD size;
        WORD style;
        DWORD color;
    };
    // The expectations run before the edits, so they prove that the dialog opened with the
    // reference's face and size.
    auto serifBoldBlue = [](testkit::Modal& m) {
        EXPECT_EQ(m.itemText(cmb1), "DejaVu Sans");
        EXPECT_EQ(m.itemText(cmb3), "12");
        m.setItemText(cmb1, "DejaVu Serif");
        m.setItemText(cmb2, "Bold");
        m.setItemText(cmb3, "14");
        m.setItemText(cmb4, "Blue");
    };
    // The cancelled case makes the same edits as the confirmed one, so only the button can explain
    // the different outcome. The third case confirms without an edit.
    const Case cases[] = {
        {"confirmed", serifBoldBlue, IDOK, "DejaVu Serif", 14, kFontBold, RGB(0, 0, 255)},
        {"cancelled", serifBoldBlue, IDCANCEL, "DejaVu Sans", 12, 0, RGB(128, 0, 0)},
        {"confirmed unchanged", [](testkit::Modal&) {}, IDOK, "DejaVu Sans", 12, 0,
         RGB(128, 0, 0)},
    };
    for (const Case& c : cases) {
        // A new reference per case keeps one case's choice from becoming the next one's starting
        // font.
        cFontRef reference(&registry, cFont(cString("DejaVu Sans"), 12, 0));
        reference.SetColor(RGB(128, 0, 0));
        const DWORD key = reference.GetKey();
        // Taken before the dialog opens: a font that ends up unchanged must have neither a new key
        // nor a use too many or too few.
        const WORD uses = registry.EntryOf(key)->mUseCount;
        {
            // The inner scope destroys the chooser before the checks, so they see what it leaves
            // behind.
            cFontChooser chooser(nullptr, &reference);
            EXPECT_EQ(chooser.GetOptions(), 6);
            // Run does not return until the dialog ends, so the driver that works the dialog must
            // exist beforehand.
            testkit::ModalDriver driver([&](testkit::Modal& modal) {
                EXPECT_EQ(modal.kind(), testkit::Modal::Kind::FontDialog);
                c.choose(modal);
                modal.press(c.button);
            });
            EXPECT_EQ(chooser.Run(), c.button == IDOK ? kCommandOK : kCommandCancel) << c.name;
        }
        const cRegisteredFont* font = reference.GetFont();
        // Fatal, because the lines below dereference the font.
        ASSERT_NE(font, nullptr) << c.name;
        EXPECT_EQ(font->GetFace().Str(), c.face) << c.name;
        EXPECT_EQ(font->GetSize(), c.size) << c.name;
        EXPECT_EQ(font->GetStyle(), c.style) << c.name;
        EXPECT_EQ(reference.GetColor(), c.color) << c.name;
        // The confirmed edit is left out: another face, size and style need not keep the old key.
        if (c.button == IDCANCEL || std::string(c.name) == "confirmed unchanged") {
            EXPECT_EQ(reference.GetKey(), key) << c.name << ": the same font";
            EXPECT_EQ(registry.EntryOf(key)->mUseCount, uses) << c.name;
        }
    }
}

// Help in the chooser shows the program's help file at its first topic and
// leaves the dialog open; the reference is left as it was.
TEST_F(FontChooser, HelpShowsTheFirstTopicAndTheDialogStaysOpen) {
    // Help goes through the current application and answers 0 when there is none.
    cApplication application(nullptr, nullptr);
    application.SetHelpFile(cString(kHelpFile));
    cFontRef reference(&registry, cFont(cString("DejaVu Sans"), 12, 0));
    const DWORD key = reference.GetKey();
    std::vector<std::string> boxes;
    bool openAfterHelp = false;
    {
        cFontChooser chooser(nullptr, &reference);
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            // One callback serves both windows: the font dialog, and the message box that the Help
            // press brings up, which is recorded and closed here.
            if (modal.kind() == testkit::Modal::Kind::MessageBox) {
                boxes.push_back(modal.text());
                modal.press(IDOK);
                return;
            }
            ASSERT_EQ(modal.kind(), testkit::Modal::Kind::FontDialog);
            // An edit made before Help gives the key check at the end something to catch if a
            // cancelled choice were stored.
            modal.setItemText(cmb3, "20");
            modal.press(pshHelp);
            // Has to be read before the Cancel press below, which ends the dialog in any case.
            openAfterHelp = !modal.ended();
            modal.press(IDCANCEL);
        });
        EXPECT_EQ(chooser.Run(), kCommandCancel);
    }
    // Fatal, because boxes[0] is read next.
    ASSERT_EQ(boxes.size(), 1u) << "one help request";
    EXPECT_NE(boxes[0].find("\"ZVWin.hlp\""), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("at topic 0."), std::string::npos) << boxes[0];
    EXPECT_TRUE(openAfterHelp);
    EXPECT_EQ(reference.GetKey(), key);
}

TEST_F(FontChooser, WithoutAReferenceNothingIsStored) {
    // With no reference, Run skips its storing step even on OK, so the choice can be seen only in
    // the dialog's own font.
    cFontChooser chooser(nullptr);
    testkit::ModalDriver driver([](testkit::Modal& modal) {
        modal.setItemText(cmb3, "20");
        modal.press(IDOK);
    });
    EXPECT_EQ(chooser.Run(), kCommandOK);
    EXPECT_EQ(chooser.GetFont().GetSize(), 20) << "the chooser's own font took the choice";
}

} // namespace
