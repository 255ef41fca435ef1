/*
 * Records a key combination instead of editing text. Key presses go through SetKey, which stores
 * the modifiers and the key and redraws the field, while typed characters are swallowed. Tab goes
 * to the base class throughout.
 */
#include "controls/edit/vantor_key_text.h"

#include "controls/key_text.h"

#include "platform/win/windows.h"

namespace {

bool IsModifierKey(WORD key) {
    return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU;
}

} // namespace

cVantorKeyText::cVantorKeyText(cVisual* enclosing, cDirector* director,
                               const cResourceModule* resources, cDialogItemBlock* block)
    : cVantorEditText(enclosing, director, resources, block) {}

cVantorKeyText::~cVantorKeyText() = default;

void cVantorKeyText::SetKey(WORD modifiers, WORD key) {
    mModifiers = modifiers;
    mKey = key == VK_SPACE && modifiers == 0 ? 0 : key;
    Redisplay();
}

void cVantorKeyText::GetKey(WORD& modifiers, WORD& key) const {
    modifiers = mModifiers;
    key = mKey;
}

void cVantorKeyText::Redisplay() {
    cString text;
    KeyComboToText(mModifiers, mKey, text);
    SetText(text);
}

WORD cVantorKeyText::DoChar(const cKeyEvent& event) {
    if (event.character == '\t')
        return cVantorEditText::DoChar(event);
    return 1;
}

WORD cVantorKeyText::DoKeyDown(const cKeyEvent& event, WORD virtualKey) {
    if (virtualKey == VK_TAB)
        return cVantorEditText::DoKeyDown(event, virtualKey);
    const WORD held = GetModifierState(nullptr);
    if (IsModifierKey(virtualKey)) {
        // A modifier pressed alone drops the key stored before, so a new combination starts from
        // the modifiers held.
        SetKey(held, 0);
    } else {
        SetKey(held, virtualKey);
        // From now on releasing a modifier changes nothing: after Ctrl and K, letting go of Ctrl
        // leaves the combination standing.
        mKeyComplete = 1;
    }
    return 1;
}

WORD cVantorKeyText::DoKeyUp(WORD virtualKey) {
    if (virtualKey == VK_TAB)
        return 0;
    // Releasing a modifier before any whole combination was pressed shows
    // the modifiers still held.
    if (IsModifierKey(virtualKey) && !mKeyComplete)
        SetKey(GetModifierState(nullptr), 0);
    return 1;
}

LRESULT cVantorKeyText::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Keys released while Alt is held arrive as WM_SYSKEYUP, so both messages are needed to follow
    // the modifiers.
    if ((message == WM_KEYUP || message == WM_SYSKEYUP) && DoKeyUp(static_cast<WORD>(wParam)))
        return 0;
    return cVantorEditText::WindowProc(message, wParam, lParam);
}
