#include "shell/app/main_frame.h"

#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"
#include "shell/core/preferences.h"
#include "shell/docs/accelerator_table.h"
#include "shell/docs/command_event.h"
#include "shell/docs/database_doc_base.h"
#include "shell/docs/vantor_view_doc.h"
#include "shell/menus/menu_table.h"

#include "controls/tools/tool_bar.h"

#include <memory>

namespace {
// The frame's caption; the product's name stands in the status bar.
const char kFrameCaption[] = "Zevra";
} // namespace

cMainFrame::cMainFrame(cVantorApp& application)
    : cWindow(&application, cString(kFrameCaption)), mApplication(application) {
    ReloadAcceleratorSwitch();
}

cMainFrame::~cMainFrame() = default;

void cMainFrame::ReloadAcceleratorSwitch() {
    const cPreferences* preferences = mApplication.GetPreferences();
    mAcceleratorSwitch = preferences ? static_cast<WORD>(preferences->mDosAccelerators != 0) : 0;
}

cEventHandler* cMainFrame::CommandTarget() {
    cDocument* active = mApplication.GetActiveDocument();
    if (!active)
        return this;
    if (auto* pane = ObjectCast<cWindow>(active->GetAttachedPane()))
        if (cEventHandler* focus = pane->GetFocusTarget())
            return focus;
    return active;
}

WORD cMainFrame::PreTranslateMessage(WORD word, MSG& message) {
    if ((message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) ||
        mApplication.GetKeySuspension() != 0)
        return cWindow::PreTranslateMessage(word, message);

    if (cDocument* active = mApplication.GetActiveDocument()) {
        auto* database = dynamic_cast<cDatabaseDocBase*>(active);
        cVantorViewDoc* view = database ? database->GetActiveView() : nullptr;
        // The active view's own shortcuts win over the menu table's.
        if (view && mAcceleratorSwitch && view->GetAccelerators() &&
            view->GetAccelerators()->Translate(GetHandle(), message, GetModifierState()))
            return 0;
    }
    cEventHandler* target = CommandTarget();

    cMenuTable* table = mApplication.GetMenuTable();
    const WORD command = table ? table->FindCommandByKey(target, GetModifierState(),
                                                         static_cast<WORD>(message.wParam))
                               : 0;
    if (command == 0)
        return cWindow::PreTranslateMessage(word, message);
    // Not run here: the command runs from the loop like a menu choice, after
    // the key message has been consumed.
    cEventHandler::PostCommand(std::make_unique<cCommandEvent>(target, command), &mApplication);
    return 0;
}

LRESULT cMainFrame::OnCommand(WORD id, WORD code, HWND control) {
    // A menu choice (code 0) goes where its shortcut would: to the active
    // document (or what has the focus in it), from the loop. Controls'
    // notifications, accelerators (code 1) and choices with no document open
    // take the window's own way.
    if (control != nullptr || code != 0 || mApplication.GetActiveDocument() == nullptr)
        return cWindow::OnCommand(id, code, control);
    cEventHandler::PostCommand(std::make_unique<cCommandEvent>(CommandTarget(), id), &mApplication);
    return 0;
}

LRESULT cMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITMENU) {
        // The bar is about to open: the current target brings the items'
        // enabled and checked states up to date, as it does before a key is
        // looked up.
        if (cMenuTable* table = mApplication.GetMenuTable())
            if (cEventHandler* target = CommandTarget())
                target->UpdateMenus(table, 1);
    }
    const LRESULT result = cWindow::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE)
        AdjustFrame();
    return result;
}

void cMainFrame::AdjustFrame() {
    if (cToolDirector* tools = mApplication.GetToolDirector())
        if (cToolBar* bar = tools->GetToolBar()) {
            const cRect frame = bar->GetFrame();
            tools->SetToolBarBounds(cRect{0, frame.top, GetBounds().right, frame.bottom}, 1);
        }
    if (cVantorStatusBar* bar = mApplication.GetStatusBar())
        bar->FitToOwner();
    if (auto* database = dynamic_cast<cDatabaseDocBase*>(mApplication.GetActiveDocument()))
        database->FitWindowToFrame();
}
