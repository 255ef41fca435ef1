#pragma once
// cRetDlg: which retrieve spec an operation takes. The list (0x4801) offers
// "the spec in effect" (6000/46, only when asked for: the caller's spec as
// it stands), the database's current spec (6000/47), every record (1500/16:
// an empty spec) and the stored retrieve specs by name; OK (or a
// double-click) puts the choice into the caller's spec, Cancel leaves it.

#include "foundation/core/base_dialog.h"

class cDatabaseDoc;
class cDbRetrieveSpec;

class cRetDlg : public cBaseDialog {
    OSTREL_DECLARE_CLASS()
public:
    // The document and the spec are borrowed; a non-zero `inEffect` offers
    // 6000/46 first.
    cRetDlg(cObject* owner, cDatabaseDoc* database, cDbRetrieveSpec* spec, WORD inEffect);
    ~cRetDlg() override;

    // Fills the list and runs the dialog: 2 (OK) or 3 (Cancel).
    int Execute() override;
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    void ItemSelected(WORD id, WORD code) override;
    void ItemDoubleClicked(WORD id, WORD code) override;

    // The choice at the list's selection into the caller's spec.
    virtual void OnOK();

protected:
    virtual void InitDialog();

private:
    // What the fixed entries stand for; a stored spec's entry has none.
    enum class Choice { InEffect, Current, Every, Stored };
    Choice ChoiceAt(int position) const;

    cDatabaseDoc* mDatabase;
    cDbRetrieveSpec* mSpec;
    WORD mInEffect;
};
