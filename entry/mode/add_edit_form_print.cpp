// Printing add/edit mode's form view: the form for the record shown, or for
// every record of the set, each record's pages in turn.

#include "entry/entry_ids.h"
#include "entry/mode/add_edit_form_doc.h"
#include "entry/mode/add_edit_mode_doc.h"
#include "entry/mode/record_cursor.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"

#include "platform/ostrel/collection.h"
#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"

#include <limits>
#include <memory>

using namespace entry;

namespace {

// Print choice 0, the one choice offered, prints every record.
constexpr WORD kEveryRecordChoice = 0;

} // namespace

void cAddEditFormDoc::OnPrintDialog(cCollection& choices) {
    try {
        choices.Add(std::make_unique<cString>(AppResourceModule().LoadString(kStringEveryRecord)));
    } catch (const cException& failure) {
        ReportException(failure);
    }
}

cVantorDoc* cAddEditFormDoc::GetPrintDocument(WORD choice) {
    mRowsPerRecord = 0;
    mPrintRows = 0;
    // The form prints while it is the view shown; the table prints itself.
    cAddEditModeDoc& mode = GetOwnerDoc();
    if (mode.GetActiveView() != this)
        return nullptr;
    return mode.StartFormPrint(choice == kEveryRecordChoice ? 1 : 0) ? this : nullptr;
}

void cAddEditFormDoc::CountPages(const cRect& page, DWORD& columns, DWORD& rows) {
    cAddEditModeDoc& mode = GetOwnerDoc();
    cAddEditDocument::CountPages(page, columns, rows);
    mRowsPerRecord = rows;
    if (mode.GetPrintingFlag()) {
        // Counted wide: a long set of many-page records must not wrap round
        // to a few pages.
        const LONG records = mode.GetRecordCount();
        const unsigned long long total = static_cast<unsigned long long>(mRowsPerRecord) *
                                         static_cast<unsigned long long>(records > 0 ? records : 0);
        rows = total > std::numeric_limits<DWORD>::max() ? std::numeric_limits<DWORD>::max()
                                                         : static_cast<DWORD>(total);
    }
    if (columns == 0)
        rows = 0;
    mPrintRows = rows;
}

void cAddEditFormDoc::OnPrintStep(DWORD column, DWORD row, WORD& pastColumn, WORD& pastRow) {
    // The row within its record decides whether the form has that page.
    cAddEditDocument::OnPrintStep(column, 1, pastColumn, pastRow);
    if (row == 0 || row > mPrintRows)
        pastRow = 1;
}

void cAddEditFormDoc::PrintPage(const cRect& clip, DWORD column, DWORD row) {
    cAddEditModeDoc& mode = GetOwnerDoc();
    if (mRowsPerRecord == 0 || row == 0 || row > mPrintRows)
        return;
    if (!mode.GetPrintingFlag()) {
        cAddEditDocument::PrintPage(clip, column, row);
        return;
    }
    // The pages may be asked in any order (the preview steps back): the
    // row's record is gone to, not the next one stepped to.
    const DWORD record = (row - 1) / mRowsPerRecord;
    cRecordCursor* cursor = mode.GetCursor();
    if (!cursor || cursor->GoTo(static_cast<LONG>(record)) != kCursorDone)
        return;
    cAddEditDocument::PrintPage(clip, column, (row - 1) % mRowsPerRecord + 1);
}

void cAddEditFormDoc::OnPrintEnd(WORD, cVantorDoc*) {
    mRowsPerRecord = 0;
    mPrintRows = 0;
    GetOwnerDoc().EndFormPrint();
}
