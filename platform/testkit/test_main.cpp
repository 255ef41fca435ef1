// The main of every test binary. Before anything else runs, the process gets
// its own HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_RUNTIME_DIR and TMPDIR
// under a fresh directory, so tests never touch the user's files and can run side by side,
// and the window layer runs on Qt's offscreen platform. Each test then gets
// a profile folder of its own (XDG_CONFIG_HOME, where the program's INI file
// and win.ini live) and a data folder of its own (XDG_DATA_HOME, where the
// user's label types live), so that no test finds the settings or files an
// earlier test of the same process left behind. Outside the keyring
// run (with_keyring.sh), no test may reach a credential store of the user's:
// the session bus is pointed at a place where none listens, so the store
// answers "unavailable" at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

std::string MakePrivateRoot() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/zvtest-root-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        perror("mkdtemp");
        std::exit(2);
    }
    return pattern;
}

void SetPrivateDirectory(const std::string& root, const char* variable, const char* name) {
    std::string dir = root + "/" + name;
    mkdir(dir.c_str(), 0700);
    setenv(variable, dir.c_str(), 1);
}

// Gives each test a fresh, empty profile folder and removes it afterwards.
class ProfileFolderPerTest : public testing::EmptyTestEventListener {
public:
    explicit ProfileFolderPerTest(std::string root) : mRoot(std::move(root)) {}

    void OnTestStart(const testing::TestInfo&) override {
        ++mCount;
        mFolder = mRoot + "/profiles/" + std::to_string(mCount);
        mDataFolder = mRoot + "/data/" + std::to_string(mCount);
        std::error_code ignored;
        std::filesystem::create_directories(mFolder, ignored);
        std::filesystem::create_directories(mDataFolder, ignored);
        setenv("XDG_CONFIG_HOME", mFolder.c_str(), 1);
        setenv("XDG_DATA_HOME", mDataFolder.c_str(), 1);
    }
    void OnTestEnd(const testing::TestInfo&) override {
        setenv("XDG_CONFIG_HOME", (mRoot + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (mRoot + "/data").c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
        std::filesystem::remove_all(mDataFolder, ignored);
    }

private:
    std::string mRoot;
    std::string mFolder;
    std::string mDataFolder;
    int mCount = 0;
};

} // namespace

int main(int argc, char** argv) {
    const std::string root = MakePrivateRoot();
    SetPrivateDirectory(root, "HOME", "home");
    SetPrivateDirectory(root, "XDG_CONFIG_HOME", "config");
    SetPrivateDirectory(root, "XDG_DATA_HOME", "data");
    SetPrivateDirectory(root, "XDG_RUNTIME_DIR", "runtime");
    SetPrivateDirectory(root, "TMPDIR", "tmp");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("ZV_SECRET_STORE_TEST"))
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zevra-test-no-bus", 1);

    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ProfileFolderPerTest(root));
    const int result = RUN_ALL_TESTS();

    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return result;
}
