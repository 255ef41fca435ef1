/*
 * Carries out the record commands for a view that shows one record at a time on a form. The shared
 * base does the record work, and the overrides here add what happens to the field editor around
 * it. Whatever needs the panorama looks it up on each call and does nothing without one, so a
 * command can arrive while no view exists.
 */
#include "entry/mode/add_edit_form_doc.h"

#include "entry/mode/add_edit_form_panorama.h"
#include "entry/mode/add_edit_mode_doc.h"
#include "entry/mode/command_param.h"
#include "entry/mode/record_cursor.h"

#include "layout/model/display_field.h"
#include "layout/model/field_cursor.h"

using namespace entry;

cAddEditFormDoc::cAddEditFormDoc(cAddEditModeDoc* owner, cDbAppSession* session)
    : cAddEditDocument(owner, session) {}

cAddEditFormDoc::~cAddEditFormDoc() = default;

cModePanorama* cAddEditFormDoc::MakePanorama(cVisual* parent, const cRect& frame) {
    return new cAddEditFormPanorama(parent, frame, this);
}

// Null without a panorama or when it is of another type, so callers test the result.
cAddEditFormPanorama* cAddEditFormDoc::GetFormPanorama() const {
    return dynamic_cast<cAddEditFormPanorama*>(GetPanorama());
}

// A 0 here also stops the command from running, not just its menu item.
WORD cAddEditFormDoc::CommandState(WORD command) {
    switch (command) {
    case kCmdFormView:
    case kCmdSaveTableLayout:
    case kCmdTableFont:
        return 0;
    case kCmdTableView:
        return 1;
    default:
        return cAddEditDocument::CommandState(command);
    }
}

// Without a panorama there is no typed text to store, so 0 lets the caller go on.
WORD cAddEditFormDoc::FinishFieldEdit() {
    cEditAccessPanorama* panorama = GetEditPanorama();
    return panorama ? panorama->FinishFieldEdit(nullptr) : 0;
}

void cAddEditFormDoc::RebuildEditors(WORD field) {
    if (cAddEditFormPanorama* form = GetFormPanorama())
        form->RebuildEditors(field);
}

void cAddEditFormDoc::PlaceEditField() {
    if (cModePanorama* panorama = GetPanorama())
        panorama->Invalidate();
    if (cEditAccessPanorama* edit = GetEditPanorama())
        edit->PlaceEditField(0);
}

WORD cAddEditFormDoc::GoToRecordNumber(const cCommandParam& param) {
    // Read before the move, because leaving the record can close the editor and lose the field.
    const WORD field = EditedFieldId();
    const WORD moved = cAddEditDocument::GoToRecordNumber(param);
    if (moved != kCursorDone || field == 0)
        return moved;
    // The editor comes back on the field, now of the record gone to.
    if (cEditAccessPanorama* panorama = GetEditPanorama(); panorama && !GetEditField())
        panorama->SelectFieldById(field);
    return moved;
}

// Answers 0 even when the field is not entered. Naming the field already being edited leaves its
// editor alone.
WORD cAddEditFormDoc::GoToNamedField(const cCommandParam& param) {
    cEditAccessPanorama* panorama = GetEditPanorama();
    cRecordCursor* cursor = GetOwnerDoc().GetCursor();
    if (!panorama || !cursor || cursor->GetState() == kNoRecord)
        return 0;
    // As a click on the field: the field being edited is left first; a
    // field the form does not show changes nothing.
    if (EditedFieldId() != param.GetValue())
        panorama->SelectFieldById(param.GetValue());
    return 0;
}

// The first field is selected only after the base answers kCursorDone, so a refusal leaves the
// selection as the base left it.
WORD cAddEditFormDoc::NewRecord() {
    const WORD result = cAddEditDocument::NewRecord();
    if (result == kCursorDone)
        if (cEditAccessPanorama* panorama = GetEditPanorama())
            if (cFieldCursor* fields = panorama->GetFieldCursor())
                panorama->SelectObject(fields->First());
    return result;
}
