// The edit commands of field edit controls under real windows and the real
// clipboard: cut, copy, paste, clear and select all, the one-step undo that a
// second Undo redoes, the commands' menu states, the keys kept from a field,
// and the masked control's commands on its template's places.
#include "controls/controls_ids.h"
#include "controls/edit/field_edit_control.h"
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

// The ASSERT leaves just this helper, not the test that called it. An empty text leaves the
// clipboard empty, with no CF_TEXT on it at all.
void PutOnClipboard(const std::string& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    if (!text.empty()) {
        // The clipboard wants movable memory, and CF_TEXT ends with a zero, hence size() + 1.
        HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text.size() + 1));
        std::memcpy(GlobalLock(data), text.c_str(), text.size() + 1);
        GlobalUnlock(data);
        // From here the system owns the memory, so it is not freed.
        SetClipboardData(CF_TEXT, data);
    }
    CloseClipboard();
}

// Answers an empty string when the clipboard cannot be opened or holds no text. The handle stays
// the clipboard's, so the text is copied before the clipboard is closed.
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

// Gives each test a focused cVantorMaskText in a fresh window. Until SetTemplate is called it
// takes free text, which is what the undo and menu tests use.
class FieldEditCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        frame = std::make_unique<cWindow>(nullptr, cString("Field"),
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
    std::string Shown() const {
        char text[300] = "";
        GetWindowText(control->GetHandle(), text, sizeof text);
        return text;
    }
    // The end is exclusive: (0, 6) on "Hello world" selects "Hello ", and equal ends are a caret.
    void Select(int start, int end) { SendMessage(control->GetHandle(), EM_SETSEL, start, end); }
    // Builds a new menu for each question, so that no state from an earlier UpdateMenus is left in
    // it.
    bool Enabled(WORD command) {
        cMenu menu(true);
        for (WORD id : {kEditUndo, kEditCut, kEditCopy, kEditPaste, kEditClear, kEditSelectAll})
            menu.Append(cString("item"), id);
        control->UpdateMenus(&menu, 0);
        return menu.IsEnabled(command);
    }

    std::unique_ptr<cWindow> frame;
    cVantorMaskText* control = nullptr; // the frame's child
};

// Each case starts from "Hello world", runs one command and undoes twice: the first Undo brings
// the start text back, the second the command's result. The paste with 11, 11 has no selection to
// replace and adds at the end.
TEST_F(FieldEditCommands, UndoTakesBackTheLastEditAndASecondUndoRedoesIt) {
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        control->SetText(cString("Hello world"));
        EXPECT_EQ(control->CanUndo(), 0) << "nothing recorded by setting the text";
        if (c.clipboard)
            PutOnClipboard(c.clipboard);
        Select(c.start, c.end);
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
    Select(0, 5);
    control->DoCommand(kEditCut, 0, 0, 0);
    EXPECT_EQ(ClipboardText(), "Hello");
    // The cut left " world", so the copy takes the space and leaves the text as it is.
    Select(0, 1);
    control->DoCommand(kEditCopy, 0, 0, 0);
    EXPECT_EQ(ClipboardText(), " ");
    EXPECT_EQ(Shown(), " world");
}

// The steps build on each other: the copy fills the clipboard and so enables Paste, and the clear
// that follows gives Undo something to take back.
TEST_F(FieldEditCommands, MenuStatesFollowTheTextTheSelectionAndTheClipboard) {
    control->SetText(cString(""));
    PutOnClipboard("");
    EXPECT_FALSE(Enabled(kEditSelectAll)) << "an empty text";
    EXPECT_FALSE(Enabled(kEditPaste)) << "an empty clipboard";
    control->SetText(cString("abc"));
    Select(1, 1);
    EXPECT_TRUE(Enabled(kEditSelectAll));
    for (WORD id : {kEditUndo, kEditCut, kEditCopy, kEditClear})
        EXPECT_FALSE(Enabled(id)) << id;
    Select(0, 2);
    for (WORD id : {kEditCut, kEditCopy, kEditClear})
        EXPECT_TRUE(Enabled(id)) << id;
    control->DoCommand(kEditCopy, 0, 0, 0);
    EXPECT_TRUE(Enabled(kEditPaste));
    control->DoCommand(kEditClear, 0, 0, 0);
    EXPECT_TRUE(Enabled(kEditUndo));
    control->DoCommand(kEditSelectAll, 0, 0, 0);
    // The clear took "ab" from "abc", so selecting all covers 0 to 1. Starting at 9 shows that
    // EM_GETSEL wrote both values.
    DWORD start = 9, end = 9;
    SendMessage(control->GetHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 1u);
}

TEST_F(FieldEditCommands, PageKeysLeaveTheFieldAsItIs) {
    control->SetText(cString("abc"));
    // With the caret in the middle, a move to either end would show.
    Select(1, 1);
    for (int key : {VK_PRIOR, VK_NEXT})
        testkit::PressKey(control->GetHandle(), key);
    EXPECT_EQ(Shown(), "abc");
    EXPECT_EQ(control->GetSelectionStart(), 1);
}

TEST_F(FieldEditCommands, MaskedCommandsWorkOnTheTemplatesPlaces) {
    control->SetTemplate("999-999");
    control->SetText(cString(""));
    // Six digits fill the six places; the template's hyphen is not typed.
    testkit::TypeText(control->GetHandle(), "123456");
    ASSERT_EQ(Shown(), "123-456");
    Select(0, 3);
    control->DoCommand(kEditCut, 0, 0, 0);
    EXPECT_EQ(ClipboardText(), "123");
    // As the Delete key does: the data after the places moves up.
    EXPECT_EQ(Shown(), "456-   ");
    // Unlike in the free-text cases, the cut leaves nothing to undo here.
    EXPECT_EQ(control->CanUndo(), 0);
    EXPECT_FALSE(Enabled(kEditUndo));
    // Pasted text is typed through the template: the letter is refused.
    PutOnClipboard("7a8");
    Select(0, 0);
    control->DoCommand(kEditPaste, 0, 0, 0);
    // 7 and 8 go in at the front and push 456 along: the data 78456 fills the places as 784, 56
    // and a blank.
    EXPECT_EQ(Shown(), "784-56 ");
    Select(4, 7);
    control->DoCommand(kEditClear, 0, 0, 0);
    EXPECT_EQ(Shown(), "784-   ");
}

} // namespace
