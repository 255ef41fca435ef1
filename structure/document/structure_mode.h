#pragma once
// Structure mode (mode 4) as far as it stands without the field grid: the
// mode's menus (those of the engine's structure document), the database
// taken to this user while the mode is current, and the commands that work
// without the grid. Define fields (9995) runs the field definition dialog;
// the field order (10015) and visible columns (10030) dialogs keep their
// choices in the editor's stored view settings. The settings, restrictions,
// text-pair, engine-option, structure-table and users-and-groups commands
// check their rights, then say in the status bar that they are not there
// yet.

#include "engine/document/mode_structure.h"

#include <memory>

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

    cStructureFieldList& GetFields() { return *mFields; }
    cStructureSettingsTask& GetSettings() { return *mSettings; }

private:
    // 1 when the command's right is held; else the session has said why.
    bool HasRight(WORD right);
    void SayNotYet();
    WORD EditFieldOrder();
    WORD EditVisibleColumns();

    std::unique_ptr<cStructureFieldList> mFields;
    std::unique_ptr<cStructureSettingsTask> mSettings;
    bool mLocked = false;
};
