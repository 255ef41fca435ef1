// The graphic list's copying, cutting, duplicating, deleting, replacing and
// pasting of objects.

#include "layout/layout_ids.h"
#include "layout/model/graphic_list.h"
#include "layout/model/layout_view.h"
#include "layout/model/list_walk.h"
#include "layout/model/pasted_objects.h"

#include "controls/clipboard/clip_data.h"

#include "foundation/core/message_dialog.h"

#include "platform/ostrel/visual/clipboard_document.h"

#include <algorithm>
#include <array>

namespace {

// Restores a list's ignoreLocks word on every way out of a scope.
class IgnoreLocksScope {
public:
    // mPrevious is read in the initialiser list, before the body overwrites the word.
    IgnoreLocksScope(cGraphicList& list, WORD value)
        : mList(list), mPrevious(list.GetIgnoreLocks()) {
        list.SetIgnoreLocks(value);
    }
    ~IgnoreLocksScope() { mList.SetIgnoreLocks(mPrevious); }
    // A copy would restore the word a second time, perhaps after someone else had set it.
    IgnoreLocksScope(const IgnoreLocksScope&) = delete;
    IgnoreLocksScope& operator=(const IgnoreLocksScope&) = delete;

private:
    cGraphicList& mList;
    WORD mPrevious;
};

bool FieldRestrictionHolds(const cGraphicList& list) {
    const cLayoutView* view = list.GetView();
    // A list without a view is under no restriction.
    return view && view->HoldsFieldRestriction();
}

// The refusal of a delete (text 207) or of a duplicate or paste (208).
void TellFieldsRefused(const cGraphicList& list, long text) {
    cWarningMessage message(list.GetView(), text, kLayoutMessageGroup, kLayoutMessageCaption,
                            kLayoutMessageGroup, MB_OK);
    message.Execute();
}

// Takes every object of `objects` out of `list` and destroys it.
void DestroyObjects(cGraphicList& list, const cGraphicObjectArray& objects) {
    // The pointers in the array are dead afterwards, so the caller must not use it again.
    for (cGraphicObject* object : objects)
        list.UnlinkObject(object).reset();
}

} // namespace

std::unique_ptr<cGraphicList> cGraphicList::CopySelection() const {
    auto copy = std::make_unique<cGraphicList>(GetView());
    ForEachSelectedUnlocked(*this, [&copy](cGraphicObject& o) {
        // An object whose Clone gives null is left out of the copy.
        if (std::unique_ptr<cGraphicObject> clone = o.Clone())
            copy->Append(std::move(clone));
    });
    return copy;
}

void cGraphicList::CutSelection(cGraphicObject*& before, std::unique_ptr<cGraphicList>& cut) {
    // Both results are cleared first: cut stays null when nothing qualifies, and callers must test
    // for that.
    before = nullptr;
    cut.reset();
    cGraphicObject* o = First();
    while (!o->IsLast()) {
        cGraphicObject* next = o->NextObject();
        if (IsSelectedUnlocked(*o)) {
            if (!cut)
                cut = std::make_unique<cGraphicList>(GetView());
            // Overwritten for each object cut, so it ends at the one preceding the last. Those cut
            // earlier are already gone, so it is never one of them: A, b, C, d with b and d
            // selected leaves C in before and b, d in cut.
            before = o->PrevObject();
            cut->Append(UnlinkObject(o));
        }
        o = next;
    }
}

void cGraphicList::DeleteSelection() {
    if (FieldRestrictionHolds(*this)) {
        const cGraphicObjectArray fields = CollectFieldObjects(0, 0);
        // One selected field is enough to refuse the whole delete, including objects that are not
        // fields.
        if (std::any_of(fields.begin(), fields.end(),
                        [](const cGraphicObject* f) { return IsSelectedUnlocked(*f); })) {
            TellFieldsRefused(*this, kLayoutTextNoFieldDelete);
            return;
        }
    }
    cGraphicObject* before = nullptr;
    std::unique_ptr<cGraphicList> cut;
    // The cut objects are destroyed with the local list when this method returns.
    CutSelection(before, cut);
}

void cGraphicList::DuplicateSelection() {
    // The copies gather in a list of their own, so the walk does not meet them and copy them
    // again.
    auto copies = std::make_unique<cGraphicList>(GetView());
    ForEachObject(*this, [&copies](cGraphicObject& o) {
        // Locks are not asked about, so locked objects are duplicated too.
        if (!o.IsSelected())
            return;
        std::unique_ptr<cGraphicObject> copy = o.Clone();
        // An object that cannot be cloned also stays selected, as Deselect is not reached.
        if (!copy)
            return;
        copy->MoveBy(cPoint{kDuplicateOffset, kDuplicateOffset});
        copies->Append(std::move(copy));
        o.Deselect();
    });
    const cGraphicObjectArray fields = copies->CollectFieldObjects(0, 0);
    if (FieldRestrictionHolds(*this) && !fields.empty()) {
        TellFieldsRefused(*this, kLayoutTextNoFieldPaste);
        // Only the field copies are dropped; the other copies are still inserted.
        DestroyObjects(*copies, fields);
    } else if (GetView() && !fields.empty()) {
        // The copies are not yet in this list, so the second collection finds the existing fields
        // alone.
        GetView()->RebindFieldObjects(0, fields, CollectFieldObjects(0, 0));
    }
    copies->SetAlternateSelection(mAlternateSelection);
    copies->SelectAll();
    // The list of copies may be empty here; the insertion then changes nothing but destroys it.
    InsertListAfter(Last(), copies);
}

void cGraphicList::CopySelectionToClipboard(cClipboardDocument& clipboard) {
    std::unique_ptr<cGraphicList> copy;
    {
        // Locked objects are copied too; the word comes back however the
        // copy ends.
        IgnoreLocksScope locks(*this, 1);
        copy = CopySelection();
        BindCopiedFields(*copy, copy->CollectFieldObjects(0, 0));
    }
    // The copies are selected, as their originals are.
    copy->UnlockSelection();
    // Measured before the moves: copies with their corner at (40, 25) all move by (-40, -25),
    // which brings that corner to the origin and keeps their distances.
    const cRect bounds = copy->GetBounds();
    ForEachObject(*copy, [&bounds](cGraphicObject& o) {
        o.MoveBy(cPoint{-bounds.left, -bounds.top});
    });
    const std::array<UINT, 1> formats = {
        cClipboardDocument::RegisterFormat(kLayoutClipboardFormat)};
    // Put gets a bare pointer; the copy stays owned here and is destroyed on return.
    clipboard.Put(copy.get(), formats);
}

UINT cGraphicList::FindPasteFormat(const cClipboardDocument& clipboard) {
    const UINT layoutFormat = cClipboardDocument::RegisterFormat(kLayoutClipboardFormat);
    // The order is the preference: layout objects come first, and the general formats serve when
    // there are none.
    const std::array<UINT, 4> formats = {layoutFormat, CF_METAFILEPICT, CF_TEXT, CF_BITMAP};
    return clipboard.FirstAvailable(formats);
}

void cGraphicList::Paste(cClipboardDocument& clipboard) {
    // This precedes every test, so the old selection is cleared even when nothing is pasted.
    DeselectAll();
    const UINT layoutFormat = cClipboardDocument::RegisterFormat(kLayoutClipboardFormat);
    const UINT format = FindPasteFormat(clipboard);
    if (format == 0)
        return;
    // Damaged data throws before anything is pasted.
    std::unique_ptr<cObject> data = clipboard.Get(format);
    if (!data)
        return;
    std::unique_ptr<cGraphicList> pasted;
    if (format == layoutFormat) {
        // A block of another kind of object is not a layout: nothing pastes.
        auto* list = dynamic_cast<cGraphicList*>(data.get());
        if (!list)
            return;
        // Ownership passes from the cObject pointer to the list pointer. Before the cast has
        // succeeded data must keep it, so that an object of another kind is destroyed on return.
        data.release();
        pasted.reset(list);
        // Collected before the insertion, so these are this list's own fields and not the pasted
        // ones.
        const cGraphicObjectArray references = CollectFieldObjects(0, 0);
        const cGraphicObjectArray fields = pasted->CollectFieldObjects(0, 0);
        if (FieldRestrictionHolds(*this) && !fields.empty()) {
            TellFieldsRefused(*this, kLayoutTextNoFieldPaste);
            // Under the restriction the fields are left out and the remaining objects are still
            // pasted.
            DestroyObjects(*pasted, fields);
        } else if (!fields.empty()) {
            ForgetFieldInformation(fields);
            if (GetView())
                GetView()->RebindFieldObjects(1, fields, references);
        }
    } else {
        pasted = std::make_unique<cGraphicList>(GetView());
        std::unique_ptr<cGraphicObject> object = MakePastedObject(*this, format, std::move(data));
        if (!object)
            return;
        pasted->Append(std::move(object));
    }
    pasted->SetAlternateSelection(mAlternateSelection);
    pasted->SelectAll();
    InsertListAfter(Last(), pasted);
}

void cGraphicList::ReplaceSelected(std::unique_ptr<cGraphicObject>& object) {
    for (cGraphicObject* o = First(); !o->IsLast(); o = o->NextObject()) {
        if (!IsSelectedUnlocked(*o))
            continue;
        // The predecessor marks the place, as o is destroyed on the next line.
        cGraphicObject* before = o->PrevObject();
        UnlinkObject(o).reset();
        // Only the first selected unlocked object is replaced. The move leaves the caller's
        // pointer null, which tells this case from the one where nothing was replaced.
        before->InsertAfter(std::move(object));
        return;
    }
    // Nothing to replace: the object stays the caller's.
}

void cGraphicList::ReplaceSelection(std::unique_ptr<cGraphicList>& replacement) {
    cGraphicObject* o = First();
    while (!o->IsLast()) {
        cGraphicObject* next = o->NextObject();
        if (IsSelectedUnlocked(*o)) {
            // A replacement list that runs out leaves the rest as it is.
            if (!replacement || replacement->IsEmpty())
                break;
            cGraphicObject* before = o->PrevObject();
            UnlinkObject(o).reset();
            // Replacements are used up from the front, one for each selected object: with X, Y and
            // three selected objects, the first two are replaced and the third stays.
            before->InsertAfter(replacement->UnlinkObject(replacement->First()));
        }
        o = next;
    }
    // Replacements left over are destroyed, and the caller's pointer is null in every case.
    replacement.reset();
}
