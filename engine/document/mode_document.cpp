/*
 * Shows the open database's current form in a scrolling view and holds what the mode documents
 * share: menus, the choice of a form, the form list pane, render requests and printing. A choice
 * from the dialog or the pane goes through SelectLayout, which loads the form, attaches its layout
 * to the panorama and hands the form to the database document. The layout pointer is borrowed from
 * that form, so SetLayout has to follow a change of form. Drawing, layout blocks and page counts
 * use the registered form layout services and yield nothing without them.
 */
#include "engine/document/mode_document.h"

#include "engine/document/app_session.h"
#include "engine/document/chooser_dialog.h"
#include "engine/document/database_doc.h"
#include "engine/document/database_window.h"
#include "engine/document/layout_list.h"
#include "engine/document/task_manager.h"
#include "engine/engine_ids.h"
#include "engine/session/db_form_task.h"
#include "engine/session/form_services.h"

#include "controls/controls_ids.h"
#include "controls/tools/layout_list_pane.h"
#include "controls/tools/tool_director.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"
#include "foundation/core/global_lock.h"
#include "foundation/core/message_dialog.h"
#include "foundation/core/wait_cursor.h"
#include "shell/app/vantor_app.h"
#include "shell/menus/menu_table.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/coded_exception.h"
#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/brush.h"
#include "platform/ostrel/visual/menu.h"
#include "platform/ostrel/visual/pen.h"
#include "platform/ostrel/visual/printer.h"
#include "platform/ostrel/visual/tool_selection.h"
#include "platform/ostrel/visual/visual.h"
#include "platform/win/kernel.h"

#include <cstring>
#include <string>
#include <utility>

// The command that chooses another form.
inline constexpr WORD kCmdChooseLayout = 0x3209;

cLayoutListEntry::~cLayoutListEntry() = default;
cLayoutList::~cLayoutList() = default;
cLayoutListServices::~cLayoutListServices() = default;

// Looked up afresh on each call; the answer is null without an application object as well as
// without a registered maker.
cLayoutListServices* LayoutListServices() {
    cVantorApp* app = cVantorApp::Current();
    return app ? app->GetRegistry().GetService<cLayoutListServices>() : nullptr;
}

// ---- the panorama -------------------------------------------------------------------

cModePanorama::cModePanorama(cVisual* parent, const cRect& frame, cVantorViewDoc* document,
                             DWORD style)
    : cPanorama(parent, frame, 0, style), mDocument(document) {}

cModePanorama::~cModePanorama() = default;

// An object set on the panorama itself takes precedence over the document's. A document that is
// not a mode document, or none, gives null.
cPersistent* cModePanorama::GetCurrentObject() const {
    if (mCurrentObject)
        return mCurrentObject;
    const auto* mode = dynamic_cast<const cModeDocument*>(mDocument);
    return mode ? mode->GetDrawObject() : nullptr;
}

WORD cModePanorama::DrawContent(const cRect& area) {
    // The pen's outline lies inside the rectangle it draws: one unit more to
    // the right and below fills the area to its edges.
    const cRect filled{area.left, area.top, area.right + 1, area.bottom + 1};
    const DWORD background = GetBackColor();
    if (background != kColorNone) {
        try {
            // In copy mode the colour replaces what is on the surface instead of being combined
            // with it.
            cPenModeSelection copy(*this, R2_COPYPEN);
            // The brush and pen are declared before the selections that refer to them, so they are
            // destroyed after them.
            cBrush fill(background);
            cPen outline(1, background);
            cToolSelection useBrush(*this, fill);
            cToolSelection usePen(*this, outline);
            DrawRect(filled);
        } catch (const cException& e) {
            ReportException(e);
        }
    }
    // Runs even when filling the background failed; that failure has only been reported.
    return Draw(area);
}

LRESULT cModePanorama::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Only the render request becomes a command of the document: the
    // message may come from anywhere, and no other command is taken from it.
    if (message == kRenderRequestMessage && wParam == kCmdRenderData && mDocument) {
        WORD kind = 0;
        HGLOBAL block = nullptr;
        ReadRenderRequest(lParam, kind, block);
        // The request is stored in the document first, because the command sent below carries
        // neither the kind nor the block.
        mDocument->SetRenderRequest(kind, block);
        // Nothing may leave a window procedure: a failure (a block that
        // cannot be locked, the engine failing while records are read) is
        // reported and the request answered 0.
        try {
            return mDocument->DoCommand(kCmdRenderData, 0, 0, 0);
        } catch (const cException& e) {
            ReportException(e);
        }
        return 0;
    }
    return cPanorama::WindowProc(message, wParam, lParam);
}

// Answers 1 whether or not there was a layout to draw, and reports the library's exceptions here
// instead of passing them on to the painting code.
WORD cModePanorama::Draw(const cRect&) {
    try {
        cPersistent* layout = GetCurrentObject();
        cFormLayoutServices* layouts = FormLayoutServices();
        if (layout && layouts)
            layouts->Draw(*layout, *this);
    } catch (const cException& e) {
        ReportException(e);
    }
    return 1;
}

namespace {

// The number of pages of `page`'s size that cover `length`, a part page
// counting as one.
LONG PagesCovering(LONG length, LONG page) {
    // A length of 250 on pages of 100 gives 2 + 1 = 3, and 200 gives 2. `page` must not be 0;
    // LayoutPages checks that first.
    return length / page + (length % page ? 1 : 0);
}

} // namespace

// ---- the document -----------------------------------------------------------------

cModeDocument::cModeDocument(cDatabaseDocBase* owner, cDbAppSession* session, WORD mode,
                             std::initializer_list<WORD> groups,
                             std::initializer_list<WORD> commandsOff)
    : cVantorViewDoc(owner, session), mMode(mode), mGroups(groups), mCommandsOff(commandsOff) {}

cModeDocument::cModeDocument(cDocument* owner, cDbAppSession* session, WORD mode,
                             std::initializer_list<WORD> groups,
                             std::initializer_list<WORD> commandsOff, NoDatabase tag)
    : cVantorViewDoc(owner, session, tag), mMode(mode), mGroups(groups), mCommandsOff(commandsOff) {
}

// Done here because the base destructor can no longer reach this class's DestroyViews, which also
// clears mPanorama.
cModeDocument::~cModeDocument() {
    DestroyViews();
}

cMenuTable* cModeDocument::SetMenuStates(cMenuTable* table) {
    cVantorViewDoc::SetMenuStates(table);
    if (!table)
        return table;
    // Whole groups are switched on first and single commands off afterwards, so the exceptions
    // win. cAddEditStandIn, for one, turns on group 0x2100 and then turns off command 0x2111.
    for (WORD group : mGroups)
        table->SetStateByGroup(group, 1);
    for (WORD command : mCommandsOff)
        table->SetStateByCommand(command, 0);
    return table;
}

void cModeDocument::UpdateMenus(cMenu* menu, WORD word) {
    cVantorViewDoc::UpdateMenus(menu, word);
    if (!menu)
        return;
    // Comes after the base class, so these commands end up enabled whatever it decided.
    for (WORD command :
         {kCmdChooseLayout, kCmdPrintPreview, kCmdPrint, kCmdPrinterSetup, kCmdPageSetup})
        menu->SetEnabled(command, 1);
}

// The modes from kModeAddEdit to kModeMassDelete have consecutive tables: the first gets
// kFirstModeAccelerators, the next one more. A mode outside that range gets 0.
WORD cModeDocument::GetAcceleratorId() const {
    return mMode >= kModeAddEdit && mMode <= kModeMassDelete
               ? static_cast<WORD>(kFirstModeAccelerators + mMode - kModeAddEdit)
               : WORD{0};
}

cVisual* cModeDocument::GetViewParent() const {
    auto* database = dynamic_cast<cDatabaseDoc*>(GetDatabase());
    cDatabaseWindow* window = database ? database->GetWindow() : nullptr;
    return window ? window->GetContentPane() : nullptr;
}

cModePanorama* cModeDocument::MakePanorama(cVisual* parent, const cRect& frame) {
    return new cModePanorama(parent, frame, this);
}

cVisual* cModeDocument::CreateViews(WORD, WORD, WORD) {
    cVisual* content = GetViewParent();
    // Without a window to sit in, the caller still gets a view, one with no parent; mPanorama is
    // not set then.
    if (!content)
        return new cVisual(nullptr);
    const cRect area = content->GetBounds();
    // The frame is relative to the content pane, so only the pane's size is used and the corner is
    // 0, 0.
    mPanorama = MakePanorama(content, cRect{0, 0, area.Width(), area.Height()});
    // Records the layout in mLayout even if GetPanorama does not yet answer the new panorama.
    SetLayout(CurrentFormTask());
    return mPanorama;
}

void cModeDocument::DestroyViews() {
    // Cleared before the base class takes the views down, so GetPanorama answers null from here on
    // and the pointer is not left dangling.
    mPanorama = nullptr;
    cVantorViewDoc::DestroyViews();
}

// The pointer counts only while the panorama is the document's view; a caller must expect null
// when another view, or none, is shown.
cModePanorama* cModeDocument::GetPanorama() const {
    return mPanorama && GetView() == mPanorama ? mPanorama : nullptr;
}

WORD cModeDocument::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    if (command == kCmdChooseLayout) {
        ChooseLayout();
        return 1;
    }
    // The pane's own number arrives as the command, and the chosen row is then read from the pane.
    // The command counts as handled even if no row was chosen.
    if (command == kFormListPane) {
        PickLayoutFromPane();
        return 1;
    }
    return cVantorViewDoc::DoCommand(command, a, b, c);
}

namespace {

// Writes the lowest byte first, one byte at a time, so neither the machine's byte order nor the
// alignment of `at` matters: 0x00000102 becomes 02 01 00 00.
void PutLong(BYTE* at, DWORD value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<BYTE>(value >> (8 * i));
}

} // namespace

WORD cModeDocument::RenderData(WORD kind, HGLOBAL block) {
    if (kind == kRenderLayoutBlock)
        return RenderLayoutBlock(block);
    if (kind != kRenderPanoramaOrigin)
        return cVantorViewDoc::RenderData(kind, block);
    // The block is the caller's: one too small for the two values is
    // refused rather than written past its end.
    if (!block || GlobalSize(block) < 8)
        return 0;
    // The origin: the content point at the panorama's top-left corner.
    cModePanorama* panorama = GetPanorama();
    const cPoint origin = panorama ? panorama->GetScrollPos() : cPoint{};
    cGlobalLock lock(block);
    auto* bytes = static_cast<BYTE*>(lock.Get());
    // The block holds x in its first four bytes and y in the next four.
    PutLong(bytes, static_cast<DWORD>(origin.x));
    PutLong(bytes + 4, static_cast<DWORD>(origin.y));
    return 1;
}

WORD cModeDocument::RenderLayoutBlock(HGLOBAL block) {
    cFormLayoutServices* layouts = FormLayoutServices();
    const DWORD size = block ? GlobalSize(block) : 0;
    // A block under four bytes cannot even take the length; this test also keeps the subtraction
    // of 4 below from wrapping round.
    if (!layouts || !mLayout || size < 4)
        return 0;
    // The form is written out before the block is locked, so a failure in doing so leaves the
    // block unlocked.
    const std::string stored = layouts->WriteStoredForm(*mLayout);
    cGlobalLock lock(block);
    auto* bytes = static_cast<BYTE*>(lock.Get());
    // The length always, so that a caller whose block is too small learns
    // the size it needs; the bytes only when they fit whole.
    PutLong(bytes, static_cast<DWORD>(stored.size()));
    // A form of 100 bytes needs a block of 104. A block of 64 bytes has room for 60, so it
    // receives the length 100 and the answer is 0.
    if (stored.size() > size - 4)
        return 0;
    std::memcpy(bytes + 4, stored.data(), stored.size());
    return 1;
}

// ---- forms ----------------------------------------------------------------------

cDbFormTask* cModeDocument::CurrentFormTask() const {
    auto* database = dynamic_cast<cDatabaseDoc*>(GetDatabase());
    return database ? database->GetFormTask() : nullptr;
}

cLayoutList* cModeDocument::GetFormList() const {
    auto* database = dynamic_cast<cDatabaseDoc*>(GetDatabase());
    return database ? database->GetFormList() : nullptr;
}

void cModeDocument::RebuildLayoutList(WORD flag) {
    cLayoutList* list = GetFormList();
    cDbFormTask* current = CurrentFormTask();
    if (!list)
        return;
    // Reading the list again may drop the form in use, so that form is looked up afterwards and
    // added if it is missing.
    list->PurgeUnused();
    if (current) {
        const cString name(current->GetRecord().name);
        if (!list->FindForm(name))
            list->AddForm(name);
    }
    // With a nonzero flag the pane is filled again too; a caller that passes 0 does that itself.
    if (flag)
        AddLayoutItem(nullptr, 0);
}

cLayoutListPane* cModeDocument::GetLayoutPane() const {
    cVantorApp* app = cVantorApp::Current();
    cToolDirector* tools = app ? app->GetToolDirector() : nullptr;
    return tools ? tools->GetToolPane(kFormListPane) : nullptr;
}

WORD cModeDocument::PickLayoutFromPane() {
    cLayoutListPane* pane = GetLayoutPane();
    // A negative index means that no row is chosen.
    if (!pane || !pane->IsShown() || pane->GetCurrentIndex() < 0)
        return 0;
    // Copied out first, because SelectLayout clears the pane's rows and fills them again.
    const cString name = pane->GetRowText(pane->GetCurrentIndex());
    // Number 0 has the form looked up by its name; the last argument asks for the list to be
    // rebuilt.
    SelectLayout(0, name, 1);
    return 1;
}

void cModeDocument::AddLayoutItem(cLayoutListEntry* item, WORD) {
    cLayoutListPane* pane = GetLayoutPane();
    cLayoutList* list = GetFormList();
    if (!pane)
        return;
    // The rows are the list's entries, put in afresh: the list may have
    // replaced them since they were last shown.
    pane->Clear();
    // Without a list the pane is still redrawn, so it shows empty rather than its old rows.
    if (!list) {
        pane->Refresh();
        return;
    }
    for (WORD i = 0; i < list->Count(); ++i)
        if (cLayoutListEntry* entry = list->At(i))
            pane->AddItem(entry);
    // When the caller names no entry, the current form's is shown. It may not be found, and `item`
    // then stays null.
    if (!item)
        if (cDbFormTask* current = CurrentFormTask())
            item = list->FindForm(cString(current->GetRecord().name));
    pane->ShowItem(item);
    pane->Refresh();
}

void cModeDocument::RefreshLayoutPane() {
    cLayoutListPane* pane = GetLayoutPane();
    // A hidden pane costs no reading of the database; the list is brought up to date when a later
    // activation finds the pane shown.
    if (!pane || !pane->IsShown())
        return;
    RebuildLayoutList(1);
    cLayoutList* list = GetFormList();
    cDbFormTask* current = CurrentFormTask();
    if (list && current) {
        const cString name(current->GetRecord().name);
        if (!list->FindForm(name) && list->AddForm(name))
            list->Sort();
    }
    // Fills the pane last, once the list's entries and their order are settled.
    AddLayoutItem(nullptr, 0);
}

void cModeDocument::Activate(cToolDirector* tools) {
    cVantorViewDoc::Activate(tools);
    RefreshLayoutPane();
    // The keys typed in the frame are the view's: a window holding the
    // panorama (the main frame, the database window) gives it the focus. A
    // focus elsewhere (a dialog, the form list, an editor inside the
    // panorama) stays where it is.
    if (mPanorama && mPanorama->GetHandle()) {
        const HWND panorama = mPanorama->GetHandle();
        const HWND focus = GetFocus();
        // IsChild asks here whether the panorama lies inside the focused window, not the reverse;
        // an editor within the panorama therefore keeps the focus.
        if (!focus || (focus != panorama && IsChild(focus, panorama)))
            mPanorama->SetFocus();
    }
}

void cModeDocument::ReloadLayout() {
    cLayoutList* list = GetFormList();
    cDbFormTask* current = CurrentFormTask();
    // The entry goes in before the rebuild, which keeps the entries the program added itself.
    if (list && current)
        list->AddNewForm(cString(current->GetRecord().name));
    RebuildLayoutList(1);
}

void cModeDocument::OnLayoutListChanged() {
    cLayoutList* list = GetFormList();
    // Clear takes out the top entry, so it is called only when there is one.
    if (list && list->Count() > 0)
        list->Clear();
    RebuildLayoutList(1);
}

std::unique_ptr<cOwnerDrawStrObject> cModeDocument::CreateNameItem() {
    cDbFormTask* current = CurrentFormTask();
    cLayoutListServices* lists = LayoutListServices();
    if (!lists)
        return nullptr;
    try {
        // Without a current form the entry is made with an empty name. The caller owns the entry,
        // and gets null when it could not be made.
        return lists->MakeFormEntry(cString(current ? current->GetRecord().name : ""));
    } catch (const cException& e) {
        ReportException(e);
    } catch (const std::bad_alloc&) {
        // Running out of memory is not an exception of the class library, so it is turned into one
        // that ReportException accepts.
        ReportException(cCodedException(sizeof(cLayoutListEntry), 1, "no memory for the name"));
    }
    return nullptr;
}

// Opens the form and then updates the list pane. The answer is 1 even when the form did not open,
// as the user has already been told the reason here.
WORD cModeDocument::SelectLayout(WORD number, const cString& name, WORD flag) {
    const WORD status = OpenStoredLayout(name, number);
    if (status == 0) {
        // With a stored form open, the entries the program added itself are no longer needed.
        if (cLayoutList* list = GetFormList())
            list->RemoveUnused();
    } else {
        // The current form stays; the user is told why the chosen one did
        // not open (gone, or held by someone who is named).
        cWarningMessage warning(cVantorApp::Current(), TaskStatusText(GetContext(), status, name),
                                AppResourceModule().LoadString(kStringTaskCaption), MB_OK);
        warning.Execute();
    }
    // Passes 0 because the pane is filled just below in any case. That also happens after a
    // failure, so the pane goes back to showing the form still in use.
    if (flag)
        RebuildLayoutList(0);
    AddLayoutItem(nullptr, 0);
    return 1;
}

WORD cModeDocument::ChooseLayout() {
    cDbFormTask* current = CurrentFormTask();
    const cString name(current ? current->GetRecord().name : "");
    // The list is read again before the dialog opens, so that it offers the forms stored now.
    RebuildLayoutList(1);
    cLayoutList* list = GetFormList();
    if (!list)
        return 0;
    cString chosen;
    {
        cChooserDialog2 dialog(cVantorApp::Current(), *list, kTemplateChooseForm, name);
        if (dialog.Execute() != kChooserChoose)
            return 0;
        cLayoutListEntry* entry = dialog.GetSelection();
        if (!entry)
            return 0;
        // Copied because SelectLayout may take entries out of the list, and a reference to the
        // entry's own text could then outlive it.
        chosen = entry->GetText();
        SelectLayout(entry->GetNumberWord(), chosen, 0);
    }
    return 1;
}

WORD cModeDocument::LoadStoredItem(std::unique_ptr<cDbFormTask>& form, const cString& name,
                                   DWORD key, WORD reuse) {
    cWaitCursor wait;
    // Emptied first, so that status 0 with `form` still empty can tell the caller that the form in
    // use is to be kept.
    form.reset();
    cDbAppSession* session = GetContext();
    cDbFormTask* current = CurrentFormTask();
    // The short way needs the same name and the caller's consent in `reuse`. If the engine reports
    // the exclusive flag set, the form is read again even under the same name.
    if (current && reuse && name == cString(current->GetRecord().name) && session) {
        BYTE exclusive = 0;
        DbGetExclusiveFlag(session->GetSessionNumber(), &exclusive);
        if (exclusive == 0)
            return 0; // the form in use stays in use: `form` stays empty
    }
    auto loaded = std::make_unique<cDbFormTask>(session);
    const WORD status = loaded->FindEntry(name.Str().c_str(), key);
    // After DBERR_NOFORM `form` stays empty, but other failures hand over the task along with
    // their status. A caller must therefore test the status before using the form.
    if (status != DBERR_NOFORM)
        form = std::move(loaded);
    return status;
}

WORD cModeDocument::OpenStoredLayout(const cString& name, WORD number) {
    std::unique_ptr<cDbFormTask> form;
    // The number goes into the high word of the key: 3 becomes 0x00030000, and 0 leaves the key 0,
    // a lookup by name.
    const WORD status = LoadStoredItem(form, name, DWORD{number} << 16, 1);
    // The form in use, chosen again, stays as it is.
    if (status != 0 || !form)
        return status;
    // A form refused by the check goes unused; one it answers instead
    // takes its place.
    std::unique_ptr<cDbFormTask> shown = CheckForm(std::move(form));
    auto* database = dynamic_cast<cDatabaseDoc*>(GetDatabase());
    // A form refused by CheckForm also answers 0, so the user gets no warning from SelectLayout
    // and the current form stays.
    if (!shown || !database)
        return 0;
    // Taken before the move below, which leaves `shown` empty.
    cDbFormTask* current = shown.get();
    // Comes before the database takes the new form, so mLayout no longer points into the old form
    // when that one is let go.
    SetLayout(current);
    database->SetCurrentForm(std::move(shown));
    return 0;
}

// This version accepts the form unchanged.
std::unique_ptr<cDbFormTask> cModeDocument::CheckForm(std::unique_ptr<cDbFormTask> form) {
    return form;
}

std::unique_ptr<cObject> cModeDocument::SetAttachment(std::unique_ptr<cObject> attachment) {
    // After the swap the parameter holds the previous attachment, which goes back to the caller to
    // own; passing null just takes the old one out.
    std::swap(mAttachment, attachment);
    return attachment;
}

void cModeDocument::SetLayout(cDbFormTask* form) {
    // The pointer stays the form's property. A null form sets mLayout to null.
    cPersistent* layout = form ? form->GetLayout() : nullptr;
    if (layout != mLayout)
        mLayout = layout;
    cModePanorama* panorama = GetPanorama();
    if (!panorama)
        return;
    if (cFormLayoutServices* layouts = FormLayoutServices(); layouts && mLayout) {
        cPanorama* surface = panorama->GetLayoutSurface();
        // The layout is attached only if it is not already on this surface, so choosing it again
        // changes nothing there.
        if (layouts->GetPanorama(*mLayout) != surface)
            layouts->SetPanorama(*mLayout, surface);
    }
    // Repaints even without a layout, so that the picture of the previous form does not remain.
    panorama->Invalidate();
}

// ---- printing the current form -----------------------------------------------------------

namespace {

// The pages across and down that the layout's bounds take on pages of
// `page`'s size; 0 and 0 when there is nothing to print.
void LayoutPages(cPersistent* layout, const cRect& page, LONG& across, LONG& down) {
    // Zeroed first, so that each early return below means nothing to print.
    across = 0;
    down = 0;
    cFormLayoutServices* layouts = FormLayoutServices();
    if (!layout || !layouts || page.Width() <= 0 || page.Height() <= 0)
        return;
    // The pages start at the layout's origin, as the panorama shows it.
    const cRect bounds = layouts->GetBounds(*layout);
    if (bounds.right <= 0 || bounds.bottom <= 0)
        return;
    // The right and bottom edges serve as lengths measured from 0: a right edge of 1000 on pages
    // 400 wide takes 3 columns.
    across = PagesCovering(bounds.right, page.Width());
    down = PagesCovering(bounds.bottom, page.Height());
}

} // namespace

void cModeDocument::CountPages(const cRect& page, DWORD& columns, DWORD& rows) {
    LONG across = 0;
    LONG down = 0;
    LayoutPages(GetDrawObject(), page, across, down);
    // The page and the counts are kept for OnPrintStep and PrintPage, so this has to run before
    // either of them for the same printout.
    mPrintPage = page;
    mPrintColumns = static_cast<DWORD>(across);
    mPrintRows = static_cast<DWORD>(down);
    columns = mPrintColumns;
    rows = mPrintRows;
}

// Columns and rows count from 1: with 3 columns, column 4 is past the end and column 3 is not. The
// flags are only ever set here, so the caller has to clear them.
void cModeDocument::OnPrintStep(DWORD column, DWORD row, WORD& pastColumn, WORD& pastRow) {
    // Counts of 0 are no pages here, not pages not known.
    if (column > mPrintColumns)
        pastColumn = 1;
    if (row > mPrintRows)
        pastRow = 1;
}

void cModeDocument::PrintPage(const cRect&, DWORD column, DWORD row) {
    cModePanorama* panorama = GetPanorama();
    if (!panorama || !panorama->GetPrinter() || column == 0 || row == 0 || column > mPrintColumns ||
        row > mPrintRows)
        return;
    // The tile is cut by the page size CountPages stored, not by the rectangle passed in. On pages
    // of 400 by 600, column 2 and row 3 show the content from 400, 1200 to 800, 1800.
    const LONG width = mPrintPage.Width();
    const LONG height = mPrintPage.Height();
    const LONG left = static_cast<LONG>(column - 1) * width;
    const LONG top = static_cast<LONG>(row - 1) * height;
    const cRect shown{left, top, left + width, top + height};
    try {
        // The tile is placed at the page rectangle's own top-left corner, so a page that does not
        // start at 0, 0 keeps its offset.
        panorama->DrawOnPage(panorama->GetPrinter()->GetDC(),
                             cPoint{mPrintPage.left, mPrintPage.top}, shown, shown);
    } catch (const cException& e) {
        ReportException(e);
    }
}

// Null while the panorama is not the document's view.
cVisual* cModeDocument::GetDrawingPane() const {
    return GetPanorama();
}
