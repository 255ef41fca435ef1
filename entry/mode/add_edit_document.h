#pragma once
// cAddEditDocument: what the two views of add/edit mode share, the form
// view (cAddEditFormDoc) and the table view (cAddEditTableDoc). It turns
// the record commands into record operations on the records its owner,
// the mode document (cAddEditModeDoc), holds: the record moves (First
// 0x290D, Previous 0x290C, Next 0x290B, Last 0x290E), a new record, its
// deletion, reverting, copying from the record shown before, reading it
// again, storing it and running its edit step, the field's help, its
// values and the record-program settings. It keeps the record locked while
// it is edited, greys each command exactly when it would do nothing (and
// then does nothing for it), and tells the statuses in stop boxes and in
// the status bar.
//
// What the user types into a field goes into the current record as they
// leave the field, the record locked for the edit first (right 6 needed);
// leaving the record, or closing the mode, stores it and gives the lock
// back.

#include "entry/access/edit_access_document.h"
#include "entry/entry_ids.h"

#include <memory>

class cAddEditModeDoc;
class cCommandParam;
class cDbHandle;
class cException;
class cPicture;
class cPictureFieldEditor;

class cAddEditDocument : public cEditAccessDocument {
public:
    // A view of `owner`'s records.
    cAddEditDocument(cAddEditModeDoc* owner, cDbAppSession* session);
    ~cAddEditDocument() override;

    cAddEditModeDoc& GetOwnerDoc() const { return *mOwner; }

    // The record commands; the view commands and the retrieve commands go
    // on to the mode document and the manager; the rest as the edit-access
    // document does.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    void UpdateMenus(cMenu* menu, WORD word) override;
    // 1 while the view offers the command (its item enabled), else 0; a
    // command it greys does nothing: the record moves while there is a
    // record that way, Store Record while the record is taken for a change,
    // Field Help while the field being edited has help and no help window
    // is open, Value List while the field offers values. Commands the view
    // does not rule answer 1.
    virtual WORD CommandState(WORD command);
    // The record is left first: 0 when it could not be stored.
    WORD Close(WORD a, WORD ask) override;
    // The tool bar of add/edit: the mode's own layout, with the record
    // moves.
    WORD GetToolPaneId() const override;
    // As a mode document; then the record moves follow the record shown.
    void Activate(cToolDirector* tools) override;
    cVisual* CreateViews(WORD value1, WORD value2, WORD show) override;

    // ---- the values the form's fields show ----------------------------------------
    WORD GetFieldValueText(WORD fieldId, cString& text) override;
    // The form's fields draw their values.
    WORD GetFieldDisplayMode() override { return 1; }
    std::unique_ptr<cPicture> GetFieldPicture(WORD fieldId) override;
    // `picture` (null: none) becomes the picture field's in the current
    // record, taken for the change first: 0, or the refusal (reported).
    WORD PutPicture(WORD fieldId, const cPicture* picture);

    // ---- entering and leaving a field ---------------------------------------------
    // The typed value of a field (a cell), the first half of leaving it: the
    // record taken for the edit (right 6, its lock), then the text judged as
    // every view judges it: it must fit the field's template, its type, its
    // program's conditions and its check, or it is refused in a stop box that
    // names the field and says what it takes (its template, its type, the
    // program's own words, its check): 16 for the template, the type or the
    // program, 17 for the check; the record keeps its value. A value the
    // program asks to confirm brings question 110: Yes stores it, No answers
    // 14. 0 when stored.
    WORD StoreFieldText(WORD fieldId, const cString& text) override;
    // Entering a field takes the record for the edit: right 6 checked (23
    // without it), the record locked unless this mode holds its lock (9 when
    // another user holds it, the status bar naming the holder when the
    // engine knows; 10 when another program holds the database; 1 when
    // another user changed it since it was read, the record read again).
    WORD BeginFieldEdit(WORD fieldId) override;
    // Leaving a field is its field step (CheckFieldKind) on the current
    // record.
    WORD LeaveField(WORD fieldId, WORD& named) override;
    // A field takes entry from Tab and Enter unless the database marks it
    // skipped or protected.
    bool AcceptsEntry(WORD fieldId) override;
    // "The only field that can be entered" in the status bar (152 for Tab,
    // 153 for Shift+Tab).
    void OnNoOtherField(bool forward) override;

    // ---- the field step and the record steps ---------------------------------------
    // Both views keep one set of rules by calling these: the form view as a
    // field is left or entered and before a record is stored, the table view
    // as a cell is left or entered and before a row is left. Each takes the
    // record by its number (the cursor goes there) and a field; `next`
    // receives the field a program's goto named for entry next (0: none,
    // the view's entry order goes on). Each answers 0, or 20 for an Escape
    // (message 147) and 27 for a step the engine could not run (message 146),
    // told in the status bar already; 4 without a record set. Steps run only
    // over a record taken for the edit (locked by this mode).
    //
    // The field step as `field` is left, its typed value stored first
    // (StoreFieldText): the record steps the settings choose
    // (RunRecordSteps), then the field's program (RunFieldStep), then each
    // field a goto names in turn (RunFieldChain).
    WORD CheckFieldKind(LONG record, WORD field, WORD& next);
    // The field step of `field` on the current record (CheckFieldKind).
    WORD NextFieldToVisit(WORD field, WORD& next);
    // The field's program (the engine's field step) run on the record.
    WORD RunFieldStep(LONG record, WORD field, WORD& next);
    // RunFieldStep for `field`, then for each field a goto names, in turn,
    // as long as a program names one (at most once each, so that two gotos
    // naming each other end); the last named in `next`.
    WORD RunFieldChain(LONG record, WORD field, WORD& next);
    // The record steps the record-program settings (Record Settings 0x291A,
    // the database's two words) choose, while the record holds a change:
    // with the record programs run (the second word), the field-program step
    // of `field`; when they also run again before a record is stored (the
    // first word), the record's edit step after it. A field a step names
    // goes to RunFieldChain.
    WORD RunRecordSteps(LONG record, WORD field, WORD& next);
    // Before a record is stored: 4 without a cursor, 0 without a record set,
    // 2 without a current record, 8 (nothing to store) when this mode does
    // not hold its lock once; else RunRecordSteps, then for a new record the
    // programs of the fields it cannot be added without (CollectKeyFields),
    // then the record's closing step. The first refusal is answered.
    WORD CheckRecord(LONG record, WORD field, WORD& next);
    // The programs of every field that takes part in the field steps (its
    // program flag), each field once: after values came into the record
    // from elsewhere (a record copied in).
    WORD CollectFields(LONG record, WORD field, WORD& next);
    // The programs of the fields the record is held against as it is
    // stored (those that must be filled in, those with a check), each once.
    WORD CollectKeyFields(LONG record, WORD field, WORD& next);
    // Takes the record for an edit: its lock unless this mode holds it (9
    // when another user holds it, the status bar naming the holder when the
    // engine knows; 10 when another program holds the database; 1 when
    // another user changed it since it was read, the record read again and
    // message 140), then, when the lock was new, the record's start step,
    // whose named field (in `field`) has its field step run in turn.
    WORD BeginRecordEdit(LONG record, WORD& field);
    // A step's status for the user: 20 (message 147), 27 (146), 29 (152),
    // 30 (153) in the status bar; answers `status`.
    WORD ReportStepStatus(WORD status);
    // A refusal for the user: a stop box of string `text` of group 2500, its
    // "%%1" the field's label and its "%%2" `what` (what the field takes).
    void ShowFieldStop(long text, WORD fieldId, const cString& what);
    // A refused store for the user: 21 (a field that must be filled in, or
    // whose check a value does not meet) names the field and what it takes
    // and puts the editor on it; 22 (nothing entered) and 28 their stop
    // boxes. Answers `status`.
    WORD ReportSaveStatus(WORD status);

    // ---- the record operations -------------------------------------------------------
    // The edited field's (or cell's) text stored and its program run, then
    // the record when it is locked for an edit, the lock given back: 0, or
    // nonzero (reported) when the record could not be stored and stays
    // current.
    WORD LeaveRecord();
    // The record stored when it is locked for an edit (a new one added),
    // the lock given back: 0 (also with nothing to store); the refusal,
    // reported, the record kept and locked.
    WORD SaveRecord();
    // Each leaves the record first (a failure there answers it); then the
    // cursor's result: 0; 2 for First on the first record (the cursor not
    // asked); 24 past either end, the current record kept (the status bar
    // says so); 4 without a record set. On a new record Next and Last
    // answer 24 at once, the editor kept; First and Previous on a new
    // record in which nothing was entered drop it and show the last record
    // stored.
    WORD FirstRecord();
    WORD PreviousRecord();
    WORD NextRecord();
    WORD LastRecord();
    // The record `recordNumber` (counting from 0).
    WORD GoToRecord(LONG recordNumber);
    // Go To Record: the record the parameter's far value numbers from 1
    // (record 2 is position 1). A number of 0 or past the end answers 24 as
    // the cursor does, the record kept ("There are no more records." in
    // the status bar). The views bring their editor back on the field.
    virtual WORD GoToRecordNumber(const cCommandParam& param);
    // Go To Field: nothing here (0); the form view enters the field.
    virtual WORD GoToNamedField(const cCommandParam& param);
    // A blank new record after the last one (right 6 needed): 0, or the
    // refusal. The views then open the editor on it.
    virtual WORD NewRecord();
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
    WORD StoreAndRunRecordStep();
    // `values` into the current record, taken for the change first, the
    // programs of the fields run on them (CollectFields): 0, or the
    // refusal; the view shows the values.
    WORD CopyIntoRecord(cDbHandle& values);
    // Leaving a picture field's editor: its picture stored when it was
    // changed: 0; 16 (stop box 113, the editor given the focus again) when
    // the field must hold a picture and the editor holds none; the refusal
    // to store it.
    WORD StorePictureEdit(cPictureFieldEditor& editor);

    // ---- the field being edited -------------------------------------------------------
    // The help the database keeps for the field being edited: with the
    // database's help setting 0 in a dialog for this request, else in a
    // window that stays open beside the form and follows the field entered
    // until the user closes it. Nothing without a field being edited.
    void ShowFieldHelp();
    // The same for `field` (a program's help request names its field).
    void ShowFieldHelp(WORD field);
    // A program named the form `name`: it becomes the name of the database's
    // current form (cut to the longest name a stored item takes).
    void SetFormName(const cString& name);
    // The values the database offers for the field being edited, in a
    // dialog; the value chosen goes into the editor, stored as the field
    // is left.
    virtual void ChooseFieldValue();
    // The record-program settings and the session's entry setting in their
    // dialog (right 1 needed); OK writes back what was changed.
    void EditRecordSettings();

    // ---- showing the record ------------------------------------------------------------
    // After a move: the view shows the record, the status bar its place;
    // "There are no more records." for 24. Answers `result`.
    WORD Moved(WORD result);
    // The view shows the current record again, the status bar its place.
    void Redisplay();

protected:
    // A failure of a record operation: an engine failure goes to the
    // owner's ClassifyEngineError, reported only when it answers 26; any
    // other failure is reported.
    void ReportFailure(const cException& failure);
    // The commands DoCommand carries out, without its guards.
    WORD RunCommand(WORD command, WORD a, WORD b, WORD c);
    // True when the record-access state refuses the command: while the
    // records were let go (1) the moves, Field Help, Revert Record and Copy
    // Previous Field; while they were let go or cannot be reached (2)
    // Delete Record too.
    bool RefusedByRecordAccess(WORD command) const;
    // True when the command does nothing now: a record command while a
    // record step waits to run (with a beep), or a command CommandState
    // greys.
    bool RefusesCommand(WORD command);

    // ---- what each view does with its editor --------------------------------------
    // The field (the cell) being edited is left: its text stored and its
    // program run, its editor kept open. 0, or the refusal.
    virtual WORD FinishFieldEdit() = 0;
    // The editor opened on the current record's `field`, which the engine
    // named after a refused save.
    virtual void RebuildEditors(WORD field) = 0;
    // The view shows the current record again.
    virtual void PlaceEditField() = 0;

    // What was typed into the open editor (a picture changed) stored in
    // the record, the editor kept open: 0, or the refusal (told already).
    virtual WORD StoreTypedText();
    // The field being edited (in the table, the field of the cell edited
    // or selected), 0 for none.
    virtual WORD EditedFieldId() const;
    // 1 when the database offers values for the field, else 0.
    WORD OffersValues(WORD field);
    // `text` into the editor, marked as typed.
    static void SetEditorText(cFieldEditControl& editor, const cString& text);
    void ShowStop(long text);
    // String `text` of group 2500 in the status bar's message area.
    void ShowStatusMessage(long text);

private:
    // Locks the current record unless the mode holds its lock: 0 (with
    // `taken` true when the lock is new); 9, 10 or 1 as BeginRecordEdit
    // tells them.
    WORD LockForEdit(bool& taken);
    // Right 6 checked (23 without it), then BeginRecordEdit.
    WORD TakeRecordForChange();
    // The lock of a change asked for at once (a delete): 1 without right 6;
    // a record or database held elsewhere gets its stop box and 9 or 10.
    WORD LockRecord();
    // Whether the user may change records (the session tells them when not).
    bool MayChangeRecords();
    // The new record, nothing entered in it, given up for the last record
    // stored: the move's result.
    WORD DropEmptyNewRecord();
    // The help text of the field (empty for none).
    cString FieldHelpText(WORD fieldId);
    // A new record with the record shown before it kept.
    bool CanCopyPrevious() const;
    // While a record step waits to run, what the keys passed on by the
    // Escape pump ask is refused with a beep: 20; else 0.
    WORD RefusedDuringStep();
    // The text stored in the record's field as the engine judges it, the
    // user asked or told as its answer says: 0 stored, or 14 to 19.
    WORD StoreTypedValue(cDbHandle& record, WORD fieldId, const cString& text);
    // What the field takes, for a refusal: its template when it has one
    // (empty else), its check (without the required mark), its type.
    cString FieldTemplate(WORD fieldId);
    cString FieldCheck(WORD fieldId);
    cString FieldTypeText(WORD fieldId);
    // The cursor on `record` with a record taken for the edit: the record,
    // or null (nothing to run a step on).
    cDbHandle* StepRecord(LONG record);
    // Runs `step` (an engine step under the Escape pump) as a record step:
    // 0, or 20 or 27, told in the status bar.
    template <class Step> WORD RunStep(Step&& step);
    // The field steps of the fields `choose` (database, field) picks, each
    // once, in the database's order (CollectFields, CollectKeyFields).
    template <class Choose> WORD RunCollected(LONG record, WORD field, WORD& next, Choose&& choose);
    // The field a step named (0 none); a failure to ask is reported.
    WORD NamedField(cDbHandle& record);
    // The record's edit step under the Escape pump: 0; 20 for an Escape
    // (message 147), 27 for a failed step (message 146).
    WORD RunEditStep();

    cAddEditModeDoc* mOwner;
};
