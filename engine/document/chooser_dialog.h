#pragma once
// The chooser dialogs: a stored layout picked from a list of layouts
// (cLayoutList), whose entries are the rows of list 100. Choose (120) is
// enabled exactly while a row is selected; a double click on a row chooses
// it; 120 and Cancel (3) close the dialog. The dialog never owns the list
// or its entries, and gives the rows back without deleting them.
//
// cChooserDialog2 is the form chooser: the forms of the list (never the new
// entry at its top), the row of the named form selected.

#include "foundation/core/base_dialog.h"

#include "platform/ostrel/string.h"

#include <vector>

class cLayoutList;
class cLayoutListEntry;
class cListBox;

class cChooserDialog : public cBaseDialog {
public:
    ~cChooserDialog() override;

    // Prepare, then the dialog's own loop.
    void RunModal() override;
    // 120 and 3 close the dialog with their command. A failure of the class
    // library's family is reported and the command counts as handled.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    void ItemSelected(WORD id, WORD code) override;
    void ItemDoubleClicked(WORD id, WORD code) override;

    // The entry of the selected row, or null.
    cLayoutListEntry* GetSelection() const;
    cLayoutList& GetEntries() const { return mEntries; }

protected:
    cChooserDialog(cObject* owner, cLayoutList& entries, WORD templateId);
    virtual void Prepare() {}
    // The rows again: the entries of that kind and subkind (0 and 0: all),
    // leaving out the new entry.
    virtual void Fill(WORD kind, WORD subKind);
    virtual void UpdateButtons();
    cListBox* GetList() const;

private:
    cLayoutList& mEntries;
};

class cChooserDialog2 : public cChooserDialog {
public:
    cChooserDialog2(cObject* owner, cLayoutList& entries, WORD templateId, const cString& name);
    ~cChooserDialog2() override;

protected:
    void Prepare() override;

private:
    cString mName;
};

// cChooserDialog3: a stored report or label layout, the list filtered by the
// kind chosen in combo box 140 (every kind, free-form or columnar reports,
// labels, report definitions).
class cChooserDialog3 : public cChooserDialog {
public:
    cChooserDialog3(cObject* owner, cLayoutList& entries, WORD templateId, WORD kind);
    ~cChooserDialog3() override;

    void ItemSelected(WORD id, WORD code) override;
    // The kind the list shows (0: every kind).
    WORD GetCurrentKind() const { return mKind; }

protected:
    void Prepare() override;

private:
    WORD mKind;
};

// cChooserDialog5: the print chooser. Beside the layout, list 200 names the
// records to print it for: the search in effect, the current one, or
// a stored one of `recordNames`; row 0 is chosen at the start.
class cChooserDialog5 : public cChooserDialog3 {
public:
    cChooserDialog5(cObject* owner, cLayoutList& entries, WORD templateId,
                    const std::vector<cString>& recordNames);
    ~cChooserDialog5() override;

    // Row 0: `first` 1; row 1: `second` 1; a later row: its name, both 0.
    void GetChoice(cString& name, WORD& first, WORD& second) const;
};
