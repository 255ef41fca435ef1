#include "entry/fields/picture_field_editor.h"

#include "platform/ostrel/visual/clipboard_document.h"
#include "platform/ostrel/visual/event_handler.h"
#include "platform/ostrel/visual/picture.h"

cPictureFieldEditor::cPictureFieldEditor(cVisual* enclosure, cFieldEditorHost* host,
                                         const cRect& frame, WORD fieldId,
                                         std::unique_ptr<cPicture> picture)
    : cTextPanorama(enclosure, frame), mHost(host), mPicture(std::move(picture)),
      mFieldId(fieldId) {}

cPictureFieldEditor::~cPictureFieldEditor() = default;

std::unique_ptr<cPicture> cPictureFieldEditor::DetachPicture() {
    Invalidate();
    return std::move(mPicture);
}

void cPictureFieldEditor::SetPicture(std::unique_ptr<cPicture> picture) {
    mUndoPicture = std::move(mPicture);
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
    std::swap(mPicture, mUndoPicture);
    Invalidate();
    return 1;
}

bool cPictureFieldEditor::PastePicture(cClipboardDocument& clipboard) {
    std::unique_ptr<cObject> pasted = clipboard.Get(CF_METAFILEPICT);
    if (!dynamic_cast<cPicture*>(pasted.get()))
        return false;
    SetPicture(std::unique_ptr<cPicture>(static_cast<cPicture*>(pasted.release())));
    return true;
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
