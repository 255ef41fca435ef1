#pragma once
// cFieldProgramPage: the program of each field, a text in the engine's
// program language typed with the programming helper's pick lists, and
// the field's program flag (box 170, which a field with a check or a user
// without right 10 cannot set). The page also keeps the database's two
// program words, chosen in the program-order dialog (button 160) from the
// numbers the fields' programs give themselves. A program is checked when
// its field is left and at OK; OK then hands every field's program and the
// two words to the engine, which keeps them only when it accepts them all.
// The program flags are the opener's to write (StoreProgramFlags).
//
// cProgramOrderDialog: the two program words, each chosen from "(none)" and
// the fields whose program has a number.

#include "structure/pages/field_page.h"

#include "query/prog_helper_dialog.h"

class cOrderedCollection;

class cFieldProgramPage : public cProgHelperDialog, public cFieldPage {
public:
    // `names` is the helper's list of field names (cString objects),
    // borrowed for the run.
    cFieldProgramPage(const cOrderedCollection* names, cStructureFieldList& fields, cObject* owner);
    ~cFieldProgramPage() override;

    // Runs the page for `fieldId`; 1 when it closed with OK.
    WORD SetUpPagedDialog(WORD fieldId);
    // The current field's program as typed: 1 when it may stand, else the
    // error is shown and the field stays selected.
    WORD CheckPageProgramText();

    void LoadField(WORD fieldId) override;
    void StoreField(WORD fieldId) override;
    cString GetValueText(WORD fieldId) override;
    void CommitAll() override;
    void ClearField(WORD fieldId) override;
    WORD ValidateCurrent() override { return CheckPageProgramText(); }
    // Every field's program and the two words handed to the engine; 0 (the
    // field in error selected and its error shown) when it takes none.
    WORD ValidateAll() override;

    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    void ItemSelected(WORD id, WORD code) override;
    using cFieldPage::GetItemText;

    // The engine's error `code` about a program, with `position` in its
    // text; code 8 is a lack of memory and is thrown instead.
    void ShowProgramError(WORD code, WORD position);

    WORD GetFirstWord() const { return mFirst; }
    WORD GetSecondWord() const { return mSecond; }

private:
    cObject* mOwner;
    WORD mFirst;
    WORD mSecond;
};

class cProgramOrderDialog : public cStructureDialog {
public:
    cProgramOrderDialog(cObject* owner, cStructureFieldList& fields);
    // Shows the words' entries (the fields' current program texts); on OK they become the chosen
    // values (0xFFFF for a list with no choice). 1 on OK.
    WORD Edit(WORD& first, WORD& second);

private:
    void Fill(WORD list, std::vector<WORD>& values, WORD selected);
};
