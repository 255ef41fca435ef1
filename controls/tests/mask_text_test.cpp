// The masked-text control under real input: typed characters, keys and
// clicks go through its window procedure into the buffer.
#include "controls/edit/vantor_mask_text.h"

#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/input.h"
#include "platform/testkit/pump.h"
#include "platform/win/windows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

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
    std::string Shown() const {
        char text[300] = "";
        GetWindowText(control->GetHandle(), text, sizeof text);
        return text;
    }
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
    testkit::Click(Handle(), 190, 12);
    EXPECT_EQ(control->GetSelectionStart(), 6) << "on the place after the data, not a later one";
}

TEST_F(MaskText, ASelectionBehindAnEscapeDeletesWhatItShows) {
    Masked("A\\@99-99", "");
    testkit::TypeText(Handle(), "1234");
    ASSERT_EQ(Shown(), "A@12-34");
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
        testkit::PressKey(Handle(), VK_END);
        testkit::TypeText(Handle(), "x");
        EXPECT_EQ(Shown(), std::string(c.value) + "x");
        control->SetText(cString(""));
    }
}

} // namespace
