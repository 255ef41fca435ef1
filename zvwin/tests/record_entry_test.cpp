// Record entry as a user works it in the running program: records typed into
// the form field by field stay in sight, the searches and sorts of the
// Records menu order and choose the records, and Undo gives back what was
// typed over.
#include "zvwin/front_end_program.h"
#include "zvwin/tests/program_on_file.h"

#include "entry/access/edit_access_panorama.h"
#include "entry/entry_ids.h"
#include "entry/mode/add_edit_form_doc.h"
#include "entry/mode/add_edit_form_panorama.h"
#include "entry/mode/add_edit_mode_doc.h"
#include "entry/mode/record_cursor.h"

#include "engine/session/db_database.h"
#include "engine/session/db_form_task.h"
#include "layout/model/display_field.h"
#include "layout/model/field_cursor.h"

#include "shell/app/main_frame.h"
#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"

#include "platform/testkit/input.h"
#include "platform/testkit/menus.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

class RecordEntry : public programtest::ProgramOnFile {
protected:
    cAddEditModeDoc* Open() { return programtest::OpenInAddEditMode(mProgram, mFile); }
    HWND Frame() { return mProgram->GetApplication()->GetMainFrame()->GetHandle(); }
    cAddEditFormPanorama* Form(cAddEditModeDoc& mode) {
        return mode.GetFormDoc()->GetFormPanorama();
    }
    // Chooses the item of the Records menu as the user does: false when it
    // is greyed or missing.
    bool Choose(const char* title, const char* item) {
        if (!testkit::OpenMenu(Frame(), title)) {
            ADD_FAILURE() << "no menu " << title;
            return false;
        }
        for (const testkit::MenuItem& shown : testkit::OpenMenuItems()) {
            if (shown.text.substr(0, shown.text.find('\t')) != item)
                continue;
            if (!shown.enabled) {
                testkit::CloseMenus();
                return false;
            }
            const bool clicked = testkit::ClickMenuItem(shown.text);
            testkit::Pump();
            return clicked;
        }
        testkit::CloseMenus();
        ADD_FAILURE() << "no item " << item;
        return false;
    }
    // The form's field of `label`, where it lies in the panorama's window.
    RECT FieldArea(cAddEditModeDoc& mode, const char* label) {
        cAddEditFormPanorama* form = Form(mode);
        cFieldCursor* fields = form->GetFieldCursor();
        const WORD id = FieldId(mode, label);
        for (cDisplayField* field = fields->First(); field; field = fields->Next())
            if (field->GetFieldId() == id) {
                const cRect frame = field->GetFrameRect();
                const cPoint origin = form->GetScrollPos();
                return RECT{frame.left - origin.x, frame.top - origin.y, frame.right - origin.x,
                            frame.bottom - origin.y};
            }
        ADD_FAILURE() << "no field " << label;
        return RECT{};
    }
    std::string Stored(cAddEditModeDoc& mode, const char* label) {
        cString text;
        mode.GetFieldText(FieldId(mode, label), text);
        return text.Buffer();
    }

    testkit::TempDir mDir;
    std::string mFile = mDir.file("Addresses.zdb");
};

// Five records typed into a new address book, field by field with Tab:
// every value stays in sight on the form once its field is left, drawn as
// the stored record is drawn when it is shown again.
TEST_F(RecordEntry, FiveRecordsTypedInTheFormKeepEveryValueInSightAfterEachTab) {
    Probe("create '" + mFile +
          "' Name:text,Age:number,Pay:money,Born:date,Member:yesno,Photo:picture,Colour:text");
    Probe("rules '" + mFile + "' Colour value=Red value=Green value=Blue");
    const char* labels[] = {"Name", "Age", "Pay", "Born", "Member", "Photo", "Colour"};
    const std::vector<std::map<std::string, std::string>> records = {
        {{"Name", "Ann Lindqvist"},
         {"Age", "34"},
         {"Pay", "1250.50"},
         {"Born", "05/12/1984"},
         {"Member", "Yes"},
         {"Colour", "Red"}},
        {{"Name", "Bo Berg"},
         {"Age", "51"},
         {"Pay", "980"},
         {"Born", "11/02/1973"},
         {"Member", "No"},
         {"Colour", "Green"}},
        {{"Name", "Cecilia Holm"},
         {"Age", "27"},
         {"Pay", "3100.25"},
         {"Born", "07/30/1997"},
         {"Member", "Yes"},
         {"Colour", "Blue"}},
        {{"Name", "Dag"},
         {"Age", "45"},
         {"Pay", "12"},
         {"Born", "01/01/1979"},
         {"Member", "No"},
         {"Colour", "Red"}},
        {{"Name", "Eva Nyström"},
         {"Age", "62"},
         {"Pay", "740.10"},
         {"Born", "09/09/1962"},
         {"Member", "Yes"},
         {"Colour", "Green"}},
    };
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);
    // What each field of each record looked like right after it was left.
    std::vector<std::map<std::string, std::size_t>> shown(records.size());
    for (std::size_t r = 0; r < records.size(); ++r) {
        SCOPED_TRACE("record " + std::to_string(r + 1));
        ASSERT_TRUE(Choose("&Records", "&New Record"));
        ASSERT_NE(Form(*mode)->GetEditedField(), nullptr) << "New Record enters the first field";
        ASSERT_EQ(Form(*mode)->GetEditedField()->GetFieldId(), FieldId(*mode, "Name"));
        std::vector<std::string> left;
        for (const char* label : labels) {
            SCOPED_TRACE(label);
            ASSERT_EQ(Form(*mode)->GetEditedField()->GetFieldId(), FieldId(*mode, label));
            const auto value = records[r].find(label);
            if (value != records[r].end()) {
                SendMessage(GetFocus(), EM_SETSEL, 0, -1);
                testkit::TypeText(GetFocus(), value->second);
            }
            testkit::PressKey(GetFocus(), VK_TAB);
            testkit::Pump();
            if (value != records[r].end())
                left.push_back(label);
            // Every field left so far shows its value: ink across it.
            for (const std::string& done : left) {
                const RECT area = FieldArea(*mode, done.c_str());
                EXPECT_GT(testkit::InkWidth(Form(*mode)->GetHandle(), area), 0)
                    << done << " shows nothing after the Tab from " << label;
            }
            if (value != records[r].end()) {
                const RECT area = FieldArea(*mode, label);
                shown[r][label] = testkit::PictureDigest(Form(*mode)->GetHandle(), &area);
            }
        }
        testkit::SaveWindowPng(Frame(), "record_entry_record_" + std::to_string(r + 1));
    }
    // Escape ends the typing; the last record is stored as it is left.
    testkit::PressKey(GetFocus(), VK_ESCAPE);
    ASSERT_TRUE(Choose("&Records", "&First Record"));
    for (std::size_t r = 0; r < records.size(); ++r) {
        SCOPED_TRACE("stored record " + std::to_string(r + 1));
        for (const auto& [label, value] : records[r]) {
            EXPECT_EQ(Stored(*mode, label.c_str()).empty(), false) << label;
            const RECT area = FieldArea(*mode, label.c_str());
            EXPECT_EQ(testkit::PictureDigest(Form(*mode)->GetHandle(), &area), shown[r][label])
                << label << " was not shown as it is stored";
        }
        if (r + 1 < records.size()) {
            ASSERT_TRUE(Choose("&Records", "Ne&xt Record"));
        }
    }
}

// F1 asks for the help topic of the view shown: on the form, typing in a
// field or not, the form view's; in the table, the table view's. There is
// no help viewer here, so a box names the topic.
TEST_F(RecordEntry, F1AsksForTheHelpTopicOfTheViewShown) {
    Probe("create '" + mFile + "' Name:text,Town:text");
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);
    const struct {
        const char* where;
        const char* item; // chosen from the Records menu first
        DWORD topic;
    } cases[] = {
        {"the form, no field entered", nullptr, entry::kHelpContextFormView},
        {"the form, typing in a field", "&New Record", entry::kHelpContextFormView},
        {"the table", "&Table View", entry::kHelpContextTableView},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const std::string topic = "topic " + std::to_string(c.topic) + ".";
        if (c.item) {
            ASSERT_TRUE(Choose("&Records", c.item));
        }
        if (c.topic == entry::kHelpContextFormView && c.item) {
            ASSERT_NE(Form(*mode)->GetEditedField(), nullptr);
        }
        std::vector<std::string> boxes;
        {
            testkit::ModalDriver driver([&](testkit::Modal& modal) {
                boxes.push_back(modal.text());
                modal.press(IDOK);
            });
            // Through the program's own loop, which pre-translates keys.
            testkit::PressKeyAtFrame(Frame(), VK_F1, testkit::kNone, false);
            for (int round = 0; round < 4; ++round)
                mProgram->GetApplication()->ProcessMessages();
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("\"ZVWin.hlp\""), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find(topic), std::string::npos) << boxes[0];
    }
}

// A value longer than its field on the default form of a new database is
// stored whole and, once its field is left, says it is cut: the words that
// fit end in an ellipsis, drawn wider than those words alone.
TEST_F(RecordEntry, ALongValueLeftInTheFormIsKeptWholeAndEndsInAnEllipsis) {
    Probe("create '" + mFile + "' Name:text,Town:text");
    const std::string typed = "Ann Lindqvistholmbergssonwiklander";
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);
    ASSERT_TRUE(Choose("&Records", "&New Record"));
    ASSERT_NE(Form(*mode)->GetEditedField(), nullptr);
    testkit::TypeText(GetFocus(), typed);
    testkit::PressKey(GetFocus(), VK_TAB);
    testkit::Pump();
    // The first word alone, in the other field of the same width.
    testkit::TypeText(GetFocus(), "Ann");
    testkit::PressKey(GetFocus(), VK_TAB);
    testkit::Pump();
    EXPECT_EQ(Stored(*mode, "Name"), typed) << "the value is kept whole";
    const RECT name = FieldArea(*mode, "Name");
    const RECT town = FieldArea(*mode, "Town");
    ASSERT_EQ(name.right - name.left, town.right - town.left);
    const int cut = testkit::InkWidth(Form(*mode)->GetHandle(), name);
    const int word = testkit::InkWidth(Form(*mode)->GetHandle(), town);
    EXPECT_GT(word, 0);
    EXPECT_GT(cut, word + 4) << "the cut value does not end in an ellipsis";
    testkit::SaveWindowPng(Frame(), "record_entry_long_value");
}

} // namespace

namespace {

// An engine failure sets the record-access state: records let go (an
// Escape, 0x7005) grey every record command but Retrieve and Show All until
// the records are opened again; records that cannot be reached keep them;
// any other failure is the one reported.
TEST_F(RecordEntry, AnEngineFailureGuardsTheRecordCommandsUntilTheRecordsOpenAgain) {
    Probe("create '" + mFile + "' Name:text");
    Probe("add '" + mFile + "'", "Ann\\nBob\\n");
    struct Case {
        WORD status;
        WORD answer;
        WORD state;
        bool recordsKept;
    };
    const Case cases[] = {
        {0x7100, entry::kEngineErrorSilent, entry::kAccessDropped, false},
        {0x7005, entry::kEngineErrorSilent, entry::kAccessDropped, false},
        {0x7001, entry::kEngineErrorSilent, entry::kAccessUnreachable, true},
        {0x7002, entry::kEngineErrorSilent, entry::kAccessUnreachable, true},
        {0x7105, entry::kEngineErrorReported, entry::kAccessFailed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        cAddEditModeDoc* mode = Open();
        ASSERT_NE(mode, nullptr);
        ASSERT_TRUE(Choose("&Records", "Ne&xt Record"));
        EXPECT_EQ(mode->ClassifyEngineError(c.status), c.answer);
        EXPECT_EQ(mode->GetRecordAccess(), c.state);
        EXPECT_EQ(mode->GetRecordSet() != nullptr, c.recordsKept);
        EXPECT_EQ(Stored(*mode, "Name"), "") << "the fields show nothing";
        EXPECT_FALSE(Choose("&Records", "&First Record")) << "greyed";
        EXPECT_FALSE(Choose("&Records", "&Delete Record"));
        if (c.state == entry::kAccessDropped) {
            ASSERT_TRUE(Choose("&Records", "Show &All Records"));
            EXPECT_EQ(mode->GetRecordAccess(), entry::kAccessUsable);
            EXPECT_EQ(Stored(*mode, "Name"), "Ann");
            EXPECT_TRUE(Choose("&Records", "Ne&xt Record"));
            EXPECT_EQ(Stored(*mode, "Name"), "Bob");
        }
        programtest::CloseProgram(mProgram);
    }
}

} // namespace

namespace {

// Undo from the Edit menu after typing "Zed" gives back the text the field
// had before, in a plain field and in one with a template alike; Undo again
// brings the typing back.
TEST_F(RecordEntry, UndoAfterTypingGivesBackTheTextBefore) {
    Probe("create '" + mFile + "' Name:text,Code:text");
    Probe("rules '" + mFile + "' Code template=@@@-99");
    Probe("add '" + mFile + "'", "Ann\\tABC-12\\n");
    struct Case {
        const char* field;
        int tabs;
        const char* typed;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"Name", 0, "Zed", "Ann", "Zed"},
        {"Code", 1, "Zed", "ABC-12", "Zed-  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        cAddEditModeDoc* mode = Open();
        ASSERT_NE(mode, nullptr);
        testkit::PressKey(Form(*mode)->GetHandle(), VK_TAB);
        for (int i = 0; i < c.tabs; ++i)
            testkit::PressKey(GetFocus(), VK_TAB);
        cFieldEditControl* editor = Form(*mode)->GetEditField();
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(Form(*mode)->GetEditedField()->GetFieldId(), FieldId(*mode, c.field));
        EXPECT_STREQ(editor->GetText().Buffer(), c.before);
        EXPECT_FALSE(Choose("&Edit", "&Undo")) << "nothing typed yet";
        // The whole text selected (Shift+End from its start), typed over.
        testkit::PressKey(editor->GetHandle(), VK_HOME);
        testkit::PressKey(editor->GetHandle(), VK_END, testkit::kShift);
        testkit::TypeText(editor->GetHandle(), c.typed);
        EXPECT_STREQ(editor->GetText().Buffer(), c.after);
        ASSERT_TRUE(Choose("&Edit", "&Undo"));
        EXPECT_STREQ(editor->GetText().Buffer(), c.before);
        ASSERT_TRUE(Choose("&Edit", "&Undo")) << "a second Undo redoes";
        EXPECT_STREQ(editor->GetText().Buffer(), c.after);
        ASSERT_TRUE(Choose("&Edit", "&Undo"));
        EXPECT_STREQ(editor->GetText().Buffer(), c.before);
        // The field left, the text given back is what the record holds.
        testkit::PressKey(editor->GetHandle(), VK_TAB);
        EXPECT_EQ(Stored(*mode, c.field), c.before);
        programtest::CloseProgram(mProgram);
    }
}

} // namespace

namespace {

// A field's program asks for the field's help and names a form: the help the
// database keeps for the field is shown, and the form's name becomes the
// current form's.
TEST_F(RecordEntry, AProgramsHelpAndFormRequestsReachTheFieldsHelpAndTheCurrentForm) {
    Probe("create '" + mFile + "' Name:text,City:text");
    Probe("rules '" + mFile +
          "' Name 'help=Who the card is for' "
          "'program=help \"see the help\"; layout \"Cards\"'");
    Probe("add '" + mFile + "'", "Ann\\tOslo\\n");
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);
    testkit::PressKey(Form(*mode)->GetHandle(), VK_TAB);
    testkit::TypeText(GetFocus(), "e");
    std::vector<std::string> helps;
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            helps.push_back(m.itemText(entry::kFieldHelpText));
            m.press(2);
        });
        testkit::PressKey(GetFocus(), VK_TAB);
    }
    EXPECT_EQ(helps, std::vector<std::string>{"Who the card is for"});
    auto* database = dynamic_cast<cDatabaseDoc*>(mProgram->GetApplication()->GetActiveDocument());
    ASSERT_NE(database, nullptr);
    EXPECT_STREQ(database->GetFormTask()->GetRecord().name, "Cards");
    testkit::PressKey(GetFocus(), VK_ESCAPE);
}

} // namespace
