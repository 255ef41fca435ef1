#pragma once
// cAddEditModeDoc: the work document of add/edit mode. It holds what the
// mode's two views share: the records shown (the record set, and the
// record cursor that stands on the current record), the record state (the
// record shown when a new one was started, whether every record is open,
// the accept word of the typed values, whether a record step runs, the
// help window beside the form, the printing of every record) and the
// record-entry context through which the field programs reach the mode.
//
// Its two views are documents of their own: the form view
// (cAddEditFormDoc), a record at a time, and the table view
// (cAddEditTableDoc), a row per record; one of them is shown. Form View
// 0x2917, Table View 0x2918 and the toggle 0x2915 switch between them; the
// mode opens in the view it was left in (the table view only for a form
// with fields). A move in one view is the record the other shows.
//
// The status bar's first pane tells the position ("Record: 1 of n"), its
// second the database's total; the tool bar's record moves follow the
// record shown.

#include "entry/mode/add_edit_record_source.h"

#include "shell/docs/vantor_doc.h"

#include "platform/ostrel/string.h"

#include <memory>

class cAddEditCallbacks;
class cAddEditDocument;
class cAddEditFormDoc;
class cAddEditTableDoc;
class cDbHandle;
class cDbRecordSet;
class cException;
class cFieldHelpDialog;
class cPicture;
class cRecordCursor;

class cAddEditModeDoc : public cVantorDoc {
public:
    // A sub-document of `owner`, the mode's manager, whose records come
    // from `source`. `viewKind` 1: the mode opens in the table view when
    // the form has fields.
    cAddEditModeDoc(cDocument* owner, cAddEditRecordSource& source, cDbAppSession* session,
                    WORD viewKind);
    ~cAddEditModeDoc() override;

    // The views and the record-entry context made, the records opened on
    // the first; answers 1 (an engine failure is reported and leaves the
    // mode without records).
    WORD Setup() override;
    // Form View, Table View and their toggle; the rest go on to the
    // manager.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    // The form view's close, then the table view's: 1, or 0 when the record
    // could not be stored.
    WORD Close(WORD a, WORD ask) override;
    void DestroyViews() override;
    // The view shown: it is the view document of the mode.
    cVantorDoc* GetViewDocument() override;
    // The mode's menu states begin here: every entry off, then each view
    // switches its groups on.
    cMenuTable* SetMenuStates(cMenuTable* table) override;
    // The view shown is activated itself; nothing to pass on.
    void Activate(cToolDirector*) override {}
    void RefreshContents() override;
    void RefreshFonts() override;

    // ---- the views ------------------------------------------------------------------
    cAddEditFormDoc* GetFormDoc() const { return mFormView.get(); }
    cAddEditTableDoc* GetTableDoc() const { return mTableView.get(); }
    // The form view while the table-view flag is 0, else the table view.
    cAddEditDocument* GetActiveView() const;
    // 1 while the table view is the one shown, else 0.
    WORD GetTableViewFlag() const { return mTableViewFlag; }
    // The table view over the form's table layout, the current record its
    // current row: 0; 142 (a stop box) when the form shows no field, the
    // form view kept; the form view's refusal to leave its record.
    WORD ShowTableView();
    // The form view again, the table's open edit stored first: 0, or the
    // refusal, the table kept.
    WORD ShowFormView();
    // The view shown shows the current record again, and the status bar
    // its place.
    void Redisplay();

    // ---- the records ----------------------------------------------------------------
    cRecordCursor* GetCursor() const { return mCursor.get(); }
    cDbRecordSet* GetRecordSet() const { return mRecordSet.get(); }
    LONG GetRecordCount() const;
    // Nonzero while a new record is being entered.
    WORD GetAddingRecord() const;
    // Opens the records anew from the source, the cursor on `recordNumber`;
    // the engine's failure reported, the records shown before kept. 0 when
    // opened.
    WORD OpenRecords(LONG recordNumber);
    // `records` become the records shown, the cursor on the first; none
    // leaves an empty cursor.
    void UseRecordSet(std::unique_ptr<cDbRecordSet> records);
    // Every record of the database in place of the records shown, the
    // cursor on a new record after the last (the all-records flag set): 0;
    // a failure is reported, the records shown before kept (3).
    WORD OpenAllRecordsForNew();
    // The records handed over, an empty cursor left: what was typed is
    // stored first; the views show no record.
    std::unique_ptr<cDbRecordSet> ReleaseRecords();
    // 1 when the set was opened over every record for a new record, so
    // that its count is told.
    WORD GetAllRecords() const { return mAllRecords; }
    void SetAllRecords(WORD flag) { mAllRecords = flag; }

    // ---- the record-access state ------------------------------------------------------
    // 0 while the records can be used; after an engine failure 1 (an Escape
    // or 0x7005: the records were let go), 2 (0x7001, 0x7002: they cannot be
    // reached), 3 (any other). While it is not 0 the fields show nothing and
    // the record commands refuse; opening the records again sets 1 and 2
    // back to 0.
    WORD GetRecordAccess() const { return mRecordAccess; }
    // Sets the state for an engine failure's `status` and answers 26 when
    // the caller is to report the failure, 25 when it stays silent (an
    // Escape, 0x7005, 0x7001, 0x7002). An Escape and 0x7005 let the records
    // go (DropRecordAccess).
    WORD ClassifyEngineError(WORD status);
    // A failure of a record operation: an engine failure goes to
    // ClassifyEngineError and is reported only when it answers 26; any other
    // failure is reported.
    void ReportFailure(const cException& failure);
    // Lets the records go: the cursor, the set and the record shown before a
    // new one deleted, the view shown empty. Answers 1.
    WORD DropRecordAccess();

    // ---- the current record's values --------------------------------------------------
    // The current record's text of the field; 0, or nonzero (`text` empty)
    // without a current record.
    WORD GetFieldText(WORD fieldId, cString& text);
    // The current record's picture of a picture field, or null (none, no
    // current record, or stored data that is not a picture, which is
    // reported).
    std::unique_ptr<cPicture> GetPictureAt(WORD fieldId);
    // The same for drawing: a picture that cannot be read shows none,
    // without a word.
    std::unique_ptr<cPicture> GetFieldPicture(WORD fieldId);
    // `picture` (null: none) becomes the picture field's in the current
    // record, which the caller has taken for the change. An engine failure
    // is thrown; 4 without a current record.
    WORD PutPicture(WORD fieldId, const cPicture* picture);
    // The mode's title, string 2500/108 ("Add/Edit").
    void GetModeTitle(cString& text) const;

    // A program set `field` to `text` in the record: the field being edited
    // shows it in its editor, any other field of the form is drawn again.
    void ShowAssignedValue(WORD field, const cString& text);

    // ---- the record state --------------------------------------------------------------
    // The record shown when the new record was started, or null.
    cDbHandle* GetPreviousRecord() const { return mPreviousRecord.get(); }
    void SetPreviousRecord(std::unique_ptr<cDbHandle> record);
    // Handed to the engine with each typed value: 1 once the user kept a
    // value a program questioned, until the next field is entered.
    WORD GetAcceptWord() const { return mAcceptWord; }
    void SetAcceptWord(WORD word) { mAcceptWord = word; }
    // 1 while a record step runs (its Escape pump passing keys on).
    WORD GetInStep() const { return mInStep; }
    void SetInStep(WORD flag) { mInStep = flag; }
    // The record-entry context: the stepper of the record's steps.
    cAddEditCallbacks* GetCallbacks() const { return mCallbacks.get(); }

    // ---- the help window -------------------------------------------------------------
    // The help window while it is open, else null.
    cFieldHelpDialog* GetHelpWindow() const { return mHelpWindow.get(); }
    void SetHelpWindow(std::unique_ptr<cFieldHelpDialog> window);
    // The window closed itself: it is let go once it has returned.
    void ForgetHelpWindow();

    // ---- printing --------------------------------------------------------------------
    // A print command that reaches the mode prints its view shown: the
    // choices, the document that prints and the end are that view's.
    void OnPrintDialog(cCollection& choices) override;
    cVantorDoc* GetPrintDocument(WORD choice) override;
    void OnPrintEnd(WORD choice, cVantorDoc* view) override;
    // The form view starts to print: the record shown, its typed text
    // stored first; with `everyRecord` 1 the record shown is left (stored)
    // and remembered, for the pages of every record. 0 when the record
    // cannot be left or its text not stored.
    WORD StartFormPrint(WORD everyRecord);
    // The form view's pages are done: after every record, the record shown
    // before is current again.
    void EndFormPrint();
    // 1 while every record prints.
    WORD GetPrintingFlag() const { return mPrintingEveryRecord; }

    // ---- the status bar and the tool bar ----------------------------------------------
    // The position and the total in the status bar; the record moves of the
    // tool bar brought up to date.
    void RefreshStatus();
    // The first pane: the position of the record shown (PositionText).
    void UpdatePositionText();
    // The second pane: the database's total (TotalText).
    void UpdateTotalText();
    // "Record: n of m" (n of ? while the count is not known), a text
    // saying the set is empty, or one blank without records.
    cString PositionText();
    // "Total: t", the records of the database; empty without records.
    cString TotalText();
    // Text `index` of record entry's string group 2500; empty when the
    // program's resources are not there.
    static cString EntryText(long index);
    // The tool bar's record moves: First and Previous off on the first
    // record, Next and Last off on the last one when the count is known;
    // all four off without records. Only while the tool bar is a view's of
    // this mode.
    void UpdateNavigationTools();

private:
    cAddEditRecordSource& mSource;
    std::unique_ptr<cDbRecordSet> mRecordSet;
    std::unique_ptr<cRecordCursor> mCursor;
    std::unique_ptr<cAddEditTableDoc> mTableView;
    std::unique_ptr<cAddEditFormDoc> mFormView;
    // What the field programs ask during the record's steps reaches the
    // mode through it.
    std::unique_ptr<cAddEditCallbacks> mCallbacks;
    WORD mTableViewFlag = 0;
    // 1: the mode opens on the table when the form has fields.
    WORD mStartInTable = 0;
    WORD mAcceptWord = 0;
    WORD mInStep = 0;
    WORD mAllRecords = 0;
    WORD mRecordAccess = 0;
    // The help window open beside the form; one the user closed, kept until
    // it has returned from telling the mode.
    std::unique_ptr<cFieldHelpDialog> mHelpWindow;
    std::unique_ptr<cFieldHelpDialog> mClosedHelpWindow;
    std::unique_ptr<cDbHandle> mPreviousRecord;
    // While every record prints: the record shown before, the pages of one
    // record.
    WORD mPrintingEveryRecord = 0;
    LONG mRememberedRecord = 0;
};
