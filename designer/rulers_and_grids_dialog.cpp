/*
 * Moves the grid, snapping and ruler settings into a dialog's controls and back out. The caller
 * fills them with SetValues before the dialog runs, Validate decides whether the typed divisions
 * may stand, and GetValues reads the controls afterwards. The controls hold the values: the class
 * keeps no copy.
 */
#include "designer/rulers_and_grids_dialog.h"

#include "designer/designer_ids.h"
#include "designer/refusal.h"
#include "designer/typed_number.h"

#include <string>

OSTREL_DEFINE_CLASS(cRulersAndGridsDialog, cBaseDialog)

cRulersAndGridsDialog::cRulersAndGridsDialog(cObject* owner) : cBaseDialog(owner, 1) {
    SetTemplate(this, kTemplateRulersAndGrids);
}

cRulersAndGridsDialog::~cRulersAndGridsDialog() = default;

void cRulersAndGridsDialog::SetValues(WORD showGrid, WORD snapToGrid, WORD showRulers,
                                      WORD fitTextHeights, SHORT divisions) {
    // Any nonzero value checks the box, so 5 put in comes back from GetValues as 1.
    SetItemCheck(kRulersShowGrid, showGrid ? 1 : 0);
    SetItemCheck(kRulersSnapToGrid, snapToGrid ? 1 : 0);
    SetItemCheck(kRulersShowRulers, showRulers ? 1 : 0);
    SetItemCheck(kRulersFitTextHeights, fitTextHeights ? 1 : 0);
    SetItemText(kRulersDivisions, cString(std::to_string(divisions).c_str()));
}

void cRulersAndGridsDialog::GetValues(WORD& showGrid, WORD& snapToGrid, WORD& showRulers,
                                      WORD& fitTextHeights, SHORT& divisions) const {
    showGrid = IsItemChecked(kRulersShowGrid) ? 1 : 0;
    snapToGrid = IsItemChecked(kRulersSnapToGrid) ? 1 : 0;
    showRulers = IsItemChecked(kRulersShowRulers) ? 1 : 0;
    fitTextHeights = IsItemChecked(kRulersFitTextHeights) ? 1 : 0;
    cString text;
    GetItemText(kRulersDivisions, text);
    long number = kFewestDivisions;
    // A cancelled dialog may still hold text such as "0"; the fallback keeps a divisor of 0 from
    // the caller.
    if (!ReadTypedNumber(text, kFewestDivisions, kMostDivisions, number))
        number = kFewestDivisions;
    // The accepted range ends at 32767, the largest SHORT, so the cast loses nothing.
    divisions = static_cast<SHORT>(number);
}

WORD cRulersAndGridsDialog::Validate() {
    cString text;
    GetItemText(kRulersDivisions, text);
    long number = 0;
    if (ReadTypedNumber(text, kFewestDivisions, kMostDivisions, number))
        return 1;
    RefuseItem(*this, kRulersDivisions, kTextBadDivisions);
    return 0;
}
