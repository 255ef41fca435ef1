#pragma once
// cAddEditTableDoc: the table view of add/edit mode, a row per record of
// the mode's records and a column per field of the current form's table
// layout (cAddEditTableView in its panorama, cAddEditTablePanorama). The
// current record is the current row. Table Font 0x290F changes the cells'
// font, Undo 0x200 takes back the last column or font change, and Save
// Table Layout 0x2919 stores the layout with the form.
//
// It prints the table through its print view: the print job calls
// PreparePrinting, CopyRect, CountPages, GetPageRect for each page and
// EndPrinting, in this order; it prints no pages of the form.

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

    // ---- printing the table -------------------------------------------------------------
    // The print view, kept until EndPrinting; null without a table.
    cTablePrintView* PreparePrinting();
    // Keeps the page rectangle and lets the print view copy the table view:
    // 1, or 0 (a failure reported).
    WORD CopyRect(const cRect& page);
    void CountPages(const cRect& page, LONG& across, LONG& down);
    // Prints page (across, down), both from 1.
    void GetPageRect(const cRect& page, LONG across, LONG down);
    void EndPrinting();
    // The table prints no pages of the form.
    void CountPages(DWORD& pages, const cRect& page) override;
    void GetPageRect(DWORD page, const cRect& pageRect) override;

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

    // While the table prints: its print view (a hidden pane of the
    // panorama) and the page rectangle.
    std::unique_ptr<cAddEditTablePrintView> mPrintView;
    cRect mPageRect;
};
