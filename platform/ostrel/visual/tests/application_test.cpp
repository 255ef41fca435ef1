// The application's loop: posted commands run later from the loop, and an
// exception that leaves one is reported while the loop goes on.
#include "platform/ostrel/visual/application.h"
#include "platform/ostrel/visual/color.h"
#include "platform/ostrel/visual/command.h"
#include "platform/testkit/pump.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class Lambda : public cCommand {
public:
    explicit Lambda(std::function<void()> work, int* destroyed = nullptr)
        : mWork(std::move(work)), mDestroyed(destroyed) {}
    ~Lambda() override {
        if (mDestroyed)
            ++*mDestroyed;
    }
    WORD Execute() override {
        mWork();
        return 1;
    }

private:
    std::function<void()> mWork;
    int* mDestroyed;
};

class Application : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        old = cApplication::SetLoopExceptionReporter(
            [this](const cException& e) { reported.push_back(e.Reason()); });
    }
    void TearDown() override { cApplication::SetLoopExceptionReporter(old); }
    cLoopExceptionReporter old;
    std::vector<std::string> reported;
};

TEST_F(Application, RunsPostedCommandsFromTheLoop) {
    cApplication app(nullptr, nullptr);
    std::vector<std::string> log;
    int destroyed = 0;
    cEventHandler::PostCommand(new Lambda(
                                   [&] {
                                       log.push_back("first");
                                       // Posted from a command: runs after it, not inside it.
                                       cEventHandler::PostCommand(
                                           new Lambda([&] { log.push_back("third"); }, &destroyed),
                                           &app);
                                       log.push_back("second");
                                   },
                                   &destroyed),
                               &app);
    cEventHandler::PostCommand(new Lambda([] { PostQuitMessage(0); }, &destroyed), &app);
    EXPECT_TRUE(log.empty()); // posting runs nothing
    app.RunProtectedLoop(0);
    // The quit came before "third" ran; the loop of the next round runs it.
    app.ProcessMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(destroyed, 3);
    EXPECT_TRUE(reported.empty());
}

TEST_F(Application, ReportsAnExceptionFromACommandAndGoesOn) {
    cApplication app(nullptr, nullptr);
    bool after = false;
    cEventHandler::PostCommand(new Lambda([] { throw cException("boom"); }), &app);
    cEventHandler::PostCommand(new Lambda([] { throw std::runtime_error("foreign"); }), &app);
    cEventHandler::PostCommand(new Lambda([&] {
                                   after = true;
                                   PostQuitMessage(0);
                               }),
                               &app);
    app.RunProtectedLoop(0);
    EXPECT_TRUE(after);
    EXPECT_EQ(reported, (std::vector<std::string>{"boom", "foreign"}));
}

TEST_F(Application, ProcessMessagesRunsWhatWaitsOnce) {
    cApplication app(nullptr, nullptr);
    int runs = 0;
    cEventHandler::PostCommand(new Lambda([&] { ++runs; }), &app);
    cEventHandler::PostCommand(new Lambda([&] { ++runs; }), &app);
    EXPECT_EQ(app.PendingCommands(), 2u);
    EXPECT_EQ(app.ProcessMessages(), 1);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(app.PendingCommands(), 0u);
    // A quit waiting is left for the loop outside and answered 0.
    PostQuitMessage(3);
    EXPECT_EQ(app.ProcessMessages(), 0);
    MSG msg;
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(Application, PostingWithoutAnApplicationLosesNothingSilently) {
    int destroyed = 0;
    EXPECT_THROW(cEventHandler::PostCommand(new Lambda([] {}, &destroyed), nullptr), cException);
    EXPECT_EQ(destroyed, 1);
}

TEST(Color, StandardColorsAreTheSystemColors) {
    ASSERT_TRUE(win::EnsureWindowSystem());
    struct Case {
        DWORD value;
        COLORREF expected;
    } cases[] = {
        {0x01000000, GetSysColor(0)},     {0x01000004, GetSysColor(4)},
        {0x01000008, GetSysColor(8)},     {0x0100000C, GetSysColor(12)},
        {0x01000013, GetSysColor(19)},    {RGB(1, 2, 3), RGB(1, 2, 3)},
        {0x00FFFFFF, RGB(255, 255, 255)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cColor::ToRGB(c.value), c.expected) << std::hex << c.value;
    EXPECT_TRUE(cColor(kColorNone).IsNone());
    EXPECT_FALSE(cColor(0x01000008).IsNone());
    EXPECT_EQ(StandardColor(8), kColorWindowText);
}

} // namespace
