/*
 * Paints the form and its grid and hands presses and keys to the design document, which owns the
 * current tool and the layout. Painting runs from DrawContent through Draw to DrawGrid, so the
 * dots lie over the objects. A mouse move picks the cursor from the raw point, then marks the
 * rulers with a snapped copy. While a tracker is set, the cursor stays the pointer, keys pass the
 * document by, and a scroll lifts the drag's inverted outline first.
 */
#include "designer/design_panorama.h"

#include "designer/design_document.h"
#include "designer/design_tracker.h"
#include "designer/designer_ids.h"
#include "designer/designer_settings.h"
#include "designer/ruler_pane.h"
#include "designer/ruler_scale.h"

#include "layout/layout_ids.h"
#include "layout/model/graphic_list.h"

#include "foundation/core/app_resources.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/cursor.h"

#include "platform/ostrel/visual/color.h"

#include <cmath>

cDesignPanorama::cDesignPanorama(cVisual* parent, const cRect& frame, cDesignDocument& document)
    : cLayoutView(parent, frame, &document), mDocument(document) {
    SetScrollStep(kAxisHorizontal, kDesignScrollStep);
    SetScrollStep(kAxisVertical, kDesignScrollStep);
    SetExtent(cPoint{kDesignPageWidth, kDesignPageHeight});
}

cDesignPanorama::~cDesignPanorama() {
    // The base holds a bare pointer to the cursor, so it is cleared before mCursor frees the
    // object.
    SetHelper(nullptr);
}

void cDesignPanorama::SetRulers(cRulerPane* vertical, cRulerPane* horizontal) {
    mVertical = vertical;
    mHorizontal = horizontal;
    // Rulers handed over after the view has scrolled start at its present place, not at zero.
    const cPoint at = GetScrollPos();
    if (mVertical)
        mVertical->ScrollTo(at);
    if (mHorizontal)
        mHorizontal->ScrollTo(at);
}

WORD cDesignPanorama::DrawContent(const cRect& area) {
    if (const DWORD background = GetBackColor(); background != kColorNone)
        FillRect(cRect{area.left, area.top, area.right + 1, area.bottom + 1}, background);
    return Draw(area);
}

WORD cDesignPanorama::Draw(const cRect& area) {
    // The layout is drawn only while it names this view as its own; the grid below does not depend
    // on it.
    if (cGraphicList* layout = mDocument.GetGraphicList(); layout && layout->GetView() == this) {
        layout->DrawObjectsInRect(area);
        if (layout->GetHandlesShown())
            layout->DrawSelectionHandles();
    }
    if (DesignerSettings().showGrid)
        DrawGrid(area);
    return 1;
}

void cDesignPanorama::DrawGrid(const cRect& area) {
    const cRulerScale& scale = mDocument;
    // A division count of zero is taken as one, which keeps the steps below from dividing by zero.
    const WORD divisions = scale.GetDivisions() ? scale.GetDivisions() : 1;
    const double stepX = scale.ToLayoutPoint(kAxisHorizontal) / divisions;
    const double stepY = scale.ToLayoutPoint(kAxisVertical) / divisions;
    // With a step of zero or less the loops below would never reach the far edge of the area.
    if (stepX <= 0 || stepY <= 0)
        return;
    const DWORD dot = StandardColor(kGridDotColour);
    // Every dot at a whole division, its place rounded, within the area.
    for (auto row = static_cast<LONG>(std::ceil(area.top / stepY));; ++row) {
        // The place is worked out from the row number, not by adding up a rounded step, so errors
        // do not build up: a step of 4.5 gives 0, 5, 9, 14.
        const auto y = static_cast<LONG>(std::lround(row * stepY));
        if (y >= area.bottom)
            break;
        for (auto column = static_cast<LONG>(std::ceil(area.left / stepX));; ++column) {
            const auto x = static_cast<LONG>(std::lround(column * stepX));
            if (x >= area.right)
                break;
            FillRect(cRect{x, y, x + 1, y + 1}, dot);
        }
    }
}

WORD cDesignPanorama::DoMouseDown(const cMouseEvent& event) {
    if (event.button != 1)
        return cLayoutView::DoMouseDown(event);
    // Focus is taken before the press is handled, so the keys that follow come to this view.
    SetFocus();
    return mDocument.PressInView(event);
}

namespace {

// The cursor of each drawing tool, a cursor of the resource library.
struct ToolCursor {
    WORD tool;
    WORD cursor;
};
constexpr ToolCursor kToolCursors[] = {
    {kToolText, kCursorText},           {kToolButton, kCursorButton},
    {kToolField, kCursorField},         {kToolLine, kCursorLine},
    {kToolRect, kCursorRect},           {kToolEllipse, kCursorEllipse},
    {kToolRoundRect, kCursorRoundRect},
};

} // namespace

bool cDesignPanorama::HoldsFieldRestriction() const {
    return mDocument.HoldsFieldRestriction();
}

void cDesignPanorama::SetCursorForPoint(cPoint point) {
    // Starting from the number shown means a tool absent from the table, or empty space, leaves
    // the cursor as it is.
    WORD number = mCursorNumber;
    const WORD tool = mDocument.GetToolCode();
    if (mTracker) {
        number = kCursorPointer;
    } else if (tool != kToolSelection) {
        for (const ToolCursor& entry : kToolCursors)
            if (entry.tool == tool)
                number = entry.cursor;
    } else if (cGraphicList* layout = mDocument.GetGraphicList()) {
        // HitTest fills in the handle under the point; kHandleNone with an object hit means its
        // body.
        WORD part = kHandleNone;
        const cGraphicObject* hit = layout->HitTest(part, point);
        if (hit && !hit->IsLocked()) {
            if (part == kHandleNone)
                number = kCursorPointer;
            else if (hit->IsType(kTypeLine))
                number = kCursorLineEnd;
            else if (part == kHandleTopLeft || part == kHandleBottomRight)
                number = kCursorFalling;
            else
                number = kCursorRising;
        }
    }
    // mCursorNumber starts at 1 with no cursor made, so the test of mCursor lets the first call
    // create one.
    if (number == mCursorNumber && mCursor)
        return;
    mCursorNumber = number;
    if (number >= cCursor::kFirstStandard && number <= cCursor::kLastStandard)
        mCursor = std::make_unique<cCursor>(cCursor::StandardName(number));
    else
        mCursor =
            std::make_unique<cCursor>(AppResourceModule().GetInstance(), MAKEINTRESOURCE(number));
    SetHelper(mCursor.get());
    mCursor->Set();
}

WORD cDesignPanorama::DoMouseMove(const cMouseEvent& event) {
    SetCursorForPoint(event.where);
    cPoint snapped = event.where;
    SnapToGrid(snapped, 0);
    if (mVertical)
        mVertical->MoveMark(snapped);
    if (mHorizontal)
        mHorizontal->MoveMark(snapped);
    return cLayoutView::DoMouseMove(event);
}

WORD cDesignPanorama::DoKeyDown(const cKeyEvent& event, WORD virtualKey) {
    // Keys skip the document during a drag, so Delete or an arrow cannot change the selection
    // being tracked.
    if (!mTracker && mDocument.KeyInView(event))
        return 1;
    return cLayoutView::DoKeyDown(event, virtualKey);
}

void cDesignPanorama::SnapToGrid(cPoint& point, WORD force) {
    const cGraphicList* layout = mDocument.GetGraphicList();
    if (layout && (force || layout->GetGridSettings().snapToGrid))
        layout->SnapPointToGrid(point);
}

void cDesignPanorama::Scroll(cPoint units) {
    // The inverted feedback of a drag is taken away before the bits move
    // and drawn again once what the scroll uncovered is painted.
    if (mTracker)
        mTracker->HideFeedback();
    cLayoutView::Scroll(units);
    if (mTracker) {
        // The uncovered part is painted at once; a later paint would wipe out some of the outline,
        // and the next inversion would draw there instead of erasing.
        Update();
        mTracker->ShowFeedback();
    }
    // The place is read back after the scroll, so the rulers follow where the view really is, not
    // the units asked for.
    const cPoint at = GetScrollPos();
    if (mVertical)
        mVertical->ScrollTo(at);
    if (mHorizontal)
        mHorizontal->ScrollTo(at);
}
