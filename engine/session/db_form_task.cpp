/*
 * Holds a form's layout and table-view description as two objects beside the task's record and
 * moves them in and out of the stored body. AttachObject sorts incoming objects by kind, and
 * OnLoaded runs the same step as a save: a field check, a description if none exists, and a sync
 * with the layout's field ids. A borrowed layout sits in the same unique_ptr as an owned one, so
 * mLayoutBorrowed must be consulted before that pointer is deleted or handed out.
 */
#include "engine/session/db_form_task.h"

#include "engine/session/db_item_data.h"
#include "engine/session/db_session.h"
#include "engine/session/form_services.h"

#include "shell/app/vantor_app.h"

#include "platform/dbeng/dbeng.h"

#include <string>
#include <vector>

cFormLayoutServices* FormLayoutServices() {
    cVantorApp* app = cVantorApp::Current();
    return app ? app->GetRegistry().GetService<cFormLayoutServices>() : nullptr;
}

cTableViewServices* TableViewServices() {
    cVantorApp* app = cVantorApp::Current();
    return app ? app->GetRegistry().GetService<cTableViewServices>() : nullptr;
}

cDbFormTask::cDbFormTask(cDbSession* session) : cDbTask(session) {
    GetRecord().kind = kTaskForm;
}

cDbFormTask::~cDbFormTask() {
    // A borrowed layout has to leave the unique_ptr before the members are destroyed, or the
    // caller's object would be deleted with the task.
    if (mLayoutBorrowed)
        mLayout.release();
}

void cDbFormTask::SetLayout(std::unique_ptr<cPersistent> layout) {
    // Two unique_ptrs would own one object here; releasing the argument leaves the member as the
    // only holder.
    if (layout.get() == mLayout.get()) {
        layout.release();
        return;
    }
    if (mLayoutBorrowed)
        mLayout.release();
    mLayout = std::move(layout);
    mLayoutBorrowed = false;
}

void cDbFormTask::AttachLayout(cPersistent* layout) {
    mLayout.release();
    mLayout.reset(layout);
    mLayoutBorrowed = true;
}

std::unique_ptr<cPersistent> cDbFormTask::TakeLayout() {
    if (mLayoutBorrowed) {
        mLayout.release();
        mLayoutBorrowed = false;
        return nullptr;
    }
    return std::move(mLayout);
}

void cDbFormTask::SetTableViewInfo(std::unique_ptr<cPersistent> info) {
    if (info.get() == mTableViewInfo.get()) {
        info.release();
        return;
    }
    mTableViewInfo = std::move(info);
}

void cDbFormTask::Reset() {
    // SetLayout is used rather than a plain reset because it lets a borrowed layout go undeleted.
    SetLayout(nullptr);
    mTableViewInfo.reset();
    mTableViewDamaged = 0;
    cDbTask::Reset();
}

bool cDbFormTask::KeepsPartRead() {
    // Damage before the layout was whole, or after the table layout was,
    // is no table layout's: the form is refused.
    if (!mLayout || mTableViewInfo)
        return false;
    mTableViewDamaged = 1;
    return true;
}

WORD cDbFormTask::TakeTableViewDamage() {
    const WORD damaged = mTableViewDamaged;
    mTableViewDamaged = 0;
    return damaged;
}

void cDbFormTask::OnLoaded() {
    OnSaved();
}

void cDbFormTask::OnSaved() {
    cDbSession* session = GetSession();
    if (!session)
        return;
    cFormLayoutServices* layouts = FormLayoutServices();
    if (mLayout && layouts)
        layouts->CheckFields(*mLayout, *session);
    cTableViewServices* tables = TableViewServices();
    if (!tables)
        return;
    if (!mTableViewInfo)
        mTableViewInfo = tables->NewTableViewInfo();
    if (mTableViewInfo) {
        // Without a layout or its services the id list is empty, and the sync still runs with it.
        const std::vector<WORD> ids =
            mLayout && layouts ? layouts->FieldIds(*mLayout) : std::vector<WORD>();
        tables->SyncWithLayout(*mTableViewInfo, *session, ids);
    }
}

void cDbFormTask::WriteData(cDbStoredItemStream& stream) {
    // The layout goes first. KeepsPartRead relies on this order when it takes a present layout and
    // a missing description to mean damage past the layout.
    if (mLayout)
        stream.WriteObject(mLayout.get(), true);
    if (mTableViewInfo)
        stream.WriteObject(mTableViewInfo.get(), true);
    cDbTask::WriteData(stream);
}

void cDbFormTask::AttachObject(WORD kind, std::unique_ptr<cPersistent> object) {
    // This test must come first: 0xF05E is itself above 0x8000 and would otherwise replace the
    // layout.
    if (kind == kClassIdTableViewInfoObject)
        SetTableViewInfo(std::move(object));
    else if (kind >= 0x8000)
        SetLayout(std::move(object));
    else
        cDbTask::AttachObject(kind, std::move(object));
}

WORD cDbFormTask::Save() {
    const WORD right = DbCheckRight(GetSessionNumber(), kRightDesignForms, 0);
    if (GetSession())
        GetSession()->ThrowIfFailed();
    if (right != 0)
        return kStatusNoDesignRight;
    const std::string name(GetRecord().name);
    return StoreEntry(name.c_str(), 1, 0);
}
