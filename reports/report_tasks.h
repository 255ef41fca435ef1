#pragma once
// The stored report tasks: a free-form report (kind 22), holding its layout
// (empty in a new task) and writing it into its body, and a columnar report
// (kind 23), which writes its column list before the layout. Their report
// structure and print information, and the reading of the columns a stored
// text definition holds, are not here yet: ReadSpecification answers that
// it read nothing.

#include "reports/columnar/columnar_column.h"

#include "layout/task_layout.h"

#include "engine/session/db_task.h"

#include <memory>
#include <vector>

inline constexpr WORD kTaskFreeFormReport = 22;
inline constexpr WORD kTaskColumnarReport = 23;

class cFreeFormReportTask : public cLayoutTask<cDbTask> {
public:
    explicit cFreeFormReportTask(cDbSession* session);
    ~cFreeFormReportTask() override;

protected:
    cFreeFormReportTask(cDbSession* session, WORD kind);
};

class cColumnarReportTask : public cFreeFormReportTask {
public:
    // Kind 23 with an empty column list.
    explicit cColumnarReportTask(cDbSession* session);
    ~cColumnarReportTask() override;

    cColumnarColumnList& GetColumns() const { return *mColumns; }

    // The free-form part's access level, ORed with every column's: a
    // derived column's formula's (engine operation 1137), a field's
    // (1160).
    BYTE GetAccessLevel() override;
    // The free-form part's reset; then kind 23, subkind 0, an empty list.
    void Reset() override;
    // The column list (its formulas in their stored form), then the
    // free-form part. The formulas are in their shown form again afterwards,
    // also when writing fails.
    void WriteData(cDbStoredItemStream& stream) override;
    // Takes a column list, its formulas brought into their shown form and
    // the columns of fields the database no longer has dropped; a later one
    // replaces it. Passes anything else to the free-form part.
    void AttachObject(WORD kind, std::unique_ptr<cPersistent> object) override;
    // Lets go of the lists the body replaced, then the free-form part's.
    void OnLoaded() override;

    // Reads the columns one 58-byte entry of the kind-3 list holds into the
    // task's columns: 0 when read, 1 when not. The columns are
    // not built yet, so nothing is read: 1.
    WORD ReadSpecification(const BYTE* entry);

private:
    std::unique_ptr<cColumnarColumnList> mColumns;
    // Lists a body being read replaced, kept until it has been read.
    std::vector<std::unique_ptr<cColumnarColumnList>> mRetiredColumns;
};
