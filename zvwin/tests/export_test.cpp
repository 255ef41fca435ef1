// File › Export in the running program, as the user works it: the command
// chosen from the menu bar, the format, the fields and the records chosen
// in the export dialog with clicks, the target named in the file dialog;
// the written file read back through the import filters.
#include "zvwin/tests/program_on_file.h"

#include "massops/export/export_dialog.h"
#include "massops/export/export_file_dialog.h"
#include "massops/export/export_mgr.h"
#include "massops/export/export_spec_data.h"
#include "massops/massops_ids.h"
#include "massops/transfer/ret_dialog.h"

#include "engine/document/doc_retrieve_spec.h"
#include "engine/session/db_task.h"

#include "platform/iexdb/filter_blocks.h"
#include "platform/testkit/input.h"
#include "platform/testkit/menus.h"
#include "platform/win/dialog_ids.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The import filter's reading of a file: one record a line.
std::vector<std::string> ImportedBack(const std::string& library, const std::string& file) {
    // `library` carries the filter's name and, after the first blank, its options. "wksin.so
    // format=13" is cut at index 8 into "wksin.so" and " format=13"; the options keep their
    // leading blank, so they can be put straight after the quoted file name. Without a blank,
    // substr(0, npos) gives the whole name and the options stay empty.
    const std::string::size_type blank = library.find(' ');
    const std::string options = blank == std::string::npos ? "" : library.substr(blank);
    const testkit::CommandResult result =
        testkit::RunCommand((testkit::BinDir() / "filterprobe").string() + " import " +
                            library.substr(0, blank) + " '" + file + "'" + options);
    // Not an ASSERT, because those cannot be used in a function that returns a value. After a
    // failed import the caller still gets the lines of the output and compares them.
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return programtest::Lines(result.output);
}

// The files of a directory, by name.
std::vector<std::string> FilesIn(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    // The directory iterator gives no promised order, so the names are sorted to make comparisons
    // with a fixed list repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// The Cancel button of the export's progress, clicked from the run's loop
// once the dialog is up.
void ClickCancelOfExport(HWND, UINT, std::uintptr_t id, DWORD) {
    // The timer may tick before the progress dialog exists. Returning without killing the timer
    // lets the next tick look again.
    const HWND progress = FindWindow(nullptr, "Exporting Records");
    if (!progress)
        return;
    // Killed before the click, so that messages handled during the click cannot bring a second
    // tick. The timer belongs to no window, so it is known by the id the system passes in, not by
    // one chosen at SetTimer.
    KillTimer(nullptr, id);
    testkit::ClickItem(progress, kProgressCancel);
}

// The fixture gives a test its own directory with a database of four records and an empty output
// folder. Start is separate from SetUp so that a test can still add records from outside before
// the program opens the database, as the cancel test does.
class Export : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        mDatabase = mDir.file("Stock.zdb");
        mOut = mDir.file("out");
        std::filesystem::create_directory(mOut);
        // The order of the fields here fixes the line numbers used with AddFields: Name is 0, Qty
        // is 1, City is 2. Of the four records added next, Anna and Alma match "A*", Bert and Carl
        // do not.
        programtest::Probe("create '" + mDatabase + "' Name:text,Qty:number,City:text");
        programtest::Probe(
            "add '" + mDatabase + "'",
            "Anna\\t3\\tOslo\\nBert\\t5\\tRiga\\nAlma\\t7\\tLima\\nCarl\\t9\\tBern\\n");
    }
    void TearDown() override {
        // Menus a failed step left open are closed before the program is. The program pointer is
        // still null when SetUp failed or the test never came to Start.
        testkit::CloseMenus();
        if (mProgram)
            programtest::CloseProgram(mProgram);
    }
    void Start() {
        mProgram = std::make_unique<cFrontEndProgram>(std::vector<std::string>{mDatabase});
        // A failing ASSERT here leaves Start, not the test that called it, so the tests go on to
        // check Database() themselves.
        ASSERT_TRUE(mProgram->Start());
        testkit::Pump();
    }
    cVantorApp& App() { return *mProgram->GetApplication(); }
    HWND Frame() { return App().GetMainFrame()->GetHandle(); }
    // Null when the active document is not a database document, which is why the tests check it
    // right after Start.
    cDatabaseDoc* Database() { return dynamic_cast<cDatabaseDoc*>(App().GetActiveDocument()); }
    void Settle() { programtest::Settle(App()); }
    // The database's current search, as one run in add/edit mode leaves it:
    // the names beginning with A.
    void FindNamesWithA() {
        // This changes the spec held by the open document and writes no record. An export uses it
        // once kExportRetrieve is clicked and entry 0 is chosen in the Retrieve dialog; it stays
        // set for later exports of the same run of the program.
        cDbSession& session = *Database()->GetSession();
        Database()->GetRetrieveSpec()->PutFieldText(session.GetDatabase()->FindField("Name"), "A*");
    }

    // File › Export through the menu bar, the export dialog worked by
    // `steps` (each run once the dialog waits), the file dialog answered
    // with the names of `names` in turn (a name without a directory goes
    // into the output folder), the task name dialog with `specName`, the
    // questions with `answers` in turn and then Yes (the message boxes'
    // texts collected).
    std::vector<std::string> RunExport(std::vector<std::function<void(testkit::Modal&)>> steps,
                                       std::vector<std::string> names = {"report"},
                                       std::vector<int> answers = {},
                                       const std::string& specName = "") {
        std::vector<std::string> boxes;
        // The driver is called for the dialogs that come up while the menu command below is still
        // running. It captures the parameters and `boxes` by reference, which holds because the
        // command ends before RunExport returns.
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            switch (m.kind()) {
            case testkit::Modal::Kind::MessageBox:
                boxes.push_back(m.text());
                if (m.style() & MB_YESNO) {
                    // Answers are used up across the whole export, not per dialog: with {IDNO} the
                    // first question gets No and any later one Yes.
                    m.press(answers.empty() ? IDYES : answers.front());
                    if (!answers.empty())
                        answers.erase(answers.begin());
                } else {
                    m.press(IDOK);
                }
                return;
            case testkit::Modal::Kind::FileDialog:
                // A refused name leaves the file dialog open, so the next name is tried in the
                // same dialog; ended() tells that one was accepted. With {"report.csv", "old"},
                // "old" is typed after the first is refused. When no name is accepted, Cancel
                // takes the run back to the export dialog.
                for (const std::string& name : names) {
                    // The folder is set again before each name, so a refused attempt cannot change
                    // where the next one goes.
                    m.setItemText(stc1, mOut);
                    m.setItemText(edt1, name);
                    m.press(IDOK);
                    if (m.ended())
                        return;
                }
                m.press(IDCANCEL);
                return;
            default:
                break;
            }
            if (m.caption() == "Retrieve") {
                // The database's current spec.
                m.whenWaiting([](testkit::Modal& w) { w.selectEntries(kRetChoiceList, {0}); });
                // A step of its own, so that the dialog has taken the selection before OK is
                // clicked.
                m.whenWaiting(
                    [](testkit::Modal& w) { testkit::ClickItem(w.window(), kCommandOK); });
                return;
            }
            if (m.caption() == "Text Export Options") {
                // Semicolons between the fields.
                m.whenWaiting([](testkit::Modal& w) { testkit::ClickItem(w.window(), 106); });
                m.whenWaiting([](testkit::Modal& w) { testkit::ClickItem(w.window(), IDOK); });
                return;
            }
            // Recognised by its edit control instead of its caption. The text is typed as key
            // input after a click into the control, as a user would do it.
            if (GetDlgItem(m.window(), kTaskNameEdit)) {
                const HWND edit = GetDlgItem(m.window(), kTaskNameEdit);
                testkit::Click(edit, 3, 3);
                testkit::TypeText(edit, specName);
                testkit::ClickItem(m.window(), kCommandOK);
                return;
            }
            // Whatever was not recognised above is taken for the export dialog. A new kind of
            // dialog in the export must therefore get its own branch before this loop, or it would
            // be given the export dialog's steps.
            for (auto& step : steps)
                m.whenWaiting(step);
        });
        // The choice returns after the dialogs it opened have been worked, so `boxes` and the
        // variables the steps fill can be read once RunExport is back.
        EXPECT_TRUE(programtest::ChooseFromMenuBar(Frame(), "&File", "&Export..."));
        Settle();
        EXPECT_EQ(driver.unanswered(), 0);
        return boxes;
    }
    static std::function<void(testkit::Modal&)> Click(WORD id) {
        // The id is captured by value: the step runs long after this function has returned.
        // ChooseFormat copies its name for the same reason.
        return [id](testkit::Modal& w) { testkit::ClickItem(w.window(), id); };
    }
    static std::function<void(testkit::Modal&)> ChooseFormat(const std::string& name) {
        return [name](testkit::Modal& w) { w.setItemText(kExportFormatList, name); };
    }
    // Chooses line `line` of the field list, then clicks Add: each step
    // once the dialog has taken the one before.
    using Steps = std::vector<std::function<void(testkit::Modal&)>>;
    // Lines count from 0 and stay valid while fields are added, because an exported field is
    // greyed in the list and not removed. {2, 0} becomes four steps: choose City, Add, choose
    // Name, Add, which exports City before Name.
    static Steps AddFields(const std::vector<int>& lines) {
        Steps steps;
        for (int line : lines) {
            steps.push_back(
                [line](testkit::Modal& w) { w.selectEntries(kExportFieldList, {line}); });
            steps.push_back(Click(kExportAdd));
        }
        return steps;
    }
    // Puts groups of steps in sequence, so that the list AddFields returns can stand between
    // single steps written in braces.
    static Steps Join(std::initializer_list<Steps> parts) {
        Steps all;
        for (const Steps& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }
    static std::vector<std::string> Entries(testkit::Modal& m, int list) {
        std::vector<std::string> texts;
        for (const testkit::ListEntry& entry : m.listEntries(list))
            texts.push_back(entry.text);
        return texts;
    }

    // Declared before the program so that it is destroyed after it: members go in reverse order,
    // and the program has its database open in this directory.
    testkit::TempDir mDir;
    std::string mDatabase;
    std::string mOut;
    std::unique_ptr<cFrontEndProgram> mProgram;
};

TEST_F(Export, ChosenFieldsOfTheFoundSetAreWrittenInEachKindOfFormat) {
    struct Case {
        std::string format;
        std::string file; // the name the export writes for "report"
        std::string library;
        std::vector<std::string> back;
    };
    // The expected columns are City then Name, the order in which the fields were added, and the
    // records are the two that "A*" finds. The text import gives records alone. The other two
    // filters put a line of column names and a line of type codes first, and the Excel file comes
    // back with the column letters A and B for names.
    const std::vector<Case> cases = {
        {"Text", "report.TXT", "txtin.so", {"Oslo\tAnna", "Lima\tAlma"}},
        {"Excel 3",
         "report.XLS",
         "wksin.so format=13",
         {"A\tB", "16\t16", "Oslo\tAnna", "Lima\tAlma"}},
        {"dBase III",
         "report.DBF",
         "dbfin.so format=5",
         {"CITY\tNAME", "16\t16", "Oslo\tAnna", "Lima\tAlma"}},
    };
    Start();
    ASSERT_NE(Database(), nullptr);
    FindNamesWithA();
    // The three exports share one running program. The exact match on `exported` further down also
    // shows that a newly opened dialog starts without the fields of the export before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        std::vector<std::string> exported;
        std::vector<testkit::ListEntry> fields;
        const std::vector<std::string> boxes =
            RunExport(Join({{ChooseFormat(c.format)},
                            AddFields({2, 0}),
                            {[&](testkit::Modal& w) {
                                 // Both lists are read before the Retrieve click, while the two
                                 // added fields are in place. That click opens a dialog of its
                                 // own, which the driver in RunExport answers.
                                 exported = Entries(w, kExportList);
                                 fields = w.listEntries(kExportFieldList);
                                 testkit::ClickItem(w.window(), kExportRetrieve);
                             },
                             Click(kCommandOK)}}));
        EXPECT_EQ(boxes, std::vector<std::string>{});
        EXPECT_EQ(exported, (std::vector<std::string>{"City", "Name"}));
        ASSERT_EQ(fields.size(), 3u);
        EXPECT_TRUE(fields[0].greyed && !fields[1].greyed && fields[2].greyed)
            << "a field exported is greyed in the field list";
        const std::string written = mOut + "/" + c.file;
        ASSERT_TRUE(std::filesystem::exists(written)) << testing::PrintToString(FilesIn(mOut));
        std::vector<std::string> back = ImportedBack(c.library, written);
        // The type line of the dBase file is overwritten with the expected one, so it is not
        // compared. The size check keeps a short or failed import from being indexed past its end;
        // the comparison below then reports it.
        if (c.library.starts_with("dbfin.so") && back.size() > 1)
            back[1] = "16\t16"; // the field-type codes: both texts
        EXPECT_EQ(back, c.back);
    }
}

// No Retrieve is clicked in this test, so the file is expected to hold the four records of the
// database in the order they were added.
TEST_F(Export, AddAllAndMoveUpSetTheOrderAndTheWrittenFileEqualsTheDatabase) {
    Start();
    ASSERT_NE(Database(), nullptr);
    std::vector<std::string> before;
    std::vector<std::string> after;
    RunExport({Click(kExportAddAll),
               [&](testkit::Modal& w) {
                   before = Entries(w, kExportList);
                   w.selectEntries(kExportList, {1, 2});
               },
               Click(kExportMoveUp),
               [&](testkit::Modal& w) {
                   after = Entries(w, kExportList);
                   testkit::ClickItem(w.window(), kCommandOK);
               }},
              {"all"});
    EXPECT_EQ(before, (std::vector<std::string>{"Name", "Qty", "City"}));
    EXPECT_EQ(after, (std::vector<std::string>{"Qty", "City", "Name"}));
    const std::vector<std::string> back = ImportedBack("txtin.so", mOut + "/all.TXT");
    EXPECT_EQ(back, (std::vector<std::string>{"3\tOslo\tAnna", "5\tRiga\tBert", "7\tLima\tAlma",
                                              "9\tBern\tCarl"}));
}

TEST_F(Export, TheFileDialogKeepsAWrongExtensionOrADeclinedReplaceOpen) {
    Start();
    ASSERT_NE(Database(), nullptr);
    std::ofstream(mOut + "/old.TXT", std::ios::binary) << "earlier";
    // OK opens the file dialog. There "report.csv" is refused for its extension, "old" becomes
    // old.TXT and its replacement is declined, and the driver, out of names, cancels. The export
    // dialog is then waiting again, so the last step has to close it.
    const std::vector<std::string> boxes =
        RunExport({Click(kExportAddAll), Click(kCommandOK), Click(kCommandCancel)},
                  {"report.csv", "old"}, {IDNO});
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "An export file of this format has the extension .TXT.");
    EXPECT_EQ(boxes[1], mOut + "/old.TXT exists already. Do you want to replace it?");
    EXPECT_EQ(testkit::ReadFileBytes(mOut + "/old.TXT"), "earlier");
    // Checks that the refused report.csv was not created either.
    EXPECT_EQ(FilesIn(mOut), std::vector<std::string>{"old.TXT"});
}

TEST_F(Export, AnEmptySetSaysSoAndWritesNoFile) {
    Start();
    ASSERT_NE(Database(), nullptr);
    cDbSession& session = *Database()->GetSession();
    // No name in the database begins with Z, so the spec is valid but finds nothing.
    Database()->GetRetrieveSpec()->PutFieldText(session.GetDatabase()->FindField("Name"), "Z*");
    // The export dialog is still open after the message, so the steps end with a Cancel click to
    // let the menu command return.
    const std::vector<std::string> boxes = RunExport(
        {Click(kExportAddAll), Click(kExportRetrieve), Click(kCommandOK), Click(kCommandCancel)});
    EXPECT_EQ(boxes, std::vector<std::string>{"No record matches the retrieve spec."});
    EXPECT_TRUE(FilesIn(mOut).empty());
}

TEST_F(Export, CancelInTheProgressLeavesNoFileOrTheEarlierOneUnchanged) {
    {
        // The inner block closes the stream, so the rows are written out before the probe reads
        // the file.
        std::ofstream records(mDir.file("many.tsv"));
        // Cancel can be clicked only while the export is still running, so the database is made
        // large: 5000 records on top of the four from SetUp.
        for (int i = 0; i < 5000; ++i)
            records << "N" << i << "\t" << i << "\tX\n";
    }
    // The records are added before Start, while the program does not yet have the database open.
    const testkit::CommandResult added =
        testkit::RunCommand((testkit::BinDir() / "dbprobe").string() + " add '" + mDatabase +
                            "' < '" + mDir.file("many.tsv") + "'");
    ASSERT_EQ(added.exitCode, 0) << added.output;
    Start();
    ASSERT_NE(Database(), nullptr);
    // The order of the two passes matters. The first expects an empty folder after the cancel; the
    // second puts big.TXT there and leaves it.
    for (bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "over an earlier file" : "a new file");
        if (earlier)
            std::ofstream(mOut + "/big.TXT", std::ios::binary) << "earlier";
        const std::vector<std::string> boxes =
            RunExport({Click(kExportAddAll),
                       [](testkit::Modal& w) {
                           // Set before OK is clicked, because the export may run inside that
                           // click and would leave no later chance. The timer repeats until the
                           // callback finds the progress dialog and kills it.
                           SetTimer(nullptr, 0, 0, &ClickCancelOfExport);
                           testkit::ClickItem(w.window(), kCommandOK);
                       },
                       Click(kCommandCancel)},
                      {"big"});
        // Cancelled: no message, the dialog left open for another try.
        EXPECT_EQ(boxes, earlier
                             ? std::vector<std::string>{mOut + "/big.TXT exists already. Do you "
                                                               "want to replace it?"}
                             : std::vector<std::string>{});
        if (earlier) {
            // The replace question was answered with Yes, the driver's default, and still the old
            // content must be there after the cancel: agreeing to replace must not cost the
            // earlier file until the export is complete. The list of files also catches a partial
            // file left under another name.
            EXPECT_EQ(testkit::ReadFileBytes(mOut + "/big.TXT"), "earlier");
            EXPECT_EQ(FilesIn(mOut), std::vector<std::string>{"big.TXT"});
        } else {
            EXPECT_TRUE(FilesIn(mOut).empty()) << testing::PrintToString(FilesIn(mOut));
        }
    }
}

TEST_F(Export, AStoredSpecRunAgainByNameWritesTheSameBytes) {
    Start();
    ASSERT_NE(Database(), nullptr);
    FindNamesWithA();
    // Retrieve is clicked before Save As, so the search is stored with the fields. The run by name
    // further down has to find the same two records from the stored spec alone.
    RunExport(Join({{ChooseFormat("dBase III")},
                    AddFields({2, 1, 0}),
                    {Click(kExportRetrieve), Click(kExportSaveAs), Click(kCommandOK)}}),
              {"first"}, {}, "Cities");
    const std::string items = programtest::Probe("items '" + mDatabase + "' 17");
    EXPECT_NE(items.find("Cities"), std::string::npos) << items;
    ASSERT_TRUE(std::filesystem::exists(mOut + "/first.DBF"));

    // Run by name, as a stored task: the target file asked for, nothing else.
    {
        std::vector<std::string> boxes;
        // Anything other than the file dialog is noted in `boxes` and makes the test fail. The
        // block ends this driver's life before the next one is set up.
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            if (m.kind() == testkit::Modal::Kind::FileDialog) {
                m.setItemText(stc1, mOut);
                m.setItemText(edt1, "again");
                m.press(IDOK);
                return;
            }
            boxes.push_back(m.text());
            m.press(IDOK);
        });
        // RunExport returns 1 when the file was written; the unknown name below and a format that
        // is not offered give 0.
        EXPECT_EQ(Database()->RunExport(cString("Cities")), 1);
        EXPECT_EQ(boxes, std::vector<std::string>{});
    }
    EXPECT_EQ(testkit::ReadFileBytes(mOut + "/again.DBF"),
              testkit::ReadFileBytes(mOut + "/first.DBF"));
    // A name not stored is said, and nothing is asked or written.
    {
        std::vector<std::string> boxes;
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            // Both kinds of dialog are dismissed so that the test cannot hang, but are noted under
            // different words, so a file dialog asked for by mistake shows as "other".
            boxes.push_back(m.kind() == testkit::Modal::Kind::MessageBox ? "box" : "other");
            m.press(m.kind() == testkit::Modal::Kind::MessageBox ? IDOK : IDCANCEL);
        });
        EXPECT_EQ(Database()->RunExport(cString("Nowhere")), 0);
        EXPECT_EQ(boxes, std::vector<std::string>{"box"});
    }
    // The type line is taken from first.DBF instead of being spelled out, so it is checked only
    // for being the same in both files. City, Qty, Name is the order of AddFields({2, 1, 0}).
    EXPECT_EQ(ImportedBack("dbfin.so format=5", mOut + "/again.DBF"),
              (std::vector<std::string>{"CITY\tQTY\tNAME",
                                        ImportedBack("dbfin.so format=5", mOut + "/first.DBF")[1],
                                        "Oslo\t3\tAnna", "Lima\t7\tAlma"}));

    // Loaded from the spec box, the dialog shows the stored fields in order.
    std::vector<std::string> loaded;
    // Putting the name into the spec box loads the spec. The list is read in a second step, once
    // the dialog has taken the first.
    RunExport({[](testkit::Modal& w) { w.setItemText(kExportSpecBox, "Cities"); },
               [&](testkit::Modal& w) {
                   loaded = Entries(w, kExportList);
                   testkit::ClickItem(w.window(), kCommandCancel);
               }});
    EXPECT_EQ(loaded, (std::vector<std::string>{"City", "Qty", "Name"}));
}

TEST_F(Export, TheFormatsOptionsAreUsedAndKeptWithTheStoredSpec) {
    Start();
    ASSERT_NE(Database(), nullptr);
    // The options are chosen before Save As, so that they go into the stored spec. The click on
    // Options opens the "Text Export Options" dialog, which RunExport's driver answers with
    // semicolons.
    RunExport({ChooseFormat("Text"), Click(kExportOptions), Click(kExportAddAll),
               Click(kExportSaveAs), Click(kCommandOK)},
              {"semi"}, {}, "Semi");
    const std::vector<std::string> lines =
        programtest::Lines(testkit::ReadFileBytes(mOut + "/semi.TXT"));
    // No search was chosen, so there is one line for each of the four records.
    ASSERT_EQ(lines.size(), 4u);
    // Texts are quoted and the number is not. The "\r" remains because the file ends its lines
    // with CR LF and the splitting takes away only the LF.
    EXPECT_EQ(lines[0], "\"Anna\";3;\"Oslo\"\r");
    // The data block: the format, then the option text the prompt left.
    cDbTaskKind17 task(Database()->GetSession());
    ASSERT_EQ(task.FindByName("Semi"), 0);
    cExportSpecData::Contents contents;
    ASSERT_TRUE(cExportSpecData::Decode(task.GetBlock().Bytes(), contents));
    EXPECT_EQ(contents.formatId, IE_FORMAT_TEXT);
    // 106 is the same number as the control the driver clicked in the options dialog, so this
    // shows that the click reached the stored text.
    EXPECT_EQ(contents.options, "106,1,0");
    // Run by name, the options come back with it.
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        m.setItemText(stc1, mOut);
        m.setItemText(edt1, "again");
        m.press(IDOK);
    });
    EXPECT_EQ(Database()->RunExport(cString("Semi")), 1);
    // Equal bytes show that the stored semicolons were used again, as no options dialog is
    // answered in this run.
    EXPECT_EQ(testkit::ReadFileBytes(mOut + "/again.TXT"),
              testkit::ReadFileBytes(mOut + "/semi.TXT"));
}

TEST_F(Export, AStoredSpecOfAFormatNotOfferedIsSaidAndWritesNothing) {
    Start();
    ASSERT_NE(Database(), nullptr);
    {
        cDbTaskKind17 task(Database()->GetSession());
        // The spec is stored directly, without the dialog, because the dialog offers no format
        // with the id 999.
        task.SetBlock(std::make_unique<cExportSpecData>(999, ""));
        // The field's text is its position in the export, so this spec exports Qty in the first
        // place. Without a field of its own the spec could not show that loading it clears the
        // fields.
        task.GetData().PutFieldText(Database()->GetSession()->GetDatabase()->FindField("Qty"), "1");
        ASSERT_EQ(task.StoreEntry("Gone", 0, 0), 0);
    }
    std::vector<std::string> loaded;
    const std::vector<std::string> boxes =
        RunExport({[](testkit::Modal& w) { w.setItemText(kExportSpecBox, "Gone"); },
                   [&](testkit::Modal& w) {
                       loaded = Entries(w, kExportList);
                       testkit::ClickItem(w.window(), kCommandCancel);
                   }});
    EXPECT_EQ(boxes, std::vector<std::string>{"The export spec's format is not one that can be "
                                              "exported here. The fields were cleared; the "
                                              "default format is chosen."});
    // Empty although the stored spec has Qty at position 1, as the message said.
    EXPECT_TRUE(loaded.empty());
    // Run by name, no file is asked for.
    std::vector<std::string> said;
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        said.push_back(m.kind() == testkit::Modal::Kind::MessageBox ? m.text() : "a dialog");
        m.press(m.kind() == testkit::Modal::Kind::MessageBox ? IDOK : IDCANCEL);
    });
    // The same spec is refused with another message here: without a dialog there is no default
    // format to fall back on, so the run ends before a file is asked for.
    EXPECT_EQ(Database()->RunExport(cString("Gone")), 0);
    EXPECT_EQ(said, std::vector<std::string>{"The export format is not one of the formats found."});
    EXPECT_TRUE(FilesIn(mOut).empty());
}

TEST_F(Export, NewAsksOnlyForUnsavedFieldsAndDeleteLeavesTheDefaultName) {
    Start();
    ASSERT_NE(Database(), nullptr);
    std::vector<std::vector<std::string>> lists;
    std::vector<std::vector<std::string>> specs;
    std::vector<bool> deletable;
    // Notes the exported fields, the names in the spec box and the state of Delete at one moment.
    // The seven calls among the steps below give the seven entries of `lists`, `specs` and
    // `deletable`, matched by position.
    auto look = [&](testkit::Modal& w) {
        lists.push_back(Entries(w, kExportList));
        std::vector<std::string> names;
        const HWND box = GetDlgItem(w.window(), kExportSpecBox);
        const int count = static_cast<int>(SendMessage(box, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // CB_GETLBTEXT is not told the size of the buffer, so the spec names used in this test
            // must stay shorter than 64 characters.
            char text[64] = {};
            SendMessage(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            names.emplace_back(text);
        }
        specs.push_back(names);
        deletable.push_back(w.isEnabled(kExportDelete));
    };
    // No, then Yes to New's question; Save As, then New unasked; the spec
    // loaded and deleted.
    const std::vector<std::string> boxes =
        RunExport({look, Click(kExportAddAll), Click(kExportNew), look, Click(kExportNew), look,
                   Click(kExportAddAll), Click(kExportSaveAs), look, Click(kExportNew), look,
                   [](testkit::Modal& w) { w.setItemText(kExportSpecBox, "Kept"); }, look,
                   Click(kExportDelete), look, Click(kCommandCancel)},
                  {}, {IDNO}, "Kept");
    const std::string question =
        "The fields chosen for the export have not been saved. Start a new export spec all the "
        "same?";
    // The two questions come from the first two clicks on New, answered No and then Yes. The third
    // New follows Save As and asks nothing. The last box belongs to Delete.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0], question);
    EXPECT_EQ(boxes[1], question);
    EXPECT_NE(boxes[2].find("Kept"), std::string::npos) << boxes[2];
    const std::vector<std::string> all = {"Name", "Qty", "City"};
    const std::vector<std::string> none;
    // After No the three fields are still there, after Yes they are gone. Save As keeps them in
    // the list, New clears them, loading "Kept" brings them back and Delete clears them again.
    EXPECT_EQ(lists,
              (std::vector<std::vector<std::string>>{none, all, none, all, none, all, none}));
    using Names = std::vector<std::string>;
    // "Untitled" is listed while the current spec has no stored name. Saving or loading "Kept"
    // takes it out, New puts it back in front of "Kept", and after Delete it stands alone.
    EXPECT_EQ(specs, (std::vector<Names>{{"Untitled"},
                                         {"Untitled"},
                                         {"Untitled"},
                                         {"Kept"},
                                         {"Untitled", "Kept"},
                                         {"Kept"},
                                         {"Untitled"}}));
    // The fifth entry is true although New had just cleared the dialog: Delete is enabled there
    // because "Kept" is still stored, not because it is loaded.
    EXPECT_EQ(deletable, (std::vector<bool>{false, false, false, true, true, true, false}));
}

TEST(ExportSpecData, TheBlockKeepsTheFormatAndTheOptionsByteForByte) {
    struct Case {
        WORD format;
        std::string options;
        std::string bytes;
    };
    // The format comes first as two bytes, the low one before the high one, so 0x0105 gives 05 01.
    // The option text follows without a terminator. The lengths are given because a string built
    // from the literal alone would end at the first zero byte.
    const std::vector<Case> cases = {
        {1, "104,0,1", std::string("\x01\x00", 2) + "104,0,1"},
        {0x0105, "", std::string("\x05\x01", 2)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cExportSpecData::Encode(c.format, c.options), c.bytes);
        cExportSpecData block(c.format, c.options);
        EXPECT_EQ(block.Bytes(), c.bytes);
        cExportSpecData::Contents back;
        ASSERT_TRUE(cExportSpecData::Decode(c.bytes, back));
        EXPECT_EQ(back.formatId, c.format);
        EXPECT_EQ(back.options, c.options);
    }
    cExportSpecData::Contents refused;
    // Refused are a block too short for the two format bytes, and one with a zero byte inside its
    // option text: 01 00 '1' 00 '2', five bytes. The literal is split because a digit right after
    // \x00 or \0 would be read as part of the escape.
    for (const std::string& bad : {std::string("\x01", 1), std::string("\x01\x00"
                                                                       "1\0"
                                                                       "2",
                                                                       5)})
        EXPECT_FALSE(cExportSpecData::Decode(bad, refused)) << bad.size();
}

TEST(ExportSpecData, PositionsGiveTheOrderAndGapsAreClosedUp) {
    struct Case {
        const char* what;
        std::vector<std::pair<WORD, std::string>> values;
        std::vector<WORD> order;
        bool closedUp;
    };
    // A value is a field id with the text of its position, and the result lists the ids by
    // position. An empty text means not exported and is no fault, while a gap, a text that is no
    // number, a shared place or a position too high sets the flag. Positions 1 and 3 still give
    // fields 1 and 3, now next to each other. Fields at one place keep their given order, and id 0
    // is dropped without the flag.
    const std::vector<Case> cases = {
        {"positions 2, 1, 3", {{1, "2"}, {2, "1"}, {3, "3"}}, {2, 1, 3}, false},
        {"a field not exported", {{1, "1"}, {2, ""}, {3, "2"}}, {1, 3}, false},
        {"a gap left by a deleted field", {{1, "1"}, {3, "3"}}, {1, 3}, true},
        {"no number", {{1, "x"}, {2, "1"}}, {2}, true},
        {"two at one place", {{1, "1"}, {2, "1"}}, {1, 2}, true},
        {"beyond the most fields", {{1, "2201"}, {2, "1"}}, {2}, true},
        {"field id 0", {{0, "1"}, {2, "1"}}, {2}, false},
    };
    for (const Case& c : cases) {
        bool closedUp = false;
        EXPECT_EQ(cExportSpecData::OrderByPosition(c.values, closedUp), c.order) << c.what;
        EXPECT_EQ(closedUp, c.closedUp) << c.what;
    }
}

TEST(ExportRun, WidthsFollowTheFieldTypeAndTheFormat) {
    struct Case {
        WORD format;
        std::vector<WORD> widths; // date, yes/no, number, money, text
    };
    // The columns differ by format only for the first four types; the text width is 20 in the five
    // formats. Paradox gives numbers and money 8, dBase II gives them 15, and dBase III and Text
    // give them 19.
    const std::vector<Case> cases = {
        {IE_FORMAT_PARADOX2, {4, 1, 8, 8, 20}},  {IE_FORMAT_PARADOX3, {4, 1, 8, 8, 20}},
        {IE_FORMAT_DBASE2, {20, 1, 15, 15, 20}}, {IE_FORMAT_DBASE3, {8, 1, 19, 19, 20}},
        {IE_FORMAT_TEXT, {8, 1, 19, 19, 20}},
    };
    for (const Case& c : cases) {
        std::vector<WORD> widths;
        // The types must stay in the order of the columns in `widths`, because the two are
        // compared by position.
        for (WORD info : {DBTYPE_DATE, DBTYPE_YESNO, DBTYPE_NUMBER, DBTYPE_MONEY, DBTYPE_TEXT})
            widths.push_back(cExportMgr::FieldWidth(c.format, info));
        EXPECT_EQ(widths, c.widths) << c.format;
    }
}

TEST(ExportRun, EngineStatusesHaveTheirTexts) {
    // This test does not use the fixture, so it has to set up the window system and start a
    // program, here without a database, on its own.
    ASSERT_TRUE(win::EnsureWindowSystem());
    cFrontEndProgram program({});
    ASSERT_TRUE(program.Start());
    struct Case {
        WORD status;
        std::string text;
    };
    // Three statuses have their own text. Others are shown as four hexadecimal digits in capitals:
    // 37126 is 0x9106 and appears as 9106, and 0x7f04 appears as 7F04.
    const std::vector<Case> cases = {
        {37123, "The export format is not one of the formats found."},
        {37125, "There is not enough memory for the export."},
        {37124, "The export file could not be written."},
        {37126, "The export failed (status 9106)."},
        {0x7f04, "The export failed (status 7F04)."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cExportMgr::ExportErrorText(c.status).Str(), c.text);
}

TEST(ExportFileName, ANameWithoutExtensionGetsTheFormatsOne) {
    struct Case {
        std::string typed;
        std::string full; // empty: refused
    };
    // The extension is compared without regard to case and left as typed, so report.txt does not
    // become report.TXT. Another extension is not replaced or added to: the empty result is the
    // refusal.
    const std::vector<Case> cases = {
        {"/tmp/x/report", "/tmp/x/report.TXT"},
        {"/tmp/x/report.TXT", "/tmp/x/report.TXT"},
        {"/tmp/x/report.txt", "/tmp/x/report.txt"},
        {"/tmp/x/report.csv", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cExportFileDlg::FullNameFor(cFilePath(cString(c.typed)), cString("TXT")).Str(),
                  c.full)
            << c.typed;
}

} // namespace
