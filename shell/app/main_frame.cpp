#include "shell/app/main_frame.h"

#include "foundation/core/ini_file.h"
#include "foundation/core/preferences.h"
#include "shell/app/status_bar.h"
#include "shell/app/vantor_app.h"
#include "shell/docs/command_event.h"
#include "shell/docs/database_doc_base.h"
#include "shell/docs/vantor_view_doc.h"
#include "shell/menus/menu_table.h"

#include "controls/tools/tool_bar.h"
#include "platform/ostrel/visual/visual.h"
#include "platform/win/user.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {
// The frame's caption; the product's name stands in the status bar.
const char kFrameCaption[] = "Zevra";
// A kept place smaller than this on a side is not taken.
constexpr LONG kMinimumFrameSide = 100;
// The least step a frame moves by off another's place.
constexpr LONG kMinimumCascadeStep = 20;

// Four decimal numbers joined by commas, each within 1,000,000 either way.
bool ReadPlace(std::string_view text, LONG& left, LONG& top, LONG& width, LONG& height) {
    LONG* targets[] = {&left, &top, &width, &height};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t comma = i < 3 ? text.find(',') : text.size();
        if (comma == std::string_view::npos)
            return false;
        const std::string_view part = text.substr(0, comma);
        long value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (error != std::errc() || end != part.data() + part.size() || value < -1000000 ||
            value > 1000000)
            return false;
        *targets[i] = static_cast<LONG>(value);
        text.remove_prefix(i < 3 ? comma + 1 : comma);
    }
    return true;
}
} // namespace

cRect CascadeFrame(const cRect& wanted, const std::vector<cRect>& others, const cRect& screen,
                   LONG step) {
    cRect place = wanted;
    const auto covers = [&](const cRect& other) {
        return std::abs(other.left - place.left) < step && std::abs(other.top - place.top) < step;
    };
    // Each move passes one frame at most, so this many moves always end.
    for (std::size_t moves = 0; moves <= others.size(); ++moves) {
        if (std::none_of(others.begin(), others.end(), covers))
            break;
        place.Offset(step, step);
        if (place.right > screen.right || place.bottom > screen.bottom)
            place.Offset(screen.left - place.left, screen.top - place.top);
    }
    return place;
}

cMainFrame::cMainFrame(cVantorApp& application)
    : cWindow(&application, cString(kFrameCaption)), mApplication(application) {
    ReloadAcceleratorSwitch();
    TakeKeptPlace();
}

void cMainFrame::TakeKeptPlace() {
    HWND frame = GetHandle();
    RECT given{};
    if (!frame || !GetWindowRect(frame, &given))
        return;
    cRect place = cRect::FromRECT(given);
    const cRect screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    cString kept;
    if (cIniFile* ini = mApplication.GetIniFile();
        ini && ini->GetString(cString(kIniSection), cString(kKeyFramePlace), kept)) {
        // "left,top,width,height"; a value that is damaged, too small or off
        // the screen is not taken.
        LONG left = 0, top = 0, width = 0, height = 0;
        if (ReadPlace(kept.View(), left, top, width, height) && width >= kMinimumFrameSide &&
            height >= kMinimumFrameSide && width <= 4 * screen.right &&
            height <= 4 * screen.bottom && std::abs(left) <= 4 * screen.right &&
            std::abs(top) <= 4 * screen.bottom) {
            const cRect wanted{left, top, left + width, top + height};
            if (wanted.left < screen.right && wanted.top < screen.bottom && wanted.right > 0 &&
                wanted.bottom > 0)
                place = wanted;
            else
                place = cRect{place.left, place.top, place.left + width, place.top + height};
        }
    }
    std::vector<cRect> others;
    for (const RECT& other : win::OtherProcessWindowPlaces(VisualClassName()))
        others.push_back(cRect::FromRECT(other));
    const LONG step = std::max<LONG>(GetSystemMetrics(SM_CYCAPTION), kMinimumCascadeStep);
    place = CascadeFrame(place, others, screen, step);

    MoveWindow(frame, place.left, place.top, place.Width(), place.Height(), TRUE);
}

void cMainFrame::KeepPlace() {
    HWND frame = GetHandle();
    cIniFile* ini = mApplication.GetIniFile();
    RECT place{};
    // A minimised or maximised frame does not show the place to come back to.
    if (!frame || !ini || IsIconic(frame) || IsZoomed(frame) || !GetWindowRect(frame, &place))
        return;
    const std::string text = std::to_string(place.left) + "," + std::to_string(place.top) + "," +
                             std::to_string(place.right - place.left) + "," +
                             std::to_string(place.bottom - place.top);
    ini->WriteString(cString(kIniSection), cString(kKeyFramePlace), cString(text));
}

cMainFrame::~cMainFrame() = default;

void cMainFrame::ShowDatabaseName(const cString& fullPath) {
    cString caption(kFrameCaption);
    if (!fullPath.IsEmpty()) {
        caption.Append(" - ");
        caption.Append(fullPath.View());
    }
    SetText(caption);
}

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
    if (command == 0 && message.message == WM_KEYDOWN && message.wParam == VK_F1 &&
        GetModifierState() == 0) {
        // Help on what is shown: the topic of the active view's document.
        if (auto* database = dynamic_cast<cDatabaseDocBase*>(mApplication.GetActiveDocument()))
            if (cVantorViewDoc* view = database->GetActiveView()) {
                mApplication.ShowHelp(view->GetHelpContext());
                return 0;
            }
    }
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
    if (message == WM_DESTROY)
        KeepPlace();
    if (message == WM_INITMENU) {
        // The bar is about to open: the items' enabled and checked states are
        // brought up to date for the current target, as they are before a
        // key is looked up.
        if (cMenuTable* table = mApplication.GetMenuTable())
            table->UpdateItems(CommandTarget());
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
