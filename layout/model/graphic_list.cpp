/*
 * Builds, stores, copies and links up a layout's chain of graphic objects. Both sentinels are
 * graphic objects too, which is what lets First, Last and the loops cast nodes without a check;
 * Append, InsertListAfter and IsNodeKind keep other kinds out. Loops over the objects start at
 * First and stop at the tail sentinel. An object that joins the list gets it as owner, and Read
 * sets the owners again once the chain is loaded.
 */
#include "layout/model/graphic_list.h"

#include "layout/model/group_shape.h"
#include "layout/model/layout_classes.h"
#include "layout/model/layout_view.h"

#include "foundation/persist/font_ref.h"
#include "foundation/persist/object_stream.h"
#include "foundation/persist/registered_font.h"

#include "platform/ostrel/exception.h"

#include <algorithm>

cGraphicList::cGraphicList(cLayoutView* view) : mView(view) {
    const cDrawingAttributes defaults = DefaultDrawingAttributes();
    // The sentinels have to be graphic objects before anything walks the list, because First and
    // Last cast whatever node they get to cGraphicObject.
    ReplaceSentinels(std::make_unique<cGraphicObject>(this, defaults),
                     std::make_unique<cGraphicObject>(this, defaults));
    mNextTabOrder = 1;
    SetHandlesShown(1);
    mDefaultFont = std::make_unique<cRegisteredFont>(DefaultRegistryFont());
}

// Leaves the list without sentinels, so the loops that begin at First must not run before Read has
// filled it.
cGraphicList::cGraphicList(cStreamInit marker) : cLinkList(marker) {}

cGraphicList::~cGraphicList() {
    // The objects go before the list's own parts: an object may still ask
    // its owner list while it is destroyed.
    if (GetHead() && GetTail())
        DestroyNodes();
}

WORD cGraphicList::GetClassID() const {
    return kClassIdGraphicList;
}

bool cGraphicList::IsNodeKind(const cLinkNode& node) const {
    return dynamic_cast<const cGraphicObject*>(&node) != nullptr;
}

void cGraphicList::Append(std::unique_ptr<cLinkNode> node) {
    auto* object = dynamic_cast<cGraphicObject*>(node.get());
    // A null node fails the cast as well and is refused here. On the throw `node` still owns the
    // object, which is destroyed with it.
    if (!object)
        throw cException("only graphic objects can join a layout");
    object->SetOwner(this);
    cLinkList::Append(std::move(node));
}

void cGraphicList::InsertListAfter(cLinkNode* node, std::unique_ptr<cLinkList>& other) {
    if (auto* list = dynamic_cast<cGraphicList*>(other.get())) {
        // The owners are set before the move, while the incoming objects can still be told apart
        // from those already here.
        for (cGraphicObject* object = list->First(); !object->IsLast();
             object = object->NextObject())
            object->SetOwner(this);
    } else if (other && !other->IsEmpty()) {
        // Thrown before anything has moved, so the caller still holds `other` unchanged. An empty
        // list of another kind, or a null one, goes on to the base class.
        throw cException("only graphic objects can join a layout");
    }
    cLinkList::InsertListAfter(node, other);
}

void cGraphicList::InsertListAfter(cLinkNode* node, std::unique_ptr<cGraphicList>& other) {
    // Ownership passes to a pointer of the base type, as the other overload needs, so the caller's
    // `other` is null from here on, and what remains of the list is destroyed on return.
    std::unique_ptr<cLinkList> list(other.release());
    InsertListAfter(node, list);
}

cGraphicObject* cGraphicList::Last() const {
    return static_cast<cGraphicObject*>(cLinkList::Last());
}

cGraphicObject* cGraphicList::First() const {
    return static_cast<cGraphicObject*>(cLinkList::First());
}

std::unique_ptr<cGraphicObject> cGraphicList::UnlinkObject(cGraphicObject* object) {
    std::unique_ptr<cLinkNode> node = Unlink(object);
    return std::unique_ptr<cGraphicObject>(static_cast<cGraphicObject*>(node.release()));
}

int cGraphicList::GroupNesting() const {
    int deepest = 0;
    // Only direct members are visited; each group reports its own depth through GetNesting.
    for (cGraphicObject* object = First(); !object->IsLast(); object = object->NextObject())
        if (const auto* group = dynamic_cast<const cGroupShape*>(object))
            deepest = std::max(deepest, group->GetNesting());
    return deepest;
}

// ---- storage ------------------------------------------------------------------------

void cGraphicList::Write(cObjectStream& stream) const {
    // Read takes these values back in exactly this order, so a change here needs the same change
    // there. Note that showSlideMarkers comes before onRecordEntryValue, unlike the order of the
    // members in the class.
    stream.WriteByte(kGraphicListVersion);
    cLinkList::Write(stream);
    stream.WriteObject(mDefaultFont.get(), true);
    stream.WriteWord(mReserved1);
    stream.WriteWord(mHandlesShown);
    stream.WriteWord(mAlternateSelection);
    stream.WriteWord(mIgnoreLocks);
    stream.WriteWord(mShowSlideMarkers);
    stream.WriteWord(mOnRecordEntryValue);
    stream.WriteWord(mNextTabOrder);
}

void cGraphicList::Read(cObjectStream& stream) {
    stream.ReadByte();
    mView = cHandlerRef();
    // Cleared before the chain is read, since a pointer to an object of the earlier contents must
    // not survive it.
    mEditObject = nullptr;
    mDefaultFont.reset();
    cLinkList::Read(stream);
    stream.ReadObject(mDefaultFont);
    mReserved1 = stream.ReadWord();
    mHandlesShown = stream.ReadWord();
    mAlternateSelection = stream.ReadWord();
    mIgnoreLocks = stream.ReadWord();
    mShowSlideMarkers = stream.ReadWord();
    mOnRecordEntryValue = stream.ReadWord();
    mNextTabOrder = stream.ReadWord();
    // Whatever owner the records named, the objects are this list's (and
    // a group's members the list's that holds the group): an owner the
    // stream filled may be a list that does not outlive the read.
    cGraphicObject* head = static_cast<cGraphicObject*>(GetHead());
    // Runs from the head until the chain ends in null, so unlike the other loops it gives both
    // sentinels their owner as well.
    for (cGraphicObject* object = head; object; object = object->NextObject())
        object->SetOwner(this);
}

std::unique_ptr<cGraphicList> cGraphicList::Clone() const {
    // The constructor supplies new sentinels, the same view and a default font, which is replaced
    // below; the copied objects go between those sentinels.
    auto clone = std::make_unique<cGraphicList>(GetView());
    clone->mReserved1 = mReserved1;
    clone->mHandlesShown = mHandlesShown;
    clone->mAlternateSelection = mAlternateSelection;
    clone->mIgnoreLocks = mIgnoreLocks;
    clone->mOnRecordEntryValue = mOnRecordEntryValue;
    clone->mShowSlideMarkers = mShowSlideMarkers;
    clone->mGrid = mGrid;
    clone->mNextTabOrder = mNextTabOrder;
    clone->mEditSuspended = mEditSuspended;
    // The font may be null after a read that found the null record, and the clone then has none
    // either.
    clone->mDefaultFont = mDefaultFont ? std::make_unique<cRegisteredFont>(*mDefaultFont) : nullptr;
    for (cGraphicObject* object = First(); !object->IsLast(); object = object->NextObject()) {
        std::unique_ptr<cGraphicObject> copy = object->Clone();
        // An object whose Clone answers null is left out, so the copy can hold fewer objects; if
        // that was the edit object, the clone has no edit object.
        if (!copy)
            continue;
        cGraphicObject* placed = copy.get();
        clone->Append(std::move(copy));
        // The clone's edit object is the copy of this list's, in the same
        // place: never an object of another list.
        if (object == mEditObject)
            clone->mEditObject = placed;
    }
    return clone;
}

// ---- plain words ------------------------------------------------------------------------

WORD cGraphicList::GetAlternateSelection() const {
    return mAlternateSelection;
}

void cGraphicList::SetAlternateSelection(WORD value) {
    mAlternateSelection = value;
}

WORD cGraphicList::GetIgnoreLocks() const {
    return mIgnoreLocks;
}

void cGraphicList::SetIgnoreLocks(WORD value) {
    mIgnoreLocks = value;
}

const cRegisteredFont* cGraphicList::GetDefaultFont() const {
    return mDefaultFont.get();
}

WORD cGraphicList::GetNextTabOrder() const {
    return mNextTabOrder;
}

void cGraphicList::SetNextTabOrder(WORD value) {
    mNextTabOrder = value;
}

WORD cGraphicList::GetHandlesShown() const {
    return mHandlesShown;
}

void cGraphicList::SetHandlesShown(WORD value) {
    mHandlesShown = value;
}

cLayoutView* cGraphicList::GetView() const {
    // The view may have gone since it was given (a panorama destroyed with
    // its window): then the layout has none.
    return static_cast<cLayoutView*>(mView.Get());
}

void cGraphicList::SetView(cLayoutView* view) {
    mView = cHandlerRef(view);
    for (cGraphicObject* object = First(); !object->IsLast(); object = object->NextObject())
        if (auto* group = dynamic_cast<cGroupShape*>(object))
            if (cGraphicList* members = group->GetMembers())
                members->SetView(view);
}

cGridSettings cGraphicList::GetGridSettings() const {
    return mGrid;
}

void cGraphicList::SetGridSettings(const cGridSettings& settings) {
    mGrid = settings;
    // A grid of no divisions has no step: the grid is then one step a unit.
    if (mGrid.divisions < 1)
        mGrid.divisions = 1;
}

void cGraphicList::EmptyHook() {}

WORD HasManySelected(const cGraphicList& list) {
    // The limit itself does not count as many: exactly kManySelected objects answer 0, one more
    // answers 1.
    return list.CountSelected() > kManySelected ? 1 : 0;
}

void GraphicListStartup() {
    static bool started = false;
    if (started)
        return;
    // Set before the registrations, so a call that comes back here while they run returns at once.
    started = true;
    // The factory gives the reader an empty list to call Read on when it meets this class id in a
    // stream.
    FileLayoutClass(kClassIdGraphicList, &MakeForReading<cGraphicList>);
    // The layout's default font.
    AcceptInLayouts(kClassIdRegisteredFont);
}
