#pragma once
// The layout collections: the stored layouts of the open database as the
// entries of an owner-drawn list, each a cLayoutItem drawing the layout's
// name beside a picture of its kind. cFormCollection lists the stored forms,
// cReportCollection the stored reports and labels. Besides the entries read
// from the database a collection holds those the program adds itself (not
// reloadable), above all the new entry at the top: a layout being made and
// not stored yet, drawn in italics.
//
// The collection owns its entries (an ordered collection); its list box (may be null) only shows
// them, in the collection's order, and is emptied without deleting them.

#include "engine/document/layout_list.h"

#include "shell/app/layout_list_pictures.h"

#include "platform/ostrel/ordered_collection.h"

#include <memory>

class cCellBitmap;
class cResourceModule;

// Entry text flags: a copy of the name; a copy in italics.
inline constexpr WORD kLayoutItemPlain = 0x0001;
inline constexpr WORD kLayoutItemNew = 0x0201;
// The pictures of the entries.
inline constexpr UINT kBitmapFormItem = 700;
inline constexpr UINT kBitmapReportItem = 710;

class cLayoutItem : public cLayoutListEntry {
public:
    cLayoutItem(const cCellBitmap* picture, WORD cell, const cString& name, WORD kind, WORD flags,
                WORD subKind, WORD reloadable, WORD extra);
    ~cLayoutItem() override;

    WORD GetKind() const override { return mKind; }
    WORD GetSubKind() const override { return mSubKind; }
    WORD GetNumberWord() const override { return 0; }
    WORD GetExtra() const { return mExtra; }
    WORD GetReloadable() const { return mReloadable; }
    WORD GetListIndex() const { return mListIndex; }
    void SetListIndex(WORD index) { mListIndex = index; }

    // By the names; of two equal names the larger kind and subkind first.
    int Compare(const cObject& other) const override;

private:
    WORD mExtra;
    WORD mKind;
    WORD mSubKind;
    WORD mReloadable;
    WORD mListIndex = 0;
};

class cFormItem : public cLayoutItem {
public:
    cFormItem(const cString& name, WORD flags, WORD reloadable, WORD extra);
    // The shared picture of the form entries, from bitmap 700 (once).
    static void CreateBitmap(const cResourceModule& resources);
    static void DeleteBitmap();
};

class cReportItem : public cLayoutItem {
public:
    cReportItem(const cString& name, WORD kind, WORD flags, WORD subKind, WORD reloadable,
                WORD extra);
    // The shared picture of the report entries, four cells from bitmap 710.
    static void CreateBitmap(const cResourceModule& resources);
    static void DeleteBitmap();
    // The cell of a kind: 22 0, 23 1, 21 2, 2001 3, else 0.
    static WORD ImageIndexForKind(WORD kind);
};

class cLayoutCollection : public cLayoutList {
public:
    cLayoutCollection(cDbSession* session, cListBox* listBox);
    // Empties the list box, then destroys the entries.
    ~cLayoutCollection() override;

    // Appends a reloadable entry per stored item of the collection's kinds.
    virtual void LoadStoredItems() = 0;
    // The entry at position 0 and line 0, with the new-entry mark set.
    virtual void InsertAtTop(std::unique_ptr<cLayoutItem> entry);

    // ---- cLayoutList ----------------------------------------------------------
    WORD Count() const override;
    cLayoutItem* At(WORD index) const override;
    WORD GetNewEntryMark() const override { return mNewEntry; }
    SHORT IndexOf(const cString& name, WORD kind, WORD subKind) const override;
    cLayoutItem* FindForm(const cString& name) const override;
    cLayoutItem* AddForm(const cString& name) override;
    void PurgeUnused() override;
    void RemoveUnused() override;
    cListBox* GetListBox() const override { return mListBox; }

    // A form entry of that name (in italics, not reloadable) at the top.
    cLayoutItem* AddNewForm(const cString& name) override;
    // A report entry of that kind (in italics, not reloadable) at the top.
    cLayoutItem* AddReport(const cString& name, WORD kind, WORD subKind);
    // Takes the new entry (position 0) away; only while the mark is set.
    void Clear() override;
    // The new entry while the mark is set, else null.
    cLayoutItem* First() const;
    cLayoutItem* FindItem(const cString& name, WORD kind, WORD subKind) const;
    // The first entry of that kind and subkind whose name equals `name` or,
    // with `extra` not 0, whose extra word equals it.
    cLayoutItem* FindLayoutEntry(const cString& name, WORD extra, WORD kind, WORD subKind) const;
    // By name, kind and subkind (the entries' order); the new entry, while
    // the mark is set, stays at the top.
    void Sort() override;
    // Appends, sorts and refills the list box.
    void AddSorted(std::unique_ptr<cLayoutItem> entry);
    // The list box's lines again, one per entry in order.
    void RefillListBox();

protected:
    cDbSession* GetSession() const { return mSession; }
    // Appends an entry per stored item of `kind` the user may see; a
    // failure is reported and what was appended stays.
    template <class Make> void LoadKind(WORD kind, Make make);

private:
    // Takes the entries out of the list box without deleting them.
    void EmptyListBox();

    cDbSession* mSession;
    cListBox* mListBox;
    WORD mNewEntry = 0;
    cOrderedCollection mEntries{cCollection::Ownership::Owns, 10};
};

class cFormCollection : public cLayoutCollection {
public:
    using cLayoutCollection::cLayoutCollection;
    ~cFormCollection() override;
    void LoadStoredItems() override;
};

class cReportCollection : public cLayoutCollection {
public:
    using cLayoutCollection::cLayoutCollection;
    ~cReportCollection() override;
    void LoadStoredItems() override;
};

// The layout model's maker of the lists, for the registry.
std::unique_ptr<cLayoutListServices> MakeLayoutListServices();
// The entries' shared pictures, which the application makes at start-up and
// deletes at its end, for the registry.
std::unique_ptr<cLayoutListPictures> MakeLayoutListPictures();
