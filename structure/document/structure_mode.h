#pragma once
// Structure mode (mode 4): the field grid, one row per field, whose
// columns open the attribute pages; the mode's menus (those of the engine's structure document),
// the database taken to this user while the mode is current, and the commands that work on the
// grid. Define fields (9995) runs the field definition dialog; the field order (10015) and visible
// columns (10030) dialogs keep their choices in the editor's stored view settings. The format
// settings (10005, right 1), restrictions (9998, right 0), database texts (10002, right 13), engine
// option (10012, right 0) and lookup table (9749, right 11) commands check their rights, then run
// their dialogs, which write to the engine themselves; after the restrictions the grid takes the
// rights anew. Users and groups (10011, right 0) runs their administration. Leaving the mode after fields were added or deleted brings the current form in line
// with the fields.

#include "engine/document/mode_structure.h"

#include <memory>

class cColumnList;
class cStructurePrintView;
class cStructureFieldGrid;
class cStructureFieldList;
class cStructureSettingsTask;

class cStructureModeDoc : public cDatabaseStructureDoc {
public:
    // Reads the fields and the view settings; throws when it cannot.
    cStructureModeDoc(cDatabaseDocBase* owner, cDbAppSession* session);
    // Gives the database lock back when Setup took it.
    ~cStructureModeDoc() override;

    // Takes the database to this user (the lock dialog when others have
    // it); 0 when the user gave up, and the previous mode stays.
    WORD Setup() override;
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    void UpdateMenus(cMenu* menu, WORD word) override;
    // After fields were added or deleted, the default form takes the new
    // ones and the current form is brought in line with the fields (read
    // again when it is the default form); answers 1, closing is never
    // refused.
    WORD Close(WORD closeKind, WORD query) override;
    // "Edit Database Structure".
    void GetDocName(cString& name) override;
    // No mode button down, the assistant's button enabled, no form chosen
    // in the tool bar's form list.
    void Activate(cToolDirector* tools) override;
    // The field grid in the database window's content pane.
    cVisual* CreateViews(WORD value1, WORD value2, WORD show) override;
    // The grid's column places and widths kept in the view settings.
    void DestroyViews() override;
    // The grid takes the default font of the preferences (its text colour
    // kept) and is drawn again; a failure is reported.
    void RefreshFonts() override;
    // Kind 5: the grid's column list; kind 6: the cell (row at 0, column
    // at 4, 32 bits each) made current.
    WORD RenderData(WORD kind, HGLOBAL block) override;

    // ---- printing the grid: its print view (a printable copy of the grid,
    // with the grid's columns, widths and order) is made when the job asks
    // for the document that prints and goes when the job ends. Each step
    // does nothing (answers 0 or null) without a grid or a print view.
    // Makes the print view (the one made before, if any, goes) and answers
    // this document, whose drawing pane it is meanwhile; null without a
    // grid.
    cVantorDoc* GetPrintDocument(WORD choice) override;
    cStructurePrintView* GetPrintView() const { return mPrintView.get(); }
    // The print view's pane while it stands, else the base's.
    cVisual* GetDrawingPane() const override;
    // The print view makes its printable copy of the grid for pages of
    // `page`: 1, or 0 (a failure reported).
    WORD SetPrintArea(WORD flag, const cRect& page) override;
    // A grid without rows or columns has no pages: its counts of 0 are
    // none, not unknown.
    void CountPages(const cRect& page, DWORD& columns, DWORD& rows) override;
    void OnPrintStep(DWORD column, DWORD row, WORD& pastColumn, WORD& pastRow) override;
    // Prints page (column, row), both from 1, onto the page.
    void PrintPage(const cRect& clip, DWORD column, DWORD row) override;
    // The print view goes.
    void OnPrintEnd(WORD choice, cVantorDoc* view) override;

    // The grid while it stands, else null.
    cStructureFieldGrid* GetGrid() const;
    // The settings' shown columns in their order, with their widths.
    void BuildColumns(cColumnList& columns);
    // The grid's widths and order into the settings; hidden columns keep
    // their places.
    void SaveColumnLayout();

    cStructureFieldList& GetFields() { return *mFields; }
    cStructureSettingsTask& GetSettings() { return *mSettings; }

private:
    // 1 when the command's right is held; else the session has said why.
    bool HasRight(WORD right);
    void EditFormatSettings();
    void EditRestrictions();
    void EditTextPair();
    void EditEngineOption();
    void EditStructureTable();
    // The current form brought in line with the fields after they changed.
    void RefreshCurrentForm();
    WORD EditFieldOrder();
    WORD EditVisibleColumns();
    // The administration of users and groups; 1 when it committed.
    WORD EditUsersAndGroups();
    WORD DefineFields();
    void EditCurrentCell(WORD column);

    std::unique_ptr<cStructureFieldList> mFields;
    std::unique_ptr<cStructureSettingsTask> mSettings;
    cStructureFieldGrid* mGrid = nullptr;
    void EndPrinting();

    std::unique_ptr<cStructurePrintView> mPrintView;
    // The page the print view prints on (SetPrintArea's).
    cRect mPrintPage;
    bool mLocked = false;
};
