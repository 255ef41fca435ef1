// cDesignDocument's editing and arranging commands: the clipboard, the
// drawing order, groups, locks, the grid, text alignment and tab order,
// each a change of the form that ends an undo step.
#include "designer/design_document.h"

#include "designer/design_panorama.h"
#include "designer/designer_ids.h"

#include "layout/model/display_text.h"
#include "layout/model/graphic_list.h"

#include "controls/clipboard/clipboard.h"
#include "controls/controls_ids.h"

#include "platform/ostrel/visual/menu.h"
#include "shell/app/vantor_app.h"

#include <algorithm>

namespace {

cClipboard* AppClipboard() {
    cVantorApp* app = cVantorApp::Current();
    return app ? app->GetClipboard() : nullptr;
}

} // namespace

WORD cDesignDocument::EditCommand(WORD command) {
    cGraphicList* layout = GetGraphicList();
    if (!layout)
        return 0;
    bool changed = true;
    switch (command) {
    case kEditCut:
    case kEditCopy:
        if (cClipboard* clipboard = AppClipboard())
            layout->CopySelectionToClipboard(*clipboard);
        if (command == kEditCopy)
            changed = false;
        else
            layout->DeleteSelection();
        break;
    case kEditPaste:
        if (cClipboard* clipboard = AppClipboard()) {
            layout->Paste(*clipboard);
            PlacePasted(*layout);
        }
        break;
    case kEditClear:
        layout->DeleteSelection();
        break;
    case kEditSelectAll:
        layout->SelectAll();
        changed = false;
        break;
    case kCmdDuplicate:
        layout->DuplicateSelection();
        break;
    case kCmdBringToFront:
        layout->BringToFront();
        break;
    case kCmdSendToBack:
        layout->SendToBack();
        break;
    case kCmdBringForward:
        layout->MoveSelectionForward();
        break;
    case kCmdSendBackward:
        layout->MoveSelectionBackward();
        break;
    case kCmdSnapToGrid:
        layout->SnapSelectionToGrid();
        break;
    case kCmdGroup:
        layout->GroupSelection();
        break;
    case kCmdUngroup:
        layout->UngroupSelection();
        break;
    case kCmdLock:
        layout->LockSelection();
        break;
    case kCmdUnlock:
        layout->UnlockSelection();
        break;
    case kCmdTextGeneral:
    case kCmdTextLeft:
    case kCmdTextCentred:
    case kCmdTextRight: {
        // General and left both write from the left; general lets the
        // value's kind choose its alignment where it is shown.
        const WORD alignment =
            command == kCmdTextGeneral ? kTextAlignmentGeneral : command - kCmdTextLeft;
        const WORD format = command == kCmdTextCentred ? kTextWordBreak | kTextCentred
                            : command == kCmdTextRight ? kTextWordBreak | kTextRight
                                                       : kTextWordBreak;
        layout->SetTextFormatOfSelection(format);
        layout->SetTextOptionOfSelection(alignment);
        break;
    }
    case kCmdRestartTabOrder:
        layout->ClearTabOrders();
        layout->SetNextTabOrder(1);
        break;
    default:
        return 0;
    }
    if (changed)
        mChanged = 1;
    if (cDesignPanorama* view = GetDesignPanorama())
        view->Invalidate();
    RecordUndo(true);
    return 1;
}

void cDesignDocument::PlacePasted(cGraphicList& layout) {
    cDesignPanorama* view = GetDesignPanorama();
    if (!view || layout.CountSelected() == 0)
        return;
    const cRect sel = layout.GetSelectionBounds();
    const cRect vis = view->GetVisibleRect();
    const LONG w = sel.right - sel.left;
    const LONG h = sel.bottom - sel.top;
    if (mPastePoint.x < 0) {
        mPastePoint = cPoint{std::max<LONG>((vis.left + vis.right - w) / 2, 0),
                             std::max<LONG>((vis.top + vis.bottom - h) / 2, 0)};
    } else {
        mPastePoint.x += kPasteStep;
        mPastePoint.y += kPasteStep;
        const cRect placed{mPastePoint.x, mPastePoint.y, mPastePoint.x + w, mPastePoint.y + h};
        const bool meets = placed.left < vis.right && placed.right > vis.left &&
                           placed.top < vis.bottom && placed.bottom > vis.top;
        if (!meets) {
            if (mPastePoint.x < vis.left || mPastePoint.x >= vis.right)
                mPastePoint.x = vis.left;
            if (mPastePoint.y < vis.top || mPastePoint.y >= vis.bottom)
                mPastePoint.y = vis.top;
        }
    }
    if (mPastePoint.x + w > kDesignPageWidth)
        mPastePoint.x = kDesignPageWidth - w;
    if (mPastePoint.y + h > kDesignPageHeight)
        mPastePoint.y = kDesignPageHeight - h;
    layout.MoveSelectionBy(cPoint{mPastePoint.x - sel.left, mPastePoint.y - sel.top});
}

void cDesignDocument::UpdateEditMenus(cMenu& menu) const {
    const cGraphicList* layout = GetGraphicList();
    const cGraphicObjectArray selection =
        layout ? layout->CollectSelection(0, 1) : cGraphicObjectArray{};
    const bool any = !selection.empty();
    bool group = false;
    bool locked = false;
    bool unlocked = false;
    for (const cGraphicObject* o : selection) {
        group = group || o->IsGroup();
        locked = locked || o->IsLocked();
        unlocked = unlocked || !o->IsLocked();
    }
    for (WORD command : {kEditCut, kEditCopy, kEditClear, kCmdDuplicate, kCmdBringToFront,
                         kCmdSendToBack, kCmdBringForward, kCmdSendBackward, kCmdSnapToGrid,
                         kCmdTextGeneral, kCmdTextLeft, kCmdTextCentred, kCmdTextRight})
        menu.SetEnabled(command, any ? 1 : 0);
    menu.SetEnabled(kCmdGroup, selection.size() >= 2 ? 1 : 0);
    menu.SetEnabled(kCmdUngroup, group ? 1 : 0);
    menu.SetEnabled(kCmdLock, unlocked ? 1 : 0);
    menu.SetEnabled(kCmdUnlock, locked ? 1 : 0);
    menu.SetEnabled(kEditSelectAll, layout && !layout->IsEmpty() ? 1 : 0);
    menu.SetEnabled(kEditPaste, layout ? 1 : 0);
    menu.SetEnabled(kCmdRestartTabOrder, layout ? 1 : 0);
    for (WORD command : kDesignCommandsOff)
        menu.SetEnabled(command, 0);
}
