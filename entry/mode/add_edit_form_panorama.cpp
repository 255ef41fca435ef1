/*
 * Opens an editor over a form field according to the field's kind and moves the edited value
 * between it and the current record. MakeEditor asks the database about the field, then builds a
 * picture editor itself or leaves MakeFieldEditor to build one from the value list and template.
 * The overrides for storing, reloading and menu commands first ask for a picture editor; without
 * one, storing and reloading go to the base class and the menu calls answer false. Pictures are
 * read and written through the form document, so the record, not the editor, holds the stored
 * value.
 */
#include "entry/mode/add_edit_form_panorama.h"

#include "entry/entry_ids.h"

#include "controls/controls_ids.h"
#include "entry/fields/field_editors.h"
#include "entry/fields/picture_field_editor.h"
#include "entry/mode/add_edit_form_doc.h"
#include "entry/mode/add_edit_mode_doc.h"

#include "layout/model/display_field.h"

#include "engine/document/app_session.h"
#include "engine/session/db_database.h"
#include "engine/session/db_handle.h"

#include "foundation/core/message_dialog.h"
#include "foundation/persist/font_ref.h"
#include "shell/app/vantor_app.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/ordered_collection.h"
#include "platform/ostrel/visual/font.h"
#include "platform/ostrel/visual/picture.h"

#include <vector>

namespace {

constexpr long kTextPictureRequired = 113;

} // namespace

cAddEditFormPanorama::cAddEditFormPanorama(cVisual* parent, const cRect& frame,
                                           cAddEditFormDoc* document)
    : cEditAccessPanorama(parent, frame, document), mForm(document) {}

// The drop happens in this destructor because, once its body ends, virtual calls no longer reach
// this class's overrides.
cAddEditFormPanorama::~cAddEditFormPanorama() {
    // The editor is a child window that asks this panorama as it goes;
    // the mode left the record before its views went.
    DropEditField();
}

// A choice editor can pass the first cast too, so the second cast sorts it out; callers of this
// method get null for it and must use GetChoiceEditor.
cMaskFieldEditor* cAddEditFormPanorama::GetMaskEditor() const {
    auto* editor = dynamic_cast<cMaskFieldEditor*>(GetEditor());
    return editor && !dynamic_cast<cChoiceFieldEditor*>(editor) ? editor : nullptr;
}

cChoiceFieldEditor* cAddEditFormPanorama::GetChoiceEditor() const {
    return dynamic_cast<cChoiceFieldEditor*>(GetEditor());
}

cPictureFieldEditor* cAddEditFormPanorama::GetPictureEditor() const {
    return dynamic_cast<cPictureFieldEditor*>(GetEditor());
}

// The result is read from HasEditField after the selection, not from the selection itself: a field
// that was found but opened no editor still gives 1. An editor already open when the field is not
// on the form stays open and gives 0.
WORD cAddEditFormPanorama::RebuildEditors(WORD fieldId) {
    if (fieldId == 0)
        return 1;
    if (SelectFieldById(fieldId))
        return HasEditField() ? 0 : 1;
    // The engine may name a field this form does not show: the user is put
    // on the first field there is to enter instead.
    if (!HasEditField())
        if (cDisplayField* first = StepEntryField(true, nullptr))
            SelectObject(first);
    return HasEditField() ? 0 : 1;
}

std::unique_ptr<cVisual> cAddEditFormPanorama::MakeEditor(cDisplayField& field, const cRect& frame,
                                                          const cString& text) {
    const WORD id = field.GetFieldId();
    cDbAppSession* session = mForm ? mForm->GetContext() : nullptr;
    cDbDatabase* database = session ? session->GetDatabase() : nullptr;
    // Without a session or database the field's kind cannot be asked, so the base class makes its
    // editor. Past this test mForm is known to be non-null, which the picture branch relies on.
    if (!database)
        return cEditAccessPanorama::MakeEditor(field, frame, text);
    if (database->GetFieldInfo(id) == kFieldInfoPicture) {
        auto editor = std::make_unique<cPictureFieldEditor>(this, this, frame, id,
                                                            mForm->GetOwnerDoc().GetPictureAt(id));
        editor->Show(1);
        return editor;
    }
    // A missing list leaves the vector empty, and entries that are not there are skipped. The
    // count matters: two values give a choice editor, one or none a masked-text editor.
    std::vector<cString> values;
    if (const std::unique_ptr<cOrderedCollection> list = database->GetFieldValueList(id))
        for (std::size_t i = 0; i < list->Count(); ++i)
            if (const auto* value = list->AtAs<cString>(i))
                values.push_back(*value);
    // Stays empty when there is no handle for the templates, and the editor is then made with an
    // empty template.
    cString pattern;
    if (const std::unique_ptr<cDbHandle> patterns = database->GetFieldSpec40(nullptr))
        patterns->GetFieldTextInto(id, pattern);
    std::unique_ptr<cMaskFieldEditor> editor =
        MakeFieldEditor(this, this, frame, values, pattern.Buffer(), text);
    // The editor writes in the font the form draws the field's text in.
    if (const cFontRef* font = field.GetFontRef())
        editor->SetFieldFont(font->CreateFont());
    return editor;
}

bool cAddEditFormPanorama::SetEditorMenuStates(cMenu& menu) {
    cPictureFieldEditor* editor = GetPictureEditor();
    if (!editor)
        return false;
    editor->SetEditStates(menu);
    return true;
}

// False means the command was not dealt with here, either because no picture editor is open or
// because it is not one of the six Edit commands below.
bool cAddEditFormPanorama::DoEditorCommand(WORD command) {
    cPictureFieldEditor* editor = GetPictureEditor();
    if (!editor)
        return false;
    switch (command) {
    case kEditUndo:
    case kEditCut:
    case kEditCopy:
    case kEditPaste:
    case kEditClear:
    case kEditSelectAll:
        editor->DoCommand(command, 0, 0, 0);
        return true;
    default:
        return false;
    }
}

WORD cAddEditFormPanorama::StoreEditorText() {
    cPictureFieldEditor* editor = GetPictureEditor();
    if (!editor)
        return cEditAccessPanorama::StoreEditorText();
    const WORD id = editor->GetFieldId();
    cDbAppSession* session = mForm ? mForm->GetContext() : nullptr;
    if (!session || !session->GetDatabase())
        return 0;
    // Asked before the changed flag is looked at, because a required field without a picture is
    // refused even when the user touched nothing.
    const WORD required = session->GetDatabase()->Op1140(id);
    if (!required && !editor->GetChanged())
        return 0;
    if (required && !editor->GetPicture()) {
        cStopMessage(cVantorApp::Current(), kTextPictureRequired, entry::kGroupEntry,
                     entry::kStringCaption, -1, MB_OK)
            .Execute();
        editor->SetFocus();
        return entry::kStatusPictureRequired;
    }
    if (!editor->GetChanged())
        return 0;
    // A picture the user removed goes on as null when the field is not required. On a refusal the
    // changed flag stays set, so the next attempt to leave tries to store again.
    if (const WORD refused = mForm->PutPicture(id, editor->GetPicture()))
        return refused;
    editor->SetChanged(0);
    return 0;
}

WORD cAddEditFormPanorama::ReloadEditorText() {
    cPictureFieldEditor* editor = GetPictureEditor();
    if (!editor)
        return cEditAccessPanorama::ReloadEditorText();
    // The flag is cleared after the picture is set, so the editor ends up unchanged whatever
    // setting the picture did to it.
    editor->SetPicture(mForm->GetOwnerDoc().GetPictureAt(editor->GetFieldId()));
    editor->SetChanged(0);
    return 0;
}
