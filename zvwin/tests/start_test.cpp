// The program's start-up and main body: the module tables' order, the
// outermost frame, and the exit code of the program itself when the window
// system cannot be reached.
#include "zvwin/front_end_program.h"
#include "zvwin/module_table.h"

#include "foundation/core/error_reporter.h"

#include "libsupport/virmem/virmem.h"

#include "platform/ostrel/exception.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The tests work at three levels. Small recording routines show the order of the module tables,
// throwing steps are handed straight to the outermost frame, and the whole program runs either as
// a child process or as an object in this one. A child gets an edited copy of this process's
// environment and is judged by its exit code and stderr. The last test uses up memory glue tasks,
// which the process shares, and must return them before a program can start.
extern char** environ;

namespace {

// The routines take no arguments, so each leaves its letter here. It has to be cleared before
// every run whose order is read.
std::vector<char> gRan;
void RoutineA() {
    gRan.push_back('A');
}
void RoutineB() {
    gRan.push_back('B');
}
void RoutineC() {
    gRan.push_back('C');
}

} // namespace

// For the table A, null, C the start-ups go from the end, C then A, giving "CA", and the exits
// give "AC".
TEST(ModuleTables, StartupsRunLastToFirstAndExitsFirstToLastSkippingNullEntries) {
    struct Case {
        std::vector<ModuleRoutine> table;
        const char* startups;
        const char* exits;
    } cases[] = {
        {{&RoutineA, &RoutineB, &RoutineC}, "CBA", "ABC"},
        {{&RoutineA, nullptr, &RoutineC}, "CA", "AC"},
        {{nullptr, &RoutineB, nullptr}, "B", "B"},
        {{nullptr, nullptr}, "", ""},
        {{}, "", ""},
    };
    for (const Case& c : cases) {
        gRan.clear();
        RunModuleStartups(c.table);
        EXPECT_EQ(std::string(gRan.begin(), gRan.end()), c.startups);
        // Without this the exits' letters would follow the start-ups', "CBAABC" in the first case.
        gRan.clear();
        RunModuleExits(c.table);
        EXPECT_EQ(std::string(gRan.begin(), gRan.end()), c.exits);
    }
}

TEST(ModuleTables, TheProgramsTablesHaveTheirSizesAndTheErrorSupportFirst) {
    // Asserted, not just expected, so that entry 0 is not read from an empty table. A module added
    // to either table changes these numbers.
    ASSERT_EQ(ProgramStartupTable().size(), 29u);
    ASSERT_EQ(ProgramExitTable().size(), 13u);
    // Given the running orders, entry 0 is the last start-up to run and the first exit.
    EXPECT_EQ(ProgramStartupTable()[0], &ErrorSupportStartup);
    EXPECT_EQ(ProgramExitTable()[0], &ErrorSupportExit);
}

TEST(OutermostFrame, TakesEveryKindOfExceptionAndAnswersTheFailure) {
    struct Case {
        const char* kind;
        // The throwing steps spell out their int result, because a lambda that only throws would
        // be deduced as void and would not fit this type.
        std::function<int()> step;
        int answer;
        const char* told; // null: nothing told
    } cases[] = {
        {"none", [] { return 7; }, 7, nullptr},
        {"the class library's", []() -> int { throw cException("the library failed"); }, 1,
         "the library failed"},
        {"the standard library's", []() -> int { throw std::runtime_error("out of range"); }, 1,
         "out of range"},
        {"an int", []() -> int { throw 42; }, 1, "a failure of an unknown kind ended it"},
        {"a text", []() -> int { throw std::string("text"); }, 1,
         "a failure of an unknown kind ended it"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> told;
        const int answer =
            OutermostFrame(c.step, 1, [&](const std::string& why) { told.push_back(why); });
        EXPECT_EQ(answer, c.answer) << c.kind;
        if (c.told) {
            ASSERT_EQ(told.size(), 1u) << c.kind;
            EXPECT_EQ(told[0], c.told) << c.kind;
        } else {
            EXPECT_TRUE(told.empty()) << c.kind;
        }
    }
}

namespace {

// Runs the program file zvwin with the environment changed as given (a
// value of null takes the variable away); answers its exit code and what it
// wrote on stderr.
int RunProgram(const std::vector<std::pair<std::string, const char*>>& changes,
               std::string& errors) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        // An entry without '=' counts as a name as a whole, since substr then takes everything.
        const std::string name = entry.substr(0, entry.find('='));
        bool changed = false;
        for (const auto& change : changes)
            changed = changed || change.first == name;
        if (!changed)
            env.push_back(entry);
    }
    // Changed names were left out above, so a new value appears once and a null one not at all.
    for (const auto& change : changes)
        if (change.second)
            env.push_back(change.first + "=" + change.second);
    std::vector<char*> envp;
    // These pointers lead into the strings of env, so env must not change until the spawn is done.
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    testkit::TempDir dir;
    const std::string errorFile = dir.file("stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    const std::string program = (testkit::BinDir() / "zvwin").string();
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    // Waiting first means the child has ended before its stderr file is read.
    waitpid(pid, &status, 0);
    errors = testkit::ReadFileBytes(errorFile);
    // A child ended by a signal gives -1, as a failed spawn does; a real exit code is 0 to 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

// A parent sees only the low eight bits of an exit code, so a program that exits with -1 also
// shows 255.
TEST(ProgramExit, WithoutAWindowSystemTheProgramEndsWithCode255) {
    struct Case {
        const char* situation;
        std::vector<std::pair<std::string, const char*>> environment;
    } cases[] = {
        {"no platform named, no display",
         {{"QT_QPA_PLATFORM", nullptr}, {"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}}},
        {"the X platform without a display",
         {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}}},
        {"the X platform with a display nobody serves",
         {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":97"}, {"WAYLAND_DISPLAY", nullptr}}},
    };
    for (const Case& c : cases) {
        std::string errors;
        EXPECT_EQ(RunProgram(c.environment, errors), 255) << c.situation;
        EXPECT_NE(errors.find("the window system cannot be reached"), std::string::npos)
            << c.situation << ": " << errors;
    }
}

TEST(ProgramExit, AMemoryGlueThatRefusesTheTaskEndsTheProgramWithCode0) {
    // The memory glue takes 31 tasks; with all of them taken the program
    // ends before it makes any window, without a message.
    int taken = 0;
    // The call that fails is not counted, so taken is exactly the number to give back.
    while (VYTASKREGISTER())
        ++taken;
    {
        cFrontEndProgram program({});
        EXPECT_FALSE(program.Start());
        EXPECT_EQ(program.GetExitCode(), 0);
        EXPECT_EQ(program.GetApplication(), nullptr);
        EXPECT_EQ(program.Run(), 0);
    }
    for (int i = 0; i < taken; ++i)
        VYTASKUNREGISTER();
    // With a task free again it starts.
    cFrontEndProgram program({});
    EXPECT_TRUE(program.Start());
}
