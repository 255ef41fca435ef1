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

class cCollection;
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
    virtual void DestroyViews() = 0;
    virtual void PageSetup();
    // The page set-up was accepted; the base has nothing to do.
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
    // The topic of the document's help, which F1 shows while the document
    // is the active view; 0, the help's contents, unless a document has one.
    virtual DWORD GetHelpContext() const { return 0; }
    // The entry that names the document in a list (the print preview shows
    // it): an owner-drawn text entry with a copy of its own of an empty text;
    // the mode documents name their form. The caller owns it; null after a
    // reported failure.
    virtual std::unique_ptr<cOwnerDrawStrObject> CreateNameItem();
    // The print information, made on first use and kept. Making it is tried
    // kConstructionAttempts times, each failure reported; null when it
    // could not be made.
    virtual cObject* GetPrintInfo();
    virtual WORD Setup() { return 1; }
    virtual void RefreshFonts() {}

    // ---- printing. A print job asks the document it prints for its print
    // choices and for the document that draws the pages (the print view,
    // often the document itself), and asks the print view, in this order:
    // SetPrintArea, CountPages, then for each page OnPrintStep, PrintPage
    // and OnPagePrinted, and AfterPrint; the printed document ends with
    // OnPrintEnd. Pages are addressed by column and row, both from 1; rows
    // are the document's pages in print order, columns the slices of a page
    // too wide for the paper. Page rectangles are (0, 0, printable width,
    // printable height) in display pixels; the pane the print view draws
    // into (GetDrawingPane) is linked to the printing surface meanwhile.
    // Appends the texts of the document's print choices (cString elements,
    // owned by the collection); the base has none.
    virtual void OnPrintDialog(cCollection&) {}
    // The document that draws the pages for print choice `choice` (0xFFFF
    // when none was chosen), borrowed; null when there is nothing to print.
    // The base prints itself.
    virtual cVantorDoc* GetPrintDocument(WORD) { return this; }
    // Printing starts on pages of `page`: non-zero to go on (the base: 1).
    virtual WORD SetPrintArea(WORD, const cRect&) { return 1; }
    // The pages across (columns) and down (rows) on pages of `page`; 0 for
    // a count not known in advance, whose end OnPrintStep tells. The base
    // counts 0 and 0.
    virtual void CountPages(const cRect& page, DWORD& columns, DWORD& rows);
    // Sets `pastColumn` when the page lies past its row's last column and
    // `pastRow` when it lies past the last row; leaves them otherwise (the
    // base). A document that counts 0 on an axis must set its flag past the
    // end, as nothing else ends the job on that axis.
    virtual void OnPrintStep(DWORD, DWORD, WORD&, WORD&) {}
    // Draws page (column, row) into the drawing pane; nothing outside `clip`
    // (page coordinates) needs drawing. The base draws nothing.
    virtual void PrintPage(const cRect&, DWORD, DWORD) {}
    // The page was printed or shown.
    virtual void OnPagePrinted(DWORD, DWORD) {}
    // The print view's pages are done; it puts back what printing changed.
    virtual void AfterPrint() {}
    // The job ends: `view` is what GetPrintDocument answered for `choice`.
    // The base has nothing to do.
    virtual void OnPrintEnd(WORD, cVantorDoc*) {}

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
