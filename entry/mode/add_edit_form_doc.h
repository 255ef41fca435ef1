#pragma once
// cAddEditFormDoc: the form view of add/edit mode, a record at a time on
// the current form. Its panorama (cAddEditFormPanorama) draws the form with
// the current record's values and keeps one editor over the field being
// entered; the record operations close it before and open it again after.
//
// It prints the form for the record shown, or for every record of the set,
// each record's pages in turn.

#include "entry/mode/add_edit_document.h"

class cAddEditFormPanorama;

class cAddEditFormDoc : public cAddEditDocument {
public:
    cAddEditFormDoc(cAddEditModeDoc* owner, cDbAppSession* session);
    ~cAddEditFormDoc() override;

    // The table view's own commands are greyed here, and Table View offered.
    WORD CommandState(WORD command) override;

    cAddEditFormPanorama* GetFormPanorama() const;
    // "Form View" (2500/107).
    void GetDocName(cString& name) override;
    // The help topic of the form view, 10040.
    DWORD GetHelpContext() const override { return entry::kHelpContextFormView; }

    // The editor comes back on the field that was being edited, now of the
    // record gone to.
    WORD GoToRecordNumber(const cCommandParam& param) override;
    // The field the parameter's value word numbers is entered as a click on
    // it enters it (the field being edited left first); nothing when the
    // form lacks it. 0.
    WORD GoToNamedField(const cCommandParam& param) override;
    // The new record, its first field entered.
    WORD NewRecord() override;

    // ---- printing the form: for the record shown, or, with print choice 0
    // ("Every Record"), for every record of the set, each record's pages in
    // turn: the rows of the job are the form's rows of pages of the first
    // record, then of the second, and so on; its columns the form's.
    // The choice of printing every record.
    void OnPrintDialog(cCollection& choices) override;
    // This view, once the record shown is stored (every record) or its
    // typed text is (the record shown); null when it cannot be, or while
    // the table view is shown.
    cVantorDoc* GetPrintDocument(WORD choice) override;
    // The form's pages; while every record prints, its rows of pages that
    // many times over, one for each record (0 when a record takes none).
    void CountPages(const cRect& page, DWORD& columns, DWORD& rows) override;
    void OnPrintStep(DWORD column, DWORD row, WORD& pastColumn, WORD& pastRow) override;
    // The page of the form; while every record prints, the record the row
    // belongs to is made current first.
    void PrintPage(const cRect& clip, DWORD column, DWORD row) override;
    // The record shown before is current again.
    void OnPrintEnd(WORD choice, cVantorDoc* view) override;

protected:
    // The form view: a cAddEditFormPanorama.
    cModePanorama* MakePanorama(cVisual* parent, const cRect& frame) override;
    WORD FinishFieldEdit() override;
    void RebuildEditors(WORD field) override;
    void PlaceEditField() override;

private:
    // The form's rows of pages for one record, and the rows of the job.
    DWORD mRowsPerRecord = 0;
    DWORD mPrintRows = 0;
};
