#pragma once
// cAddEditFormPanorama: the form view of add/edit mode. Over the
// edit-access panorama it gives each field the editor its kind asks for: a
// picture field its picture editor (cPictureFieldEditor) showing the
// record's picture, a field whose value list offers more than one value a
// choice editor (cFormChoiceFieldEditor), any other a masked-text editor
// (cMaskFieldEditor) with the field's template. At most one is open.
//
// Leaving a picture field stores its picture when it was changed; a
// required picture field without a picture cannot be left (stop box
// 2500/113, status 16).

#include "entry/access/edit_access_panorama.h"

class cAddEditFormDoc;
class cChoiceFieldEditor;
class cMaskFieldEditor;
class cPictureFieldEditor;

class cAddEditFormPanorama : public cEditAccessPanorama {
public:
    cAddEditFormPanorama(cVisual* parent, const cRect& frame, cAddEditFormDoc* document);
    ~cAddEditFormPanorama() override;

    // 1 while a field is being edited, else 0.
    WORD HasFieldEditor() const { return HasEditField(); }
    // The leave test of the field being edited: its typed text, or its
    // changed picture, stored. 0 lets the field be left; nonzero (told
    // already) keeps the editor on it.
    WORD RefusesToClose() { return StoreEditorText(); }
    // Closes the editor; nothing more is stored.
    void EndEdit() { DropEditField(); }
    // The editor over the form's field `fieldId`; a field the form does not
    // show gets none, and the first field that takes entry is entered
    // instead. 0 when an editor is open after it, else 1.
    WORD RebuildEditors(WORD fieldId);

    // The open editor of each kind, or null.
    cMaskFieldEditor* GetMaskEditor() const;
    cChoiceFieldEditor* GetChoiceEditor() const;
    cPictureFieldEditor* GetPictureEditor() const;

    // A picture editor's Edit menu.
    bool SetEditorMenuStates(cMenu& menu) override;
    bool DoEditorCommand(WORD command) override;

    WORD StoreEditorText() override;
    // A picture editor shows the record's stored picture again (nothing
    // counts as changed); a text editor as the base does.
    WORD ReloadEditorText() override;

protected:
    std::unique_ptr<cVisual> MakeEditor(cDisplayField& field, const cRect& frame,
                                        const cString& text) override;

private:
    cAddEditFormDoc* mForm;
};
