// The key-text control records the combination pressed in it, under real
// key presses.
#include "controls/edit/vantor_key_text.h"

#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/input.h"
#include "platform/testkit/pump.h"
#include "platform/win/windows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The control, keeping every text it was given to show.
class RecordingKeyText : public cVantorKeyText {
public:
    using cVantorKeyText::cVantorKeyText;
    // Notes the text before the base class gets it, so `shown` keeps the order in which the
    // control sets its texts, half-finished ones such as "Ctrl+" included. Calls made by the base
    // constructor cannot reach this override.
    void SetText(const cString& text) override {
        shown.push_back(text.Str());
        cVantorKeyText::SetText(text);
    }
    std::vector<std::string> shown;
};

// The modifiers here are the testkit's own bits for the keys to hold down, not the kMod bits that
// `GetKey` answers with and `Case` expects; the two sets must not be mixed.
struct Press {
    int key;
    unsigned modifiers;
};

// `shown` lists each text in order, while `modifiers` and `key` are the record left once the last
// press is over.
struct Case {
    const char* what;
    std::vector<Press> presses;
    std::vector<std::string> shown;
    WORD modifiers;
    WORD key;
};

TEST(KeyTextControl, RecordsTheCombinationPressed) {
    ASSERT_TRUE(win::EnsureWindowSystem());
    using testkit::kAlt;
    using testkit::kControl;
    using testkit::kShift;
    // One press can give several texts: Ctrl with K gives "Ctrl+" when the modifier goes down and
    // "Ctrl+K" when the key follows, and the releases add nothing. Alt pressed alone ends in
    // "Nothing" with 0 and 0, while a Shift pressed after a finished Ctrl+K replaces that record
    // with kModShift and no key.
    const Case cases[] = {
        {"Ctrl, K, and the releases", {{'K', kControl}}, {"Ctrl+", "Ctrl+K"}, kModControl, 'K'},
        {"Alt alone, then released", {{VK_MENU, 0}}, {"Alt+", "Nothing"}, 0, 0},
        {"Space alone is no key", {{VK_SPACE, 0}}, {"Nothing"}, 0, 0},
        {"Shift and Space", {{VK_SPACE, kShift}}, {"Shift+", "Shift+Space"}, kModShift, VK_SPACE},
        {"the up arrow", {{VK_UP, 0}}, {"Up Arrow"}, 0, VK_UP},
        {"the left arrow",
         {{VK_LEFT, kControl}},
         {"Ctrl+", "Ctrl+Left Arrow"},
         kModControl,
         VK_LEFT},
        {"the right arrow", {{VK_RIGHT, 0}}, {"Right Arrow"}, 0, VK_RIGHT},
        {"the down arrow", {{VK_DOWN, 0}}, {"Down Arrow"}, 0, VK_DOWN},
        {"modifiers pressed Shift first still read Alt, Ctrl, Shift",
         {{'X', kShift | kControl | kAlt}},
         {"Shift+", "Ctrl+Shift+", "Alt+Ctrl+Shift+", "Alt+Ctrl+Shift+X"},
         kModAlt | kModControl | kModShift,
         'X'},
        {"a later release of a modifier alone changes nothing",
         {{'K', kControl}, {VK_SHIFT, 0}},
         {"Ctrl+", "Ctrl+K", "Shift+"},
         kModShift,
         0},
        {"Tab is never recorded", {{VK_TAB, 0}}, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cWindow frame(nullptr, cString("Keys"), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                      cRect{0, 0, 300, 100});
        cDialogItemBlock block;
        block.rect = cRect{10, 10, 210, 34};
        block.id = 100;
        block.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
        auto* field = new RecordingKeyText(&frame, nullptr, nullptr, &block);
        field->SetFocus();
        testkit::Pump();
        for (const Press& press : c.presses)
            testkit::PressKey(field->GetHandle(), press.key, press.modifiers);
        // Comparing whole lists also catches a text shown once too often; for Tab the list must
        // stay empty.
        EXPECT_EQ(field->shown, c.shown);
        // No case expects 0xFFFF, so a `GetKey` that left either value unwritten would fail.
        WORD modifiers = 0xFFFF, key = 0xFFFF;
        field->GetKey(modifiers, key);
        EXPECT_EQ(modifiers, c.modifiers);
        EXPECT_EQ(key, c.key);
    }
}

TEST(KeyTextControl, TypingNeverEditsTheText) {
    ASSERT_TRUE(win::EnsureWindowSystem());
    cWindow frame(nullptr, cString("Keys"), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                  cRect{0, 0, 300, 100});
    cDialogItemBlock block;
    block.rect = cRect{10, 10, 210, 34};
    block.style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
    auto* field = new cVantorKeyText(&frame, nullptr, nullptr, &block);
    // Starts from Ctrl+O so that the final "A" shows two things: the new press replaced the whole
    // old record, and the character `a` did not also reach the edit as text.
    field->SetKey(kModControl, 'O');
    field->SetFocus();
    // The key A is recorded as a combination; the character is not typed.
    testkit::TypeText(field->GetHandle(), "a");
    char text[64] = "";
    GetWindowText(field->GetHandle(), text, sizeof text);
    EXPECT_STREQ(text, "A");
}

} // namespace
