#pragma once
// cRulersAndGridsDialog: the designer's grid, snapping and ruler settings
// (template 30630): check boxes 101 show grid, 102 snap to grid, 106 show
// rulers, 100 fit text heights, and edit 107 the divisions per unit. OK
// takes only divisions from 1 to 32767 (the rulers and the grid divide by
// them); other text is refused with a message and the dialog stays open.

#include "foundation/core/base_dialog.h"

class cRulersAndGridsDialog : public cBaseDialog {
    OSTREL_DECLARE_CLASS()
public:
    explicit cRulersAndGridsDialog(cObject* owner);
    ~cRulersAndGridsDialog() override;

    void SetValues(WORD showGrid, WORD snapToGrid, WORD showRulers, WORD fitTextHeights,
                   SHORT divisions);
    // The check states, and the divisions typed (1 when the text is none:
    // Validate refused it).
    void GetValues(WORD& showGrid, WORD& snapToGrid, WORD& showRulers, WORD& fitTextHeights,
                   SHORT& divisions) const;
    WORD Validate() override;
};
