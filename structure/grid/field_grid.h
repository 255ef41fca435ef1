#pragma once
// cStructureFieldGrid: the structure editor's grid, one row per field of
// the field list in its order and a column per attribute (0 name, 1 type,
// 2 format, 3 check, 4 choice, 5 value, 6 free text, 7 program, 8 pattern).
// Cells are never edited in place: activating a cell opens its column's
// page for the row's field, and a page closed with OK writes the whole
// attribute to the engine at once. A store that fails re-reads the column
// from the engine, so the grid shows what is stored.
//
// Each column is served by a column object; a column whose right the user
// lacks gets a locked one, which shows group 229's text 10 and answers an
// edit with a warning.

#include "structure/fields/field_list.h"

#include "entry/grid/table_view.h"

#include "platform/ostrel/string.h"

#include <array>
#include <memory>
#include <vector>

class cObject;
class cDbAppSession;
class cStructureFieldList;

class cFieldColumn {
public:
    cFieldColumn(cObject* owner, cStructureFieldList& fields) : mOwner(owner), mFields(fields) {}
    virtual ~cFieldColumn() = default;

    virtual cString GetText(WORD fieldId) = 0;
    // Opens the column's page for the field; 1 when it closed with OK.
    virtual WORD Edit(WORD fieldId) = 0;
    // The other columns that show what this column's page changes.
    virtual std::vector<WORD> GetDependentColumns() const { return {}; }
    // The attribute of every field read again from the engine.
    virtual void Reload() = 0;
    // Writes the attribute when an edit was confirmed; 0 when written.
    WORD Store(cStoreStatus& status);
    WORD IsChanged() const { return mChanged; }
    void MarkChanged(WORD changed) { mChanged = changed; }

protected:
    virtual WORD StoreAttribute(cStoreStatus& status) = 0;
    cObject* mOwner;
    cStructureFieldList& mFields;

private:
    WORD mChanged = 0;
};

class cStructureFieldGrid : public cTableView {
    OSTREL_DECLARE_CLASS()
public:
    // A grid of the list's fields over `description` (its columns are the
    // document's); `owner` is what the pages run under.
    cStructureFieldGrid(cVisual* parent, const cRect& frame, cObject* owner, cDbAppSession& session,
                        cStructureFieldList& fields, std::unique_ptr<cTableViewInfo> description);
    ~cStructureFieldGrid() override;

    // The column objects made again (after the rights may have changed).
    void BuildColumnObjects();

    void GetCellText(LONG row, LONG columnId, cString& text) override;
    void SetCellText(LONG, LONG, const cString&) override {}
    // A cell becomes current when selected.
    WORD MaySelectCell(LONG row, LONG column) override;
    // An edit of a cell opens its page instead; the grid edits nothing.
    WORD MayEditCell(LONG row, LONG column) override;

    // Opens column `column`'s page for the field of `row`; after OK the
    // attribute is stored and the column and those it affects repainted.
    void EditCell(WORD column, LONG row);
    WORD FieldIdOfRow(LONG row) const;
    // Repaints the column when it is shown.
    void RedrawColumn(WORD column);
    // The number of the column last stored without failure; -1 at first.
    int GetLastStoredColumn() const { return mLastStored; }
    cFieldColumn& GetColumnObject(WORD column) { return *mColumns[column]; }
    cStructureFieldList& GetFields() { return mFields; }
    cDbAppSession& GetSession() { return mSession; }

private:
    void CommitColumn(WORD column);

    cObject* mOwner;
    cDbAppSession& mSession;
    cStructureFieldList& mFields;
    std::array<std::unique_ptr<cFieldColumn>, 9> mColumns;
    int mLastStored = -1;
};
