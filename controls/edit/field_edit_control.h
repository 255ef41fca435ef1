#pragma once
// cFieldEditControl: the program's edit control for field values, the base
// of the masked-text control and of the record-entry field editors. What it
// adds to the class library's edit field: the edit commands (0x200 Undo,
// 0x201 Cut, 0x202 Copy, 0x203 Paste, 0x204 Clear, 0x2110 Select All) with
// their menu states, a one-step undo of the last cut, clear, paste or
// replacement (a second Undo redoes it), selections set through the control,
// Page Up and Page Down kept from the field, a change notification,
// OnEditChange, after every key, command and text change, and an inner
// margin of 3 pixels on every side that the text keeps inside.

#include "platform/ostrel/visual/edit_text.h"

#include <string>

// The control's undo record: the text an edit took out of the range it then
// filled, so that Undo can put it back.
class cFieldUndoRecord : public cObject {
public:
    cFieldUndoRecord() = default;
    ~cFieldUndoRecord() override;
    void Clear() { undoAvailable = 0; }

    std::string savedText; // the text the last edit took out
    WORD savedStart = 0;   // the range the last edit filled
    WORD savedEnd = 0;
    WORD undoAvailable = 0;   // 1 once an edit has been recorded
    WORD caretMovedByKey = 1; // 1: the caret was last moved by a key or a click
};

class cFieldEditControl : public cEditText {
public:
    // From a dialog template item (its four construction values).
    cFieldEditControl(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                      cDialogItemBlock* block);
    // A control of its own window inside `parent`, showing `text`.
    cFieldEditControl(cVisual* parent, const cRect& frame, WORD id, DWORD style,
                      const cString& text);
    ~cFieldEditControl() override;

    cFieldUndoRecord* GetUndoRecord() { return &mUndo; }

    // Sets the text through the class library, then OnEditChange.
    void SetText(const cString& text) override;
    // Selects from the low word of `selection` to its high word: the caret
    // was moved, the edit's selection is set, then OnEditChange.
    void SetSelection(DWORD selection);
    void SetSelectionRange(WORD start, WORD end) { SetSelection(MAKELONG(start, end)); }
    // The window's selection: its start and end.
    void GetSelection(WORD& start, WORD& end) const { SelectionOf(start, end); }
    // The selected text into `text`; 1 when something is selected, else 0
    // (and `text` empty).
    WORD GetSelectedText(cString& text) const;

    // The change notification: the caret's position and a flag (1 while the
    // mouse drags, with the mouse's point). Nothing here; derived editors
    // follow the caret.
    virtual void OnEditChange(cPoint caret, WORD flag);

    // ---- the edit commands -------------------------------------------------------
    // The commands above; every other goes to the class library.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    // Undo while an edit is recorded; Cut, Copy and Clear while text is
    // selected; Paste while the clipboard holds text; Select All while there
    // is text.
    void UpdateMenus(cMenu* menu, WORD word) override;
    virtual WORD CanUndo() const { return mUndo.undoAvailable; }
    // Puts back what the last recorded edit took out, keeping what it put in
    // for a second Undo.
    virtual void Undo();
    virtual void Cut();
    virtual void Copy();
    virtual void Paste();
    virtual void Clear();
    // Selects the whole text (up to 0x7FFF characters).
    virtual void SelectAll();
    // Replaces the selection by `text`, recorded for Undo.
    virtual void ReplaceSelection(const cString& text);
    // Replaces the whole text, recorded for Undo.
    void SetTextKeep(const cString& text);

    // Page Up and Page Down do nothing; the arrows, Home and End mark the
    // caret as moved by a key; then the class library, then OnEditChange.
    WORD DoKeyDown(const cKeyEvent& event, WORD virtualKey) override;
    // A typed character (or Backspace) after the caret was moved starts a
    // new edit for Undo: the text as it was before it is kept.
    WORD DoChar(const cKeyEvent& event) override;
    // A click moves the caret: the next typing is an edit of its own.
    WORD DoMouseDown(const cMouseEvent& event) override;

    // ---- where the text stands -------------------------------------------------
    // The left, top, right and bottom inner margins (3 each).
    const cRect& GetMargins() const { return mMargins; }
    // The client area moved in by the four margins.
    cRect GetInnerRect() const;
    // The formatting rectangle recomputed from the client area and the
    // margins and given to the edit: the client area moved in by the left
    // and top margins; a multi-line control's right edge moved in by the
    // right margin and its bottom at 32,000, a single-line control's right
    // edge at 32,000 and its bottom moved in by the bottom margin.
    virtual void Reformat();
    // Gives the edit the formatting rectangle last computed (EM_SETRECTNP).
    void SetFormatRect();
    // The formatting rectangle the edit holds (EM_GETRECT).
    cRect GetFormatRect() const;
    // 1 for a multi-line control (its style's ES_MULTILINE), else 0.
    WORD GetMultiLine() const { return mMultiLine; }
    // The formatting rectangle follows the control's size; a move of the
    // mouse with its button down is a change notification with flag 1.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // Whether `event` types into the text (a printable character or
    // Backspace) rather than being a control key.
    static bool TypesText(const cKeyEvent& event);
    // OnEditChange with the caret where it is now.
    void NotifyChange();
    // The window's selection.
    void SelectionOf(WORD& start, WORD& end) const;
    // Runs `edit` (a change of the selected text through the window) as the
    // edit Undo takes back.
    template <class F> void Recorded(F&& edit);

private:
    // The margins and the formatting rectangle, as the control's window is
    // made.
    void SetUp();

    cFieldUndoRecord mUndo;
    cRect mMargins;
    cRect mFormatRect;
    WORD mMultiLine = 0;
};
