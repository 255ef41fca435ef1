// A text typed in place: the editor laid over a text object in a real
// layout view, opened, closed and reopened through the layout's edit
// object as the designer does.
#include "layout/layout_ids.h"
#include "layout/model/graphic_list.h"
#include "layout/model/layout_view.h"
#include "layout/model/text_editor.h"
#include "layout/model/text_shape.h"

#include "foundation/persist/registered_font.h"
#include "platform/ostrel/visual/font.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/display.h"
#include "platform/testkit/input.h"
#include "platform/testkit/pump.h"
#include "platform/win/rc_styles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

const cDrawingAttributes kAttributes{};

class TextEditor : public ::testing::Test {
protected:
    // The list takes ownership of the text on Append, so mText only borrows it and is taken before
    // the move, which leaves the unique_ptr empty.
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        auto text = std::make_unique<cTextShape>(&layout, kAttributes, cRect{20, 30, 220, 60},
                                                 cString("Hello world"));
        mText = text.get();
        layout.Append(std::move(text));
    }
    // Asked afresh each time rather than kept in a variable, since suspending the edit leaves the
    // object with no editor.
    cTextEditor* Editor() const { return mText->GetEditor(); }
    // An object without a text reads as an empty string, so a check against it cannot tell a
    // missing text from an empty one.
    std::string Typed() const { return mText->GetText() ? cString(*mText->GetText()).Str() : ""; }

    // The order of these members matters: each is built on the one before it, and destruction runs
    // backwards, so the list goes before its view and the view before its window.
    cWindow window{nullptr, cString("Typing"), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                   cRect{0, 0, 400, 300}};
    cLayoutView view{&window, cRect{0, 0, 400, 300}};
    cGraphicList layout{&view};
    cTextShape* mText = nullptr;
};

TEST_F(TextEditor, ASelectionIsKeptOnlyWhenTheEditIsSuspended) {
    struct Case {
        const char* what;
        bool suspend; // EndEdit(1) through SuspendEdit, else EndEdit(0)
        WORD start;
        WORD end;
    } cases[] = {
        {"suspended and resumed: the selection is back", true, 2, 5},
        {"ended and begun again: the caret at the start", false, 0, 0},
    };
    for (const Case& c : cases) {
        layout.SetEditObject(mText);
        ASSERT_NE(Editor(), nullptr) << c.what;
        EXPECT_TRUE(mText->IsEditing()) << c.what;
        // Characters 2 up to 5 of "Hello world" are "llo", a range that differs from the caret at
        // 0 of a newly begun edit.
        Editor()->SetSelectionRange(2, 5);
        if (c.suspend) {
            layout.SuspendEdit(1);
            EXPECT_EQ(Editor(), nullptr) << c.what;
            layout.ResumeEdit();
        } else {
            layout.SetEditObject(nullptr);
            layout.SetEditObject(mText);
        }
        ASSERT_NE(Editor(), nullptr) << c.what;
        // 99 lies past the 11 characters of the text, so a GetSelection that wrote nothing would
        // fail both cases.
        WORD start = 99;
        WORD end = 99;
        Editor()->GetSelection(start, end);
        EXPECT_EQ(start, c.start) << c.what;
        EXPECT_EQ(end, c.end) << c.what;
        // Each case closes its edit, so the next one begins without an editor.
        layout.SetEditObject(nullptr);
        EXPECT_FALSE(mText->IsEditing()) << c.what;
    }
}

TEST_F(TextEditor, TheEditorIsAlignedAsTheTextAndNeverLowerCases) {
    struct Case {
        WORD format;
        DWORD alignment;
    } cases[] = {
        {kTextWordBreak, 0},
        {kTextWordBreak | kTextCentred, ES_CENTER},
        {kTextWordBreak | kTextRight, ES_RIGHT},
    };
    for (const Case& c : cases) {
        mText->SetTextFormat(c.format);
        // Read before the editor opens, so the comparison below is with the object's own frame.
        const cRect frame = mText->GetFrameRect();
        layout.SetEditObject(mText);
        ASSERT_NE(Editor(), nullptr) << c.format;
        const auto style = static_cast<DWORD>(GetWindowLong(Editor()->GetHandle(), GWL_STYLE));
        // Left alignment has no bit of its own in an edit control, so the first case expects 0
        // under this mask.
        EXPECT_EQ(style & (ES_CENTER | ES_RIGHT), c.alignment) << c.format;
        // ES_LOWERCASE is 0x0010, outside the two bits that EditorStyle lets through from the
        // format.
        EXPECT_EQ(style & ES_LOWERCASE, 0u) << c.format;
        EXPECT_TRUE(style & ES_MULTILINE) << c.format;
        EXPECT_EQ(Editor()->GetFrame(), frame) << c.format << ": over the object";
        layout.SetEditObject(nullptr);
    }
}

TEST_F(TextEditor, TypingReachesTheObjectOnApplyAndOnEnd) {
    EXPECT_EQ(mText->ForwardCommand(kCmdStyleBold, 0, 0, 0), 0) << "no editor, no command";
    layout.SetEditObject(mText);
    ASSERT_NE(Editor(), nullptr);
    // A newly begun edit has its caret at the start; without Ctrl+End the "!" would land before
    // "Hello".
    testkit::PressKey(Editor()->GetHandle(), VK_END, testkit::kControl);
    testkit::TypeText(Editor()->GetHandle(), "!");
    testkit::Pump();
    EXPECT_EQ(Typed(), "Hello world") << "not yet the object's";
    layout.ApplyEdit();
    EXPECT_EQ(Typed(), "Hello world!");
    EXPECT_NE(Editor(), nullptr) << "applying leaves it open";
    // The command toggles, so the check below also relies on the text's font not being italic
    // beforehand.
    EXPECT_EQ(mText->ForwardCommand(kCmdStyleItalic, 0, 0, 0), 1);
    EXPECT_TRUE(Editor()->GetEditFont().GetStyle() & kFontItalic);
    // Typed after ApplyEdit, so the "?" can reach the object only through the closing of the edit.
    testkit::TypeText(Editor()->GetHandle(), "?");
    testkit::Pump();
    layout.SetEditObject(nullptr);
    EXPECT_EQ(Typed(), "Hello world!?");
    EXPECT_TRUE(mText->GetFontRef()->GetFont()->GetStyle() & kFontItalic)
        << "the editor's font is the object's";
}

TEST_F(TextEditor, WithoutAViewNoEditorIsMade) {
    // With a null view the object still enters and leaves the editing state, but it gets no
    // editor.
    cGraphicList unseen(nullptr);
    auto text =
        std::make_unique<cTextShape>(&unseen, kAttributes, cRect{0, 0, 50, 20}, cString("x"));
    cTextShape* shown = text.get();
    unseen.Append(std::move(text));
    unseen.SetEditObject(shown);
    EXPECT_TRUE(shown->IsEditing());
    EXPECT_EQ(shown->GetEditor(), nullptr);
    unseen.SetEditObject(nullptr);
    EXPECT_FALSE(shown->IsEditing());
}

} // namespace
