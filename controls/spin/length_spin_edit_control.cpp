#include "controls/spin/length_spin_edit_control.h"

#include "foundation/units/length_units.h"

#include "platform/win/windows.h"

cLengthSpinEditControl::cLengthSpinEditControl(cVisual* enclosing, cDirector* director,
                                               const cResourceModule* resources,
                                               cDialogItemBlock* block)
    : cDoubleSpinEditControl(enclosing, director, resources, block) {
    SetStep(GetLengthUnit() == kUnitCentimetres ? 0.1 : 0.125);
}

cLengthSpinEditControl::~cLengthSpinEditControl() = default;

void cLengthSpinEditControl::SetValue(double value) {
    cString text;
    UnitValueToText(value, true, 2, 5, text);
    SetText(text);
}

cString cLengthSpinEditControl::NumberText() {
    // The field shows its own values with the unit's mark, which is no part
    // of the number: the checks read past it.
    std::string text = GetText().Str();
    const std::string& mark = UnitSuffix(GetLengthUnit()).Str();
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    if (!mark.empty() && text.size() >= mark.size() &&
        text.compare(text.size() - mark.size(), mark.size(), mark) == 0)
        text.erase(text.size() - mark.size());
    return cString(text);
}

WORD cLengthSpinEditControl::DoChar(const cKeyEvent& event) {
    if (event.character == '"') {
        MessageBeep(0);
        return 1;
    }
    return cDoubleSpinEditControl::DoChar(event);
}

WORD cLengthSpinEditControl::ResignFocus() {
    const WORD result = cDoubleSpinEditControl::ResignFocus();
    // A text that is no number has beeped and stays as typed, rather than
    // being lost to a 0.
    const cString text = NumberText();
    // A dialog that takes the field's commits puts an emptied field back
    // itself (to the value it holds); any other field shows its minimum.
    if (text.IsEmpty() && !(GetEditOption() & kEditReportCommitted))
        SetValue(GetMinimum());
    else if (text.IsValidNumber())
        SetValue(ParseNumber(text));
    return result;
}
