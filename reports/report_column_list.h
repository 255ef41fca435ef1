#pragma once
// cReportColumnList: the column items of one report run, one per database
// field object and per derived column of the layout, with the operations
// the run applies to all of them and the look-ups by column number or field
// id that the engine's aggregate callback uses. The list owns its items.

#include "reports/report_column_item.h"

#include "layout/model/graphic_list.h"

#include <cstddef>
#include <memory>
#include <vector>

class cDisplayField;

class cReportColumnList {
public:
    // An item for each database field object of `fieldObjects`, in order;
    // derived columns join through AddDerived once the engine has compiled
    // them, summaries and other objects get none.
    cReportColumnList(const cGraphicObjectArray& fieldObjects, WORD countBlankAsZero);
    ~cReportColumnList();

    // The derived column's object takes the field number the engine gave
    // its program, and an item of that number and its column joins the list.
    cReportColumnItem& AddDerived(cDisplayField& field, WORD fieldNumber);

    std::size_t Count() const { return mItems.size(); }
    cReportColumnItem* At(std::size_t i) const { return mItems[i].get(); }
    // Puts the items in ascending column order (equal columns in no
    // particular order).
    void Sort();
    // The first item with the column number, or null.
    cReportColumnItem* FindByColumn(WORD column) const;
    // The first item with the field id; one is made (column 0) when none has.
    cReportColumnItem& FindOrAddByField(WORD fieldId);
    // FindOrAddByField for a field, FindByColumn for field 0.
    cReportColumnItem* FindColumn(WORD column, WORD fieldId);

    void SetActiveAll(WORD bit);
    void SetGrandDoneAll(WORD bit);
    void SetGroupsDoneAll(WORD bit);
    void ResetCursorsAll();
    void BeginGroupAll(WORD skip, DWORD key);
    void AccumulateRecordAll(WORD handle, WORD session, DWORD key, WORD skip, WORD derivedFlag);

private:
    std::vector<std::unique_ptr<cReportColumnItem>> mItems;
    WORD mCountBlankAsZero;
};
