/*
 * Creates the standard window behind a control and routes its messages: button clicks become
 * commands, owner-draw requests become Draw calls, and inside a dialog the dialog's keys are
 * offered to the dialog first. WindowProc does the key routing and passes what it does not take to
 * cVisual.
 */
#include "platform/ostrel/visual/control.h"

#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/draw_context.h"

#include <cstring>
#include <strings.h>

OSTREL_DEFINE_CLASS(cControl, cPane)

cControl::cControl(cVisual* parent, LPCSTR windowClass, const cRect& frame, WORD id, DWORD style,
                   const cString& text)
    : cPane(parent, NoWindow{}), mId(id), mFrame(frame) {
    // Windows class names ignore case, so "Button" counts as well; a null class makes no window
    // and is not a button.
    mIsButton = windowClass && strcasecmp(windowClass, "BUTTON") == 0;
    if (windowClass)
        CreateVisualWindow(windowClass, style, 0, frame, text, id);
}

cControl::cControl(cVisual* enclosing, cDirector*, const cResourceModule*, cDialogItemBlock* block,
                   LPCSTR windowClass, DWORD style)
    : cPane(enclosing, NoWindow{}), mId(block ? block->id : 0),
      mFrame(block ? block->rect : cRect{}) {
    mIsButton = windowClass && strcasecmp(windowClass, "BUTTON") == 0;
    if (windowClass && block)
        CreateVisualWindow(windowClass, style, block->exStyle, block->rect, block->title,
                           block->id);
}

cControl::~cControl() = default;

LRESULT cControl::OnPaint() {
    return cVisual::OnPaint();
}

LRESULT cControl::OnEraseBackground(HDC dc) {
    return cVisual::OnEraseBackground(dc);
}

LRESULT cControl::OnDrawItem(DRAWITEMSTRUCT& item) {
    mOwnerDrawState = static_cast<WORD>(item.itemState);
    cDrawContext context(*this, item.hDC);
    Draw(cRect::FromRECT(item.rcItem));
    return TRUE;
}

WORD cControl::OnNotify(WORD code) {
    // BN_CLICKED is 0, a code that does not by itself identify a button, hence the test of
    // mIsButton.
    if (mIsButton && code == BN_CLICKED)
        return DoCommand(mId, code, 0, 0);
    return 0;
}

WORD cControl::DoKeyDown(const cKeyEvent&, WORD) {
    return 0;
}

WORD cControl::DoChar(const cKeyEvent&) {
    return 0;
}

LRESULT cControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (GetDialogWindow() != nullptr) {
        if (message == WM_GETDLGCODE) {
            // The dialog keys come to the control, which hands them to the
            // dialog: the window layer's dialog keyboard knows only the
            // Windows numbering of OK and Cancel.
            return DefaultProc(message, wParam, lParam) | DLGC_WANTALLKEYS;
        }
        if (message == WM_KEYDOWN) {
            // The control's own wishes are asked of DefaultProc directly, since the answer given
            // above always includes DLGC_WANTALLKEYS. A multi-line edit wants all keys, so Enter
            // stays with it, while Escape and F1 are offered to the dialog regardless. A key the
            // dialog does not handle falls through to the control.
            const LRESULT own = DefaultProc(WM_GETDLGCODE, 0, 0);
            const bool dialogKey = wParam == VK_ESCAPE || wParam == VK_F1 ||
                                   (wParam == VK_RETURN && !(own & DLGC_WANTALLKEYS)) ||
                                   (wParam == VK_TAB && !(own & DLGC_WANTTAB));
            if (dialogKey && HandleDialogKey(static_cast<WORD>(wParam), this))
                return 0;
        }
        // The character message comes apart from the key press, so without this a key the dialog
        // took would still reach the control as typed text.
        if (message == WM_CHAR && (wParam == '\r' || wParam == 27 || wParam == '\t')) {
            const LRESULT own = DefaultProc(WM_GETDLGCODE, 0, 0);
            if (!(own & DLGC_WANTALLKEYS))
                return 0; // the key was the dialog's
        }
    }
    return cVisual::WindowProc(message, wParam, lParam);
}
