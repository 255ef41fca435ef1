#pragma once
// cClipboard: the program's clipboard document, which the application makes
// at start-up and keeps: the four data kinds in the order text, layout
// objects, metafile pictures, bitmaps, the layout format registered by its
// name (the same name always gives the same number).

#include "platform/ostrel/visual/clipboard_document.h"

class cVisual;

class cClipboard : public cClipboardDocument {
    OSTREL_DECLARE_CLASS()
public:
    // `owner` is the application; `mainWindow` the window whose device sizes
    // pasted pictures (both borrowed; the window may be null).
    cClipboard(cEventHandler* owner, cVisual* mainWindow);
    ~cClipboard() override;

    UINT GetLayoutFormat() const { return mLayoutFormat; }

private:
    UINT mLayoutFormat;
};
