#pragma once
// Structure mode (mode 4): the field grid, one row per field, whose
// columns open the attribute pages; the mode's menus (those of the engine's structure document),
// the database taken to this user while the mode is current, and the commands that work on the
// grid. Define fields (9995) runs the field definition dialog; the field order (10015) and visible
// columns (10030) dialogs keep their choices in the editor's stored view settings; users and
// groups (10011) runs their administration. The settings, restrictions, text-pair, engine-option
// and structure-table commands check their rights, then say in the status bar that they are not
// there yet.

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

    // ---- printing the grid: the print job calls MakePrintView,
    // BeginPrinting, CountPages, PrintPage for each page and EndPrinting, in
    // this order. Each does nothing (answers 0 or null) without a grid or a
    // print view. The printed pages have the grid's columns, widths and
    // order.
    // The print view, kept until EndPrinting (the one made before, if any).
    cStructurePrintView* MakePrintView();
    cStructurePrintView* GetPrintView() const { return mPrintView.get(); }
    // The print view makes its printable copy of the grid: 1, or 0 (a
    // failure reported).
    WORD BeginPrinting();
    using cDatabaseStructureDoc::CountPages;
    void CountPages(const cRect& page, LONG& across, LONG& down);
    // Prints page (across, down), both from 1, into `page`.
    using cDatabaseStructureDoc::PrintPage;
    void PrintPage(const cRect& page, LONG across, LONG down);
    void EndPrinting();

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
    void SayNotYet();
    WORD EditFieldOrder();
    WORD EditVisibleColumns();
    // The administration of users and groups; 1 when it committed.
    WORD EditUsersAndGroups();
    WORD DefineFields();
    void EditCurrentCell(WORD column);

    std::unique_ptr<cStructureFieldList> mFields;
    std::unique_ptr<cStructureSettingsTask> mSettings;
    cStructureFieldGrid* mGrid = nullptr;
    std::unique_ptr<cStructurePrintView> mPrintView;
    bool mLocked = false;
};
