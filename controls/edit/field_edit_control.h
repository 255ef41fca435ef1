#pragma once
// cFieldEditControl: the program's edit control for field values, the base
// of the masked-text control and of the record-entry field editors. What it
// adds to the class library's edit field here: a one-step undo record
// (created with the control) whose caret-moved word says that the caret
// was last moved by a key or a click rather than by an edit, selections
// set through the control, and a change notification, OnEditChange, after
// every text and selection change. Record entry builds its field editing
// (undo, clipboard commands, margins) on it.

#include "platform/ostrel/visual/edit_text.h"

// The control's undo record.
class cFieldUndoRecord : public cObject {
public:
    cFieldUndoRecord() = default;
    ~cFieldUndoRecord() override;
    WORD caretMovedByKey = 1; // 1: the caret was last moved by a key or a click
};

class cFieldEditControl : public cEditText {
public:
    // From a dialog template item (its four construction values).
    cFieldEditControl(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                      cDialogItemBlock* block);
    ~cFieldEditControl() override;

    cFieldUndoRecord* GetUndoRecord() { return &mUndo; }

    // Sets the text through the class library, then OnEditChange.
    void SetText(const cString& text) override;
    // Selects from the low word of `selection` to its high word: the caret
    // was moved, the edit's selection is set, then OnEditChange.
    void SetSelection(DWORD selection);
    void SetSelectionRange(WORD start, WORD end) { SetSelection(MAKELONG(start, end)); }

    // The change notification: the caret's position and a flag (1 while the
    // mouse drags). Nothing here; derived editors follow the caret.
    virtual void OnEditChange(cPoint caret, WORD flag);

protected:
    // OnEditChange with the caret where it is now.
    void NotifyChange();

private:
    cFieldUndoRecord mUndo;
};
