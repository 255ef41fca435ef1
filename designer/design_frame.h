#pragma once
// cDesignFrame: form design's view in the database window, the pane that
// holds the tool pane at its left, the rulers and the design view beside
// it. The window sizes the frame with its content; the frame asks the
// design document to arrange what it holds whenever it is sized, and hands
// the focus on to the design view, on which the form is drawn.

#include "engine/document/mode_document.h"

class cDesignDocument;

class cDesignFrame : public cModePanorama {
public:
    cDesignFrame(cVisual* parent, const cRect& frame, cDesignDocument& document);
    ~cDesignFrame() override;

    // The design view: the form shown is drawn there.
    cPanorama* GetLayoutSurface() override;
    // The panes it holds cover it: nothing of its own to draw.
    WORD DrawContent(const cRect& area) override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    cDesignDocument& mDocument;
};
