// cDesignDocument's editing and arranging commands: the clipboard, the
// drawing order, groups, locks, the grid and text alignment, each a change
// of the form that ends an undo step.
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
#include <iterator>

namespace {

// The editing and arranging commands, on the selection.
constexpr WORD kDesignEditCommands[] = {
    kEditCut,        kEditCopy,        kEditPaste,      kEditClear,       kEditSelectAll,
    kCmdDuplicate,   kCmdBringToFront, kCmdSendToBack,  kCmdBringForward, kCmdSendBackward,
    kCmdSnapToGrid,  kCmdGroup,        kCmdUngroup,     kCmdLock,         kCmdUnlock,
    kCmdTextGeneral, kCmdTextLeft,     kCmdTextCentred, kCmdTextRight};

// Null without an application; EditCommandAllowed then refuses a paste.
cClipboard* AppClipboard() {
    cVantorApp* app = cVantorApp::Current();
    return app ? app->GetClipboard() : nullptr;
}

} // namespace

// Returns 0 for a command that is not in the table, or when there is no layout, and DoCommand then
// passes it to the base class. A refused command returns 1 and so goes no further.
WORD cDesignDocument::EditCommand(WORD command) {
    cGraphicList* layout = GetGraphicList();
    if (!layout || std::find(std::begin(kDesignEditCommands), std::end(kDesignEditCommands),
                             command) == std::end(kDesignEditCommands))
        return 0;
    // A command its menu greys does nothing, wherever it comes from.
    if (!EditCommandAllowed(command))
        return 1;
    // Copying and selecting all clear this, so that they do not mark the form as unsaved.
    bool changed = true;
    switch (command) {
    // Cut is a copy followed by a deletion. The copy has to come first, while the selected objects
    // are still in the layout.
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
            // PlacePasted moves whatever is selected, so the selection must be the pasted objects
            // by then.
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
    // These commands set two properties of the selected texts: the format they are written with
    // and the alignment option. Except for general, the option is the command's distance from
    // kCmdTextLeft, so left gives 0 and the ids of the other two must keep their distance from it.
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
    // Reached only if a command is added to the table without a case of its own here.
    default:
        return 0;
    }
    // An undo step is committed for copying and selecting all too; only mChanged is left alone for
    // them.
    EndStep(changed, true);
    return 1;
}

// Places the pasted selection at mPastePoint, which is kept between pastes so that repeated ones
// step down and to the right instead of covering each other. The point is chosen first, then
// brought back into view, then held within the page, and only then are the objects moved.
void cDesignDocument::PlacePasted(cGraphicList& layout) {
    cDesignPanorama* view = GetDesignPanorama();
    if (!view || layout.CountSelected() == 0)
        return;
    const cRect sel = layout.GetSelectionBounds();
    const cRect vis = view->GetVisibleRect();
    const LONG w = sel.right - sel.left;
    const LONG h = sel.bottom - sel.top;
    // A negative x stands for no point yet, and the selection is centred in the visible part. With
    // a view from 0 to 600 and a selection 100 wide, x is (0 + 600 - 100) / 2 = 250. A selection
    // larger than the view could give a negative value, which is raised to 0.
    if (mPastePoint.x < 0) {
        mPastePoint = cPoint{std::max<LONG>((vis.left + vis.right - w) / 2, 0),
                             std::max<LONG>((vis.top + vis.bottom - h) / 2, 0)};
    } else {
        mPastePoint.x += kPasteStep;
        mPastePoint.y += kPasteStep;
        const cRect placed{mPastePoint.x, mPastePoint.y, mPastePoint.x + w, mPastePoint.y + h};
        // The comparisons are strict: a selection that only touches an edge of the view does not
        // count as visible.
        const bool meets = placed.left < vis.right && placed.right > vis.left &&
                           placed.top < vis.bottom && placed.bottom > vis.top;
        if (!meets) {
            // Each axis is handled by itself. With a view from 0 to 600 across, a point at x 610
            // goes back to 0, while a y still within the view keeps its step.
            if (mPastePoint.x < vis.left || mPastePoint.x >= vis.right)
                mPastePoint.x = vis.left;
            if (mPastePoint.y < vis.top || mPastePoint.y >= vis.bottom)
                mPastePoint.y = vis.top;
        }
    }
    // The page limit comes after the view's, so it has the last word. On a page 1000 wide, a
    // selection 100 wide at x 950 is put at 900.
    if (mPastePoint.x + w > kDesignPageWidth)
        mPastePoint.x = kDesignPageWidth - w;
    if (mPastePoint.y + h > kDesignPageHeight)
        mPastePoint.y = kDesignPageHeight - h;
    // The move is relative, so it is the target less the present corner: from (40, 40) to (250,
    // 180) is a move by (210, 140).
    layout.MoveSelectionBy(cPoint{mPastePoint.x - sel.left, mPastePoint.y - sel.top});
}

// Serves both the menus and EditCommand, so a greyed item and a refused command follow the same
// rule.
bool cDesignDocument::EditCommandAllowed(WORD command) const {
    const cGraphicList* layout = GetGraphicList();
    if (!layout)
        return false;
    const cGraphicObjectArray selection = layout->CollectSelection(0, 1);
    switch (command) {
    case kCmdGroup:
        return selection.size() >= 2;
    case kCmdUngroup:
        return std::any_of(selection.begin(), selection.end(),
                           [](const cGraphicObject* o) { return o->IsGroup(); });
    // One unlocked object is enough, and one locked object is enough for unlocking, so a mixed
    // selection allows both commands.
    case kCmdLock:
        return std::any_of(selection.begin(), selection.end(),
                           [](const cGraphicObject* o) { return !o->IsLocked(); });
    case kCmdUnlock:
        return std::any_of(selection.begin(), selection.end(),
                           [](const cGraphicObject* o) { return o->IsLocked(); });
    case kEditSelectAll:
        return !layout->IsEmpty();
    case kEditPaste: {
        const cClipboard* clipboard = AppClipboard();
        return clipboard && cGraphicList::FindPasteFormat(*clipboard) != 0;
    }
    // The remaining commands need only something selected.
    default:
        return !selection.empty();
    }
}

void cDesignDocument::UpdateEditMenus(cMenu& menu) const {
    for (WORD command : kDesignEditCommands)
        menu.SetEnabled(command, EditCommandAllowed(command) ? 1 : 0);
    // These are greyed whatever the selection is; coming second, this loop wins for a command that
    // is in both tables.
    for (WORD command : kDesignCommandsOff)
        menu.SetEnabled(command, 0);
}
