/*
 * Owns the parts of a label layout and passes them to and from the stored item stream. WriteData
 * sends them out as separate objects; on reading, AttachObject receives one object at a time and
 * hands it to the part its class belongs to, or to the base class. OnLoaded then fits the layout
 * to the database, and Reset puts new default parts in place.
 */
#include "labels/label_task.h"

#include "print/page_setup_info.h"
#include "print/print_ids.h"
#include "print/print_info.h"
#include "print/printer_info.h"

#include "layout/layout_ids.h"
#include "layout/model/graphic_list.h"

#include "engine/session/db_item_data.h"
#include "engine/session/db_session.h"

cLabelTask::cLabelTask(cDbSession* session)
    : cDbRetrieveSortTask(session), mLabelSize(std::make_unique<cLabelSizeInfo>()),
      mPrintInfo(std::make_unique<cPrintInfo>()) {
    GetRecord().kind = kTaskLabel;
}

cLabelTask::~cLabelTask() = default;

void cLabelTask::SetLabelSize(std::unique_ptr<cLabelSizeInfo> size) {
    if (size)
        mLabelSize = std::move(size);
}

void cLabelTask::Reset() {
    // The old record is destroyed here, and the print information below likewise, so references
    // taken earlier from GetLabelSize or GetPrintInfo must not be used after a Reset.
    mLabelSize = std::make_unique<cLabelSizeInfo>();
    mLayout.Reset();
    mPrintInfo = std::make_unique<cPrintInfo>();
    cDbRetrieveSortTask::Reset();
}

bool cLabelTask::KeepsPartRead() {
    Reset();
    return false;
}

void cLabelTask::OnLoaded() {
    cDbRetrieveSortTask::OnLoaded();
    if (cDbSession* session = GetSession())
        if (cDbDatabase* database = session->GetDatabase())
            GetLayout().ReconcileFields(*database);
}

void cLabelTask::WriteData(cDbStoredItemStream& stream) {
    stream.WriteItem(*mLabelSize);
    mLayout.Write(stream);
    // Has to come before the printer and the page set-up are written, so that both are stored as
    // this call leaves them.
    mPrintInfo->TakePaperFromPrinter();
    if (const cPrinterInfo* printer = mPrintInfo->GetPrinterInfo())
        stream.WriteItem(*printer);
    stream.WriteItem(mPrintInfo->GetPageSetupInfo());
    cDbRetrieveSortTask::WriteData(stream);
}

void cLabelTask::AttachObject(WORD kind, std::unique_ptr<cPersistent> object) {
    switch (kind) {
    case kClassIdLabelSizeInfo:
        if (Take(object, mLabelSize))
            return;
        break;
    case kClassIdGraphicList:
        if (mLayout.Take(kind, object))
            return;
        break;
    case kClassIdPrinterInfo:
        // The cast is tested before the release, so an object of the wrong class is still owned by
        // object and goes on to the base class below. After the release the new unique_ptr is its
        // only owner.
        if (auto* printer = dynamic_cast<cPrinterInfo*>(object.get())) {
            object.release();
            mPrintInfo->SetPrinterInfo(std::unique_ptr<cPrinterInfo>(printer));
            return;
        }
        break;
    case kClassIdPageSetupInfo:
        if (auto* pageSetup = dynamic_cast<cPageSetupInfo*>(object.get())) {
            object.release();
            mPrintInfo->SetPageSetupInfo(std::unique_ptr<cPageSetupInfo>(pageSetup));
            return;
        }
        break;
    default:
        break;
    }
    cDbRetrieveSortTask::AttachObject(kind, std::move(object));
}
