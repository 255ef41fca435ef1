#pragma once
// cLabelTypeEditDlg: the name under which the label-type manager's Save As
// stores the type shown. The names stored already are listed (a click puts
// one in the field); OK, enabled while the field holds a name, stores the
// type under it: a name the program keeps for its placeholders is refused,
// a name stored already is replaced only when the user says so, and any
// other failure of the file is told, naming it. The dialog stays open
// until the type is stored or the user cancels.

#include "foundation/core/base_dialog.h"

#include <vector>

class cButton;
class cEditText;
class cLabelTypeFile;
class cLabelTypeInfo;
class cListBox;

class cLabelTypeEditDlg : public cBaseDialog {
public:
    // Template 30910; the file, the type and the reserved names are
    // borrowed.
    cLabelTypeEditDlg(cObject* owner, cLabelTypeFile& file, const cLabelTypeInfo& type,
                      const std::vector<cString>& reserved);
    ~cLabelTypeEditDlg() override;

    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    // The name field's text changed: OnNameEdited.
    void ItemChanged(WORD id, WORD code) override;
    // A stored name chosen: OnListSelection.
    void ItemSelected(WORD id, WORD code) override;

    // 1 and the name once the type was stored, else 0.
    WORD GetName(cString& name) const;

private:
    void OnNameEdited();
    void OnListSelection();
    // Stores the type under the field's name; true when it was stored.
    bool Store();

    WORD mSaved = 0;
    cVisual* mOK = nullptr;
    cListBox* mNames = nullptr;
    cEditText* mName = nullptr;
    cLabelTypeFile& mFile;
    const cLabelTypeInfo& mType;
    const std::vector<cString>& mReserved;
    cString mStored;
};
