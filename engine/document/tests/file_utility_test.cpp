// The file utility on a database that is not open: the engine checks the
// file page by page and builds its index file again, and the user is told
// the outcome of each case in the box its status gives.
#include "engine/document/tests/document_env.h"
#include "engine/session/db_database.h"
#include "engine/session/db_handle.h"
#include "engine/session/db_session.h"

#include "foundation/core/preferences.h"
#include "shell/app/vantor_app.h"
#include "shell/shell_ids.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/resource_module.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

// A database of `records` records with a text field, closed again.
void MakeDatabase(const std::string& file, int records) {
    // A failed ASSERT in this helper leaves only the helper: the calling test runs on with the
    // file as far as it got.
    cDbSession session(file.c_str());
    session.CreateDatabase();
    DBFIELDFORMAT format{};
    format.type = DBTYPE_TEXT;
    format.decimals = -1;
    WORD name = 0;
    ASSERT_EQ(session.GetDatabase()->GetFieldList("Name", &format, &name), 0);
    // Each record carries 200 letters and its number, so 20 records bring about 4,000 characters
    // and 3000 bring over 600,000. The large case needs that bulk for Damage to have records to
    // hit.
    const std::string text(200, 'x');
    ASSERT_EQ(DbBeginBulkUpdate(session.GetSessionNumber()), 0);
    for (int i = 0; i < records; ++i) {
        auto record = session.NewRecordHandle();
        ASSERT_EQ(record->PutFieldText(name, (text + std::to_string(i)).c_str()), 0);
        record->AddRecord();
    }
    ASSERT_EQ(DbEndBulkUpdate(session.GetSessionNumber()), 0);
    session.CloseDatabase();
}

// Overwrites a run of bytes in the middle of the file with garbage, where
// the records' pages are.
void Damage(const std::string& file) {
    const auto size = std::filesystem::file_size(file);
    // Opened with both in and out, the file keeps its contents. With out alone it would be
    // truncated, and nothing would be left around the garbage.
    std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
    // The integer divisions round the middle down to a multiple of 4096: for 610,000 bytes,
    // 305,000 / 4096 gives 74, and the write starts at 303,104. So one whole 4096-byte block is
    // hit, and a file of at least 8192 bytes does not grow.
    bytes.seekp(static_cast<std::streamoff>(size / 2 / 4096 * 4096));
    const std::string garbage(4096, '\xA5');
    // The stream is flushed and closed as it goes out of scope, so the garbage is in the file
    // before the caller goes on.
    bytes.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
}

// Answers a cString and not a std::string, because the callers still fill the numbered places of
// the text with Substitute.
cString Text(long group, long index) {
    return doctest::Resources().LoadGroupString(group, index);
}

} // namespace

// Each case prepares a file of its own, runs the utility on it and compares the one box that comes
// up with the text, caption and icon expected.
TEST(FileUtility, EachOutcomeIsToldInItsOwnBox) {
    doctest::ProgramApp app;
    testkit::TempDir dir;
    const std::string caption = doctest::Resources().LoadString(kStrProgramCaption).Str();
    struct Case {
        const char* situation;
        std::function<void(const std::string& file)> arrange;
        UINT icon;
        // A function and not a plain string, since the expected text contains the path, which is
        // known only once the loop has named the file.
        std::function<std::string(const std::string& file)> text;
    } cases[] = {
        {"in order, its index file gone",
         [](const std::string& file) {
             MakeDatabase(file, 20);
             std::filesystem::remove(std::filesystem::path(file).replace_extension(".zdx"));
         },
         MB_ICONINFORMATION,
         [](const std::string& file) {
             cString text = Text(6510, 10000);
             text.Substitute(cString(file), 1);
             return text.Str();
         }},
        {"damaged",
         [](const std::string& file) {
             // The database is sound and closed before it is damaged, so what the utility finds
             // wrong comes from the overwritten block alone.
             MakeDatabase(file, 3000);
             Damage(file);
         },
         MB_ICONHAND,
         [](const std::string& file) {
             cString text = Text(6500, 30);
             text.Substitute(cString(file), 1);
             return text.Str();
         }},
        {"no database at all",
         [](const std::string& file) { std::ofstream(file) << "a letter, not a database\n"; },
         MB_ICONHAND,
         [](const std::string& file) {
             cString text = Text(6500, 60);
             text.Substitute(cString(file), 1);
             // The second place takes a whole sentence that names the file again, so the path goes
             // into both substitutions.
             text.Substitute(cString(file + " is not a database of this program."), 2);
             return text.Str();
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The counter is raised before use, so the files are case1.zdb to case3.zdb in the order
        // of the table. The checks after the loop use case1, so the case in order has to stay
        // first.
        const std::string file = dir.file("case" + std::to_string(++n) + ".zdb");
        c.arrange(file);
        // Made anew for each case and only after the file is arranged, so the count below is that
        // of this run alone.
        doctest::BoxRecorder boxes;
        app->RunFileUtility(cFilePath(cString(file)));
        // Fatal, because the lines below read the first box. A failure here ends the whole test,
        // later cases included.
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.situation;
        EXPECT_EQ(boxes.boxes[0].text, c.text(file)) << c.situation;
        EXPECT_EQ(boxes.boxes[0].caption, caption) << c.situation;
        // The style also carries the bits for the buttons, so the mask leaves only the icon to
        // compare.
        EXPECT_EQ(boxes.boxes[0].style & MB_ICONMASK, c.icon) << c.situation;
    }
    // The database in order opens again, with its index file back.
    const std::string sound = dir.file("case1.zdb");
    // The first case removed this file before the run, so finding it here shows that the utility
    // wrote it.
    EXPECT_TRUE(std::filesystem::exists(dir.file("case1.zdx")));
    cDbSession again(sound.c_str());
    EXPECT_EQ(again.OpenDatabase(), 0);
}

TEST(FileUtility, ADatabaseInUseIsLeftAloneAndItsHolderNamed) {
    doctest::ProgramApp app;
    testkit::TempDir dir;
    const std::string file = dir.file("Held.zdb");
    MakeDatabase(file, 5);
    // This session has to live until the end of the test, since it is what makes the database in
    // use while the utility runs.
    cDbSession holder(file.c_str());
    ASSERT_EQ(holder.OpenDatabase(), 0);
    doctest::BoxRecorder boxes;
    app->RunFileUtility(cFilePath(cString(file)));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    cString expected = Text(6500, 50);
    expected.Substitute(cString(file), 1);
    const std::string text = boxes.boxes[0].text;
    // The text is compared only up to its second place, where the holder is named, as user and
    // host differ from machine to machine. If the text had no such place, find would answer npos
    // and substr would keep all of it.
    const std::string before = expected.Str().substr(0, expected.Str().find("%%2"));
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the expected part.
    EXPECT_EQ(text.rfind(before, 0), 0u) << text;
    EXPECT_NE(text.find(" on "), std::string::npos) << "the holder named: " << text;
    EXPECT_EQ(boxes.boxes[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONHAND));
    // The holder keeps it open.
    EXPECT_TRUE(holder.IsOpen());
}

// Goes through the menu command and not through RunFileUtility, so the choice of the file is
// covered too.
TEST(FileUtility, FileUtilityAsksForTheFileInTheOpenDialogFirst) {
    doctest::ProgramApp app;
    testkit::TempDir dir;
    MakeDatabase(dir.file("Chosen.zdb"), 3);
    // The name typed below has no folder, so the dialog must look for it in the default path, here
    // the test's own folder.
    app->GetPreferences()->SetDefaultPath(cFilePath(cString(dir.path().string() + "/")));
    std::vector<std::string> seen;
    // The driver must be there before the command runs: DoCommand returns only after both windows
    // have been answered from this callback.
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        seen.push_back(modal.caption());
        if (modal.kind() == testkit::Modal::Kind::FileDialog) {
            modal.setItemText(edt1, "Chosen.zdb");
            modal.press(IDOK);
        } else {
            modal.press(IDOK);
        }
    });
    EXPECT_EQ(app->DoCommand(kCmdFileUtility, 0, 0, 0), 1);
    // The dialog, named for the check, then the outcome.
    ASSERT_EQ(seen.size(), 2u);
    // The order counts: first the caption of the file dialog, then that of the box, which bears
    // the program's name.
    EXPECT_EQ(seen[0], Text(4510, 15).Str());
    EXPECT_EQ(seen[1], doctest::Resources().LoadString(kStrProgramCaption).Str());
}
