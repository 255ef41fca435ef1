// The field editors on the program's application and resource library,
// driven through the window layer: which editor a field gets, a template's
// typing, stepping through a value list and its drop-down list.

#include "entry/fields/field_editors.h"
#include "entry/tests/entry_env.h"

#include "shell/app/vantor_app.h"

#include "platform/ostrel/visual/list_box.h"
#include "platform/ostrel/visual/panorama.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/input.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The moves the editors ask of their view, in order.
class RecordingHost : public cFieldEditorHost {
public:
    // Each move adds its word and a space, so one string comparison checks both which calls came
    // and their order.
    std::string moves;
    void NextField() override { moves += "next "; }
    void PreviousField() override { moves += "previous "; }
    void CancelFieldEdit() override { moves += "cancel "; }
};

class FieldEditors : public ::testing::Test {
protected:
    // Builds a real visible window with a view inside it, since the editors are driven through
    // window handles and focus.
    void SetUp() override {
        mFrame = std::make_unique<cWindow>(nullptr, cString("Editors"),
                                           WS_OVERLAPPEDWINDOW | WS_VISIBLE, cRect{0, 0, 360, 260});
        mView = std::make_unique<cPanorama>(mFrame.get(), cRect{0, 0, 340, 220});
        mView->SetBackColor(RGB(255, 255, 255));
        mView->SetExtent(cPoint{340, 220});
    }
    // Children go before what encloses them. A test may already have emptied mEditor or mView;
    // resetting an empty pointer does nothing.
    void TearDown() override {
        mEditor.reset();
        mView.reset();
        mFrame.reset();
    }
    // Counts from 1, so the text "Value n" sits at list index n - 1.
    static std::vector<cString> Values(int count) {
        std::vector<cString> values;
        for (int i = 1; i <= count; ++i)
            values.emplace_back(("Value " + std::to_string(i)).c_str());
        return values;
    }
    // May be called repeatedly in one test: the new editor is built first, then the assignment
    // deletes the previous one. Focus is set and the messages are pumped so that key presses that
    // follow find the editor ready.
    void Make(const std::vector<cString>& values, const char* mask = nullptr,
              const char* text = "") {
        mEditor = MakeFieldEditor(mView.get(), &mHost, cRect{20, 20, 200, 44}, values, mask,
                                  cString(text));
        mEditor->SetFocus();
        testkit::Pump();
    }
    // Null when the editor made is not a choice editor, which is how the tests tell the two kinds
    // apart.
    cChoiceFieldEditor* Choice() { return dynamic_cast<cChoiceFieldEditor*>(mEditor.get()); }
    std::string Text() { return mEditor->GetText().Buffer(); }
    void Press(int key, unsigned modifiers = testkit::kNone) {
        testkit::PressKey(mEditor->GetHandle(), key, modifiers);
    }

    // Declared first, so the application exists before the windows and is destroyed after them.
    entrytest::ProgramApp mProgram;
    std::unique_ptr<cWindow> mFrame;
    std::unique_ptr<cPanorama> mView;
    RecordingHost mHost;
    std::unique_ptr<cMaskFieldEditor> mEditor;
};

TEST_F(FieldEditors, TheValueListDecidesTheEditorAndItsRows) {
    const struct {
        int values;
        bool choice;
        WORD rows;
    } cases[] = {{0, false, 0}, {1, false, 0}, {2, true, 2}, {5, true, 5}, {12, true, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values);
        Make(Values(c.values));
        ASSERT_EQ(Choice() != nullptr, c.choice);
        if (c.choice) {
            EXPECT_EQ(Choice()->GetVisibleRows(), c.rows);
            EXPECT_EQ(Choice()->GetList()->GetCount(), c.values);
            EXPECT_FALSE(Choice()->IsListOpen());
            // The button stands at the editor's right, the editor narrowed
            // for it.
            EXPECT_EQ(Choice()->GetButton()->GetFrame().left, mEditor->GetFrame().right - 1);
            EXPECT_LT(mEditor->GetFrame().right, 200);
        }
    }
}

TEST_F(FieldEditors, AChoiceEditorKeepsItsOwnValues) {
    // The values live on the heap so that the test can destroy them while the editor is still in
    // use.
    auto values = std::make_unique<std::vector<cString>>(Values(3));
    mEditor = MakeFieldEditor(mView.get(), &mHost, cRect{20, 20, 200, 44}, *values, nullptr,
                              cString("Value 2"));
    values.reset(); // the record's list goes; the editor's copy stays
    mEditor->SetFocus();
    testkit::Pump();
    // Stepping from "Value 2" to "Value 3" has to read the list, so this would fail if the editor
    // still pointed at the caller's vector.
    Press(VK_DOWN);
    EXPECT_EQ(Text(), "Value 3");
}

TEST_F(FieldEditors, ATemplateTakesDigitsWhereItHasThem) {
    Make({}, "99-99");
    ASSERT_TRUE(mEditor->IsMasked());
    // The letters are refused and take up no position: 1 and 2 fill the first pair, the hyphen
    // comes from the template, and 3 and 4 fill the second pair.
    testkit::TypeText(mEditor->GetHandle(), "1a2b34");
    EXPECT_EQ(Text(), "12-34");
}

TEST_F(FieldEditors, UpAndDownStepThroughTheValues) {
    const struct {
        const char* what;
        const char* start;
        int key;
        unsigned modifiers;
        const char* after;
    } cases[] = {
        {"Down moves on", "Value 1", VK_DOWN, testkit::kNone, "Value 2"},
        {"Up goes back", "Value 2", VK_UP, testkit::kNone, "Value 1"},
        {"Up on the first keeps it", "Value 1", VK_UP, testkit::kNone, "Value 1"},
        {"Down on the last keeps it", "Value 3", VK_DOWN, testkit::kNone, "Value 3"},
        {"Down on nothing offers the first", "", VK_DOWN, testkit::kNone, "Value 1"},
        {"Up on nothing does nothing", "", VK_UP, testkit::kNone, ""},
        {"a text not in the list stays", "Other", VK_DOWN, testkit::kNone, "Other"},
        {"Shift+Down does nothing", "Value 1", VK_DOWN, testkit::kShift, "Value 1"},
        {"Ctrl+Up does nothing", "Value 2", VK_UP, testkit::kControl, "Value 2"},
    };
    for (const auto& c : cases) {
        // A fresh editor for each row keeps the text left by one case out of the next.
        Make(Values(3), nullptr, c.start);
        Press(c.key, c.modifiers);
        EXPECT_EQ(Text(), c.after) << c.what;
    }
}

TEST_F(FieldEditors, AltDownOpensAndClosesTheListAndEnterTakesItsChoice) {
    Make(Values(12), nullptr, "Value 2");
    Press(VK_DOWN, testkit::kAlt);
    ASSERT_TRUE(Choice()->IsListOpen());
    // "Value 2" is the second entry, index 1 counted from zero.
    EXPECT_EQ(Choice()->GetList()->GetSelection(), 1) << "the value shown is selected";
    const cRect list = Choice()->GetList()->GetFrame();
    EXPECT_EQ(list.top, mEditor->GetFrame().bottom) << "room below: the list opens below";
    testkit::SaveWindowPng(mFrame->GetHandle(), "choice_editor_open");
    // The same key closes the list again; the text is not checked until a choice is taken below.
    Press(VK_DOWN, testkit::kAlt);
    EXPECT_FALSE(Choice()->IsListOpen());

    // The button opens it too; Enter in the list takes the selection.
    testkit::Click(Choice()->GetButton()->GetHandle(), 4, 4);
    ASSERT_TRUE(Choice()->IsListOpen());
    // Index 6 is the seventh entry, hence "Value 7" below.
    Choice()->GetList()->SetSelection(6);
    Choice()->GetList()->SetFocus();
    testkit::Pump();
    // The key is given directly to the editor while the list has the focus; the answer 1 says it
    // was handled.
    EXPECT_EQ(Choice()->DoKeyDown(cKeyEvent{VK_RETURN, 0}, VK_RETURN), 1);
    EXPECT_EQ(Text(), "Value 7");
    EXPECT_FALSE(Choice()->IsListOpen());
    // Closing by Enter also has to bring the button back up, although it was not clicked a second
    // time.
    EXPECT_EQ(Choice()->GetButton()->GetState(), 0);
}

TEST_F(FieldEditors, AChoiceEditorGoesWithItsViewOrBeforeIt) {
    // Deleted first, the editor takes its button and list along.
    Make(Values(3));
    // The view holds three children for one choice editor: the editor, its button and its list.
    // Taking them off gives the count expected once the editor is deleted.
    const std::size_t alone = mView->GetChildren().size() - 3;
    mEditor.reset();
    EXPECT_EQ(mView->GetChildren().size(), alone);
    // Left to the view, the editor, its button and its list go with it.
    Make(Values(3));
    Press(VK_DOWN, testkit::kAlt);
    // Gives up the pointer without deleting, so the view is the one left to destroy the editor,
    // here with its list open. TearDown then finds both pointers empty and deletes nothing twice.
    mEditor.release();
    mView.reset();
}

TEST_F(FieldEditors, AListWithoutRoomBelowOpensAbove) {
    // The editor ends at 194 in a view 220 high, which leaves 26 pixels below: too few for five
    // rows.
    mEditor = MakeFieldEditor(mView.get(), &mHost, cRect{20, 170, 200, 194}, Values(5), nullptr,
                              cString("Value 1"));
    // No click takes place here, so the button's state is flipped by hand before the drop-down
    // command is sent.
    Choice()->GetButton()->FlipState();
    Choice()->DoCommand(kCmdDropDown, 0, 0, 0);
    ASSERT_TRUE(Choice()->IsListOpen());
    EXPECT_EQ(Choice()->GetList()->GetFrame().bottom, mEditor->GetFrame().top);
}

TEST_F(FieldEditors, TheKeysThatLeaveTheFieldGoToTheView) {
    for (bool choice : {false, true}) {
        SCOPED_TRACE(choice ? "choice editor" : "masked editor");
        // Three values give the choice editor, none the plain one; both have to send the same
        // moves.
        Make(Values(choice ? 3 : 0), nullptr, "x");
        mHost.moves.clear();
        Press(VK_TAB);
        Press(VK_TAB, testkit::kShift);
        Press(VK_RETURN);
        Press(VK_ESCAPE);
        // Tab and Enter both ask for the next field, which is why "next" appears twice.
        EXPECT_EQ(mHost.moves, "next previous next cancel ");
        mHost.moves.clear();
        Press(VK_RETURN, testkit::kControl);
        EXPECT_EQ(mHost.moves, "") << "Ctrl+Enter stays in the field";
    }
}

} // namespace

#include "entry/fields/picture_field_editor.h"

#include "controls/clipboard/clipboard.h"

#include "platform/ostrel/visual/picture.h"
#include "platform/ostrel/visual/picture_recorder.h"

#include <cstring>

namespace {

// A red square as a metafile picture on the clipboard.
void PutPictureOnClipboard() {
    cPictureRecorder recorder(cRect{0, 0, 40, 40});
    recorder.FillRect(cRect{0, 0, 40, 40}, RGB(255, 0, 0));
    // With this mapping mode the extents are in hundredths of a millimetre, so the square is about
    // 10.6 mm wide and high.
    const METAFILEPICT picture{MM_ANISOTROPIC, 1058, 1058, recorder.TakeMetaFile()};
    // The clipboard takes memory handles that are movable, hence the lock around the copy.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof picture);
    std::memcpy(GlobalLock(block), &picture, sizeof picture);
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // Once the clipboard has accepted the block it belongs to the system, so it is not freed here.
    SetClipboardData(CF_METAFILEPICT, block);
    CloseClipboard();
}

TEST_F(FieldEditors, APictureFieldTakesAPastedPictureAndUndoesItsChanges) {
    // A local rather than mEditor, which holds another type. It is destroyed when the test body
    // ends, before TearDown deletes the view it sits in.
    auto editor = std::make_unique<cPictureFieldEditor>(mView.get(), &mHost,
                                                        cRect{20, 20, 120, 120}, 5, nullptr);
    EXPECT_EQ(editor->CanUndo(), 0);
    EXPECT_EQ(editor->Undo(), 0) << "nothing to undo";

    PutPictureOnClipboard();
    // The field was empty, so this change keeps a null picture for Undo.
    ASSERT_TRUE(editor->PastePicture(*mProgram.app().GetClipboard()));
    ASSERT_NE(editor->GetPicture(), nullptr);
    EXPECT_EQ(editor->GetChanged(), 1);
    testkit::Pump();
    testkit::SaveWindowPng(mFrame->GetHandle(), "picture_editor");

    // Delete clears it, Undo brings it back, a second Undo clears it again.
    editor->SetFocus();
    testkit::Pump();
    testkit::PressKey(editor->GetHandle(), VK_DELETE);
    EXPECT_EQ(editor->GetPicture(), nullptr);
    // After Delete the slots hold nothing and the red square. The first Undo swaps them to show
    // the square, the second swaps them back.
    EXPECT_EQ(editor->Undo(), 1);
    EXPECT_NE(editor->GetPicture(), nullptr);
    EXPECT_EQ(editor->Undo(), 1);
    EXPECT_EQ(editor->GetPicture(), nullptr);

    // Memory short: the kept picture goes, and with it the Undo.
    EXPECT_EQ(editor->Release(), 1);
    // The square was in the Undo slot when Release ran, so neither it nor the flag is left.
    EXPECT_EQ(editor->Undo(), 0);

    // An empty clipboard pastes nothing and changes nothing.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    // The mark is still 1 from the earlier changes; clearing it lets the check below show that a
    // paste without a picture does not set it.
    editor->SetChanged(0);
    EXPECT_FALSE(editor->PastePicture(*mProgram.app().GetClipboard()));
    EXPECT_EQ(editor->GetChanged(), 0);

    mHost.moves.clear();
    testkit::PressKey(editor->GetHandle(), VK_TAB, testkit::kShift);
    testkit::PressKey(editor->GetHandle(), VK_ESCAPE);
    EXPECT_EQ(mHost.moves, "previous cancel ");
}

} // namespace
