// The forms a database gets from the program itself, seen from outside with
// dbprobe: the default form of a database opened for the first time, the
// input form built from the character screens the engine keeps for it, and
// fields added to the database joining the stored form at the next open.
#include "zvwin/front_end_program.h"
#include "zvwin/tests/program_on_file.h"

#include "entry/access/edit_access_panorama.h"

#include "engine/document/app_session.h"
#include "engine/document/database_doc.h"
#include "engine/document/database_window.h"
#include "engine/document/layout_list.h"
#include "engine/document/mode_document.h"
#include "engine/engine_ids.h"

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
#include "platform/dbeng/object_data.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/font.h"
#include "platform/testkit/child_process.h"
#include "platform/testkit/input.h"
#include "platform/testkit/menus.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/permissions_hold.h"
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
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

const char* const kDefaultForm = "Standard Form";

using testkit::Lines;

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

namespace {

// The dark pixels of a picture (true where the pixel is darker than mid
// grey), cut to the rectangle around them.
struct Ink {
    int width = 0;
    int height = 0;
    std::vector<bool> dark;
    bool operator==(const Ink&) const = default;
};

// The ink of `width` by `height` pixels of the device context from (x, y).
Ink InkOf(HDC dc, int x, int y, int width, int height) {
    int left = width, top = height, right = -1, bottom = -1;
    const auto darkAt = [&](int px, int py) {
        const COLORREF c = GetPixel(dc, x + px, y + py);
        return (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100 < 128;
    };
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
            if (darkAt(px, py)) {
                left = std::min(left, px), right = std::max(right, px);
                top = std::min(top, py), bottom = std::max(bottom, py);
            }
    Ink ink;
    if (right < 0)
        return ink;
    ink.width = right - left + 1;
    ink.height = bottom - top + 1;
    for (int py = top; py <= bottom; ++py)
        for (int px = left; px <= right; ++px)
            ink.dark.push_back(darkAt(px, py));
    return ink;
}

// `text` written in the forms' font on white, as its ink.
Ink TextInk(const char* text) {
    const std::unique_ptr<cFont> font = cDbAppSession::MakeFormFont();
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, 60);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, static_cast<HFONT>(font->GetObjectHandle()));
    RECT all{0, 0, 200, 60};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 10, 10, text, static_cast<int>(std::strlen(text)));
    const Ink ink = InkOf(dc, 0, 0, 200, 60);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return ink;
}

} // namespace

TEST_F(StoredForms, ATextOfTheCharacterScreensIsDrawnWholeInTheFormsFont) {
    Probe("create '" + mFile + "' Name:text");
    const std::string screens = mDir.file("screens.bin");
    std::ofstream(screens, std::ios::binary) << Screen({TextRun(1, 2, "Hello")});
    Probe("screens '" + mFile + "' '" + screens + "'");
    cFrontEndProgram program({mFile});
    ASSERT_TRUE(program.Start());
    testkit::Pump();
    auto* document = dynamic_cast<cDatabaseDoc*>(program.GetApplication()->GetActiveDocument());
    ASSERT_NE(document, nullptr);
    cAddEditModeDoc* mode = programtest::AddEditManager(program)
                                ? programtest::AddEditManager(program)->GetWorkDocument()
                                : nullptr;
    ASSERT_NE(mode, nullptr);
    ASSERT_NE(programtest::Form(*mode).GetEditPanorama(), nullptr);
    const HWND view = programtest::Form(*mode).GetEditPanorama()->GetHandle();
    const HWND frame = program.GetApplication()->GetMainFrame()->GetHandle();
    InvalidateRect(view, nullptr, TRUE);
    UpdateWindow(view);
    testkit::Pump();
    EXPECT_FALSE(testkit::SaveWindowPng(frame, "screen_form_hello").empty());

    // The form holds the one text; its ink is the word's, not a letter
    // short of it.
    RECT client{};
    GetClientRect(view, &client);
    HDC dc = GetDC(view);
    const Ink shown = InkOf(dc, 0, 0, client.right, client.bottom);
    ReleaseDC(view, dc);
    const Ink hello = TextInk("Hello");
    ASSERT_GT(hello.width, 0);
    EXPECT_NE(hello, TextInk("Hell"));
    EXPECT_EQ(shown.width, hello.width) << "Hell is " << TextInk("Hell").width << " wide";
    EXPECT_EQ(shown.height, hello.height);
    EXPECT_TRUE(shown == hello) << "the form's pixels are not those of Hello";

    PostMessage(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(program.Run(), 0);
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

namespace {

// The program started on no database; the database opened as the user
// opens it, File > Open and its dialog; the boxes the open shows answered
// with OK and kept. The database document, or null.
cDatabaseDoc* OpenFromTheFileMenu(cFrontEndProgram& program, const std::string& file,
                                  std::vector<std::string>& boxes) {
    cVantorApp* app = program.GetApplication();
    testkit::ModalDriver driver([&](testkit::Modal& m) {
        if (m.kind() == testkit::Modal::Kind::FileDialog) {
            const std::filesystem::path path(file);
            m.setItemText(stc1, path.parent_path().string());
            m.setItemText(edt1, path.filename().string());
            m.press(IDOK);
            return;
        }
        boxes.push_back(m.text());
        m.press(IDOK);
    });
    EXPECT_TRUE(testkit::OpenMenu(app->GetMainFrame()->GetHandle(), "&File"));
    EXPECT_TRUE(testkit::ClickMenuItem("&Open...\tCtrl+O"));
    testkit::CloseMenus();
    for (int round = 0; round < 4; ++round)
        app->ProcessMessages();
    return dynamic_cast<cDatabaseDoc*>(app->GetActiveDocument());
}

std::string GroupText(long group, long text) {
    return cResourceModule(cString("ZVWinRes.dll")).LoadGroupString(group, text).Str();
}

// The number of fields the current form shows.
std::size_t FormFields(cDatabaseDoc& document) {
    if (!document.GetFormTask() || !document.GetFormTask()->GetLayout())
        return 0;
    return FormLayoutServices()->FieldIds(*document.GetFormTask()->GetLayout()).size();
}

// While it lives, a database's file, its index file and their folder may
// only be read, by root too; then they are as before.
class ReadOnlyDatabase {
public:
    explicit ReadOnlyDatabase(const std::string& file)
        : mFile(file), mIndex(std::filesystem::path(file).replace_extension("zdx").string()),
          mFolder(std::filesystem::path(file).parent_path().string()) {
        for (const std::string& f : {mFile, mIndex})
            EXPECT_EQ(::chmod(f.c_str(), 0444), 0) << f;
        EXPECT_EQ(::chmod(mFolder.c_str(), 0555), 0) << mFolder;
        mHold = std::make_unique<testkit::PermissionsHold>();
    }
    ~ReadOnlyDatabase() {
        mHold.reset();
        ::chmod(mFolder.c_str(), 0755);
        for (const std::string& f : {mFile, mIndex})
            ::chmod(f.c_str(), 0644);
    }
    ReadOnlyDatabase(const ReadOnlyDatabase&) = delete;
    ReadOnlyDatabase& operator=(const ReadOnlyDatabase&) = delete;

private:
    std::string mFile, mIndex, mFolder;
    std::unique_ptr<testkit::PermissionsHold> mHold;
};

} // namespace

// A database always opens on a form, and says why when it is not the stored
// one as stored: a read-only database without a form shows a form of every
// field (and refuses a change with its message), or the form its character
// screens make; a damaged stored form gives way to a form of every field;
// and a form another program holds is read as last stored. The stored items
// are left as they were.
TEST_F(StoredForms, ADatabaseOpensOnAFormAndSaysWhyWhenItIsNotTheStoredOne) {
    Probe("create '" + mFile + "' Name:text,City:text");
    programtest::Probe("add '" + mFile + "'", "Ann\\tOslo\\n");
    const std::string everyField = GroupText(kGroupOpenMessages, kTextDefaultFormShown);

    // Read-only, no form stored: the form can be neither loaded nor stored.
    {
        {
            ReadOnlyDatabase readOnly(mFile);
            cFrontEndProgram program({});
            ASSERT_TRUE(program.Start());
            std::vector<std::string> boxes;
            cDatabaseDoc* document = OpenFromTheFileMenu(program, mFile, boxes);
            ASSERT_NE(document, nullptr)
                << "the read-only database opens: " << (boxes.empty() ? "" : boxes.front());
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].find("read-only"), std::string::npos) << boxes[0];
            EXPECT_NE(boxes[0].find(everyField), std::string::npos) << boxes[0];
            EXPECT_EQ(FormFields(*document), 2u) << "a form of every field";
            auto* manager = dynamic_cast<cAddEditDocMgr*>(document->GetModeDocument());
            ASSERT_NE(manager, nullptr);
            cAddEditModeDoc* addEdit = manager->GetWorkDocument();
            ASSERT_NE(addEdit, nullptr);
            EXPECT_EQ(programtest::View(*addEdit).GetLayout(),
                      document->GetFormTask()->GetLayout());
            // Entering a field to change it is refused with its message.
            std::vector<std::string> refusals;
            {
                testkit::ModalDriver driver([&](testkit::Modal& m) {
                    refusals.push_back(m.text());
                    m.press(IDOK);
                });
                testkit::PressKey(programtest::Form(*addEdit).GetEditPanorama()->GetHandle(),
                                  VK_TAB);
                EXPECT_EQ(programtest::View(*addEdit).GetTextEditor(), nullptr)
                    << "no field opens for a change";
                PostMessage(program.GetApplication()->GetMainFrame()->GetHandle(), WM_SYSCOMMAND,
                            SC_CLOSE, 0);
                EXPECT_EQ(program.Run(), 0);
            }
            ASSERT_FALSE(refusals.empty()) << "the change was refused without a word";
            EXPECT_NE(refusals[0].find("read-only"), std::string::npos) << refusals[0];
        }
        EXPECT_EQ(Probe("dump '" + mFile + "'"), "Name\tCity\nAnn\tOslo\n");
        Probe("form '" + mFile + "' '" + kDefaultForm + "'", 1);
    }

    // Read-only, with character screens and no form: the form the screens
    // make, not stored.
    {
        const std::string file = mDir.file("Screens.zdb");
        Probe("create '" + file + "' Name:text,City:text");
        const std::string screens = mDir.file("screens.bin");
        std::ofstream(screens, std::ios::binary)
            << Screen({TextRun(1, 2, "Hello"), LabelOrField(3, 2, "Name:", false),
                       LabelOrField(3, 10, "", true, 20)});
        Probe("screens '" + file + "' '" + screens + "'");
        {
            ReadOnlyDatabase readOnly(file);
            cFrontEndProgram program({});
            ASSERT_TRUE(program.Start());
            std::vector<std::string> boxes;
            cDatabaseDoc* document = OpenFromTheFileMenu(program, file, boxes);
            EXPECT_NE(document, nullptr) << (boxes.empty() ? "" : boxes.front());
            if (document) {
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_NE(boxes[0].find("read-only"), std::string::npos) << boxes[0];
                EXPECT_NE(boxes[0].find(GroupText(kGroupOpenMessages, kTextScreenFormShown)),
                          std::string::npos)
                    << boxes[0];
                EXPECT_EQ(FormFields(*document), 1u) << "the screens' form, of one field";
            }
            PostMessage(program.GetApplication()->GetMainFrame()->GetHandle(), WM_SYSCOMMAND,
                        SC_CLOSE, 0);
            EXPECT_EQ(program.Run(), 0);
        }
        Probe("form '" + file + "' '" + kDefaultForm + "'", 1);
    }

    // A damaged stored form: its message, and a form of every field; the
    // stored item is kept as it is.
    {
        const std::string damaged = mDir.file("damaged.bin");
        std::ofstream(damaged, std::ios::binary) << std::string("\x7E\x01\x02", 3);
        Probe("store '" + mFile + "' 20 '" + kDefaultForm + "' '" + damaged + "'");
        const std::string before = Probe("items '" + mFile + "' 20");
        cFrontEndProgram program({});
        ASSERT_TRUE(program.Start());
        std::vector<std::string> boxes;
        cDatabaseDoc* document = OpenFromTheFileMenu(program, mFile, boxes);
        ASSERT_NE(document, nullptr);
        std::string message = GroupText(kGroupOpenMessages, kTextDamaged);
        message.replace(message.find("%%1"), 3, kDefaultForm);
        EXPECT_EQ(boxes, std::vector<std::string>{message + "\n" + everyField});
        EXPECT_EQ(FormFields(*document), 2u);
        PostMessage(program.GetApplication()->GetMainFrame()->GetHandle(), WM_SYSCOMMAND, SC_CLOSE,
                    0);
        EXPECT_EQ(program.Run(), 0);
        EXPECT_EQ(Probe("items '" + mFile + "' 20"), before) << "the damaged form is kept";
        std::filesystem::remove(mFile);
        std::filesystem::remove(std::filesystem::path(mFile).replace_extension("zdx"));
    }

    // A form another program holds: read as last stored, and said so. The
    // database's default form is "Second", which shows one field.
    Probe("create '" + mFile + "' Name:text,City:text");
    {
        cFrontEndProgram program({mFile});
        ASSERT_TRUE(program.Start());
        testkit::Pump();
        auto* document = dynamic_cast<cDatabaseDoc*>(program.GetApplication()->GetActiveDocument());
        ASSERT_NE(document, nullptr);
        StoreSecondForm(document->GetSession());
        ASSERT_EQ(document->GetSession()->DeleteStoredItem(20, kDefaultForm), 0);
        PostMessage(program.GetApplication()->GetMainFrame()->GetHandle(), WM_SYSCOMMAND, SC_CLOSE,
                    0);
        EXPECT_EQ(program.Run(), 0);
    }
    testkit::ChildProcess holder(
        {(testkit::BinDir() / "dbprobe").string(), "find", mFile, "20", "Second", "hold"});
    ASSERT_EQ(holder.ReadLine(), "status 0000");
    holder.ReadLine();
    ASSERT_EQ(holder.ReadLine(), "held");
    {
        cFrontEndProgram program({});
        ASSERT_TRUE(program.Start());
        std::vector<std::string> boxes;
        cDatabaseDoc* document = OpenFromTheFileMenu(program, mFile, boxes);
        ASSERT_NE(document, nullptr);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].rfind("Second is in use by another user:  ", 0), 0u) << boxes[0];
        EXPECT_NE(boxes[0].find(GroupText(kGroupOpenMessages, kTextFormShownAsStored)),
                  std::string::npos)
            << boxes[0];
        ASSERT_NE(document->GetFormTask(), nullptr);
        EXPECT_STREQ(document->GetFormTask()->GetRecord().name, "Second");
        EXPECT_EQ(document->GetFormTask()->GetRecord().held, 0);
        EXPECT_EQ(FormFields(*document), 1u) << "the form as stored";
        PostMessage(program.GetApplication()->GetMainFrame()->GetHandle(), WM_SYSCOMMAND, SC_CLOSE,
                    0);
        EXPECT_EQ(program.Run(), 0);
    }
    holder.Stop();
    // Once the holder is gone, the form opens without a word.
    {
        cFrontEndProgram program({});
        ASSERT_TRUE(program.Start());
        std::vector<std::string> boxes;
        cDatabaseDoc* document = OpenFromTheFileMenu(program, mFile, boxes);
        ASSERT_NE(document, nullptr);
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        EXPECT_EQ(FormFields(*document), 1u);
        PostMessage(program.GetApplication()->GetMainFrame()->GetHandle(), WM_SYSCOMMAND, SC_CLOSE,
                    0);
        EXPECT_EQ(program.Run(), 0);
    }
}

// The field programs the character screens carry become the fields'
// programs when the screens' form is made; a program the engine refuses
// gives the warning once, and the form is stored without the programs.
TEST_F(StoredForms, TheScreensFieldProgramsAreStoredWithTheirForm) {
    struct Case {
        const char* what;
        const char* program;
        bool warned;
        const char* kept;
    } cases[] = {
        {"a sound program", "City := UPPER(Name)", false, "City := UPPER(Name)"},
        {"a program in error", "City := ", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(mFile);
        std::filesystem::remove(std::filesystem::path(mFile).replace_extension("zdx"));
        Probe("create '" + mFile + "' Name:text,City:text");
        const std::string screens = mDir.file("screens.bin");
        std::ofstream(screens, std::ios::binary)
            << Screen({LabelOrField(3, 2, "Name:", false), LabelOrField(3, 10, "", true, 20),
                       LabelOrField(5, 2, "City:", false), LabelOrField(5, 10, "", true, 20)});
        Probe("screens '" + mFile + "' '" + screens + "'");
        const std::vector<std::string> fields = Lines(Probe("fields '" + mFile + "'"));
        ASSERT_EQ(fields.size(), 2u);
        const WORD nameId = static_cast<WORD>(std::stoi(fields[0]));
        const std::string programs = mDir.file("programs.bin");
        std::ofstream(programs, std::ios::binary)
            << dbeng::WriteObjectData(DBITEM_SCREENPROGRAMS, {{nameId, c.program}});
        Probe("store '" + mFile + "' " + std::to_string(DBITEM_SCREENPROGRAMS) + " Programs '" +
              programs + "'");

        cFrontEndProgram program({});
        ASSERT_TRUE(program.Start());
        std::vector<std::string> boxes;
        cDatabaseDoc* document = OpenFromTheFileMenu(program, mFile, boxes);
        ASSERT_NE(document, nullptr);
        const std::string warning = GroupText(kGroupSessionQuestions, kTextNoFieldPrograms);
        EXPECT_EQ(boxes, c.warned ? std::vector<std::string>{warning} : std::vector<std::string>{});
        EXPECT_EQ(FormFields(*document), 2u);
        PostMessage(program.GetApplication()->GetMainFrame()->GetHandle(), WM_SYSCOMMAND, SC_CLOSE,
                    0);
        EXPECT_EQ(program.Run(), 0);
        EXPECT_EQ(LinesWith(Lines(Form()), "cDisplayField").size(), 2u) << "the form is stored";
        const std::vector<std::string> after = Lines(Probe("fields '" + mFile + "'"));
        ASSERT_EQ(after.size(), 2u);
        EXPECT_EQ(after[0].substr(after[0].rfind('\t') + 1), c.kept) << after[0];
    }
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
