// File › Import in the running program, as the user works it: the command
// chosen from the menu bar, the database and the source named in the file
// dialogs, the text options confirmed, the fields paired in the mapping
// dialog over the preview with clicks on its buttons; the records read back
// with the database tool.
#include "zvwin/tests/program_on_file.h"

#include "massops/import/import_mgr.h"
#include "massops/massops_ids.h"
#include "massops/transfer/imp_thrm_dialog.h"

#include "platform/testkit/input.h"
#include "platform/testkit/menus.h"
#include "platform/testkit/requirement.h"
#include "platform/win/dialog_ids.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The text options' buttons: OK, the field separators.
constexpr int kOptionsOK = 1;
constexpr int kSemicolon = 106;
constexpr int kOptionsCancel = 112;

// Start is left to each test instead of SetUp, because most tests first make the database that the
// program is then opened on, and one starts the program several times.
class Import : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(win::EnsureWindowSystem()); }
    // The pointer is tested because a test can end before Start has made a program, for instance
    // when SetUp fails.
    void TearDown() override {
        testkit::CloseMenus();
        if (mProgram)
            programtest::CloseProgram(mProgram);
    }
    // The program on `file`, or on no database.
    void Start(const std::string& file = "") {
        std::vector<std::string> arguments;
        if (!file.empty())
            arguments.push_back(file);
        // The program takes its database as a command line argument; an empty `file` gives an
        // empty list. The ASSERT below leaves only Start on failure, not the test that called it.
        mProgram = std::make_unique<cFrontEndProgram>(arguments);
        ASSERT_TRUE(mProgram->Start());
        testkit::Pump();
    }
    cVantorApp& App() { return *mProgram->GetApplication(); }
    HWND Frame() { return App().GetMainFrame()->GetHandle(); }
    // Null when no document is active or the active one is of another type, so tests that expect a
    // database check this before using it.
    cDatabaseDoc* Database() { return dynamic_cast<cDatabaseDoc*>(App().GetActiveDocument()); }
    void Settle() { programtest::Settle(App()); }
    // File › Import through the menu bar: the new database's file dialog
    // given `database` when no database is open, the source's `source`,
    // the text options confirmed by `options` (OK by default), the mapping
    // dialog worked by `mapping`. The message boxes' texts.
    std::vector<std::string> RunImport(const std::string& source,
                                       std::function<void(testkit::Modal&)> mapping,
                                       const std::string& database = "",
                                       std::function<void(testkit::Modal&)> options = nullptr) {
        // The handlers below capture this and the other locals by reference, which holds because
        // the driver is a local too and answers dialogs only until this function returns.
        std::vector<std::string> boxes;
        // Counts the file dialogs answered so far. With a `database` given, dialog 0 gets it and
        // dialog 1 gets the source; without one, dialog 0 already gets the source.
        int files = 0;
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            switch (m.kind()) {
            case testkit::Modal::Kind::MessageBox:
                boxes.push_back(m.text());
                // MB_YESNO is 4 and MB_OK is 0, so a yes/no question is answered Yes and a plain
                // notice OK.
                m.press(m.style() & MB_YESNO ? IDYES : IDOK);
                return;
            case testkit::Modal::Kind::FileDialog: {
                const std::filesystem::path chosen =
                    files++ == 0 && !database.empty() ? database : source;
                // An empty `source` is how a test asks for the source's file dialog to be
                // cancelled.
                if (chosen.empty()) {
                    m.press(IDCANCEL);
                    return;
                }
                // The path goes in as two parts, the folder in one control and the bare file name
                // in the other; stc1 and edt1 are the common dialogs' own control ids.
                m.setItemText(stc1, chosen.parent_path().string());
                m.setItemText(edt1, chosen.filename().string());
                m.press(IDOK);
                return;
            }
            // The text options are told from the mapping dialog by kind alone: they come as
            // DialogBox, and the mapping dialog falls through to the default branch.
            case testkit::Modal::Kind::DialogBox:
                if (options)
                    options(m);
                else
                    m.press(kOptionsOK);
                return;
            default:
                mapping(m);
                return;
            }
        });
        // The driver has to exist before the menu item is chosen, since the dialogs are answered
        // while the command runs and not after it.
        EXPECT_TRUE(programtest::ChooseFromMenuBar(Frame(), "&File", "&Import..."));
        Settle();
        // A dialog that no handler answered fails the test here, even when the records come out
        // right.
        EXPECT_EQ(driver.unanswered(), 0);
        return boxes;
    }
    // The texts of a list of the dialog, first to last.
    static std::vector<std::string> Entries(testkit::Modal& m, int list) {
        std::vector<std::string> texts;
        for (const testkit::ListEntry& entry : m.listEntries(list))
            texts.push_back(entry.text);
        return texts;
    }
    // False also for a control that is not in the dialog, since GetDlgItem then gives null, and
    // for one whose parent window is hidden.
    static bool Visible(testkit::Modal& m, int id) {
        return IsWindowVisible(GetDlgItem(m.window(), id)) != FALSE;
    }
    // Match Names, then OK, clicked.
    static void MatchAndOK(testkit::Modal& m) {
        // The clicks are queued as two steps, run in this order as the dialog waits for input, so
        // OK comes after the pairs have been made. It can be called from inside a step too, which
        // queues these two behind it.
        m.whenWaiting([](testkit::Modal& w) { testkit::ClickItem(w.window(), kMapMatchNames); });
        m.whenWaiting([](testkit::Modal& w) { testkit::ClickItem(w.window(), kCommandOK); });
    }
    // Binary mode keeps each "\n" a single byte. The stream is a temporary, so the file is written
    // and closed before the path is returned. A name used twice in a test overwrites the earlier
    // file.
    std::string Fixture(const std::string& name, const std::string& bytes) {
        const std::string path = mDir.file(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::vector<std::string> Lines(const std::string& text) {
        return programtest::Lines(text);
    }

    // Declared before the program because members are destroyed in reverse order: the program goes
    // first, and the directory holding its files after it.
    testkit::TempDir mDir;
    std::unique_ptr<cFrontEndProgram> mProgram;
};

TEST_F(Import, ANewDatabaseTakesACsvFileWithItsFieldsAndADefaultForm) {
    ZV_REQUIRE_CORPUS();
    const std::string csv =
        (testkit::CorpusDir() / "csv/exceldatareader/edr_MOCK_DATA.csv").string();
    const std::string database = mDir.file("People.zdb");
    Start();
    std::vector<std::string> names;
    std::vector<std::string> values;
    std::string fields;
    std::string forms;
    // Starts as the opposite of what is expected at the end, so the check cannot pass if the
    // mapping handler never ran.
    bool countShown = true;
    std::string first;
    std::string second;
    const std::vector<std::string> boxes = RunImport(
        csv,
        [&](testkit::Modal& m) {
            // The names, the record number and the count are read before any button is clicked, so
            // they describe the first record as the dialog opens on it.
            names = Entries(m, kMapSourceList);
            first = m.itemText(kImportRecordNumber);
            countShown = Visible(m, kImportRecordCount);
            // The new database has its fields and its form while the dialog is up.
            fields = programtest::Probe("fields '" + database + "'");
            forms = programtest::Probe("items '" + database + "' 20");
            // Next, then Previous, then the comparison are separate steps, because each one reads
            // what the click before it has changed. They capture only locals of the test, which
            // outlive the import.
            m.whenWaiting([](testkit::Modal& w) { testkit::ClickItem(w.window(), kImportNext); });
            m.whenWaiting([&](testkit::Modal& w) {
                values = Entries(w, kMapSourceList);
                second = w.itemText(kImportRecordNumber);
                testkit::ClickItem(w.window(), kImportPrevious);
            });
            // Previous must bring back exactly what the dialog opened with; the import itself is
            // then run from the same dialog.
            m.whenWaiting([&](testkit::Modal& w) {
                EXPECT_EQ(Entries(w, kMapSourceList), names);
                EXPECT_EQ(w.itemText(kImportRecordNumber), first);
                MatchAndOK(w);
            });
        },
        database);
    EXPECT_EQ(boxes, std::vector<std::string>{"The database " + database +
                                              " does not exist. Do you want to create it?"});
    const std::vector<std::string> expected = {"id",    "first_name", "last_name",
                                               "email", "gender",     "ip_address"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(values, (std::vector<std::string>{"1", "Bonnee", "Hucklesby", "bhucklesby0@wix.com",
                                                "Female", "66.59.32.255"}));
    EXPECT_EQ(first, "Record 1");
    EXPECT_EQ(second, "Record 2");
    // A CSV source does not show how many records it has; the dBase test below checks the
    // opposite.
    EXPECT_FALSE(countShown);
    std::string madeFields;
    // Each line of the tool's answer is split at tabs into id, name and type. The id is dropped
    // and the rest joined as "name:type ", which is why the expected text ends in a blank.
    for (const std::string& line : Lines(fields)) {
        std::istringstream columns(line);
        std::string id, name, type;
        std::getline(columns, id, '\t');
        std::getline(columns, name, '\t');
        std::getline(columns, type, '\t');
        madeFields += name + ":" + type + " ";
    }
    EXPECT_EQ(madeFields, "id:text first_name:text last_name:text email:text gender:text "
                          "ip_address:text ");
    EXPECT_NE(forms.find("layout 1"), std::string::npos) << forms;

    // The database comes up in add/edit mode with every line a record, the
    // header line the first.
    ASSERT_NE(Database(), nullptr);
    EXPECT_EQ(Database()->GetCurrentMode(), kModeAddEdit);
    const std::vector<std::string> dump = Lines(programtest::Probe("dump '" + database + "'"));
    // The tool's own line of field names, the header line stored as a record, and 1000 people: 1 +
    // 1 + 1000 = 1002.
    ASSERT_EQ(dump.size(), 1002u);
    EXPECT_EQ(dump[1], "id\tfirst_name\tlast_name\temail\tgender\tip_address");
    EXPECT_EQ(dump.back(), "1000\tSalomi\tBrickhill\tsbrickhillrr@tuttocitta.it\tFemale\t"
                           "111.4.88.155");
}

TEST_F(Import, ADbaseTableSaysItsCountAndPairsNamesCutToTenCharacters) {
    ZV_REQUIRE_CORPUS();
    const std::string table =
        (testkit::CorpusDir() / "dbase/dbase3/shapelib_mexico_cities.dbf").string();
    const std::string database = mDir.file("Cities.zdb");
    // STATE_NAME_FULL is longer than the ten characters a dBase field name can have. Its first
    // ten, STATE_NAME, are what the table's field is called, and Match Names has to pair the two.
    programtest::Probe("create '" + database +
                       "' 'NAME:text,STATE_NAME_FULL:text,POPULATION:number'");
    Start(database);
    std::string number;
    std::string count;
    bool countShown = false;
    std::vector<std::string> lines;
    const std::vector<std::string> boxes = RunImport(table, [&](testkit::Modal& m) {
        number = m.itemText(kImportRecordNumber);
        count = m.itemText(kImportRecordCount);
        countShown = Visible(m, kImportRecordCount);
        m.whenWaiting([](testkit::Modal& w) { testkit::ClickItem(w.window(), kMapMatchNames); });
        m.whenWaiting([&](testkit::Modal& w) {
            // Read after Match Names has been clicked: the second line then shows STATE_NAME, the
            // source's name, instead of STATE_NAME_FULL, which proves that the pair was made.
            lines = Entries(w, kMapTargetList);
            testkit::ClickItem(w.window(), kCommandOK);
        });
    });
    EXPECT_TRUE(boxes.empty());
    // The table's field names come first, as its record 0.
    EXPECT_EQ(number, "Record 0");
    EXPECT_EQ(count, "of 36");
    EXPECT_TRUE(countShown);
    EXPECT_EQ(lines, (std::vector<std::string>{"NAME", "STATE_NAME", "POPULATION"}));
    const std::vector<std::string> dump = Lines(programtest::Probe("dump '" + database + "'"));
    // The tool's line of field names plus the 36 records the dialog announced. Record 0, the
    // table's field names, is not stored, unlike the header line of a CSV file.
    ASSERT_EQ(dump.size(), 37u);
    EXPECT_EQ(dump[1], "Monterrey\tNuevo Leon\t2015000");
}

// The fallback name counts fields from 0, so "::", the fourth field, becomes FIELD 00003. "A B"
// clashes with "A  B" only once the blanks are collapsed, and the first of the two keeps its
// double blank.
TEST_F(Import, ANewDatabaseGetsANameTheEngineTakesForEverySourceField) {
    const std::string database = mDir.file("Named.zdb");
    Start();
    std::string fields;
    RunImport(
        Fixture("awkward.csv", "A  B,A B,x:y<z>,::,\"t\tab\"\n1,2,3,4,5\n"),
        [&](testkit::Modal& m) {
            // The fields are read while the mapping dialog is still up, so they are those made
            // from the source before any record is imported; cancelling then ends the import.
            fields = programtest::Probe("fields '" + database + "'");
            m.press(kCommandCancel);
        },
        database);
    std::vector<std::string> names;
    for (const std::string& line : Lines(fields)) {
        // The name lies between the first and the second tab. In "12\tCity\ttext" the first tab is
        // at 2, so `from` is 3, and the next tab at 7 gives a length of 4: "City".
        const std::size_t from = line.find('\t') + 1;
        names.push_back(line.substr(from, line.find('\t', from) - from));
    }
    // Blanks collapsed make a clash, numbered; ':', '<', '>' and control
    // characters are blanks; a name of nothing but them is the field's
    // number.
    EXPECT_EQ(names, (std::vector<std::string>{"A  B", "A B 2", "x y z ", "FIELD 00003", "t ab"}));
}

TEST_F(Import, TheFirstRecordNamesTheSourceFields) {
    const std::string database = mDir.file("Names.zdb");
    programtest::Probe("create '" + database + "' Name:text");
    Start(database);
    struct Case {
        std::string header;
        std::vector<std::string> names;
    };
    // An empty name, one of blanks only and one of 80 characters are each replaced by FIELD and
    // the position counted from 0. CITY repeats City when case is ignored, so the later one is
    // replaced. A trailing blank is cut, so "ab " becomes "ab".
    const std::vector<Case> cases = {
        {"Name,,  ," + std::string(80, 'x') + "\n",
         {"Name", "FIELD 00001", "FIELD 00002", "FIELD 00003"}},
        {"City,CITY\n", {"City", "FIELD 00001"}},
        {"\"ab \",b\n", {"ab", "b"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        // The second line has four fields in every case, yet the list is only as long as the first
        // record: two names for "City,CITY". The file is written anew on each pass.
        RunImport(Fixture("names.csv", c.header + "1,2,3,4\n"), [&](testkit::Modal& m) {
            names = Entries(m, kMapSourceList);
            m.press(kCommandCancel);
        });
        EXPECT_EQ(names, c.names) << c.header;
    }
    // Every pass cancelled the mapping, so the database still has no record and the dump is just
    // its line of field names.
    EXPECT_EQ(programtest::Probe("dump '" + database + "'"), "Name\n");
}

TEST_F(Import, MatchNamesPairsAColonWithABlankAndKeepsTheFieldsApart) {
    const std::string database = mDir.file("Orders.zdb");
    programtest::Probe("create '" + database + "' 'ORDER NO:text,Qty:number,Note:text'");
    Start(database);
    std::vector<std::string> lines;
    RunImport(Fixture("orders.csv", "ORDER:NO,qty,Other\nA1,5,x\n\" ab \",7,y\n"),
              [&](testkit::Modal& m) {
                  m.whenWaiting(
                      [](testkit::Modal& w) { testkit::ClickItem(w.window(), kMapMatchNames); });
                  m.whenWaiting([&](testkit::Modal& w) {
                      // A paired line shows its source's name.
                      lines = Entries(w, kMapTargetList);
                      // Match Names is greyed once it has been used, even though Qty and Note are
                      // still unpaired.
                      EXPECT_FALSE(w.isEnabled(kMapMatchNames));
                      testkit::ClickItem(w.window(), kCommandOK);
                  });
              });
    // "qty" names the number field but is a text: it stays apart, as
    // "Other" does.
    EXPECT_EQ(lines, (std::vector<std::string>{"ORDER:NO", "Qty", "Note"}));
    // The header line arrives as a record like the others. Only the first column is filled, as Qty
    // and Note have no pair, and " ab " loses its leading blank but keeps the trailing one.
    EXPECT_EQ(programtest::Probe("dump '" + database + "'"),
              "ORDER NO\tQty\tNote\nORDER:NO\t\t\nA1\t\t\nab \t\t\n");
}

TEST_F(Import, RecordsAreStoredWithoutLeadingBlanksAndBlankRecordsAreNotAdded) {
    const std::string database = mDir.file("Split.zdb");
    programtest::Probe("create '" + database + "' 'A:text,B:text'");
    Start(database);
    // Four source lines give three records: the header, "ab " with x, and an empty A with "only
    // b". A record is dropped only when all its fields are blank, so one filled field is enough to
    // keep it.
    std::vector<std::string> boxes =
        RunImport(Fixture("split.csv", "A,B\n\" ab \",x\n\" \",\" \"\n,only b\n"),
                  [](testkit::Modal& m) { MatchAndOK(m); });
    EXPECT_TRUE(boxes.empty());
    // The line of single blanks adds nothing; an empty field stays empty.
    EXPECT_EQ(programtest::Probe("dump '" + database + "'"), "A\tB\nA\tB\nab \tx\n\tonly b\n");
}

TEST_F(Import, ChangedOptionsReadTheFieldsAfreshAndUnchangedOnesKeepThePairs) {
    const std::string database = mDir.file("Options.zdb");
    programtest::Probe("create '" + database + "' 'a:text,b:text'");
    Start(database);
    // How the second showing of the text options is answered; the first showing is confirmed
    // unchanged in all cases.
    enum class Answer { Same, Semicolon, Cancel };
    struct Case {
        Answer answer;
        // The source list after Next, and the target lines: a paired line
        // shows its source's name (capitals), a free one its own.
        std::vector<std::string> sources;
        std::vector<std::string> targets;
    };
    // With the semicolon chosen the comma no longer separates, so "1,2" is read as one field, and
    // the pairs made before are dropped: the targets show their own names in small letters again.
    const std::vector<Case> cases = {
        {Answer::Same, {"1", "2"}, {"A", "B"}},
        {Answer::Semicolon, {"1,2"}, {"a", "b"}},
        // A cancelled prompt leaves the options, and the source readable.
        {Answer::Cancel, {"1", "2"}, {"A", "B"}},
    };
    for (const Case& c : cases) {
        // Counts the showings within one import. The handler's first condition raises it on each
        // showing, because the ++ stands left of the &&; the second condition can then test the
        // value without raising it again.
        int optionsShown = 0;
        std::vector<std::string> sources;
        std::vector<std::string> targets;
        RunImport(
            Fixture("options.csv", "A,B\n1,2\n"),
            [&](testkit::Modal& m) {
                m.whenWaiting(
                    [](testkit::Modal& w) { testkit::ClickItem(w.window(), kMapMatchNames); });
                m.whenWaiting(
                    [](testkit::Modal& w) { testkit::ClickItem(w.window(), kImportOptions); });
                // Next moves the preview from the names to the values, which shows that the source
                // can still be read after the options prompt, with whichever separator now holds.
                m.whenWaiting(
                    [](testkit::Modal& w) { testkit::ClickItem(w.window(), kImportNext); });
                m.whenWaiting([&](testkit::Modal& w) {
                    sources = Entries(w, kMapSourceList);
                    targets = Entries(w, kMapTargetList);
                    // Cancelling keeps the database empty, so each case starts from the same
                    // state.
                    w.press(kCommandCancel);
                });
            },
            "",
            [&](testkit::Modal& m) {
                // The second showing is the Options button's.
                if (++optionsShown == 2 && c.answer == Answer::Cancel) {
                    m.press(kOptionsCancel);
                    return;
                }
                if (optionsShown == 2 && c.answer == Answer::Semicolon)
                    testkit::ClickItem(m.window(), kSemicolon);
                m.press(kOptionsOK);
            });
        EXPECT_EQ(optionsShown, 2);
        // The answer is streamed as a number, 0 to 2 in the order of the enum, since a scoped enum
        // has no stream output of its own.
        EXPECT_EQ(sources, c.sources) << static_cast<int>(c.answer);
        EXPECT_EQ(targets, c.targets) << static_cast<int>(c.answer);
    }
}

TEST_F(Import, ARefusedRecordStopsTheRunSayingWhyAndHowManyWereAdded) {
    const std::string database = mDir.file("Refused.zdb");
    programtest::Probe("create '" + database + "' N:number");
    Start(database);
    const std::vector<std::string> boxes =
        RunImport(Fixture("numbers.csv", "1\n2\nthree\n4\n"), [](testkit::Modal& m) {
            // A text source field paired by hand with the number field.
            m.whenWaiting([](testkit::Modal& w) { w.selectEntries(kMapSourceList, {0}); });
            // Match Names would leave these two apart, as it does with a text and a number field
            // of the same name, so the pair is made with the Pair button.
            m.whenWaiting([](testkit::Modal& w) { testkit::ClickItem(w.window(), kMapPair); });
            m.whenWaiting([](testkit::Modal& w) { testkit::ClickItem(w.window(), kCommandOK); });
        });
    // An ASSERT, because the lines below read boxes[0].
    ASSERT_EQ(boxes.size(), 1u);
    // rfind with position 0 can match only at the very start, so this checks that the text begins
    // with the sentence; the reason follows it.
    EXPECT_EQ(boxes[0].rfind("The import stopped after adding 2 records: ", 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find("three"), std::string::npos) << boxes[0];
    // The two records before the refused one stay in the database, and "4" after it is never
    // added.
    EXPECT_EQ(programtest::Probe("dump '" + database + "'"), "N\n1\n2\n");
}

TEST_F(Import, FieldsPastTheMapAreLeftOutAndSaidOnce) {
    const std::string database = mDir.file("Wide.zdb");
    programtest::Probe("create '" + database + "' F1:text");
    Start(database);
    // Builds F1 to F2205, five fields more than the 2200 that are taken.
    std::string header = "F1";
    for (int i = 2; i <= 2205; ++i)
        header += ",F" + std::to_string(i);
    std::size_t sources = 0;
    // The same line is written twice, so both records are too wide, while only the first may raise
    // the message box.
    const std::vector<std::string> boxes =
        RunImport(Fixture("wide.csv", header + "\n" + header + "\n"), [&](testkit::Modal& m) {
            sources = m.listEntries(kMapSourceList).size();
            // Next reads the second wide record in the preview, and the import then reads both
            // again; none of this may repeat the message.
            m.whenWaiting([](testkit::Modal& w) { testkit::ClickItem(w.window(), kImportNext); });
            m.whenWaiting([](testkit::Modal& w) { MatchAndOK(w); });
        });
    EXPECT_EQ(sources, 2200u);
    // The filter's own words, once for the whole import.
    EXPECT_EQ(boxes, std::vector<std::string>{
                         "Record 1 has 2205 fields; only the first 2200 were imported."});
    EXPECT_EQ(programtest::Probe("dump '" + database + "'"), "F1\nF1\nF1\n");
}

TEST_F(Import, ANewDatabaseIsPutAwayWhenNothingIsStartedAndReopenedAfterTheMapping) {
    struct Case {
        bool chooseSource;
        bool open;
        // The database named exists already: it is opened, not made.
        bool exists = false;
    };
    // Each case has a database name of its own, so none finds a file left by the one before. The
    // first cancels the source's file dialog and never reaches the mapping; the other two cancel
    // the mapping.
    for (const Case c : {Case{false, false}, Case{true, true}, Case{true, true, true}}) {
        const std::string database = mDir.file(c.exists         ? "There.zdb"
                                               : c.chooseSource ? "Mapped.zdb"
                                                                : "Nothing.zdb");
        if (c.exists)
            programtest::Probe("create '" + database + "' 'A:text,B:text'");
        Start();
        // The source's file dialog cancelled, or the mapping cancelled.
        RunImport(
            c.chooseSource ? Fixture("some.csv", "A\n1\n") : "",
            [](testkit::Modal& m) { m.press(kCommandCancel); }, database);
        // Only a cancelled source leaves no database open; once the mapping dialog has been
        // reached, cancelling it still leaves the database open.
        EXPECT_EQ(Database() != nullptr, c.open) << c.chooseSource;
        if (c.open) {
            EXPECT_EQ(Database()->GetCurrentMode(), kModeAddEdit);
            // A database made for the import has the source's field; one
            // that was there keeps its own.
            EXPECT_EQ(Database()->GetSession()->GetDatabase()->GetFieldCount(), c.exists ? 2 : 1);
        }
        // The file stays on disk in all three cases, also where the database was made for the
        // import and then closed.
        EXPECT_TRUE(std::filesystem::exists(database));
        // Closed here because the next pass starts a new program.
        programtest::CloseProgram(mProgram);
    }
}

// The Cancel button of the import's progress, clicked from the run's loop
// once the dialog is up.
void ClickCancelOfImport(HWND, UINT, std::uintptr_t id, DWORD) {
    // The timer keeps ticking until this finds the window, so a tick that comes before the
    // progress dialog is up just returns and the next one tries again.
    const HWND progress = FindWindow(nullptr, "Importing Records");
    if (!progress)
        return;
    // The timer belongs to no window, so it is stopped by the id passed in. It is stopped before
    // the click, so Cancel is clicked once.
    KillTimer(nullptr, id);
    testkit::ClickItem(progress, kProgressCancel);
}

TEST_F(Import, CancelLeavesTheRecordsAddedAndSaysHowMany) {
    const std::string database = mDir.file("Cancel.zdb");
    programtest::Probe("create '" + database + "' N:text");
    Start(database);
    // The line N and 200000 numbers, enough that the run is still going when the timer fires.
    std::string lines = "N\n";
    for (int i = 1; i <= 200000; ++i)
        lines += std::to_string(i) + "\n";
    const std::vector<std::string> boxes =
        RunImport(Fixture("many.csv", lines), [](testkit::Modal& m) {
            m.whenWaiting(
                [](testkit::Modal& w) { testkit::ClickItem(w.window(), kMapMatchNames); });
            m.whenWaiting([](testkit::Modal& w) {
                // Set before OK is clicked, because that click starts the import and the timer has
                // to fire from inside its loop.
                SetTimer(nullptr, 0, 0, &ClickCancelOfImport);
                testkit::ClickItem(w.window(), kCommandOK);
            });
        });
    ASSERT_EQ(boxes.size(), 1u);
    const std::vector<std::string> dump = Lines(programtest::Probe("dump '" + database + "'"));
    // The tool's line of field names is not a record. The record N comes first, so dump[1] is "N",
    // dump[2] is "1", and in general dump[i] is i - 1.
    const std::size_t added = dump.size() - 1;
    EXPECT_GT(added, 0u);
    // The file has 200001 records, the line N included, so fewer than that means the cancel took
    // effect before the end.
    EXPECT_LT(added, 200001u);
    EXPECT_EQ(boxes[0],
              "The import was cancelled after adding " + std::to_string(added) + " records.");
    // The records kept are the first ones, in order.
    for (std::size_t i = 1; i < dump.size(); ++i)
        ASSERT_EQ(dump[i], i == 1 ? "N" : std::to_string(i - 1));
}

TEST(ImportSplitting, AFieldLosesItsLeadingBlanksAndItsCarriageReturnPairs) {
    struct Case {
        std::string record;
        std::vector<std::string> fields;
    };
    // Fields end at "\n", and a record of no characters has no field at all. Two carriage returns
    // become the bytes FF 01, while a single one stays. The expected text is written as two
    // literals because "\x01b" would be read as one hexadecimal escape.
    const std::vector<Case> cases = {
        {" ab \nc", {"ab ", "c"}},
        {"a\r\rb\nc\rd",
         {"a\xFF\x01"
          "b",
          "c\rd"}},
        {"\n\n  \nx", {"", "", "", "x"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // A copy, because the splitter takes a pointer to characters it may write to and the case
        // is const.
        std::string buffer = c.record;
        char* position = buffer.data();
        std::vector<std::string> fields;
        std::string_view field;
        // Each call moves `position` past the field it gives back, and false ends the loop. No
        // length is passed, so the end is known from the buffer's closing null. The field is only
        // a view, so its text is copied into `fields` right away.
        while (cImportMgr::NextField(position, field))
            fields.emplace_back(field);
        EXPECT_EQ(fields, c.fields) << c.record;
    }
}

TEST_F(Import, TheStripesMoveAFrameARecordAndComeRound) {
    Start();
    cImpThrmDlg dialog(nullptr, kTemplateImportCountProgress, 0);
    EXPECT_EQ(dialog.GetProgressText().Str(), "0 records read...");
    const WORD frames = dialog.GetFrameCount();
    // With a single frame the second call would come round to 0 already, and the check that it
    // gives 1 would make no sense.
    ASSERT_GT(frames, 1);
    std::vector<WORD> shown;
    // One call more than there are frames, to see the sequence come round: four frames would give
    // 0, 1, 2, 3, 0.
    for (WORD i = 0; i <= frames; ++i)
        shown.push_back(dialog.NextFrame());
    EXPECT_EQ(shown.front(), 0);
    EXPECT_EQ(shown[1], 1);
    EXPECT_EQ(shown[frames - 1], frames - 1);
    EXPECT_EQ(shown.back(), 0);
    // The count alone changes the text; no frame has to be moved for it.
    dialog.SetCount(7);
    EXPECT_EQ(dialog.GetProgressText().Str(), "7 records read...");
}

} // namespace
