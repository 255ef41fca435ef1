#pragma once
// cTableEditDialog (template 31260): the database's five-column table of
// texts in a grid (cTableEditGrid in area 10), edited in place, with rows
// inserted before the current one (100), the current one deleted (101) and
// rows appended (102); the table always keeps one row. OK hands the whole
// table to the engine (a refusal is reported and the dialog stays open);
// Cancel leaves the engine's table as it was.

#include "structure/pages/field_page.h"

#include <memory>

class cTableEditGrid;
class cTableRowList;

class cTableEditDialog : public cStructureDialog {
public:
    cTableEditDialog(cObject* owner, cStructureFieldList& fields);
    ~cTableEditDialog() override;

    // Reads the table, runs the dialog and, on OK, stores the table;
    // answers 1. The engine's refusal to read the table is thrown.
    WORD Run();

    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    // OK: the cell being edited kept, the table stored; 0 keeps the dialog
    // open after a refusal.
    WORD Validate() override;

    // The grid while the dialog runs, else null; the rows from the run on.
    cTableEditGrid* GetGrid() const { return mGrid; }
    cTableRowList* GetRows() const { return mRows.get(); }

private:
    void InsertRow(std::size_t index);
    void DeleteCurrentRow();

    std::unique_ptr<cTableRowList> mRows;
    cTableEditGrid* mGrid = nullptr; // a child of the dialog's window
};
