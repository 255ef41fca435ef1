#pragma once
// cLabelTask: a mailing-label layout as the database keeps it, a stored task
// of kind 21 with search criteria and a sort order. It owns the layout of
// one label, the label geometry with its print order and copies
// (cLabelSizeInfo) and the print information (printer and page set-up);
// none of them is ever missing between calls. Its body holds, as object
// records in this order: the label-size record (0xE890), the layout
// (0xFBB3), the printer (0xD11F, left out when there is none), the page
// set-up (0xD120), then the search criteria and the sort order. Read back,
// each record is taken by its class, whatever order the records come in;
// a body the stream refuses keeps nothing.

#include "labels/label_size_info.h"

#include "layout/task_layout.h"

#include "engine/session/db_task.h"

#include <memory>

class cGraphicList;
class cPrintInfo;

inline constexpr WORD kTaskLabel = 21;

class cLabelTask : public cDbRetrieveSortTask {
public:
    // A 4 by 2 inch label, an empty layout and the default print information.
    explicit cLabelTask(cDbSession* session);
    ~cLabelTask() override;

    cLabelSizeInfo& GetLabelSize() const { return *mLabelSize; }
    cGraphicList& GetLayout() const { return mLayout.Get(); }
    cPrintInfo& GetPrintInfo() const { return *mPrintInfo; }
    // Null is refused (the record is always there).
    void SetLabelSize(std::unique_ptr<cLabelSizeInfo> size);

    // Everything afresh with its defaults, the entry emptied.
    void Reset() override;
    // Brings the layout's field objects in line with the session's database.
    void OnLoaded() override;
    // The print information takes the printer's paper first.
    void WriteData(cDbStoredItemStream& stream) override;
    void AttachObject(WORD kind, std::unique_ptr<cPersistent> object) override;

protected:
    // A body the stream refused part-way: what was taken of it is dropped,
    // the task is new again and the entry refused.
    bool KeepsPartRead() override;

private:
    std::unique_ptr<cLabelSizeInfo> mLabelSize;
    cTaskLayout mLayout;
    std::unique_ptr<cPrintInfo> mPrintInfo;
};
