/*
 * Runs text entry over a scrolled form: one editor window at a time stands on a layout field,
 * while a field cursor holds the place in entry order. Moving goes through one path: the typed
 * text is stored, the document is told the field is left, the old editor is deleted, then a new
 * one is made on the next field. A refusal by the document stops that path and the old editor
 * stays. Fields and hit tests work in content coordinates, editors and mouse events in window
 * coordinates, so the scroll position is added or taken off between them.
 */
#include "entry/access/edit_access_panorama.h"

#include "entry/access/edit_access_document.h"
#include "entry/access/scroll_into_view.h"

#include "layout/model/display_field.h"
#include "layout/model/field_cursor.h"
#include "layout/model/graphic_list.h"
#include "layout/model/layout_view.h"

#include "foundation/core/error_reporter.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/event_handler.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr LONG kScrollStep = 20;
// The style bit the edit field adds to what the panorama gives.
constexpr DWORD kEditFieldStyle = 4;

} // namespace

// ---- cEditAccessEditField ---------------------------------------------------------------

cEditAccessEditField::cEditAccessEditField(cEditAccessPanorama* panorama, const cRect& frame,
                                           DWORD style, const cString& text)
    : cFieldEditControl(panorama, frame, 0, style, text), mPanorama(panorama) {}

cEditAccessEditField::~cEditAccessEditField() = default;

WORD cEditAccessEditField::DoKeyDown(const cKeyEvent& event, WORD virtualKey) {
    const bool shift = (event.modifiers & kModShift) != 0;
    const bool control = (event.modifiers & kModControl) != 0;
    if (virtualKey == VK_TAB) {
        // Either move can delete this very edit field, since the panorama replaces its editor on
        // the way. After the call no member may be touched, so the code goes straight to the
        // return.
        if (shift)
            mPanorama->PreviousField();
        else
            mPanorama->NextField();
        return 1;
    }
    if (virtualKey == VK_RETURN && !control) {
        mPanorama->NextField();
        return 1;
    }
    return cFieldEditControl::DoKeyDown(event, virtualKey);
}

void cEditAccessEditField::OnEditChange(cPoint, WORD flag) {
    ScrollIntoView(flag);
}

// The flag is handed on as it came: 0 asks for room round the field, any other value for the bare
// frame.
void cEditAccessEditField::ScrollIntoView(WORD flag) {
    mPanorama->ScrollEditorIntoView(flag);
}

// ---- cEditAccessPanorama -----------------------------------------------------------------

class cEditAccessPanorama::ShowingDocument {
public:
    // Saves the view the layout had and puts the layout surface in its place; the destructor
    // restores it on every way out, an exception included. With no layout shown both ends do
    // nothing. The layout must outlive the guard, which keeps a plain pointer to it.
    explicit ShowingDocument(cEditAccessPanorama& panorama) : mLayout(panorama.GetLayoutShown()) {
        if (!mLayout)
            return;
        mBefore = mLayout->GetView();
        mLayout->SetView(panorama.mLayoutSurface.get());
    }
    ~ShowingDocument() {
        if (mLayout)
            mLayout->SetView(mBefore);
    }
    ShowingDocument(const ShowingDocument&) = delete;
    ShowingDocument& operator=(const ShowingDocument&) = delete;

private:
    cGraphicList* mLayout;
    cLayoutView* mBefore = nullptr;
};

cEditAccessPanorama::cEditAccessPanorama(cVisual* parent, const cRect& frame,
                                         cEditAccessDocument* document)
    : cModePanorama(parent, frame, document), mDocument(document) {
    SetScrollStep(kAxisHorizontal, kScrollStep);
    SetScrollStep(kAxisVertical, kScrollStep);
    mLayoutSurface = std::make_unique<cLayoutView>(this, cRect{}, document, 0, 0);
}

WORD cEditAccessPanorama::Draw(const cRect& area) {
    // The guard is a named local so that it lasts until the base has finished drawing.
    ShowingDocument showing(*this);
    return cModePanorama::Draw(area);
}

cEditAccessPanorama::~cEditAccessPanorama() {
    // The edit field and the layout surface are child windows of the
    // panorama: they go first.
    mEditor.reset();
    mLayoutSurface.reset();
}

cPanorama* cEditAccessPanorama::GetLayoutSurface() {
    return mLayoutSurface.get();
}

// Null both when nothing is shown and when the current object is of another kind, so callers test
// the result.
cGraphicList* cEditAccessPanorama::GetLayoutShown() const {
    return dynamic_cast<cGraphicList*>(GetCurrentObject());
}

// Window to content coordinates: with the panorama scrolled to (100, 0), a click at (20, 15) lies
// at (120, 15) in the layout.
cPoint cEditAccessPanorama::ContentPoint(cPoint client) const {
    const cPoint origin = GetScrollPos();
    return cPoint{client.x + origin.x, client.y + origin.y};
}

// An editor that is no text control gives null here while mEditor is set. Code that handles text
// asks this method; code that places or closes an editor uses mEditor.
cFieldEditControl* cEditAccessPanorama::GetEditField() const {
    return dynamic_cast<cFieldEditControl*>(mEditor.get());
}

void cEditAccessPanorama::ScrollEditorIntoView(WORD flag) {
    if (!mEditor || !mEditor->GetHandle() || !GetHandle())
        return;
    // The editor's frame is relative to the window, but the scroll works on content. At scroll
    // position 40 a frame starting at 10 becomes one starting at 50.
    const cPoint origin = GetScrollPos();
    cRect field = mEditor->GetFrame();
    field.Offset(origin.x, origin.y);
    if (!flag)
        field = WithTypingMargin(field, GetLineHeight());
    ::ScrollIntoView(*this, field, false);
}

WORD cEditAccessPanorama::StoreEditorText() {
    cFieldEditControl* editor = GetEditField();
    // Text the user has not changed is not sent to the document, so walking through fields stores
    // nothing.
    if (!editor || !mEditedField || !mDocument || !editor->IsModified())
        return 0;
    const WORD refused = mDocument->StoreFieldText(mEditedField->GetFieldId(), editor->GetText());
    // Clearing the control's modify flag keeps the same text from being stored twice. After a
    // refusal the flag stays set, and the next attempt to leave offers the text again.
    if (!refused)
        SendMessage(editor->GetHandle(), EM_SETMODIFY, 0, 0);
    return refused;
}

WORD cEditAccessPanorama::FinishFieldEdit(WORD* named) {
    // Cleared before anything can return, so the caller reads 0 when the text is refused or no
    // field is being edited.
    if (named)
        *named = 0;
    if (const WORD refused = StoreEditorText())
        return refused;
    if (!mEditor || !mEditedField || !mDocument)
        return 0;
    WORD next = 0;
    // The document hears of the leaving only once the text is accepted. The field it names is
    // passed on even when it refuses here.
    const WORD refused = mDocument->LeaveField(mEditedField->GetFieldId(), next);
    if (named)
        *named = next;
    return refused;
}

WORD cEditAccessPanorama::LeaveEditedField(WORD* named) {
    // A refusal keeps the editor on its field.
    if (const WORD refused = FinishFieldEdit(named)) {
        // A search by id may have walked the cursor elsewhere before the refusal came; this brings
        // it back under the editor that stays.
        if (mFieldCursor && mEditedField)
            mFieldCursor->MoveTo(mEditedField);
        return refused;
    }
    RemoveEditor();
    return 0;
}

void cEditAccessPanorama::RemoveEditor() {
    // The field shows its value again where the editor stood: in a new
    // record as in a stored one, nothing else draws it there.
    // (The editor's own frame: the field may have gone with its layout.)
    if (mEditor && mEditor->GetHandle() && GetHandle()) {
        // The frame is read while the window still exists. The area is one pixel larger each way:
        // {10, 10, 150, 30} gives {9, 9, 151, 31}.
        const cRect frame = mEditor->GetFrame();
        const RECT area{frame.left - 1, frame.top - 1, frame.right + 1, frame.bottom + 1};
        InvalidateRect(GetHandle(), &area, TRUE);
    }
    mEditor.reset();
    mEditedField = nullptr;
}

void cEditAccessPanorama::SelectObject(cPersistent* object) {
    // A refused leave ends the selection here, with the old editor and its text untouched.
    if (LeaveEditedField(nullptr) != 0)
        return;
    OpenFieldEditor(object);
}

std::unique_ptr<cVisual> cEditAccessPanorama::MakeEditor(cDisplayField&, const cRect& frame,
                                                         const cString& text) {
    const DWORD style = WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | kEditFieldStyle;
    return std::make_unique<cEditAccessEditField>(this, frame, style, text);
}

void cEditAccessPanorama::OpenFieldEditor(cPersistent* object) {
    // Removes without storing, so callers must have left the field first, or its typed text is
    // lost.
    RemoveEditor();
    auto* field = dynamic_cast<cDisplayField*>(object);
    if (!field)
        return;
    try {
        // The document may refuse the field (a record held elsewhere, no
        // right to change it): it stays closed.
        if (mDocument && mDocument->BeginFieldEdit(field->GetFieldId()) != 0)
            return;
        const cPoint origin = GetScrollPos();
        // The layout keeps the frame in content coordinates; the editor is a child window and
        // needs it less the scroll position.
        cRect frame = field->GetFrameRect();
        frame.left -= origin.x;
        frame.right -= origin.x;
        frame.top -= origin.y;
        frame.bottom -= origin.y;
        cString text;
        if (mDocument && mDocument->GetFieldValueText(field->GetFieldId(), text) != 0)
            text = "";
        // mEditedField is set only after the editor exists, because a derived MakeEditor may
        // throw.
        mEditor = MakeEditor(*field, frame, text);
        mEditedField = field;
        if (mFieldCursor)
            mFieldCursor->MoveTo(field);
        mEditor->SetFocus();
        // A field entered out of view is brought into it.
        ScrollEditorIntoView(0);
    } catch (const cException& failure) {
        // A failure after the editor was made, such as in SetFocus, must not leave it half set up,
        // so both members are cleared together.
        mEditor.reset();
        mEditedField = nullptr;
        ReportException(failure);
    }
}

void cEditAccessPanorama::ResetFieldCursor() {
    // The old cursor goes even when no layout follows, so none is left walking a layout that is no
    // longer shown.
    mFieldCursor.reset();
    if (cGraphicList* layout = GetLayoutShown()) {
        mFieldCursor = std::make_unique<cFieldCursor>(*layout);
        mFieldCursor->Start();
    }
}

void cEditAccessPanorama::CloseEditField() {
    if (!mEditor)
        return;
    // The answer is ignored: the editor closes even if the document refuses the text. Unlike
    // LeaveEditedField, this does not call LeaveField.
    StoreEditorText();
    DropEditField();
}

void cEditAccessPanorama::DropEditField() {
    RemoveEditor();
}

void cEditAccessPanorama::SelectFieldFor(const cGraphicObject* object) {
    // An open editor is never moved from here.
    if (mEditor || !object || !mFieldCursor)
        return;
    if (cDisplayField* field = mFieldCursor->FindFor(object))
        SelectObject(field);
}

bool cEditAccessPanorama::SelectFieldById(WORD fieldId) {
    // True means that the form has the field. SelectObject may still be refused, with the editor
    // left where it was.
    if (cDisplayField* field = FindField(fieldId)) {
        SelectObject(field);
        return true;
    }
    if (!mFieldCursor)
        return false;
    // The walk moved the cursor: it goes back to the field being edited.
    mFieldCursor->Start();
    if (mEditedField)
        mFieldCursor->MoveTo(mEditedField);
    return false;
}

cDisplayField* cEditAccessPanorama::FindField(WORD fieldId) {
    // Id 0 stands for no field, as in the named field of FinishFieldEdit.
    if (!mFieldCursor || fieldId == 0)
        return nullptr;
    for (cDisplayField* field = mFieldCursor->First(); field; field = mFieldCursor->Next())
        if (field->GetFieldId() == fieldId)
            return field;
    return nullptr;
}

cDisplayField* cEditAccessPanorama::StepEntryField(bool forward, cDisplayField* from) {
    if (!mFieldCursor || mFieldCursor->Count() == 0)
        return nullptr;
    // A field the cursor cannot find counts like none given: the walk begins at its start.
    if (!from || !mFieldCursor->MoveTo(from))
        mFieldCursor->Start();
    // The count bounds the walk to one round. With three fields, going forward from the second
    // where only the first takes entry, the third is passed over, the walk wraps and the first is
    // returned. If the first refuses too, the next step is back at the second and the answer is
    // null.
    for (std::size_t step = 0; step < mFieldCursor->Count(); ++step) {
        cDisplayField* field = forward ? mFieldCursor->Next() : mFieldCursor->Previous();
        if (!field)
            field = forward ? mFieldCursor->First() : mFieldCursor->Last();
        if (!field || field == from)
            return nullptr;
        if (!mDocument || mDocument->AcceptsEntry(field->GetFieldId()))
            return field;
    }
    return nullptr;
}

void cEditAccessPanorama::MoveField(bool forward) {
    if (!mFieldCursor)
        return;
    WORD named = 0;
    // Kept now because leaving clears mEditedField, and both the step and the return to the same
    // field need it.
    cDisplayField* left = mEditor ? mEditedField : nullptr;
    // Only a move forward asks for the document's named field; going back keeps to the entry
    // order.
    if (LeaveEditedField(forward ? &named : nullptr) != 0)
        return;
    // The field the document names (a program's goto) comes before the
    // entry order.
    cDisplayField* field = named ? FindField(named) : nullptr;
    // A named field the form lacks falls through to the ordinary step, which sets the cursor on
    // the field left again after the search moved it.
    if (!field)
        field = StepEntryField(forward, left);
    if (!field) {
        // No other field takes entry: the one left is entered again.
        if (mDocument)
            mDocument->OnNoOtherField(forward);
        field = left;
    }
    OpenFieldEditor(field);
}

void cEditAccessPanorama::NextField() {
    MoveField(true);
}

void cEditAccessPanorama::PreviousField() {
    MoveField(false);
}

void cEditAccessPanorama::EdgeField(bool first) {
    if (!mFieldCursor || LeaveEditedField(nullptr) != 0)
        return;
    // From the start of the walk the first step either way is an end.
    if (cDisplayField* field = StepEntryField(first, nullptr))
        OpenFieldEditor(field);
}

void cEditAccessPanorama::FirstField() {
    EdgeField(true);
}

void cEditAccessPanorama::LastField() {
    EdgeField(false);
}

WORD cEditAccessPanorama::PlaceEditField(WORD) {
    if (!GetLayoutShown() || !mFieldCursor || !mFieldCursor->Current())
        return 0;
    cDisplayField* field = mFieldCursor->Current();
    const cPoint origin = GetScrollPos();
    const cRect client = GetBounds();
    // The visible part in content coordinates: scrolled to (40, 0) with a window of 400 by 200 it
    // is {40, 0, 440, 200}.
    DrawContent(cRect{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom});
    {
        ShowingDocument showing(*this);
        field->Draw(*this);
    }
    ReloadEditorText();
    return 1;
}

WORD cEditAccessPanorama::ReloadEditorText() {
    cFieldEditControl* editor = GetEditField();
    if (!editor || !mEditedField)
        return 0;
    cString text;
    if (mDocument && mDocument->GetFieldValueText(mEditedField->GetFieldId(), text) != 0)
        text = "";
    // Replaces whatever stands in the control, typed text not yet stored included.
    editor->SetText(text);
    return 0;
}

WORD cEditAccessPanorama::DoKeyDown(const cKeyEvent& event, WORD virtualKey) {
    if (virtualKey == VK_TAB && !mEditor && mFieldCursor) {
        // When no field takes entry the step gives null, which opens nothing; the key still counts
        // as handled.
        SelectObject(StepEntryField(true, nullptr));
        return 1;
    }
    return cModePanorama::DoKeyDown(event, virtualKey);
}

void cEditAccessPanorama::CancelPress() {
    mPressText.reset();
    mPressPending = 0;
    mPressObject = nullptr;
}

WORD cEditAccessPanorama::DoMouseDown(const cMouseEvent& event) {
    // Forgets an earlier press whose release never came.
    CancelPress();
    const cPoint point = ContentPoint(event.where);
    if (mFieldCursor) {
        if (cDisplayField* field = mFieldCursor->FindAt(point)) {
            // Fields are tried before script objects, so where they overlap the field wins and no
            // script is armed.
            SelectObject(field);
            return cModePanorama::DoMouseDown(event);
        }
    }
    if (cGraphicList* layout = GetLayoutShown()) {
        WORD handle = 0;
        cGraphicObject* object = layout->HitTest(handle, point);
        const cString* name = object ? object->GetAttachment() : nullptr;
        if (name && !name->IsEmpty()) {
            // The name is copied, so the pending press does not depend on the object still having
            // it at release. The capture brings the release here even when the mouse has left the
            // window.
            mPressText = std::make_unique<cString>(*name);
            mPressObject = object;
            mPressPending = 1;
            SetCapture(GetHandle());
        }
    }
    const WORD handled = cModePanorama::DoMouseDown(event);
    // A press beside the fields leaves the typing in the field being edited.
    if (mEditor)
        mEditor->SetFocus();
    return handled;
}

WORD cEditAccessPanorama::DoMouseUp(const cMouseEvent& event) {
    if (!mPressPending)
        return cModePanorama::DoMouseUp(event);
    WORD handle = 0;
    cGraphicList* layout = GetLayoutShown();
    cGraphicObject* object = layout ? layout->HitTest(handle, ContentPoint(event.where)) : nullptr;
    // The name is taken out first: the script may change the layout.
    std::unique_ptr<cString> name = std::move(mPressText);
    // Only the addresses are compared; the remembered object is not read.
    const bool same = object == mPressObject;
    CancelPress();
    ReleaseCapture();
    // The script runs last, with the press forgotten and the mouse released, so whatever it sets
    // off finds no press pending.
    if (same && mDocument && name)
        mDocument->RunScriptByName(0, *name);
    return 1;
}
