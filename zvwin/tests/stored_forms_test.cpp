// The forms a database gets from the program itself, seen from outside with
// dbprobe: the default form of a database opened for the first time, the
// input form built from the character screens the engine keeps for it, and
// fields added to the database joining the stored form at the next open.
#include "zvwin/front_end_program.h"

#include "engine/document/database_doc.h"
#include "engine/document/database_window.h"
#include "engine/document/layout_list.h"
#include "engine/document/mode_document.h"

#include "controls/controls_ids.h"
#include "controls/tools/layout_list_pane.h"
#include "controls/tools/tool_director.h"
#include "engine/session/db_database.h"
#include "engine/session/db_form_task.h"
#include "engine/session/db_session.h"
#include "engine/session/form_services.h"

#include "shell/app/main_frame.h"
#include "shell/app/vantor_app.h"

#include "platform/dbeng/dbeng.h"
#include "platform/testkit/child_process.h"
#include "platform/testkit/input.h"
#include "platform/testkit/menus.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/png.h"
#include "platform/testkit/pump.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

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

std::vector<std::string> ListLines(HWND list) {
    std::vector<std::string> lines;
    const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::string text(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, i, 0)), '\0');
        SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        lines.push_back(text);
    }
    return lines;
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

    // The database made with two text fields and the program started on
    // it; its database document, or null.
    cDatabaseDoc* StartOnNewDatabase(cFrontEndProgram& program) {
        Probe("create '" + mFile + "' Name:text,City:text");
        if (!program.Start())
            return nullptr;
        testkit::Pump();
        return dynamic_cast<cDatabaseDoc*>(program.GetApplication()->GetActiveDocument());
    }

    // A second form showing one field, stored beside the default form.
    static void StoreSecondForm(cDbAppSession* session) {
        cDbFormTask second(session);
        const WORD name = session->GetDatabase()->GetFieldIdByIndex(0);
        second.SetLayout(FormLayoutServices()->PlaceFieldsDefault({name}, {cString("Only")}));
        ASSERT_EQ(second.StoreEntry("Second", 0, 0), 0);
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

TEST_F(StoredForms, ChooseLayoutListsTheFormsWithTheCurrentOneSelectedAndSwitches) {
    cFrontEndProgram program({mFile});
    cDatabaseDoc* document = StartOnNewDatabase(program);
    ASSERT_NE(document, nullptr);
    cVantorApp* app = program.GetApplication();
    cDbAppSession* session = document->GetSession();
    StoreSecondForm(session);
    // The mode document shown: add/edit mode's form view.
    auto* mode = dynamic_cast<cModeDocument*>(document->GetActiveView());
    ASSERT_NE(mode, nullptr);
    ASSERT_NE(mode->GetPanorama(), nullptr) << "the mode shows the form in the database window";
    ASSERT_NE(document->GetWindow(), nullptr);
    EXPECT_TRUE(IsChild(document->GetWindow()->GetHandle(), mode->GetPanorama()->GetHandle()));
    EXPECT_EQ(mode->GetLayout(), document->GetFormTask()->GetLayout());
    const HWND frame = app->GetMainFrame()->GetHandle();
    testkit::Pump();
    EXPECT_FALSE(testkit::SaveWindowPng(frame, "mode_panorama_default_form").empty());

    std::vector<std::string> lines;
    std::vector<std::string> boxes;
    std::string pick = "Second";
    int selected = -2;
    int shown = 0;
    testkit::ModalDriver driver([&](testkit::Modal& modal) {
        if (modal.kind() != testkit::Modal::Kind::ClassDialog) {
            boxes.push_back(modal.text());
            modal.press(IDOK);
            return;
        }
        ++shown;
        const HWND list = GetDlgItem(modal.window(), 100);
        lines = ListLines(list);
        selected = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
        // The user picks a form with the arrow keys and chooses it.
        const int at =
            static_cast<int>(std::find(lines.begin(), lines.end(), pick) - lines.begin());
        SetFocus(list);
        for (int row = selected; row != at; row += row < at ? 1 : -1)
            testkit::PressKey(list, row < at ? VK_DOWN : VK_UP);
        modal.press(120);
    });
    auto choose = [&] {
        ASSERT_TRUE(testkit::OpenMenu(frame, "&Mode"));
        ASSERT_TRUE(testkit::ClickMenuItem("C&hoose Form..."));
        testkit::CloseMenus();
        testkit::Pump();
    };
    choose();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"Second", kDefaultForm}));
    EXPECT_EQ(selected, 1) << "the current form is selected";
    ASSERT_NE(document->GetFormTask(), nullptr);
    EXPECT_STREQ(document->GetFormTask()->GetRecord().name, "Second");
    EXPECT_EQ(mode->GetLayout(), document->GetFormTask()->GetLayout());
    testkit::Pump();
    EXPECT_FALSE(testkit::SaveWindowPng(frame, "mode_panorama_second_form").empty());

    // Render kind 8 writes the panorama's origin into a block that holds
    // its two values, and refuses a smaller one.
    for (DWORD size : {DWORD{4}, DWORD{8}}) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
        auto* bytes = static_cast<BYTE*>(GlobalLock(block));
        bytes[0] = 0x5A;
        GlobalUnlock(block);
        EXPECT_EQ(mode->RenderData(kRenderPanoramaOrigin, block), size >= 8 ? 1 : 0) << size;
        bytes = static_cast<BYTE*>(GlobalLock(block));
        EXPECT_EQ(bytes[0], size >= 8 ? 0 : 0x5A)
            << "the origin of a panorama at the pane's corner";
        GlobalUnlock(block);
        GlobalFree(block);
    }

    // A form another program holds is not opened: the user is told who
    // holds it, and the current form stays.
    {
        testkit::ChildProcess holder(
            {(testkit::BinDir() / "dbprobe").string(), "find", mFile, "20", kDefaultForm, "hold"});
        ASSERT_EQ(holder.ReadLine(), "status 0000");
        holder.ReadLine();
        ASSERT_EQ(holder.ReadLine(), "held");
        pick = kDefaultForm;
        choose();
        EXPECT_EQ(selected, 0) << "Second is current now";
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(kDefaultForm), std::string::npos) << boxes[0];
        EXPECT_STREQ(document->GetFormTask()->GetRecord().name, "Second");
        holder.Stop();
    }
    // Once the holder is gone, the form opens.
    choose();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_STREQ(document->GetFormTask()->GetRecord().name, kDefaultForm);

    PostMessage(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(program.Run(), 0);
}

TEST_F(StoredForms, TheToolBarsFormListSwitchesTheFormWithAClickAndFollowsTheStoredForms) {
    cFrontEndProgram program({mFile});
    cDatabaseDoc* document = StartOnNewDatabase(program);
    ASSERT_NE(document, nullptr);
    cVantorApp* app = program.GetApplication();
    cDbAppSession* session = document->GetSession();
    // The mode document shown: add/edit mode's form view.
    auto* mode = dynamic_cast<cModeDocument*>(document->GetActiveView());
    ASSERT_NE(mode, nullptr);
    cLayoutListPane* pane = app->GetToolDirector()->GetToolPane(kFormListPane);
    ASSERT_NE(pane, nullptr) << "the tool bar has the form list";
    ASSERT_TRUE(pane->IsShown()) << "a mode's tool bar shows it";
    const HWND list = pane->GetHandle();
    EXPECT_EQ(ListLines(list), (std::vector<std::string>{kDefaultForm}));
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0) << "the current form's row";

    // A form stored beside the default one joins the list when the mode
    // hears of it.
    StoreSecondForm(session);
    mode->OnLayoutListChanged();
    EXPECT_EQ(ListLines(list), (std::vector<std::string>{"Second", kDefaultForm}));
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1) << "the current form stays chosen";

    // The user clicks the row of the second form: it becomes the current
    // form, shown in the mode's panorama.
    SendMessage(list, LB_SETTOPINDEX, 0, 0);
    RECT row{};
    ASSERT_NE(SendMessage(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)), LB_ERR);
    testkit::Click(list, row.left + 5, (row.top + row.bottom) / 2);
    testkit::Pump();
    ASSERT_NE(document->GetFormTask(), nullptr);
    EXPECT_STREQ(document->GetFormTask()->GetRecord().name, "Second");
    EXPECT_EQ(mode->GetLayout(), document->GetFormTask()->GetLayout());
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
    const HWND frame = app->GetMainFrame()->GetHandle();
    EXPECT_FALSE(testkit::SaveWindowPng(frame, "form_list_pane_second_form").empty());

    // The command does nothing without a row chosen.
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(mode->PickLayoutFromPane(), 0);
    EXPECT_STREQ(document->GetFormTask()->GetRecord().name, "Second");

    // The default form deleted by another program leaves the list when the
    // mode hears of it; the current one stays.
    {
        cDbSession other(mFile.c_str());
        ASSERT_EQ(other.OpenDatabase(), 0);
        ASSERT_EQ(other.DeleteStoredItem(20, kDefaultForm), 0);
        other.CloseDatabase();
    }
    mode->OnLayoutListChanged();
    EXPECT_EQ(ListLines(list), (std::vector<std::string>{"Second"}));
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);

    // A form made here and not stored yet heads the list; the current
    // form's name entry is the list's kind of entry.
    mode->ReloadLayout();
    EXPECT_EQ(ListLines(list), (std::vector<std::string>{"Second", "Second"}));
    std::unique_ptr<cOwnerDrawStrObject> entry = mode->CreateNameItem();
    ASSERT_NE(dynamic_cast<cLayoutListEntry*>(entry.get()), nullptr);
    EXPECT_EQ(entry->GetText().Str(), "Second");

    PostMessage(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(program.Run(), 0);
}
