#pragma once
// cVantorDoc: the base of all of the program's documents other than the
// database document (mode managers, task managers, report runs, the
// preview). It answers the four print commands itself, finds its database
// document and engine session, keeps its print information, and fixes the
// menu-state protocol: when the menu is rebuilt, the top-level document
// sets every entry of the menu table to state 0 and each class then switches
// its own command groups on.
//
// A document made with a database document answers it directly and has no
// parent document; one made without (a sub-document) has its owner as
// parent and passes SetMenuStates, OnMenuObject and Activate up to it.
//

#include "shell/shell_ids.h"

#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/document.h"
#include "platform/ostrel/visual/rect.h"

#include <memory>
#include <vector>

class cDatabaseDocBase;
class cOwnerDrawStrObject;
class cDbAppSession;
class cMenu;
class cMenuTable;
class cToolDirector;

class cVantorDoc : public cDocument {
    OSTREL_DECLARE_CLASS()
public:
    // How often making the print information (or a view) is tried before a
    // persistent failure is given up; each failure is reported.
    static constexpr int kConstructionAttempts = 3;

    // A document working for the database document `owner` (its owner too).
    cVantorDoc(cDatabaseDocBase* owner, cDbAppSession* context);
    // A sub-document of `owner`, which finds the database document through
    // its owners.
    struct NoDatabase {};
    cVantorDoc(cDocument* owner, cDbAppSession* context, NoDatabase);
    ~cVantorDoc() override;

    // The database document: the own one, else the owner chain's; or null.
    cDatabaseDocBase* GetDatabase() const;
    // Asks the database document to make GetViewDocument() its active mode
    // document; 1 or 0 (0 also without a database document).
    WORD ActivateInDatabase();

    // 0x2010 to 0x2013 run the print operations; 0x0102 goes to the next
    // handler (the application) with its three words; the rest to the
    // library document.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    // 1 at once when `ask` is 0; otherwise the library's save-or-discard
    // query with `a` (cDocument::QuerySaveOrDiscard): 1 when the document
    // holds no changes or the user saved or discarded them, 0 when the user
    // kept it open.
    virtual WORD Close(WORD a, WORD ask);
    // The printer description of GetPrintInfo()'s print information, or null.
    virtual cObject* GetPrinterInfo();

    virtual void RefreshContents() {}
    // Printing ends, `everyRecord` as BeginPrint had it: the document puts
    // back what printing changed. The base has nothing to put back.
    virtual void EndPrint(WORD) {}
    virtual void DestroyViews() = 0;
    virtual void PageSetup();
    virtual void OnPageSetupChanged() {}
    virtual void PrintPreview();
    virtual void Print(WORD flag1, WORD flag2);
    virtual void PrinterSetup();
    // Greys every item of `menu` (the whole bar while a report runs), but
    // the extra item the database window keeps at its end.
    virtual void DisableMenuItems(cMenu* menu);
    virtual cVantorDoc* GetViewDocument() = 0;
    // The database document's current form, or null.
    virtual cObject* GetCurrentForm();
    virtual cDbAppSession* GetContext() const { return mContext; }
    // The pages the document prints on pages of `page`'s size (device
    // units), numbered from 1; the base prints none.
    virtual void CountPages(DWORD& pages, const cRect& page);
    // The entry that names the document in a list (the print preview shows
    // it): an owner-drawn text entry with a copy of its own of an empty text;
    // the mode documents name their form. The caller owns it; null after a
    // reported failure.
    virtual std::unique_ptr<cOwnerDrawStrObject> CreateNameItem();
    // The print information, made on first use and kept. Making it is tried
    // kConstructionAttempts times, each failure reported; null when it
    // could not be made.
    virtual cObject* GetPrintInfo();
    virtual void OnPrintDialog(DWORD) {}
    virtual WORD Setup() { return 1; }
    virtual void OnPrintStep(WORD, WORD, WORD, WORD, WORD, WORD) {}
    // Printing starts: the document that prints (borrowed), `everyRecord`
    // 1 when the user chose to print every record rather than the one
    // shown; null when there is nothing to print. The base prints itself.
    virtual cVantorDoc* BeginPrint(WORD) { return this; }
    // Adds the texts of the document's print choices; the base has none.
    virtual void AddPrintChoices(std::vector<cString>&) {}
    virtual void RefreshFonts() {}
    virtual void AfterPrint() {}
    virtual WORD SetPrintArea(WORD, WORD, WORD) { return 1; }
    // Draws page `page` (from 1) into `pageRect` of the printer's page, on
    // the drawing pane linked to the printer; the base draws nothing.
    virtual void GetPageRect(DWORD, const cRect&) {}
    virtual void PrintPage(WORD, WORD, WORD, WORD) {}
    virtual void StartOperation() {}
    virtual WORD OnNotify(WORD, WORD) { return 0; }
    // Null when the document has its own database document, else the owner.
    virtual cVantorDoc* GetParentDoc() const;
    virtual WORD GetToolPaneId() const { return 0; }
    // The top-level document sets every entry to state 0; a sub-document
    // passes the call to its parent. Answers the table.
    virtual cMenuTable* SetMenuStates(cMenuTable* table);
    virtual void OnMenuObject(cObject* object);
    // The document becomes the active one, handed the tool director whose
    // target it now is (to set its tools, such as its view buttons); a
    // sub-document passes it to its parent.
    virtual void Activate(cToolDirector* tools);

    bool OwnsPrintInfo() const { return mOwnsPrintInfo; }

private:
    bool mOwnsPrintInfo = false;
    std::unique_ptr<cObject> mPrintInfo;
    cDatabaseDocBase* mDatabase;
    cDbAppSession* mContext;
};
