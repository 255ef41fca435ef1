// The forms a database gets from the program itself, seen from outside with
// dbprobe: the default form of a database opened for the first time, the
// input form built from the character screens the engine keeps for it, and
// fields added to the database joining the stored form at the next open.
#include "zvwin/front_end_program.h"

#include "engine/document/database_doc.h"
#include "engine/session/db_session.h"

#include "shell/app/main_frame.h"
#include "shell/app/vantor_app.h"

#include "platform/dbeng/dbeng.h"
#include "platform/testkit/child_process.h"
#include "platform/testkit/pump.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const bool gBusCut = [] {
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zevra-test-no-bus", 1);
    return true;
}();

const char* const kDefaultForm = "Standard Form";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> LinesWith(const std::vector<std::string>& lines, const std::string& part) {
    std::vector<std::string> found;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
                 [&](const std::string& line) { return line.find(part) != std::string::npos; });
    return found;
}

// One screen in the engine's stored form: the header, the entries, the end.
std::string Screen(const std::vector<std::string>& entries) {
    std::string bytes(26, '\0');
    for (const std::string& entry : entries)
        bytes += entry;
    bytes += '\xFF';
    return bytes;
}

std::string TextRun(int row, int column, const std::string& text) {
    std::string entry{static_cast<char>(0x80 | row), static_cast<char>(column),
                      static_cast<char>(text.size())};
    return entry + text;
}

// A label (`field` false) or a field area of `length` cells.
std::string LabelOrField(int row, int column, const std::string& text, bool field,
                         int length = -1) {
    std::string entry(10, '\0');
    entry[0] = 0x01;
    entry[4] = static_cast<char>(row | (field ? 0x80 : 0));
    entry[5] = static_cast<char>(column);
    entry[9] = static_cast<char>(length < 0 ? text.size() : length);
    return entry + (field ? std::string(length < 0 ? 0 : length, ' ') : text);
}

class StoredForms : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(win::EnsureWindowSystem()); }

    std::string Probe(const std::string& arguments, int expectedExit = 0) {
        const testkit::CommandResult result =
            testkit::RunCommand((testkit::BinDir() / "dbprobe").string() + " " + arguments);
        EXPECT_EQ(result.exitCode, expectedExit) << arguments << "\n" << result.output;
        return result.output;
    }
    std::string Form() { return Probe("form '" + mFile + "' '" + kDefaultForm + "'"); }

    // Opens the database in the program, as a user names it on the command
    // line, and ends the program by closing its window.
    void OpenInProgram() {
        cFrontEndProgram program({mFile});
        ASSERT_TRUE(program.Start());
        testkit::Pump();
        cVantorApp* app = program.GetApplication();
        auto* document = dynamic_cast<cDatabaseDoc*>(app->GetActiveDocument());
        ASSERT_NE(document, nullptr);
        ASSERT_TRUE(document->GetSession()->IsOpen());
        EXPECT_NE(document->GetCurrentForm(), nullptr);
        PostMessage(app->GetMainFrame()->GetHandle(), WM_SYSCOMMAND, SC_CLOSE, 0);
        EXPECT_EQ(program.Run(), 0);
    }

    void AddField(const char* label) {
        cDbSession session(mFile.c_str());
        ASSERT_EQ(session.OpenDatabase(), 0);
        WORD id = 0;
        ASSERT_EQ(DbGetFieldList(session.GetSessionNumber(), label, nullptr, &id), 0);
        session.CloseDatabase();
    }

    testkit::TempDir mDir;
    std::string mFile = mDir.file("Orders.zdb");
};

} // namespace

TEST_F(StoredForms, AFirstOpenStoresADefaultFormOfEveryFieldThatComesBackAfterReopening) {
    Probe("create '" + mFile + "' Name:text,City:text,Amount:money");
    Probe("form '" + mFile + "' '" + kDefaultForm + "'", 1);
    OpenInProgram();
    const std::vector<std::string> first = Lines(Form());
    ASSERT_EQ(LinesWith(first, "cDisplayField").size(), 3u) << Form();
    for (const char* label : {"\"Name\"", "\"City\"", "\"Amount\""})
        EXPECT_EQ(LinesWith(LinesWith(first, "cTextShape"), label).size(), 1u) << label;
    // Opened again, the program keeps the form it stored.
    OpenInProgram();
    EXPECT_EQ(Lines(Form()), first);
}

TEST_F(StoredForms, CharacterScreensBecomeTheInputFormAtTheFirstOpen) {
    Probe("create '" + mFile + "' Name:text,City:text");
    // Five letters, a top-left corner and three horizontal line characters;
    // two labels before the first field area, one before the second.
    const std::string screen = Screen({
        TextRun(1, 2, "Title\xDA\xC4\xC4\xC4"),
        LabelOrField(3, 2, "Ignored", false),
        LabelOrField(4, 2, "Name:", false),
        LabelOrField(4, 10, "", true, 20),
        LabelOrField(6, 2, "City:", false),
        LabelOrField(6, 10, "", true, 15),
    });
    const std::string screens = mDir.file("screens.bin");
    std::ofstream(screens, std::ios::binary) << screen;
    Probe("screens '" + mFile + "' '" + screens + "'");
    OpenInProgram();

    const std::vector<std::string> lines = Lines(Form());
    const std::vector<std::string> texts = LinesWith(lines, "cDisplayText");
    ASSERT_EQ(texts.size(), 1u) << Form();
    EXPECT_NE(texts[0].find("\"Title\""), std::string::npos) << texts[0];
    EXPECT_EQ(LinesWith(lines, "cLineShape").size(), 2u) << Form();
    EXPECT_EQ(LinesWith(lines, "cDisplayField").size(), 2u) << Form();
    const std::vector<std::string> labels = LinesWith(lines, "cTextShape");
    ASSERT_EQ(labels.size(), 3u) << Form();
    EXPECT_EQ(LinesWith(labels, "label of").size(), 2u) << Form();
    EXPECT_EQ(LinesWith(LinesWith(labels, "\"Ignored\""), "label of").size(), 0u) << Form();
    EXPECT_EQ(LinesWith(LinesWith(labels, "\"Name:\""), "label of").size(), 1u) << Form();
}

TEST_F(StoredForms, AFieldAddedJoinsTheFormUnderAHeadingAtTheNextOpen) {
    Probe("create '" + mFile + "' Name:text");
    OpenInProgram();
    const std::vector<std::string> before = Lines(Form());
    AddField("Phone");
    OpenInProgram();
    const std::vector<std::string> after = Lines(Form());
    ASSERT_GE(after.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin())) << Form();
    EXPECT_EQ(LinesWith(after, "cDisplayField").size(), 2u) << Form();
    EXPECT_EQ(
        LinesWith(LinesWith(after, "cDisplayText"), "\"Fields added to the database:\"").size(), 1u)
        << Form();
    EXPECT_EQ(LinesWith(LinesWith(after, "cTextShape"), "\"Phone\"").size(), 1u) << Form();
    // Once taken, the field is not added again.
    OpenInProgram();
    EXPECT_EQ(Lines(Form()), after);
}
