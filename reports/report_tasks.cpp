/*
 * Stores and reloads the report tasks, the columnar kind adding a column list to what the
 * free-form base handles. Writing puts that list ahead of the base's data; on reading,
 * AttachObject takes it and OnLoaded frees the lists replaced meanwhile. Formulas stay in shown
 * form in memory and are in stored form only during a write.
 */
#include "reports/report_tasks.h"

#include "engine/session/db_database.h"
#include "engine/session/db_item_data.h"
#include "engine/session/db_session.h"

cFreeFormReportTask::cFreeFormReportTask(cDbSession* session)
    : cFreeFormReportTask(session, kTaskFreeFormReport) {}

cFreeFormReportTask::cFreeFormReportTask(cDbSession* session, WORD kind)
    : cLayoutTask<cDbTask>(session, kind) {}

cFreeFormReportTask::~cFreeFormReportTask() = default;

cColumnarReportTask::cColumnarReportTask(cDbSession* session)
    : cFreeFormReportTask(session, kTaskColumnarReport),
      mColumns(std::make_unique<cColumnarColumnList>()) {}

cColumnarReportTask::~cColumnarReportTask() = default;

BYTE cColumnarReportTask::GetAccessLevel() {
    BYTE level = cFreeFormReportTask::GetAccessLevel();
    cDbSession& session = *GetSession();
    for (std::size_t i = mColumns->Count(); i-- > 0;) {
        const cColumnarColumn& column = *mColumns->ColumnAt(i);
        // A negative field ID marks a derived column. Either answer is cut to its low byte before
        // it is ORed in.
        if (column.mFieldId < 0)
            level |= static_cast<BYTE>(session.Op1137(column.mFormula.Buffer()));
        else
            level |= static_cast<BYTE>(session.Op1160(static_cast<WORD>(column.mFieldId)));
    }
    return level;
}

void cColumnarReportTask::Reset() {
    cFreeFormReportTask::Reset();
    // Set after the base reset, so these values are the ones that remain.
    GetRecord().kind = kTaskColumnarReport;
    GetRecord().subkind = 0;
    mRetiredColumns.clear();
    mColumns = std::make_unique<cColumnarColumnList>();
}

void cColumnarReportTask::WriteData(cDbStoredItemStream& stream) {
    cDbSession& session = *GetSession();
    mColumns->FormulasToStored(session);
    try {
        if (GetRecord().kind == kTaskColumnarReport)
            stream.WriteObject(mColumns.get(), true);
        cFreeFormReportTask::WriteData(stream);
    } catch (...) {
        // The write's own failure is the one to report.
        try {
            mColumns->FormulasToDisplay(session);
        } catch (...) {
        }
        throw;
    }
    // Outside the try, so a failure here reaches the caller, unlike one after a failed write.
    mColumns->FormulasToDisplay(session);
}

void cColumnarReportTask::AttachObject(WORD kind, std::unique_ptr<cPersistent> object) {
    if (kind != kClassIdColumnarColumnList) {
        cFreeFormReportTask::AttachObject(kind, std::move(object));
        return;
    }
    // Until the release below, both pointers own the object, so nothing that can throw may come
    // between. After a failed cast, object is still the sole owner and can be passed on.
    std::unique_ptr<cColumnarColumnList> list(dynamic_cast<cColumnarColumnList*>(object.get()));
    if (!list) {
        cFreeFormReportTask::AttachObject(kind, std::move(object));
        return;
    }
    object.release();

    cDbSession& session = *GetSession();
    // Both steps work on the new list while mColumns holds the old one, so an exception here
    // leaves the task's columns in place.
    list->FormulasToDisplay(session);
    list->RemoveMissingFields(*session.GetDatabase());
    // A list given before goes only when the body has been read: the rest
    // of the body may still refer to its fonts.
    mRetiredColumns.push_back(std::move(mColumns));
    mColumns = std::move(list);
}

void cColumnarReportTask::OnLoaded() {
    mRetiredColumns.clear();
    cFreeFormReportTask::OnLoaded();
}

WORD cColumnarReportTask::ReadSpecification(const BYTE*) {
    return 1;
}
