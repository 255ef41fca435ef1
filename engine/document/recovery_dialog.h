#pragma once
// cRecoverDialog: the progress dialog of a recovery. Besides the base's
// thermometer and Cancel button it shows how many items the engine has
// recovered out of how many, in control 110, whose text in the template
// ("%%1 of %%2") is the count template: the total replaces %%2 once, and
// each count the engine reports replaces %%1 in a copy.

#include "foundation/core/status_dialog.h"

#include "platform/ostrel/string.h"

class cRecoverDialog : public cStatusDlg {
    OSTREL_DECLARE_CLASS()
public:
    static constexpr WORD kCountFieldId = 110;

    // Shown at once (no delayed showing), with the count 0 of `total`.
    cRecoverDialog(cObject* owner, WORD templateId, WORD total);
    ~cRecoverDialog() override;

    // Shows the count template with %%1 replaced by `count`.
    void SetCount(WORD count);

    const cString& GetCountTemplate() const { return mCountTemplate; }
    // The text control 110 shows now.
    cString GetCountText() const {
        cString text;
        GetItemText(kCountFieldId, text);
        return text;
    }

private:
    cString mCountTemplate;
};
