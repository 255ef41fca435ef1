#pragma once
// cIAprefDlg: the dialog (template 30430) in which the user chooses the
// scripts of the script menu: every stored script, sorted, in one list
// (greyed once chosen), the chosen ones in menu order in the other; Add
// puts the current script after the current chosen one, Remove takes one
// out, Clear empties the choice. Ten at most: past them Add is greyed and
// the status bar says so (8500/108).

#include "query/assistant/script_preference.h"

#include "foundation/core/base_dialog.h"

#include <memory>
#include <vector>

class cDatabaseDoc;
class cDbSession;
class cListBox;
class cOwnerDrawStrListBox;
class cVantorApp;

class cIAprefDlg : public cBaseDialog {
    OSTREL_DECLARE_CLASS()
public:
    // The owner (a database document, or null) and the session are
    // borrowed.
    cIAprefDlg(cDatabaseDoc* owner, cDbSession* session);
    ~cIAprefDlg() override;

    void RunModal() override;
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    void ItemSelected(WORD id, WORD code) override;
    void ItemDoubleClicked(WORD id, WORD code) override;

    virtual cVantorApp* GetApplication() const { return mApplication; }
    // The chosen list as OK left it, in order.
    const std::vector<cString>& GetChosenNames() const { return mChosen; }

private:
    cOwnerDrawStrListBox* AllScripts() const;
    cListBox* ChosenScripts() const;
    void EnableControl(WORD id, bool on);
    void ShowStatus(const cString& text);
    // 1 when the chosen list is full (said in the status bar), else 0.
    WORD CheckLimit();
    void UpdateAdd();
    void Add();
    void Remove();
    void Clear();
    void FillLists();

    cDatabaseDoc* mOwner;
    cDbSession* mSession;
    cVantorApp* mApplication;
    cString mLastAdded;
    std::unique_ptr<cScriptPreference> mPreference;
    std::vector<cString> mChosen;
};
