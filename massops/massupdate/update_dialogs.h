#pragma once
// The dialogs of a mass update's run: the progress of an update of every
// record (cUpdateThermoDlg), the question record by record
// (cUpdateConfirmDlg) and the three update options (cUpdateOptionsDlg).

#include "massops/transfer/copy_thermo_dialog.h"

#include "foundation/core/base_dialog.h"

class cDbStoredKind4;
class cUpdateModeDocument;

// The counted progress of template 30181; Cancel says that the run stops
// after the record being updated and greys itself, so it is pressed once.
class cUpdateThermoDlg : public cCopyThermoDlg {
    OSTREL_DECLARE_CLASS()
public:
    cUpdateThermoDlg(cObject* owner, LONG total, LONG current);
    ~cUpdateThermoDlg() override;
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
};

// Record by record (template 30180): Update (0x4800) and Skip (0x4802) go
// to the update document, which updates or passes over the record shown and
// shows the next; the dialog closes with 2 after the last record. Update
// All (0x4801) and Cancel (3) close it with their own number, which the
// document acts on.
class cUpdateConfirmDlg : public cBaseDialog {
    OSTREL_DECLARE_CLASS()
public:
    explicit cUpdateConfirmDlg(cUpdateModeDocument* owner);
    ~cUpdateConfirmDlg() override;
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;
    int Execute() override;

private:
    cUpdateModeDocument* mDocument;
};

// The three update options (template 30175), check boxes 0x4800 to 0x4802:
// fill in start values, run the fields' programs, hold the records to the
// entry rules. OK (2) stores them into the update spec; Cancel (3) leaves
// them.
class cUpdateOptionsDlg : public cBaseDialog {
    OSTREL_DECLARE_CLASS()
public:
    cUpdateOptionsDlg(cObject* owner, cDbStoredKind4* spec);
    ~cUpdateOptionsDlg() override;
    int Execute() override;
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;

private:
    cDbStoredKind4* mSpec;
};
