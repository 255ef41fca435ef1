// Message boxes answered through the modal driver, headless.
#include <gtest/gtest.h>

#include "platform/testkit/modal_driver.h"
#include "platform/win/windows.h"

#include <string>

namespace {

struct BoxCase {
    UINT type;
    int press;
    int expected;
};

TEST(MessageBox, AnswersThePressedButtonForEachType) {
    const BoxCase cases[] = {
        {MB_OK, IDOK, IDOK},
        {MB_OKCANCEL, IDCANCEL, IDCANCEL},
        {MB_OKCANCEL | MB_ICONQUESTION, IDOK, IDOK},
        {MB_ABORTRETRYIGNORE, IDRETRY, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_ICONSTOP, IDIGNORE, IDIGNORE},
        {MB_YESNOCANCEL, IDNO, IDNO},
        {MB_YESNO | MB_ICONEXCLAMATION, IDYES, IDYES},
        {MB_YESNO, IDNO, IDNO},
        {MB_RETRYCANCEL, IDRETRY, IDRETRY},
        {MB_RETRYCANCEL | MB_ICONINFORMATION, IDCANCEL, IDCANCEL},
    };
    for (const BoxCase& c : cases) {
        testkit::ModalDriver driver([&](testkit::Modal& box) {
            EXPECT_EQ(box.kind(), testkit::Modal::Kind::MessageBox);
            EXPECT_EQ(box.style(), c.type);
            box.press(c.press);
        });
        EXPECT_EQ(MessageBox(nullptr, "Text", "Caption", c.type), c.expected) << c.type;
        EXPECT_EQ(driver.count(), 1);
        EXPECT_EQ(driver.unanswered(), 0);
    }
}

TEST(MessageBox, HandlerSeesTextAndCaptionIn1252) {
    std::string text, caption, button;
    testkit::ModalDriver driver([&](testkit::Modal& box) {
        text = box.text();
        caption = box.caption();
        button = box.itemText(IDRETRY);
        box.press(IDRETRY);
    });
    EXPECT_EQ(MessageBox(nullptr, "Caf\xe9 costs \x80 5\n%%1",
                         "Stra\xdf"
                         "e",
                         MB_RETRYCANCEL),
              IDRETRY);
    EXPECT_EQ(text, "Caf\xe9 costs \x80 5\n%%1");
    EXPECT_EQ(caption, "Stra\xdf"
                       "e");
    EXPECT_EQ(button, "&Retry");
}

TEST(MessageBox, ButtonThatIsNotThereDoesNotEndTheBox) {
    testkit::ModalDriver driver([](testkit::Modal& box) { box.press(IDCANCEL); });
    // A Yes/No box has no Cancel: the press does nothing, the driver ends it.
    const int answer = MessageBox(nullptr, "Sure?", "Q", MB_YESNO);
    EXPECT_EQ(driver.unanswered(), 1);
    EXPECT_TRUE(answer == IDYES || answer == IDNO);
}

TEST(MessageBox, UnansweredBoxIsCancelledAndCounted) {
    testkit::ModalDriver driver([](testkit::Modal&) {});
    EXPECT_EQ(MessageBox(nullptr, "x", "y", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBox(nullptr, "x", "y", MB_OK), IDOK);
    EXPECT_EQ(driver.count(), 2);
    EXPECT_EQ(driver.unanswered(), 2);
}

TEST(MessageBox, WithoutADriverIsNotShownOffscreen) {
    // Nobody could answer it: "not shown" rather than a hang.
    EXPECT_EQ(MessageBox(nullptr, "x", "y", MB_OK), 0);
}

TEST(MessageBox, NestedBoxFromTheHandlerRunsItsOwnLoop) {
    int depth = 0;
    testkit::ModalDriver driver([&](testkit::Modal& box) {
        if (++depth == 1) {
            EXPECT_EQ(MessageBox(nullptr, "inner", "i", MB_YESNO), IDYES);
            box.press(IDOK);
        } else {
            box.press(IDYES);
        }
    });
    EXPECT_EQ(MessageBox(nullptr, "outer", "o", MB_OK), IDOK);
    EXPECT_EQ(driver.count(), 2);
}

TEST(MessageBox, PostedMessagesAreDispatchedWhileABoxRuns) {
    static int seen = 0;
    WNDCLASS cls{};
    cls.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_USER + 7)
            seen = static_cast<int>(wp);
        return DefWindowProc(w, m, wp, lp);
    };
    cls.lpszClassName = "BoxPostTarget";
    ASSERT_NE(RegisterClass(&cls), 0);
    HWND target = CreateWindow("BoxPostTarget", "", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr,
                               nullptr, nullptr);
    ASSERT_NE(target, nullptr);
    testkit::ModalDriver driver([&](testkit::Modal& box) {
        PostMessage(target, WM_USER + 7, 42, 0);
        // The box's loop dispatches it; press after a round of the loop.
        PostMessage(target, WM_NULL, 0, 0);
        box.press(IDOK);
    });
    MessageBox(nullptr, "x", "y", MB_OK);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
    EXPECT_EQ(seen, 42);
    DestroyWindow(target);
    UnregisterClass("BoxPostTarget", nullptr);
}

TEST(MessageBeep, AnswersTrue) {
    EXPECT_TRUE(MessageBeep(MB_ICONEXCLAMATION));
}

} // namespace
