// The document bases: the menu-state protocol with a model menu table, the
// owner chain, the print information, bounded retries and render requests.
#include "shell/docs/tests/doc_model.h"

#include "shell/app/main_frame.h"
#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"
#include "shell/docs/print_hooks.h"
#include "shell/docs/render_file_grant.h"
#include "shell/menus/menu_table.h"
#include "shell/menus/tests/menu_dump.h"

#include "controls/lists/owner_draw_object.h"

#include "platform/ostrel/coded_exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/planted_links.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using menutest::Definition;

namespace {

// Gives each test its own application and model database, torn down in the reverse order of
// construction, because the application was handed a plain pointer to the resources and the
// database one to the application.
class DocTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here skips the test body, but TearDown still runs; it copes with a
        // half-built fixture because resetting an empty pointer does nothing.
        ASSERT_TRUE(win::EnsureWindowSystem());
        mResources = std::make_unique<cResourceModule>(cString("ZVWinRes.dll"));
        mApp = std::make_unique<cVantorApp>(nullptr, mResources.get());
        mApp->InitInstance();
        ASSERT_NE(mApp->GetMainFrame(), nullptr);
        mDatabase = std::make_unique<doctest::ModelDatabase>(mApp.get());
    }
    void TearDown() override {
        mDatabase.reset();
        mApp.reset();
        mResources.reset();
    }
    std::unique_ptr<cResourceModule> mResources;
    std::unique_ptr<cVantorApp> mApp;
    std::unique_ptr<doctest::ModelDatabase> mDatabase;
};

// Counts the error boxes the reporter shows, answering each with OK.
struct BoxCounter {
    // The driver answers boxes only while the counter lives, so a test must create the counter
    // before the call that is expected to report errors.
    testkit::ModalDriver driver{[](testkit::Modal& box) { box.press(IDOK); }};
    int boxes() const { return driver.count(); }
};

} // namespace

// Follows the states of seven entries in four groups. The two entries of group 0x4000 must end at
// 0 and the other five at 1, whether the top-level view sets the states or a document nested two
// levels below it does.
TEST_F(DocTest, MenuStatesStartFromZeroAndViewsSwitchTheirGroupsOn) {
    cMenuTable table(nullptr, nullptr, cString("vantor.mnu"), 10000);
    table.LoadDefinition(Definition({
        {1, 0x2000, 0x50, 0, 0, "&File"},
        {2, 0x2000, 0x2010, 0, VK_F2, "Pre&view"},
        {2, 0x2100, 0x2101, 0, 0, "Other"},
        {1, 0x3200, 0x51, 0, 0, "&Edit"},
        {2, 0x3200, 0x3201, 0, 0, "Cut"},
        {1, 0x4000, 0x52, 0, 0, "&Mode"},
        {2, 0x4000, 0x4001, 0, 0, "Browse"},
    }));
    doctest::ModelView view(mDatabase.get());
    // A sub-document two levels down reaches the top-level document's states.
    doctest::ModelView sub(&view, cVantorDoc::NoDatabase{});
    doctest::ModelView subSub(&sub, cVantorDoc::NoDatabase{});
    EXPECT_EQ(subSub.GetDatabase(), mDatabase.get());
    EXPECT_EQ(subSub.GetParentDoc(), &sub);
    EXPECT_EQ(view.GetParentDoc(), nullptr);

    // The second field of a definition row is the group that the loop compares, so a heading and
    // its commands switch together: both &Mode and Browse stay at 0.
    view.SetMenuStates(&table);
    for (std::size_t i = 0; i < table.EntryCount(); ++i) {
        const cMenuEntry& entry = table.EntryAt(i);
        EXPECT_EQ(entry.state, entry.group == 0x4000 ? 0 : 1) << i;
    }
    // The mode group comes only from a mode's own class; the top-level
    // document turns it off again when a sub-document sets the states.
    table.SetStateByGroup(0x4000, 1);
    subSub.SetMenuStates(&table);
    for (std::size_t i = 0; i < table.EntryCount(); ++i) {
        const cMenuEntry& entry = table.EntryAt(i);
        EXPECT_EQ(entry.state, entry.group == 0x4000 ? 0 : 1) << i;
    }
}

// Each print command must run exactly one action through the hook and answer 1, while a command
// the view does not know must reach the database document instead of the hook.
TEST_F(DocTest, DoCommandRunsThePrintOperationsAndPassesTheRest) {
    std::vector<std::pair<PrintAction, WORD>> runs;
    cPrintHooks hooks;
    // Packs both flags into one word, the first in the high byte, so that one comparison checks
    // them: Print with 1 and 1 gives 0x0101, and the other actions give 0.
    hooks.run = [&](cVantorDoc&, PrintAction action, WORD flag1, WORD flag2) {
        runs.push_back({action, static_cast<WORD>(flag1 << 8 | flag2)});
    };
    mApp->GetRegistry().SetPrintHooks(hooks);
    doctest::ModelView view(mDatabase.get());
    const struct {
        WORD command;
        PrintAction action;
        WORD flags;
    } cases[] = {{0x2010, PrintAction::Preview, 0},
                 {0x2011, PrintAction::PageSetup, 0},
                 {0x2012, PrintAction::Print, 0x0101},
                 {0x2013, PrintAction::PrinterSetup, 0}};
    for (const auto& c : cases) {
        runs.clear();
        EXPECT_EQ(view.DoCommand(c.command, 0, 0, 1), 1);
        ASSERT_EQ(runs.size(), 1u) << c.command;
        EXPECT_EQ(runs[0].first, c.action);
        EXPECT_EQ(runs[0].second, c.flags);
    }
    runs.clear();
    // A command number that matches none of the four cases: the hook must stay silent, and the
    // model database's record of commands shows where it went.
    view.DoCommand(0x6789, 0, 0, 1);
    EXPECT_TRUE(runs.empty());
    // Unhandled: it went up to the database document.
    EXPECT_EQ(mDatabase->commands.back(), 0x6789);
}

// With no hooks set, a print command still counts as handled: it answers 1 after showing its
// message, and the accessors answer null rather than fail.
TEST_F(DocTest, WithoutPrintHooksEveryPrintCommandSaysPrintingIsNotAvailable) {
    doctest::ModelView view(mDatabase.get());
    std::vector<std::string> said;
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            said.push_back(m.text());
            m.press(IDOK);
        });
        for (WORD command : {0x2010, 0x2011, 0x2012, 0x2013})
            EXPECT_EQ(view.DoCommand(command, 0, 0, 0), 1) << command;
    }
    // Four commands must give four boxes with the same text, so a command that stays silent or
    // speaks twice fails here.
    EXPECT_EQ(said, std::vector<std::string>(4, "Printing is not available in this version yet."));
    EXPECT_EQ(view.GetPrintInfo(), nullptr);
    EXPECT_EQ(view.GetPrinterInfo(), nullptr);
    EXPECT_FALSE(view.OwnsPrintInfo());
}

TEST_F(DocTest, TheScriptMenuBuilderPutsItsCommandsInTheTableAsTheStatesAreSet) {
    cMenuTable table(nullptr, nullptr, cString("vantor.mnu"), 10000);
    table.LoadDefinition(Definition({
        {1, 0x2000, 0x50, 0, 0, "&File"},
        {2, 0x2000, kCmdFirstScript, 0, 0, "Script 1"},
        {2, 0x2000, kCmdFirstScript + 1, 0, 0, "Script 2"},
    }));
    // FindEntry's answer is used without a check, so this may be asked only for commands that the
    // definition above contains.
    const auto stateOf = [&table](WORD command) { return table.FindEntry(command)->state; };
    doctest::ModelView view(mDatabase.get());
    // None registered: no script commands show.
    view.SetMenuStates(&table);
    // The entries belong to group 0x2000, yet they are expected at 0: unlike ordinary commands,
    // script commands need more than their group being switched on.
    EXPECT_EQ(stateOf(kCmdFirstScript), 0);
    EXPECT_EQ(stateOf(kCmdFirstScript + 1), 0);

    // The builder gets the view's database, session and table, and what it
    // switches on stays on.
    std::vector<cDatabaseDocBase*> databases;
    // The builder switches on only the first of the two script commands, so the checks below can
    // tell its own work from a change to the whole group.
    mApp->GetRegistry().SetScriptMenuBuilder(
        [&](cDatabaseDocBase* database, cDbAppSession* session, cMenuTable& built) {
            databases.push_back(database);
            EXPECT_EQ(session, view.GetContext());
            EXPECT_EQ(&built, &table);
            built.SetStateByCommand(kCmdFirstScript, 1);
        });
    view.SetMenuStates(&table);
    // One call to SetMenuStates must call the builder exactly once; a second call would add
    // another pointer to the list.
    EXPECT_EQ(databases, (std::vector<cDatabaseDocBase*>{mDatabase.get()}));
    EXPECT_EQ(stateOf(kCmdFirstScript), 1);
    EXPECT_EQ(stateOf(kCmdFirstScript + 1), 0);
    // The builder refers to this test's local variables, so it is taken out before they go out of
    // scope.
    mApp->GetRegistry().SetScriptMenuBuilder(nullptr);
}

// Checks both ends of making a print information: a success is kept and reused, and a factory that
// keeps failing is tried a fixed number of times and then given up.
TEST_F(DocTest, PrintInfoIsMadeOnceAndAPersistentFailureIsGivenUp) {
    int made = 0;
    cPrintHooks hooks;
    hooks.makePrintInfo = [&] {
        ++made;
        return std::make_unique<cObject>();
    };
    mApp->GetRegistry().SetPrintHooks(hooks);
    doctest::ModelView view(mDatabase.get());
    // The second request must return the same object with the count still at 1, which shows that
    // the view keeps what it made instead of asking the factory again.
    cObject* first = view.GetPrintInfo();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(view.GetPrintInfo(), first);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(view.OwnsPrintInfo());

    // Swaps in a factory that counts the call before it throws, so failed attempts are counted as
    // well.
    hooks.makePrintInfo = [&]() -> std::unique_ptr<cObject> {
        ++made;
        throw cCodedException(512, 1, "no memory");
    };
    mApp->GetRegistry().SetPrintHooks(hooks);
    made = 0;
    // Each failed attempt shows an error box, so the counter has to be in place before the
    // request. A fresh view is used because the first one already holds its print information.
    BoxCounter counter;
    doctest::ModelView failing(mDatabase.get());
    EXPECT_EQ(failing.GetPrintInfo(), nullptr);
    // Calls and boxes must both equal the limit: one report for each attempt, and no further
    // attempt after the last report.
    EXPECT_EQ(made, cVantorDoc::kConstructionAttempts);
    EXPECT_EQ(counter.boxes(), cVantorDoc::kConstructionAttempts);
    EXPECT_FALSE(failing.OwnsPrintInfo());
}

// The number of boxes equals the number of failed attempts. With 2 failures the third attempt
// makes the window after two reports, so the limit must be at least 3; 100 failures go beyond it,
// and the answer is null.
TEST_F(DocTest, OpenViewRetriesABoundedNumberOfTimes) {
    const struct {
        int failures;
        bool made;
        int reports;
    } cases[] = {{0, true, 0}, {2, true, 2}, {100, false, cVantorDoc::kConstructionAttempts}};
    for (const auto& c : cases) {
        BoxCounter counter;
        doctest::ModelView view(mDatabase.get());
        view.parent = mApp->GetMainFrame();
        view.failures = c.failures;
        cVisual* made = view.OpenView(0, 0, 1);
        EXPECT_EQ(made != nullptr, c.made) << c.failures;
        EXPECT_EQ(counter.boxes(), c.reports) << c.failures;
        // Bounds the attempts themselves, not just the reports, so a retry that shows no box would
        // still be noticed.
        EXPECT_LE(view.created, cVantorDoc::kConstructionAttempts);
        if (made) {
            EXPECT_TRUE(made->IsVisible());
        }
    }
}

namespace {

// A view document holding changes, which remembers what closing did to them.
class ChangedView : public doctest::ModelView {
public:
    using ModelView::ModelView;
    // Close learns from this whether there is anything to ask about; SaveChanges clears it only
    // when the save works, and DiscardChanges clears it in any case.
    bool HoldsChanges() const override { return changed; }
    // The attempt is counted even when it fails, and the changes then stay, so a test can tell a
    // failed save from one that was not tried.
    bool SaveChanges() override {
        ++saves;
        if (saveWorks)
            changed = false;
        return saveWorks;
    }
    void DiscardChanges() override {
        ++discards;
        changed = false;
    }
    bool changed = true;
    bool saveWorks = true;
    int saves = 0;
    int discards = 0;
};

} // namespace

// Walks through the ways a close can end. The question comes only when the second argument of
// Close is 1 and there are changes; Yes then depends on the save, No discards, and Cancel touches
// nothing. With Yes and a failing save, the table expects one save, no discard and an answer of 0.
TEST_F(DocTest, CloseAsksToSaveOrDiscardTheChangesOnlyWhenAskedAndThereAreSome) {
    const struct {
        const char* what;
        bool changed;
        WORD ask;
        int answer; // 0: no question expected
        bool saveWorks;
        WORD closed;
        int saves, discards;
    } cases[] = {
        {"without asking nothing is asked", true, 0, 0, true, 1, 0, 0},
        {"without changes nothing is asked", false, 1, 0, true, 1, 0, 0},
        {"Yes saves them and closes", true, 1, IDYES, true, 1, 1, 0},
        {"Yes with a save that fails keeps it open", true, 1, IDYES, false, 0, 1, 0},
        {"No drops them and closes", true, 1, IDNO, true, 1, 0, 1},
        {"Cancel keeps it open with its changes", true, 1, IDCANCEL, true, 0, 0, 0},
    };
    for (const auto& c : cases) {
        ChangedView view(mDatabase.get());
        view.changed = c.changed;
        view.saveWorks = c.saveWorks;
        std::vector<std::string> asked;
        {
            testkit::ModalDriver driver([&](testkit::Modal& m) {
                asked.push_back(m.text());
                // The low four bits of a message box style hold its set of buttons; masking them
                // lets the icon and default button vary without failing the test.
                EXPECT_EQ(m.style() & 0x0F, static_cast<UINT>(MB_YESNOCANCEL)) << c.what;
                m.press(c.answer);
            });
            EXPECT_EQ(view.Close(1, c.ask), c.closed) << c.what;
        }
        // An answer of 0 in the table means no box may appear, so the list of texts must be empty;
        // otherwise exactly one question is expected.
        if (c.answer)
            EXPECT_EQ(asked, (std::vector<std::string>{"Save the changes?"})) << c.what;
        else
            EXPECT_TRUE(asked.empty()) << c.what;
        EXPECT_EQ(view.saves, c.saves) << c.what;
        EXPECT_EQ(view.discards, c.discards) << c.what;
    }
}

// The view has to go while the database is still alive, since its destruction must clear the
// database's active view. The count of 1 also catches a notice that is sent twice.
TEST_F(DocTest, DestroyedViewDocumentIsForgottenByItsDatabase) {
    auto view = std::make_unique<doctest::ModelView>(mDatabase.get());
    mDatabase->activeView = view.get();
    view.reset();
    EXPECT_EQ(mDatabase->activeView, nullptr);
    EXPECT_EQ(mDatabase->forgotten, 1);
}

// Pins the answers of the base class for a view that overrides none of them; a layout shows these,
// so changing a default changes what is displayed.
TEST_F(DocTest, FieldDefaultsAreWhatALayoutShowsWithoutBetterAnswers) {
    doctest::ModelView view(mDatabase.get());
    cString text;
    // The answer is 0 even though the text is filled in, so a caller cannot take 0 to mean that
    // the text was left alone.
    EXPECT_EQ(view.GetFieldValueTextFor(3, nullptr, text), 0);
    EXPECT_EQ(std::string(text.View()), "Test Values");
    view.GetFieldLabelText(3, text);
    EXPECT_EQ(std::string(text.View()), "Label 3");
    EXPECT_EQ(view.GetFieldKind(7), 1);
    EXPECT_EQ(view.GetFieldKind(3), 2);
    view.GetDocName(text);
    EXPECT_EQ(std::string(text.View()), "Override GetDocName and my name will appear!");
    EXPECT_EQ(view.GetPageNumber(), 1);
    EXPECT_EQ(view.GetFieldDisplayMode(), 0) << "names, as a designer shows them";
    // The outline mode is not a fixed default but follows the view flag, which is why it is
    // checked again after the flag changes to 3.
    EXPECT_EQ(view.GetFieldOutlineMode(), view.GetViewFlag());
    view.SetViewFlag(3);
    EXPECT_EQ(view.GetFieldOutlineMode(), 3);
    EXPECT_EQ(view.GetFieldPicture(7), nullptr);
    EXPECT_EQ(view.GetToolPaneId(), 700);
    // The name entry of a document with no form: an empty text of its own.
    std::unique_ptr<cOwnerDrawStrObject> name = view.CreateNameItem();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetText().Str(), "");
    // Masks out the one flag of interest, so other flags on the item do not matter here.
    EXPECT_EQ(name->GetFlags() & cOwnerDrawStrObject::kOwnCopy, cOwnerDrawStrObject::kOwnCopy);
    EXPECT_EQ(name->GetEnabled(), 1);
}

TEST_F(DocTest, TodaysDateAndTheTimeFollowTheInternationalSettings) {
    doctest::ModelView view(mDatabase.get());
    // Both settings must be written before the texts are asked for; they fix the format that the
    // stamps below are compared with.
    WriteProfileString("intl", "sShortDate", "yyyy-MM-dd");
    WriteProfileString("intl", "iTime", "1");
    // Read around the call, so that a day or second passing in between is
    // seen on one side of it; by the clock the program reads (std::time may
    // lag it by a tick and so name the second before).
    auto stamp = [](const char* format) {
        timespec clock{};
        clock_gettime(CLOCK_REALTIME, &clock);
        const std::time_t now = clock.tv_sec;
        std::tm local{};
        localtime_r(&now, &local);
        char text[32];
        std::strftime(text, sizeof text, format, &local);
        return std::string(text);
    };
    const std::string dayBefore = stamp("%Y-%m-%d");
    cString date;
    view.GetDateText(date);
    EXPECT_TRUE(date.Str() == dayBefore || date.Str() == stamp("%Y-%m-%d")) << date.Str();
    const std::string before = stamp("%H:%M:%S");
    cString time;
    view.GetTimeText(time);
    const std::string after = stamp("%H:%M:%S");
    // 24 hours without a leading zero for the hour.
    const std::string shown = time.Str().size() == 7 ? "0" + time.Str() : time.Str();
    EXPECT_TRUE(shown >= before && shown <= after) << time.Str();
    // A null value removes the entry, so the formats chosen here do not carry over into later
    // tests.
    WriteProfileString("intl", "sShortDate", nullptr);
    WriteProfileString("intl", "iTime", nullptr);
}

// ---- render requests -------------------------------------------------------

namespace {

// Owns a zero-filled, movable memory block for a render request and frees it at the end of its
// scope, so the handle must not be used after that. The zero fill lets a test see whether a
// refused request wrote anything.
class GlobalBlock {
public:
    explicit GlobalBlock(DWORD size) : mHandle(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size)) {}
    ~GlobalBlock() { GlobalFree(mHandle); }
    HGLOBAL Get() const { return mHandle; }
    // A movable block has an address only while it is locked, so the bytes are copied out between
    // lock and unlock. The whole block is taken, including zeros inside it.
    std::string Bytes() {
        const DWORD size = GlobalSize(mHandle);
        auto* p = static_cast<const char*>(GlobalLock(mHandle));
        std::string out(p, size);
        GlobalUnlock(mHandle);
        return out;
    }
    // Copies without comparing sizes: the caller must have made the block at least as long as the
    // bytes. No closing zero is added.
    void Put(std::string_view bytes) {
        auto* p = static_cast<char*>(GlobalLock(mHandle));
        std::memcpy(p, bytes.data(), bytes.size());
        GlobalUnlock(mHandle);
    }

private:
    HGLOBAL mHandle;
};

// A record set held in memory, with three fields whose ids are 10, 11 and 12. The position moves
// on with each record read, and the count of rewinds shows whether a pass was closed properly.
class ModelRecords : public cRecordTextSource {
public:
    WORD GetFieldCount() override { return 3; }
    WORD GetFieldId(WORD index) override { return static_cast<WORD>(10 + index); }
    bool NextRecord(const std::vector<WORD>& ids, std::vector<std::string>& texts) override {
        if (position >= rows.size())
            return false;
        // The ids differ from the indexes on purpose of the check: a writer that passed 0, 1 and 2
        // instead of the ids would fail here.
        EXPECT_EQ(ids, (std::vector<WORD>{10, 11, 12}));
        texts = rows[position++];
        return true;
    }
    void Rewind() override {
        position = 0;
        ++rewinds;
    }
    std::vector<std::vector<std::string>> rows;
    std::size_t position = 0;
    int rewinds = 0;
};

} // namespace

// The three texts need 11 bytes with their closing zeros: 6 for Ready, 3 for F2 and 2 for X. So 10
// bytes are refused, 11 are just enough, and 32 leave room to spare.
TEST_F(DocTest, StatusTextsRenderOnlyIntoABlockLargeEnough) {
    mApp->GetStatusBar()->SetMessage(cString("Ready"));
    mApp->GetStatusBar()->SetField2(cString("F2"));
    mApp->GetStatusBar()->SetField3(cString("X"));
    doctest::ModelView view(mDatabase.get());
    // The length is given because the text contains zeros; without it the string would end after
    // Ready.
    const std::string expected("Ready\0F2\0X\0", 11);
    const struct {
        DWORD size;
        WORD answer;
    } cases[] = {{10, 0}, {11, 1}, {32, 1}};
    for (const auto& c : cases) {
        GlobalBlock block(c.size);
        // The request is stored in the view first and the command then acts on it, so the order of
        // these two calls matters.
        view.SetRenderRequest(kRenderStatusTexts, block.Get());
        EXPECT_EQ(view.DoCommand(kCmdRenderData, 0, 0, 1), c.answer) << c.size;
        const std::string bytes = block.Bytes();
        if (c.answer)
            EXPECT_EQ(bytes.substr(0, expected.size()), expected);
        else
            EXPECT_EQ(bytes, std::string(bytes.size(), '\0')) << "a refused block is left alone";
    }
    GlobalBlock block(16);
    // The block would be large enough for the texts, so the 0 comes from the kind, which this view
    // does not render.
    EXPECT_EQ(view.RenderData(2, block.Get()), 0);
}

// Checks the exact bytes of the file: each field is quoted even when empty, a quote inside a field
// is doubled, a comma inside quotes stays as it is, and each record ends with a carriage return
// and line feed.
TEST_F(DocTest, RecordSetTextQuotesFieldsOneRecordALine) {
    testkit::TempDir dir;
    ModelRecords records;
    records.rows = {{"A", "B", "C"}, {"say \"hi\"", "", "x,y"}};
    mDatabase->records = &records;
    doctest::ModelView view(mDatabase.get());
    const std::string path = dir.file("records.txt");
    GlobalBlock block(static_cast<DWORD>(path.size() + 1));
    // The view takes from the text's own buffer one byte more than its length, so that the closing
    // zero, which marks the end of the name, goes into the block.
    block.Put(std::string_view(path.c_str(), path.size() + 1));

    GrantRenderFile(cString(path));
    EXPECT_EQ(view.RenderData(kRenderRecordSetText, block.Get()), 1);
    EXPECT_EQ(testkit::ReadFileBytes(path),
              "\"A\",\"B\",\"C\"\r\n\"say \"\"hi\"\"\",\"\",\"x,y\"\r\n");
    EXPECT_EQ(records.rewinds, 1);

    // Over a set with no further record: no field, and the set is rewound.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    records.rows.clear();
    records.position = 0;
    GrantRenderFile(cString(path));
    // An empty set still counts as success and replaces the earlier content with an empty file.
    EXPECT_EQ(view.RenderData(kRenderRecordSetText, block.Get()), 1);
    EXPECT_EQ(testkit::ReadFileBytes(path), "");
    EXPECT_EQ(records.rewinds, 2);
}

// Follows one name through cancel, another choice, a grant made beforehand and a malformed block.
// The same block is reused, so what differs between the steps is the permission and the user's
// answer.
TEST_F(DocTest, RecordSetTextWritesOnlyAFileTheUserConfirmed) {
    testkit::TempDir dir;
    ModelRecords records;
    records.rows = {{"A", "B", "C"}};
    mDatabase->records = &records;
    doctest::ModelView view(mDatabase.get());
    const std::string path = dir.file("records.txt");
    GlobalBlock block(static_cast<DWORD>(path.size() + 1));
    block.Put(std::string_view(path.c_str(), path.size() + 1));

    // A name not granted brings the save dialog, proposing it: Cancel
    // writes nothing.
    std::vector<std::string> proposed;
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            ASSERT_EQ(m.kind(), testkit::Modal::Kind::FileDialog);
            proposed.push_back(m.itemText(edt1));
            m.press(IDCANCEL);
        });
        EXPECT_EQ(view.RenderData(kRenderRecordSetText, block.Get()), 0);
    }
    // The block holds the full path, but the dialog's edit field shows only the name within the
    // folder.
    EXPECT_EQ(proposed, (std::vector<std::string>{"records.txt"}));
    EXPECT_FALSE(std::filesystem::exists(path));

    // The user may confirm another name: the file confirmed is written, the
    // one asked for is not.
    const std::string chosen = dir.file("chosen.txt");
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            m.setItemText(edt1, chosen);
            m.press(IDOK);
        });
        EXPECT_EQ(view.RenderData(kRenderRecordSetText, block.Get()), 1);
    }
    EXPECT_EQ(testkit::ReadFileBytes(chosen), "\"A\",\"B\",\"C\"\r\n");
    EXPECT_FALSE(std::filesystem::exists(path));

    // A permission given before serves one request, without a dialog.
    int dialogs = 0;
    {
        // This driver would cancel a dialog, so an answer of 1 with a count of 0 proves that the
        // grant alone was enough.
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            ++dialogs;
            m.press(IDCANCEL);
        });
        GrantRenderFile(cString(path));
        EXPECT_EQ(view.RenderData(kRenderRecordSetText, block.Get()), 1);
        EXPECT_EQ(dialogs, 0);
        // Removes the file the granted request wrote, so the check after this block shows that the
        // second request wrote nothing.
        std::filesystem::remove(path);
        EXPECT_EQ(view.RenderData(kRenderRecordSetText, block.Get()), 0);
        EXPECT_EQ(dialogs, 1) << "the permission was spent: the user is asked again";
    }
    EXPECT_FALSE(std::filesystem::exists(path));

    // A name that does not end inside its block is refused, nothing asked.
    GlobalBlock unterminated(static_cast<DWORD>(path.size()));
    unterminated.Put(path);
    // The path is granted, so the refusal can only come from the missing zero and not from a
    // missing permission.
    GrantRenderFile(cString(path));
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            ++dialogs;
            m.press(IDCANCEL);
        });
        EXPECT_EQ(view.RenderData(kRenderRecordSetText, unterminated.Get()), 0);
    }
    // Still 1 from the step before: the malformed name brought up no dialog.
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(std::filesystem::exists(path));
    // The refused request left this grant unspent, and the list outlives the test, so it is taken
    // back here.
    ConsumeRenderFileGrant(cString(path));
}

// Handles 0x0004 and 0x10004 share the low word 0x0004, so the low word alone cannot tell them
// apart; the bits above it must travel too. The last case puts a kind with all its bits set beside
// a handle wider than 32 bits, where either could spill into the other.
TEST_F(DocTest, ARenderRequestCarriesItsKindAndAHandleOfAnyWidth) {
    const struct {
        WORD kind;
        std::uintptr_t handle;
    } cases[] = {{1, 0x0004}, {3, 0xFFF4}, {8, 0x10004}, {0xFFFF, 0x7FFFFFFF4}};
    for (const auto& c : cases) {
        const HGLOBAL sent = reinterpret_cast<HGLOBAL>(c.handle);
        const LPARAM request = MakeRenderRequest(c.kind, sent);
        // The kind stands in the high word, the handle's low word in the low.
        EXPECT_EQ(HIWORD(request), c.kind) << c.handle;
        EXPECT_EQ(LOWORD(request), c.handle & 0xFFFF) << c.handle;
        WORD kind = 0;
        HGLOBAL block = nullptr;
        ReadRenderRequest(request, kind, block);
        EXPECT_EQ(kind, c.kind) << c.handle;
        EXPECT_EQ(block, sent) << c.handle;
    }
}

// The folder in the path does not exist. The writer must answer false and must not create the
// folder or leave anything else behind, hence the check that the directory is still empty.
TEST_F(DocTest, RecordSetTextAnswersFailureWhenTheFileCannotBeWritten) {
    testkit::TempDir dir;
    ModelRecords records;
    records.rows = {{"A", "B", "C"}};
    const std::string path = (dir.path() / "missing" / "records.txt").string();
    EXPECT_FALSE(cVantorViewDoc::WriteRecordSetText(records, cString(path)));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The records go to the name the user confirmed and nowhere else: in a
// folder everyone may write to with the sticky bit (as /tmp), a link another
// user put at the name is refused, and what it names stays as it was; the
// user's own link is replaced by the file; an earlier file is replaced by
// the new read-only one.
TEST_F(DocTest, RecordSetTextNeverWritesThroughALinkPlantedAtItsName) {
    namespace fs = std::filesystem;
    testkit::TempDir dir;
    ModelRecords records;
    records.rows = {{"A", "B", "C"}};
    const std::string written = "\"A\",\"B\",\"C\"\r\n";
    const fs::path shared = dir.path() / "shared";
    ASSERT_TRUE(testkit::MakeSharedFolder(shared));
    // Lies outside the shared folder and is what both links point to; if a write followed a link,
    // this content would change.
    const std::string victim = dir.write("victim.txt", "secret");
    struct Case {
        const char* name;
        std::string target;
        bool written;
    };
    std::vector<Case> cases = {
        {"an earlier file", dir.write("shared/earlier.txt", "old"), true},
        {"the user's own link", (shared / "mine.txt").string(), true},
    };
    fs::create_symlink(victim, shared / "mine.txt");
    // The third case needs a link owned by another user. Where that cannot be set up it is left
    // out, and the first two cases still run.
    if (testkit::MayPlantLinks("the refusal of another user's link")) {
        const fs::path planted = shared / "planted.txt";
        ASSERT_TRUE(testkit::PlantLink(victim, planted));
        cases.push_back({"another user's link", planted.string(), false});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one record set, so each must start at the first record, however far the
        // case before it read.
        records.position = 0;
        EXPECT_EQ(cVantorViewDoc::WriteRecordSetText(records, cString(c.target)), c.written);
        // A successful write must leave a real file at the name, even where a link stood before; a
        // refused one must leave the link in place.
        EXPECT_EQ(fs::is_symlink(c.target), !c.written);
        if (c.written) {
            EXPECT_EQ(testkit::ReadFileBytes(c.target), written);
            // Compares all the permission bits, so the file must be readable by everyone and
            // writable by no one, mode 0444.
            EXPECT_EQ(fs::status(c.target).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        }
        // Checked after each case, successful ones too: with the user's own link, the link itself
        // must be replaced and not the file it names.
        EXPECT_EQ(testkit::ReadFileBytes(victim), "secret");
    }
    // Runs after all the cases, so it covers the refused write as well, where a temporary file
    // could most easily be left over.
    for (const auto& entry : fs::directory_iterator(shared))
        EXPECT_EQ(entry.path().filename().string().find(".~"), std::string::npos)
            << "a temporary file stayed behind: " << entry.path();
}
