// The masked-text control under real input: typed characters, keys and
// clicks go through its window procedure into the buffer; the edit commands
// of field edit controls on the real clipboard, plain and masked.
#include "controls/controls_ids.h"
#include "controls/edit/vantor_mask_text.h"

#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/menu.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/input.h"
#include "platform/testkit/pump.h"
#include "platform/win/windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

void PutOnClipboard(const std::string& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // The extra byte holds the terminating zero that CF_TEXT needs, and SetClipboardData wants
    // movable memory. An empty `text` skips this, leaving the clipboard with nothing on it.
    if (!text.empty()) {
        HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text.size() + 1));
        std::memcpy(GlobalLock(data), text.c_str(), text.size() + 1);
        GlobalUnlock(data);
        // Once this call succeeds the system owns the block, so it is not freed here.
        SetClipboardData(CF_TEXT, data);
    }
    CloseClipboard();
}

// Gives an empty string both when there is no text and when the clipboard cannot be opened. The
// text is copied before the clipboard is closed, because the handle belongs to the clipboard.
std::string ClipboardText() {
    std::string text;
    if (OpenClipboard(nullptr)) {
        if (HANDLE data = GetClipboardData(CF_TEXT)) {
            text = static_cast<const char*>(GlobalLock(data));
            GlobalUnlock(data);
        }
        CloseClipboard();
    }
    return text;
}

// `end` is exclusive, so 0 and 3 select the first three characters; equal values only place the
// caret.
void SelectIn(cVantorMaskText* control, int start, int end) {
    SendMessage(control->GetHandle(), EM_SETSEL, start, end);
}

// Whether the control's menu states enable `command`.
bool EnabledIn(cVantorMaskText* control, WORD command) {
    // The menu holds just these six commands and is made anew for each question, so a state set by
    // an earlier call cannot show through.
    cMenu menu(true);
    for (WORD id : {kEditUndo, kEditCut, kEditCopy, kEditPaste, kEditClear, kEditSelectAll})
        menu.Append(cString("item"), id);
    control->UpdateMenus(&menu, 0);
    return menu.IsEnabled(command);
}

class MaskText : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        frame = std::make_unique<cWindow>(nullptr, cString("Mask"),
                                          WS_OVERLAPPEDWINDOW | WS_VISIBLE, cRect{0, 0, 300, 100});
        cDialogItemBlock block;
        block.rect = cRect{10, 10, 210, 34};
        block.id = 100;
        block.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
        block.className = cString("cVantorMaskText");
        control = new cVantorMaskText(frame.get(), nullptr, nullptr, &block);
        control->SetFocus();
        testkit::Pump();
    }
    // Reads the text from the window itself rather than through `GetText`, so the tests compare
    // what the edit really holds.
    std::string Shown() const {
        char text[300] = "";
        GetWindowText(control->GetHandle(), text, sizeof text);
        return text;
    }
    // The template goes first because the value is then fitted to it; a value that does not fit
    // leaves the control a plain edit.
    void Masked(const char* mask, const char* value) {
        control->SetTemplate(mask);
        control->SetText(cString(value));
    }
    HWND Handle() const { return control->GetHandle(); }

    std::unique_ptr<cWindow> frame;
    cVantorMaskText* control = nullptr; // the frame's child
};

TEST_F(MaskText, TypedDigitsFillThePhoneTemplateAndLettersAreRefused) {
    Masked("(999) 999-9999", "");
    EXPECT_EQ(Shown(), "(   )    -    ");
    testkit::TypeText(Handle(), "555A 1234567");
    EXPECT_EQ(Shown(), "(555) 123-4567");
    EXPECT_EQ(control->GetText().Str(), "(555) 123-4567");
    EXPECT_EQ(control->GetBuffer().GetData(), "5551234567");
    EXPECT_EQ(SendMessage(Handle(), EM_GETMODIFY, 0, 0), TRUE);

    control->SetText(cString("(555) 123-4567"));
    EXPECT_EQ(control->GetBuffer().GetData(), "5551234567");
    EXPECT_EQ(control->GetSelectionStart(), 1) << "the caret on the first placeholder";
}

TEST_F(MaskText, KeysMoveBackspaceAndDeleteThroughTheBuffer) {
    Masked("9999", "");
    testkit::TypeText(Handle(), "1234");
    // Home puts the cursor on the 1, which Delete then removes; End goes behind the 4, where
    // Delete finds nothing and Backspace takes the 4, leaving "23  ".
    testkit::PressKey(Handle(), VK_HOME);
    testkit::PressKey(Handle(), VK_BACK);
    EXPECT_EQ(Shown(), "1234") << "Backspace at the start does nothing";
    testkit::PressKey(Handle(), VK_DELETE);
    EXPECT_EQ(Shown(), "234 ");
    testkit::PressKey(Handle(), VK_END);
    testkit::PressKey(Handle(), VK_DELETE);
    EXPECT_EQ(Shown(), "234 ") << "Delete at the end does nothing";
    testkit::PressKey(Handle(), VK_BACK);
    EXPECT_EQ(Shown(), "23  ");
}

TEST_F(MaskText, AClickAfterTheDataLandsRightAfterIt) {
    Masked("(999) 999-9999", "");
    testkit::TypeText(Handle(), "555");
    // An x of 190 is near the right end of a field 200 wide, well past the data. The three digits
    // take columns 1 to 3, and the next placeholder, after the bracket and the space, is column 6.
    testkit::Click(Handle(), 190, 12);
    EXPECT_EQ(control->GetSelectionStart(), 6) << "on the place after the data, not a later one";
}

TEST_F(MaskText, ASelectionBehindAnEscapeDeletesWhatItShows) {
    Masked("A\\@99-99", "");
    testkit::TypeText(Handle(), "1234");
    ASSERT_EQ(Shown(), "A@12-34");
    // Columns 2 and 3 show "12", as the template's backslash takes no column. The 34 behind them
    // moves up over the dash.
    SendMessage(Handle(), EM_SETSEL, 2, 4);
    testkit::PressKey(Handle(), VK_DELETE);
    EXPECT_EQ(Shown(), "A@34-  ");
}

TEST_F(MaskText, WithoutAUsableTemplateItIsAPlainEdit) {
    struct Case {
        const char* what;
        const char* mask;
        const char* value;
    };
    // Declared before `cases`, which keeps a pointer into it.
    const std::string tooLong(80, '9');
    const Case cases[] = {
        {"no template", nullptr, ""},
        {"an empty template", "", ""},
        {"a template of 80 characters", tooLong.c_str(), ""},
        {"a value that does not fit", "9999", "12AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Masked(c.mask, c.value);
        EXPECT_FALSE(control->IsMasked());
        EXPECT_EQ(Shown(), c.value);
        // End comes first so that the x lands after the value; a field still masked with 9s would
        // have refused the letter.
        testkit::PressKey(Handle(), VK_END);
        testkit::TypeText(Handle(), "x");
        EXPECT_EQ(Shown(), std::string(c.value) + "x");
        // Leaves no text of this case for the next `SetTemplate` to meet.
        control->SetText(cString(""));
    }
}

TEST_F(MaskText, UndoTakesBackTheLastEditAndASecondUndoRedoesIt) {
    struct Case {
        const char* what;
        int start, end;
        WORD command;
        const char* clipboard; // before the command; null: left as it is
        const char* after;
    } cases[] = {
        {"cut", 0, 6, kEditCut, nullptr, "world"},
        {"clear", 5, 11, kEditClear, nullptr, "Hello"},
        {"paste over a selection", 6, 11, kEditPaste, "there", "Hello there"},
        {"paste at the caret", 11, 11, kEditPaste, "!", "Hello world!"},
    };
    // Each round runs the command, undoes it and then undoes the undo: for the cut, "world", then
    // "Hello world", then "world" again. No template is set, so the control acts as a plain edit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        control->SetText(cString("Hello world"));
        EXPECT_EQ(control->CanUndo(), 0) << "nothing recorded by setting the text";
        if (c.clipboard)
            PutOnClipboard(c.clipboard);
        SelectIn(control, c.start, c.end);
        control->DoCommand(c.command, 0, 0, 0);
        EXPECT_EQ(Shown(), c.after);
        ASSERT_EQ(control->CanUndo(), 1);
        control->DoCommand(kEditUndo, 0, 0, 0);
        EXPECT_EQ(Shown(), "Hello world");
        control->DoCommand(kEditUndo, 0, 0, 0);
        EXPECT_EQ(Shown(), c.after);
        // A fresh control has nothing to undo after its text is set anew.
        control->GetUndoRecord()->Clear();
    }
    control->SetText(cString("Hello world"));
    SelectIn(control, 0, 5);
    control->DoCommand(kEditCut, 0, 0, 0);
    EXPECT_EQ(ClipboardText(), "Hello");
    // The text is now " world", so this copies the space, which takes the place of "Hello" on the
    // clipboard and leaves the text alone.
    SelectIn(control, 0, 1);
    control->DoCommand(kEditCopy, 0, 0, 0);
    EXPECT_EQ(ClipboardText(), " ");
    EXPECT_EQ(Shown(), " world");
}

TEST_F(MaskText, MenuStatesFollowTheTextTheSelectionAndTheClipboard) {
    control->SetText(cString(""));
    PutOnClipboard("");
    EXPECT_FALSE(EnabledIn(control, kEditSelectAll)) << "an empty text";
    EXPECT_FALSE(EnabledIn(control, kEditPaste)) << "an empty clipboard";
    control->SetText(cString("abc"));
    SelectIn(control, 1, 1);
    EXPECT_TRUE(EnabledIn(control, kEditSelectAll));
    // Undo is off here too, as setting the text records no edit; the other three need a selection.
    for (WORD id : {kEditUndo, kEditCut, kEditCopy, kEditClear})
        EXPECT_FALSE(EnabledIn(control, id)) << id;
    SelectIn(control, 0, 2);
    for (WORD id : {kEditCut, kEditCopy, kEditClear})
        EXPECT_TRUE(EnabledIn(control, id)) << id;
    control->DoCommand(kEditCopy, 0, 0, 0);
    EXPECT_TRUE(EnabledIn(control, kEditPaste));
    control->DoCommand(kEditClear, 0, 0, 0);
    EXPECT_TRUE(EnabledIn(control, kEditUndo));
    control->DoCommand(kEditSelectAll, 0, 0, 0);
    // Clearing "ab" left "c", so selecting everything gives 0 to 1. The 9s would stay if the
    // message wrote nothing.
    DWORD start = 9, end = 9;
    SendMessage(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 1u);
}

TEST_F(MaskText, PageKeysLeaveTheFieldAsItIs) {
    control->SetText(cString("abc"));
    // The caret stands inside the text, so a jump to either end would change the position.
    SelectIn(control, 1, 1);
    for (int key : {VK_PRIOR, VK_NEXT})
        testkit::PressKey(Handle(), key);
    EXPECT_EQ(Shown(), "abc");
    EXPECT_EQ(control->GetSelectionStart(), 1);
}

TEST_F(MaskText, MaskedCommandsWorkOnTheTemplatesPlaces) {
    control->SetTemplate("999-999");
    control->SetText(cString(""));
    testkit::TypeText(Handle(), "123456");
    ASSERT_EQ(Shown(), "123-456");
    SelectIn(control, 0, 3);
    control->DoCommand(kEditCut, 0, 0, 0);
    EXPECT_EQ(ClipboardText(), "123");
    // As the Delete key does: the data after the places moves up.
    EXPECT_EQ(Shown(), "456-   ");
    // Undo gives the places back; a second one cuts them again.
    EXPECT_EQ(control->CanUndo(), 1);
    EXPECT_TRUE(EnabledIn(control, kEditUndo));
    control->DoCommand(kEditUndo, 0, 0, 0);
    EXPECT_EQ(Shown(), "123-456");
    control->DoCommand(kEditUndo, 0, 0, 0);
    EXPECT_EQ(Shown(), "456-   ");
    // Pasted text is typed through the template: the letter is refused.
    PutOnClipboard("7a8");
    // With the caret at 0 the 7 and the 8 are inserted before 456, so the data is 78456. Columns 4
    // to 6 then show its last two digits and one empty place, and clearing them leaves 784.
    SelectIn(control, 0, 0);
    control->DoCommand(kEditPaste, 0, 0, 0);
    EXPECT_EQ(Shown(), "784-56 ");
    SelectIn(control, 4, 7);
    control->DoCommand(kEditClear, 0, 0, 0);
    EXPECT_EQ(Shown(), "784-   ");
}

} // namespace
