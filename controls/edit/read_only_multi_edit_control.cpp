/*
 * Turns the class library's edit field into a display-only text by adjusting its style before
 * construction and then taking mouse presses and the focus message before the base class sees
 * them.
 */
#include "controls/edit/read_only_multi_edit_control.h"

#include "platform/ostrel/visual/dialog_template_item.h"

#include "platform/win/windows.h"

// Runs before the base class is constructed, hence static. It changes the caller's block in place
// and passes a null block through.
cDialogItemBlock* cReadOnlyMultiEditControl::AdjustBlock(cDialogItemBlock* block) {
    if (block) {
        block->style |= ES_MULTILINE | ES_READONLY;
        block->style &= ~static_cast<DWORD>(WS_TABSTOP);
    }
    return block;
}

cReadOnlyMultiEditControl::cReadOnlyMultiEditControl(cVisual* enclosing, cDirector* director,
                                                     const cResourceModule* resources,
                                                     cDialogItemBlock* block)
    : cEditText(enclosing, director, resources, AdjustBlock(block)) {}

cReadOnlyMultiEditControl::~cReadOnlyMultiEditControl() = default;

WORD cReadOnlyMultiEditControl::DoMouseDown(const cMouseEvent&) {
    return 1;
}

LRESULT cReadOnlyMultiEditControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETFOCUS) {
        const auto previous = reinterpret_cast<HWND>(wParam);
        // The window that lost the focus may be null or already destroyed.
        if (previous && previous != GetHandle() && IsWindow(previous))
            ::SetFocus(previous);
        return 0;
    }
    return cEditText::WindowProc(message, wParam, lParam);
}
