/*
 * Converts between the dialog's lengths and the pixels of the sheet inside the control. InitSheet
 * must come first, since it makes the sheet and measures the area; SetSheetSize then runs
 * FitSheet, which places the paper and derives a scale for each axis. The setters pass lengths
 * through ToPixels and the getters pass pixels through ToLength, both reading those scales. Pixels
 * already set are not recomputed when the scales change, so the sheet size has to be set before
 * the measures, and the measures given again after a later change.
 */
#include "labels/label_preview_area.h"

#include "labels/label_sheet_pane.h"
#include "labels/labels_ids.h"

#include "foundation/units/length_units.h"

#include "platform/ostrel/visual/dialog_template_item.h"

OSTREL_DEFINE_CLASS(cLabelPreviewArea, cPane)

namespace {

// The frame the sheet keeps clear inside the control.
constexpr LONG kAreaInset = 2;

// Any nonzero parameter becomes 1, and a null block means the sheet can be edited.
WORD ReadOnlyOf(const cDialogItemBlock* block) {
    return block && block->params.previewReadOnly != 0 ? 1 : 0;
}

} // namespace

cLabelPreviewArea::cLabelPreviewArea(cVisual* enclosing, cDirector* director,
                                     const cResourceModule* resources, cDialogItemBlock* block)
    : cPane(enclosing, director, resources, block), mReadOnly(ReadOnlyOf(block)) {}

cLabelPreviewArea::~cLabelPreviewArea() = default;

// Runs from InitSheet rather than from the constructor, where a virtual call would not yet reach
// an override in a derived class.
cLabelSheetPane* cLabelPreviewArea::CreateSheetPane() {
    return new cLabelSheetPane(this, mReadOnly);
}

cLabelSheetPane* cLabelPreviewArea::GetSheetPane() const {
    // The cast holds because InitSheet alone assigns mSheet, and only from CreateSheetPane.
    return static_cast<cLabelSheetPane*>(mSheet.Get());
}

WORD cLabelPreviewArea::InitSheet() {
    if (cVisual* owner = GetParentVisual())
        SetBackColor(owner->GetBackColor());
    mArea = GetBounds();
    mArea.left += kAreaInset;
    mArea.top += kAreaInset;
    mArea.right -= kAreaInset;
    mArea.bottom -= kAreaInset;
    // The control owns the sheet as its child, and deletes it with itself.
    cLabelSheetPane* sheet = GetSheetPane();
    // A second call measures the area again but keeps the existing sheet and its values.
    if (!sheet) {
        sheet = CreateSheetPane();
        mSheet = cHandlerRef(sheet);
    }
    if (!sheet)
        return 0;
    // The sheet sends this id in TellOwner after each drag step, so the dialog sees the control's
    // own command.
    sheet->SetCommandId(GetId());
    return 1;
}

void cLabelPreviewArea::FitSheet(cPoint paper) {
    cLabelSheetPane* sheet = GetSheetPane();
    const LONG w = paper.x;
    const LONG h = paper.y;
    // A paper without a side has no proportions to show.
    if (!sheet || w <= 0 || h <= 0)
        return;
    const bool landscape = w > h;
    const float ratio = landscape ? static_cast<float>(h) / static_cast<float>(w)
                                  : static_cast<float>(w) / static_cast<float>(h);
    const LONG areaWidth = mArea.Width();
    const LONG areaHeight = mArea.Height();
    // The paper's longer side gets the shorter side of the area, so both orientations fit. In an
    // area of 200 by 100, a paper of 400 by 200 has the ratio 0.5 and becomes 100 by 50 pixels,
    // placed at 50, 25, with both scales 4.
    const LONG side = areaWidth > areaHeight ? areaHeight : areaWidth;
    const LONG other = static_cast<LONG>(static_cast<float>(side) * ratio);
    const LONG width = landscape ? side : other;
    const LONG height = landscape ? other : side;
    const LONG left = (areaWidth - width) / 2;
    const LONG top = (areaHeight - height) / 2;
    sheet->SetFrame(cRect{left, top, left + width, top + height});
    // The scales come from the bounds the sheet really has, after rounding, and an axis without
    // pixels keeps its former scale, which avoids dividing by zero.
    const cRect placed = sheet->GetBounds();
    if (placed.Width() > 0)
        mScaleX = static_cast<float>(w) / static_cast<float>(placed.Width());
    if (placed.Height() > 0)
        mScaleY = static_cast<float>(h) / static_cast<float>(placed.Height());
}

void cLabelPreviewArea::SetSheetSize(const cLength& width, const cLength& height) {
    const cLayoutLength w = ToInternalLength(cLength(width.GetValue(), kAxisHorizontal));
    const cLayoutLength h = ToInternalLength(cLength(height.GetValue(), kAxisVertical));
    FitSheet(cPoint{w.GetValue(), h.GetValue()});
    RepaintSheet();
}

void cLabelPreviewArea::RepaintSheet() {
    if (cLabelSheetPane* sheet = GetSheetPane()) {
        sheet->Invalidate();
        sheet->Update();
    }
}

// The length's axis picks the scale, which is why the callers rebuild each length with the axis
// they mean. At a scale of 4, 90 internal units give 22.5 pixels, and the kept fraction lets
// ToLength get back to 90 rather than 88.
float cLabelPreviewArea::ToPixels(const cLength& length) const {
    const WORD axis = length.GetAxis();
    const double internal = ToInternalLength(length).GetValue();
    const double scale = axis == kAxisHorizontal ? mScaleX : mScaleY;
    return scale != 0 ? static_cast<float>(internal / scale) : 0.0f;
}

cLength cLabelPreviewArea::ToLength(float pixels, WORD axis) const {
    const float scale = axis == kAxisHorizontal ? mScaleX : mScaleY;
    const float internal = pixels * scale;
    // The cast drops any fraction of an internal unit.
    return ToUserLength(cLayoutLength(static_cast<LONG>(internal), axis));
}

void cLabelPreviewArea::SetLabelShape(WORD shape) {
    if (cLabelSheetPane* sheet = GetSheetPane())
        sheet->SetLabelShape(shape);
}

void cLabelPreviewArea::SetLabelWidth(const cLength& width) {
    if (cLabelSheetPane* sheet = GetSheetPane())
        sheet->SetLabelWidth(ToPixels(cLength(width.GetValue(), kAxisHorizontal)));
}

void cLabelPreviewArea::SetLabelHeight(const cLength& height) {
    if (cLabelSheetPane* sheet = GetSheetPane())
        sheet->SetLabelHeight(ToPixels(cLength(height.GetValue(), kAxisVertical)));
}

void cLabelPreviewArea::SetHorizontalGap(const cLength& gap) {
    if (cLabelSheetPane* sheet = GetSheetPane())
        sheet->SetHorizontalGap(ToPixels(cLength(gap.GetValue(), kAxisHorizontal)));
}

void cLabelPreviewArea::SetVerticalGap(const cLength& gap) {
    if (cLabelSheetPane* sheet = GetSheetPane())
        sheet->SetVerticalGap(ToPixels(cLength(gap.GetValue(), kAxisVertical)));
}

// Takes the sheet's setter as a member pointer so that the four margins share one conversion.
// Those setters do not repaint, hence each caller ends with RepaintSheet, and SetMargins paints
// once for all four.
void cLabelPreviewArea::PutMargin(const cLength& margin, void (cLabelSheetPane::*set)(LONG),
                                  WORD axis) {
    if (cLabelSheetPane* sheet = GetSheetPane())
        // The sheet's own top-left corner is its origin: the left and top
        // margins' positions are their pixels.
        (sheet->*set)(static_cast<LONG>(ToPixels(cLength(margin.GetValue(), axis))));
}

void cLabelPreviewArea::SetMargins(const cLength& left, const cLength& right, const cLength& top,
                                   const cLength& bottom) {
    PutMargin(left, &cLabelSheetPane::SetLeftMargin, kAxisHorizontal);
    PutMargin(right, &cLabelSheetPane::SetRightMargin, kAxisHorizontal);
    PutMargin(top, &cLabelSheetPane::SetTopMargin, kAxisVertical);
    PutMargin(bottom, &cLabelSheetPane::SetBottomMargin, kAxisVertical);
    RepaintSheet();
}

void cLabelPreviewArea::SetLeftMargin(const cLength& margin) {
    PutMargin(margin, &cLabelSheetPane::SetLeftMargin, kAxisHorizontal);
    RepaintSheet();
}

void cLabelPreviewArea::SetRightMargin(const cLength& margin) {
    PutMargin(margin, &cLabelSheetPane::SetRightMargin, kAxisHorizontal);
    RepaintSheet();
}

void cLabelPreviewArea::SetTopMargin(const cLength& margin) {
    PutMargin(margin, &cLabelSheetPane::SetTopMargin, kAxisVertical);
    RepaintSheet();
}

void cLabelPreviewArea::SetBottomMargin(const cLength& margin) {
    PutMargin(margin, &cLabelSheetPane::SetBottomMargin, kAxisVertical);
    RepaintSheet();
}

cLength cLabelPreviewArea::GetLabelWidth() const {
    const cLabelSheetPane* sheet = GetSheetPane();
    return ToLength(sheet ? sheet->GetExactLabelWidth() : 0.0f, kAxisHorizontal);
}

cLength cLabelPreviewArea::GetLabelHeight() const {
    const cLabelSheetPane* sheet = GetSheetPane();
    return ToLength(sheet ? sheet->GetExactLabelHeight() : 0.0f, kAxisVertical);
}

cLength cLabelPreviewArea::GetHorizontalGap() const {
    const cLabelSheetPane* sheet = GetSheetPane();
    return ToLength(sheet ? sheet->GetExactHorizontalGap() : 0.0f, kAxisHorizontal);
}

cLength cLabelPreviewArea::GetVerticalGap() const {
    const cLabelSheetPane* sheet = GetSheetPane();
    return ToLength(sheet ? sheet->GetExactVerticalGap() : 0.0f, kAxisVertical);
}

// Without a sheet the 0 is the same value as cLabelSheetPane::kShapeRounded, so it does not tell
// whether a sheet exists.
WORD cLabelPreviewArea::GetLabelShape() const {
    const cLabelSheetPane* sheet = GetSheetPane();
    return sheet ? sheet->GetLabelShape() : 0;
}

void cLabelPreviewArea::CountLabels(WORD& across, WORD& down) const {
    across = 0;
    down = 0;
    if (const cLabelSheetPane* sheet = GetSheetPane())
        sheet->CountLabels(across, down);
}
