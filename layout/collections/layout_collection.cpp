/*
 * Keeps the lists of stored forms and reports that the user picks from, and mirrors each in an
 * optional list box. A collection owns its entries and the box is given plain pointers to them, so
 * the box has to be emptied before entries go. Names are read through the session, one layout kind
 * at a time, and a flag on each entry says whether a reload may drop it and read it again. An
 * entry just begun by the user stands at place 0, marked by mNewEntry, and sorting leaves it
 * there. The pictures are shared and have to be created before the entries that show them.
 */
#include "layout/collections/layout_collection.h"

#include "engine/session/db_session.h"

#include "foundation/core/error_reporter.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/cell_bitmap.h"
#include "platform/ostrel/visual/list_box.h"

#include <vector>

namespace {

// One picture serves all form entries. It stays null until CreateBitmap succeeds, and entries take
// whatever pointer is there when they are made.
std::unique_ptr<cCellBitmap>& FormPicture() {
    static std::unique_ptr<cCellBitmap> picture;
    return picture;
}

std::unique_ptr<cCellBitmap>& ReportPicture() {
    static std::unique_ptr<cCellBitmap> picture;
    return picture;
}

// A second call keeps the existing picture, so pointers already handed to entries stay valid. If
// loading fails the holder stays null, and a later call may try again.
void CreatePicture(std::unique_ptr<cCellBitmap>& picture, const cResourceModule& resources, UINT id,
                   WORD cells) {
    if (picture)
        return;
    try {
        picture = std::make_unique<cCellBitmap>(resources, id, cells, 1);
    } catch (const cException& e) {
        // The entries are drawn without a picture.
        ReportException(e);
    }
}

// Runs `step`; a failure of the class library's family is reported and
// answered false.
template <class Step> bool Reported(Step step) {
    // Only cException is held back here; any other exception passes through to the caller.
    try {
        step();
        return true;
    } catch (const cException& e) {
        ReportException(e);
        return false;
    }
}

} // namespace

// ---- entries ------------------------------------------------------------------------

cLayoutItem::cLayoutItem(const cCellBitmap* picture, WORD cell, const cString& name, WORD kind,
                         WORD flags, WORD subKind, WORD reloadable, WORD extra)
    : cLayoutListEntry(name, picture, cell, flags), mExtra(extra), mKind(kind), mSubKind(subKind),
      mReloadable(reloadable) {}

cLayoutItem::~cLayoutItem() = default;

// Orders by name first and uses the kinds only to separate entries of the same name. An object
// that is not a cLayoutItem is left to the base class.
int cLayoutItem::Compare(const cObject& other) const {
    const auto* b = dynamic_cast<const cLayoutItem*>(&other);
    if (!b)
        return cLayoutListEntry::Compare(other);
    const int byName = GetText().CompareText(b->GetText(), 0);
    if (byName != 0)
        return byName;
    // The difference is taken from the other entry's side, so among equal names the higher kind
    // comes first: kind 2 against kind 5 gives 3, which puts the 2 behind.
    return (int{b->mKind} - int{mKind}) + (int{b->mSubKind} - int{mSubKind});
}

// The picture pointer is read at this moment, so an entry made before CreateBitmap stays without a
// picture even if one is loaded later.
cFormItem::cFormItem(const cString& name, WORD flags, WORD reloadable, WORD extra)
    : cLayoutItem(FormPicture().get(), 0, name, kLayoutKindForm, flags, 0, reloadable, extra) {}

void cFormItem::CreateBitmap(const cResourceModule& resources) {
    CreatePicture(FormPicture(), resources, kBitmapFormItem, 1);
}

// Entries keep plain pointers to the picture, so those still on show must be gone before it is
// deleted.
void cFormItem::DeleteBitmap() {
    FormPicture().reset();
}

cReportItem::cReportItem(const cString& name, WORD kind, WORD flags, WORD subKind, WORD reloadable,
                         WORD extra)
    : cLayoutItem(ReportPicture().get(), ImageIndexForKind(kind), name, kind, flags, subKind,
                  reloadable, extra) {}

void cReportItem::CreateBitmap(const cResourceModule& resources) {
    // The four cells have to agree with ImageIndexForKind, which answers 0 to 3.
    CreatePicture(ReportPicture(), resources, kBitmapReportItem, 4);
}

void cReportItem::DeleteBitmap() {
    ReportPicture().reset();
}

WORD cReportItem::ImageIndexForKind(WORD kind) {
    switch (kind) {
    case kLayoutKindColumnar:
        return 1;
    case kLayoutKindLabel:
        return 2;
    case kLayoutKindColumnSpec:
        return 3;
    // Free-form reports have no case of their own and take the first cell, as does any unknown
    // kind.
    default:
        return 0;
    }
}

// ---- the collection ---------------------------------------------------------------

cLayoutCollection::cLayoutCollection(cDbSession* session, cListBox* listBox)
    : mSession(session), mListBox(listBox) {}

cLayoutCollection::~cLayoutCollection() {
    // Runs before the members are destroyed, while the entries the box points to still exist. The
    // list box therefore has to outlive the collection.
    EmptyListBox();
}

void cLayoutCollection::EmptyListBox() {
    if (mListBox)
        mListBox->Clear();
}

WORD cLayoutCollection::Count() const {
    return static_cast<WORD>(mEntries.Count());
}

cLayoutItem* cLayoutCollection::At(WORD index) const {
    // Null stands both for an index past the end and for an object that is not a cLayoutItem, so
    // callers that walk the entries have to check each one.
    return index < mEntries.Count() ? dynamic_cast<cLayoutItem*>(mEntries.At(index)) : nullptr;
}

// Takes ownership and makes the entry the marked one at the front. The collection is not sorted,
// so the place holds until the entry is cleared or a reload puts it back there.
void cLayoutCollection::InsertAtTop(std::unique_ptr<cLayoutItem> entry) {
    cLayoutItem* item = entry.get();
    item->SetListIndex(0);
    mEntries.InsertAt(0, entry.release());
    if (mListBox)
        mListBox->InsertItem(0, item);
    mNewEntry = 1;
}

// Needs name, kind and subkind to match and answers -1 if nothing does. Unlike FindLayoutEntry it
// takes no account of the extra value.
SHORT cLayoutCollection::IndexOf(const cString& name, WORD kind, WORD subKind) const {
    for (WORD i = 0; i < Count(); ++i) {
        const cLayoutItem* item = At(i);
        if (item && item->GetText() == name && item->GetKind() == kind &&
            item->GetSubKind() == subKind)
            return static_cast<SHORT>(i);
    }
    return -1;
}

cLayoutItem* cLayoutCollection::FindLayoutEntry(const cString& name, WORD extra, WORD kind,
                                                WORD subKind) const {
    for (WORD i = 0; i < Count(); ++i) {
        cLayoutItem* item = At(i);
        if (!item || item->GetKind() != kind || item->GetSubKind() != subKind)
            continue;
        // Either the name or the extra value is enough, and the first match in list order wins. An
        // extra of 0 means none was given; without that test it would match the many entries that
        // carry 0.
        if (item->GetText() == name || (extra != 0 && item->GetExtra() == extra))
            return item;
    }
    return nullptr;
}

cLayoutItem* cLayoutCollection::FindForm(const cString& name) const {
    return FindLayoutEntry(name, 0, kLayoutKindForm, 0);
}

cLayoutItem* cLayoutCollection::FindItem(const cString& name, WORD kind, WORD subKind) const {
    return FindLayoutEntry(name, 0, kind, subKind);
}

cLayoutItem* cLayoutCollection::First() const {
    // Answers the entry the user has just begun, not simply whatever comes first: without the mark
    // the result is null.
    return mNewEntry ? At(0) : nullptr;
}

void cLayoutCollection::Sort() {
    // The new entry is marked by its place: it stays in front of the sorted
    // rest, or Clear would take out another entry.
    std::unique_ptr<cObject> top;
    if (mNewEntry && !mEntries.IsEmpty())
        top = mEntries.Detach(0);
    mEntries.Sort();
    if (top)
        mEntries.InsertAt(0, top.release());
    // Sorting changes the places, so the list indexes kept in the entries and the rows of the box
    // are made again from the new order.
    RefillListBox();
}

void cLayoutCollection::AddSorted(std::unique_ptr<cLayoutItem> entry) {
    mEntries.Add(entry.release());
    Sort();
}

// Adds a form as already stored: it is marked reloadable, so PurgeUnused drops it and reads it
// from the session again. The pointer returned stays owned by the collection.
cLayoutItem* cLayoutCollection::AddForm(const cString& name) {
    cLayoutItem* made = nullptr;
    Reported([&] {
        auto entry = std::make_unique<cFormItem>(name, kLayoutItemPlain, 1, 0);
        made = entry.get();
        AddSorted(std::move(entry));
    });
    return made;
}

// A new form is not reloadable, since the session can't yet supply it, and goes to the front
// instead of its sorted place.
cLayoutItem* cLayoutCollection::AddNewForm(const cString& name) {
    cLayoutItem* made = nullptr;
    Reported([&] {
        auto entry = std::make_unique<cFormItem>(name, kLayoutItemNew, 0, 0);
        made = entry.get();
        InsertAtTop(std::move(entry));
    });
    return made;
}

// The report's counterpart of AddNewForm: marked new, not reloadable and placed at the front.
cLayoutItem* cLayoutCollection::AddReport(const cString& name, WORD kind, WORD subKind) {
    cLayoutItem* made = nullptr;
    Reported([&] {
        auto entry = std::make_unique<cReportItem>(name, kind, kLayoutItemNew, subKind, 0, 0);
        made = entry.get();
        InsertAtTop(std::move(entry));
    });
    return made;
}

// Takes out the entry at place 0 and no other, from the box and the collection alike. The row goes
// first, while the entry it points to still exists.
void cLayoutCollection::Clear() {
    if (mEntries.IsEmpty())
        return;
    if (mListBox && mListBox->GetCount() > 0)
        mListBox->DeleteString(0);
    mEntries.DeleteAt(0);
    mNewEntry = 0;
}

// Reads the stored names afresh. Entries marked reloadable are dropped and loaded again, while the
// new entry and those not reloadable are carried over.
void cLayoutCollection::PurgeUnused() {
    // The box must let go of its rows before DeleteAll destroys the entries behind them.
    EmptyListBox();
    std::unique_ptr<cObject> top;
    // The new entry is set aside first, so neither the search for survivors nor DeleteAll touches
    // it.
    if (mNewEntry && !mEntries.IsEmpty())
        top = mEntries.Detach(0);
    // The entries the program added itself survive, in their order.
    std::vector<std::unique_ptr<cObject>> kept;
    // Walks from the back because Detach closes the gap: only places already visited shift.
    // Testing before the decrement also lets an empty collection end at once without the unsigned
    // index wrapping.
    for (std::size_t i = mEntries.Count(); i-- > 0;) {
        const auto* item = dynamic_cast<const cLayoutItem*>(mEntries.At(i));
        if (item && item->GetReloadable() == 0)
            kept.push_back(mEntries.Detach(i));
    }
    mEntries.DeleteAll();
    for (auto& entry : kept)
        mEntries.Add(std::move(entry));
    LoadStoredItems();
    // Has to be back at place 0 before Sort, which takes whatever stands there for the new entry
    // while mNewEntry is set.
    if (top)
        mEntries.InsertAt(0, top.release());
    Sort();
}

// The opposite choice to PurgeUnused: entries that can't be reloaded are deleted, a new one at the
// front included, and those from the session stay.
void cLayoutCollection::RemoveUnused() {
    for (std::size_t i = mEntries.Count(); i-- > 0;) {
        const auto* item = dynamic_cast<const cLayoutItem*>(mEntries.At(i));
        if (!item || item->GetReloadable() != 0)
            continue;
        // The row is removed by the index kept in the entry, and only if the box has that many
        // rows.
        if (mListBox && item->GetListIndex() < mListBox->GetCount())
            mListBox->DeleteString(item->GetListIndex());
        mEntries.DeleteAt(i);
    }
    // An entry begun by the user is not reloadable and so has just been deleted; the mark must not
    // pass to the stored entry that now stands first.
    mNewEntry = 0;
}

void cLayoutCollection::RefillListBox() {
    EmptyListBox();
    for (WORD i = 0; i < Count(); ++i) {
        cLayoutItem* item = At(i);
        if (!item)
            continue;
        // Keeps the entry's own record of its row in step with its place; RemoveUnused relies on
        // it to find the row.
        item->SetListIndex(i);
        if (mListBox)
            mListBox->AddItem(item);
    }
    if (mListBox)
        mListBox->Invalidate();
}

// Adds one entry for each stored name of a kind, made by `make`. Nothing is sorted or shown here:
// that is left to the Sort that follows a load. Without a session there is nothing to read.
template <class Make> void cLayoutCollection::LoadKind(WORD kind, Make make) {
    if (!mSession)
        return;
    // Two guards are nested: the outer one reports a listing that fails as a whole, the inner one
    // a single entry that can't be made, so the remaining names are still added.
    Reported([&] {
        std::unique_ptr<cOrderedCollection> names = mSession->ListStoredItems(kind, 0);
        for (std::size_t i = 0; names && i < names->Count(); ++i)
            if (const auto* name = dynamic_cast<const cString*>(names->At(i)))
                Reported([&] { mEntries.Add(make(*name).release()); });
    });
}

cFormCollection::~cFormCollection() = default;

void cFormCollection::LoadStoredItems() {
    LoadKind(kLayoutKindForm, [](const cString& name) {
        return std::make_unique<cFormItem>(name, kLayoutItemPlain, 1, 0);
    });
}

cReportCollection::~cReportCollection() = default;

void cReportCollection::LoadStoredItems() {
    // Each kind is listed and guarded by its own LoadKind call, so a failure in one doesn't keep
    // the others from loading.
    for (WORD kind :
         {kLayoutKindFreeForm, kLayoutKindColumnar, kLayoutKindLabel, kLayoutKindColumnSpec})
        LoadKind(kind, [kind](const cString& name) {
            return std::make_unique<cReportItem>(name, kind, kLayoutItemPlain, 0, 1, 0);
        });
}

// ---- the maker ----------------------------------------------------------------------

namespace {

// Hands out the collections and entries through the cLayoutListServices interface, so callers need
// not know the classes of this unit. It holds no state, and what it makes belongs to the caller.
class cLayoutCollections : public cLayoutListServices {
public:
    std::unique_ptr<cLayoutList> MakeFormList(cDbSession& session, cListBox* listBox) override {
        return std::make_unique<cFormCollection>(&session, listBox);
    }
    // Makes an entry that is in no collection, with the same flags as one loaded from the session.
    std::unique_ptr<cLayoutListEntry> MakeFormEntry(const cString& name) override {
        return std::make_unique<cFormItem>(name, kLayoutItemPlain, 1, 0);
    }
    std::unique_ptr<cLayoutList> MakeReportList(cDbSession& session, cListBox* listBox) override {
        return std::make_unique<cReportCollection>(&session, listBox);
    }
};

// Creates and deletes the form and report pictures together. Creation has to come before any list
// is filled, deletion after the entries using the pictures are gone.
class cLayoutItemPictures : public cLayoutListPictures {
public:
    void CreatePictures(const cResourceModule& resources) override {
        cFormItem::CreateBitmap(resources);
        cReportItem::CreateBitmap(resources);
    }
    void DeletePictures() override {
        cFormItem::DeleteBitmap();
        cReportItem::DeleteBitmap();
    }
};

} // namespace

std::unique_ptr<cLayoutListServices> MakeLayoutListServices() {
    return std::make_unique<cLayoutCollections>();
}

std::unique_ptr<cLayoutListPictures> MakeLayoutListPictures() {
    return std::make_unique<cLayoutItemPictures>();
}
