/*
 * Swaps a drawing tool or pen mode into a pane and swaps the earlier one back on destruction.
 * Selections on the same pane must end in reverse order, or an older value is put back too early.
 */
#include "platform/ostrel/visual/tool_selection.h"

#include "platform/ostrel/visual/brush.h"
#include "platform/ostrel/visual/font.h"
#include "platform/ostrel/visual/pane.h"
#include "platform/ostrel/visual/pen.h"

cToolSelection::cToolSelection(cPane& pane, cDrawTool& tool) : mPane(pane), mKind(tool.GetKind()) {
    switch (mKind) {
    case cDrawTool::Kind::Pen:
        mPrevious = pane.GetPen();
        pane.SetPen(static_cast<cPen*>(&tool));
        break;
    case cDrawTool::Kind::Brush:
        mPrevious = pane.GetBrush();
        pane.SetBrush(static_cast<cBrush*>(&tool));
        break;
    case cDrawTool::Kind::Font:
    default:
        // Any kind other than pen or brush is cast to a font; the destructor has to sort the kinds
        // the same way.
        mPrevious = pane.GetFont();
        pane.SetFont(static_cast<cFont*>(&tool));
        break;
    }
}

cToolSelection::~cToolSelection() {
    // An exception leaving a destructor would end the program.
    try {
        switch (mKind) {
        case cDrawTool::Kind::Pen:
            // The previous pen may be null, which the cast keeps.
            mPane.SetPen(static_cast<cPen*>(mPrevious));
            break;
        case cDrawTool::Kind::Brush:
            mPane.SetBrush(static_cast<cBrush*>(mPrevious));
            break;
        case cDrawTool::Kind::Font:
        default:
            mPane.SetFont(static_cast<cFont*>(mPrevious));
            break;
        }
    } catch (...) {
        // The previous tool was selected before, so its object exists;
        // nothing is left to undo.
    }
}

cPenModeSelection::cPenModeSelection(cPane& pane, int mode)
    : mPane(pane), mPrevious(pane.GetPenMode()) {
    // The old mode is read in the initializer list, before this overwrites it.
    pane.SetPenMode(mode);
}

cPenModeSelection::~cPenModeSelection() {
    mPane.SetPenMode(mPrevious);
}
