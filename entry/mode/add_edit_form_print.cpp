// Printing add/edit mode's form view: the form for the record shown, or for
// every record of the set, each record's pages in turn.

#include "entry/access/edit_access_panorama.h"
#include "entry/entry_ids.h"
#include "entry/mode/add_edit_doc_mgr.h"
#include "entry/mode/record_cursor.h"

#include "engine/session/db_handle.h"
#include "engine/session/db_record_set.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"

#include <limits>

using namespace entry;

cVantorDoc* cAddEditDocMgr::BeginPrint(WORD everyRecord) {
    mPrintingEveryRecord = 0;
    if (!everyRecord) {
        // The page shows what the user typed, not only what is stored.
        if (cEditAccessPanorama* panorama = GetEditPanorama())
            if (panorama->StoreEditorText() != 0)
                return nullptr;
        return this;
    }
    // The other records are read through the cursor: the record shown is
    // stored first, so that nothing typed into it is lost.
    if (LeaveRecord() != 0)
        return nullptr;
    mPrintingEveryRecord = 1;
    mRememberedRecord = mCursor ? mCursor->GetPosition() : 0;
    if (mCursor)
        mCursor->GoTo(0);
    return this;
}

void cAddEditDocMgr::AddPrintChoices(std::vector<cString>& choices) {
    try {
        choices.push_back(AppResourceModule().LoadString(kStringEveryRecord));
    } catch (const cException& failure) {
        ReportException(failure);
    }
}

void cAddEditDocMgr::CountPages(DWORD& pages, const cRect& page) {
    pages = 0;
    if (GetTableView())
        return;
    cEditAccessDocument::CountPages(mPagesPerRecord, page);
    if (!mPrintingEveryRecord) {
        pages = mPagesPerRecord;
        return;
    }
    mPageInRecord = 1;
    if (!mRecordSet || !mCursor)
        return;
    try {
        // The set's own position starts on the first record, where the
        // cursor stands, so that stepping on reads each record in turn.
        mRecordSet->PrevRecord();
        mRecordSet->GotoRecord(0);
        mCursor->SetPosition(0);
    } catch (const cException& failure) {
        ReportException(failure);
        return;
    }
    // Counted wide: a long set of many-page records must not wrap round to
    // a few pages.
    const unsigned long long total =
        static_cast<unsigned long long>(mPagesPerRecord) * static_cast<DWORD>(GetRecordCount());
    pages = total > std::numeric_limits<DWORD>::max() ? std::numeric_limits<DWORD>::max()
                                                      : static_cast<DWORD>(total);
}

void cAddEditDocMgr::GetPageRect(DWORD page, const cRect& pageRect) {
    if (GetTableView())
        return;
    if (!mPrintingEveryRecord) {
        cEditAccessDocument::GetPageRect(page, pageRect);
        return;
    }
    if (mPagesPerRecord == 0)
        return;
    cEditAccessDocument::GetPageRect(mPageInRecord, pageRect);
    if (page % mPagesPerRecord != 0) {
        ++mPageInRecord;
        return;
    }
    // The record's last page: the next record's pages follow.
    if (mCursor && mCursor->Next() == kCursorDone)
        mPageInRecord = 1;
    else
        ++mPageInRecord;
}

void cAddEditDocMgr::EndPrint(WORD everyRecord) {
    if (!everyRecord || !mPrintingEveryRecord)
        return;
    mPrintingEveryRecord = 0;
    if (!mCursor)
        return;
    const WORD result = mCursor->GoTo(mRememberedRecord);
    // An empty new record was given up when printing began: the last record
    // stays current, and there is nothing to say.
    Moved(result == kCursorNoSuchRecord ? kCursorDone : result);
}
