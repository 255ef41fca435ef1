// The program page on a real database in structure mode, driven headless:
// the grid's program column opening it, programs checked as a field is
// left and all together at OK, the program flag and when it may be set,
// the program words of the order dialog, Clear All and Cancel, and the
// page's error messages.

#include "structure/document/structure_mode.h"
#include "structure/fields/field_list.h"
#include "structure/grid/field_grid.h"
#include "structure/pages/program_page.h"
#include "structure/structure_ids.h"
#include "structure/tests/structure_env.h"

#include "engine/document/database_doc.h"
#include "engine/engine_ids.h"
#include "engine/session/db_session.h"

#include "foundation/core/app_resources.h"
#include "shell/app/vantor_app.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/coded_exception.h"
#include "platform/ostrel/ordered_collection.h"
#include "platform/ostrel/resource_module.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using structtest::GroupText;
using structtest::Probe;
using structtest::SelectLine;

namespace {

// This and the next three are control ids in the program page, for use with the modal's calls and
// GetDlgItem; they must match the page's controls.
constexpr int kProgramEdit = 18440;
constexpr int kFlagBox = 170;
constexpr int kOrderButton = 160;
constexpr int kClearAll = 150;
// A column of the field grid, not a control id: EditCell on it opens the program page.
constexpr WORD kProgramColumn = 7;

// Opens one database in structure mode and works the program page from its grid, with the fields
// Name, Qty and Total in rows 0 to 2. Enter has to come first, because it sets `mode`, which RowOf
// and Edit use without a check. The document stays open for the whole test, so what one Edit
// stores the next one finds. Stored and Words ask the engine, while mode->GetFields() is the
// editor's own list; the tests compare both sides.
class ProgramPage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Probe({"create", file, "Name:text,Qty:number,Total:number"}).code, 0);
    }
    // Gives null when the mode document is not the structure editor's, so callers assert on the
    // result. The checks inside are EXPECTs because an ASSERT cannot be used in a function that
    // returns a value.
    cStructureFieldGrid* Enter() {
        const cString name(file);
        EXPECT_EQ(doc.Open(&name), 1);
        EXPECT_EQ(doc.EnterMode(kModeStructure, 1), 1);
        testkit::Pump();
        mode = dynamic_cast<cStructureModeDoc*>(doc.GetModeDocument());
        return mode ? mode->GetGrid() : nullptr;
    }
    // An entry's index in the field list serves as its grid row. An unknown label records a
    // failure and gives row 0, so the caller goes on with the first field.
    LONG RowOf(const char* label) {
        cStructureFieldList& fields = mode->GetFields();
        for (WORD i = 0; i < fields.GetEntryCount(); ++i)
            if (fields.GetName(fields.GetFieldIdByIndex(i)).Str() == label)
                return i;
        ADD_FAILURE() << "no field " << label;
        return 0;
    }
    // Opens the program page from the grid for the field `label`: `page`
    // acts in the page, `order` in the order dialog; message boxes are
    // recorded and answered with `answer`.
    void Edit(const char* label, const std::function<void(testkit::Modal&)>& page,
              const std::function<void(testkit::Modal&)>& order = {}, int answer = IDOK) {
        // One driver serves the page and whatever opens above it while `page` is still at work, so
        // the kind and then the caption decide who handles a modal. Message boxes are sorted out
        // first, as neither callback is meant for them.
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            if (modal.kind() == testkit::Modal::Kind::MessageBox) {
                boxes.push_back(modal.text());
                modal.press(answer);
                return;
            }
            if (modal.caption() == "Program Order") {
                // `order` is empty by default, and calling an empty std::function throws.
                if (order)
                    order(modal);
                if (!modal.ended())
                    modal.press(kCommandCancel);
                return;
            }
            page(modal);
            // Cancels a page the callback left open; otherwise EditCell below would not return.
            if (!modal.ended())
                modal.press(kCommandCancel);
        });
        mode->GetGrid()->EditCell(kProgramColumn, RowOf(label));
    }
    // What the engine keeps of the field `label`: its program and flag.
    std::pair<std::string, WORD> Stored(const char* label) {
        // A second list loaded from the session shows what has been stored, independent of the
        // list the editor is working on. A label that is not found records a failure and gives an
        // empty program and flag 0.
        cStructureFieldList stored(&AppResourceModule(), doc.GetSession());
        stored.Load();
        const cStructureField* field = stored.Lookup(stored.FindField(label));
        EXPECT_NE(field, nullptr) << label;
        return field ? std::pair{field->Text(eFieldText::Program), field->programFlag}
                     : std::pair{std::string(), WORD{0}};
    }
    // The two program words as the engine holds them; a result of 0 from the call means they were
    // read.
    std::pair<WORD, WORD> Words() {
        WORD first = 0, second = 0;
        EXPECT_EQ(DbRecordOp1081(doc.GetSession()->GetSessionNumber(), &first, &second), 0);
        return {first, second};
    }
    // Replaces the whole text of the edit, so a program in error is corrected by typing it again
    // in full.
    static void Type(testkit::Modal& modal, const char* program) {
        modal.setItemText(kProgramEdit, program);
    }

    structtest::ProgramApp app;
    testkit::TempDir dir;
    std::string file = dir.file("programs.zdb");
    // Built from `app`, which therefore has to be declared before it.
    cDatabaseDoc doc{static_cast<cEventHandler*>(&app.app())};
    // Null until Enter has run.
    cStructureModeDoc* mode = nullptr;
    // Grows over the Edits of one test; a test that checks a later Edit alone clears it first.
    std::vector<std::string> boxes;
};

// Tries a faulty program, then a good one, then one broken by renaming a field it names. The first
// is caught on OK and on leaving the field, the last only when OK checks them all.
TEST_F(ProgramPage, ProgramsAreCheckedAsAFieldIsLeftAndKeptOnOk) {
    ASSERT_NE(Enter(), nullptr);
    const std::string inError = GroupText(kGroupStructure, kTextCheckInError);
    bool stayed = false, leftRefused = false;
    std::string caption;
    Edit("Total", [&](testkit::Modal& modal) {
        caption = modal.caption();
        EXPECT_EQ(structtest::ListLines(modal.window()).size(), 3u);
        // A program in error keeps the page open and the field selected,
        // whether OK or another field was chosen.
        Type(modal, "Total := Qty *");
        modal.press(kCommandOK);
        stayed = !modal.ended();
        SelectLine(modal, "Name");
        leftRefused = structtest::ListLines(modal.window())[2].rfind("Total:", 0) == 0 &&
                      SendMessage(GetDlgItem(modal.window(), 201), LB_GETCURSEL, 0, 0) == 2;
        Type(modal, "Total := Qty * 2");
        modal.setChecked(kFlagBox, true);
        // Now the move succeeds, as Total's program is correct. The blanks typed for Name are
        // stored as no program, which the check of Stored("Name") shows.
        SelectLine(modal, "Name");
        Type(modal, "  ");
        modal.press(kCommandOK);
    });
    EXPECT_EQ(caption, "Field Program");
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(leftRefused);
    // One message for OK and one for the attempt to select Name.
    EXPECT_EQ(boxes, (std::vector<std::string>{inError, inError}));
    EXPECT_EQ(mode->GetGrid()->GetLastStoredColumn(), kProgramColumn);
    cString cell;
    mode->GetGrid()->GetCellText(RowOf("Total"), kProgramColumn, cell);
    EXPECT_EQ(cell.Str(), "Total := Qty * 2");
    EXPECT_EQ(Stored("Total").first, "Total := Qty * 2");
    EXPECT_EQ(Stored("Total").second, 1) << "the program flag";
    EXPECT_EQ(Stored("Name").first, "");

    // A program the field list holds but the engine no longer takes (a
    // field it names was renamed) shows only when all are checked: that
    // field is selected and its message shows the position.
    cStructureFieldList& fields = mode->GetFields();
    // The stored text "Total := Qty * 2" is left alone, so it now names a field that no longer
    // exists.
    fields.SetFieldText(fields.FindField("Qty"), eFieldText::Name, cString("Count"));
    cStoreStatus status;
    fields.StoreNames(status);
    boxes.clear();
    std::string selected;
    // Opened on Name with nothing typed, so it is OK's check of all programs that moves the
    // selection to Total.
    Edit("Name", [&](testkit::Modal& modal) {
        modal.press(kCommandOK);
        const int at =
            static_cast<int>(SendMessage(GetDlgItem(modal.window(), 201), LB_GETCURSEL, 0, 0));
        selected = structtest::ListLines(modal.window())[static_cast<std::size_t>(at)];
        EXPECT_EQ(modal.itemText(kProgramEdit), "Total := Qty * 2");
        Type(modal, "Total := Count * 2");
        modal.press(kCommandOK);
    });
    std::string atPosition = GroupText(kGroupStructure, 1001);
    // "%%1" stands for the position, counted from 1: in "Total := Qty * 2" the Q of the unknown
    // Qty is character 10. Only one message is expected, since the second OK finds the corrected
    // program.
    atPosition.replace(atPosition.find("%%1"), 3, "10");
    EXPECT_EQ(boxes, std::vector<std::string>{atPosition});
    EXPECT_EQ(selected.rfind("Total:", 0), 0u) << selected;
    EXPECT_EQ(Stored("Total").first, "Total := Count * 2");
}

TEST_F(ProgramPage, TheFlagCannotBeSetForAFieldWithACheck) {
    ASSERT_NE(Enter(), nullptr);
    cStructureFieldList& fields = mode->GetFields();
    // The check is stored before the page opens, so the page meets a field that already has one.
    fields.SetFieldText(fields.FindField("Qty"), eFieldText::Check, cString(">0"));
    cStoreStatus status;
    fields.StoreChecks(status);
    std::map<std::string, bool> enabled;
    Edit("Qty", [&](testkit::Modal& modal) {
        // Qty comes first, so the box has to be enabled again for the fields after it.
        for (const char* label : {"Qty", "Total", "Name"}) {
            SelectLine(modal, label);
            enabled[label] = IsWindowEnabled(GetDlgItem(modal.window(), kFlagBox)) != 0;
        }
        // The program typed is a correct one, as the page refuses to leave a field in error. Edit
        // then cancels the page, so nothing of this is stored.
        SelectLine(modal, "Total");
        Type(modal, "Total := Qty + 1");
        SelectLine(modal, "Qty");
        testkit::SaveWindowPng(modal.window(), "structure_program_page");
    });
    EXPECT_EQ(enabled,
              (std::map<std::string, bool>{{"Name", true}, {"Qty", false}, {"Total", true}}));
}

// Follows the two words through the page: chosen in the order dialog, stored by the page's OK, set
// to 0 by Clear All with either answer, and left as they were by Cancel.
TEST_F(ProgramPage, TheOrderDialogChoosesTheWordsAndCancelOrClearAllDropThem) {
    ASSERT_NE(Enter(), nullptr);
    std::vector<std::string> offered;
    // Total's program numbers itself 3; the first word takes it.
    Edit(
        "Total",
        [&](testkit::Modal& modal) {
            Type(modal, "order 3; Total := Qty * 2");
            modal.press(kOrderButton);
            modal.press(kCommandOK);
        },
        [&](testkit::Modal& modal) {
            offered = structtest::ListLines(modal.window());
            HWND list = GetDlgItem(modal.window(), 100);
            offered.clear();
            const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                // LB_GETTEXT is given no buffer size, so an entry has to fit here with its
                // terminating null.
                char text[64] = {};
                SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
                offered.emplace_back(text);
            }
            // Entry 0 is the choice of no program, entry 1 is "Total (#3)"; the word stored is the
            // program's number 3, not the index 1.
            SendMessage(list, LB_SETCURSEL, 1, 0);
            modal.press(kCommandOK);
        });
    EXPECT_EQ(offered, (std::vector<std::string>{GroupText(kGroupStructure, kTextNoProgramWord),
                                                 "Total (#3)"}));
    EXPECT_EQ(Words(), (std::pair<WORD, WORD>{3, 0}));

    // Clear All answered No keeps the programs but not the words; Cancel
    // then keeps everything as it was.
    Edit(
        "Name",
        [&](testkit::Modal& modal) {
            modal.press(kClearAll);
            EXPECT_EQ(structtest::ListLines(modal.window())[2], "Total:order 3; Total := Qty * 2");
            modal.press(kCommandCancel);
        },
        {}, IDNO);
    EXPECT_EQ(Words(), (std::pair<WORD, WORD>{3, 0}));
    // The editor's list keeps its 3 as well, so Clear All worked on the page's own values until
    // OK.
    EXPECT_EQ(mode->GetFields().GetProgramWordA(), 3);
    // ... and OK after it stores the words as 0.
    Edit(
        "Name",
        [&](testkit::Modal& modal) {
            modal.press(kClearAll);
            modal.press(kCommandOK);
        },
        {}, IDNO);
    EXPECT_EQ(Words(), (std::pair<WORD, WORD>{0, 0}));
    // Answering No spares the text, so the program still numbers itself 3 although no word names
    // it now.
    EXPECT_EQ(Stored("Total").first, "order 3; Total := Qty * 2");

    // Yes empties every program; Cancel still keeps them.
    std::vector<std::string> lines;
    Edit(
        "Name",
        [&](testkit::Modal& modal) {
            modal.press(kClearAll);
            lines = structtest::ListLines(modal.window());
            modal.press(kCommandCancel);
        },
        {}, IDYES);
    EXPECT_EQ(lines, (std::vector<std::string>{"Name:", "Qty:", "Total:"}));
    EXPECT_EQ(Stored("Total").first, "order 3; Total := Qty * 2");
    Edit(
        "Name",
        [&](testkit::Modal& modal) {
            modal.press(kClearAll);
            modal.press(kCommandOK);
        },
        {}, IDYES);
    EXPECT_EQ(Stored("Total").first, "");
}

// The page is constructed but never opened, as ShowProgramError can be called without its window.
// Codes 1 to 7 have texts of their own, 0, 9 and 400 share text 1012, and 8 throws.
TEST_F(ProgramPage, EachErrorCodeHasItsMessage) {
    ASSERT_NE(Enter(), nullptr);
    cOrderedCollection names(cCollection::Ownership::Owns, 10);
    // Takes the address of `names`, which is declared first and so outlives the page.
    cFieldProgramPage page(&names, mode->GetFields(), &app.app());
    const struct {
        WORD code;
        long text;
    } cases[] = {{1, 1011}, {2, 1001}, {3, 1003}, {4, 1009}, {5, 1005},
                 {6, 1007}, {7, 1015}, {0, 1012}, {9, 1012}, {400, 1012}};
    for (const auto& c : cases) {
        // Cleared for each code, so the comparison sees just this code's message.
        boxes.clear();
        std::string caption;
        testkit::ModalDriver driver([&](testkit::Modal& modal) {
            boxes.push_back(modal.text());
            caption = modal.caption();
            modal.press(IDOK);
        });
        page.ShowProgramError(c.code, 17);
        std::string expected = GroupText(kGroupStructure, c.text);
        // 17 is the position passed above and has to appear where the text has "%%1".
        expected.replace(expected.find("%%1"), 3, "17");
        EXPECT_EQ(boxes, std::vector<std::string>{expected}) << "code " << c.code;
        EXPECT_EQ(caption, AppResourceModule().LoadString(kStringCaption).Str());
    }
    // No driver is set up here because code 8 must throw before a message box is shown; the
    // ADD_FAILURE is reached only if it does not.
    try {
        page.ShowProgramError(8, 1);
        ADD_FAILURE() << "code 8 shows no message";
    } catch (const cCodedException& e) {
        EXPECT_EQ(e.GetValue(), 0x8000u);
    }
}

} // namespace
