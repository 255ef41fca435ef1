#pragma once
// cFormatSettingsDialog (template 31230): how the database writes money
// (its symbol, before or after the amount, with or without a blank, its
// decimal places), in which order it writes dates, the forms its date and
// time fields start from, the order in which it compares texts and how
// field help is shown.
//
// The settings record is the engine's DBINTLSETTINGS: the symbol (+0, at
// most 5 characters), its position (+6: 1 before, 2 after; buttons 120 and
// 121), its blank (+7: 1 with, 2 without; box 131), its places plus one
// (+8; list 50, whose entry i is i places), the date order (+12: buttons
// 100 to 102), the default forms of dates and times (+16 and +17, 1-based in
// the lists 110 and 111, string groups 201 and 202). Every other byte of the
// record (the separators, the year form, the clock) is written back as it
// was read, and so is a byte whose control shows no choice.
//
// The order of comparison (list 60) is the engine's: changing it asks first
// (229/1020); the help display is buttons 140 and 141.

#include "structure/pages/field_page.h"

#include "platform/dbeng/dbeng.h"

#include <memory>

class cOrderedCollection;

class cFormatSettingsDialog : public cStructureDialog {
public:
    cFormatSettingsDialog(cObject* owner, cStructureFieldList& fields);
    ~cFormatSettingsDialog() override;

    // Shows the database's settings and, on OK, writes them: the settings
    // record, the help display, then the order of comparison when it was
    // changed. 1 on OK, 0 on Cancel. The engine's refusals are thrown.
    WORD Run();

    // Asks before the order of comparison changes; No keeps the dialog open.
    WORD Validate() override;

    // What the dialog writes into `settings` from its controls, every byte
    // it has no control for left as it is.
    void TakeControls(DBINTLSETTINGS& settings) const;

private:
    void ShowSettings(const DBINTLSETTINGS& settings);
    int CollationChoice() const;

    std::unique_ptr<cOrderedCollection> mOrders;
    int mShownOrder = -1;
};
