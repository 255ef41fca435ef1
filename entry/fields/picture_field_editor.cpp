/*
 * Edits a picture field by replacing whole pictures: paste, Clear and the Delete key all end in
 * SetPicture, which moves the old picture into a single Undo slot, marks the field changed and
 * tells the host. Undo swaps the two slots, and Release empties the kept one. Commands and keys
 * not handled here go on to the base class. The host may be null, so it is tested before each
 * call.
 */
#include "entry/fields/picture_field_editor.h"

#include "controls/controls_ids.h"

#include "controls/clipboard/clipboard.h"

#include "foundation/core/error_reporter.h"
#include "shell/app/vantor_app.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/clipboard_document.h"
#include "platform/ostrel/visual/event_handler.h"
#include "platform/ostrel/visual/menu.h"
#include "platform/ostrel/visual/picture.h"

cPictureFieldEditor::cPictureFieldEditor(cVisual* enclosure, cFieldEditorHost* host,
                                         const cRect& frame, WORD fieldId,
                                         std::unique_ptr<cPicture> picture)
    : cTextPanorama(enclosure, frame), mHost(host), mPicture(std::move(picture)),
      mFieldId(fieldId) {}

cPictureFieldEditor::~cPictureFieldEditor() = default;

// The Undo slot and the changed mark stay as they are; only the shown picture leaves.
std::unique_ptr<cPicture> cPictureFieldEditor::DetachPicture() {
    Invalidate();
    return std::move(mPicture);
}

void cPictureFieldEditor::SetPicture(std::unique_ptr<cPicture> picture) {
    // The old picture has to move out before the new one comes in. Whatever the slot held before
    // is destroyed here, so Undo reaches back one change.
    mUndoPicture = std::move(mPicture);
    // Needed because the kept picture may be null: after a paste into an empty field, this flag
    // alone tells Undo that there is a state to return to.
    mUndoHeld = true;
    mPicture = std::move(picture);
    mChanged = 1;
    Invalidate();
    if (mHost)
        mHost->OnFieldChanged();
}

WORD cPictureFieldEditor::Release() {
    mUndoPicture.reset();
    mUndoHeld = false;
    return 1;
}

WORD cPictureFieldEditor::Undo() {
    if (!mUndoHeld)
        return 0;
    // The flag stays set, so the next Undo swaps back.
    std::swap(mPicture, mUndoPicture);
    Invalidate();
    return 1;
}

bool cPictureFieldEditor::PastePicture(cClipboardDocument& clipboard) {
    std::unique_ptr<cObject> pasted = clipboard.Get(CF_METAFILEPICT);
    // A null result fails this test as well. Ownership is released only after the type is known,
    // so an object of another type is still freed by pasted.
    if (!dynamic_cast<cPicture*>(pasted.get()))
        return false;
    SetPicture(std::unique_ptr<cPicture>(static_cast<cPicture*>(pasted.release())));
    return true;
}

bool cPictureFieldEditor::TakesEditCommand(WORD command) {
    switch (command) {
    case kEditUndo:
    case kEditCut:
    case kEditCopy:
    case kEditPaste:
    case kEditClear:
    case kEditSelectAll:
        return true;
    default:
        return false;
    }
}

WORD cPictureFieldEditor::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    // A paste that throws while reading the clipboard has not reached SetPicture yet, so both
    // slots are intact when the failure is reported.
    try {
        switch (command) {
        case kEditPaste:
            if (cVantorApp* app = cVantorApp::Current(); app && app->GetClipboard())
                PastePicture(*app->GetClipboard());
            return 1;
        case kEditClear:
            SetPicture(nullptr);
            return 1;
        case kEditUndo:
            Undo();
            return 1;
        case kEditCut:
        case kEditCopy:
        case kEditSelectAll:
            // A picture is not put on the clipboard from here.
            return 1;
        default:
            break;
        }
    } catch (const cException& failure) {
        ReportException(failure);
        return 1;
    }
    return cTextPanorama::DoCommand(command, a, b, c);
}

void cPictureFieldEditor::UpdateMenus(cMenu* menu, WORD word) {
    // The base goes first, so that the states set here for the edit commands are the ones that
    // stand.
    cTextPanorama::UpdateMenus(menu, word);
    if (menu)
        SetEditStates(*menu);
}

void cPictureFieldEditor::SetEditStates(cMenu& menu) const {
    menu.SetEnabled(kEditPaste, IsClipboardFormatAvailable(CF_METAFILEPICT) ? 1 : 0);
    menu.SetEnabled(kEditClear, mPicture ? 1 : 0);
    menu.SetEnabled(kEditUndo, CanUndo());
    for (WORD command : {kEditCut, kEditCopy, kEditSelectAll})
        menu.SetEnabled(command, 0);
}

WORD cPictureFieldEditor::DoKeyDown(const cKeyEvent& event, WORD virtualKey) {
    switch (virtualKey) {
    case VK_DELETE:
        SetPicture(nullptr);
        return 1;
    case VK_ESCAPE:
        if (mHost)
            mHost->CancelFieldEdit();
        return 1;
    case VK_TAB:
        if (mHost) {
            if (event.modifiers & kModShift)
                mHost->PreviousField();
            else
                mHost->NextField();
        }
        return 1;
    default:
        return cTextPanorama::DoKeyDown(event, virtualKey);
    }
}

WORD cPictureFieldEditor::Draw(const cRect&) {
    const cRect frame = GetBounds();
    // The picture goes first and the lines over it. For a frame from 20 to 120 it spans 20 to 119,
    // leaving the last pixel column and row to the frame.
    if (mPicture)
        DrawPicture(*mPicture, cRect{frame.left, frame.top, frame.right - 1, frame.bottom - 1});
    // The frame: four black lines one pixel wide.
    const DWORD black = RGB(0, 0, 0);
    FillRect(cRect{frame.left, frame.top, frame.right, frame.top + 1}, black);
    FillRect(cRect{frame.left, frame.bottom - 1, frame.right, frame.bottom}, black);
    FillRect(cRect{frame.left, frame.top, frame.left + 1, frame.bottom}, black);
    FillRect(cRect{frame.right - 1, frame.top, frame.right, frame.bottom}, black);
    return 1;
}
