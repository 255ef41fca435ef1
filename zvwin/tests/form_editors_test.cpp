// The editors of add/edit mode's form view in the running program: each
// field gets the editor its rules ask for (a masked editor with the field's
// template, a choice editor for a field offering several values, a picture
// editor for a picture field), typed or chosen values and pictures are
// stored as the field is left, and the Edit menu's commands reach the
// editor that has the focus.
#include "zvwin/front_end_program.h"
#include "zvwin/tests/program_on_file.h"

#include "entry/entry_ids.h"
#include "entry/fields/field_editors.h"
#include "entry/fields/picture_field_editor.h"
#include "entry/mode/add_edit_form_doc.h"
#include "entry/mode/add_edit_form_panorama.h"
#include "entry/mode/add_edit_mode_doc.h"

#include "engine/session/db_database.h"
#include "layout/model/display_field.h"

#include "controls/controls_ids.h"

#include "shell/app/main_frame.h"
#include "shell/app/vantor_app.h"

#include "platform/ostrel/visual/font.h"
#include "platform/ostrel/visual/list_box.h"
#include "platform/ostrel/visual/picture.h"
#include "platform/ostrel/visual/picture_recorder.h"
#include "platform/testkit/input.h"
#include "platform/testkit/menus.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/gdi.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using programtest::PutPictureOnClipboard;

class FormEditors : public programtest::ProgramOnFile {
protected:
    // A new database of `fields` with `records`, its file the fixture's.
    void Create(const std::string& fields, const std::string& records) {
        mFile = mDir.file("db" + std::to_string(mRun++) + ".zdb");
        Probe("create '" + mFile + "' " + fields);
        if (!records.empty())
            Probe("add '" + mFile + "'", records);
    }
    cAddEditModeDoc* Open() { return programtest::OpenInAddEditMode(mProgram, mFile); }
    void Close() { programtest::CloseProgram(mProgram); }
    cAddEditFormPanorama* Form(cAddEditModeDoc& mode) {
        return mode.GetFormDoc()->GetFormPanorama();
    }
    // Tab from the form into its first field that takes entry, then on
    // `more` times.
    void TabIn(cAddEditModeDoc& mode, int more = 0) {
        testkit::PressKey(Form(mode)->GetHandle(), VK_TAB);
        for (int i = 0; i < more; ++i)
            testkit::PressKey(GetFocus(), VK_TAB);
        testkit::Pump();
    }
    // The Edit menu's command as the user picks it: to the focused editor
    // through the main frame, unless it is greyed there.
    void Menu(WORD command) {
        SendMessage(mProgram->GetApplication()->GetMainFrame()->GetHandle(), WM_COMMAND,
                    MAKEWPARAM(command, 0), 0);
        testkit::Pump();
    }
    std::string GroupText(long index) {
        cString text;
        mProgram->GetApplication()->LoadGroupText(text, static_cast<DWORD>(index),
                                                  static_cast<WORD>(entry::kGroupEntry));
        return text.Buffer();
    }

    testkit::TempDir mDir;
    std::string mFile;
    int mRun = 0;
};

TEST_F(FormEditors, ATemplateFromTheRulesTakesDigitsWhereItHasThem) {
    Create("Code:text,Name:text", "\\tAnn\\n");
    Probe("rules '" + mFile + "' Code template=99-99");
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);
    TabIn(*mode);
    cMaskFieldEditor* editor = Form(*mode)->GetMaskEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->IsMasked());
    testkit::TypeText(editor->GetHandle(), "1a2b34");
    EXPECT_EQ(std::string(editor->GetText().Buffer()), "12-34");
    testkit::SaveWindowPng(Form(*mode)->GetHandle(), "form_masked_editor");
    Close();
    EXPECT_EQ(Probe("dump '" + mFile + "'"), "Code\tName\n12-34\tAnn\n");
}

TEST_F(FormEditors, TheValueListDecidesTheEditorAndTheChoiceIsStored) {
    const struct {
        int values;
        bool choice;
        WORD rows;
    } cases[] = {{1, false, 0}, {2, true, 2}, {12, true, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values);
        Create("City:text,Name:text", "Town 1\\tAnn\\n");
        std::string rules;
        for (int i = 1; i <= c.values; ++i)
            rules += " 'value=Town " + std::to_string(i) + "'";
        Probe("rules '" + mFile + "' City" + rules);
        cAddEditModeDoc* mode = Open();
        ASSERT_NE(mode, nullptr);
        TabIn(*mode);
        cAddEditFormPanorama* form = Form(*mode);
        ASSERT_TRUE(form->HasFieldEditor());
        cChoiceFieldEditor* choice = form->GetChoiceEditor();
        ASSERT_EQ(choice != nullptr, c.choice);
        if (!c.choice) {
            EXPECT_NE(form->GetMaskEditor(), nullptr);
            Close();
            continue;
        }
        EXPECT_EQ(choice->GetVisibleRows(), c.rows);
        EXPECT_EQ(std::string(choice->GetText().Buffer()), "Town 1");
        // Up on the first value keeps it.
        testkit::PressKey(choice->GetHandle(), VK_UP);
        EXPECT_EQ(std::string(choice->GetText().Buffer()), "Town 1");
        // Alt+Down opens the list and closes it again.
        testkit::PressKey(choice->GetHandle(), VK_DOWN, testkit::kAlt);
        testkit::Pump();
        EXPECT_TRUE(choice->IsListOpen());
        if (c.values == 12)
            testkit::SaveWindowPng(form->GetHandle(), "form_choice_editor_open");
        testkit::PressKey(choice->GetHandle(), VK_DOWN, testkit::kAlt);
        EXPECT_FALSE(choice->IsListOpen());
        // Down chooses the next value, stored as the field is left.
        testkit::PressKey(choice->GetHandle(), VK_DOWN);
        EXPECT_EQ(std::string(choice->GetText().Buffer()), "Town 2");
        testkit::PressKey(choice->GetHandle(), VK_TAB);
        EXPECT_EQ(form->GetChoiceEditor(), nullptr) << "the next field has a masked editor";
        Close();
        EXPECT_EQ(Probe("dump '" + mFile + "'"), "City\tName\nTown 2\tAnn\n");
    }
}

TEST_F(FormEditors, APictureFieldTakesAPastedPictureKeepsItAndUndoesItsChanges) {
    Create("Name:text,Photo:picture", "Ann\\t\\n");
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);
    const WORD photo = FieldId(*mode, "Photo");
    TabIn(*mode, 1);
    cAddEditFormPanorama* form = Form(*mode);
    cPictureFieldEditor* editor = form->GetPictureEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetPicture(), nullptr);
    EXPECT_EQ(GetFocus(), editor->GetHandle());

    PutPictureOnClipboard();
    Menu(kEditPaste);
    ASSERT_NE(editor->GetPicture(), nullptr) << "Paste reaches the picture editor";
    testkit::SaveWindowPng(form->GetHandle(), "form_picture_editor");
    // Delete clears it, Undo restores it, Undo again clears it.
    testkit::PressKey(editor->GetHandle(), VK_DELETE);
    EXPECT_EQ(editor->GetPicture(), nullptr);
    Menu(kEditUndo);
    EXPECT_NE(editor->GetPicture(), nullptr);
    Menu(kEditUndo);
    EXPECT_EQ(editor->GetPicture(), nullptr);
    Menu(kEditUndo);
    ASSERT_NE(editor->GetPicture(), nullptr);

    // Left, the picture is the record's; the record keeps it when stored.
    testkit::PressKey(editor->GetHandle(), VK_TAB);
    EXPECT_EQ(form->GetPictureEditor(), nullptr);
    EXPECT_NE(mode->GetPictureAt(photo), nullptr);
    Close();
    mode = Open();
    ASSERT_NE(mode, nullptr);
    std::unique_ptr<cPicture> stored = mode->GetPictureAt(FieldId(*mode, "Photo"));
    ASSERT_NE(stored, nullptr) << "the picture was stored with the record";
    EXPECT_NE(stored->GetMetaFile(), nullptr);
}

TEST_F(FormEditors, ANewRecordWithOnlyAPictureIsAdded) {
    Create("Name:text,Photo:picture", "Ann\\t\\n");
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);
    ASSERT_EQ(mode->GetActiveView()->NewRecord(), 0);
    testkit::PressKey(GetFocus(), VK_TAB);
    cPictureFieldEditor* editor = Form(*mode)->GetPictureEditor();
    ASSERT_NE(editor, nullptr);
    PutPictureOnClipboard();
    Menu(kEditPaste);
    ASSERT_NE(editor->GetPicture(), nullptr);
    Close();
    EXPECT_EQ(Probe("dump '" + mFile + "'").rfind("Name\tPhoto\nAnn\t", 0), 0u)
        << "the first record is kept";
    mode = Open();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->GetRecordCount(), 2);
    ASSERT_EQ(mode->GetActiveView()->LastRecord(), 0);
    EXPECT_NE(mode->GetPictureAt(FieldId(*mode, "Photo")), nullptr);
}

TEST_F(FormEditors, ARequiredPictureFieldLeftEmptyShowsItsStopBoxAndStays) {
    Create("Name:text,Photo:picture", "Ann\\t\\n");
    Probe("rules '" + mFile + "' Photo required=1");
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);
    TabIn(*mode, 1);
    cAddEditFormPanorama* form = Form(*mode);
    ASSERT_NE(form->GetPictureEditor(), nullptr);
    std::string shown;
    int boxes = 0;
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            ++boxes;
            shown = m.text();
            m.press(IDOK);
        });
        EXPECT_EQ(form->RefusesToClose(), entry::kStatusPictureRequired);
    }
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(shown, "Photo cannot be left without a picture: paste or choose one.");
    ASSERT_NE(form->GetPictureEditor(), nullptr) << "the field is not left";
    EXPECT_EQ(form->GetEditedField()->GetFieldId(), FieldId(*mode, "Photo"));

    // With a picture it is left.
    PutPictureOnClipboard();
    Menu(kEditPaste);
    EXPECT_EQ(form->RefusesToClose(), 0);
}

TEST_F(FormEditors, UndoAfterCutRestoresAndAgainRedoes) {
    Create("Name:text,City:text", "Ann\\tOslo\\n");
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);
    TabIn(*mode);
    cMaskFieldEditor* editor = Form(*mode)->GetMaskEditor();
    ASSERT_NE(editor, nullptr);
    editor->SetSelectionRange(0, 3);
    Menu(kEditCut);
    EXPECT_EQ(std::string(editor->GetText().Buffer()), "");
    Menu(kEditUndo);
    EXPECT_EQ(std::string(editor->GetText().Buffer()), "Ann");
    Menu(kEditUndo);
    EXPECT_EQ(std::string(editor->GetText().Buffer()), "");
}

// The masked and the choice editor write in the font the form draws their
// field in: over a field in a large font, the open editor's letters are as
// tall as the field's drawn under it.
TEST_F(FormEditors, TheEditorWritesInItsFieldsFont) {
    const struct {
        const char* rules;
        bool choice;
    } cases[] = {{"", false}, {" 'value=Hg Wy' 'value=Other'", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice ? "choice editor" : "masked editor");
        Create("City:text", "Hg Wy\\n");
        if (*c.rules)
            Probe("rules '" + mFile + "' City" + c.rules);
        cAddEditModeDoc* mode = Open();
        ASSERT_NE(mode, nullptr);
        TabIn(*mode);
        cAddEditFormPanorama* form = Form(*mode);
        cDisplayField* field = form->GetEditedField();
        ASSERT_NE(field, nullptr);
        const WORD id = field->GetFieldId();
        form->EndEdit();
        field->SetFont(cFont(cString("DejaVu Sans"), 24, 0));
        cRect frame = field->GetFrameRect();
        frame.bottom = frame.top + 48;
        frame.right = std::max<LONG>(frame.right, frame.left + 200);
        field->SetFrameRect(frame);
        form->Invalidate();
        testkit::Pump();
        const cPoint origin = form->GetScrollPos();
        const RECT inside{frame.left - origin.x + 3, frame.top - origin.y + 3,
                          frame.right - origin.x - 3, frame.bottom - origin.y - 3};
        const int shown = testkit::InkHeight(form->GetHandle(), &inside);
        ASSERT_GT(shown, 16) << "the field is drawn in its large font";

        ASSERT_EQ(form->RebuildEditors(id), 0);
        auto* editor = dynamic_cast<cMaskFieldEditor*>(form->GetEditor());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(form->GetChoiceEditor() != nullptr, c.choice);
        EXPECT_EQ(std::string(editor->GetText().Buffer()), "Hg Wy");
        // The caret, taller than the letters, stands before the first one,
        // inside the editor's margin, left of the part measured; the choice
        // editor's button is right of it.
        SendMessage(editor->GetHandle(), EM_SETSEL, 0, 0);
        testkit::Pump();
        const cRect bounds = editor->GetBounds();
        const RECT text{editor->GetMargins().left + 6, 2, std::min<LONG>(bounds.right - 2, 140),
                        bounds.bottom - 2};
        const int edited = testkit::InkHeight(editor->GetHandle(), &text);
        EXPECT_NEAR(edited, shown, 2);
        testkit::SaveWindowPng(form->GetHandle(),
                               c.choice ? "form_choice_editor_font" : "form_masked_editor_font");
        Close();
    }
}

// Copy Previous Record chosen from the menu bar fills a new record with the
// record shown before it, its picture too; the record stored holds the
// picture. The user pastes a picture into a record, asks for a new record,
// copies the previous one into it and leaves it, each through the menus.
TEST_F(FormEditors, CopyPreviousRecordCopiesAPictureField) {
    Create("Name:text,Photo:picture", "Ann\\t\\n");
    cAddEditModeDoc* mode = Open();
    ASSERT_NE(mode, nullptr);
    const HWND frame = mProgram->GetApplication()->GetMainFrame()->GetHandle();
    const auto choose = [&](const char* title, const char* item) {
        ASSERT_TRUE(testkit::OpenMenu(frame, title)) << title;
        // The item as shown, its key after a tab.
        std::string text;
        bool enabled = false;
        for (const testkit::MenuItem& shown : testkit::OpenMenuItems())
            if (shown.text.substr(0, shown.text.find('\t')) == item) {
                text = shown.text;
                enabled = shown.enabled;
            }
        EXPECT_TRUE(enabled) << item << " is greyed";
        ASSERT_TRUE(testkit::ClickMenuItem(text)) << item;
        testkit::CloseMenus();
        for (int round = 0; round < 4; ++round)
            mProgram->GetApplication()->ProcessMessages();
    };
    const WORD photo = FieldId(*mode, "Photo");
    // The picture pasted into the first record's picture field.
    TabIn(*mode, 1);
    cPictureFieldEditor* editor = Form(*mode)->GetPictureEditor();
    ASSERT_NE(editor, nullptr);
    PutPictureOnClipboard();
    choose("&Edit", "&Paste");
    ASSERT_NE(editor->GetPicture(), nullptr);

    choose("&Records", "&New Record");
    ASSERT_EQ(mode->GetRecordCount(), 1);
    choose("&Records", "Copy Previous Re&cord");
    cString name;
    programtest::View(*mode).GetFieldValueText(FieldId(*mode, "Name"), name);
    EXPECT_EQ(name.Str(), "Ann");
    EXPECT_NE(mode->GetPictureAt(photo), nullptr) << "the new record shows the picture";
    // Leaving the new record adds it.
    choose("&Records", "&First Record");
    EXPECT_EQ(mode->GetRecordCount(), 2);

    Close();
    mode = Open();
    ASSERT_NE(mode, nullptr);
    ASSERT_EQ(mode->GetRecordCount(), 2);
    // The program opens on the first record.
    for (LONG record : {0, 1}) {
        SCOPED_TRACE(record);
        if (record > 0) {
            ASSERT_EQ(programtest::View(*mode).NextRecord(), 0);
        }
        std::unique_ptr<cPicture> stored = mode->GetPictureAt(photo);
        ASSERT_NE(stored, nullptr) << "the stored record holds the picture";
        EXPECT_NE(stored->GetMetaFile(), nullptr);
    }
}

} // namespace

namespace {

// Each rule a typed value is held to refuses it in a box that names the
// field and says what it takes, never in another rule's words; the editor
// stays on the field and the record keeps what it held.
TEST_F(FormEditors, EachRefusalOfATypedValueNamesTheFieldAndWhatItTakes) {
    Create("Name:text,Qty:number,Born:date", "Ann\\t5\\t05/12/1980\\n");
    Probe("rules '" + mFile +
          "' Qty 'check=>0' "
          "'program=if Qty > 100 then refuse \"No more than 100\" end'");
    struct Case {
        const char* what;
        int tabs; // from the form into the field
        const char* field;
        const char* typed;
        const char* box;
        const char* kept;
    };
    const Case cases[] = {
        {"a value outside the check", 1, "Qty", "0",
         "Qty takes only a value that meets its check: >0", "5"},
        {"a value its program refuses", 1, "Qty", "500",
         "Qty does not take this value: No more than 100", "5"},
        {"a text that is no number", 1, "Qty", "many",
         "Qty takes a number; the text typed is not one.", "5"},
        {"a text that is no date", 2, "Born", "soon",
         "Born takes a date; the text typed is not one.", "05/12/1980"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cAddEditModeDoc* mode = Open();
        ASSERT_NE(mode, nullptr);
        TabIn(*mode, c.tabs);
        cFieldEditControl* editor = Form(*mode)->GetEditField();
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(Form(*mode)->GetEditedField()->GetFieldId(), FieldId(*mode, c.field));
        SendMessage(editor->GetHandle(), EM_SETSEL, 0, -1);
        testkit::TypeText(editor->GetHandle(), c.typed);
        std::vector<std::string> boxes;
        {
            testkit::ModalDriver driver([&](testkit::Modal& m) {
                boxes.push_back(m.text());
                m.press(IDOK);
            });
            testkit::PressKey(editor->GetHandle(), VK_TAB);
        }
        EXPECT_EQ(boxes, std::vector<std::string>{c.box});
        ASSERT_NE(Form(*mode)->GetEditedField(), nullptr);
        EXPECT_EQ(Form(*mode)->GetEditedField()->GetFieldId(), FieldId(*mode, c.field))
            << "the editor stays on the field";
        EXPECT_STREQ(Form(*mode)->GetEditField()->GetText().Buffer(), c.typed);
        cString stored;
        mode->GetFieldText(FieldId(*mode, c.field), stored);
        EXPECT_STREQ(stored.Buffer(), c.kept);
        // Escape gives the typing up, so the program closes without a box.
        testkit::PressKey(Form(*mode)->GetEditField()->GetHandle(), VK_ESCAPE);
        Close();
    }
}

} // namespace
