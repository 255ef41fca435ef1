// Typing into a form's fields: the edit-access document and its panorama on
// a real database and the program's application, driven through the window
// layer: the edit commands and their menu states over the real clipboard,
// walking the fields, scrolling a field into view, script buttons.

#include "entry/access/edit_access_document.h"
#include "entry/access/edit_access_panorama.h"
#include "entry/tests/entry_env.h"

#include "layout/model/display_field.h"
#include "layout/model/field_cursor.h"
#include "layout/model/graphic_list.h"
#include "layout/model/picture_shapes.h"

#include "engine/document/app_session.h"
#include "engine/session/db_database.h"
#include "engine/session/db_form_task.h"
#include "engine/session/tests/engine_fixture.h"

#include "controls/clipboard/clipboard.h"

#include "foundation/persist/font_registry.h"
#include "foundation/persist/picture_fit.h"
#include "foundation/persist/value_types.h"
#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"

#include "platform/ostrel/visual/menu.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/clock.h"
#include "platform/testkit/input.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

// A form document whose fields show the values the test gives them.
class FormDoc : public cEditAccessDocument {
public:
    FormDoc(cDbAppSession* session, cObject* form)
        : cEditAccessDocument(nullptr, session, 1, {}, {}), mForm(form) {}
    std::map<WORD, std::string> values;

    // Answers 0 for an id without a value too, so an editor opens on any field the test adds.
    WORD GetFieldValueText(WORD fieldId, cString& text) override {
        auto found = values.find(fieldId);
        text = found == values.end() ? "" : found->second.c_str();
        return 0;
    }
    cObject* GetCurrentForm() override { return mForm; }
    // What the user typed, as fields were left or closed.
    std::map<WORD, std::string> stored;
    // Accepts everything and writes to a map of its own. `values` stays as the test set it, so a
    // field opened again shows its first text, not the typed one.
    WORD StoreFieldText(WORD fieldId, const cString& text) override {
        stored[fieldId] = text.Buffer();
        return 0;
    }
    // The window the view is created in; it has to be set before OpenView.
    cVisual* host = nullptr;

protected:
    cVisual* GetViewParent() const override { return host; }

private:
    cObject* mForm;
};

// Builds a new database, form, document and window for each test. The layout starts empty: a test
// adds its fields, then calls Show.
class EditAccess : public ::testing::Test {
protected:
    void SetUp() override {
        ValueTypesStartup();
        FontRegistryStartup();
        PictureFitStartup();
        GraphicObjectStartup();
        GraphicListStartup();
        entrytest::InitLayoutUnits();

        mSession = std::make_unique<cDbAppSession>(mDir.file("form.zdb").c_str(), nullptr);
        mSession->CreateDatabase();
        cDbDatabase& db = *mSession->GetDatabase();
        mName = enginetest::AddField(db, "Name", DBTYPE_TEXT);
        mCity = enginetest::AddField(db, "City", DBTYPE_TEXT);
        mNote = enginetest::AddField(db, "Note", DBTYPE_TEXT);

        mForm = std::make_unique<cDbFormTask>(mSession.get());
        mDoc = std::make_unique<FormDoc>(mSession.get(), mForm.get());
        // The window comes before the view, which takes it as its parent through `host`.
        mFrame = std::make_unique<cWindow>(nullptr, cString("Form"),
                                           WS_OVERLAPPEDWINDOW | WS_VISIBLE, cRect{0, 0, 420, 240});
        mDoc->host = mFrame.get();
        mView = dynamic_cast<cEditAccessPanorama*>(mDoc->OpenView(0, 0, 1));
        // A fatal failure here ends SetUp and skips the test body; TearDown still runs.
        ASSERT_NE(mView, nullptr);
        // A fixed size, so that the coordinates the tests click at lie inside the view.
        mView->SetFrame(cRect{0, 0, 400, 200});
        mView->SetBackColor(RGB(255, 255, 255));
        auto list = std::make_unique<cGraphicList>(nullptr);
        // The plain pointer is kept before the form takes the list over; it is good for as long as
        // the form holds this layout.
        mList = list.get();
        mForm->SetLayout(std::move(list));
    }
    void TearDown() override {
        // The document goes first, as it holds plain pointers to the window and the form. The
        // session goes last, once its database is closed.
        mDoc.reset();
        mFrame.reset();
        mForm.reset();
        mSession->CloseDatabase();
        mSession.reset();
    }

    // The list owns the field and the returned pointer is for comparing. A tab order of 0 means
    // none: such a field comes after the numbered ones.
    cDisplayField* AddField(WORD id, const cRect& frame, WORD tabOrder = 0) {
        auto field = std::make_unique<cDisplayField>(mList, cDrawingAttributes{}, frame, id);
        field->SetTabOrder(tabOrder);
        cDisplayField* raw = field.get();
        mList->Append(std::move(field));
        return raw;
    }
    cButtonShape* AddButton(const cRect& frame, const char* script) {
        auto button = std::make_unique<cButtonShape>(mList, cDrawingAttributes{}, frame);
        const cString name(script);
        button->SetAttachment(&name);
        cButtonShape* raw = button.get();
        mList->Append(std::move(button));
        return raw;
    }
    // Three fields in a column, the form shown.
    void ThreeFields() {
        mNameField = AddField(mName, cRect{10, 10, 150, 30});
        mCityField = AddField(mCity, cRect{10, 40, 150, 60});
        mNoteField = AddField(mNote, cRect{10, 70, 150, 90});
        Show();
    }
    void Show() { mDoc->SetLayout(mForm.get()); }
    // This is the cursor's field, which can be set with no editor open. Tests that need an editor
    // check HasEditField as well.
    cDisplayField* Edited() { return mView->GetFieldCursor()->Current(); }
    // Needs an open text editor, as do Key and Select: the pointer is not tested.
    std::string FieldText() { return mView->GetEditField()->GetText().Buffer(); }
    // Calls the control directly, without a window message. The editor is asked for on each call
    // because a move replaces it with a new one.
    void Key(int key, unsigned modifiers = testkit::kNone) {
        mView->GetEditField()->DoKeyDown(cKeyEvent{static_cast<WORD>(key), Mods(modifiers)},
                                         static_cast<WORD>(key));
    }
    static WORD Mods(unsigned m) {
        return static_cast<WORD>(((m & testkit::kShift) ? kModShift : 0) |
                                 ((m & testkit::kControl) ? kModControl : 0));
    }
    // The end is not included: 0 to 3 in "Ann Lee" is "Ann".
    void Select(WORD start, WORD end) { mView->GetEditField()->SetSelectionRange(start, end); }

    entrytest::ProgramApp mProgram;
    testkit::TempDir mDir;
    std::unique_ptr<cDbAppSession> mSession;
    std::unique_ptr<cDbFormTask> mForm;
    std::unique_ptr<FormDoc> mDoc;
    std::unique_ptr<cWindow> mFrame;
    cEditAccessPanorama* mView = nullptr; // the document's
    cGraphicList* mList = nullptr;
    WORD mName = 0, mCity = 0, mNote = 0;
    cDisplayField *mNameField = nullptr, *mCityField = nullptr, *mNoteField = nullptr;
};

TEST_F(EditAccess, TabOpensTheFirstFieldAndTheKeysWalkTheFieldsRoundTheForm) {
    ThreeFields();
    mDoc->values = {{mName, "Ann"}, {mCity, "Oslo"}, {mNote, ""}};
    EXPECT_EQ(mDoc->GetViewFlag(), 1);
    // The key goes to the document, not the view, so this also checks that the document passes it
    // on.
    EXPECT_EQ(mDoc->DoKeyDown(cKeyEvent{VK_TAB, 0}, VK_TAB), 1);
    ASSERT_TRUE(mView->HasEditField());
    EXPECT_EQ(Edited(), mNameField);
    EXPECT_EQ(FieldText(), "Ann");
    EXPECT_EQ(mDoc->GetViewFlag(), 0);

    // Each step starts where the one before ended, so the order of the rows matters. From Name the
    // walk is City, Note, Name, Note, City, and City again.
    const struct {
        const char* what;
        int key;
        unsigned modifiers;
        int lands; // 0 Name, 1 City, 2 Note
    } steps[] = {
        {"Tab moves on", VK_TAB, testkit::kNone, 1},
        {"Enter moves on", VK_RETURN, testkit::kNone, 2},
        {"Tab after the last wraps to the first", VK_TAB, testkit::kNone, 0},
        {"Shift+Tab before the first wraps to the last", VK_TAB, testkit::kShift, 2},
        {"Shift+Tab goes back", VK_TAB, testkit::kShift, 1},
        {"Ctrl+Enter stays", VK_RETURN, testkit::kControl, 1},
    };
    cDisplayField* const fields[] = {mNameField, mCityField, mNoteField};
    for (const auto& step : steps) {
        Key(step.key, step.modifiers);
        ASSERT_TRUE(mView->HasEditField()) << step.what;
        EXPECT_EQ(Edited(), fields[step.lands]) << step.what;
    }
    // The editor shows the value of the field it ended on, not just the cursor standing there.
    EXPECT_EQ(FieldText(), "Oslo");
}

} // namespace

namespace {

TEST_F(EditAccess, EditCommandsFollowTheEditedFieldAndGoThroughTheClipboard) {
    ThreeFields();
    mDoc->values = {{mName, "Ann Lee"}, {mCity, ""}};
    const WORD commands[] = {kEditCut,       kEditCopy,      kEditPaste,    kEditClear,
                             kEditSelectAll, kCmdInsertDate, kCmdInsertTime};
    // Gives one digit per command, in the order of `commands`, 1 for enabled. The menu is new on
    // every call, so no state is carried over from an earlier one.
    auto states = [&] {
        cMenu menu;
        for (WORD c : commands)
            menu.Append(cString("x"), c);
        mDoc->UpdateMenus(&menu, 0);
        std::string out;
        for (WORD c : commands)
            out += menu.IsEnabled(c) ? '1' : '0';
        return out;
    };
    auto clipboardText = [&] {
        std::unique_ptr<cObject> got = mProgram.app().GetClipboard()->Get(CF_TEXT);
        auto* text = dynamic_cast<cString*>(got.get());
        return std::string(text ? text->Buffer() : "<none>");
    };
    // Cut, Copy, Paste, Clear, Select All, Insert Current Date and Time.
    EXPECT_EQ(states(), "0000000") << "no field is edited";

    // With no editor open the step starts before the first field, so this opens Name.
    mView->NextField();
    Select(0, 3);
    EXPECT_EQ(mDoc->DoCommand(kEditCopy, 0, 0, 0), 1);
    EXPECT_EQ(clipboardText(), "Ann");
    EXPECT_EQ(states(), "1111111") << "a selection, text on the clipboard";
    // A caret without a selection: Cut, Copy and Clear go off, while Paste stays on for the text
    // just copied.
    Select(2, 2);
    EXPECT_EQ(states(), "0010111") << "no selection: Paste follows the clipboard";
    // The clipboard is emptied through the system itself, so the menu has to notice a change the
    // program did not make.
    OpenClipboard(nullptr);
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(states(), "0000111") << "nothing to paste";

    // Characters 3 to 7 of "Ann Lee" are " Lee", with the space. Pasted at the front of what is
    // left they give " LeeAnn".
    Select(3, 7);
    EXPECT_EQ(mDoc->DoCommand(kEditCut, 0, 0, 0), 1);
    EXPECT_EQ(FieldText(), "Ann");
    EXPECT_EQ(clipboardText(), " Lee");
    Select(0, 0);
    EXPECT_EQ(mDoc->DoCommand(kEditPaste, 0, 0, 0), 1);
    EXPECT_EQ(FieldText(), " LeeAnn");
    EXPECT_EQ(mDoc->DoCommand(kEditSelectAll, 0, 0, 0), 1);
    // Clear deletes the selection without touching the clipboard, which is why Paste is still
    // enabled in the states below.
    EXPECT_EQ(mDoc->DoCommand(kEditClear, 0, 0, 0), 1);
    EXPECT_EQ(FieldText(), "");
    EXPECT_EQ(states(), "0010011") << "an empty field: no Select All";

    // The engine's texts of today and now go where the caret is; the clock
    // stands still meanwhile, so that the time read here is the one typed.
    testkit::ManualClock clock;
    // One second before midnight: a clock that ran on would change the date as well as the time.
    clock.SetLocalTime(2026, 12, 28, 23, 59, 59);
    cString date, time;
    mSession->Op1135(date, time);
    ASSERT_FALSE(date.IsEmpty());
    EXPECT_EQ(mDoc->DoCommand(kCmdInsertDate, 0, 0, 0), 1);
    EXPECT_EQ(mDoc->DoCommand(kCmdInsertTime, 0, 0, 0), 1);
    // The texts stand one after the other because the first insertion leaves the caret behind the
    // date.
    EXPECT_EQ(FieldText(), std::string(date.Buffer()) + time.Buffer());
}

TEST_F(EditAccess, ClosingTheEditFieldStoresWhatWasTypedAndDroppingItDoesNot) {
    ThreeFields();
    mDoc->values = {{mName, "Ann"}};
    // The same typing is ended in three ways; only dropping the editor may lose it.
    const struct {
        const char* what;
        std::function<void()> close;
        const char* stored; // null: nothing stored
    } cases[] = {
        {"a page printed closes it",
         [&] {
             mDoc->SetPrintArea(1, cRect{0, 0, 600, 800});
         },
         "Bo"},
        {"closed", [&] { mView->CloseEditField(); }, "Bo"},
        {"dropped", [&] { mView->DropEditField(); }, nullptr},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so a text stored by the case before cannot pass for this one's.
        mDoc->stored.clear();
        mView->SelectObject(mNameField);
        ASSERT_TRUE(mView->HasEditField()) << c.what;
        // Selects the whole text, so that typing replaces "Ann" instead of adding to it. The
        // typing goes through the window because StoreEditorText skips a control whose modify flag
        // is not set.
        SendMessage(mView->GetEditField()->GetHandle(), EM_SETSEL, 0, -1);
        testkit::TypeText(mView->GetEditField()->GetHandle(), "Bo");
        c.close();
        EXPECT_FALSE(mView->HasEditField()) << c.what;
        if (c.stored)
            EXPECT_EQ(mDoc->stored[mName], c.stored) << c.what;
        else
            EXPECT_TRUE(mDoc->stored.empty()) << c.what;
    }
}

TEST_F(EditAccess, FieldsAreEnteredInTabOrderAndByAClick) {
    // The list order is Note, City, Name; the tab orders put Name first and
    // City, without one, last.
    mNoteField = AddField(mNote, cRect{10, 70, 150, 90}, 2);
    mCityField = AddField(mCity, cRect{10, 40, 150, 60}, 0);
    mNameField = AddField(mName, cRect{10, 10, 150, 30}, 1);
    Show();
    // Opens the field with tab order 1; the next two moves go to order 2 and then to the field
    // without one.
    mView->NextField();
    EXPECT_EQ(Edited(), mNameField);
    mView->NextField();
    EXPECT_EQ(Edited(), mNoteField);
    mView->NextField();
    EXPECT_EQ(Edited(), mCityField);

    // A click on a field enters it, wherever the cursor was; a click beside
    // every field leaves the edit where it is.
    testkit::Click(mView->GetHandle(), 20, 15);
    EXPECT_EQ(Edited(), mNameField);
    // The real keyboard reaches the edit field.
    testkit::TypeText(mView->GetEditField()->GetHandle(), "xy");
    EXPECT_EQ(FieldText(), "xy");
    // Enter sent to the window must reach the edit field's own DoKeyDown, which moves on from Name
    // to Note.
    testkit::PressKey(mView->GetEditField()->GetHandle(), VK_RETURN);
    EXPECT_EQ(Edited(), mNoteField);
    // The point lies right of and below all three fields.
    testkit::Click(mView->GetHandle(), 300, 150);
    EXPECT_EQ(Edited(), mNoteField);
    ASSERT_TRUE(mView->HasEditField());
    // The press itself goes to the panorama's window, so the focus has to be given back for typing
    // to go on.
    EXPECT_TRUE(mView->GetEditField()->HasFocus());
}

TEST_F(EditAccess, AScriptButtonRunsOnlyWhenReleasedOverItself) {
    ThreeFields();
    // Buttons may be added after the form is shown: a press asks the layout itself what lies under
    // it, not the field cursor.
    AddButton(cRect{200, 10, 300, 40}, "Monthly");
    AddButton(cRect{200, 60, 300, 90}, "");
    cVantorStatusBar* bar = mProgram.app().GetStatusBar();
    ASSERT_NE(bar, nullptr);
    const HWND view = mView->GetHandle();

    // The press is inside the first button and the release below both. The view still gets the
    // release through the mouse capture and must find another object, or none, there.
    testkit::PressMouse(view, 250, 20);
    testkit::ReleaseMouse(view, 250, 150);
    const std::string missing = "There is no script named Monthly.";
    EXPECT_NE(std::string(bar->GetMessage().Buffer()), missing) << "released outside: nothing runs";

    testkit::Click(view, 250, 70);
    EXPECT_NE(std::string(bar->GetMessage().Buffer()), missing)
        << "a button without a name runs nothing";

    // No script is stored under the name: the status bar says so.
    testkit::Click(view, 250, 20);
    // The message carries the button's name, so it shows that the click got as far as looking the
    // script up.
    EXPECT_EQ(std::string(bar->GetMessage().Buffer()), missing);
}

TEST_F(EditAccess, AFieldOutOfViewIsScrolledToTheMiddle) {
    // A layout wide enough for the scroll to be limited by nothing.
    cDisplayField* beyond = AddField(mNote, cRect{600, 20, 700, 40});
    // This field only widens the layout. Without it the content would end at 700 and the scroll
    // could stop short of the middle.
    AddField(mCity, cRect{1100, 20, 1200, 40});
    Show();
    // The extent reaches the right edge of the farthest field.
    EXPECT_EQ(mView->GetExtent().x, 1200);
    mView->NextField();
    ASSERT_EQ(Edited(), beyond);
    // The right edge, with its margin of 2, lands in the middle of the
    // visible width, in whole steps of 20.
    const LONG visible = mView->GetBounds().right;
    // With 400 visible this would be 302 + 200 = 502, cut to 500 by the whole steps.
    const LONG expected = ((700 + 2 - visible) + visible / 2) / 20 * 20;
    EXPECT_EQ(mView->GetScrollPos().x, expected);
    // The editor is a child window and moves with the content; at a scroll of 500 its left edge
    // would stand at 100.
    EXPECT_EQ(mView->GetEditField()->GetFrame().left, 600 - expected);

    // Keeps a picture of the window for a person to look at; nothing is checked against it.
    testkit::SaveWindowPng(mFrame->GetHandle(), "edit_access_scrolled");
}

} // namespace
