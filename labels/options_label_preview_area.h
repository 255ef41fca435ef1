#pragma once
// cOptionsLabelPreviewArea: the label sheet preview of the label options
// dialog, whose sheet (cOptionsLabelSheetPane) also numbers the labels and
// lets the user choose the label printing starts at and the print order.

#include "labels/label_preview_area.h"

class cOptionsLabelSheetPane;

class cOptionsLabelPreviewArea : public cLabelPreviewArea {
    OSTREL_DECLARE_CLASS()
public:
    using cLabelPreviewArea::cLabelPreviewArea;
    ~cOptionsLabelPreviewArea() override;

    // The sheet's values; 0 before InitSheet.
    WORD GetStartLabel() const;
    WORD GetPrintOrder() const;
    // Each does nothing before InitSheet.
    void SetShowNumbers(WORD flag);
    void SetStartLabel(WORD number);
    void SetStartAndOrder(WORD order, WORD number);
    void SetPrintOrder(WORD order);

protected:
    cLabelSheetPane* CreateSheetPane() override;

private:
    cOptionsLabelSheetPane* OptionsSheet() const;
};
