// A mode's view in the running program on a real database: render requests
// sent to its window by their message, the form's layout attached to the
// view that shows it, the form list of the tool bar, the background of its
// paint, and the check a mode document gives a stored form before it shows
// it.
#include "zvwin/tests/program_on_file.h"

#include "entry/access/edit_access_panorama.h"
#include "entry/mode/add_edit_form_doc.h"

#include "layout/collections/layout_collection.h"
#include "layout/model/graphic_list.h"
#include "layout/stored/stored_layout.h"

#include "engine/document/database_doc.h"
#include "engine/document/layout_list.h"
#include "engine/document/mode_document.h"
#include "engine/engine_ids.h"
#include "engine/session/db_database.h"
#include "engine/session/db_form_task.h"
#include "engine/session/db_session.h"
#include "engine/session/form_services.h"

#include "controls/controls_ids.h"
#include "controls/tools/layout_list_pane.h"
#include "controls/tools/tool_director.h"

#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"
#include "shell/docs/vantor_view_doc.h"

#include "platform/ostrel/visual/color.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/pump.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/gdi.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kDefaultForm = "Standard Form";

// A block of global memory the test owns, as a program sending a request
// owns it.
class Block {
public:
    explicit Block(DWORD size) : mHandle(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size)) {}
    ~Block() { GlobalFree(mHandle); }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    HGLOBAL Get() const { return mHandle; }
    std::string Bytes() const {
        auto* p = static_cast<const char*>(GlobalLock(mHandle));
        std::string out(p, GlobalSize(mHandle));
        GlobalUnlock(mHandle);
        return out;
    }
    void Put(std::string_view bytes) {
        auto* p = static_cast<char*>(GlobalLock(mHandle));
        std::memcpy(p, bytes.data(), bytes.size());
        GlobalUnlock(mHandle);
    }
    DWORD Long(std::size_t at) const {
        const std::string bytes = Bytes();
        DWORD value = 0;
        for (int i = 3; i >= 0; --i)
            value = value << 8 | static_cast<BYTE>(bytes[at + static_cast<std::size_t>(i)]);
        return value;
    }

private:
    HGLOBAL mHandle;
};

class ModeViews : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        programtest::Probe("create '" + mFile + "' Name:text,Age:number");
        programtest::Probe("add '" + mFile + "'", "Ann\\t30\\nBob\\t41\\nbeth\\t12\\n");
        cAddEditModeDoc* mode = programtest::OpenInAddEditMode(mProgram, mFile);
        ASSERT_NE(mode, nullptr);
        mMode = mode->GetFormDoc();
        ASSERT_NE(mMode, nullptr);
        mDatabase = dynamic_cast<cDatabaseDoc*>(mProgram->GetApplication()->GetActiveDocument());
        ASSERT_NE(mDatabase, nullptr);
        ASSERT_NE(mMode->GetPanorama(), nullptr);
        mView = mMode->GetPanorama()->GetHandle();
        ASSERT_NE(mView, nullptr);
    }
    void TearDown() override {
        if (mProgram)
            programtest::CloseProgram(mProgram);
    }
    // The request sent to the view's window as any program sends it.
    LRESULT Request(WORD kind, const Block& block, WPARAM command = kCmdRenderData) {
        return SendMessage(mView, kRenderRequestMessage, command,
                           MakeRenderRequest(kind, block.Get()));
    }
    // A second form showing the first field, stored beside the default one.
    void StoreSecondForm() {
        cDbAppSession* session = mDatabase->GetSession();
        cDbFormTask second(session);
        const WORD name = session->GetDatabase()->GetFieldIdByIndex(0);
        second.SetLayout(FormLayoutServices()->PlaceFieldsDefault({name}, {cString("Only")}));
        ASSERT_EQ(second.StoreEntry("Second", 0, 0), 0);
    }

    testkit::TempDir mDir;
    std::string mFile = mDir.file("People.zdb");
    std::unique_ptr<cFrontEndProgram> mProgram;
    // The form view of add/edit mode.
    cAddEditFormDoc* mMode = nullptr;
    cDatabaseDoc* mDatabase = nullptr;
    HWND mView = nullptr;
};

} // namespace

TEST_F(ModeViews, RenderRequestsSentToTheViewWindowAreAnsweredByItsDocument) {
    // Kind 1: the status bar's three texts, each ended by a zero.
    cVantorStatusBar* bar = mProgram->GetApplication()->GetStatusBar();
    const std::string texts = bar->GetMessage().Str() + '\0' + bar->GetField2().Str() + '\0' +
                              bar->GetField3().Str() + '\0';
    Block status(256);
    EXPECT_EQ(Request(1, status), 1);
    EXPECT_EQ(status.Bytes().substr(0, texts.size()), texts);

    // Kind 2: the form's layout in its stored form, after its length.
    cPersistent* layout = mMode->GetLayout();
    ASSERT_NE(layout, nullptr);
    Block stored(64 * 1024);
    EXPECT_EQ(Request(2, stored), 1);
    const DWORD length = stored.Long(0);
    ASSERT_GT(length, 0u);
    ASSERT_LE(length + 4, GlobalSize(stored.Get()));
    const std::unique_ptr<cGraphicList> copy = ReadStoredLayout(stored.Bytes().substr(4, length));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(FormLayoutServices()->FieldIds(*copy), FormLayoutServices()->FieldIds(*layout));

    // Kind 8: the view's origin, left and then top.
    cModePanorama* panorama = mMode->GetPanorama();
    panorama->SetExtent(cPoint{4000, 4000});
    panorama->ScrollTo(cPoint{40, 60});
    const cPoint origin = panorama->GetScrollPos();
    ASSERT_NE(origin.y, 0) << "the view scrolled";
    Block place(8);
    EXPECT_EQ(Request(8, place), 1);
    EXPECT_EQ(static_cast<LONG>(place.Long(0)), origin.x);
    EXPECT_EQ(static_cast<LONG>(place.Long(4)), origin.y);
    panorama->ScrollTo(cPoint{0, 0});

    // Kind 3: the records of the set the view shows, to the file the
    // request names once the user confirms it in the save dialog. Record
    // entry stands on the second record, and stays there.
    ASSERT_EQ(mMode->NextRecord(), 0);
    const std::string path = mDir.file("people.txt");
    Block name(static_cast<DWORD>(path.size() + 1));
    name.Put(std::string_view(path.c_str(), path.size() + 1));
    std::vector<std::string> proposed;
    {
        testkit::ModalDriver driver([&](testkit::Modal& m) {
            ASSERT_EQ(m.kind(), testkit::Modal::Kind::FileDialog);
            proposed.push_back(m.itemText(edt1));
            m.press(IDOK);
        });
        EXPECT_EQ(Request(3, name), 1);
    }
    EXPECT_EQ(proposed, (std::vector<std::string>{"people.txt"}));
    EXPECT_EQ(testkit::ReadFileBytes(path),
              "\"Ann\",\"30\"\r\n\"Bob\",\"41\"\r\n\"beth\",\"12\"\r\n");
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::owner_write,
              std::filesystem::perms::none)
        << "the copy of the records is read-only";
    ASSERT_EQ(mMode->NextRecord(), 0);
    cString shown;
    mMode->GetFieldValueText(mDatabase->GetSession()->GetDatabase()->GetFieldIdByIndex(0), shown);
    EXPECT_EQ(shown.Str(), "beth") << "record entry steps on from where it stood";
}

TEST_F(ModeViews, ARenderRequestThatCannotBeAnsweredWritesNothing) {
    const struct {
        const char* what;
        WORD kind;
        DWORD size;
        WPARAM command;
    } cases[] = {
        {"an unknown kind", 5, 64, kCmdRenderData},
        {"status texts into too small a block", 1, 2, kCmdRenderData},
        {"the origin into too small a block", 8, 7, kCmdRenderData},
        {"the layout into a block too small for its length", 2, 3, kCmdRenderData},
        {"the message with another command", 1, 256, 0x7001},
    };
    for (const auto& c : cases) {
        Block block(c.size);
        EXPECT_EQ(Request(c.kind, block, c.command), 0) << c.what;
        EXPECT_EQ(block.Bytes(), std::string(c.size, '\0')) << c.what;
    }
    // A layout larger than the block: its length alone, so that the sender
    // learns the size it needs.
    Block small(16);
    EXPECT_EQ(Request(2, small), 0);
    const DWORD needed = small.Long(0);
    EXPECT_GT(needed, 12u);
    EXPECT_EQ(small.Bytes().substr(4), std::string(12, '\0'));
    // A handle that names no block is refused.
    EXPECT_EQ(SendMessage(mView, kRenderRequestMessage, kCmdRenderData,
                          MakeRenderRequest(1, reinterpret_cast<HGLOBAL>(0x7FF4))),
              0);
    // A file name the user does not confirm is not written.
    const std::string path = mDir.file("refused.txt");
    Block name(static_cast<DWORD>(path.size() + 1));
    name.Put(std::string_view(path.c_str(), path.size() + 1));
    {
        testkit::ModalDriver driver([](testkit::Modal& m) { m.press(IDCANCEL); });
        EXPECT_EQ(Request(3, name), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ModeViews, TheFormsLayoutIsAttachedToTheViewThatShowsItAndLetGoWhenTheViewGoes) {
    cFormLayoutServices* layouts = FormLayoutServices();
    cEditAccessPanorama* panorama = mMode->GetEditPanorama();
    ASSERT_NE(panorama, nullptr);
    cPersistent* layout = mMode->GetLayout();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layouts->GetPanorama(*layout), panorama->GetLayoutSurface());

    // Another form made current is attached in its turn.
    StoreSecondForm();
    mMode->OnLayoutListChanged();
    EXPECT_EQ(mMode->SelectLayout(0, cString("Second"), 1), 1);
    cPersistent* second = mMode->GetLayout();
    ASSERT_NE(second, layout);
    EXPECT_EQ(layouts->GetPanorama(*second), panorama->GetLayoutSurface());

    // The view goes with its mode: the form's layout is shown by form
    // design's view, not left with a view that is gone.
    ASSERT_EQ(mDatabase->SwitchMode(kModeFormDesign), 1);
    testkit::Pump();
    ASSERT_NE(mDatabase->GetFormTask(), nullptr);
    auto* design = dynamic_cast<cModeDocument*>(mDatabase->GetModeDocument());
    ASSERT_NE(design, nullptr);
    ASSERT_NE(design->GetPanorama(), nullptr);
    EXPECT_EQ(layouts->GetPanorama(*mDatabase->GetFormTask()->GetLayout()),
              design->GetPanorama()->GetLayoutSurface());
    mMode = nullptr;
}

TEST_F(ModeViews, TheToolBarsFormListShowsTheFormsInOrderWithTheCurrentOneChosen) {
    StoreSecondForm();
    cLayoutList* forms = mDatabase->GetFormList();
    ASSERT_NE(forms, nullptr);
    // Activating the mode brings the pane up to date with the stored forms.
    mMode->Activate(mProgram->GetApplication()->GetToolDirector());
    cLayoutListPane* pane =
        mProgram->GetApplication()->GetToolDirector()->GetToolPane(kFormListPane);
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->IsShown());
    std::vector<std::string> rows;
    for (int i = 0; i < pane->GetCount(); ++i)
        rows.push_back(pane->GetRowText(i).Str());
    EXPECT_EQ(rows, (std::vector<std::string>{"Second", kDefaultForm}));
    EXPECT_EQ(pane->GetRowText(pane->GetCurrentIndex()).Str(), kDefaultForm);

    // A form not stored yet stays at the top of the sorted list, whatever
    // is added after it: taking it away takes away no other.
    forms->AddNewForm(cString("Zebra"));
    forms->AddForm(cString("Bee"));
    forms->Sort();
    std::vector<std::string> entries;
    for (WORD i = 0; i < forms->Count(); ++i)
        entries.push_back(forms->At(i)->GetText().Str());
    EXPECT_EQ(entries, (std::vector<std::string>{"Zebra", "Bee", "Second", kDefaultForm}));
    forms->Clear();
    ASSERT_GE(forms->Count(), 1);
    EXPECT_EQ(forms->At(0)->GetText().Str(), "Bee");
}

TEST_F(ModeViews, TheViewsPaintFillsItsAreaWithItsBackgroundWhateverTheDrawingMode) {
    cModePanorama* panorama = mMode->GetPanorama();
    // Exclusive-or left from a drag must not paint the background inverted.
    panorama->SetPenMode(R2_XORPEN);
    panorama->SetBackColor(0x00336699);
    panorama->ScrollTo(cPoint{0, 0});
    const cRect area = panorama->GetBounds();
    InvalidateRect(mView, nullptr, TRUE);
    UpdateWindow(mView);
    HDC dc = GetDC(mView);
    // The corners far from the form's fields.
    const COLORREF corner = GetPixel(dc, area.right - 2, area.bottom - 2);
    const COLORREF edge = GetPixel(dc, area.right - 1, area.bottom - 1);
    ReleaseDC(mView, dc);
    EXPECT_EQ(corner, cColor(0x00336699).ToRGB());
    EXPECT_EQ(edge, cColor(0x00336699).ToRGB()) << "the last column and row too";
    EXPECT_EQ(panorama->GetPenMode(), R2_XORPEN) << "the drawing mode is put back";
}

TEST_F(ModeViews, TheLayoutListsPicturesAreMadeAsTheProgramStarts) {
    const std::unique_ptr<cLayoutListEntry> entry =
        LayoutListServices()->MakeFormEntry(cString("Any"));
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry->GetPicture(), nullptr);
    const cReportItem report(cString("Any"), kLayoutKindColumnar, kLayoutItemPlain, 0, 1, 0);
    EXPECT_NE(report.GetPicture(), nullptr);
}

namespace {

// A mode document over the real database whose check of a stored form is
// the test's: it shows the form, refuses it, or shows another instead.
class CheckingMode : public cModeDocument {
public:
    enum class Answer { Show, Refuse, Other };
    CheckingMode(cDatabaseDoc* database, cDbAppSession* session)
        : cModeDocument(database, session, kModeAddEdit, {}, {}) {}
    std::unique_ptr<cDbFormTask> CheckForm(std::unique_ptr<cDbFormTask> form) override {
        checked.push_back(form ? form->GetRecord().name : "");
        switch (answer) {
        case Answer::Refuse:
            return nullptr;
        case Answer::Other: {
            auto other = std::make_unique<cDbFormTask>(GetContext());
            EXPECT_EQ(other->FindEntry(kDefaultForm, 0), 0);
            instead = other.get();
            return other;
        }
        default:
            return form;
        }
    }
    Answer answer = Answer::Show;
    std::vector<std::string> checked;
    cDbFormTask* instead = nullptr;
};

} // namespace

TEST_F(ModeViews, AStoredFormIsCheckedBeforeItIsShownAndTheCheckDecides) {
    StoreSecondForm();
    CheckingMode mode(mDatabase, mDatabase->GetSession());
    const auto currentName = [this] {
        return std::string(mDatabase->GetFormTask()->GetRecord().name);
    };
    ASSERT_EQ(currentName(), kDefaultForm);

    // Refused: the form in use stays.
    mode.answer = CheckingMode::Answer::Refuse;
    cDbFormTask* before = mDatabase->GetFormTask();
    EXPECT_EQ(mode.OpenStoredLayout(cString("Second"), 0), 0);
    EXPECT_EQ(mode.checked, (std::vector<std::string>{"Second"}));
    EXPECT_EQ(mDatabase->GetFormTask(), before);

    // Shown as it was loaded.
    mode.answer = CheckingMode::Answer::Show;
    EXPECT_EQ(mode.OpenStoredLayout(cString("Second"), 0), 0);
    EXPECT_EQ(currentName(), "Second");
    EXPECT_EQ(mode.GetLayout(), mDatabase->GetFormTask()->GetLayout());

    // Another form in its place.
    mode.answer = CheckingMode::Answer::Other;
    EXPECT_EQ(mode.OpenStoredLayout(cString(kDefaultForm), 0), 0);
    EXPECT_EQ(mDatabase->GetFormTask(), mode.instead);
    EXPECT_EQ(currentName(), kDefaultForm);

    // A form that is not there is never checked.
    mode.checked.clear();
    EXPECT_EQ(mode.OpenStoredLayout(cString("Gone"), 0), DBERR_NOFORM);
    EXPECT_TRUE(mode.checked.empty());
    EXPECT_EQ(currentName(), kDefaultForm);

    // What the document keeps for its derived classes.
    cRect frame{1, 2, 3, 4};
    mode.GetFrameRect(frame);
    EXPECT_EQ(frame, (cRect{0, 0, 0, 0}));
    WORD* state = mode.GetLayoutState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(*state, 0);
    *state = 7;
    EXPECT_EQ(*mode.GetLayoutState(), 7);
    EXPECT_EQ(mode.GetAttachment(), nullptr);
    auto first = std::make_unique<cObject>();
    cObject* kept = first.get();
    EXPECT_EQ(mode.SetAttachment(std::move(first)), nullptr);
    EXPECT_EQ(mode.GetAttachment(), kept);
    std::unique_ptr<cObject> back = mode.SetAttachment(std::make_unique<cObject>());
    EXPECT_EQ(back.get(), kept) << "the one set before is handed back, not deleted";
}
