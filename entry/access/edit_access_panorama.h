#pragma once
// cEditAccessPanorama: the view of an edit-access document. It shows the
// document's layout, walks the layout's enterable fields with a field
// cursor and keeps one edit field (cEditAccessEditField) over the current
// one: Tab opens it on the first field, Tab, Shift+Tab and Enter in it move
// it, a click on a field moves it there. A press on an object that carries
// a script name runs the script when the button is released over the same
// object.
//
// cEditAccessEditField: that edit field. It keeps the field it stands for
// in view after every change.

#include "controls/edit/field_edit_control.h"

#include "entry/fields/field_editors.h"

#include "engine/document/mode_document.h"

#include "platform/ostrel/string.h"

#include <memory>

class cDisplayField;
class cEditAccessDocument;
class cEditAccessPanorama;
class cFieldCursor;
class cGraphicList;
class cGraphicObject;
class cLayoutView;

class cEditAccessEditField : public cFieldEditControl {
public:
    cEditAccessEditField(cEditAccessPanorama* panorama, const cRect& frame, DWORD style,
                         const cString& text);
    ~cEditAccessEditField() override;

    // Tab and Enter move to the next field, Shift+Tab to the previous one
    // (each answers 1); Ctrl+Enter and every other key are the control's.
    WORD DoKeyDown(const cKeyEvent& event, WORD virtualKey) override;
    // After each change: scrolls the panorama so that the field is in view.
    void OnEditChange(cPoint caret, WORD flag) override;
    // The scroll of OnEditChange (the panorama's ScrollEditorIntoView).
    void ScrollIntoView(WORD flag);

private:
    cEditAccessPanorama* mPanorama;
};

class cEditAccessPanorama : public cModePanorama, public cFieldEditorHost {
public:
    // Scrolls in steps of 20 pixels each way.
    cEditAccessPanorama(cVisual* parent, const cRect& frame, cEditAccessDocument* document);
    ~cEditAccessPanorama() override;

    cEditAccessDocument* GetDocument() const { return mDocument; }
    // The layout shown, or null.
    cGraphicList* GetLayoutShown() const;
    // The layout view the layout shown draws on, with this panorama's
    // document for what its fields show.
    cPanorama* GetLayoutSurface() override;

    // Opens the edit field over the field object (closing any open one),
    // showing its value text; a failure is reported and leaves none open,
    // as does the document's refusal of the field (BeginFieldEdit).
    // An object that is no field only closes the edit field.
    void SelectObject(cPersistent* object) override;
    // Leaves the field being edited: its typed text stored, the document
    // told (LeaveField), then the edit field closed. 0, or the refusal with
    // the edit field kept on its field. `named` (when given) receives the
    // field the document names to enter next, 0 for none.
    WORD LeaveEditedField(WORD* named);
    // The same without closing the edit field.
    WORD FinishFieldEdit(WORD* named);
    // A new field cursor over the layout, at its start (none without one).
    virtual void ResetFieldCursor();
    virtual WORD HasEditField() const { return mEditor ? 1 : 0; }
    virtual WORD KeepEditFieldForPrint() const { return 0; }
    // Ends the edit, then deletes the edit field: what was typed goes to
    // the document first (StoreEditorText; a refusal is the document's to
    // tell).
    virtual void CloseEditField();
    // Deletes the edit field, what was typed dropped: for a record reverted
    // or deleted, a search replaced, an edit given up.
    void DropEditField();
    // Gives the document what the user typed into the open edit field
    // since it opened or was last stored: 0, or the document's refusal
    // (nothing typed, no edit field: 0).
    virtual WORD StoreEditorText();
    // With no edit field open: the edit field over the field that `object`
    // is or labels.
    virtual void SelectFieldFor(const cGraphicObject* object);
    // The edit field over the form's field of `fieldId` (closing any open
    // one); false, nothing changed, when the form shows no such field.
    bool SelectFieldById(WORD fieldId);
    // The next field that takes entry (after the last, the first; the
    // field the document names as the edited one is left comes first), the
    // previous one (before the first, the last). With no other field that
    // takes entry the document is told and the field left is entered again.
    void NextField() override;
    void PreviousField() override;
    // The first or last field of the entry order that takes entry, the
    // field being edited left first; nothing when none takes entry.
    void FirstField();
    void LastField();
    // Drops the edit field.
    void CancelFieldEdit() override { DropEditField(); }
    // Paints the visible part with the cursor's field and gives the editor
    // the field's value again (ReloadEditorText); 0 without a current field.
    virtual WORD PlaceEditField(WORD flag);
    // The open editor shows the field's value as the document has it now:
    // the base gives a text editor the field's value text; 0.
    virtual WORD ReloadEditorText();
    // Scrolls so that the open editor is in view: with `flag` 0 it counts
    // one line taller and 2 wider on each side. A side out of view is
    // brought to the middle of the visible part, as far as the panorama can
    // scroll.
    void ScrollEditorIntoView(WORD flag);

    // The Edit menu's states and commands for an open editor that is no
    // text editor: the base has none (false: not handled).
    virtual bool SetEditorMenuStates(cMenu&) { return false; }
    virtual bool DoEditorCommand(WORD) { return false; }

    // The open editor when it is one that text is typed into, else null.
    cFieldEditControl* GetEditField() const;
    // The open editor of any kind, or null.
    cVisual* GetEditor() const { return mEditor.get(); }
    // The field the open editor stands for, or null.
    cDisplayField* GetEditedField() const { return mEditor ? mEditedField : nullptr; }
    cFieldCursor* GetFieldCursor() const { return mFieldCursor.get(); }
    // The field whose edit field is given back after printing.
    void SetResumeObject(cGraphicObject* object) { mResumeObject = object; }
    cGraphicObject* GetResumeObject() const { return mResumeObject; }

    // Tab with no edit field open opens it on the first field.
    WORD DoKeyDown(const cKeyEvent& event, WORD virtualKey) override;
    WORD DoMouseDown(const cMouseEvent& event) override;
    WORD DoMouseUp(const cMouseEvent& event) override;
    // Draws the layout with its fields asking the document what they show.
    WORD Draw(const cRect& area) override;

protected:
    // The editor over `field`, in `frame` (the panorama's window
    // coordinates), showing `text`, the field's value text. The base makes
    // a cEditAccessEditField; a failure is thrown.
    virtual std::unique_ptr<cVisual> MakeEditor(cDisplayField& field, const cRect& frame,
                                                const cString& text);
    // The form's field of `fieldId`, or null; the field cursor moved.
    cDisplayField* FindField(WORD fieldId);
    // The field after (or before) `from` in entry order that the document
    // lets the user enter, wrapping at either end: null when none but
    // `from` does. From none: the first (or last) such field.
    cDisplayField* StepEntryField(bool forward, cDisplayField* from);

private:
    // While it stands, the layout's objects reach the document through
    // the panorama's layout surface.
    class ShowingDocument;
    void CancelPress();
    // Deletes the open editor, the field it stood over drawn again.
    void RemoveEditor();
    // Opens the edit field over `object` as SelectObject does, the field
    // being edited left already.
    void OpenFieldEditor(cPersistent* object);
    void MoveField(bool forward);
    void EdgeField(bool first);
    cPoint ContentPoint(cPoint client) const;

    cEditAccessDocument* mDocument;
    // The open editor: an edit field, or another kind a derived panorama
    // makes.
    std::unique_ptr<cVisual> mEditor;
    std::unique_ptr<cFieldCursor> mFieldCursor;
    cGraphicObject* mResumeObject = nullptr;
    // The field the edit field stands for.
    cDisplayField* mEditedField = nullptr;
    // A hidden view standing for the panorama towards the layout's objects:
    // it gives them the document whose values they show.
    std::unique_ptr<cLayoutView> mLayoutSurface;
    WORD mPressPending = 0;
    std::unique_ptr<cString> mPressText;
    cGraphicObject* mPressObject = nullptr;
};
