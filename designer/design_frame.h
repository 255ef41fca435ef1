#pragma once
// cDesignFrame: the pane that holds form design's views in the database
// window: the tool pane at its left, the rulers and the design view beside
// it. The window sizes the frame with its content; the frame asks the
// design document to arrange what it holds whenever it is sized.

#include "platform/ostrel/visual/pane.h"

class cDesignDocument;

class cDesignFrame : public cPane {
public:
    cDesignFrame(cVisual* parent, const cRect& frame, cDesignDocument& document);
    ~cDesignFrame() override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    cDesignDocument& mDocument;
};
