// The corpus of sample files: a test that reads it fails, naming the
// directory, when the directory is not there; it never passes without it.
#include "platform/testkit/child_process.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

// ZV_CORPUS_DIR as a test set it, put back when the test ends.
class CorpusVariable {
public:
    explicit CorpusVariable(const std::string& value) {
        if (const char* old = std::getenv("ZV_CORPUS_DIR"))
            mOld = old, mHad = true;
        setenv("ZV_CORPUS_DIR", value.c_str(), 1);
    }
    ~CorpusVariable() {
        if (mHad)
            setenv("ZV_CORPUS_DIR", mOld.c_str(), 1);
        else
            unsetenv("ZV_CORPUS_DIR");
    }

private:
    std::string mOld;
    bool mHad = false;
};

// What every corpus test does first; run by itself in a child below.
TEST(CorpusDir, ReadsTheCorpus) {
    const std::filesystem::path dir = testkit::CorpusDir();
    EXPECT_TRUE(std::filesystem::is_directory(dir));
}

TEST(CorpusDir, AMissingDirectoryThrowsNamingIt) {
    testkit::TempDir temp;
    const std::string missing = temp.file("renamed away");
    const CorpusVariable variable(missing);
    try {
        testkit::CorpusDir();
        FAIL() << "a missing corpus was answered";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(missing), std::string::npos) << error.what();
    }
    // A directory that is there is answered.
    const CorpusVariable there(temp.path().string());
    EXPECT_EQ(testkit::CorpusDir(), temp.path());
}

TEST(CorpusDir, ATestOfTheCorpusFailsWithoutItAndSaysWhere) {
    testkit::TempDir temp;
    const std::string missing = temp.file("no corpus here");
    const std::string command = "ZV_CORPUS_DIR='" + missing + "' '" +
                                (testkit::BinDir() / "platform_testkit_tests").string() +
                                "' --gtest_filter=CorpusDir.ReadsTheCorpus 2>&1";
    const testkit::CommandResult run = testkit::RunCommand(command);
    const std::string& output = run.output;
    EXPECT_NE(run.exitCode, 0) << output;
    EXPECT_NE(output.find("FAILED"), std::string::npos) << output;
    EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
    EXPECT_NE(output.find(missing), std::string::npos) << output;
}

} // namespace
