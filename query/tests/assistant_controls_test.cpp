// The query assistant's choice list and request field, built by the
// program's control factory from template items as a dialog builds them:
// the choices' texts and drawing, the lines the list shows, and the keys and
// characters that reach the dialog that holds them.

#include "query/assistant_control_owner.h"
#include "query/owner_draw_ia_list_box.h"
#include "query/owner_draw_ia_object.h"
#include "query/tests/query_env.h"
#include "query/vantor_ia_multi_edit_text.h"

#include "shell/app/vantor_app.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/dialog.h"
#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/pane.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/input.h"
#include "platform/testkit/pump.h"
#include "platform/win/windows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A dialog of the assistant, keeping what its controls tell it.
class AssistantDialog : public cDialog, public cAssistantControlOwner {
public:
    using cDialog::cDialog;
    WORD OnChoiceChar(cOwnerDrawIAListBox& list, char character) override {
        chars.push_back(character);
        lists.push_back(&list);
        return takeChars;
    }
    void OnPreviousKey() override { moves.push_back("previous"); }
    void OnNextKey() override { moves.push_back("next"); }
    WORD DoKeyDown(const cKeyEvent& event, WORD virtualKey) override {
        keys.push_back(virtualKey);
        return cDialog::DoKeyDown(event, virtualKey);
    }
    WORD takeChars = 0;
    std::vector<char> chars;
    std::vector<cOwnerDrawIAListBox*> lists;
    std::vector<std::string> moves;
    std::vector<WORD> keys;
};

class AssistantControls : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        mFrame = std::make_unique<cWindow>(nullptr, cString("Assistant"),
                                           WS_OVERLAPPEDWINDOW | WS_VISIBLE, cRect{0, 0, 320, 240});
    }
    void TearDown() override {
        mControls.clear();
        mFrame.reset();
    }
    // The control the factory builds for `className` at `frame` of the
    // window, its dialog the test's.
    template <class T> T* Make(const char* className, const cRect& frame, DWORD style) {
        cDialogItemBlock block;
        block.rect = frame;
        block.id = static_cast<WORD>(200 + mControls.size());
        block.style = style | WS_CHILD | WS_VISIBLE;
        block.className = cString(className);
        cDialogTemplateItem item(mFrame.get(), &mDialog, &querytest::Resources(), block);
        mControls.emplace_back(mProgram.app().CreateControl(item, kProviderControls));
        return dynamic_cast<T*>(mControls.back().get());
    }
    // The columns of row `rect` of the window that hold ink (anything but
    // the list's background).
    static std::vector<bool> InkColumns(HWND window, const cRect& rect) {
        HDC dc = GetDC(window);
        const COLORREF paper = GetPixel(dc, rect.left, rect.top);
        std::vector<bool> ink(static_cast<std::size_t>(rect.Width()), false);
        for (LONG x = rect.left; x < rect.right; ++x)
            for (LONG y = rect.top; y < rect.bottom; ++y)
                if (GetPixel(dc, x, y) != paper)
                    ink[static_cast<std::size_t>(x - rect.left)] = true;
        ReleaseDC(window, dc);
        return ink;
    }
    static LONG FirstInk(const std::vector<bool>& ink, LONG from = 0) {
        for (LONG x = from; x < static_cast<LONG>(ink.size()); ++x)
            if (ink[static_cast<std::size_t>(x)])
                return x;
        return -1;
    }

    querytest::ProgramApp mProgram;
    std::unique_ptr<cWindow> mFrame;
    AssistantDialog mDialog{nullptr};
    std::vector<std::unique_ptr<cVisual>> mControls;
};

} // namespace

TEST_F(AssistantControls, TheChoiceListNamesItsChoicesAndCountsTheLinesItShows) {
    // The template's style asks for texts; the list holds choices anyway.
    auto* list = Make<cOwnerDrawIAListBox>("cOwnerDrawIAListBox", cRect{4, 4, 204, 104},
                                           WS_BORDER | WS_VSCROLL | LBS_HASSTRINGS);
    ASSERT_NE(list, nullptr) << "the program's own class";
    EXPECT_EQ(list->GetOwnerDialog(), &mDialog);
    EXPECT_TRUE(list->HoldsObjects());
    EXPECT_EQ(list->AddItem(cString("Name"), cString(), 0), 0);
    EXPECT_EQ(list->AddItem(cString("Age"), cString("a number"), 'A'), 1);
    EXPECT_EQ(list->AddItem(cString(""), cString(), 'B'), 2);
    // The list's texts: a choice with a key character is its label alone.
    EXPECT_EQ(list->GetItemText(0).Str(), "Name");
    EXPECT_EQ(list->GetItemText(1).Str(), "Age");
    EXPECT_EQ(list->GetItemText(2).Str(), "");
    char buffer[16] = "untouched";
    EXPECT_EQ(SendMessage(list->GetHandle(), LB_GETTEXT, 3, reinterpret_cast<LPARAM>(buffer)),
              LB_ERR);
    EXPECT_STREQ(buffer, "untouched");
    // Added in order, kept in order.
    EXPECT_EQ(dynamic_cast<cOwnerDrawIAObject*>(list->GetItemAt(1))->GetKey(), 'A');

    // One text line a choice, and as many lines as the list shows.
    const LONG line = list->GetLineHeight();
    ASSERT_GT(line, 0);
    EXPECT_EQ(SendMessage(list->GetHandle(), LB_GETITEMHEIGHT, 0, 0), line);
    EXPECT_EQ(list->GetVisibleLines(), (list->GetBounds().Height() + 2) / line);
    EXPECT_EQ(SendMessage(list->GetHandle(), 0x0563, 5, 5), 0);
}

TEST_F(AssistantControls, AChoicesLabelStandsAfterTheKeyColumnAndItsSecondTextAtTheRight) {
    auto* list =
        Make<cOwnerDrawIAListBox>("cOwnerDrawIAListBox", cRect{4, 4, 204, 104}, WS_VSCROLL);
    ASSERT_NE(list, nullptr);
    // The choices drawn on a plain pane of the list's width, whose pixels
    // the test reads.
    auto* pane = new cPane(mFrame.get(), cRect{4, 120, 204, 160});
    pane->SetBackColor(0x00FFFFFF);
    const LONG line = list->GetLineHeight();
    const cRect row{0, 0, list->GetBounds().Width(), line};
    const auto draw = [&](const cOwnerDrawIAObject& choice) {
        pane->FillRect(cRect{0, 0, 200, 40}, 0x00FFFFFF);
        choice.DrawContent(*pane, row);
        return InkColumns(pane->GetHandle(), row);
    };
    const cOwnerDrawIAObject plainChoice(list, cString("Name"), cString(), 0);
    const cOwnerDrawIAObject keyedChoice(list, cString("I) Name"), cString("x"), 'I');
    const std::vector<bool> plain = draw(plainChoice);
    const std::vector<bool> keyed = draw(keyedChoice);
    const LONG key = list->GetKeyColumnWidth();
    ASSERT_GT(key, 4);
    // Without a key the label starts two pixels in (its glyph's own side
    // bearing aside).
    const LONG label = FirstInk(plain);
    EXPECT_GE(label, 2);
    EXPECT_LT(label, 5);
    // With one, the key stands where the label would, and the label after
    // the key column, as far into it.
    EXPECT_EQ(FirstInk(keyed), label);
    EXPECT_EQ(FirstInk(keyed, label + pane->GetTextExtent(cString("I"))), key + label);
    // The second text ends two pixels from the right edge.
    LONG last = -1;
    for (LONG x = 0; x < static_cast<LONG>(keyed.size()); ++x)
        if (keyed[static_cast<std::size_t>(x)])
            last = x;
    EXPECT_LE(last, row.right - 3);
    EXPECT_GE(last, row.right - 6);
}

TEST_F(AssistantControls, CharactersInTheChoiceListGoToTheDialogFirst) {
    auto* list =
        Make<cOwnerDrawIAListBox>("cOwnerDrawIAListBox", cRect{4, 4, 204, 104}, WS_VSCROLL);
    ASSERT_NE(list, nullptr);
    list->AddItem(cString("A) Age"), cString(), 'A');
    list->SetFocus();
    // The dialog takes the character: it goes no further.
    mDialog.takeChars = 1;
    testkit::TypeText(list->GetHandle(), "a");
    EXPECT_EQ(mDialog.chars, (std::vector<char>{'a'}));
    EXPECT_EQ(mDialog.lists, (std::vector<cOwnerDrawIAListBox*>{list}));
    EXPECT_TRUE(mDialog.keys.empty());
    // It leaves the character: its code reaches the dialog's keys.
    mDialog.takeChars = 0;
    testkit::TypeText(list->GetHandle(), "q");
    EXPECT_EQ(mDialog.chars, (std::vector<char>{'a', 'q'}));
    EXPECT_EQ(mDialog.keys, (std::vector<WORD>{'q'}));
}

TEST_F(AssistantControls, UpAndDownInTheRequestFieldTellTheDialogAndMoveTheCaret) {
    auto* field =
        Make<cVantorIAMultiEditText>("cVantorIAMultiEditText", cRect{4, 110, 204, 170}, 0);
    ASSERT_NE(field, nullptr) << "the program's own class";
    EXPECT_EQ(field->GetOwnerDialog(), &mDialog);
    const HWND edit = field->GetHandle();
    EXPECT_NE(GetWindowLong(edit, GWL_STYLE) & ES_MULTILINE, 0) << "a multi-line edit";
    field->SetText(cString("first\r\nsecond"));
    field->SetFocus();
    SendMessage(edit, EM_SETSEL, 13, 13);
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 1);
    testkit::PressKey(edit, VK_UP);
    EXPECT_EQ(mDialog.moves, (std::vector<std::string>{"previous"}));
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 0);
    testkit::PressKey(edit, VK_DOWN);
    EXPECT_EQ(mDialog.moves, (std::vector<std::string>{"previous", "next"}));
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 1);
    // Other keys are the edit's alone.
    testkit::PressKey(edit, VK_LEFT);
    EXPECT_EQ(mDialog.moves.size(), 2u);
}
