#pragma once
// cAddEditDocMgr: add/edit mode (mode 1). It shows the database's records
// one at a time in the current form: the mode opens every record of the
// database on the first one, the form's fields showing the record's values,
// and the record commands move through the set (First 0x290D, Previous
// 0x290C, Next 0x290B, Last 0x290E). The status bar's first pane tells the
// position ("Record: 1 of n"), its second the database's total.
//
// Typing into a field does not store anything yet, and the table view is
// not built: the mode opens in the form view whatever view kind it is given.

#include "entry/access/edit_access_document.h"

#include "engine/document/add_edit_mode.h"

#include <memory>

class cDbRecordSet;
class cRecordCursor;

// The record commands.
inline constexpr WORD kCmdNextRecord = 0x290B;
inline constexpr WORD kCmdPreviousRecord = 0x290C;
inline constexpr WORD kCmdFirstRecord = 0x290D;
inline constexpr WORD kCmdLastRecord = 0x290E;

class cAddEditDocMgr : public cEditAccessDocument, public cAddEditMode {
public:
    cAddEditDocMgr(cDatabaseDocBase* owner, cDbAppSession* session, WORD viewKind);
    ~cAddEditDocMgr() override;

    // Opens every record of the database, on the first; answers 1 (an
    // engine failure is reported and leaves the mode without records).
    WORD Setup() override;
    // The record commands above; the rest as the edit-access document does.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    void UpdateMenus(cMenu* menu, WORD word) override;
    cVisual* CreateViews(WORD value1, WORD value2, WORD show) override;

    // The current record's text of the field; 0, or nonzero (`text` empty)
    // without a current record.
    WORD GetFieldValueText(WORD fieldId, cString& text) override;
    // The form's fields draw their values.
    WORD GetFieldDisplayMode() override { return 1; }

    // Each answers the cursor's result: 0; 2 for First on the first record
    // (the cursor not asked); 24 past either end, the current record kept
    // (the status bar says so); 4 without a record set.
    WORD FirstRecord();
    WORD PreviousRecord();
    WORD NextRecord();
    WORD LastRecord();
    // The record `recordNumber` (counting from 0).
    WORD GoToRecordNumber(LONG recordNumber);

    // The position and total texts in the status bar.
    void RefreshStatus();
    // The two texts RefreshStatus shows.
    cString PositionText();
    cString TotalText();

    WORD GetPresentViewKind() const override { return 0; }
    WORD GetAddingRecord() const override;

    cRecordCursor* GetCursor() const { return mCursor.get(); }
    cDbRecordSet* GetRecordSet() const { return mRecordSet.get(); }
    LONG GetRecordCount() const;

private:
    // After a move: the form shows the record, the status bar its place.
    WORD Moved(WORD result);
    void ShowMessage(long text);

    std::unique_ptr<cDbRecordSet> mRecordSet;
    std::unique_ptr<cRecordCursor> mCursor;
};
