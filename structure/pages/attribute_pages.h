#pragma once
// The option pages of single attributes: the check (31100), the free text (31220), the entry
// pattern (31385, text fields only) and the entry choice (31140, every type
// but pictures). Each keeps its edits as pending values of the field list;
// OK commits them there, and the opener writes the attribute of every field
// to the engine (StoreFreeTexts, StorePatterns, StoreChoices).

#include "structure/pages/field_page.h"

class cFieldTextPage : public cFieldPageDialog {
public:
    cFieldTextPage(cObject* owner, cStructureFieldList& fields);
    WORD Run(WORD fieldId) override;
    void LoadField(WORD fieldId) override;
    void StoreField(WORD fieldId) override;
    cString GetValueText(WORD fieldId) override;
    void CommitAll() override;
    void ClearField(WORD fieldId) override;
};

// A check is a criterion the field's values meet; box 100 marks the field
// as one that must be filled in, stored as a leading "!". A field with a
// program, or a picture field, shows its check with the controls disabled.
class cFieldCheckPage : public cFieldPageDialog {
public:
    cFieldCheckPage(cObject* owner, cStructureFieldList& fields);
    WORD EligibleTypes() override { return 0xFF7F; }
    WORD IsFieldEligible() override;
    void LoadField(WORD fieldId) override;
    void StoreField(WORD fieldId) override;
    // The engine's reading of the typed criterion: an error shows where it is.
    WORD ValidateCurrent() override;
    cString GetValueText(WORD fieldId) override;
    void CommitAll() override;
    void ClearField(WORD fieldId) override;
};

// The value a new record starts with: none, one of the engine's value codes
// (today's date, the time now, the next number; buttons 101 to 103) or a
// value typed in control 200 (button 104).
class cFieldValuePage : public cFieldPageDialog {
public:
    cFieldValuePage(cObject* owner, cStructureFieldList& fields);
    WORD EligibleTypes() override { return 0xFF7F; }
    void LoadField(WORD fieldId) override;
    void StoreField(WORD fieldId) override;
    cString GetValueText(WORD fieldId) override;
    void CommitAll() override;
    void ClearField(WORD fieldId) override;
    void ItemChanged(WORD id, WORD code) override;
};

class cFieldPatternPage : public cFieldPageDialog {
public:
    cFieldPatternPage(cObject* owner, cStructureFieldList& fields);
    WORD Run(WORD fieldId) override;
    WORD EligibleTypes() override { return 0x10; }
    void LoadField(WORD fieldId) override;
    void StoreField(WORD fieldId) override;
    cString GetValueText(WORD fieldId) override;
    void CommitAll() override;
    void ClearField(WORD fieldId) override;
    void ItemChanged(WORD id, WORD code) override;
};

// The format page (31330): the controls of the field's type show, the
// others hide: the decimal places (list 160, numbers) and the thousands
// grouping (box 170, numbers and money), the style (radio buttons 100 to 103,
// text, keyword and yes/no fields), or for dates and times a text saying
// that the database's format settings apply (200).
class cFieldFormatPage : public cFieldPageDialog {
public:
    cFieldFormatPage(cObject* owner, cStructureFieldList& fields);
    WORD EligibleTypes() override { return 0xFF7F; }
    void LoadField(WORD fieldId) override;
    void StoreField(WORD fieldId) override;
    cString GetValueText(WORD fieldId) override;
    void CommitAll() override;
    void ClearField(WORD fieldId) override;
    // The type whose controls show; 0 before the first field.
    WORD GetShownType() const { return mShownType; }

private:
    // Shows the controls of `type`; 1 when they changed.
    WORD ShowControlsOf(WORD type);
    // The form the database's settings give date (type 4) or time fields,
    // as the format lists name it.
    cString DefaultFormText(WORD type);
    WORD mShownType = 0;
};

class cFieldChoicePage : public cFieldPageDialog {
public:
    // No more fields than this may have a choice.
    static constexpr WORD kMostChoices = 115;

    cFieldChoicePage(cObject* owner, cStructureFieldList& fields);
    WORD EligibleTypes() override { return 0xFF7F; }
    void LoadField(WORD fieldId) override;
    void StoreField(WORD fieldId) override;
    cString GetValueText(WORD fieldId) override;
    WORD ValidateAll() override;
    void CommitAll() override;
    void ClearField(WORD fieldId) override;

private:
    void Choose(WORD choice);
};
