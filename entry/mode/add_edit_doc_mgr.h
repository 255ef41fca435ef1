#pragma once
// cAddEditDocMgr: add/edit mode (mode 1). It shows the database's records
// one at a time in the current form: the mode opens every record of the
// database on the first one, the form's fields showing the record's values,
// and the record commands move through the set (First 0x290D, Previous
// 0x290C, Next 0x290B, Last 0x290E). The status bar's first pane tells the
// position ("Record: 1 of n"), its second the database's total.
//
// What the user types into a field goes into the current record as they
// leave the field, the record locked for the edit first (right 6 needed);
// leaving the record, or closing the mode, stores it and gives the lock
// back.
//
// The mode shows its records in one of two views: the form view, a record
// at a time, or the table view (cAddEditTableView), a row per record and a
// column per field of the form's table layout. Form View 0x2917, Table View
// 0x2918 and the toggle 0x2915 switch between them; the mode opens in the
// view it was left in (the table view only for a form with fields). In the
// table view Table Font 0x290F changes the cells' font and Undo 0x200 takes
// back the last column or font change.

#include "entry/access/edit_access_document.h"
#include "entry/entry_ids.h"

#include "engine/document/add_edit_mode.h"
#include "engine/document/assistant_answer.h"

#include <memory>

class cAddEditCallbacks;
class cAddEditTablePrintView;
class cAddEditTableView;
class cCommandParam;
class cDbHandle;
class cFieldEditControl;
class cFieldHelpDialog;
class cDbRecordSet;
class cRecordCursor;
class cPrinter;
class cTablePrintView;
class cTableViewInfo;

class cAddEditDocMgr : public cEditAccessDocument, public cAddEditMode {
public:
    // `viewKind` 1: the mode opens in the table view when the form has
    // fields.
    cAddEditDocMgr(cDatabaseDocBase* owner, cDbAppSession* session, WORD viewKind);
    ~cAddEditDocMgr() override;

    // Opens every record of the database, on the first; answers 1 (an
    // engine failure is reported and leaves the mode without records).
    WORD Setup() override;
    // The record commands above; the rest as the edit-access document does.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    void UpdateMenus(cMenu* menu, WORD word) override;
    // 1 while the mode offers the command (its item enabled), else 0; a
    // command it greys does nothing: the record moves while there is a
    // record that way, Store Record while the record is taken for a change,
    // Field Help while the field being edited has help and
    // no help window is open, Value List while the field (the cell's) offers
    // values, the table's commands in the table view. Commands the mode does
    // not rule answer 1.
    WORD CommandState(WORD command);
    // In the table view the editor of the cell being edited; else the form
    // view's edit field.
    cFieldEditControl* GetTextEditor() const override;
    cVisual* CreateViews(WORD value1, WORD value2, WORD show) override;
    // The views; then the table view when the mode was left in it.
    cVisual* OpenView(WORD value1, WORD value2, WORD show) override;
    // The form's layout; a table shown is made again over the form's table
    // layout, brought in line with the layout and the database's fields.
    void SetLayout(cDbFormTask* form) override;
    // While the table is shown, kinds 5 (its columns) and 6 (go to a cell)
    // are the table's; the rest as the mode document answers them.
    WORD RenderData(WORD kind, HGLOBAL block) override;

    // The current record's text of the field; 0, or nonzero (`text` empty)
    // without a current record.
    WORD GetFieldValueText(WORD fieldId, cString& text) override;
    // The form's fields draw their values.
    WORD GetFieldDisplayMode() override { return 1; }
    // The current record's picture of a picture field, or null (none, no
    // current record, or stored data that is not a picture, which is
    // reported).
    std::unique_ptr<cPicture> GetPictureAt(WORD fieldId);
    // The form's picture fields show the current record's pictures.
    std::unique_ptr<cPicture> GetFieldPicture(WORD fieldId) override;
    // `picture` (null: none) becomes the picture field's in the current
    // record, taken for the change first: 0, or the refusal (reported).
    WORD PutPicture(WORD fieldId, const cPicture* picture);

    // Locks the record for the edit unless this mode holds its lock already,
    // then puts the text into the field, judged by the field's program: 0;
    // nonzero (reported, the record unchanged) without right 6, when the
    // record is held elsewhere or the text does not fit the field (16, stop
    // box 113). A value the program asks to confirm brings question 110:
    // Yes stores it, No answers 14.
    WORD StoreFieldText(WORD fieldId, const cString& text) override;
    // Entering a field takes the record for the edit: right 6 checked (23
    // without it), the record locked unless this mode holds its lock (9 when
    // another user holds it, the status bar naming the holder when the
    // engine knows; 10 when another program holds the database; 1 when
    // another user changed it since it was read, the record read again).
    WORD BeginFieldEdit(WORD fieldId) override;
    // Leaving a field runs its program on the record (the record's field
    // step, Escape before it stopping it): 0, the field the program's goto
    // named in `named`; 20 for an Escape (message 147), 27 for a program
    // that could not run (message 146), the field kept open.
    WORD LeaveField(WORD fieldId, WORD& named) override;
    // A field takes entry from Tab and Enter unless the database marks it
    // skipped or protected.
    bool AcceptsEntry(WORD fieldId) override;
    // "The only field that can be entered" in the status bar (152 for Tab,
    // 153 for Shift+Tab).
    void OnNoOtherField(bool forward) override;
    // A program set `field` to `text` in the record: the field being edited
    // shows it in its editor, any other field of the form is drawn again.
    void ShowAssignedValue(WORD field, const cString& text);
    // The edited field's (or cell's) text stored and its program run, then the record
    // when it is locked for an edit, the lock given back: 0, or nonzero
    // (reported) when the record could not be stored and stays current.
    WORD LeaveRecord();
    WORD Close(WORD a, WORD ask) override;

    // Each leaves the record first (a failure there answers it); then the
    // cursor's result: 0; 2 for First on the first record
    // (the cursor not asked); 24 past either end, the current record kept
    // (the status bar says so); 4 without a record set. On a new record
    // Next and Last answer 24 at once, the editor kept; First and Previous
    // on a new record in which nothing was entered drop it and show the
    // last record stored.
    WORD FirstRecord();
    WORD PreviousRecord();
    WORD NextRecord();
    WORD LastRecord();
    // The record `recordNumber` (counting from 0).
    WORD GoToRecordNumber(LONG recordNumber);
    // Go To Record: the record the parameter's far value numbers from 1
    // (record 2 is position 1), the editor open again on the field (in the
    // table, the cell) that was being edited. A number of 0 or past the end
    // answers 24 as the cursor does, the record kept ("There are no more
    // records." in the status bar).
    WORD GoToRecordNumber(const cCommandParam& param);
    // Go To Field: the form view enters the field the parameter's value word
    // numbers, as a click on it does; nothing when the form lacks it or the
    // table is shown. 0.
    WORD GoToNamedField(const cCommandParam& param);
    // A command the mode hands on to the view shown, with its parameter:
    // Go To Record and Go To Field as above; Next Field and Previous Field
    // step the form's entry order, First Field and Last Field enter the
    // first or last field that takes entry; any other command as DoCommand.
    // The command's answer (0 for the field moves).
    WORD ForwardToView(const cCommandParam& param);
    // A blank new record after the last one (right 6 needed): 0, or the
    // refusal.
    WORD NewRecord();
    // Deletes the current record and shows the one before it (the first
    // when it was the first). A stored record needs rights 3 (3 without it)
    // and 6 (1 without it) and its lock, taken before the user is asked:
    // 9 when another user holds it, 10 when another program holds the
    // database, each after its stop box. Then the question: No answers 20,
    // the record as it was. 0, or nonzero (reported) with the record kept.
    WORD DeleteRecord();
    // Asks first (No answers 20); then drops what was typed into the record
    // since it was last stored and shows its stored values again.
    WORD RevertRecord();
    // On a new record started while a stored one was shown: that record's
    // values into the new record (right 6 and its lock needed), the field
    // being edited showing its copied value: 0, or the refusal; 4 with
    // nothing to copy.
    WORD CopyPreviousRecord();
    // The same for the field being edited only: its value in that record
    // goes into the editor, stored as the field is left: 0; 4 with nothing
    // to copy or no field being edited.
    WORD CopyPreviousField();
    // Stores what was typed and the record, then reads the stored record
    // again as it is now: 0, or the refusal (the record kept as typed).
    WORD RereadRecord();
    // Stores the text being edited into the record, takes the record's
    // lock (kept until the record is left) and runs the record's edit step,
    // the form showing what it changed: 0; 23 without right 6; the lock's
    // refusal (in a stop box); 20 or 27 for the step (status bar).
    WORD StoreRecordEdit();
    // The help the database keeps for the field being edited: with the
    // database's help setting 0 in a dialog for this request, else in a
    // window that stays open beside the form and follows the field entered
    // until the user closes it. Nothing without a field being edited.
    void ShowFieldHelp();
    // The help window while it is open, else null.
    cFieldHelpDialog* GetHelpWindow() const { return mHelpWindow.get(); }
    // The values the database offers for the field being edited, in a
    // dialog; the value chosen goes into the editor, stored as the field
    // is left.
    void ChooseFieldValue();
    // The record-program settings and the session's entry setting in their
    // dialog (right 1 needed); OK writes back what was changed.
    void EditRecordSettings();
    // Every record of the database again, on the first.
    WORD ShowAllRecords();
    // Carries out a query-assistant answer by its action code:
    // - 5: a new record (right 6 needed) takes the answer's values;
    // - 7: the current record is deleted, after the question; a marked
    //   answer instead shows the records it names, as 3 does;
    // - 10: item 9's codes choose a view action: kind 0 shows the records
    //   in the answer's form without reading them again; with second code 2
    //   kinds 1 to 4 go to the first, last, previous or next record, with 1
    //   to the first, last, previous or next field; kind 5 enters the field
    //   of the answer's first column, kind 6 goes to a record (the answer
    //   gives no number: it answers as for record 0); other codes do
    //   nothing;
    // - any other: the records the answer chooses, in its order, on the
    //   first, in its form when it names one.
    // 0 when it was taken (a refusal of 5, 7 or 10 told as such); nonzero
    // (the failure reported) with the records shown before kept.
    WORD TakeAnswer(const cAssistantAnswer& answer) override;

    // The position and total texts in the status bar.
    void RefreshStatus();
    // The two texts RefreshStatus shows.
    cString PositionText();
    cString TotalText();

    // The table view over the form's table layout, the current record
    // its current row: 0; 142 (in the status bar) when the form shows no
    // field, the form view kept.
    WORD ShowTableView();
    // The form view again, the table's open edit stored first: 0, or the
    // refusal, the table kept.
    WORD ShowFormView();
    // Stores the current form with its table layout: 0; 23 without the
    // right to design forms, nothing stored; 1 after a warning naming what
    // the engine refused.
    WORD SaveTableLayout();
    // The table view while it is shown, else null.
    cAddEditTableView* GetTableView() const;

    // ---- printing the table view: the print job calls PreparePrinting,
    // CopyRect, CountPages, GetPageRect for each page and EndPrinting, in
    // this order. Each does nothing (answers 0 or null) without a print
    // view; the form view prints no table.
    // The print view, kept until EndPrinting; null in the form view.
    cTablePrintView* PreparePrinting();
    // Keeps the page rectangle and lets the print view copy the table view:
    // 1, or 0 (a failure reported).
    WORD CopyRect(const cRect& page);
    using cEditAccessDocument::CountPages;
    void CountPages(const cRect& page, LONG& across, LONG& down);
    // Prints page (across, down), both from 1.
    void GetPageRect(const cRect& page, LONG across, LONG down);
    void EndPrinting();

    // ---- printing the form view: the print manager asks BeginPrint, then
    // AddPrintChoices, CountPages and GetPageRect for each page from 1, and
    // ends with EndPrint.
    // The document that prints: this one, its typed text stored first. With
    // `everyRecord` 1 the record shown is left (stored) and remembered and
    // the pages go from record 0 on. Null when the record cannot be left.
    cVantorDoc* BeginPrint(WORD everyRecord) override;
    // The choice of printing every record.
    void AddPrintChoices(std::vector<cString>& choices) override;
    // The pages of the form for the record shown; while every record
    // prints, that many for each record of the set (0 when a record takes
    // none). The table view prints none this way.
    void CountPages(DWORD& pages, const cRect& page) override;
    // The page of the form; while every record prints, the page within its
    // record, the cursor moving on to the next record after its last page.
    void GetPageRect(DWORD page, const cRect& pageRect) override;
    // Every record printed: the record shown before is current again.
    void EndPrint(WORD everyRecord) override;

    // 1 while the table view is shown, else 0.
    WORD GetPresentViewKind() const override;
    WORD GetAddingRecord() const override;
    std::unique_ptr<cDbRecordSet> ReleaseRecords() override;
    void ReloadRecordsFrom(std::unique_ptr<cDbRecordSet> records) override;

    // The tool bar of add/edit: the mode's own layout, with the record
    // moves.
    WORD GetToolPaneId() const override;
    // As a mode document; then the record moves follow the record shown.
    void Activate(cToolDirector* tools) override;
    // The tool bar's record moves: First and Previous off on the first
    // record, Next and Last off on the last one when the count is known;
    // all four off without records.
    void UpdateNavigationTools();

    cRecordCursor* GetCursor() const { return mCursor.get(); }
    cDbRecordSet* GetRecordSet() const { return mRecordSet.get(); }
    LONG GetRecordCount() const;

protected:
    // The form view: a cAddEditFormPanorama.
    cModePanorama* MakePanorama(cVisual* parent, const cRect& frame) override;
    // The records the mode shows: every record of the database. A mode
    // that selects and orders its records first answers its own set; a
    // failure is thrown.
    virtual std::unique_ptr<cDbRecordSet> MakeRecordSet(cDbAppSession* session);
    // Opens the records anew, the cursor on `recordNumber`; the engine's
    // failure reported, the records shown before kept. 0 when opened.
    WORD OpenRecords(LONG recordNumber);
    // After a move: the form shows the record, the status bar its place.
    WORD Moved(WORD result);

private:
    // Locks the current record unless the mode holds its lock: 0; 9 when
    // another user holds the record (the status bar names the holder when
    // the engine knows it), 10 when another program holds the database, 1
    // for any other refusal.
    WORD BeginRecordEdit();
    // Right 6 checked (23 without it), then BeginRecordEdit.
    WORD TakeRecordForChange();
    // The lock of a change asked for at once (a delete): 1 without right 6;
    // a record or database held elsewhere gets its stop box and 9 or 10.
    WORD LockRecord();
    // Whether the user may change records (the session tells them when not).
    bool MayChangeRecords();
    WORD ShowAnswerRecords(const cAssistantAnswer& answer);
    // A new record with the answer's values: 0, or the refusal; an answer
    // whose values cannot be read changes nothing.
    WORD AddRecordFromAnswer(const cAssistantAnswer& answer);
    void TakeViewAction(const cAssistantAnswer& answer);
    // The form the answer names becomes current (none named: nothing).
    void ShowAnswerForm(const cAssistantAnswer& answer);
    // `values` into the current record, taken for the change first: 0, or
    // the refusal; the form shows the values.
    WORD CopyIntoRecord(cDbHandle& values);
    // The new record, nothing entered in it, given up for the last record
    // stored: the move's result.
    WORD DropEmptyNewRecord();
    // 1 when the database offers values for the field, else 0.
    WORD OffersValues(WORD field);
    // The help text of the field (empty for none).
    cString FieldHelpText(WORD fieldId);
    // `text` into the editor, marked as typed.
    static void SetEditorText(cFieldEditControl& editor, const cString& text);
    // The field being edited, 0 for none.
    WORD EditedFieldId() const;
    // A new record with the record shown before it kept.
    bool CanCopyPrevious() const;
    // While a record step waits to run, what the keys passed on by the
    // Escape pump ask is refused with a beep: 20; else 0.
    WORD RefusedDuringStep();
    // A record step's status for the user: 0; 20 for an Escape (message
    // 147), 27 for any other failure (message 146).
    WORD ReportStep(WORD status);
    // The text stored in the record's field as the engine judges it, the
    // user asked or told as its answer says: 0 stored, or 14 to 19.
    WORD StoreTypedValue(cDbHandle& record, WORD fieldId, const cString& text);
    // The record's edit step under the Escape pump: 0; 20 for an Escape
    // (message 147), 27 for a failed step (message 146).
    WORD RunEditStep();
    // The current form's table description, brought in line with its
    // layout; null when the form shows no field. An engine failure is
    // thrown.
    cTableViewInfo* TableDescription();
    bool FormHasFields();
    void ShowMessage(long text);
    void ShowStop(long text);

    std::unique_ptr<cDbRecordSet> mRecordSet;
    std::unique_ptr<cRecordCursor> mCursor;
    // What the field programs ask during the record's steps reaches the
    // mode through it.
    std::unique_ptr<cAddEditCallbacks> mCallbacks;
    // Handed to the engine with each typed value: 1 once the user kept a
    // value a program questioned, until the next field is entered.
    WORD mAcceptWord = 0;
    // 1 while a record step runs (its Escape pump passing keys on).
    WORD mInStep = 0;
    // The help window open beside the form; one the user closed, kept until
    // it has returned from telling the mode.
    std::unique_ptr<cFieldHelpDialog> mHelpWindow;
    std::unique_ptr<cFieldHelpDialog> mClosedHelpWindow;
    // The values of the record shown when the new record was started.
    std::unique_ptr<cDbHandle> mPreviousRecord;
    // The set was opened over every record for a new record: its count is
    // told.
    WORD mAllRecords = 0;
    // While the table prints: its print view (a hidden pane of the panorama)
    // and the page rectangle.
    std::unique_ptr<cAddEditTablePrintView> mPrintView;
    cRect mPageRect;
    // 1: the views open on the table.
    WORD mStartInTable = 0;
    // While every record prints: the record shown before, the pages of one
    // record, and the page within the record being printed (from 1).
    WORD mPrintingEveryRecord = 0;
    LONG mRememberedRecord = 0;
    DWORD mPagesPerRecord = 0;
    DWORD mPageInRecord = 0;
};
