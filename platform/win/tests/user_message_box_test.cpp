// Message boxes answered through the modal driver, headless.
#include <QApplication>
#include <QMessageBox>
#include <QPoint>

#include <gtest/gtest.h>

#include "platform/testkit/modal_driver.h"
#include "platform/testkit/pump.h"
#include "platform/win/windows.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One row per call: type is the style given to MessageBox, press the id the handler presses,
// expected the return value. In every row press equals expected, because MessageBox answers with
// the id of the button that ended the box.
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
        // The driver must exist before MessageBox is called, since the call does not return until
        // the box is ended, and the handler is what ends it. Making a new driver for each row also
        // starts the counts again, which the checks for 1 and 0 below rely on.
        testkit::ModalDriver driver([&](testkit::Modal& box) {
            EXPECT_EQ(box.kind(), testkit::Modal::Kind::MessageBox);
            // The style is compared whole, icon bits included: MB_OKCANCEL | MB_ICONQUESTION is
            // 0x21 and has to arrive as 0x21, not as the bare button type 0x01.
            EXPECT_EQ(box.style(), c.type);
            box.press(c.press);
        });
        EXPECT_EQ(MessageBox(nullptr, "Text", "Caption", c.type), c.expected) << c.type;
        EXPECT_EQ(driver.count(), 1);
        EXPECT_EQ(driver.unanswered(), 0);
    }
}

TEST(MessageBox, HandlerSeesTextAndCaptionIn1252) {
    // The handler only copies what it reads into these strings; they are compared after MessageBox
    // has returned and the box is gone.
    std::string text, caption, button;
    testkit::ModalDriver driver([&](testkit::Modal& box) {
        text = box.text();
        caption = box.caption();
        button = box.itemText(IDRETRY);
        box.press(IDRETRY);
    });
    // In code page 1252 \xe9 is an e with an acute accent and \x80 the euro sign. Both percent
    // signs must survive, as MessageBox does no formatting. The caption literal is split because a
    // hex escape takes every hex digit that follows: "\xdfe" would be read as the single value
    // 0xDFE.
    EXPECT_EQ(MessageBox(nullptr, "Caf\xe9 costs \x80 5\n%%1",
                         "Stra\xdf"
                         "e",
                         MB_RETRYCANCEL),
              IDRETRY);
    EXPECT_EQ(text, "Caf\xe9 costs \x80 5\n%%1");
    EXPECT_EQ(caption, "Stra\xdf"
                       "e");
    // The item text keeps the ampersand that marks the keyboard mnemonic.
    EXPECT_EQ(button, "&Retry");
}

TEST(MessageBox, ButtonThatIsNotThereDoesNotEndTheBox) {
    testkit::ModalDriver driver([](testkit::Modal& box) { box.press(IDCANCEL); });
    // A Yes/No box has no Cancel: the press does nothing, the driver ends it.
    const int answer = MessageBox(nullptr, "Sure?", "Q", MB_YESNO);
    // The handler did run, but its press ended nothing, so the box still counts as unanswered.
    EXPECT_EQ(driver.unanswered(), 1);
    // Neither Yes nor No stands for a cancel here, so the test leaves open which of the two the
    // driver picks.
    EXPECT_TRUE(answer == IDYES || answer == IDNO);
}

TEST(MessageBox, UnansweredBoxIsCancelledAndCounted) {
    // The handler returns without a press, so the driver ends both boxes. The result depends on
    // the buttons: with a Cancel button it is IDCANCEL, and a box with OK alone gives IDOK. One
    // driver serves both calls, so its counts reach 2.
    testkit::ModalDriver driver([](testkit::Modal&) {});
    EXPECT_EQ(MessageBox(nullptr, "x", "y", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBox(nullptr, "x", "y", MB_OK), IDOK);
    EXPECT_EQ(driver.count(), 2);
    EXPECT_EQ(driver.unanswered(), 2);
}

// Zero is not the id of a button, so a caller can tell this result from an answer. The test
// depends on no ModalDriver being alive when it runs.
TEST(MessageBox, WithoutADriverIsNotShownOffscreen) {
    // Nobody could answer it: "not shown" rather than a hang.
    EXPECT_EQ(MessageBox(nullptr, "x", "y", MB_OK), 0);
}

TEST(MessageBox, NestedBoxFromTheHandlerRunsItsOwnLoop) {
    int depth = 0;
    testkit::ModalDriver driver([&](testkit::Modal& box) {
        // The handler is entered again before its first call has returned. Call 1 belongs to the
        // outer box and opens the inner one, call 2 answers the inner box with Yes, and only then
        // does call 1 go on to press OK on the outer box.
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
    // The window procedure has to be a plain function pointer, so its lambda can capture nothing;
    // a static local can be used without a capture.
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
        // PostMessage only queues the message and returns, so seen changes when some loop
        // dispatches it, not here.
        PostMessage(target, WM_USER + 7, 42, 0);
        // The box's loop dispatches it; press after a round of the loop.
        PostMessage(target, WM_NULL, 0, 0);
        box.press(IDOK);
    });
    MessageBox(nullptr, "x", "y", MB_OK);
    MSG msg;
    // Whatever is still queued when the box has gone is dispatched here, so that seen is read with
    // the queue empty and nothing is left over for the window destroyed below.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
    EXPECT_EQ(seen, 42);
    DestroyWindow(target);
    // The class goes after its window, because a class that still has windows cannot be
    // unregistered.
    UnregisterClass("BoxPostTarget", nullptr);
}

TEST(MessageBeep, AnswersTrue) {
    EXPECT_TRUE(MessageBeep(MB_ICONEXCLAMATION));
}

// Two frames of the program, the first active; a box and a file dialog, each
// with and without an owner, and where each box stands and who is active
// when it has gone.
class BoxOwner : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASS cls{};
        cls.lpfnWndProc = DefWindowProc;
        cls.lpszClassName = "BoxOwner";
        RegisterClass(&cls);
        // The two frames are placed so that their centres lie far apart: this one at (300 + 700) /
        // 2 = 500 and (200 + 500) / 2 = 350, the second at 120 and 95. A box centred on the wrong
        // frame misses by hundreds of pixels, well beyond the tolerance of one.
        mFirst = CreateWindow("BoxOwner", "First", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200, 400,
                              300, nullptr, nullptr, nullptr, nullptr);
        mSecond = CreateWindow("BoxOwner", "Second", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 200,
                               150, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(mFirst, nullptr);
        ASSERT_NE(mSecond, nullptr);
    }
    void TearDown() override {
        DestroyWindow(mFirst);
        DestroyWindow(mSecond);
        // Pending work of the destroyed windows is run before their class is taken away.
        testkit::Pump();
        UnregisterClass("BoxOwner", nullptr);
    }
    // The centre of the box shown now.
    static QPoint ShownBoxCentre() {
        // Takes the first visible message box among the application's top-level widgets, so it has
        // to be called while the box is up, that is, from a driver's handler. Without such a box
        // it gives (-1, -1), which matches neither frame's centre.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                return box->frameGeometry().center();
        return {-1, -1};
    }
    static QPoint Centre(HWND window) {
        RECT r{};
        GetWindowRect(window, &r);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    HWND mFirst = nullptr;
    HWND mSecond = nullptr;
};

TEST_F(BoxOwner, ABoxIsCentredOnItsOwnerWhichIsActiveAgainAfterwards) {
    struct Case {
        const char* what;
        HWND owner;
        // In the two owned rows this is the other frame, so a box that followed the active window
        // instead of its owner would fail.
        HWND active; // active before the box
        HWND centredOn;
    };
    const std::vector<Case> cases = {
        {"owned by the first", mFirst, mSecond, mFirst},
        {"owned by the second", mSecond, mFirst, mSecond},
        // Without an owner the box belongs to the program's active window.
        {"no owner, the first active", nullptr, mFirst, mFirst},
        {"no owner, the second active", nullptr, mSecond, mSecond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetActiveWindow(c.active);
        QPoint centre;
        testkit::ModalDriver driver([&](testkit::Modal& box) {
            // Measured before the press, because after it there is no visible box to find.
            centre = ShownBoxCentre();
            box.press(IDOK);
        });
        EXPECT_EQ(MessageBox(c.owner, "Text", "Caption", MB_OK), IDOK);
        const QPoint expected = Centre(c.centredOn);
        // One pixel is allowed for rounding. QRect takes its centre from the last pixel inside,
        // RECT from the edge beyond it: for a span starting at 10 with width 4, QRect gives (10 +
        // 13) / 2 = 11 and RECT gives (10 + 14) / 2 = 12.
        EXPECT_LE(std::abs(centre.x() - expected.x()), 1) << centre.x() << " " << expected.x();
        EXPECT_LE(std::abs(centre.y() - expected.y()), 1) << centre.y() << " " << expected.y();
        // An owner becomes active even if it was not so before the box: in the first row the
        // second frame is active at the start and the first at the end.
        EXPECT_EQ(GetActiveWindow(), c.owner ? c.owner : c.active);
    }
}

TEST_F(BoxOwner, AFileDialogGivesTheActivationBackToItsOwner) {
    // The frame that is not the owner is made active first, so finding mFirst active at the end
    // shows that the dialog handed the activation over.
    SetActiveWindow(mSecond);
    char file[260] = "";
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = mFirst;
    ofn.lpstrFile = file;
    // The size counts the terminating zero as well; the empty buffer means that no file name is
    // proposed.
    ofn.nMaxFile = sizeof file;
    testkit::ModalDriver driver([](testkit::Modal& dialog) { dialog.press(IDCANCEL); });
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(GetActiveWindow(), mFirst);
}

} // namespace
