/*
 * Passes the template item to the base pane and sets the background colour once, in the
 * constructor, under flag 1.
 */
#include "controls/plain/vantor_dialog_pane.h"

cVantorDialogPane::cVantorDialogPane(cVisual* enclosing, cDirector* director,
                                     const cResourceModule* resources, cDialogItemBlock* block)
    : cPane(enclosing, director, resources, block, 0) {
    if (cControlBuildFlag::Get() == 1)
        SetBackColor(GetSysColor(COLOR_WINDOW));
}

cVantorDialogPane::~cVantorDialogPane() = default;
