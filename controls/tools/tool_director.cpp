/*
 * Stands between the program and the tool bar window. The constructor builds the window from the
 * template, and BuildToolPalette later turns a layout resource into items and hands them to the
 * tool bar. Commands of the tool bar's controls arrive in DoCommand and go on to the current
 * target. The window is held through a reference that may turn null when the main window goes
 * first, so operations fetch it anew and do nothing without it.
 */
#include "controls/tools/tool_director.h"

#include "controls/tools/layout_list_pane.h"
#include "controls/tools/tool_bar.h"

#include "platform/ostrel/memory_stream.h"
#include "platform/ostrel/resource_data.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/application.h"
#include "platform/ostrel/visual/button_group.h"
#include "platform/ostrel/visual/combo_box.h"
#include "platform/ostrel/visual/list_box.h"
#include "platform/ostrel/visual/tool_window.h"

OSTREL_DEFINE_CLASS(cToolDirector, cDirector)

namespace {

// Tool-bar layouts: 12-byte records of a control id, a flags word and the
// left, top, width and height of its place, all little-endian 16-bit
// values, ended by the id 0xFFFF.
constexpr UINT kLayoutType = 600;
// The mark is compared with the id word alone, so no control in a layout can have this id.
constexpr WORD kEndOfLayout = 0xFFFF;

} // namespace

cToolDirector::cToolDirector(cEventHandler* application, const cResourceModule* resources,
                             WORD templateId, WORD ownership, cVisual* mainWindow)
    : cDirector(application), mResources(resources), mOwnership(ownership),
      mTemplateId(templateId) {
    CreateToolBarWindow(mainWindow);
}

cToolDirector::~cToolDirector() {
    cVisual* window = ObjectCast<cVisual>(mToolBarWindow.Get());
    if (!window)
        return;
    // The window is detached in both ownership modes; only the delete depends on the mode. A
    // window that went with its parent was caught by the null test above.
    DetachPane(window);
    if (mOwnership != kWindowNotOwned)
        delete window;
}

void cToolDirector::CreateToolBarWindow(cVisual* mainWindow) {
    cApplication* app = cApplication::Current();
    // Without an application or resources no window is made and no error raised; the operations on
    // the tool bar then have no effect.
    if (!app || !mResources)
        return;
    cVisual* window = BuildToolWindow(*app, mainWindow, this, *mResources, mTemplateId);
    if (!window)
        return;
    mToolBarWindow = cHandlerRef(window);
    // SetUp sends the font to controls found by id, so it has to follow the building of the
    // template.
    if (cToolBar* bar = GetToolBar())
        bar->SetUp();
    // The call is virtual but runs during construction, so an override in a derived class is not
    // reached.
    HideAllControls();
}

cToolBar* cToolDirector::GetToolBar() const {
    // The cast also gives null for a template window of another class. The destructor asks only
    // for a cVisual, so it still handles such a window.
    return ObjectCast<cToolBar>(mToolBarWindow.Get());
}

void cToolDirector::ShowToolBar(WORD) {
    if (cToolBar* bar = GetToolBar())
        bar->ShowToolBar();
}

void cToolDirector::HideToolBar() {
    if (cToolBar* bar = GetToolBar())
        bar->HideToolBar();
}

void cToolDirector::HideControl(WORD id) {
    if (cToolBar* bar = GetToolBar())
        bar->HideControl(id);
}

void cToolDirector::HideAllControls() {
    if (cToolBar* bar = GetToolBar())
        bar->HideAllControls();
    // The layout number is cleared even without a tool bar, so a caller comparing numbers does not
    // take the hidden layout for the current one.
    mCurrentLayoutId = 0;
}

void cToolDirector::SetToolBarBounds(const cRect& bounds, WORD redraw) {
    if (cToolBar* bar = GetToolBar())
        bar->SetFrame(bounds, redraw != 0);
}

void cToolDirector::MoveToolBar(cPoint position, WORD redraw) {
    if (cToolBar* bar = GetToolBar()) {
        // Only the position changes: a frame 400 wide and 30 high moved to 0, 20 becomes 0, 20,
        // 400, 50.
        const cRect frame = bar->GetFrame();
        bar->SetFrame(
            cRect{position.x, position.y, position.x + frame.Width(), position.y + frame.Height()},
            redraw != 0);
    }
}

cVisual* cToolDirector::GetControl(WORD id) const {
    cToolBar* bar = GetToolBar();
    return bar ? bar->FindControl(id) : nullptr;
}

cLayoutListPane* cToolDirector::GetToolPane(WORD id) const {
    return ObjectCast<cLayoutListPane>(GetControl(id));
}

void cToolDirector::EnableControl(WORD id, WORD flag) {
    if (cVisual* control = GetControl(id))
        control->Enable(flag ? 1 : 0);
}

void cToolDirector::SetControlValue(WORD id, WORD value) {
    cVisual* control = GetControl(id);
    // A list's value counts its rows from 1, so that 0 chooses none, as it
    // chooses no button of a group.
    const int row = static_cast<int>(value) - 1;
    // A group takes the value as a button id, unchanged, while lists take the row: value 3 chooses
    // row 2 and value 0 gives -1. Other kinds of control are left alone.
    if (auto* group = ObjectCast<cButtonGroup>(control))
        group->SetCurrentById(value);
    else if (auto* list = ObjectCast<cListBox>(control))
        list->SetSelection(row);
    else if (auto* combo = ObjectCast<cComboBox>(control))
        combo->SetSelection(row);
}

void cToolDirector::BuildToolPalette(WORD layoutId) {
    // Without resources the number is still recorded, so GetCurrentLayoutId answers what was last
    // asked for.
    if (!mResources) {
        mCurrentLayoutId = layoutId;
        return;
    }
    const cResourceData resource(*mResources, MAKEINTRESOURCE(kLayoutType), layoutId);
    cMemoryStream stream = cMemoryStream::FromBytes(resource.Bytes());
    cToolBarLayout items;
    // Every read is checked against the bytes there: a layout that ends
    // before its end mark throws, and nothing changes.
    for (WORD id = stream.ReadWord(); id != kEndOfLayout; id = stream.ReadWord()) {
        const WORD flags = stream.ReadWord();
        // The cast to SHORT keeps the sign: the word 0xFFFC becomes -4 instead of 65532. A height
        // of 0 or less therefore reaches the tool bar, where it means that the control keeps its
        // size.
        const auto left = static_cast<SHORT>(stream.ReadWord());
        const auto top = static_cast<SHORT>(stream.ReadWord());
        const auto width = static_cast<SHORT>(stream.ReadWord());
        const auto height = static_cast<SHORT>(stream.ReadWord());
        items.push_back(std::make_unique<cToolBarItem>(id, flags, cRect{left, top, width, height}));
    }
    // An end mark at the very start gives an empty list, which hides the previous layout's
    // controls. The number is set last, so an exception on the way leaves the old one.
    if (cToolBar* bar = GetToolBar())
        bar->SetLayout(std::move(items));
    mCurrentLayoutId = layoutId;
}

WORD cToolDirector::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    // The form list's command 0x4846 lies above the limit of 0x2000 and so goes to the target.
    // Without a target it falls through to the library director.
    if (command >= kFirstApplicationCommand)
        if (cEventHandler* target = GetTarget())
            return target->DoCommand(command, a, b, c);
    return cDirector::DoCommand(command, a, b, c);
}

void cToolDirector::UpdateMenus(cMenu* menu, WORD word) {
    // Without a target the call ends here; it is not passed to the base class.
    if (cEventHandler* target = GetTarget())
        target->UpdateMenus(menu, word);
}

WORD cToolDirector::ShowStatusText(const cString& text) {
    cApplication* app = cApplication::Current();
    return app ? app->ShowStatusText(text) : 0;
}
