/*
 * Opens a memory metafile at construction and closes it in TakeMetaFile, which the destructor also
 * uses to dispose of a recording nobody took.
 */
#include "platform/ostrel/visual/picture_recorder.h"

#include "platform/ostrel/coded_exception.h"

OSTREL_DEFINE_CLASS(cPictureRecorder, cPane)

cPictureRecorder::cPictureRecorder(const cRect& frame) : cPane(nullptr, NoWindow{}), mFrame(frame) {
    // A picture's background is its own: nothing is painted behind it.
    SetOptions(kPaneNoErase);
    mBackColor = kColorNone;
    mRecording = CreateMetaFile(nullptr);
    if (!mRecording)
        throw cCodedException(0, kCodedKindRefused, "no metafile could be made");
    SetWindowOrgEx(mRecording, frame.left, frame.top, nullptr);
    SetWindowExtEx(mRecording, frame.Width(), frame.Height(), nullptr);
}

cPictureRecorder::~cPictureRecorder() {
    if (HMETAFILE metafile = TakeMetaFile())
        DeleteMetaFile(metafile);
}

HMETAFILE cPictureRecorder::TakeMetaFile() {
    // The recording cannot be closed while a drawing context is still open on it, so that case
    // also answers null and keeps recording.
    if (!mRecording || GetOpenDC())
        return nullptr;
    HMETAFILE metafile = CloseMetaFile(mRecording);
    mRecording = nullptr;
    return metafile;
}
