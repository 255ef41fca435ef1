/*
 * Edits one WORD as decimal text in a single control. Validate and GetValue read the text with the
 * same function and the same bounds, so whatever Validate accepts GetValue returns unchanged; the
 * two must be altered together.
 */
#include "designer/on_record_entry_dialog.h"

#include "designer/designer_ids.h"
#include "designer/refusal.h"
#include "designer/typed_number.h"

#include <string>

OSTREL_DEFINE_CLASS(cOnRecordEntryFieldDialog, cBaseDialog)

cOnRecordEntryFieldDialog::cOnRecordEntryFieldDialog(cObject* owner) : cBaseDialog(owner, 1) {
    SetTemplate(this, kTemplateOnRecordEntry);
}

cOnRecordEntryFieldDialog::~cOnRecordEntryFieldDialog() = default;

void cOnRecordEntryFieldDialog::SetValue(WORD value) {
    SetItemText(kOnRecordEntryValue, cString(std::to_string(value).c_str()));
}

void cOnRecordEntryFieldDialog::GetValue(WORD& value) const {
    cString text;
    GetItemText(kOnRecordEntryValue, text);
    long number = 0;
    // The upper bound has to fit a WORD, or the cast would drop the high bits: 65536 would come
    // out as 0.
    value =
        ReadTypedNumber(text, 0, kMostOnRecordEntryValue, number) ? static_cast<WORD>(number) : 0;
}

WORD cOnRecordEntryFieldDialog::Validate() {
    cString text;
    GetItemText(kOnRecordEntryValue, text);
    long number = 0;
    // Only the success of the reading counts here; the number itself is fetched later by GetValue.
    if (ReadTypedNumber(text, 0, kMostOnRecordEntryValue, number))
        return 1;
    RefuseItem(*this, kOnRecordEntryValue, kTextBadOnRecordEntry);
    return 0;
}
