#pragma once
// cAddEditFormDoc: the form view of add/edit mode, a record at a time on
// the current form. Its panorama (cAddEditFormPanorama) draws the form with
// the current record's values and keeps one editor over the field being
// entered; the record operations close it before and open it again after.
//
// It prints the form for the record shown, or for every record of the set,
// each record's pages in turn.

#include "entry/mode/add_edit_document.h"

#include <vector>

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

    // ---- printing the form: the print manager asks BeginPrint, then
    // AddPrintChoices, CountPages and GetPageRect for each page from 1, and
    // ends with EndPrint.
    // The choice of printing every record.
    void AddPrintChoices(std::vector<cString>& choices) override;
    // The pages of the form for the record shown; while every record
    // prints, that many for each record of the set (0 when a record takes
    // none).
    void CountPages(DWORD& pages, const cRect& page) override;
    // The page of the form; while every record prints, the page within its
    // record, the cursor moving on to the next record after its last page.
    void GetPageRect(DWORD page, const cRect& pageRect) override;

protected:
    // The form view: a cAddEditFormPanorama.
    cModePanorama* MakePanorama(cVisual* parent, const cRect& frame) override;
    WORD FinishFieldEdit() override;
    void RebuildEditors(WORD field) override;
    void PlaceEditField() override;

private:
    // While every record prints: the page within the record being printed
    // (from 1).
    DWORD mPageInRecord = 0;
};
