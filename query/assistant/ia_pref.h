#pragma once
// cIApref: the script menu. It runs the dialog in which the user chooses
// the scripts of the menu and stores the choice, and fills the ten script
// commands (17952 to 17961) of a menu table from the user's stored list:
// each from its entry's text in the menu definition, "%%1" the script's
// name; the commands past the list leave the menu.

#include "platform/win/wintypes.h"

class cDatabaseDoc;
class cDbSession;
class cIAprefDlg;
class cMenuTable;
class cVantorApp;

class cIApref {
public:
    // All borrowed; the document may be null.
    cIApref(cVantorApp* application, cDatabaseDoc* document, cDbSession* session);

    // The dialog's chosen list becomes the user's stored list.
    void StoreDialogChoice(cIAprefDlg& dialog);
    // Runs the dialog; OK stores its choice. Failures are reported.
    void RunPreferencesDialog();
    // Fills the script commands of `table`; answers 1 (a failure is
    // reported).
    WORD InstallScriptMenu(cMenuTable& table);
    // The application's table filled, rebuilt and put in the main window.
    void RefreshScriptMenu();

private:
    cVantorApp* mApplication;
    cDatabaseDoc* mDocument;
    cDbSession* mSession;
};
