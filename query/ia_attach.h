#pragma once
// cIAAttach: the dialog in which one of the database's stored assistant
// scripts (stored items of kind 25) is chosen, sorted by name, for instance
// for a button on a form. The name chosen starts as the one given; a
// selection in the list makes it that entry's name, and the text under the
// list shows it. The confirming button (103) ends the dialog with 2, the
// cancelling one (104) with 3.

#include "foundation/core/base_dialog.h"

#include "platform/ostrel/string.h"

#include <memory>

class cDbSession;
class cListBox;
class cOrderedCollection;

class cIAAttach : public cBaseDialog {
    OSTREL_DECLARE_CLASS()
public:
    // `session` (borrowed; null: no scripts) lists the scripts. The engine's
    // failure to list them is thrown.
    cIAAttach(cObject* owner, cDbSession* session, const cString& scriptName);
    ~cIAAttach() override;

    // 103 confirms (2) and 104 cancels (3); the rest as the base does.
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    // A selection in the list: the name chosen is its entry's, none
    // without one.
    void ItemSelected(WORD id, WORD code) override;

    const cString& GetScriptName() const { return mScriptName; }

private:
    cString mScriptName;
    cListBox* mList = nullptr;
    std::unique_ptr<cOrderedCollection> mNames;
};
