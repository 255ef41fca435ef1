#pragma once
// cPictureFieldEditor: the editor of a picture field. It shows the field's
// picture in its frame, owns it, and keeps the picture it replaced for one
// Undo (a second Undo exchanges them again). Delete clears the picture;
// Escape, Tab and Shift+Tab leave the field through the view. A picture
// comes from the clipboard's metafile data, read within its size.

#include "entry/fields/field_editors.h"

#include "platform/ostrel/visual/text_panorama.h"

#include <memory>

class cClipboardDocument;
class cPicture;

class cPictureFieldEditor : public cTextPanorama {
public:
    // Over `frame` of `enclosure`, showing `picture` (may be null) of field
    // `fieldId`.
    cPictureFieldEditor(cVisual* enclosure, cFieldEditorHost* host, const cRect& frame,
                        WORD fieldId, std::unique_ptr<cPicture> picture);
    ~cPictureFieldEditor() override;

    WORD DoKeyDown(const cKeyEvent& event, WORD virtualKey) override;
    // The Edit menu on the picture: Paste (0x203) the program clipboard's
    // picture, Clear (0x204) the picture, Undo (0x200) the last change;
    // every other command goes on. A failure is reported; the editor
    // stays as it was.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    // Whether `command` is one of the Edit menu's that the editor takes
    // (Undo, Cut, Copy, Paste, Clear, Select All).
    static bool TakesEditCommand(WORD command);
    // The states of the handlers after it, then SetEditStates.
    void UpdateMenus(cMenu* menu, WORD word) override;
    // Paste while the clipboard holds a picture, Clear while one is shown,
    // Undo while a change is kept; Cut, Copy and Select All greyed.
    void SetEditStates(cMenu& menu) const;
    // The picture in the frame less one pixel, then a black frame.
    WORD Draw(const cRect& area) override;

    // Gives the picture up to the caller (the editor shows none then).
    std::unique_ptr<cPicture> DetachPicture();
    const cPicture* GetPicture() const { return mPicture.get(); }
    WORD GetChanged() const { return mChanged; }
    void SetChanged(WORD changed) { mChanged = changed; }
    // Shows `picture` (null clears), keeping the one shown for Undo; the
    // field counts as changed.
    void SetPicture(std::unique_ptr<cPicture> picture);
    // Gives up the picture kept for Undo, when memory is short; answers 1.
    WORD Release();
    WORD CanUndo() const { return mUndoPicture || mUndoHeld ? 1 : 0; }
    // Exchanges the picture and the one kept; 0 when nothing is kept.
    WORD Undo();
    // The clipboard's picture, when it holds one, becomes the field's; a
    // picture the clipboard holds but that cannot be read leaves the field
    // as it was and passes the failure on. Answers whether one was pasted.
    bool PastePicture(cClipboardDocument& clipboard);
    WORD GetFieldId() const { return mFieldId; }

private:
    cFieldEditorHost* mHost;
    std::unique_ptr<cPicture> mPicture;
    std::unique_ptr<cPicture> mUndoPicture;
    // Set while Undo can bring back "no picture".
    bool mUndoHeld = false;
    WORD mChanged = 0;
    WORD mFieldId;
};
