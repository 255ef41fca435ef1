// The field help dialog and window from the resource library's templates:
// the text shown to read only, a new text shown at once, and the window
// telling its owner when the user closes it.

#include "entry/fields/field_help_dialog.h"
#include "entry/tests/entry_env.h"

#include "shell/app/vantor_app.h"

#include "platform/ostrel/visual/event_handler.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/input.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Reads at most 599 characters. The buffer starts zeroed, so a missing item gives an empty string
// rather than stray bytes.
std::string ItemText(HWND dialog, int id) {
    char text[600] = {};
    GetWindowText(GetDlgItem(dialog, id), text, sizeof text);
    return text;
}

// The document that asks for the help: it records the commands it gets.
class Owner : public cEventHandler {
public:
    // Answers 1, handled, for whatever command comes, and keeps them in order of arrival.
    WORD DoCommand(WORD command, WORD, WORD, WORD) override {
        commands.push_back(command);
        return 1;
    }
    std::vector<WORD> commands;
};

class FieldHelp : public ::testing::Test {
protected:
    entrytest::ProgramApp mProgram;
};

TEST_F(FieldHelp, TheDialogShowsTheTextToReadOnly) {
    const cString text("Two lines\r\nof help");
    cFieldHelpDialog dialog(&mProgram.app(), &text);
    dialog.Prepare();
    EXPECT_EQ(dialog.IsModal(), 1);
    std::string shown, afterTyping;
    // Starts at the failing value, so the test cannot pass if the callback never runs.
    bool focusTaken = true;
    // The driver has to be in place before Execute, which does not return until the dialog has
    // ended. What the callback sees is copied to locals, because the window is not there to ask
    // afterwards.
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        shown = ItemText(m.window(), 101);
        const HWND help = GetDlgItem(m.window(), 101);
        // A click and typing are both tried, as a read-only text must neither take the focus nor
        // change.
        testkit::Click(help, 10, 10);
        focusTaken = GetFocus() == help;
        testkit::TypeText(help, "xyz");
        afterTyping = ItemText(m.window(), 101);
        testkit::SaveWindowPng(m.window(), "field_help_dialog");
        // Command 2 ends the dialog, and DoCommand makes it the result that Execute answers.
        m.press(2);
    });
    EXPECT_EQ(dialog.Execute(), 2);
    EXPECT_EQ(shown, "Two lines\r\nof help");
    EXPECT_FALSE(focusTaken);
    EXPECT_EQ(afterTyping, shown);
}

TEST_F(FieldHelp, ADialogWithoutTextShowsNoneUntilItIsGivenOne) {
    cFieldHelpDialog dialog(&mProgram.app(), nullptr);
    dialog.Prepare();
    std::string before, after;
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        before = ItemText(m.window(), 101);
        const cString text("Given later");
        // The dialog is open at this point, so SetHelpText finds the item and writes to it at
        // once. The local text may go afterwards, since the dialog keeps a copy.
        dialog.SetHelpText(&text);
        after = ItemText(m.window(), 101);
        m.press(3);
    });
    EXPECT_EQ(dialog.Execute(), 3);
    EXPECT_EQ(before, "");
    EXPECT_EQ(after, "Given later");
}

TEST_F(FieldHelp, TheWindowStaysOpenFollowsTheFieldAndTellsItsOwnerWhenClosed) {
    // Three ways for a user to close the window; each has to hide it and send the owner the same
    // single command.
    struct Case {
        const char* how;
        std::function<void(HWND)> close;
    } cases[] = {
        {"Close", [](HWND w) { SendMessage(w, WM_COMMAND, 3, 0); }},
        {"Enter on its button", [](HWND w) { SendMessage(w, WM_COMMAND, 2, 0); }},
        {"the close box", [](HWND w) { SendMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Declared before the window so that it outlives it; Finish calls into the owner.
        Owner owner;
        const cString first("Help of the first field");
        auto window = std::make_unique<cFieldHelpWindow>(&owner, &first);
        window->Prepare();
        EXPECT_EQ(window->IsModal(), 0);
        // This driver is here to fail the test: Execute on the modeless window must return without
        // starting a modal loop.
        testkit::ModalDriver driver([](testkit::Modal&) { ADD_FAILURE() << "a modal loop ran"; });
        EXPECT_EQ(window->Execute(), 0);
        const HWND handle = window->GetWindow()->GetHandle();
        EXPECT_TRUE(IsWindowVisible(handle));
        EXPECT_EQ(ItemText(handle, 101), "Help of the first field");
        const cString second("Help of the next field");
        window->SetHelpText(&second);
        EXPECT_EQ(ItemText(handle, 101), "Help of the next field");
        // Compares pointers, not text, which is enough to pick out the first case and save one
        // picture.
        if (c.how == cases[0].how)
            testkit::SaveWindowPng(handle, "field_help_window");
        // Showing the window and changing its text must not send the owner anything; only closing
        // does.
        EXPECT_TRUE(owner.commands.empty());
        c.close(handle);
        testkit::Pump();
        EXPECT_FALSE(IsWindowVisible(handle));
        // Comparing the whole vector also proves that the command came once, not twice.
        EXPECT_EQ(owner.commands, std::vector<WORD>{0x2916});
        // The owner lets it go after the call.
        window.reset();
    }
}

TEST_F(FieldHelp, TheWindowMovesOutOfTheWayOfTheEditor) {
    Owner owner;
    cFieldHelpWindow window(&owner, nullptr);
    window.Prepare();
    window.Execute();
    const HWND handle = window.GetWindow()->GetHandle();
    RECT frame{};
    GetWindowRect(handle, &frame);
    // Lies from 5 to 25 pixels below the window's top edge, so the two overlap and the window has
    // to move.
    const cRect editor{frame.left, frame.top + 5, frame.left + 80, frame.top + 25};
    window.KeepClearOf(editor);
    RECT moved{};
    GetWindowRect(handle, &moved);
    // Which side it lands on depends on the screen's height, so either counts, as long as no row
    // is shared.
    const bool below = moved.top >= editor.bottom;
    const bool above = moved.bottom <= editor.top;
    EXPECT_TRUE(below || above) << moved.top << " " << moved.bottom;
    // Closes the window while its owner is still alive to receive the command.
    SendMessage(handle, WM_COMMAND, 3, 0);
}

} // namespace
