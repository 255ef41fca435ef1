#pragma once
// cPrefsDlg: the preferences dialog. On the left the page list, one tile
// (a picture with its title) per page; on the right the page area, in
// which the chosen page shows its controls. Its three pages (start-up,
// application, database) each work on their own copy of the values they
// edit, kept while the user moves between them. OK stores every page into
// the preferences and writes them to the INI file; the caller then applies
// them. A failure while storing is reported, the preferences go back to
// what they were, the page that was shown is shown again and the dialog
// stays open; Cancel stores nothing.
//
// The dialog owns its pages and destroys them, with their panes, before its
// controls go; the page list owns its entries, which point to the pages.

#include "foundation/core/base_dialog.h"

#include <memory>
#include <vector>

class cOwnerDrawBitmapListBox;
class cOwnerDrawBitmapStrObject;
class cPreferences;
class cPrefsPage;
class cUserFormSettings;
class cVisual;

class cPrefsDlg : public cBaseDialog {
    OSTREL_DECLARE_CLASS()
public:
    // `owner` asks for the dialog (the database document, else the
    // application); `preferences` are the application's; `settings` (null
    // without an open database) are the open database's forms and per-user
    // settings for the database page. All borrowed. The dialog is placed
    // centred on its owner's window (the main window). A missing or damaged
    // template throws.
    cPrefsDlg(cObject* owner, cPreferences* preferences, cUserFormSettings* settings = nullptr);
    ~cPrefsDlg() override;

    // Command 2 stores the pages first; a failure there is reported and
    // keeps the dialog open (answers 1). Every command then goes to the
    // base dialog.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    // The page list's selection changed: OnListSelect.
    void ItemSelected(WORD id, WORD code) override;

    // PreparePages, the modal run, and the result (2 confirmed, 3 cancelled).
    // A failure while the pages are built passes on before the dialog runs.
    virtual WORD Run();
    // Fetches the page list and the page area, builds the pages and shows
    // the first one.
    void PreparePages();
    // Builds the three pages and their entries in the page list; on a
    // failure nothing built is kept and the exception passes on.
    void BuildPages();
    // Hides the page shown (its controls are read back), stores every page
    // in list order and writes the preferences to the INI file. On a failure
    // the preferences get back the values they had before, the page that
    // was shown is shown again, and the exception passes on.
    void StorePages();
    // Hides the current page and shows the one of the list's selection
    // (none when nothing is selected).
    void OnListSelect(cOwnerDrawBitmapListBox& list);

    cVisual* GetPageArea() const { return mPageArea; }
    cOwnerDrawBitmapListBox* GetPageList() const { return mPageList; }
    // The page shown now, or null.
    cPrefsPage* GetCurrentPage() const;
    // The pages in list order (empty before PreparePages).
    const std::vector<std::unique_ptr<cPrefsPage>>& GetPages() const { return mPages; }

private:
    void ShowEntry(cOwnerDrawBitmapStrObject* entry);
    void HideCurrent();

    cPreferences* mPreferences;
    cUserFormSettings* mSettings;
    cOwnerDrawBitmapListBox* mPageList = nullptr;
    cVisual* mPageArea = nullptr;
    cOwnerDrawBitmapStrObject* mCurrentEntry = nullptr;
    std::vector<std::unique_ptr<cPrefsPage>> mPages;
};
