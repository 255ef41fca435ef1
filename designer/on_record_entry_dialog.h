#pragma once
// cOnRecordEntryFieldDialog: the number a form hands to the engine with its
// field programs (template 30640, the number in edit 101). OK takes only a
// whole number from 0 to 65535; other text is refused with a message and
// the dialog stays open.

#include "foundation/core/base_dialog.h"

class cOnRecordEntryFieldDialog : public cBaseDialog {
    OSTREL_DECLARE_CLASS()
public:
    explicit cOnRecordEntryFieldDialog(cObject* owner);
    ~cOnRecordEntryFieldDialog() override;

    void SetValue(WORD value);
    // The number typed (0 when the text is none: Validate refused it).
    void GetValue(WORD& value) const;
    WORD Validate() override;
};
