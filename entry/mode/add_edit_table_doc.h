#pragma once
// cAddEditTableDoc: the table view of add/edit mode, a row per record of
// the mode's records and a column per field of the current form's table
// layout (cAddEditTableView in its panorama, cAddEditTablePanorama). The
// current record is the current row. Table Font 0x290F changes the cells'
// font, Undo 0x200 takes back the last column or font change, and Save
// Table Layout 0x2919 stores the layout with the form.
//
// It prints the table, not the form: the print job's slots go to its print
// view, a printable copy of the table cut into pages across by the columns
// and down by whole rows under the header.

#include "entry/mode/add_edit_document.h"

#include "platform/ostrel/visual/rect.h"

#include <memory>

class cAddEditTablePanorama;
class cColumnList;
class cPersistent;
class cAddEditTablePrintView;
class cAddEditTableView;
class cTablePictureFieldEditor;
class cTablePrintView;
class cTableViewInfo;

class cAddEditTableDoc : public cAddEditDocument {
public:
    cAddEditTableDoc(cAddEditModeDoc* owner, cDbAppSession* session);
    ~cAddEditTableDoc() override;

    // The help topic of the table view, 10045.
    DWORD GetHelpContext() const override { return entry::kHelpContextTableView; }

    // The table's commands: Table Font, Save Table Layout, Undo of a
    // column or font change; the Edit menu's commands on a picture cell go
    // to its editor; the rest as the document base does.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    // The table's commands offered, Table View greyed (it is shown); Value
    // List follows the field of the cell edited or selected.
    WORD CommandState(WORD command) override;
    // The document base's states; Undo, while no cell is edited, as a column
    // or font change can be taken back; the Edit menu of a picture cell's
    // editor as it is.
    void UpdateMenus(cMenu* menu, WORD word) override;
    // The editor of the cell being edited.
    cFieldEditControl* GetTextEditor() const override;
    // The panorama with the record table over the form's table layout.
    cVisual* CreateViews(WORD value1, WORD value2, WORD show) override;
    // The table shows the current record's row again, with the focus.
    void Refresh() override;
    // The form's layout; a table shown over another form's table layout is
    // made again over the current one's (the form view shown instead when
    // that form shows no field).
    void SetLayout(cDbFormTask* form) override;
    // Kinds 5 (the table's columns) and 6 (go to a cell) are the table's;
    // the rest as the mode document answers them.
    WORD RenderData(WORD kind, HGLOBAL block) override;

    // The value dialog of the field of the cell being edited, else of the
    // selected cell: the value chosen goes into that cell's editor (opened
    // for it) as typed text, stored as the cell is left.
    void ChooseFieldValue() override;
    // The editor (the table's selection) comes back on the field of the
    // cell that was edited (selected), now of the record gone to.
    WORD GoToRecordNumber(const cCommandParam& param) override;
    // The new record's row, its first cell edited.
    WORD NewRecord() override;

    // The record table while the view stands, else null.
    cAddEditTableView* GetTableView() const;
    cAddEditTablePanorama* GetTablePanorama() const;
    // The editor of the picture cell being edited, or null.
    cTablePictureFieldEditor* GetPictureEditor() const;
    // The current form's table description, brought in line with its
    // layout; null when the form shows no field. An engine failure is
    // thrown.
    cTableViewInfo* TableDescription();
    // Each column the user has not sized is at least as wide as its field
    // on the form `layout` (at most 400 pixels), so that the values the
    // form shows whole show whole in the table too.
    static void FitColumnsToFields(cColumnList& columns, cPersistent* layout);
    // Whether the current form shows a field to make a column of.
    bool FormHasFields();
    // Whether the user may change records, asked before a cell opens: 0;
    // 17 without the right (the session tells them); 1 for a failure of
    // the check (reported).
    WORD CheckEditRight();
    // The open cell's text stored and its editor closed: 0, or the refusal
    // with the editor kept.
    WORD FinishCellEdit();
    // The font chooser over the cells' font and text colour (the table's
    // ChooseFont).
    WORD ChooseFont();
    // Stores the current form with its table layout: 0; 23 without the
    // right to design forms, nothing stored; 1 after a warning naming what
    // the engine refused.
    WORD SaveTableLayout();

    // ---- printing the table: the print view is made when the job asks for
    // the document that prints and goes when the job ends. Each step does
    // nothing (answers 0 or null) without a table or a print view.
    // The open cell's text stored, makes the print view (the one made
    // before, if any, goes) and answers this document, whose drawing pane
    // it is meanwhile; null without a table or when the cell keeps its
    // editor.
    cVantorDoc* GetPrintDocument(WORD choice) override;
    cTablePrintView* GetPrintView() const;
    // The print view's pane while it stands, else the base's.
    cVisual* GetDrawingPane() const override;
    // The print view makes its printable copy of the table for pages of
    // `page`: 1, or 0 (a failure reported).
    WORD SetPrintArea(WORD flag, const cRect& page) override;
    // A table without rows or columns has no pages: its counts of 0 are
    // none, not unknown.
    void CountPages(const cRect& page, DWORD& columns, DWORD& rows) override;
    void OnPrintStep(DWORD column, DWORD row, WORD& pastColumn, WORD& pastRow) override;
    // Prints page (column, row), both from 1, onto the page.
    void PrintPage(const cRect& clip, DWORD column, DWORD row) override;
    // The print view goes.
    void OnPrintEnd(WORD choice, cVantorDoc* view) override;

protected:
    cModePanorama* MakePanorama(cVisual* parent, const cRect& frame) override;
    // The field of the cell being edited, else of the selected cell.
    WORD EditedFieldId() const override;
    // The cell's typed text (its picture) stored, the editor kept.
    WORD StoreTypedText() override;
    WORD FinishFieldEdit() override;
    void RebuildEditors(WORD field) override;
    void PlaceEditField() override;

private:
    // A new record table in `panorama` over the current form's table
    // layout, its current row the current record's: 0; 142 (a stop box)
    // when the form shows no field; 1 for a failure (reported).
    WORD ShowTable(cAddEditTablePanorama& panorama);
    // The print view's printable copy goes, and the print view.
    void EndPrinting();

    // While the table prints: its print view (a hidden pane of the
    // panorama) and the page it prints on (SetPrintArea's).
    std::unique_ptr<cAddEditTablePrintView> mPrintView;
    cRect mPrintPage;
};
