#pragma once
// cVantorMaskText: a one-line edit whose entry a template (an input mask)
// constrains: which positions take digits, letters or any character, and
// which characters are fixed text between them (cMaskEditBuffer). Keys,
// characters and clicks become buffer commands; after each change the
// window shows the buffer's shown text, and GetText answers it (fixed
// characters included, unfilled places as spaces).
//
// Without a usable template the control is exactly its base, an edit field
// (unmasked): no template, an empty one, one longer than 79 characters, or
// a value set that does not fit the template (shown as it is, until the
// next SetTemplate). Nothing here raises an error: what does not fit is
// ignored without a sound.

#include "controls/edit/field_edit_control.h"
#include "controls/edit/mask_edit_buffer.h"

class cVantorMaskText : public cFieldEditControl {
public:
    // From a dialog template item; the control starts unmasked.
    cVantorMaskText(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                    cDialogItemBlock* block);
    ~cVantorMaskText() override;

    // Null or empty: unmasked; else the buffer takes the template (a leading
    // "!" dropped). The data stays: callers set the value next.
    void SetTemplate(const char* mask);
    bool IsMasked() const { return !mUnmasked; }
    const cMaskEditBuffer& GetBuffer() const { return mBuffer; }

    // Masked: the value becomes the data when it is a formatted text that
    // fits the template, and the cursor goes to the first placeholder; a
    // value that does not fit turns the mask off and is shown as it is.
    void SetText(const cString& value) override;
    // Masked: the shown text.
    cString GetText() const override;
    using cFieldEditControl::GetText;
    // Masked: the window shows the shown text, the caret at the cursor.
    void Redisplay();

    // The window's selection is in shown columns (GetSelection).
    WORD GetSelectionStart() const;
    bool HasSelection() const;
    void SetCaret(WORD column);
    // Deletes the characters shown in the selection.
    void DeleteSelection();

    // Masked, the edit commands work on the template's places: Cut and
    // Clear empty the places selected, Paste types the clipboard's text into
    // the places from the caret on (what the template refuses is left out),
    // and Undo puts back the places' characters as they were before the
    // last typing (the characters typed since the caret was last moved),
    // cut, clear or paste; a second Undo redoes it.
    WORD CanUndo() const override;
    void Undo() override;
    void Cut() override;
    void Paste() override;
    void Clear() override;
    void ReplaceSelection(const cString& text) override;

    WORD DoChar(const cKeyEvent& event) override;
    WORD DoKeyDown(const cKeyEvent& event, WORD virtualKey) override;
    WORD DoKeyUp(WORD virtualKey);
    WORD DoMouseUp(const cMouseEvent& event) override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The window shows the shown text, marked as changed by the user.
    void ShowEdited();
    // Keeps the data and the cursor as they are now for Undo.
    void KeepForUndo();

    cMaskEditBuffer mBuffer;
    WORD mUnmasked = 1;
    // Masked: what Undo puts back, while mMaskUndo is 1.
    std::string mUndoData;
    WORD mUndoCursor = 0;
    WORD mMaskUndo = 0;
};
