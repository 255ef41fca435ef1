#pragma once
// cDatabaseDocBase: what the program's documents ask of the database
// document they work for. The database document itself is built by the
// engine interface, which derives it from this base; the documents here
// know it only through these operations.

#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/document.h"

class cObject;
class cRecordTextSource;
class cVantorDoc;
class cVantorViewDoc;

class cDatabaseDocBase : public cDocument {
public:
    explicit cDatabaseDocBase(cEventHandler* owner) : cDocument(owner) {}
    ~cDatabaseDocBase() override;

    // Forgets `view` as the active view when it is that (the view document
    // is being destroyed).
    virtual void ForgetActiveView(cVantorViewDoc* view) = 0;
    // Makes `document`'s view document the active mode document: 1 or 0.
    virtual WORD ActivateCurrentMode(cVantorDoc* document) = 0;
    // The view document whose view is active now, or null.
    virtual cVantorViewDoc* GetActiveView() const = 0;
    // The current form (the stored form task), or null.
    virtual cObject* GetCurrentForm() const = 0;
    // True when the database window keeps an extra item at the end of the
    // menu bar, which a whole-bar disable leaves alone.
    virtual bool HasExtraMenuItem() const { return false; }
    // The current record set as text, or null when none is open. Borrowed.
    virtual cRecordTextSource* GetCurrentRecordSource() { return nullptr; }
    // The database's label of the field, and its information word.
    virtual cString GetFieldLabel(WORD fieldId) = 0;
    virtual WORD GetFieldInfo(WORD fieldId) = 0;
    // The main frame changed its size: the database window fits itself to
    // the room between the menu bar and the status bar again.
    virtual void FitWindowToFrame() {}
};
