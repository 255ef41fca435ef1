/*
 * Runs an edit control whose text keeps a margin and which holds one undo step of its own in
 * mUndo. Cut, Paste, Clear and ReplaceSelection pass through Recorded, which notes the text taken
 * out and the range filled; typing is noted by DoChar, once for each run of characters. Undo swaps
 * the noted text with what stands in the range, so a second Undo brings the edit back. The flag
 * caretMovedByKey means that the next typed character starts a new run. Changes of text or caret
 * end in NotifyChange, which passes the caret's place to OnEditChange.
 */
#include "controls/edit/field_edit_control.h"

#include "controls/controls_ids.h"

#include "platform/ostrel/visual/menu.h"
#include "platform/win/windows.h"

#include <algorithm>

namespace {

// A saved range that runs to the end of the text, whatever its length.
constexpr WORD kUndoToEnd = 0xFFFF;

} // namespace

cFieldUndoRecord::~cFieldUndoRecord() = default;

cFieldEditControl::cFieldEditControl(cVisual* enclosing, cDirector* director,
                                     const cResourceModule* resources, cDialogItemBlock* block)
    : cEditText(enclosing, director, resources, block) {
    SetUp();
}

cFieldEditControl::cFieldEditControl(cVisual* parent, const cRect& frame, WORD id, DWORD style,
                                     const cString& text)
    : cEditText(parent, frame, id, style, text) {
    SetUp();
}

cFieldEditControl::~cFieldEditControl() = default;

void cFieldEditControl::SetUp() {
    // The margins are set even without a window, since GetInnerRect needs them; the rest depends
    // on the window's style and size.
    mMargins = cRect{kFieldEditMargin, kFieldEditMargin, kFieldEditMargin, kFieldEditMargin};
    if (!GetHandle())
        return;
    // This must be known before Reformat, which chooses the shape of the rectangle by it.
    mMultiLine = (GetWindowLong(GetHandle(), GWL_STYLE) & ES_MULTILINE) ? 1 : 0;
    Reformat();
}

// ---- where the text stands -----------------------------------------------------------

cRect cFieldEditControl::GetInnerRect() const {
    cRect inner = GetBounds();
    inner.left += mMargins.left;
    inner.top += mMargins.top;
    inner.right -= mMargins.right;
    inner.bottom -= mMargins.bottom;
    return inner;
}

// Works out the formatting rectangle anew from the present bounds. With a margin of 3, a
// single-line control of 200 by 20 gets (3, 3, 32000, 17), and a multi-line one of 200 by 100 gets
// (3, 3, 197, 32000).
void cFieldEditControl::Reformat() {
    const cRect client = GetBounds();
    mFormatRect = cRect{client.left + mMargins.left, client.top + mMargins.top, kFieldEditUnbounded,
                        client.bottom - mMargins.bottom};
    if (mMultiLine) {
        mFormatRect.right = client.right - mMargins.right;
        mFormatRect.bottom = kFieldEditUnbounded;
    }
    SetFormatRect();
}

void cFieldEditControl::SetFormatRect() {
    if (!GetHandle())
        return;
    const RECT rect = mFormatRect.ToRECT();
    SendMessage(GetHandle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&rect));
}

// Asks the control for the rectangle it really uses, which may differ from mFormatRect. Without a
// window the result is all zeros.
cRect cFieldEditControl::GetFormatRect() const {
    RECT rect{};
    if (GetHandle())
        SendMessage(GetHandle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
    return cRect::FromRECT(rect);
}

// A drag is reported with 1 before the base class handles it. The casts to short keep coordinates
// left of or above the control negative. On WM_SIZE the base class goes first, because an edit
// control resets its formatting rectangle when it is resized.
LRESULT cFieldEditControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A drag that selects: the mouse's point is where the text is followed.
    if (message == WM_MOUSEMOVE && (wParam & MK_LBUTTON))
        OnEditChange(cPoint{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))},
                     1);
    const LRESULT result = cEditText::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE)
        Reformat();
    return result;
}

// ---- the text ------------------------------------------------------------------------

void cFieldEditControl::SetText(const cString& text) {
    cEditText::SetText(text);
    // Typing into the new text is an edit of its own.
    mUndo.caretMovedByKey = 1;
    NotifyChange();
}

bool cFieldEditControl::TypesText(const cKeyEvent& event) {
    // Without the cast a character such as 0xE9 would be negative where char is signed, and would
    // fail the test against 0x20. Backspace counts as typing because it changes the text; Ctrl+C
    // and Enter do not count.
    const auto c = static_cast<unsigned char>(event.character);
    return c == '\b' || c >= 0x20;
}

WORD cFieldEditControl::DoChar(const cKeyEvent& event) {
    // This has to run before the base class inserts the character. Typing "de" after "abc" saves
    // "abc" at the "d" only, so one Undo removes both letters.
    if (TypesText(event) && mUndo.caretMovedByKey && GetHandle()) {
        // The whole text before the typing is kept: Undo puts it back over
        // whatever the typing made of it.
        mUndo.savedText = GetText().Buffer();
        mUndo.savedStart = 0;
        mUndo.savedEnd = kUndoToEnd;
        mUndo.undoAvailable = 1;
        mUndo.caretMovedByKey = 0;
    }
    return cEditText::DoChar(event);
}

WORD cFieldEditControl::DoMouseDown(const cMouseEvent& event) {
    const WORD handled = cEditText::DoMouseDown(event);
    mUndo.caretMovedByKey = 1;
    return handled;
}

void cFieldEditControl::SetSelection(DWORD selection) {
    // The low word of the selection is its start, the high word its end. Typing at the new place
    // must not join the run before it.
    mUndo.caretMovedByKey = 1;
    if (GetHandle())
        SendMessage(GetHandle(), EM_SETSEL, LOWORD(selection), HIWORD(selection));
    NotifyChange();
}

// Does nothing here. The word is 1 for a selecting drag and 0 when the call comes from
// NotifyChange.
void cFieldEditControl::OnEditChange(cPoint, WORD) {}

void cFieldEditControl::NotifyChange() {
    POINT caret{};
    GetCaretPos(&caret);
    OnEditChange(cPoint{caret.x, caret.y}, 0);
}

// ---- the edit commands ---------------------------------------------------------------

void cFieldEditControl::SelectionOf(WORD& start, WORD& end) const {
    // Both stay 0 without a window, which reads as an empty selection at the start. Positions are
    // kept as 16-bit words, like those in mUndo.
    DWORD first = 0, last = 0;
    if (GetHandle())
        SendMessage(GetHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&first),
                    reinterpret_cast<LPARAM>(&last));
    start = static_cast<WORD>(first);
    end = static_cast<WORD>(last);
}

// Runs an edit of the selection and notes how to reverse it. With "world" selected in "hello
// world" (6 to 11), pasting "you" saves "world" with the range 6 to 9.
template <class F> void cFieldEditControl::Recorded(F&& edit) {
    WORD start = 0, end = 0;
    SelectionOf(start, end);
    const std::string before = GetText().Buffer();
    // The start is limited to the text's length because substr throws beyond it. The text must be
    // taken now, as the edit removes it.
    mUndo.savedText = before.substr(std::min<std::size_t>(start, before.size()), end - start);
    mUndo.savedStart = start;
    edit();
    // What the edit put in ends where the caret stands now.
    WORD caret = 0, ignored = 0;
    SelectionOf(ignored, caret);
    // After a cut the caret stands at the start, so the range is empty and Undo inserts there
    // without replacing anything.
    mUndo.savedEnd = std::max(start, caret);
    mUndo.undoAvailable = 1;
    // Typing after it is an edit of its own.
    mUndo.caretMovedByKey = 1;
    NotifyChange();
}

WORD cFieldEditControl::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    switch (command) {
    case kEditUndo:
        Undo();
        return 1;
    case kEditCut:
        Cut();
        return 1;
    case kEditCopy:
        Copy();
        return 1;
    case kEditPaste:
        Paste();
        return 1;
    case kEditClear:
        Clear();
        return 1;
    case kEditSelectAll:
        SelectAll();
        return 1;
    default:
        return cEditText::DoCommand(command, a, b, c);
    }
}

void cFieldEditControl::UpdateMenus(cMenu* menu, WORD word) {
    if (menu) {
        WORD start = 0, end = 0;
        SelectionOf(start, end);
        const WORD selected = start != end ? 1 : 0;
        menu->SetEnabled(kEditUndo, CanUndo() ? 1 : 0);
        menu->SetEnabled(kEditCut, selected);
        menu->SetEnabled(kEditCopy, selected);
        menu->SetEnabled(kEditClear, selected);
        // Paste depends on the clipboard and not on the selection: it is offered while text is
        // there.
        menu->SetEnabled(kEditPaste, IsClipboardFormatAvailable(CF_TEXT) ? 1 : 0);
        menu->SetEnabled(kEditSelectAll, GetText().IsEmpty() ? 0 : 1);
    }
    cEditText::UpdateMenus(menu, word);
}

void cFieldEditControl::Undo() {
    if (!CanUndo() || !GetHandle())
        return;
    // The range the last edit filled gets back what it took out, and what
    // it put in is kept for the next Undo.
    const std::string now = GetText().Buffer();
    const std::size_t start = std::min<std::size_t>(mUndo.savedStart, now.size());
    // The limit turns kUndoToEnd into the text's present length, and the end is never taken below
    // the start.
    const std::size_t end =
        std::min<std::size_t>(std::max(mUndo.savedEnd, mUndo.savedStart), now.size());
    // Read before the replacement, which destroys it; this is what the next Undo puts back.
    const std::string taken = now.substr(start, end - start);
    SendMessage(GetHandle(), EM_SETSEL, start, end);
    SendMessage(GetHandle(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(mUndo.savedText.c_str()));
    // The end comes from the length of the text just put back, so it must be set before savedText
    // is overwritten. In the example of "world" and "you" the range becomes 6 to 11 and "you" is
    // kept.
    mUndo.savedEnd = static_cast<WORD>(start + mUndo.savedText.size());
    mUndo.savedText = taken;
    mUndo.caretMovedByKey = 1;
    NotifyChange();
}

void cFieldEditControl::Cut() {
    if (GetHandle())
        Recorded([&] { SendMessage(GetHandle(), WM_CUT, 0, 0); });
}

// Copying leaves the text alone, so it bypasses Recorded and the last edit can still be undone.
void cFieldEditControl::Copy() {
    if (GetHandle())
        SendMessage(GetHandle(), WM_COPY, 0, 0);
}

void cFieldEditControl::Paste() {
    if (GetHandle())
        Recorded([&] { SendMessage(GetHandle(), WM_PASTE, 0, 0); });
}

void cFieldEditControl::Clear() {
    if (GetHandle())
        Recorded([&] { SendMessage(GetHandle(), WM_CLEAR, 0, 0); });
}

void cFieldEditControl::SelectAll() {
    // The end of 32767 lies beyond any shorter text, and the edit control stops at the text's end.
    SetSelection(MAKELONG(0, 0x7FFF));
}

void cFieldEditControl::ReplaceSelection(const cString& text) {
    if (GetHandle())
        Recorded([&] {
            SendMessage(GetHandle(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text.Buffer()));
        });
}

void cFieldEditControl::SetTextKeep(const cString& text) {
    if (!GetHandle())
        return;
    // Selecting everything first makes the replacement one recorded edit, so Undo brings the old
    // text back; SetText records nothing.
    SendMessage(GetHandle(), EM_SETSEL, 0, -1);
    ReplaceSelection(text);
}

WORD cFieldEditControl::DoKeyDown(const cKeyEvent& event, WORD virtualKey) {
    switch (virtualKey) {
    case VK_PRIOR:
    case VK_NEXT:
        // The page keys are swallowed: the base class never sees them and no change is reported.
        return 1;
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        mUndo.caretMovedByKey = 1;
        break;
    default:
        break;
    }
    const WORD handled = cEditText::DoKeyDown(event, virtualKey);
    // Reported after the base class has handled the key, when the caret already stands at its new
    // place.
    NotifyChange();
    return handled;
}

WORD cFieldEditControl::GetSelectedText(cString& text) const {
    WORD start = 0, end = 0;
    SelectionOf(start, end);
    const std::string all = GetText().Buffer();
    // Both ends are limited to the text's length, so substr cannot throw. An empty selection
    // empties the caller's string and returns 0.
    const std::size_t from = std::min<std::size_t>(start, all.size());
    const std::size_t to = std::min<std::size_t>(end, all.size());
    text = from < to ? all.substr(from, to - from).c_str() : "";
    return from < to ? 1 : 0;
}
