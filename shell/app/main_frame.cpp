#include "shell/app/main_frame.h"

#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"
#include "shell/core/preferences.h"
#include "shell/docs/command_event.h"
#include "shell/docs/database_doc_base.h"
#include "shell/docs/vantor_view_doc.h"
#include "shell/menus/menu_table.h"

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
    // With nothing focused in it, the view that is active takes the commands:
    // its chain (the view document, the database document, the application)
    // holds every handler of the mode's menus.
    if (auto* database = dynamic_cast<cDatabaseDocBase*>(active))
        if (cVantorViewDoc* view = database->GetActiveView())
            return view;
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
            TranslateAccelerator(GetHandle(), view->GetAccelerators(), &message))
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
    // A menu choice (code 0) and an accelerator's command (code 1) go where
    // a shortcut's would: to the current target, from the loop. Controls'
    // notifications take the window's own way.
    if (control != nullptr || code > 1)
        return cWindow::OnCommand(id, code, control);
    cEventHandler* target = CommandTarget();
    // A command of the menu that is greyed for the target now runs nothing:
    // a choice made from a menu whose states have changed since it opened,
    // or sent without the menu, must not do what the greyed item says.
    if (cMenuTable* table = mApplication.GetMenuTable()) {
        if (table->FindEntry(id)) {
            table->UpdateItems(target);
            if (!table->IsEnabled(id))
                return 0;
        }
    }
    cEventHandler::PostCommand(std::make_unique<cCommandEvent>(target, id), &mApplication);
    return 0;
}

LRESULT cMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITMENU) {
        // The bar is about to open: the items' enabled and checked states are
        // brought up to date for the current target, as they are before a
        // key is looked up.
        if (cMenuTable* table = mApplication.GetMenuTable())
            table->UpdateItems(CommandTarget());
    }
    const LRESULT result = cWindow::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE) {
        if (cVantorStatusBar* bar = mApplication.GetStatusBar())
            bar->FitToOwner();
        if (auto* database = dynamic_cast<cDatabaseDocBase*>(mApplication.GetActiveDocument()))
            database->FitWindowToFrame();
    }
    return result;
}
