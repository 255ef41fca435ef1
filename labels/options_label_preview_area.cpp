/*
 * Passes the start label, print order and number display through to the sheet pane, which holds
 * them; nothing is stored here. CreateSheetPane supplies the specialised pane, and the other
 * methods find it again through OptionsSheet.
 */
#include "labels/options_label_preview_area.h"

#include "labels/options_label_sheet_pane.h"

OSTREL_DEFINE_CLASS(cOptionsLabelPreviewArea, cLabelPreviewArea)

cOptionsLabelPreviewArea::~cOptionsLabelPreviewArea() = default;

cLabelSheetPane* cOptionsLabelPreviewArea::CreateSheetPane() {
    return new cOptionsLabelSheetPane(this, IsReadOnly());
}

// Null when there is no sheet or it is of another class, so callers test the result before each
// use.
cOptionsLabelSheetPane* cOptionsLabelPreviewArea::OptionsSheet() const {
    return dynamic_cast<cOptionsLabelSheetPane*>(GetSheetPane());
}

WORD cOptionsLabelPreviewArea::GetStartLabel() const {
    const cOptionsLabelSheetPane* sheet = OptionsSheet();
    // Labels are numbered from 1, so 0 stands for none of them.
    return sheet ? sheet->GetStartLabel() : 0;
}

WORD cOptionsLabelPreviewArea::GetPrintOrder() const {
    const cOptionsLabelSheetPane* sheet = OptionsSheet();
    return sheet ? sheet->GetPrintOrder() : 0;
}

void cOptionsLabelPreviewArea::SetShowNumbers(WORD flag) {
    if (cOptionsLabelSheetPane* sheet = OptionsSheet())
        sheet->SetShowNumbers(flag);
}

void cOptionsLabelPreviewArea::SetStartLabel(WORD number) {
    if (cOptionsLabelSheetPane* sheet = OptionsSheet())
        sheet->SetStartLabel(number);
}

void cOptionsLabelPreviewArea::SetStartAndOrder(WORD order, WORD number) {
    if (cOptionsLabelSheetPane* sheet = OptionsSheet())
        sheet->SetStartAndOrder(order, number);
}

void cOptionsLabelPreviewArea::SetPrintOrder(WORD order) {
    if (cOptionsLabelSheetPane* sheet = OptionsSheet())
        sheet->SetPrintOrder(order);
}
