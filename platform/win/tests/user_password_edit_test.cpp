// Password edits (ES_PASSWORD): the text is shown masked, is read by the
// program but never reaches the clipboard, and is wiped when the edit goes.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "platform/testkit/input.h"
#include "platform/testkit/pump.h"
#include "platform/win/user/user_internal.h"
#include "platform/win/windows.h"

#include <functional>
#include <string>

namespace {

// Tests make their edits as children of mParent. Destroying the parent destroys the children still
// in it, which is why the masked-text test leaves its edit to TearDown.
class PasswordEdit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        mParent = CreateWindow("STATIC", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 80,
                               nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(mParent, nullptr);
    }
    void TearDown() override { DestroyWindow(mParent); }
    HWND MakeEdit(DWORD style) {
        return CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 4, 4, 120, 20,
                            mParent, reinterpret_cast<HMENU>(7), nullptr, nullptr);
    }
    // Null when the window's widget is not a QLineEdit, so callers assert on the result before
    // they reach through it.
    static QLineEdit* Line(HWND edit) { return qobject_cast<QLineEdit*>(win::FrameWidget(edit)); }
    static std::string Text(HWND edit) {
        char buffer[64] = "";
        GetWindowText(edit, buffer, sizeof buffer);
        return buffer;
    }
    static QString Clipboard() { return QApplication::clipboard()->text(); }
    HWND mParent = nullptr;
};

} // namespace

TEST_F(PasswordEdit, ShowsTheTextMaskedAndGivesItToTheProgram) {
    HWND edit = MakeEdit(ES_PASSWORD);
    SetFocus(edit);
    testkit::TypeText(edit, "tiger7");
    EXPECT_EQ(Text(edit), "tiger7");
    ASSERT_NE(Line(edit), nullptr);
    EXPECT_NE(Line(edit)->displayText(), QStringLiteral("tiger7"));
    // One mask character stands for one typed character: tiger7 has six.
    EXPECT_EQ(Line(edit)->displayText().size(), 6);
}

TEST_F(PasswordEdit, NeverCopiesOrCutsWhileMasked) {
    struct Case {
        const char* name;
        DWORD style;
        // Zero cannot mean "none sent", as sending 0 is itself a case: it takes the mask off.
        WPARAM passwordChar; // EM_SETPASSWORDCHAR after creation; 1: none sent
        std::function<void(HWND)> take;
        bool reaches;
    };
    auto message = [](UINT m) { return [m](HWND edit) { SendMessage(edit, m, 0, 0); }; };
    auto keys = [](int key) {
        return [key](HWND edit) { testkit::PressKey(edit, key, testkit::kControl); };
    };
    const Case cases[] = {
        {"WM_COPY", ES_PASSWORD, 1, message(WM_COPY), false},
        {"WM_CUT", ES_PASSWORD, 1, message(WM_CUT), false},
        {"Control+C", ES_PASSWORD, 1, keys('C'), false},
        {"Control+X", ES_PASSWORD, 1, keys('X'), false},
        {"masked later", 0, '*', message(WM_COPY), false},
        {"unmasked: copied as any edit's text", ES_PASSWORD, 0, message(WM_COPY), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND edit = MakeEdit(c.style);
        // The last two cases turn the style round: one starts plain and is given '*', the other
        // starts as a password edit and is given 0.
        if (c.passwordChar != 1)
            SendMessage(edit, EM_SETPASSWORDCHAR, c.passwordChar, 0);
        SetWindowText(edit, "tiger7");
        // The clipboard starts with a text of its own, so that a refused copy can be told from one
        // that emptied it.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        SetFocus(edit);
        // 0 to -1 selects the whole text. With nothing selected a copy would have nothing to take,
        // and the masked cases would pass without testing the mask.
        SendMessage(edit, EM_SETSEL, 0, -1);
        c.take(edit);
        testkit::Pump();
        EXPECT_EQ(Clipboard(), c.reaches ? QStringLiteral("tiger7") : QStringLiteral("before"));
        EXPECT_EQ(Text(edit), "tiger7") << "nothing was cut";
        DestroyWindow(edit);
    }
}

TEST_F(PasswordEdit, WipesItsTextWhenItGoes) {
    struct Case {
        const char* name;
        DWORD style;
        bool wiped;
    };
    for (const Case c :
         {Case{"a password edit", ES_PASSWORD, true}, Case{"a plain edit", 0, false}}) {
        SCOPED_TRACE(c.name);
        HWND edit = MakeEdit(c.style);
        SetFocus(edit);
        testkit::TypeText(edit, "tiger77");
        // Backspace leaves the last character in the room after the text.
        testkit::PressKey(edit, VK_BACK);
        ASSERT_NE(Line(edit), nullptr);
        // A copy that shares the edit's own characters, and keeps them
        // after the edit has let them go.
        const QString held = Line(edit)->text();
        ASSERT_EQ(held, QStringLiteral("tiger7"));
        DestroyWindow(edit);
        testkit::Pump();
        // Equal QStrings have equal lengths, so the blank is six nulls long, as tiger7 is. The
        // wipe overwrites the shared characters in place and leaves the copy's length alone.
        const QString blank(6, QChar(0));
        // The plain edit is the counter-check: its copy still reads tiger7, which shows that
        // destroying an edit does not by itself blank the characters.
        EXPECT_EQ(held == blank, c.wiped) << held.toStdString();
    }
}
