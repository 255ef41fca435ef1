/*
 * Shows a field's help text in a modal run or in a window that stays open; the base class holds
 * the text, and the derived one replaces how it is shown and how it ends. Prepare has to come
 * before Execute, because Execute writes the text into an item of the template's window. OK and
 * Cancel both pass through DoCommand to the virtual Finish, where the modeless form adds the
 * notice to its owner.
 */
#include "entry/fields/field_help_dialog.h"

#include "entry/entry_ids.h"

#include "platform/ostrel/visual/event_handler.h"
#include "platform/ostrel/visual/visual.h"
#include "platform/ostrel/visual/window.h"
#include "platform/win/user.h"

using namespace entry;

cFieldHelpDialog::cFieldHelpDialog(cObject* owner, const cString* text)
    : cFieldHelpDialog(owner, text, kTemplateFieldHelpDialog) {}

cFieldHelpDialog::cFieldHelpDialog(cObject* owner, const cString* text, WORD templateId)
    : cBaseDialog(owner, 1), mText(text ? cString::cStringCopy(*text) : cString()),
      mTemplateId(templateId) {}

cFieldHelpDialog::~cFieldHelpDialog() = default;

void cFieldHelpDialog::Prepare() {
    SetTemplate(this, mTemplateId);
}

int cFieldHelpDialog::Execute() {
    SetItemText(kFieldHelpText, mText);
    SetResult(kCommandCancel);
    return cBaseDialog::Execute();
}

void cFieldHelpDialog::SetHelpText(const cString* text) {
    mText = text ? cString::cStringCopy(*text) : cString();
    // Without the item the text is just kept; Execute writes it in later.
    if (GetItem(kFieldHelpText))
        SetItemText(kFieldHelpText, mText);
}

void cFieldHelpDialog::KeepClearOf(const cRect& rect) {
    const cWindow* window = GetWindow();
    const HWND handle = window ? window->GetHandle() : nullptr;
    if (!handle)
        return;
    RECT frame{};
    GetWindowRect(handle, &frame);
    const LONG height = frame.bottom - frame.top;
    const LONG screen = GetSystemMetrics(SM_CYSCREEN);
    const LONG gap = 4;
    LONG top = rect.bottom + gap;
    // On a screen 1080 high, a window 200 high and a rect from 880 to 900 give 904 + 200, which is
    // too low, so top becomes 880 - 4 - 200 = 676. The floor of 0 keeps the title bar on the
    // screen.
    if (top + height > screen)
        top = std::max<LONG>(0, rect.top - gap - height);
    SetWindowPos(handle, nullptr, frame.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

WORD cFieldHelpDialog::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    if (command == kCommandOK || command == kCommandCancel) {
        SetResult(command);
        Finish(command);
        return 1;
    }
    return cBaseDialog::DoCommand(command, a, b, c);
}

void cFieldHelpDialog::Finish(WORD command) {
    EndDialog(command);
}

cFieldHelpWindow::cFieldHelpWindow(cObject* owner, const cString* text)
    : cFieldHelpDialog(owner, text, kTemplateFieldHelpWindow) {}

cFieldHelpWindow::~cFieldHelpWindow() = default;

int cFieldHelpWindow::Execute() {
    SetItemText(kFieldHelpText, GetHelpText());
    Open(0);
    return 0;
}

void cFieldHelpWindow::Finish(WORD command) {
    EndDialog(command);
    if (auto* owner = ObjectCast<cEventHandler>(GetRequester()))
        owner->DoCommand(kCmdFieldHelpClosed, 0, 0, 0);
}
