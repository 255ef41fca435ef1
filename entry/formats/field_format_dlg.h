#pragma once
// The field-format dialogs of the report and label designers: how a database
// field placed on a layout is printed, as stored or formatted, and with
// which format. The designer picks the dialog by the field's engine type
// (number, money, time, date, any other but pictures), passes the layout's
// field object and runs it; OK writes the choice back into the field's
// format kind (the field object's extra word) and format word, Cancel
// leaves the field as it was.
//
// Format word: bits 0-4 the format code (number kinds: decimals + 1, 0 for
// no fixed decimals; list formats: the format's 1-based place in its list);
// bit 11 the thousands separator; bits 12-13 the sub-code (1 for the
// formatted choice of other fields); bit 14 set while option 156 is off;
// bit 15 option 157. Format kinds: 0 as stored, 1 and 2 the number formats
// (2 the money format), 4 date list, 8 time list, 16 other fields formatted.

#include "foundation/core/base_dialog.h"

#include "platform/win/wintypes.h"

class cDbDatabase;
class cDisplayField;

// Format kinds a dialog writes.
inline constexpr WORD kFormatKindStored = 0;
inline constexpr WORD kFormatKindNumber = 1;
inline constexpr WORD kFormatKindMoney = 2;
inline constexpr WORD kFormatKindDateList = 4;
inline constexpr WORD kFormatKindTimeList = 8;
inline constexpr WORD kFormatKindOther = 16;

// What the five share: the two options every printed field has, the OK that
// writes the dialog's fields before it closes, and a failed command that
// warns and leaves the dialog open.
class cFieldOptionsDlg : public cBaseDialog {
public:
    // `commonOptions` 1 offers controls 156 and 157, 0 disables them;
    // `database` (may be null) gives the engine's format of the field and
    // the database's default formats. The field is not owned.
    cFieldOptionsDlg(cObject* owner, WORD commonOptions, cDisplayField* field,
                     cDbDatabase* database, WORD templateId);
    ~cFieldOptionsDlg() override;

    // Sets the controls from the field, runs the dialog and answers its
    // result (2 OK, 3 cancelled).
    int Execute() override;
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override;

protected:
    // The dialog's own controls from the field, and back into it on OK.
    virtual void SetUpFields() = 0;
    virtual void SaveFields() = 0;
    // A command of the dialog's own controls; 1 when it was one.
    virtual WORD FieldCommand(WORD) { return 0; }

    // Chooses "as stored" (151) or "formatted" (152).
    void SelectFormatted(bool formatted);
    bool IsFormatted() const { return IsItemChecked(kFormatted); }
    // The field's format word and kind set to 0: printed as stored.
    void SetStored();

    static constexpr WORD kStored = 151;
    static constexpr WORD kFormatted = 152;

    cDisplayField* mField;
    cDbDatabase* mDatabase;
    WORD mTemplateId;

private:
    WORD HandleCommand(WORD command, WORD a, WORD b, WORD c);

    WORD mCommonOptions;
};

// Number (31820, with the money format 155) and money (31810) fields: the
// thousands separator and fixed decimals.
class cNumberFormatDlg : public cFieldOptionsDlg {
public:
    cNumberFormatDlg(cObject* owner, WORD commonOptions, cDisplayField* field,
                     cDbDatabase* database, WORD templateId);
    ~cNumberFormatDlg() override;

    void ItemChanged(WORD id, WORD code) override;
    // OK refuses a decimals box that holds no digit: a beep, the box current.
    WORD Validate() override;

protected:
    void SetUpFields() override;
    void SaveFields() override;
    WORD FieldCommand(WORD command) override;

private:
    void EnableDecimals(bool on);
    // The digit in 158, or -1.
    int TypedDecimals() const;

    // While the controls are set from the field, their changes are not the
    // user's choice.
    bool mSettingUp = false;
};

class cFieldOptionsDlg31820 : public cNumberFormatDlg {
public:
    cFieldOptionsDlg31820(cObject* owner, WORD commonOptions, cDisplayField* field,
                          cDbDatabase* database);
};

class cFieldOptionsDlg31810 : public cNumberFormatDlg {
public:
    cFieldOptionsDlg31810(cObject* owner, WORD commonOptions, cDisplayField* field,
                          cDbDatabase* database);
};

// Any other field but pictures: as stored or formatted.
class cFieldOptionsDlg31830 : public cFieldOptionsDlg {
public:
    cFieldOptionsDlg31830(cObject* owner, WORD commonOptions, cDisplayField* field,
                          cDbDatabase* database);

protected:
    void SetUpFields() override;
    void SaveFields() override;
};

// Time (31850, string list 202) and date (31860, string list 201) fields:
// one format from the list, the database's default preselected. The list
// is filled at construction; a list that cannot be loaded leaves it empty
// and throws.
class cListFormatDlg : public cFieldOptionsDlg {
public:
    cListFormatDlg(cObject* owner, WORD commonOptions, cDisplayField* field, cDbDatabase* database,
                   WORD templateId);
    ~cListFormatDlg() override;

    void ItemSelected(WORD id, WORD code) override;

protected:
    void SetUpFields() override;
    void SaveFields() override;

private:
    WORD Kind() const;
    void EmptyList();
};

class cFieldOptionsDlg31850 : public cListFormatDlg {
public:
    cFieldOptionsDlg31850(cObject* owner, WORD commonOptions, cDisplayField* field,
                          cDbDatabase* database);
};

class cFieldOptionsDlg31860 : public cListFormatDlg {
public:
    cFieldOptionsDlg31860(cObject* owner, WORD commonOptions, cDisplayField* field,
                          cDbDatabase* database);
};
