#pragma once
// cOptionsLabelSheetPane: the label sheet of the label options dialog. Over
// what every sheet shows it numbers the labels in print order (across
// first: row by row; down first: column by column) when asked to, and
// marks the label printing starts at with the arrow of the print order.
// Pressing on a label, or dragging over labels, makes it the start label;
// pressing on the start label itself turns the print order round, the same
// label staying the start under its new number. Each change of the start
// label tells the owner (the preview's command).

#include "labels/label_sheet_pane.h"

#include <memory>

class cCellBitmap;

class cOptionsLabelSheetPane : public cLabelSheetPane {
    OSTREL_DECLARE_CLASS()
public:
    // Print orders.
    static constexpr WORD kDownFirst = 0;
    static constexpr WORD kAcrossFirst = 1;

    cOptionsLabelSheetPane(cVisual* preview, WORD readOnly);
    ~cOptionsLabelSheetPane() override;

    WORD GetStartLabel() const { return mStartLabel; }
    WORD GetPrintOrder() const { return mPrintOrder; }
    WORD GetShowNumbers() const { return mShowNumbers; }
    const cRect& GetStartLabelRect() const { return mStartRect; }

    void SetShowNumbers(WORD flag);
    // The label numbered `number` in print order becomes the start; a
    // number no label has is kept, and no label is marked.
    void SetStartLabel(WORD number);
    void SetStartAndOrder(WORD order, WORD number);
    // A new order keeps the start label where it is, under its number in
    // the new order.
    void SetPrintOrder(WORD order);

    // The column and the row of the label under the point (edges count),
    // among the labels inside the margins; 0 where none is.
    void HitLabel(cPoint point, WORD& column, WORD& row) const;
    // The label in the column and row becomes the start: its number in
    // print order, the owner told, the sheet drawn again. Nothing when
    // either is 0.
    void SelectStartLabel(WORD column, WORD row);
    // The number of the label in the column and row, in print order.
    WORD LabelNumber(WORD column, WORD row) const;

    void DrawSheet(const cRect& area, WORD across, WORD down) override;
    WORD DoMouseDown(const cMouseEvent& event) override;
    WORD DoMouseStillDown(const cMouseEvent& event) override;

private:
    void SelectLabelAt(cPoint point);

    WORD mShowNumbers = 0;
    WORD mStartLabel = 0;
    cRect mStartRect{0, 0, 0, 0};
    WORD mPrintOrder = kAcrossFirst;
    std::unique_ptr<cCellBitmap> mArrows;
};
