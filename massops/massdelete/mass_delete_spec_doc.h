#pragma once
// cMassDeleteSpecDoc: the search document of mass delete. The user types
// the retrieve spec of the records to delete into the form, and Run
// Deletion (0x4305) deletes exactly the records it selects: after a
// question that names their number, one by one under a progress dialog
// with Cancel, the number deleted said in the status bar. A record the
// engine refuses to delete (another user holds it) is stepped past, stays,
// and is counted apart in the summary. The retrieve spec is stored, loaded
// and chosen by name as every retrieve spec is. The database is this
// session's alone while the document lives.

#include "massops/transfer/database_hold.h"

#include "query/ret_sort_doc.h"

class cMassDeleteSpecDoc : public cRetSortDoc {
public:
    cMassDeleteSpecDoc(cRetrieveMgr* manager, cDatabaseDocBase* owner, cDbAppSession* session);
    ~cMassDeleteSpecDoc() override;

    // Takes the database to this session alone (the lock dialog of the
    // query form when other users have it): 1 when the mode may go on.
    WORD Setup() override;
    // Run Deletion (0x4305): the open field's text taken, the retrieve spec
    // checked (a fault opens its field), then DeleteRecords. The mode
    // commands switch modes, as in every mode.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    void UpdateMenus(cMenu* menu, WORD word) override;
    // Runs the deletion of the retrieve spec typed, as Run Deletion does.
    void StartOperation() override;

    // Deletes the records `spec` selects, after the question; what was done
    // is said in the status bar.
    virtual void DeleteRecords(cDbRetrieveSpec& spec);

    // The summary of a run that deleted `deleted` of `count` records and
    // was refused `refused` times.
    static cString Summary(DWORD count, DWORD deleted, DWORD refused);

private:
    // The commands that switch to one of the modes.
    static bool IsModeCommand(WORD command);
    void RunDeletion();

    cDatabaseHold mHold;
};
