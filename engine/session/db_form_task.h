#pragma once
// cDbFormTask: a form, the layout record entry shows for a database, stored
// as a task of kind 20. It owns the form's layout (an object of the layout
// model) and its table-view description (record entry's), writes both into
// its body as object records, takes them back when the body is read (the
// description by its class ID 0xF05E, the layout as any other object record)
// and brings them in line with the session's database after every load and
// save, through the services the layout model and record entry register.

#include "engine/session/db_task.h"

#include "foundation/persist/persistent.h"

#include "platform/win/wintypes.h"

#include <memory>

// The class ID of a table-view description.
inline constexpr WORD kClassIdTableViewInfoObject = 0xF05E;
// The status of a form the user may not store (right 5 missing).
inline constexpr WORD kStatusNoDesignRight = 0x7300;
inline constexpr WORD kRightDesignForms = 5;
// The lookup key of a database's default form: the oldest stored form.
inline constexpr DWORD kDefaultFormKey = 1;

class cDbFormTask : public cDbTask {
public:
    explicit cDbFormTask(cDbSession* session);
    ~cDbFormTask() override;

    BYTE GetAccessLevel() override { return 0; }
    // Deletes both objects, then empties the entry.
    void Reset() override;
    void OnLoaded() override;
    // Checks the layout's fields, makes a description when there is none and
    // brings it in line with the layout.
    void OnSaved() override;
    void WriteData(cDbStoredItemStream& stream) override;
    void AttachObject(WORD kind, std::unique_ptr<cPersistent> object) override;

    cPersistent* GetLayout() const { return mLayout.get(); }
    cPersistent* GetTableViewInfo() const { return mTableViewInfo.get(); }
    // Replaces the layout (the same one again changes nothing).
    void SetLayout(std::unique_ptr<cPersistent> layout);
    // Takes a layout its caller keeps owning elsewhere: the old one is let
    // go without being deleted, and the task will not delete the new one.
    void AttachLayout(cPersistent* layout);
    // Hands the layout over to the caller, the task holding none after it;
    // null when there is none or it is borrowed (AttachLayout), which the
    // task lets go.
    std::unique_ptr<cPersistent> TakeLayout();
    void SetTableViewInfo(std::unique_ptr<cPersistent> info);

    // 1 when the form's last load found its table layout damaged: the layout
    // was kept and the table layout made afresh from it. Cleared as it is
    // asked.
    WORD TakeTableViewDamage();

    // Stores the form under its own name (replacing, not held) when the user
    // has the design right, else kStatusNoDesignRight and nothing stored.
    WORD Save();

protected:
    // A body damaged after the layout, in the table layout: the form keeps
    // its layout and is given a table layout of its fields.
    bool KeepsPartRead() override;

private:
    std::unique_ptr<cPersistent> mLayout;
    // Set while the layout is the caller's (AttachLayout).
    bool mLayoutBorrowed = false;
    std::unique_ptr<cPersistent> mTableViewInfo;
    WORD mTableViewDamaged = 0;
};
