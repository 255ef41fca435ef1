#pragma once
// The editors the user types a field's value into, one over the field being
// entered: a masked-text editor (the field's template) for most fields, a
// choice editor for a field whose value list offers more than one value.
// Each is made in the view that shows the field and asks that view, its
// host, to move to the next or previous field or to end the edit.
//
// An editor is a child of the view it is in, as are the choice editor's
// button and list: the view that goes takes them along.
//
// The choice editor keeps its own copy of the values (the value list it was
// made from may go with the record), a drop-down button (command and
// bitmap 18687) at its right and a list of the values that drops down below
// the field, or above it when there is no room below. Up and Down step
// through the values, Alt+Up or Alt+Down and the button open and close the
// list, Enter in the open list takes its selection.

#include "controls/edit/vantor_mask_text.h"

#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/handler_ref.h"
#include "platform/ostrel/visual/pane.h"

#include <memory>
#include <vector>

class cCellBitmap;
class cFont;
class cListBox;
class cPanorama;

// The drop-down button's command and bitmap; the list's "take the
// selection" command.
inline constexpr WORD kCmdDropDown = 0x48FF;
inline constexpr WORD kDropDownBitmap = 18687;
inline constexpr WORD kCmdTakeChoice = 0x11;
// The most rows the drop-down list shows.
inline constexpr WORD kMostChoiceRows = 5;

// What a field editor asks of the view it is in.
class cFieldEditorHost {
public:
    virtual ~cFieldEditorHost() = default;
    virtual void NextField() = 0;
    virtual void PreviousField() = 0;
    // Escape: the field's edit ends and nothing typed is taken.
    virtual void CancelFieldEdit() = 0;
    // An editor changed its field's value outside the typing (a picture set
    // or cleared): a view over a record marks the record changed.
    virtual void OnFieldChanged() {}
};

class cMaskFieldEditor : public cVantorMaskText {
public:
    // Over `frame` of `enclosure` (which it scrolls to keep the caret in
    // view when it is a panorama), showing nothing until SetText.
    cMaskFieldEditor(cVisual* enclosure, cFieldEditorHost* host, const cRect& frame, DWORD style);
    ~cMaskFieldEditor() override;

    // Escape cancels the edit, Tab and Enter move to the next field,
    // Shift+Tab to the previous one; Ctrl+Enter and the rest are typing.
    WORD DoKeyDown(const cKeyEvent& event, WORD virtualKey) override;
    // Keeps the caret in view: its line, a margin of 2 round it, comes to
    // the middle of the enclosure; with `flag` set only just into view.
    void OnEditChange(cPoint caret, WORD flag) override;
    // What can be given back when memory is short: nothing; answers 1.
    virtual WORD Release() { return 1; }
    // Writes in `font` (the font its field is drawn in), which it keeps.
    void SetFieldFont(std::unique_ptr<cFont> font);

protected:
    cFieldEditorHost* GetHost() const { return mHost; }

private:
    cFieldEditorHost* mHost;
    std::unique_ptr<cFont> mFieldFont;
};

// The button at a choice editor's right: bit 0 of its state is 1 while the
// list is meant to be open. A press flips it and sends kCmdDropDown to the
// editor.
class cDropDownButton : public cPane {
public:
    cDropDownButton(cVisual* parent, cVantorMaskText* editor, const cRect& frame);
    ~cDropDownButton() override;

    WORD GetState() const { return mState; }
    void SetState(WORD state);
    void FlipState() { SetState(mState ^ 1); }
    // The width of the bitmap's images (at least 1).
    LONG GetImageWidth() const;

    WORD DoMouseDown(const cMouseEvent& event) override;
    WORD Draw(const cRect& area) override;

private:
    cVantorMaskText* mEditor;
    std::unique_ptr<cCellBitmap> mBitmap;
    WORD mState = 0;
};

class cChoiceFieldEditor : public cMaskFieldEditor {
public:
    cChoiceFieldEditor(cVisual* enclosure, cFieldEditorHost* host, const cRect& frame, DWORD style,
                       const std::vector<cString>& values);
    ~cChoiceFieldEditor() override;

    WORD DoKeyDown(const cKeyEvent& event, WORD virtualKey) override;
    // kCmdDropDown opens or closes the list as the button's state says;
    // kCmdTakeChoice takes the list's selection and closes it.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    // Alt+Up and Alt+Down open and close the list.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    virtual void GoNext() = 0;
    virtual void GoPrevious() = 0;
    virtual void CancelEdit() = 0;

    WORD GetVisibleRows() const { return mVisibleRows; }
    const std::vector<cString>& GetValues() const { return mValues; }
    bool IsListOpen() const;
    // The list and the button, or null once they have gone with the view.
    cListBox* GetList() const;
    cDropDownButton* GetButton() const;

private:
    // The value before (-1) or after (+1) the one typed, into the editor.
    void StepValue(int direction);
    // `value` into the editor, selected and marked as typed.
    void TakeValue(const cString& value);
    void OpenList();
    void CloseList();
    int FindValue(const cString& text) const;

    std::vector<cString> mValues;
    // The button and the list stand in the enclosure, which owns them as
    // its children (a view that goes takes them along); the editor deletes
    // them when it goes first.
    cHandlerRef mButton;
    cHandlerRef mList;
    LONG mDropHeight = 0;
    WORD mVisibleRows = 0;
};

// The choice editor of the form view: its moves are the host's.
class cFormChoiceFieldEditor : public cChoiceFieldEditor {
public:
    using cChoiceFieldEditor::cChoiceFieldEditor;
    ~cFormChoiceFieldEditor() override;

    void GoNext() override { GetHost()->NextField(); }
    void GoPrevious() override { GetHost()->PreviousField(); }
    void CancelEdit() override { GetHost()->CancelFieldEdit(); }
};

// The editor for a field that is not a picture field: a choice editor when
// the value list offers more than one value, else a masked-text editor with
// the field's template. Either shows `text`. The caller owns it, and
// deletes it before the enclosure (or lets it go with the enclosure).
std::unique_ptr<cMaskFieldEditor> MakeFieldEditor(cVisual* enclosure, cFieldEditorHost* host,
                                                  const cRect& frame,
                                                  const std::vector<cString>& values,
                                                  const char* fieldTemplate, const cString& text);
