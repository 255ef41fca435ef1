/*
 * Edits text under an input mask, with mBuffer holding the real state and the window showing it.
 * Keys, clicks and edit commands change the buffer; ShowEdited or Redisplay then writes the shown
 * text to the window, and SetCaret puts the caret at the buffer's cursor. While mUnmasked is 1,
 * editing goes to the base class instead. The flag caretMovedByKey in the base's undo record
 * decides where one undoable edit ends and the next begins.
 */
#include "controls/edit/vantor_mask_text.h"

#include "platform/win/windows.h"

#include <string>

cVantorMaskText::cVantorMaskText(cVisual* enclosing, cDirector* director,
                                 const cResourceModule* resources, cDialogItemBlock* block)
    : cFieldEditControl(enclosing, director, resources, block) {
    // The control starts unmasked, until a template is set.
    SetTemplate(nullptr);
}

cVantorMaskText::~cVantorMaskText() = default;

void cVantorMaskText::SetTemplate(const char* mask) {
    // What Undo kept belongs to the template before.
    mMaskUndo = 0;
    // A template too long for the buffer leaves the control unmasked rather
    // than cut short.
    if (!mask || !*mask || !mBuffer.SetTemplate(mask)) {
        mUnmasked = 1;
        return;
    }
    mUnmasked = 0;
}

void cVantorMaskText::SetText(const cString& value) {
    if (mUnmasked) {
        cFieldEditControl::SetText(value);
        return;
    }
    // FitsTemplate tests the data SetData has just stored, so the order matters. A value that
    // fails is shown as it is, and the control stays unmasked until SetTemplate is called again.
    if (!mBuffer.SetData(value.View()) || !mBuffer.FitsTemplate()) {
        mUnmasked = 1;
        cFieldEditControl::SetText(value);
    }
    mBuffer.Reset();
    Redisplay();
}

cString cVantorMaskText::GetText() const {
    if (mUnmasked)
        return cFieldEditControl::GetText();
    return cString(mBuffer.GetShownText());
}

void cVantorMaskText::Redisplay() {
    if (mUnmasked)
        return;
    cFieldEditControl::SetText(cString(mBuffer.GetShownText()));
    // The caret column counts from 1, window positions from 0.
    SetCaret(static_cast<WORD>(mBuffer.GetCaretColumn() - 1));
}

WORD cVantorMaskText::GetSelectionStart() const {
    WORD start = 0, end = 0;
    GetSelection(start, end);
    return start;
}

bool cVantorMaskText::HasSelection() const {
    WORD start = 0, end = 0;
    GetSelection(start, end);
    return start != end;
}

void cVantorMaskText::SetCaret(WORD column) {
    SetSelection(MAKELONG(column, column));
}

void cVantorMaskText::DeleteSelection() {
    WORD start = 0, end = 0;
    GetSelection(start, end);
    mBuffer.DeleteColumns(start, end);
}

void cVantorMaskText::ShowEdited() {
    cFieldEditControl::SetText(cString(mBuffer.GetShownText()));
    // Text set by the program does not count as the user's change, so the modified flag is set by
    // hand.
    if (GetHandle())
        SendMessage(GetHandle(), EM_SETMODIFY, 1, 0);
}

WORD cVantorMaskText::CanUndo() const {
    return mUnmasked ? cFieldEditControl::CanUndo() : mMaskUndo;
}

// Must run before the buffer changes. There is one level only: each call overwrites the data and
// cursor kept before.
void cVantorMaskText::KeepForUndo() {
    mUndoData = mBuffer.GetData();
    mUndoCursor = mBuffer.GetCursor();
    mMaskUndo = 1;
}

void cVantorMaskText::Undo() {
    if (mUnmasked) {
        cFieldEditControl::Undo();
        return;
    }
    if (!mMaskUndo)
        return;
    // The data kept goes back, and what it replaces is kept for a second
    // Undo, which redoes.
    std::string now = mBuffer.GetData();
    const WORD cursor = mBuffer.GetCursor();
    // The data goes back before the cursor, because SetCursor limits the cursor to the data's
    // length: with "12" still in place, a kept cursor of 3 would become 2.
    mBuffer.SetData(mUndoData);
    mBuffer.SetCursor(mUndoCursor);
    mBuffer.Rebuild();
    mUndoData = std::move(now);
    mUndoCursor = cursor;
    GetUndoRecord()->caretMovedByKey = 1;
    ShowEdited();
    SetCaret(static_cast<WORD>(mBuffer.GetCaretColumn() - 1));
}

void cVantorMaskText::Cut() {
    if (mUnmasked) {
        cFieldEditControl::Cut();
        return;
    }
    if (!HasSelection())
        return;
    // Copy comes first, while the selected text is still there.
    Copy();
    Clear();
}

void cVantorMaskText::Clear() {
    if (mUnmasked) {
        cFieldEditControl::Clear();
        return;
    }
    // The start is read now, because ShowEdited replaces the window's text and the selection goes
    // with it.
    const WORD start = GetSelectionStart();
    KeepForUndo();
    GetUndoRecord()->caretMovedByKey = 1;
    DeleteSelection();
    ShowEdited();
    SetCaret(start);
}

void cVantorMaskText::ReplaceSelection(const cString& text) {
    if (mUnmasked) {
        cFieldEditControl::ReplaceSelection(text);
        return;
    }
    // The whole replacement is one edit for Undo.
    KeepForUndo();
    // With the flag at 0, DoChar does not call KeepForUndo again for each character.
    GetUndoRecord()->caretMovedByKey = 0;
    // Each character passes through DoChar as if typed. The first one removes the selection, and
    // those that do not fit are skipped: "12/34" put into an empty "99/99" loses its slash at a
    // digit placeholder and gives data "1234".
    for (const char* p = text.Buffer(); *p; ++p) {
        cKeyEvent typed;
        typed.character = *p;
        DoChar(typed);
    }
    GetUndoRecord()->caretMovedByKey = 1;
}

void cVantorMaskText::Paste() {
    if (mUnmasked) {
        cFieldEditControl::Paste();
        return;
    }
    std::string text;
    if (OpenClipboard(GetHandle())) {
        if (HANDLE data = GetClipboardData(CF_TEXT)) {
            if (const auto* bytes = static_cast<const char*>(GlobalLock(data))) {
                text = bytes;
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
    }
    // One line of it: a line break ends what a one-line field takes.
    text = text.substr(0, text.find_first_of("\r\n"));
    ReplaceSelection(cString(text.c_str()));
}

WORD cVantorMaskText::DoChar(const cKeyEvent& event) {
    // Unsigned, so that a code such as 0xE9 stays 0xE9 as a WORD; sign extension would make it
    // 0xFFE9, which Execute does not take as a character.
    const auto c = static_cast<unsigned char>(event.character);
    if (c == '\t' || mUnmasked)
        return cFieldEditControl::DoChar(event);
    if (TypesText(event) && GetUndoRecord()->caretMovedByKey) {
        // The typing from here on is one edit for Undo.
        KeepForUndo();
        GetUndoRecord()->caretMovedByKey = 0;
    }
    // DeleteColumns leaves the cursor at the start of the selection, where the typed character
    // then goes in.
    if (HasSelection())
        DeleteSelection();
    if (c == '\n' || c == '\r')
        return 1;
    mBuffer.Execute(c == 8 ? cMaskEditBuffer::kBackspace : WORD{c});
    ShowEdited();
    SetCaret(static_cast<WORD>(mBuffer.GetCaretColumn() - 1));
    // The caret placed after the character is the typing's own move: the
    // next character goes on with the same edit.
    GetUndoRecord()->caretMovedByKey = 0;
    return 1;
}

WORD cVantorMaskText::DoKeyDown(const cKeyEvent& event, WORD virtualKey) {
    if (mUnmasked)
        return cFieldEditControl::DoKeyDown(event, virtualKey);
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    WORD command = 0;
    switch (virtualKey) {
    case VK_HOME:
        command = cMaskEditBuffer::kHome;
        break;
    case VK_END:
        command = cMaskEditBuffer::kEnd;
        break;
    case VK_RIGHT:
        command = cMaskEditBuffer::kRight;
        break;
    case VK_LEFT:
        command = cMaskEditBuffer::kLeft;
        break;
    case VK_DELETE:
        // Only the first Delete after a caret move is recorded, so a run of them is undone as one
        // edit.
        if (GetUndoRecord()->caretMovedByKey) {
            KeepForUndo();
            GetUndoRecord()->caretMovedByKey = 0;
        }
        if (HasSelection())
            DeleteSelection();
        else
            mBuffer.Execute(cMaskEditBuffer::kDelete);
        ShowEdited();
        SetCaret(static_cast<WORD>(mBuffer.GetCaretColumn() - 1));
        // Cleared after SetCaret, so that the next Delete or typed character goes on with the same
        // edit.
        GetUndoRecord()->caretMovedByKey = 0;
        return 1;
    default:
        return cFieldEditControl::DoKeyDown(event, virtualKey);
    }
    // With Shift the keys select, as in any edit.
    if (shift)
        return cFieldEditControl::DoKeyDown(event, virtualKey);
    GetUndoRecord()->caretMovedByKey = 1;
    mBuffer.Execute(command);
    // Only the caret needs setting: a space that kRight adds to the data stands where a space was
    // already shown.
    SetCaret(static_cast<WORD>(mBuffer.GetCaretColumn() - 1));
    return 1;
}

WORD cVantorMaskText::DoKeyUp(WORD virtualKey) {
    return virtualKey != VK_TAB && !mUnmasked ? 1 : 0;
}

WORD cVantorMaskText::DoMouseUp(const cMouseEvent& event) {
    if (event.button != 1)
        return 0;
    // The edit places the caret first; the click then lands on the nearest
    // placeholder it can reach.
    DefaultProc(WM_LBUTTONUP, 0, MAKELPARAM(event.where.x, event.where.y));
    // A selection made by dragging is left as it is. A plain click past the digits typed is pulled
    // back: with "1" in "99/99", a click at the end puts the caret at column 1.
    if (!mUnmasked && !HasSelection()) {
        mBuffer.GoToColumn(GetSelectionStart());
        SetCaret(static_cast<WORD>(mBuffer.GetCaretColumn() - 1));
    }
    return 1;
}

LRESULT cVantorMaskText::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Key releases are taken here while a mask is in force; Tab and the unmasked control go on to
    // the base class.
    if (message == WM_KEYUP && DoKeyUp(static_cast<WORD>(wParam)))
        return 0;
    return cFieldEditControl::WindowProc(message, wParam, lParam);
}
