#pragma once
// cToolSelection: selects a pen, brush or font into a pane for the object's
// lifetime, and puts the previous one back when it ends. cPenModeSelection
// does the same for the drawing mode (13 copy, 6 invert, 7 exclusive-or).

#include "platform/ostrel/visual/draw_tool.h"

class cPane;

class cToolSelection {
public:
    cToolSelection(cPane& pane, cDrawTool& tool);
    cToolSelection(const cToolSelection&) = delete;
    cToolSelection& operator=(const cToolSelection&) = delete;
    ~cToolSelection();

private:
    cPane& mPane;
    cDrawTool::Kind mKind;
    cDrawTool* mPrevious;
};

class cPenModeSelection {
public:
    cPenModeSelection(cPane& pane, int mode);
    cPenModeSelection(const cPenModeSelection&) = delete;
    cPenModeSelection& operator=(const cPenModeSelection&) = delete;
    ~cPenModeSelection();

private:
    cPane& mPane;
    int mPrevious;
};
