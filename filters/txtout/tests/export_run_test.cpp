// The export run over a source of records held by the test: a fake is the
// only way to force the engine's failures and its "cannot be formatted"
// answer. The run over the real engine is in txtout_engine_test.cpp.

#include "filters/common/filter_message.h"
#include "filters/txtout/export_run.h"
#include "platform/testkit/planted_links.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/kernel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace txtout {
namespace {

// Serves the rows of a table as if they were engine records and logs each call by name, so that a
// test can check both the output and the order in which the run used the source. Field ids count
// from 1 and rows from 0.
class cTableSource : public cRecordSource {
public:
    std::vector<WORD> classes;                  // by field id - 1
    std::vector<std::vector<std::string>> rows; // values by field id - 1
    // Keyed by row (from 0) and field id (from 1): {1, 2} hits the second field of the second
    // record. The value is the status that FieldValue answers there, except for
    // ENGINE_EMPTY_VALUE, which it turns into an empty value.
    std::map<std::pair<LONG, WORD>, SHORT> failures;
    std::vector<std::string> calls;
    LONG current = -1;
    // True between MoveRecord and FreeRecord, so that a test can tell whether a failed run gave
    // its record back.
    bool held = false;

    SHORT RecordCount(LONG& count) override {
        calls.push_back("count");
        count = static_cast<LONG>(rows.size());
        return 0;
    }
    SHORT FieldClass(WORD id, WORD& classWord) override {
        calls.push_back("info " + std::to_string(id));
        // at() throws for an id that has no class, so a run that asks for a field outside the
        // table fails the test instead of reading past the vector.
        classWord = classes.at(id - 1);
        return 0;
    }
    SHORT FirstRecord(bool& any) override {
        calls.push_back("first");
        any = !rows.empty();
        return 0;
    }
    SHORT MoveRecord(LONG step) override {
        calls.push_back("move " + std::to_string(step));
        // Step 0 goes to the first row from wherever the source stands; another step is relative.
        // The row is not checked here: FieldValue and TextLength throw through at() when it lies
        // outside the table.
        current = step == 0 ? 0 : current + step;
        held = true;
        return 0;
    }
    SHORT FieldValue(WORD id, bool plainText, char* buffer, std::size_t size,
                     bool& empty) override {
        calls.push_back(std::string(plainText ? "text " : "display ") + std::to_string(id));
        if (auto it = failures.find({current, id}); it != failures.end()) {
            // Mimics a value that cannot be formatted: the call succeeds, with `empty` set and no
            // text. On the other paths `empty` is left as the caller set it.
            if (it->second == ENGINE_EMPTY_VALUE) {
                empty = true;
                buffer[0] = '\0';
                return 0;
            }
            return it->second;
        }
        const std::string& v = rows.at(static_cast<std::size_t>(current)).at(id - 1);
        // strncpy stops at the first NUL, so "e\0f" arrives as "e" while TextLength still answers
        // 3. That difference is what gives an embedded NUL away.
        std::strncpy(buffer, v.c_str(), size - 1);
        // strncpy writes no terminating zero when the value fills the room, so the last byte is
        // set by hand.
        buffer[size - 1] = '\0';
        return 0;
    }
    SHORT TextLength(WORD id, std::size_t& length) override {
        calls.push_back("length " + std::to_string(id));
        length = rows.at(static_cast<std::size_t>(current)).at(id - 1).size();
        return 0;
    }
    SHORT FreeRecord() override {
        calls.push_back("free");
        held = false;
        return 0;
    }
};

// Gives each test a block that exports fields 1 (text) and 2 (number) as format 1 to out.txt in a
// folder of its own. A test fills source.rows, may set options, and calls RunExport.
class ExportRun : public ::testing::Test {
protected:
    void SetUp() override {
        block = std::make_unique<EXCONTROLBLOCK>();
        block->formatId = 1;
        // The fake never looks at this number; it only has to differ from 0, which stands for no
        // record set.
        block->recordSet = 7;
        target = dir.file("out.txt");
        std::strncpy(block->targetPath, target.c_str(), sizeof block->targetPath - 1);
        source.classes = {DBTYPE_TEXT_, DBTYPE_NUMBER_};
        block->fieldIds[0] = 1;
        block->fieldIds[1] = 2;
    }
    void TearDown() override {
        // The option string belongs to the test, not to the block, so it is freed here; tests that
        // set no options leave the handle null.
        if (block->optionString != nullptr)
            GlobalFree(block->optionString);
    }
    // Stores a handle, as the block expects, which must be locked to get at its bytes. The 20
    // bytes hold strings such as "103,0,0" with their zero. An earlier handle is not freed here,
    // so a caller that sets options twice frees the first one itself.
    void SetOptions(const char* text) {
        block->optionString = GlobalAlloc(GHND, 20);
        std::strcpy(static_cast<char*>(GlobalLock(block->optionString)), text);
        GlobalUnlock(block->optionString);
    }
    std::string Output() const { return testkit::ReadFileBytes(target); }
    // Counts the entries of the test's folder. After a run into out.txt the answer is 1; a
    // temporary file left beside it would make it 2.
    std::size_t FilesInDir() const {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
            ++n;
        return n;
    }

    // Of these three classes only 16 lies within TEXT_FIELD_CLASSES (16 | 32); 1 and 4 do not, so
    // their fields are not quoted as text.
    static constexpr WORD DBTYPE_NUMBER_ = 1;
    static constexpr WORD DBTYPE_DATE_ = 4;
    static constexpr WORD DBTYPE_TEXT_ = 16;
    testkit::TempDir dir;
    std::string target;
    std::unique_ptr<EXCONTROLBLOCK> block;
    cTableSource source;
};

// Runs with no option string, so the defaults apply: comma, quotes on text fields, no field
// templates. The comma inside "Jones, Jr." must not split the value.
TEST_F(ExportRun, WritesQuotedTextAndPlainNumbers) {
    source.rows = {{"Smith", "12"}, {"Jones, Jr.", "7"}};
    EXPECT_EQ(RunExport(*block, &source), 0);
    EXPECT_EQ(Output(), "\"Smith\",12\r\n\"Jones, Jr.\",7\r\n");
    // Two records written plus 1, the mark of a complete run.
    EXPECT_EQ(block->recordCounter, 3);
    EXPECT_EQ(block->delimiter, 1);
    EXPECT_EQ(block->recordEnd, 1);
    EXPECT_EQ(block->quotes, 1);
    // A text field's length tells whether its value holds a NUL.
    const std::vector<std::string> calls = {"count",     "info 1",   "info 2",    "first", "move 0",
                                            "display 1", "length 1", "display 2", "free",  "move 1",
                                            "display 1", "length 1", "display 2", "free"};
    // Pins the whole sequence: the count and the field classes are asked once before the first
    // record, the length only for the text field, and each record is freed before the next move.
    // No move follows the last record.
    EXPECT_EQ(source.calls, calls);
    EXPECT_EQ(FilesInDir(), 1u) << "no temporary file stays behind";
}

// Runs the same record under several option strings. With Return (105) each value ends its own
// line and the record end adds one more, which gives the blank line after 12.
TEST_F(ExportRun, FollowsTheOptionString) {
    struct Case {
        const char* options;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"104,0,0", "Smith\t12\r\n"},
        {"105,1,0", "\"Smith\"\r\n12\r\n\r\n"},
        {"106,1,1", "\"Smith\";12\r\n"},
        {"1", "\"Smith\",12\r\n"}, // too short: the defaults
    };
    source.rows = {{"Smith", "12"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        // SetOptions overwrites the handle, so the one from the previous case is freed first; in
        // the first case there is none.
        if (block->optionString != nullptr)
            GlobalFree(block->optionString);
        SetOptions(c.options);
        EXPECT_EQ(RunExport(*block, &source), 0);
        EXPECT_EQ(Output(), c.expected);
    }
    // Format 101 ends its lines with LF alone.
    block->formatId = 101;
    // The block still holds the string "1" from the last case, so this run uses the defaults too,
    // and only the line end differs.
    EXPECT_EQ(RunExport(*block, &source), 0);
    EXPECT_EQ(Output(), "\"Smith\",12\n");
}

// With the quotes option off, the date stands bare, but the value that could not be formatted is
// still written as a quoted empty one.
TEST_F(ExportRun, ReadsDatesAsPlainTextAndQuotesUnformattableValues) {
    source.classes = {DBTYPE_DATE_, DBTYPE_NUMBER_};
    source.rows = {{"1994-02-03", "x"}};
    source.failures[{0, 2}] = ENGINE_EMPTY_VALUE;
    SetOptions("103,0,0");
    EXPECT_EQ(RunExport(*block, &source), 0);
    EXPECT_EQ(Output(), "1994-02-03,\"\"\r\n");
    // Entry 5 follows count, info 1, info 2, first and move 0, so it is the first value read. The
    // date is asked for as plain text, where a text or number field is logged as "display".
    EXPECT_EQ(source.calls[5], "text 1");
}

// An empty set counts as a complete export, so the file is made, with nothing in it, and the
// counter ends at 0 + 1. Without a record set no file is made at all.
TEST_F(ExportRun, EmptySetWritesAnEmptyFileAndNoSetNoFile) {
    EXPECT_EQ(RunExport(*block, &source), 0);
    EXPECT_EQ(Output(), "");
    EXPECT_EQ(block->recordCounter, 1);
    // The file of the first run has to go, or the check below would find it and could not show
    // that the second run made none.
    std::filesystem::remove(target);
    block->recordSet = 0;
    EXPECT_EQ(RunExport(*block, &source), 0);
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(ExportRun, FailureLeavesTheEarlierFileAsItWas) {
    dir.write("out.txt", "earlier");
    source.rows = {{"a", "1"}, {"b", "2"}, {"c", "3"}};
    // Fails on field 2 of the second record, when one record is already written and the second is
    // under way.
    source.failures[{1, 2}] = 0x7F04;
    // The status must come back as the source gave it, not turned into one of the filter's own
    // codes.
    EXPECT_EQ(static_cast<WORD>(RunExport(*block, &source)), 0x7F04);
    // One complete record plus 1; a full run over the three rows would end at 4.
    EXPECT_EQ(block->recordCounter, 2);
    EXPECT_EQ(Output(), "earlier");
    EXPECT_EQ(FilesInDir(), 1u);
    EXPECT_FALSE(source.held) << "the record handle was freed";
}

TEST_F(ExportRun, WritesLongRecordsWholeAndRefusesANulAndAnUnwritableTarget) {
    // The longest values the engine keeps, three to a line.
    const std::string x(65534, 'x'), y(65534, 'y'), z(65534, 'z');
    // The second line takes 3 * 65534 bytes of values, 6 quotes, 2 commas and CR LF, 196612 bytes
    // in all. That is well over LINE_BUFFER_SIZE, so the line has to grow, while each value with
    // its zero still fits VALUE_BUFFER_SIZE.
    source.rows = {{"a", "b", "c"}, {x, y, z}};
    source.classes = {DBTYPE_TEXT_, DBTYPE_TEXT_, DBTYPE_TEXT_};
    block->fieldIds[2] = 3;
    EXPECT_EQ(RunExport(*block, &source), 0) << filters::FilterMessage();
    const std::string whole = "\"a\",\"b\",\"c\"\r\n\"" + x + "\",\"" + y + "\",\"" + z + "\"\r\n";
    EXPECT_EQ(Output(), whole);

    // A NUL inside a value would end its text there: the export stops
    // instead, and the earlier file stays.
    source.rows = {{"a", "b", "c"}, {"d", std::string("e\0f", 3), "g"}};
    // The value was built with an explicit length of 3, as a plain literal would end at its NUL.
    // The run is refused at record 2, after record 1 has been written to the temporary file.
    EXPECT_EQ(RunExport(*block, &source), IEERR_CANNOT_OPEN);
    EXPECT_NE(filters::FilterMessage().find("field 2 of record 2 holds a NUL"), std::string::npos)
        << filters::FilterMessage();
    EXPECT_EQ(block->recordCounter, 2);
    EXPECT_EQ(Output(), whole);

    const std::string bad = dir.file("no-such-dir/out.txt");
    // strncpy fills the rest of its room with zeros, so nothing of the earlier path remains behind
    // a shorter one.
    std::strncpy(block->targetPath, bad.c_str(), sizeof block->targetPath - 1);
    source.rows = {{"a", "1", "2"}};
    EXPECT_EQ(RunExport(*block, &source), IEERR_CANNOT_OPEN);
}

// Uses lstat, which describes a symbolic link itself. With stat, a link left in place would look
// like the regular file it points to, and the checks for S_ISREG and S_ISLNK would prove nothing.
struct stat StatOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

using testkit::kOtherGroup;
using testkit::kOtherUser;

// Runs one export for each kind of thing that can stand at the target path and checks both the
// status and what is on disk afterwards. The cases share one folder, so each uses names of its own
// except where a folder or the victim file is meant to be reused.
TEST_F(ExportRun, HarmsNothingButTheFileTheUserChose) {
    // Only a superuser may give files to another user. Otherwise the "theirs" files stay the
    // tester's own and the owner checks are skipped.
    const bool root = geteuid() == 0;
    const std::string written = "\"Smith\",12\r\n";
    struct Case {
        const char* name;
        // Makes what stands at the target path; answers the path to export to.
        std::function<std::string()> arrange;
        SHORT status;
        const char* message; // part of the refusal
        // What must hold afterwards.
        std::function<void(const std::string& path)> check;
    };
    // An earlier file with a mode, another user's where the test may make it so.
    auto earlier = [&](const char* name, mode_t mode, bool theirs) {
        const std::string path = dir.write(name, "old");
        // chmod sets the mode exactly, whereas the mode a file is created with is cut down by the
        // umask.
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
        if (theirs && root) {
            EXPECT_EQ(::chown(path.c_str(), kOtherUser, kOtherGroup), 0);
        }
        return path;
    };
    // The file a planted link would have the export write over.
    auto Victim = [&] {
        const std::string path = dir.file("victim.txt");
        // Written by the first call only. A later call must not restore the contents, or it would
        // hide that an export had written over them.
        if (!std::filesystem::exists(path)) {
            dir.write("victim.txt", "secret");
            EXPECT_EQ(::chmod(path.c_str(), 0600), 0);
        }
        return path;
    };
    auto ExpectVictimAsItWas = [&] {
        EXPECT_EQ(testkit::ReadFileBytes(Victim()), "secret");
        // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
        EXPECT_EQ(StatOf(Victim()).st_mode & 07777, 0600u);
    };
    // A folder of the test's that everyone may write to, sticky by default.
    auto SharedFolder = [&](const char* name, mode_t mode = 01777) {
        const std::string path = dir.file(name);
        // Several cases ask for the folder "sticky", so it is made once and then reused with what
        // earlier cases left in it.
        if (!std::filesystem::exists(path)) {
            EXPECT_TRUE(testkit::MakeSharedFolder(path, mode));
        }
        return path;
    };
    // A link to the victim owned by another user, where the test may make one.
    auto TheirLink = [&](const std::string& path) {
        EXPECT_TRUE(testkit::PlantLink(Victim(), path));
        return path;
    };
    std::vector<Case> cases = {
        {"a new file gets the user's default mode", [&] { return dir.file("new.txt"); }, 0, "",
         [&](const std::string& path) {
             EXPECT_EQ(testkit::ReadFileBytes(path), written);
             // A new file asks for 0666, and 0666 without the bits of 027 is 0640.
             EXPECT_EQ(StatOf(path).st_mode & 07777, 0640u) << "umask 027";
         }},
        {"a 0600 file stays 0600", [&] { return earlier("private.txt", 0600, false); }, 0, "",
         [&](const std::string& path) {
             EXPECT_EQ(testkit::ReadFileBytes(path), written);
             EXPECT_EQ(StatOf(path).st_mode & 07777, 0600u);
         }},
        {"a 0664 file stays 0664", [&] { return earlier("shared.txt", 0664, false); }, 0, "",
         [&](const std::string& path) { EXPECT_EQ(StatOf(path).st_mode & 07777, 0664u); }},
        {"a symbolic link is replaced by the file; the file it named, through a chain of two, "
         "stays as it was",
         [&] {
             dir.write("real.txt", "old");
             std::filesystem::create_directory(dir.path() / "links");
             // A chain of two, the first one relative.
             std::filesystem::create_symlink("../real.txt", dir.path() / "links" / "one");
             std::filesystem::create_symlink(dir.path() / "links" / "one", dir.path() / "two");
             return dir.file("two");
         },
         0, "",
         [&](const std::string& path) {
             const struct stat st = StatOf(path);
             EXPECT_TRUE(S_ISREG(st.st_mode));
             EXPECT_EQ(st.st_mode & 07777, 0640u) << "a new file's mode, umask 027";
             EXPECT_EQ(testkit::ReadFileBytes(path), written);
             // The chain behind the replaced link has to survive as well, both the inner link and
             // the file at its end.
             EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "links" / "one"));
             EXPECT_EQ(testkit::ReadFileBytes(dir.path() / "real.txt"), "old");
         }},
        {"a link to nowhere is replaced by the file; nothing is made where it pointed",
         [&] {
             std::filesystem::create_symlink("made.txt", dir.path() / "dangling");
             return dir.file("dangling");
         },
         0, "",
         [&](const std::string& path) {
             EXPECT_TRUE(S_ISREG(StatOf(path).st_mode));
             EXPECT_EQ(testkit::ReadFileBytes(path), written);
             // An export that opened the path and followed the link would have created made.txt
             // here.
             EXPECT_FALSE(std::filesystem::exists(dir.path() / "made.txt"));
         }},
        // A folder everyone may write to, with the sticky bit, as /tmp: a
        // link there that the user made is let through (and replaced, as any
        // link is).
        {"the user's own link in a sticky folder is replaced; what it named stays",
         [&] {
             const std::string path = SharedFolder("sticky") + "/mine";
             std::filesystem::create_symlink(Victim(), path);
             return path;
         },
         0, "",
         [&](const std::string& path) {
             EXPECT_TRUE(S_ISREG(StatOf(path).st_mode));
             EXPECT_EQ(testkit::ReadFileBytes(path), written);
             ExpectVictimAsItWas();
         }},
        {"an ordinary file in a sticky folder is replaced with its mode kept",
         [&] {
             SharedFolder("sticky");
             const std::string path = dir.write("sticky/plain.txt", "old");
             // The umask 027 would cut 0604 down to 0600, so finding 0604 afterwards shows that
             // the old file's mode was carried over and not just a new file's mode given.
             EXPECT_EQ(::chmod(path.c_str(), 0604), 0);
             return path;
         },
         0, "",
         [&](const std::string& path) {
             EXPECT_EQ(testkit::ReadFileBytes(path), written);
             EXPECT_EQ(StatOf(path).st_mode & 07777, 0604u);
         }},
        {"a pipe is refused and left a pipe",
         [&] {
             const std::string path = dir.file("pipe");
             // A plain open of a pipe for writing waits until a reader comes, and there is none
             // here, so an export that simply opened its target would hang.
             EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0);
             return path;
         },
         IEERR_CANNOT_OPEN, "it is a pipe",
         [&](const std::string& path) { EXPECT_TRUE(S_ISFIFO(StatOf(path).st_mode)); }},
        {"a device is refused and left as it was",
         [&] {
             // A node of the test's own, where the test may make one.
             const std::string path = dir.file("device");
             // When the node cannot be made, a pipe takes its place. That is why the case expects
             // only "it is a " in the message and the check accepts either kind.
             if (!root || ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
                 EXPECT_EQ(::mkfifo(path.c_str(), 0666), 0);
             }
             return path;
         },
         IEERR_CANNOT_OPEN, "it is a ",
         [&](const std::string& path) {
             const struct stat st = StatOf(path);
             EXPECT_TRUE(S_ISFIFO(st.st_mode) ||
                         (S_ISCHR(st.st_mode) && st.st_rdev == makedev(1, 3)));
         }},
        {"a folder is refused",
         [&] {
             std::filesystem::create_directory(dir.path() / "folder");
             return dir.file("folder");
         },
         IEERR_CANNOT_OPEN, "it is a folder",
         [&](const std::string& path) { EXPECT_TRUE(std::filesystem::is_empty(path)); }},
        {"a file with two names is refused, both keep the old contents",
         [&] {
             const std::string path = dir.write("linked.txt", "old");
             std::filesystem::create_hard_link(path, dir.path() / "other-name.txt");
             return path;
         },
         IEERR_CANNOT_OPEN, "2 names",
         [&](const std::string& path) {
             EXPECT_EQ(testkit::ReadFileBytes(path), "old");
             EXPECT_EQ(testkit::ReadFileBytes(dir.path() / "other-name.txt"), "old");
             // Still 2, so both names lead to the same file as before.
             EXPECT_EQ(StatOf(path).st_nlink, 2u);
         }},
        {"a read-only file (another user's where the test may arrange it) is refused",
         [&] { return earlier("theirs.txt", 0444, true); }, IEERR_CANNOT_OPEN, "may not write",
         [&](const std::string& path) {
             // For a superuser the mode bits alone would not stop a write, yet the same refusal is
             // expected whoever runs the test.
             EXPECT_EQ(testkit::ReadFileBytes(path), "old");
             const struct stat st = StatOf(path);
             EXPECT_EQ(st.st_mode & 07777, 0444u);
             if (root) {
                 EXPECT_EQ(st.st_uid, kOtherUser);
             }
         }},
        {"another user's file the user may write keeps its owner where the system allows",
         [&] { return earlier("writable.txt", 0646, true); }, 0, "",
         [&](const std::string& path) {
             EXPECT_EQ(testkit::ReadFileBytes(path), written);
             const struct stat st = StatOf(path);
             // Others may write under 0646, so the user may change the file without owning it;
             // under the umask alone the mode would come out as 0640.
             EXPECT_EQ(st.st_mode & 07777, 0646u);
             if (root) {
                 EXPECT_EQ(st.st_uid, kOtherUser);
                 EXPECT_EQ(st.st_gid, kOtherGroup);
             }
         }},
    };
    // Only a superuser can give a link to another user, so the cases of a
    // link someone else made are made only then; the user's own link in a
    // sticky folder is tried either way.
    if (testkit::MayPlantLinks("the links of another user, refused in a sticky folder and "
                               "let through elsewhere")) {
        cases.push_back(
            {"another user's link in a sticky folder is refused; the link and what it names stay",
             [&] { return TheirLink(SharedFolder("sticky") + "/planted"); }, IEERR_CANNOT_OPEN,
             "symbolic link that another user made",
             [&](const std::string& path) {
                 // A refusal must leave everything in place: the link is still a link, with the
                 // same target and owner, and the victim is untouched.
                 EXPECT_TRUE(S_ISLNK(StatOf(path).st_mode));
                 EXPECT_EQ(std::filesystem::read_symlink(path), Victim());
                 EXPECT_EQ(StatOf(path).st_uid, kOtherUser);
                 ExpectVictimAsItWas();
             }});
        cases.push_back({"a link the sticky folder's owner made is let through and replaced",
                         [&] {
                             const std::string folder = SharedFolder("theirs");
                             // Folder and link now have the same owner. The folder is as sticky as
                             // the one in the case before, so the owner alone makes the
                             // difference.
                             EXPECT_EQ(::chown(folder.c_str(), kOtherUser, kOtherGroup), 0);
                             return TheirLink(folder + "/link");
                         },
                         0, "",
                         [&](const std::string& path) {
                             EXPECT_TRUE(S_ISREG(StatOf(path).st_mode));
                             EXPECT_EQ(testkit::ReadFileBytes(path), written);
                             ExpectVictimAsItWas();
                         }});
        cases.push_back(
            {"another user's link in a folder without the sticky bit is let through and replaced",
             [&] { return TheirLink(SharedFolder("open", 0777) + "/link"); }, 0, "",
             [&](const std::string& path) {
                 // The folder has mode 0777 instead of 01777, and the missing sticky bit alone
                 // turns the refusal into a replacement.
                 EXPECT_TRUE(S_ISREG(StatOf(path).st_mode));
                 EXPECT_EQ(testkit::ReadFileBytes(path), written);
                 ExpectVictimAsItWas();
             }});
    }
    source.rows = {{"Smith", "12"}};
    // The umask belongs to the whole process, so it is put back after the loop. It is set before
    // the first arrange() runs, hence the files made there are subject to it too.
    const mode_t umaskBefore = ::umask(027);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.arrange();
        // Clears the path of the case before; since strncpy may fill up to one byte less than the
        // array, the last byte stays zero.
        std::memset(block->targetPath, 0, sizeof block->targetPath);
        std::strncpy(block->targetPath, path.c_str(), sizeof block->targetPath - 1);
        EXPECT_EQ(RunExport(*block, &source), c.status);
        if (c.status != 0) {
            EXPECT_NE(filters::FilterMessage().find(c.message), std::string::npos)
                << filters::FilterMessage();
        }
        c.check(path);
        // Looks for the ".~" of a temporary name in the subfolders as well, since some targets lie
        // in one of them.
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
            EXPECT_EQ(e.path().filename().string().find(".~"), std::string::npos)
                << "a temporary file stayed behind: " << e.path();
    }
    ::umask(umaskBefore);
}

// What happens to the target while the export writes it: done by the front
// end's progress callback, at its first call.
std::function<void()> gMeanwhile;
// Makes the pending change once and does nothing on later calls. It answers 0 so that the export
// goes on.
int ChangeTheTargetMeanwhile(LONG) {
    if (gMeanwhile) {
        const std::function<void()> change = std::move(gMeanwhile);
        // A moved-from std::function is in an unspecified state, so it is emptied explicitly; the
        // test later relies on its being empty to see that the change took place.
        gMeanwhile = nullptr;
        change();
    }
    return 0;
}

// Between the opening of the target's folder and the renaming of the new
// file into its place, someone changes what the target's path leads to: the
// export never writes through what was put there.
TEST_F(ExportRun, WhatIsPutAtTheTargetMeanwhileIsLeftAsItIs) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        const char* target;                  // below the case's folder
        std::function<void(const fs::path&)> // in the case's folder
            before, meanwhile, check;
        SHORT status;
        const char* message; // part of the refusal
    };
    const std::string written = "\"Smith\",12\r\n\"Jones\",7\r\n";
    auto victim = [](const fs::path& at) {
        return testkit::ReadFileBytes(at / "elsewhere" / "out.txt");
    };
    const std::vector<Case> cases = {
        {"the earlier file swapped for a link to another file is not replaced", "out.txt",
         [](const fs::path& at) { std::ofstream(at / "out.txt") << "earlier"; },
         [](const fs::path& at) {
             // The path held a regular file when the export began and holds a link when the new
             // file is due to go in.
             fs::remove(at / "out.txt");
             fs::create_symlink(at / "elsewhere" / "out.txt", at / "out.txt");
         },
         [&](const fs::path& at) {
             EXPECT_TRUE(fs::is_symlink(at / "out.txt"));
             EXPECT_EQ(victim(at), "secret");
         },
         IEERR_CANNOT_OPEN, "was changed by someone else"},
        {"a link made where there was no file is not replaced", "out.txt", [](const fs::path&) {},
         [](const fs::path& at) {
             fs::create_symlink(at / "elsewhere" / "out.txt", at / "out.txt");
         },
         [&](const fs::path& at) {
             EXPECT_TRUE(fs::is_symlink(at / "out.txt"));
             EXPECT_EQ(victim(at), "secret");
         },
         IEERR_CANNOT_OPEN, "was made by someone else"},
        {"the folder moved away and a link to another put in its place: the file goes into the "
         "folder that was opened",
         "folder/out.txt", [](const fs::path& at) { fs::create_directory(at / "folder"); },
         [](const fs::path& at) {
             // From here on the path leads to elsewhere/out.txt. The output is expected in moved/,
             // so the run has to keep to the folder it opened instead of walking the path again.
             fs::rename(at / "folder", at / "moved");
             fs::create_directory_symlink(at / "elsewhere", at / "folder");
         },
         [&](const fs::path& at) {
             EXPECT_EQ(testkit::ReadFileBytes(at / "moved" / "out.txt"), written);
             EXPECT_EQ(victim(at), "secret");
         },
         0, ""},
    };
    source.rows = {{"Smith", "12"}, {"Jones", "7"}};
    block->progress = ChangeTheTargetMeanwhile;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh folder, because the changes move folders and leave links that
        // would disturb the next case.
        const testkit::TempDir here;
        fs::create_directory(here.path() / "elsewhere");
        here.write("elsewhere/out.txt", "secret");
        c.before(here.path());
        const std::string path = here.file(c.target);
        std::memset(block->targetPath, 0, sizeof block->targetPath);
        std::strncpy(block->targetPath, path.c_str(), sizeof block->targetPath - 1);
        gMeanwhile = [&] { c.meanwhile(here.path()); };
        EXPECT_EQ(RunExport(*block, &source), c.status);
        // Without a progress call the change would not have happened, and the case would pass or
        // fail for the wrong reason.
        EXPECT_FALSE(gMeanwhile) << "the change was made during the export";
        if (c.status != 0) {
            EXPECT_NE(filters::FilterMessage().find(c.message), std::string::npos)
                << filters::FilterMessage();
        }
        c.check(here.path());
        for (const auto& e : fs::recursive_directory_iterator(here.path()))
            EXPECT_EQ(e.path().filename().string().find(".~"), std::string::npos)
                << "a temporary file stayed behind: " << e.path();
    }
}

int gCalls = 0;
LONG gCancelAt = 0;
std::vector<LONG> gSeen;
// The block takes a plain function pointer, which cannot carry state, so the calls are logged in
// globals that the test resets before a run. A nonzero answer cancels the run.
int Progress(LONG record) {
    ++gCalls;
    gSeen.push_back(record);
    return record == gCancelAt ? 1 : 0;
}

TEST_F(ExportRun, ReportsProgressAndStopsOnCancel) {
    for (int i = 0; i < 1000; ++i)
        source.rows.push_back({"r" + std::to_string(i), std::to_string(i)});
    block->progress = Progress;
    gCalls = 0;
    // Record numbers are positive, so -1 matches no call and the first run goes to its end.
    gCancelAt = -1;
    gSeen.clear();
    EXPECT_EQ(RunExport(*block, &source), 0);
    // step = 1000 / 128 = 7: a call once 7 records have passed.
    ASSERT_GE(gSeen.size(), 2u);
    // The first two calls come 8 records apart, at 8 and 16.
    EXPECT_EQ(gSeen[0], 8);
    EXPECT_EQ(gSeen[1], 16);
    EXPECT_EQ(block->recordCounter, 1001);

    // 16 is the number passed to the second call, so the run is cancelled there. The answer is
    // still 0, and only the counter, 16 instead of 1001, tells it from a complete run.
    gCancelAt = 16;
    gSeen.clear();
    EXPECT_EQ(RunExport(*block, &source), 0);
    EXPECT_EQ(block->recordCounter, 16);
    EXPECT_LT(block->recordCounter, 1000);
    // The cancelled run leaves the complete file of the run before.
    EXPECT_EQ(Output().substr(0, 8), "\"r0\",0\r\n");
    // The cancelled run never got as far as r999, so finding it shows that the file is the one
    // from the first run.
    EXPECT_NE(Output().find("\"r999\",999\r\n"), std::string::npos);
    EXPECT_EQ(FilesInDir(), 1u);
}

} // namespace
} // namespace txtout
