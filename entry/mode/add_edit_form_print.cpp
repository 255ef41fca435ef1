// Printing add/edit mode's form view: the form for the record shown, or for
// every record of the set, each record's pages in turn.

#include "entry/entry_ids.h"
#include "entry/mode/add_edit_form_doc.h"
#include "entry/mode/add_edit_mode_doc.h"
#include "entry/mode/record_cursor.h"

#include "engine/session/db_handle.h"
#include "engine/session/db_record_set.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"

#include <limits>

using namespace entry;

void cAddEditFormDoc::AddPrintChoices(std::vector<cString>& choices) {
    try {
        choices.push_back(AppResourceModule().LoadString(kStringEveryRecord));
    } catch (const cException& failure) {
        ReportException(failure);
    }
}

void cAddEditFormDoc::CountPages(DWORD& pages, const cRect& page) {
    cAddEditModeDoc& mode = GetOwnerDoc();
    pages = 0;
    DWORD perRecord = 0;
    cAddEditDocument::CountPages(perRecord, page);
    mode.SetPagesPerRecord(perRecord);
    if (!mode.GetPrintingFlag()) {
        pages = perRecord;
        return;
    }
    mPageInRecord = 1;
    cDbRecordSet* records = mode.GetRecordSet();
    cRecordCursor* cursor = mode.GetCursor();
    if (!records || !cursor)
        return;
    try {
        // The set's own position starts on the first record, where the
        // cursor stands, so that stepping on reads each record in turn.
        records->PrevRecord();
        records->GotoRecord(0);
        cursor->SetPosition(0);
    } catch (const cException& failure) {
        ReportException(failure);
        return;
    }
    // Counted wide: a long set of many-page records must not wrap round to
    // a few pages.
    const unsigned long long total =
        static_cast<unsigned long long>(perRecord) * static_cast<DWORD>(mode.GetRecordCount());
    pages = total > std::numeric_limits<DWORD>::max() ? std::numeric_limits<DWORD>::max()
                                                      : static_cast<DWORD>(total);
}

void cAddEditFormDoc::GetPageRect(DWORD page, const cRect& pageRect) {
    cAddEditModeDoc& mode = GetOwnerDoc();
    if (!mode.GetPrintingFlag()) {
        cAddEditDocument::GetPageRect(page, pageRect);
        return;
    }
    const DWORD perRecord = mode.GetPagesPerRecord();
    if (perRecord == 0)
        return;
    cAddEditDocument::GetPageRect(mPageInRecord, pageRect);
    if (page % perRecord != 0) {
        ++mPageInRecord;
        return;
    }
    // The record's last page: the next record's pages follow.
    cRecordCursor* cursor = mode.GetCursor();
    if (cursor && cursor->Next() == kCursorDone)
        mPageInRecord = 1;
    else
        ++mPageInRecord;
}
