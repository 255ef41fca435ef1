#pragma once
// cRetrieveMgr: what a mode that first selects its records does between its
// search, shown in a cRetSortDoc, and its own work. It shows one of the two
// at a time: the search phase shows the search document, the work phase the
// mode's own document. 0x4301 shows the search; 0x4303 and 0x4306 run it
// (the search accepted when it was changed); 0x0003 and 0x4307 cancel it
// while the tool bar's Cancel is offered, the search in force coming back
// into the search document when it is next shown.

#include "entry/entry_ids.h"

#include "platform/win/wintypes.h"

#include <memory>

class cDbRetrieveSpec;
class cRetSortDoc;

// Show Retrieve Spec (kCmdShowRetrieveSpec, 0x4301) and Sort
// (kCmdSortSpec, 0x4302) stand with record entry's commands.
inline constexpr WORD kCmdRunSpec = 0x4303;
inline constexpr WORD kCmdRunSpecTool = 0x4306;
inline constexpr WORD kCmdCancelSpec = 0x4307;
inline constexpr WORD kCmdCancelDialog = 0x0003;
inline constexpr WORD kCmdClearSpec = 0x4308;
inline constexpr WORD kCmdLoadSpec = 0x4309;
inline constexpr WORD kCmdSaveSpec = 0x430A;
inline constexpr WORD kCmdSaveSpecAs = 0x430B;
inline constexpr WORD kCmdDeleteSpec = 0x430C;
inline constexpr WORD kCmdRetrieveOptions = 0x430D;
inline constexpr WORD kCmdProgrammingHelper = 0x430E;
// The tool bar's form list chosen: the search form then opens its first field.
inline constexpr WORD kCmdOpenFirstField = 0x4846;
// A stored search chosen in the tool bar's list of them.
inline constexpr WORD kCmdSpecListChoice = 0x4847;

class cRetrieveMgr {
public:
    virtual ~cRetrieveMgr();

    // The retrieve-phase commands above: 1 when handled here, else 0. Run
    // and cancel are ignored in the work phase; failures are reported.
    WORD DoRetrieveCommand(WORD command);
    // 1 while the search document is the one shown.
    WORD InSpecPhase() const { return mPhase == 0 ? 1 : 0; }
    cRetSortDoc* GetSpecDocument() const { return mSpecDocument.get(); }
    // The search in force was put in place from outside the search document
    // (Cancel, a query-assistant answer): the search document shows it when
    // it is next shown.
    void ReloadSpecWhenShown() { mReloadSpec = 1; }

    // The search in force, which the work uses.
    virtual cDbRetrieveSpec* GetRetrieveSpec() = 0;
    // Copies `spec` into the search in force.
    virtual void SetRetrieveSpec(cDbRetrieveSpec& spec) = 0;
    // Runs the sort dialog on the sort in force: 2 with its sort accepted,
    // 3 cancelled.
    virtual WORD RunSortDialog() = 0;

protected:
    // Made by the derived mode once its session is known.
    void SetSpecDocument(std::unique_ptr<cRetSortDoc> document);
    void SetPhase(WORD phase) { mPhase = phase; }
    // Shows the document of the current phase in the database window.
    virtual void ShowCurrentPhase() = 0;
    // The typed search accepted as the one in force (and the database's
    // current one).
    virtual void MarkSpecShown(cRetSortDoc& document);
    // The search phase left with Run: the work starts over from the search
    // in force.
    virtual void OnSpecRun() {}
    virtual void OnSpecCancelled() {}

private:
    // Whether the search may be cancelled now: the tool bar's Cancel is not
    // greyed (or there is none).
    static bool CancelOffered();

    std::unique_ptr<cRetSortDoc> mSpecDocument;
    WORD mPhase = 1;
    // Set by ReloadSpecWhenShown; never cleared.
    WORD mReloadSpec = 0;
};
