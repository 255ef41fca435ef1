#pragma once
// cFrontEndRegistry: where the front end's subsystems plug in. The
// application owns the one registry; at start-up the program hands it to
// each subsystem's registration function in turn (the shell's, the
// engine's, and those of the later subsystems as they arrive), and the code
// below finds there what the subsystems above it registered:
//  - the database document's mode managers, by mode number;
//  - the database services that the file commands use;
//  - the structure editor a new database starts with;
//  - the documents' print hooks and the query assistant's script-menu
//    builder;
//  - the dialog procedure of the About box;
//  - one service object of any further kind that a subsystem declares for
//    the subsystems above it (SetService, GetService).
// A registration names what it relies on the others to register
// (RequireDatabaseServices, RequireMode); the program does not start while
// a required registration is missing, and says which (Missing).
//
// A later registration of the same thing replaces the earlier one, so a
// subsystem that arrives replaces the stand-in registered before it.

#include "shell/docs/print_hooks.h"
#include "shell/docs/script_menu_hook.h"

#include "platform/win/windows.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

class cDatabaseDoc;
class cDatabaseServices;
class cDbAppSession;
class cModeDocument;

// A mode of the database document, as the subsystem that owns it registers
// it.
class cModeManager {
public:
    virtual ~cModeManager();
    // The right the user must hold before the mode's document is built (0
    // for none), asked of the session where it depends on the database.
    virtual WORD GetRight(cDbAppSession& session) const = 0;
    // Builds the mode's document for the database document (owned by the
    // caller); throws when it cannot.
    virtual std::unique_ptr<cModeDocument> MakeDocument(cDatabaseDoc& database,
                                                        cDbAppSession& session) const = 0;
};

// Runs the structure editor on a new database; answers nonzero when the
// user finished it (the database then has its fields).
using StructureEditorStart = std::function<WORD(cDatabaseDoc& document, cDbAppSession& session)>;

class cFrontEndRegistry {
public:
    cFrontEndRegistry();
    ~cFrontEndRegistry();
    cFrontEndRegistry(const cFrontEndRegistry&) = delete;
    cFrontEndRegistry& operator=(const cFrontEndRegistry&) = delete;

    // ---- mode managers ----
    // Registers the manager of `mode` in place of any earlier one; null
    // takes it out.
    void SetModeManager(WORD mode, std::unique_ptr<cModeManager> manager);
    // The manager of `mode`, or null when none is registered.
    const cModeManager* FindModeManager(WORD mode) const;

    // ---- database services ----
    void SetDatabaseServices(std::unique_ptr<cDatabaseServices> services);
    // The services, or null when none are registered.
    cDatabaseServices* GetDatabaseServices() const { return mDatabaseServices.get(); }

    // ---- structure editor ----
    void SetStructureEditorStart(StructureEditorStart start) {
        mStructureEditor = std::move(start);
    }
    // Empty when none is registered: a new database then starts empty.
    const StructureEditorStart& GetStructureEditorStart() const { return mStructureEditor; }

    // ---- print hooks and script menus ----
    void SetPrintHooks(cPrintHooks hooks) { mPrintHooks = std::move(hooks); }
    // Empty hooks when printing is not registered.
    const cPrintHooks& GetPrintHooks() const { return mPrintHooks; }
    void SetScriptMenuBuilder(cScriptMenuBuild build) { mScriptMenu = std::move(build); }
    // Runs the builder when one is registered.
    void BuildScriptMenu(cDatabaseDocBase* database, cDbAppSession* session,
                         cMenuTable& table) const;

    // ---- the About box ----
    // The dialog procedure of the resource library's template "ABOUTBOX".
    void SetAboutBox(DLGPROC procedure) { mAboutBox = procedure; }
    // Null when none is registered.
    DLGPROC GetAboutBox() const { return mAboutBox; }

    // ---- services of further kinds, one object per type ----
    // Registers `service` (owned from then on) as the one of its type.
    template <class Service> void SetService(std::unique_ptr<Service> service) {
        mServices[std::type_index(typeid(Service))] = std::shared_ptr<void>(std::move(service));
    }
    // The service of that type, or null when none is registered.
    template <class Service> Service* GetService() const {
        auto found = mServices.find(std::type_index(typeid(Service)));
        return found != mServices.end() ? static_cast<Service*>(found->second.get()) : nullptr;
    }

    // ---- what the program needs before it starts ----
    void RequireDatabaseServices() { mServicesRequired = true; }
    void RequireMode(WORD mode) { mRequiredModes.insert(mode); }
    // What is required and missing, as a sentence for the start-up's
    // message; empty when nothing is.
    std::string Missing() const;

private:
    std::map<WORD, std::unique_ptr<cModeManager>> mModes;
    std::unique_ptr<cDatabaseServices> mDatabaseServices;
    StructureEditorStart mStructureEditor;
    cPrintHooks mPrintHooks;
    cScriptMenuBuild mScriptMenu;
    DLGPROC mAboutBox = nullptr;
    std::unordered_map<std::type_index, std::shared_ptr<void>> mServices;
    bool mServicesRequired = false;
    std::set<WORD> mRequiredModes;
};
