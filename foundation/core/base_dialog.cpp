/*
 * Runs template-based dialogs: SetTemplate builds the window, RunModal places it if asked and
 * opens it, and DoCommand ends it by storing the closing command, which Execute then returns.
 * SetTemplate must therefore come before RunModal and before any access to a control. The item
 * methods look a control up by id and work on it directly or through its window handle.
 */
#include "foundation/core/base_dialog.h"

#include "foundation/foundation_ids.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/application.h"
#include "platform/ostrel/visual/visual.h"
#include "platform/ostrel/visual/window.h"

#include "platform/win/windows.h"

OSTREL_DEFINE_CLASS(cBaseDialog, cDialog)

namespace {

// The command codes the standard buttons send besides the class library's
// OK, Cancel and Help.
constexpr WORD kOkAlternate = 5;
constexpr WORD kCancelAlternate = 6;

// Answers null when the owner is null or is not an event handler; the dialog then has no parent
// handler, but mOwner still keeps the object for GetRequester.
cEventHandler* OwnerHandler(cObject* owner) {
    return dynamic_cast<cEventHandler*>(owner);
}

} // namespace

cBaseDialog::cBaseDialog(cObject* owner, WORD centre)
    : cDialog(OwnerHandler(owner)), mOwner(owner), mCentre(centre) {}

cBaseDialog::~cBaseDialog() = default;

void cBaseDialog::SetTemplate(cObject*, WORD templateId) {
    cApplication* app = GetApplication();
    // A dialog that does not yet reach an application through its own chain uses the running one.
    if (!app)
        app = cApplication::Current();
    const cResourceModule* module = app ? app->GetResourceModule() : nullptr;
    if (!module)
        throw cException("the dialog's application has no resource module");
    InitFromTemplate(*module, templateId);
}

// Does nothing until the window exists. The size comes from the current frame, so only the
// position changes.
void cBaseDialog::Place() {
    cWindow* window = GetWindow();
    if (!window || !window->GetHandle())
        return;
    const cRect current = window->GetFrame();
    const RECT placed = win::CentredFrame(::GetWindow(window->GetHandle(), GW_OWNER),
                                          static_cast<int>(current.right - current.left),
                                          static_cast<int>(current.bottom - current.top));
    window->SetFrame(cRect::FromRECT(placed), false);
}

void cBaseDialog::RunModal() {
    // Placing comes before Open so that the window does not appear in one spot and then jump.
    if (mCentre)
        Place();
    Open(1);
}

int cBaseDialog::Execute() {
    RunModal();
    return GetResult();
}

WORD cBaseDialog::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    switch (command) {
    case kCommandOK:
    case kOkAlternate:
        // A refusal still answers 1: the command counts as handled and the dialog stays open.
        if (!Validate())
            return 1;
        // The command is stored as it came, so a button sending 5 makes Execute return 5, not 2.
        // Callers that test for OK must allow for both.
        SetResult(command);
        EndDialog(command);
        return 1;
    case kCommandCancel:
    case kCancelAlternate:
        SetResult(command);
        EndDialog(command);
        return 1;
    case kCommandHelp: {
        // The topic of the dialog's own help context; the dialog stays open.
        const cWindow* window = GetWindow();
        WinHelp(window ? window->GetHandle() : nullptr, kHelpFile, HELP_CONTEXT,
                window ? window->GetHelpContext() : 0);
        return 1;
    }
    default:
        return cDialog::DoCommand(command, a, b, c);
    }
}

HWND cBaseDialog::ItemHandle(WORD id) const {
    cVisual* item = GetItem(id);
    return item ? item->GetHandle() : nullptr;
}

void cBaseDialog::MakeItemCurrent(WORD id) {
    if (cVisual* item = GetItem(id))
        item->SetFocus();
}

bool cBaseDialog::IsItemChecked(WORD id) const {
    // The third state of a three-state box counts as not checked.
    return SendMessage(ItemHandle(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void cBaseDialog::CheckItem(WORD id) {
    SendMessage(ItemHandle(id), BM_SETCHECK, BST_CHECKED, 0);
}

void cBaseDialog::UncheckItem(WORD id) {
    SendMessage(ItemHandle(id), BM_SETCHECK, BST_UNCHECKED, 0);
}

void cBaseDialog::SetItemCheck(WORD id, WORD flag) {
    // Any nonzero flag checks the control, not just 1.
    if (flag)
        CheckItem(id);
    else
        UncheckItem(id);
}

void cBaseDialog::GetItemText(WORD id, cString& text) const {
    text = cDialog::GetItemText(id);
}

SHORT cBaseDialog::GetItemInt(WORD id) const {
    cLongString text(cDialog::GetItemText(id));
    return static_cast<SHORT>(text.GetInt());
}

void cBaseDialog::SetItemInt(WORD id, SHORT value) {
    cShortString text;
    text.SetInt(value);
    cDialog::SetItemText(id, text);
}
