// The bootstrap: the front end is started from the bootstrap's own directory
// with the arguments as they came, and every failure to start it is said.
#include "bootstrap/signon_window.h"

#include "platform/testkit/pump.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
    int exitCode = -1;
    std::string errors;
};

// Runs `program` with `arguments`, the test's environment and the extra
// settings, waits for it to end and answers its exit code and stderr.
ProgramRun RunProgram(const fs::path& program, const std::vector<std::string>& arguments,
                      const std::vector<std::string>& extraEnvironment,
                      const fs::path& errorsFile) {
    std::vector<std::string> environment(extraEnvironment);
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool overridden = false;
        for (const std::string& extra : extraEnvironment)
            overridden = overridden || extra.substr(0, extra.find('=')) == name;
        if (!overridden)
            environment.push_back(text);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    std::string programText = program.string();
    std::vector<std::string> argvText{programText};
    argvText.insert(argvText.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : argvText)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    ProgramRun run;
    const int failure =
        posix_spawn(&pid, programText.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) {
        run.errors = std::strerror(failure);
        return run;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.errors = testkit::ReadFileBytes(errorsFile);
    return run;
}

// A directory holding a copy of zv and, when asked, the stand-in front end
// under the name the bootstrap starts. The copy finds the window layer's
// library through LD_LIBRARY_PATH, as its own directory does not hold it.
class BootstrapDir {
public:
    explicit BootstrapDir(bool withFrontEnd) {
        fs::copy_file(testkit::BinDir() / "zv", zv());
        if (withFrontEnd)
            fs::create_symlink(testkit::BinDir() / "zv_args_recorder", mDir.path() / "zvwin");
    }
    fs::path zv() const { return mDir.path() / "zv"; }
    fs::path record() const { return mDir.path() / "arguments"; }

    ProgramRun run(const std::vector<std::string>& arguments,
                   std::vector<std::string> environment = {}) const {
        environment.push_back("LD_LIBRARY_PATH=" + testkit::BinDir().string());
        environment.push_back("ZV_ARGS_RECORD=" + record().string());
        return RunProgram(zv(), arguments, environment, mDir.path() / "errors");
    }

    // The arguments the stand-in recorded, its own name first; waits for
    // the file, as the bootstrap does not wait for the front end.
    std::vector<std::string> recorded() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!fs::exists(record()) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::vector<std::string> arguments;
        if (!fs::exists(record()))
            return arguments;
        const std::string bytes = testkit::ReadFileBytes(record());
        std::size_t start = 0;
        for (std::size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
            arguments.push_back(bytes.substr(start, end - start));
        return arguments;
    }

private:
    testkit::TempDir mDir;
};

} // namespace

TEST(Bootstrap, PassesArgumentsThroughUnchanged) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"orders.zdb"},
        {"My Databases/orders 1995.zdb", "-BCIT5"},
        {"\"quoted\"", "it's", "a\\b", "$HOME", "`date`", "; rm -rf x", "*"},
        {"", "  leading and trailing  ", "tab\there", "line\nbreak"},
        // Options the window system would take for its own.
        {"-platform", "xcb", "-display", ":0", "--style=x"},
        // Longer than the old 134-byte command buffer could hold.
        {std::string(300, 'x'), std::string(200, 'y')},
        {"caf\xc3\xa9.zdb"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        SCOPED_TRACE(arguments.empty() ? std::string("(none)") : arguments.front());
        BootstrapDir dir(true);
        const ProgramRun run = dir.run(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        const std::vector<std::string> recorded = dir.recorded();
        ASSERT_FALSE(recorded.empty()) << "the front end was not started";
        // Started from the bootstrap's own directory, under its own name.
        EXPECT_EQ(fs::canonical(fs::path(recorded[0]).parent_path()),
                  fs::canonical(dir.zv().parent_path()));
        EXPECT_EQ(fs::path(recorded[0]).filename(), "zvwin");
        EXPECT_EQ(std::vector<std::string>(recorded.begin() + 1, recorded.end()), arguments);
    }
}

TEST(Bootstrap, SaysSoAndFailsWhenTheFrontEndIsMissing) {
    BootstrapDir dir(false);
    const ProgramRun run = dir.run({"orders.zdb"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.errors.find("cannot start"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("zvwin"), std::string::npos) << run.errors;
}

TEST(Bootstrap, DoesNotLookForTheFrontEndOnTheSearchPath) {
    // A front end on PATH and in the working directory is not the one beside
    // the bootstrap: nothing is started.
    BootstrapDir dir(false);
    testkit::TempDir elsewhere;
    fs::create_symlink(testkit::BinDir() / "zv_args_recorder", elsewhere.path() / "zvwin");
    const ProgramRun run = dir.run({}, {"PATH=" + elsewhere.path().string()});
    EXPECT_NE(run.exitCode, 0) << run.errors;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(dir.record()));
}

TEST(Bootstrap, FailsWithAMessageWithoutAWindowSystem) {
    BootstrapDir dir(true);
    const ProgramRun run =
        dir.run({"orders.zdb"}, {"QT_QPA_PLATFORM=xcb", "DISPLAY=", "WAYLAND_DISPLAY="});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("window system"), std::string::npos) << run.errors;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(dir.record()));
}

TEST(SignOnWindow, ShowsThePictureCentredOnTheScreen) {
    ASSERT_TRUE(win::EnsureWindowSystem());
    SignOnWindow signOn;
    ASSERT_TRUE(signOn.Show(win::ThisModule())) << signOn.error();
    testkit::Pump();
    RECT rect{};
    ASSERT_TRUE(GetWindowRect(signOn.window(), &rect));
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 160);
    EXPECT_EQ(rect.left, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
    EXPECT_EQ(rect.top, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
    // The picture, not a white rectangle: the band along its top is dark blue.
    HDC dc = GetDC(signOn.window());
    EXPECT_EQ(GetPixel(dc, 10, 5), RGB(0, 0, 128));
    EXPECT_EQ(GetPixel(dc, 160, 150), RGB(255, 255, 255));
    ReleaseDC(signOn.window(), dc);
}

TEST(BootstrapResources, TheIconGroupHelloHoldsOneWholeIcon) {
    const HINSTANCE self = win::ThisModule();
    HRSRC group = FindResource(self, "HELLO", RT_GROUP_ICON);
    ASSERT_NE(group, nullptr);
    const auto* dir = static_cast<const BYTE*>(LockResource(LoadResource(self, group)));
    const DWORD size = SizeofResource(self, group);
    auto word = [](const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); };
    auto dword = [&](const BYTE* p) {
        return static_cast<DWORD>(word(p) | (static_cast<DWORD>(word(p + 2)) << 16));
    };
    // The group: reserved 0, type 1 (icons), the count, then 14 bytes an image.
    ASSERT_GE(size, 6u + 14u);
    EXPECT_EQ(word(dir), 0);
    EXPECT_EQ(word(dir + 2), 1);
    ASSERT_EQ(word(dir + 4), 1);
    ASSERT_EQ(size, 6u + 14u);
    const BYTE* entry = dir + 6;
    EXPECT_EQ(entry[0], 32);        // width
    EXPECT_EQ(entry[1], 32);        // height
    EXPECT_EQ(word(entry + 6), 24); // bits a pixel
    const DWORD bytes = dword(entry + 8);
    const WORD id = word(entry + 12);
    // The image it names is there, with as many bytes, and is a 32 x 32
    // picture over its mask (the height counts both).
    HRSRC icon = FindResource(self, MAKEINTRESOURCE(id), RT_ICON);
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(SizeofResource(self, icon), bytes);
    const auto* image = static_cast<const BYTE*>(LockResource(LoadResource(self, icon)));
    EXPECT_EQ(dword(image), 40u);
    EXPECT_EQ(dword(image + 4), 32u);
    EXPECT_EQ(dword(image + 8), 64u);
    EXPECT_EQ(bytes, 40u + 32u * 32u * 3u + 32u * 4u);
}
