/*
 * Wraps the Windows BUTTON class as push buttons, check boxes and radio buttons. Check mark and
 * button type are read from the window each time, so without a handle the queries answer false and
 * the setters do nothing. Buttons made in code get a fixed type, while those from a dialog
 * template keep the template's style, which may leave a radio button to manage its group itself.
 */
#include "platform/ostrel/visual/button.h"

#include "platform/ostrel/visual/dialog_template_item.h"

OSTREL_DEFINE_CLASS(cButton, cControl)
OSTREL_DEFINE_CLASS(cPushButton, cButton)
OSTREL_DEFINE_CLASS(cCheckBox, cButton)
OSTREL_DEFINE_CLASS(cRadioButton, cButton)

namespace {

DWORD BlockStyle(const cDialogItemBlock* block) {
    return block ? block->style : WS_VISIBLE;
}

} // namespace

cButton::cButton(cVisual* parent, const cRect& frame, WORD id, DWORD style, const cString& text)
    : cControl(parent, "BUTTON", frame, id, style, text) {}

cButton::cButton(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                 cDialogItemBlock* block, DWORD style)
    : cControl(enclosing, director, resources, block, "BUTTON", style) {}

cButton::~cButton() = default;

void cButton::Click() {
    // Sent, not posted: the click has been handled by the time this returns.
    if (GetHandle())
        SendMessage(GetHandle(), BM_CLICK, 0, 0);
}

cPushButton::cPushButton(cVisual* parent, const cRect& frame, WORD id, const cString& text,
                         bool isDefault)
    : cButton(parent, frame, id,
              WS_VISIBLE | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), text) {}

cPushButton::cPushButton(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                         cDialogItemBlock* block)
    : cButton(enclosing, director, resources, block, BlockStyle(block)) {}

cPushButton::~cPushButton() = default;

bool cPushButton::IsDefault() const {
    // The low four bits of the style hold the button type as one value, not as flags, so they are
    // compared whole.
    return GetHandle() && (GetWindowLong(GetHandle(), GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON;
}

cCheckBox::cCheckBox(cVisual* parent, const cRect& frame, WORD id, const cString& text)
    : cButton(parent, frame, id, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, text) {}

cCheckBox::cCheckBox(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                     cDialogItemBlock* block)
    : cButton(enclosing, director, resources, block, BlockStyle(block)) {}

cCheckBox::~cCheckBox() = default;

bool cCheckBox::IsChecked() const {
    // The third state, BST_INDETERMINATE, counts as not checked.
    return GetHandle() && SendMessage(GetHandle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void cCheckBox::SetCheck(bool on) {
    if (GetHandle())
        SendMessage(GetHandle(), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

cRadioButton::cRadioButton(cVisual* parent, const cRect& frame, WORD id, const cString& text)
    : cButton(parent, frame, id, WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON, text) {}

cRadioButton::cRadioButton(cVisual* enclosing, cDirector* director,
                           const cResourceModule* resources, cDialogItemBlock* block)
    : cButton(enclosing, director, resources, block, BlockStyle(block)) {}

cRadioButton::~cRadioButton() = default;

bool cRadioButton::IsChecked() const {
    return GetHandle() && SendMessage(GetHandle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Changes this button alone; the others of its group keep their marks.
void cRadioButton::SetCheck(bool on) {
    if (GetHandle())
        SendMessage(GetHandle(), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

// The group runs from the nearest WS_GROUP sibling at or before this button (or the first child)
// up to the next WS_GROUP sibling. With children label, A (WS_GROUP), B, C, OK (WS_GROUP), a call
// on C steps back to A and answers A, B, C. Other controls in the range are skipped without ending
// it, and the button itself is included.
std::vector<cRadioButton*> cRadioButton::GetGroup() const {
    std::vector<cRadioButton*> group;
    const cVisual* parent = GetParentVisual();
    if (!parent)
        return group;
    auto isGroupStart = [](const cVisual* v) {
        return v->GetHandle() && (GetWindowLong(v->GetHandle(), GWL_STYLE) & WS_GROUP);
    };
    const auto& siblings = parent->GetChildren();
    std::size_t at = 0;
    while (at < siblings.size() && siblings[at] != this)
        ++at;
    if (at == siblings.size())
        return group;
    std::size_t first = at;
    while (first > 0 && !isGroupStart(siblings[first]))
        --first;
    for (std::size_t i = first; i < siblings.size(); ++i) {
        // The first member usually carries WS_GROUP itself, so it must not end its own group.
        if (i != first && isGroupStart(siblings[i]))
            break;
        if (auto* radio = ObjectCast<cRadioButton>(siblings[i]))
            group.push_back(radio);
    }
    return group;
}

WORD cRadioButton::OnNotify(WORD code) {
    const bool automatic =
        GetHandle() && (GetWindowLong(GetHandle(), GWL_STYLE) & 0x0F) == BS_AUTORADIOBUTTON;
    // Windows moves the mark itself for BS_AUTORADIOBUTTON; for other types it is done here,
    // before the base class handles the click, so that code run from there finds the new state.
    if (code == BN_CLICKED && !automatic) {
        for (cRadioButton* radio : GetGroup())
            if (radio != this && radio->IsChecked())
                radio->Uncheck();
        if (!IsChecked())
            Check();
    }
    return cButton::OnNotify(code);
}
