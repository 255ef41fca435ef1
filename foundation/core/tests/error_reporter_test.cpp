// The central error reporter: which message each class of exception gets, in
// the order the classes are tested; the memory reserve; the last-resort box.
// The boxes are answered through the modal driver; the texts come from a test
// library whose messages read "message N", or from the real resource library.
#include <gtest/gtest.h>

#include "foundation/core/buffer_guard.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/fatal_exception.h"
#include "foundation/core/message_exception.h"
#include "foundation/core/terminate_exception.h"
#include "foundation/core/tests/foundation_test_env.h"
#include "foundation/foundation_ids.h"

#include "platform/ostrel/coded_exception.h"
#include "platform/ostrel/file_exception.h"
#include "platform/ostrel/library_errors.h"
#include "platform/ostrel/resource_exception.h"
#include "platform/ostrel/stream_exception.h"
#include "platform/testkit/modal_driver.h"
#include "platform/win/windows.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Classes standing in for the class library's exceptions behind the rows
// that the library does not fill yet. Key: message * 10 + variant; 0 quiet.
template <int Key> class TestLibraryException : public cException {
public:
    // Each Key instantiates its own function and so its own static descriptor. TestLookup can
    // therefore give the reporter a different class for every row, although all of them carry the
    // same name text.
    static const cClassDesc* Type() {
        static const cClassDesc desc{"TestLibraryException", cException::Type()};
        return &desc;
    }
    // Returns the same address as Type(), so an object thrown by a test can be matched with the
    // descriptor that TestLookup handed out for its row.
    const cClassDesc* GetExcClass() const override { return Type(); }
};

// An exception class the reporter has never heard of.
class StrangeException : public cException {
public:
    // TestLookup never returns this descriptor, so no row can claim the exception and it ends in
    // the case for unknown classes: message 13, then the end of the program.
    static const cClassDesc* Type() {
        static const cClassDesc desc{"StrangeException", cException::Type()};
        return &desc;
    }
    const cClassDesc* GetExcClass() const override { return Type(); }
};

const cClassDesc* TestLookup(int message, int variant) {
    switch (message * 10 + variant) {
    case 100:
        return TestLibraryException<100>::Type();
    case 104:
        return TestLibraryException<104>::Type();
    case 10050:
        return TestLibraryException<10050>::Type();
    case 10070:
        return TestLibraryException<10070>::Type();
    case 10230:
        return TestLibraryException<10230>::Type();
    case 10330:
        return TestLibraryException<10330>::Type();
    case 10460:
        return TestLibraryException<10460>::Type();
    case 10470:
        return TestLibraryException<10470>::Type();
    case 10560:
        return TestLibraryException<10560>::Type();
    case 10570:
        return TestLibraryException<10570>::Type();
    case 10630:
        return TestLibraryException<10630>::Type();
    case 10710:
        return TestLibraryException<10710>::Type();
    case 10760:
        return TestLibraryException<10760>::Type();
    // Message 0 with variant 0 is the quiet row: its class is recognised, but the table test
    // expects neither a box nor an exception.
    case 0:
        return TestLibraryException<0>::Type();
    default:
        return variant == 0 && message != 0 ? LibraryExceptionClass(message) : nullptr;
    }
}

// Copies of what one box showed, so that a test can look at them after the box has been closed.
struct Box {
    std::string text;
    std::string caption;
    UINT style;
};

// Stands in for the application's window hook. Both methods count the call before they may throw,
// so a refused call still shows up in the counters.
class CountingWindows : public cAppWindows {
public:
    void DisableWindows() override {
        ++disabled;
        if (throwing)
            throw std::runtime_error("no windows");
    }
    void EnableWindows(WORD redraw) override {
        ++enabled;
        lastRedraw = redraw;
        if (throwing)
            throw std::runtime_error("no windows");
    }
    int disabled = 0;
    int enabled = 0;
    // The argument of the latest EnableWindows call; it starts at 0 so that a 1 can only come from
    // the reporter.
    WORD lastRedraw = 0;
    bool throwing = false;
};

enum class Thrown { Nothing, Terminate, Fatal };

// Everything a report did. The code stays 0 unless one of the two exceptions came out, which is
// why the table expects 0 in rows that throw nothing.
struct Outcome {
    std::vector<Box> boxes;
    Thrown thrown = Thrown::Nothing;
    WORD code = 0;
};

// Runs an action while a modal driver answers each box with OK, then turns an escaping terminate
// or fatal exception into data. The two classes are siblings, so the order of the handlers does
// not matter. Other exceptions are not caught here and make the test fail.
template <class Action> Outcome RunShowing(Action action) {
    Outcome outcome;
    testkit::ModalDriver driver([&](testkit::Modal& box) {
        // The box is recorded before it is pressed, while its text, caption and style can still be
        // read.
        outcome.boxes.push_back({box.text(), box.caption(), box.style()});
        box.press(IDOK);
    });
    try {
        action();
    } catch (const cTerminateException& e) {
        outcome.thrown = Thrown::Terminate;
        outcome.code = e.GetCode();
    } catch (const cFatalException& e) {
        outcome.thrown = Thrown::Fatal;
        outcome.code = e.GetCode();
    }
    return outcome;
}

class Reporter : public ::testing::Test {
protected:
    // The reporter keeps its state outside the fixture, so each test starts by giving it the test
    // texts, this fixture's window counter and the lookup above.
    void SetUp() override {
        InitErrorReporter(&foundationtest::ReporterTexts(), &windows);
        SetLibraryClassLookupForTesting(TestLookup);
    }
    void TearDown() override {
        FreeErrorReserves();
        // The counter is a member of the fixture and dies with it, so the reporter must let go of
        // the pointer here.
        SetErrorReporterWindows(nullptr);
        SetLibraryClassLookupForTesting(nullptr);
        // This switch and the memory limit below are global. A test that leaves early through an
        // ASSERT would otherwise pass its failure setting on to the next one.
        FailBufferAllocationsForTesting(0);
        win::SetGlobalMemoryLimitForTesting(0);
    }

    // Static, so that the closures in the table can call it without holding the fixture.
    static Outcome Report(const cException& e) {
        return RunShowing([&] { ReportException(e); });
    }

    CountingWindows windows;
};

TEST_F(Reporter, MapsEachClassToItsMessageInTheTablesOrder) {
    struct Case {
        const char* name;
        std::function<Outcome()> report;
        std::optional<int> shown; // the message shown, if any
        Thrown thrown;
        WORD code;
    };
    // Takes the exception by its concrete type and copies it into the closure. The object thus
    // lives until its row runs, and it is not sliced to cException, which would make every row
    // look like the base class.
    auto report = [](auto exception) { return [exception] { return Report(exception); }; };
    // Three endings are covered. Most rows show a box and return; 1007 and 1023 show a box and
    // throw fatal with the message number as code; 1033, 1046 and 13 show a box and throw
    // terminate. A fatal exception coming in leaves as terminate with its own code, 1024 here, and
    // without a box.
    const std::vector<Case> cases = {
        {"terminate", report(cTerminateException(5)), std::nullopt, Thrown::Terminate, 5},
        {"fatal", report(cFatalException(1024)), std::nullopt, Thrown::Terminate, 1024},
        {"message", report(cMessageException(12)), 12, Thrown::Nothing, 0},
        {"coded", report(cCodedException(0, 0)), 1053, Thrown::Nothing, 0},
        {"coded memory", report(cCodedException::NoMemory(4096)), 1053, Thrown::Nothing, 0},
        {"resource", report(cResourceException(cResourceException::Cause::NotFound, "string 9")),
         1000, Thrown::Nothing, 0},
        {"file", report(cFileException(2, "/x", "denied")), 1010, Thrown::Nothing, 0},
        {"stream", report(cStreamException(cStreamException::Cause::EndOfData, "short")), 1011,
         Thrown::Nothing, 0},
        {"10 A", report(TestLibraryException<100>()), 10, Thrown::Nothing, 0},
        {"10 E", report(TestLibraryException<104>()), 10, Thrown::Nothing, 0},
        {"1005", report(TestLibraryException<10050>()), 1005, Thrown::Nothing, 0},
        {"1007", report(TestLibraryException<10070>()), 1007, Thrown::Fatal, 1007},
        {"1023", report(TestLibraryException<10230>()), 1023, Thrown::Fatal, 1023},
        {"1033", report(TestLibraryException<10330>()), 1033, Thrown::Terminate, 1033},
        {"1046", report(TestLibraryException<10460>()), 1046, Thrown::Terminate, 1046},
        {"1047", report(TestLibraryException<10470>()), 1047, Thrown::Nothing, 0},
        {"1056", report(TestLibraryException<10560>()), 1056, Thrown::Nothing, 0},
        {"1063", report(TestLibraryException<10630>()), 1063, Thrown::Nothing, 0},
        {"quiet", report(TestLibraryException<0>()), std::nullopt, Thrown::Nothing, 0},
        {"1057", report(TestLibraryException<10570>()), 1057, Thrown::Nothing, 0},
        {"1071", report(TestLibraryException<10710>()), 1071, Thrown::Nothing, 0},
        {"1076", report(TestLibraryException<10760>()), 1076, Thrown::Nothing, 0},
        {"unknown", report(StrangeException()), 13, Thrown::Terminate, 13},
        {"base", report(cException()), 13, Thrown::Terminate, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A row that ends the program has given the reserve away, so the reporter is set up afresh
        // before each row.
        InitErrorReporter(&foundationtest::ReporterTexts(), &windows);
        // The counters add up over calls, and the checks below expect exactly one pair per row.
        windows.disabled = windows.enabled = 0;
        const Outcome outcome = c.report();
        if (c.shown) {
            // Must stop the test on failure, because the next lines read boxes[0].
            ASSERT_EQ(outcome.boxes.size(), 1u);
            EXPECT_EQ(outcome.boxes[0].text, "message " + std::to_string(*c.shown));
            EXPECT_EQ(outcome.boxes[0].caption, "Test caption");
            EXPECT_EQ(outcome.boxes[0].style, UINT(MB_ICONERROR));
            EXPECT_EQ(windows.disabled, 1);
            EXPECT_EQ(windows.enabled, 1);
        } else {
            EXPECT_TRUE(outcome.boxes.empty());
        }
        EXPECT_EQ(outcome.thrown, c.thrown);
        EXPECT_EQ(outcome.code, c.code);
        // The comparison goes through std::string because comparing two char pointers would
        // compare addresses. The terminate row is left out: that exception only passes through, so
        // nothing is claimed about the reserve there.
        if (c.thrown == Thrown::Terminate && c.name != std::string("terminate")) {
            // Ending the program gives the whole reserve back first.
            const cErrorReserveState state = GetErrorReserveState();
            EXPECT_FALSE(state.fallbackHeld);
            EXPECT_FALSE(state.displayHeld);
            EXPECT_EQ(state.lowMemoryHeld, 0);
        }
    }
}

// Follows one failure through two handlers. The first report shows 1023 and throws fatal with that
// code; reporting the fatal exception then only changes its class, so the user sees one box and
// the code 1023 survives to the end.
TEST_F(Reporter, FatalAfterMessage1023BecomesTerminateWithoutASecondMessage) {
    const Outcome first = Report(TestLibraryException<10230>());
    ASSERT_EQ(first.thrown, Thrown::Fatal);
    ASSERT_EQ(first.boxes.size(), 1u);
    const Outcome second = Report(cFatalException(first.code));
    EXPECT_TRUE(second.boxes.empty());
    EXPECT_EQ(second.thrown, Thrown::Terminate);
    EXPECT_EQ(second.code, 1023);
}

TEST_F(Reporter, KeepsItsReserveAndSpendsALowMemoryBlockPerMessage11) {
    cErrorReserveState state = GetErrorReserveState();
    EXPECT_TRUE(state.fallbackHeld);
    EXPECT_TRUE(state.displayHeld);
    EXPECT_EQ(state.lowMemoryHeld, 4);
    EXPECT_EQ(state.lowMemoryReleased, 0);

    // Runs once more than there are blocks. At i = 4 the last block goes, leaving 4 released and 0
    // held; at i = 5 both numbers stay the same and the box must still appear.
    for (int i = 1; i <= 5; ++i) {
        const Outcome outcome = RunShowing([] { ShowError11(); });
        ASSERT_EQ(outcome.boxes.size(), 1u) << i;
        EXPECT_EQ(outcome.boxes[0].text, "message 11");
        state = GetErrorReserveState();
        EXPECT_EQ(state.lowMemoryReleased, std::min(i, 4)) << i;
        EXPECT_EQ(state.lowMemoryHeld, 4 - std::min(i, 4)) << i;
        // The display reserve is taken again after every box.
        EXPECT_TRUE(state.displayHeld);
        EXPECT_TRUE(state.fallbackHeld);
    }
    // With all four blocks gone there is nothing to give, and the answer is 1. The purge test
    // below gets 0 while a block is still there.
    EXPECT_EQ(ReleaseReserveBlock(), 1);
}

TEST_F(Reporter, StartWithoutMemoryForALowMemoryBlockThrows) {
    // SetUp has already taken the full reserve. It has to go first, so that the blocks are
    // allocated again under the limit.
    FreeErrorReserves();
    // Room for one 16 KB block and neither 32 KB block.
    win::SetGlobalMemoryLimitForTesting(20000);
    try {
        InitErrorReporter(&foundationtest::ReporterTexts(), &windows);
        ADD_FAILURE() << "no exception";
    } catch (const cCodedException& e) {
        // The first block of 16384 bytes fits into 20000, but a second would need 32768 in all.
        // The exception carries the size that was refused, with kind 1.
        EXPECT_EQ(e.GetValue(), 16384u);
        EXPECT_EQ(e.GetKind(), 1);
    }
    const cErrorReserveState state = GetErrorReserveState();
    EXPECT_FALSE(state.fallbackHeld);
    EXPECT_FALSE(state.displayHeld);
    // The block that did fit stays held after the failure; FreeErrorReserves in TearDown gives it
    // back.
    EXPECT_EQ(state.lowMemoryHeld, 1);
}

TEST_F(Reporter, WithoutATextBufferShowsTheLastResortBoxAndEnds) {
    // Makes the next buffer allocation fail, so the reporter has no room to load the message text
    // into.
    FailBufferAllocationsForTesting(1);
    const Outcome outcome = RunShowing([] { ShowErrorById(1053); });
    ASSERT_EQ(outcome.boxes.size(), 1u);
    EXPECT_EQ(outcome.boxes[0].text, "Test fallback");
    EXPECT_EQ(outcome.boxes[0].caption, "Test caption");
    // The system-modal flag tells this box from the ordinary one, which has only the error icon.
    EXPECT_EQ(outcome.boxes[0].style, UINT(MB_SYSTEMMODAL | MB_ICONERROR));
    EXPECT_EQ(outcome.thrown, Thrown::Terminate);
    // The code is the message that should have been shown, so its number is not lost although its
    // text never appeared.
    EXPECT_EQ(outcome.code, 1053);
    const cErrorReserveState state = GetErrorReserveState();
    EXPECT_FALSE(state.fallbackHeld);
    EXPECT_EQ(state.lowMemoryHeld, 0);
}

TEST_F(Reporter, AMessageWithoutTextFallsBackInsteadOfRecursing) {
    // Index 999 has no text: loading it throws inside the reporter, which
    // must not report that failure through itself again.
    const Outcome outcome = Report(cMessageException(999));
    ASSERT_EQ(outcome.boxes.size(), 1u);
    EXPECT_EQ(outcome.boxes[0].text, "Test fallback");
    EXPECT_EQ(outcome.thrown, Thrown::Terminate);
    // The code names the message asked for, not the failure that occurred while loading it.
    EXPECT_EQ(outcome.code, 999);
}

// A missing note is treated like an empty one: the message stands alone. This differs from a
// missing message text, which leads to the last-resort box and the end of the program.
TEST_F(Reporter, PutsANoteOnASecondLineOnlyWhenItHasText) {
    struct Case {
        WORD note;
        const char* text;
    };
    const Case cases[] = {
        {0, "message 12"},
        {7, "message 12\nnote seven"},
        {8, "message 12"}, // empty note
        {9, "message 12"}, // no such note
    };
    for (const Case& c : cases) {
        const Outcome outcome = RunShowing([&] { ShowErrorMessage(12, c.note); });
        ASSERT_EQ(outcome.boxes.size(), 1u) << c.note;
        EXPECT_EQ(outcome.boxes[0].text, c.text) << c.note;
        EXPECT_EQ(outcome.thrown, Thrown::Nothing);
    }
}

// Both hook calls throw here. RunShowing does not catch std::runtime_error, so the test passes
// only if the reporter swallows both, and it must still call EnableWindows after DisableWindows
// has failed.
TEST_F(Reporter, WindowsThatRefuseToBeDisabledDoNotStopTheMessage) {
    windows.throwing = true;
    const Outcome outcome = RunShowing([] { ShowErrorById(12); });
    ASSERT_EQ(outcome.boxes.size(), 1u);
    EXPECT_EQ(outcome.boxes[0].text, "message 12");
    EXPECT_EQ(outcome.thrown, Thrown::Nothing);
    EXPECT_EQ(windows.disabled, 1);
    EXPECT_EQ(windows.enabled, 1);
    EXPECT_EQ(windows.lastRedraw, 1);
}

TEST_F(Reporter, WorksWithoutTheApplicationsWindowHook) {
    SetErrorReporterWindows(nullptr);
    const Outcome outcome = RunShowing([] { EXPECT_EQ(ShowEngineError(), 1); });
    ASSERT_EQ(outcome.boxes.size(), 1u);
    EXPECT_EQ(outcome.boxes[0].text, "message 14");
    // Still 0 although the fixture registered its counter in SetUp: the null pointer has replaced
    // it.
    EXPECT_EQ(windows.disabled, 0);
}

// At the top level a terminate exception does get a box, unlike in ReportException. Terminate and
// fatal share message 24, other exceptions of the library get 25, and null shows nothing. No case
// may throw.
TEST_F(Reporter, TopLevelExceptionsGetMessage24Or25) {
    struct Case {
        const char* name;
        std::function<void()> report;
        std::optional<int> shown;
    };
    // The closures below hold these objects by reference, so they are declared first and outlive
    // the table.
    const cTerminateException terminate(1);
    const cFatalException fatal(2);
    const cMessageException message(3);
    const cCodedException coded(0, 0);
    const std::vector<Case> cases = {
        {"terminate", [&] { ReportTopLevelException(&terminate); }, 24},
        {"fatal", [&] { ReportTopLevelException(&fatal); }, 24},
        {"message", [&] { ReportTopLevelException(&message); }, 25},
        {"coded", [&] { ReportTopLevelException(&coded); }, 25},
        {"not ours", [] { ReportTopLevelException(nullptr); }, std::nullopt},
    };
    for (const Case& c : cases) {
        const Outcome outcome = RunShowing(c.report);
        EXPECT_EQ(outcome.thrown, Thrown::Nothing) << c.name;
        if (c.shown) {
            ASSERT_EQ(outcome.boxes.size(), 1u) << c.name;
            EXPECT_EQ(outcome.boxes[0].text, "message " + std::to_string(*c.shown)) << c.name;
        } else {
            EXPECT_TRUE(outcome.boxes.empty()) << c.name;
        }
    }
}

// Gives a fixed answer when asked for memory, 1 for released and 0 for nothing to give, and writes
// its name into a shared list so that the order of the calls can be checked.
class Purgeable : public cPurgeable {
public:
    Purgeable(int answer, std::vector<char>& calls, char name)
        : mAnswer(answer), mCalls(calls), mName(name) {}
    int ReleaseMemory() override {
        mCalls.push_back(mName);
        return mAnswer;
    }

private:
    int mAnswer;
    std::vector<char>& mCalls;
    char mName;
};

TEST_F(Reporter, PurgesTrackedObjectsLastFirstBeforeReleasingABlock) {
    std::vector<char> calls;
    Purgeable a(1, calls, 'a'), b(0, calls, 'b'), c(1, calls, 'c');
    // The entries start with 7 in the flag to prove that tracking resets it. Entries are passed by
    // address, so they must stay alive while they are on the list.
    cTrackedEntry ea{7, &a}, eb{7, &b}, ec{0, &c};
    TrackObject(&ea, 1);
    TrackObject(&eb, 1);
    TrackObject(&ec, 1);
    EXPECT_EQ(ea.released, 0); // tracking clears the flag

    // The purge does not stop at the first success: c answers 1, yet b and a are asked as well. A
    // reserve block is released in the same call, whatever the objects gave back.
    EXPECT_EQ(ReleaseReserveBlock(), 0);
    EXPECT_EQ(calls, (std::vector<char>{'c', 'b', 'a'}));
    EXPECT_EQ(ea.released, 1);
    EXPECT_EQ(eb.released, 0);
    EXPECT_EQ(ec.released, 1);
    EXPECT_EQ(GetErrorReserveState().lowMemoryReleased, 1);

    // Only the object that gave nothing back is still on the list.
    calls.clear();
    EXPECT_EQ(PurgeTrackedObjects(), 0);
    EXPECT_EQ(calls, (std::vector<char>{'b'}));
    // A second argument of 0 takes the entry off the list. The entry is a local variable, so it
    // must not stay tracked after the test.
    TrackObject(&eb, 0);
    calls.clear();
    EXPECT_EQ(PurgeTrackedObjects(), 0);
    EXPECT_TRUE(calls.empty());
}

// Runs without the fixture, against the real library, and therefore sets up and frees the reporter
// itself.
TEST(ReporterTexts, TheResourceLibraryHoldsEveryTextTheReporterShows) {
    const cResourceModule& resources = foundationtest::Resources();
    for (long index : {10, 11, 12, 13, 14, 24, 25, 40, 1000, 1010, 1011, 1053})
        EXPECT_FALSE(resources.LoadGroupString(kErrorMessageGroup, index).IsEmpty()) << index;
    EXPECT_EQ(resources.LoadGroupString(kErrorNoteGroup, kErrorCaptionIndex).Str(),
              "Zevra for Windows");
    EXPECT_FALSE(resources.LoadGroupString(kErrorNoteGroup, kErrorFallbackIndex).IsEmpty());
    EXPECT_EQ(resources.LoadString(kStrProgramCaption).Str(), "Zevra for Windows");

    InitErrorReporter(&resources);
    const Outcome outcome = RunShowing([] { ShowEngineError(); });
    // Comes before the ASSERT, which would leave the test early and keep the reserve allocated.
    FreeErrorReserves();
    ASSERT_EQ(outcome.boxes.size(), 1u);
    EXPECT_EQ(outcome.boxes[0].text,
              resources.LoadGroupString(kErrorMessageGroup, kMsgEngineFailure).Str());
    EXPECT_EQ(outcome.boxes[0].caption, "Zevra for Windows");
}

} // namespace
