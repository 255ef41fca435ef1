#pragma once
// What the mode documents and the chooser dialogs need of a list of stored
// layouts (the forms of the open database, its reports and labels): its
// entries, each a row of an owner-drawn list that draws itself with its
// name and a picture of its kind, and the upkeep of the list against the
// database's stored items. The layout model makes the lists (its layout
// collections) and registers the maker with the application's registry;
// the database document asks it for the form list.

#include "controls/lists/owner_draw_object.h"

#include "platform/ostrel/string.h"
#include "platform/win/wintypes.h"

#include <memory>

class cDbSession;
class cListBox;

// Stored-item kinds of the layouts listed.
inline constexpr WORD kLayoutKindForm = 20;
inline constexpr WORD kLayoutKindLabel = 21;
inline constexpr WORD kLayoutKindFreeForm = 22;
inline constexpr WORD kLayoutKindColumnar = 23;
inline constexpr WORD kLayoutKindColumnSpec = 2001;

class cLayoutListEntry : public cOwnerDrawIconStrObject {
public:
    using cOwnerDrawIconStrObject::cOwnerDrawIconStrObject;
    ~cLayoutListEntry() override;
    // The stored-item kind and subkind of the layout.
    virtual WORD GetKind() const = 0;
    virtual WORD GetSubKind() const = 0;
    // The high word of the layout's lookup key (0: looked up by name).
    virtual WORD GetNumberWord() const = 0;
};

class cLayoutList {
public:
    virtual ~cLayoutList();
    virtual WORD Count() const = 0;
    // The entry at `index`, or null past the end.
    virtual cLayoutListEntry* At(WORD index) const = 0;
    // Nonzero while position 0 holds the entry of a layout not stored yet.
    virtual WORD GetNewEntryMark() const = 0;
    // The position of the first entry of that name, kind and subkind, or -1.
    virtual SHORT IndexOf(const cString& name, WORD kind, WORD subKind) const = 0;
    // The form entry of that name, or null.
    virtual cLayoutListEntry* FindForm(const cString& name) const = 0;
    // A form entry of that name added in name order; null when none could
    // be made.
    virtual cLayoutListEntry* AddForm(const cString& name) = 0;
    // The list read again from the database, keeping the entries the
    // program added itself.
    virtual void PurgeUnused() = 0;
    // The entries the program added itself taken out.
    virtual void RemoveUnused() = 0;
    // An entry for a form not stored yet put at the top.
    virtual cLayoutListEntry* AddNewForm(const cString& name) = 0;
    // The entry at the top taken out, so the next rebuild reads the list
    // from the database.
    virtual void Clear() = 0;
    // The entries in order (a layout not stored yet kept at the top), and
    // the list box filled again in that order.
    virtual void Sort() = 0;
    // The list box that shows the list (may be null), not owned.
    virtual cListBox* GetListBox() const = 0;
};

class cLayoutListServices {
public:
    virtual ~cLayoutListServices();
    // A new, empty list of the session's stored forms shown in `listBox`
    // (may be null).
    virtual std::unique_ptr<cLayoutList> MakeFormList(cDbSession& session, cListBox* listBox) = 0;
    // A form entry of that name with its own copy of it, marked in use;
    // throws the class library's exception when it cannot be made.
    virtual std::unique_ptr<cLayoutListEntry> MakeFormEntry(const cString& name) = 0;
    // The same for the stored reports and labels.
    virtual std::unique_ptr<cLayoutList> MakeReportList(cDbSession& session, cListBox* listBox) = 0;
};

// The maker the program registered, or null.
cLayoutListServices* LayoutListServices();
