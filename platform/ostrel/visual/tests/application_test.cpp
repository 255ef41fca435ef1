// The application's loop: posted commands run later from the loop, and an
// exception that leaves one is reported while the loop goes on; a command
// finds its target again only while that very target lives.
#include "platform/ostrel/visual/application.h"
#include "platform/ostrel/visual/color.h"
#include "platform/ostrel/visual/command.h"
#include "platform/ostrel/visual/handler_ref.h"
#include "platform/testkit/pump.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Lets a test post any function as a command. The optional counter goes up in the destructor, so a
// test can check that each posted command was deleted, whether or not it ran.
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
        // The reporter captures this fixture, so TearDown must put the old one back before the
        // fixture goes. Reports are collected as texts, since the exception is only borrowed for
        // the call.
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
    // Queued before the loop starts, so it stands ahead of "third", which is posted only once the
    // first command runs.
    cEventHandler::PostCommand(new Lambda([] { PostQuitMessage(0); }, &destroyed), &app);
    EXPECT_TRUE(log.empty()); // posting runs nothing
    app.RunProtectedLoop(0);
    // The quit came before "third" ran; the loop of the next round runs it.
    app.ProcessMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third"}));
    // Counts the nested command too: all three were deleted after they ran.
    EXPECT_EQ(destroyed, 3);
    EXPECT_TRUE(reported.empty());
}

TEST_F(Application, ReportsAnExceptionFromACommandAndGoesOn) {
    cApplication app(nullptr, nullptr);
    bool after = false;
    // Two kinds of exception are thrown on purpose: the library's own and a standard one. The
    // reporter takes a cException, so the standard one must reach it in that form with its text
    // kept.
    cEventHandler::PostCommand(new Lambda([] { throw cException("boom"); }), &app);
    cEventHandler::PostCommand(new Lambda([] { throw std::runtime_error("foreign"); }), &app);
    cEventHandler::PostCommand(new Lambda([&] {
                                   after = true;
                                   PostQuitMessage(0);
                               }),
                               &app);
    app.RunProtectedLoop(0);
    // The third command both proves that the loop outlived the two failures and ends it; without
    // its quit message RunProtectedLoop would go on waiting.
    EXPECT_TRUE(after);
    EXPECT_EQ(reported, (std::vector<std::string>{"boom", "foreign"}));
}

TEST_F(Application, ProcessMessagesRunsWhatWaitsOnce) {
    cApplication app(nullptr, nullptr);
    int runs = 0;
    cEventHandler::PostCommand(new Lambda([&] { ++runs; }), &app);
    cEventHandler::PostCommand(new Lambda([&] { ++runs; }), &app);
    EXPECT_EQ(app.PendingCommands(), 2u);
    // A single call must run both waiting commands, not one per call, and leave the queue empty.
    EXPECT_EQ(app.ProcessMessages(), 1);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(app.PendingCommands(), 0u);
    // A quit waiting is left for the loop outside and answered 0.
    PostQuitMessage(3);
    EXPECT_EQ(app.ProcessMessages(), 0);
    MSG msg;
    // GetMessage answers 0 only for WM_QUIT, and the exit code 3 in wParam shows that it is the
    // quit posted above, still to be had after ProcessMessages.
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(Application, PostingWithoutAnApplicationLosesNothingSilently) {
    int destroyed = 0;
    EXPECT_THROW(cEventHandler::PostCommand(new Lambda([] {}, &destroyed), nullptr), cException);
    // The post takes the raw pointer over even when it throws: the command is deleted exactly
    // once, and the caller must not delete it again.
    EXPECT_EQ(destroyed, 1);
}

TEST(Color, StandardColorsAreTheSystemColors) {
    ASSERT_TRUE(win::EnsureWindowSystem());
    // A value with 0x01 in its top byte names a system color by its low byte, so 0x01000013 is
    // index 19; one with a zero top byte is a plain RGB color and comes back unchanged. The
    // expected values are asked of the system at run time, so the test does not depend on the
    // color scheme.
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

// ---- weak references to handlers -------------------------------------------

TEST(HandlerRef, FindsTheHandlerOnlyWhileItLives) {
    // A default reference, one made from null and the serial number 0 all stand for no handler.
    cHandlerRef none;
    EXPECT_EQ(none.Get(), nullptr);
    EXPECT_EQ(cHandlerRef(nullptr).Get(), nullptr);
    EXPECT_EQ(cEventHandler::FromSerial(0), nullptr);

    auto handler = std::make_unique<cEventHandler>();
    const cHandlerRef ref(handler.get());
    EXPECT_EQ(ref.Get(), handler.get());
    EXPECT_EQ(ref.GetSerial(), handler->GetSerial());
    EXPECT_EQ(cEventHandler::FromSerial(handler->GetSerial()), handler.get());
    // The handler's memory is gone from here on, so the reference has to answer null without
    // touching the old object.
    handler.reset();
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST(HandlerRef, ANewHandlerAtAnOldAddressIsAnotherHandler) {
    // Two handlers built one after the other in the same storage: the
    // address is the same, the serial number is not.
    alignas(cEventHandler) unsigned char storage[sizeof(cEventHandler)];
    // Placement new puts both handlers into the same bytes, which an ordinary heap could not
    // promise. Nothing deletes them, so each destructor is called by hand.
    auto* first = new (storage) cEventHandler();
    const cHandlerRef toFirst(first);
    const std::uint64_t firstSerial = first->GetSerial();
    first->~cEventHandler();
    auto* second = new (storage) cEventHandler();
    // Without equal addresses the checks below would prove nothing, so the test stops here if they
    // differ.
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    EXPECT_NE(second->GetSerial(), firstSerial);
    // A reference that compared addresses alone would wrongly find the second handler here.
    EXPECT_EQ(toFirst.Get(), nullptr);
    EXPECT_EQ(cHandlerRef(second).Get(), second);
    second->~cEventHandler();
}

TEST_F(Application, APostedCommandWhoseTargetWentSeesNone) {
    cApplication app(nullptr, nullptr);
    // Records what GetTarget answers at the moment the command runs, not when it was posted.
    struct Probe : cCommand {
        Probe(cEventHandler* target, cEventHandler** seen) : cCommand(target), mSeen(seen) {}
        WORD Execute() override {
            *mSeen = GetTarget();
            return 1;
        }
        cEventHandler** mSeen;
    };
    auto target = std::make_unique<cEventHandler>();
    // Starts as a non-null pointer, so the null expected at the end can only come from Execute
    // having run.
    cEventHandler* seen = target.get();
    cEventHandler::PostCommand(std::make_unique<Probe>(target.get(), &seen), &app);
    // The target goes while the command still waits in the queue; the command itself must run all
    // the same.
    target.reset();
    app.ProcessMessages();
    EXPECT_EQ(seen, nullptr);
}
