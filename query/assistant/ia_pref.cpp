/*
 * Turns the user's stored list of script names into menu commands, and lets the user change that
 * list. The dialog's choice is written through cScriptPreference, and the menu is filled by
 * reading the same store again, so the two halves share no state beyond it. Storing a choice does
 * not touch the menu: RefreshScriptMenu has to run afterwards for the change to be seen.
 */
#include "query/assistant/ia_pref.h"

#include "query/assistant/ia_pref_dlg.h"
#include "query/assistant/script_preference.h"
#include "query/query_ids.h"

#include "shell/app/vantor_app.h"
#include "shell/menus/menu_table.h"
#include "shell/shell_ids.h"

#include "foundation/core/error_reporter.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/window.h"

#include <memory>
#include <vector>

cIApref::cIApref(cVantorApp* application, cDatabaseDoc* document, cDbSession* session)
    : mApplication(application), mDocument(document), mSession(session) {}

void cIApref::StoreDialogChoice(cIAprefDlg& dialog) {
    cScriptPreference preference(mApplication, mSession);
    // Cleared first, so that names of the earlier choice do not stay beside the new ones. The
    // names go in by the dialog's order, which is the order the menu takes.
    preference.ClearScripts();
    for (const cString& name : dialog.GetChosenNames())
        preference.AddScript(name);
}

void cIApref::RunPreferencesDialog() {
    try {
        cIAprefDlg dialog(mDocument, mSession);
        dialog.RunModal();
        if (dialog.GetResult() == kScriptPrefOK)
            StoreDialogChoice(dialog);
    } catch (const cException& e) {
        ReportException(e);
    }
}

WORD cIApref::InstallScriptMenu(cMenuTable& table) {
    try {
        const std::vector<cString> names = cScriptPreference(mApplication, mSession).Load();
        // The templates as the definition holds them: the table's own texts
        // were filled in by the last run.
        cMenuTable fresh(nullptr, table.GetResourceModule(), table.GetFileName(),
                         table.GetResourceId());
        fresh.Load();
        for (std::size_t i = 0; i < kMenuScripts; ++i) {
            const WORD command = static_cast<WORD>(kCmdFirstScript + i);
            cMenuEntry* entry = table.FindEntry(command);
            const cMenuEntry* model = fresh.FindEntry(command);
            if (!entry)
                continue;
            // With three stored names, entries 0 to 2 get a text and state 1, and the other
            // entries get state 0. An entry missing from the fresh definition is switched off too,
            // as there is no template to fill.
            if (i >= names.size() || !model) {
                entry->state = 0;
                continue;
            }
            cString text = model->text;
            text.Substitute(names[i], 1);
            entry->text = text;
            entry->state = 1;
        }
    } catch (const cException& e) {
        ReportException(e);
    }
    return 1;
}

void cIApref::RefreshScriptMenu() {
    cMenuTable* table = mApplication ? mApplication->GetMenuTable() : nullptr;
    // InstallScriptMenu answers 1 even after a failure it reported, so a table filled only in part
    // is still rebuilt and shown.
    if (!table || InstallScriptMenu(*table) == 0)
        return;
    table->Rebuild();
    if (cWindow* main = mApplication->GetMainWindow())
        main->SetMenuBar(table->GetHandle(), 2);
}
