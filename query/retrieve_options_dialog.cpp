/*
 * Moves a search's two options between the borrowed cDbRetrieveSpec and two radio groups. Execute
 * sets the buttons from the flags before the modal run, and DoCommand writes them back only on OK,
 * so leaving in another way changes nothing. BuildRetrieveTitle words the same two flags for
 * display.
 */
#include "query/retrieve_options_dialog.h"

#include "query/query_ids.h"

#include "engine/session/db_stored_object.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/button_group.h"
#include "platform/ostrel/visual/visual.h"

OSTREL_DEFINE_CLASS(cRetrieveOptionsDlg, cBaseDialog)

namespace {

// The control id of the group's current button, 0 without one.
WORD CurrentOf(const cDialog& dialog, WORD group) {
    // A missing group or one with no current button gives 0, which the OK handler stores as an
    // option that is off, provided 0 is not the id of an "on" button.
    const auto* buttons = ObjectCast<cButtonGroup>(dialog.GetItem(group));
    const cVisual* current = buttons ? buttons->GetCurrent() : nullptr;
    return current ? current->GetId() : 0;
}

void SelectIn(const cDialog& dialog, WORD group, WORD button) {
    if (auto* buttons = ObjectCast<cButtonGroup>(dialog.GetItem(group)))
        buttons->SetCurrentById(button);
}

} // namespace

cRetrieveOptionsDlg::cRetrieveOptionsDlg(cObject* owner, cDbRetrieveSpec* spec)
    : cBaseDialog(owner, 1), mSpec(spec) {
    SetTemplate(this, kTemplateRetrieveOptions);
}

cRetrieveOptionsDlg::~cRetrieveOptionsDlg() = default;

int cRetrieveOptionsDlg::Execute() {
    // Flag A is the "not matching" option and flag B the "any" option; without a search both
    // groups show off.
    const bool notMatching = mSpec && mSpec->GetFlagA();
    const bool any = mSpec && mSpec->GetFlagB();
    SelectIn(*this, kOptionGroupNot, notMatching ? kOptionNotOn : kOptionNotOff);
    SelectIn(*this, kOptionGroupAny, any ? kOptionAnyOn : kOptionAnyOff);
    // Clears the result of an earlier run, and whatever is not OK afterwards is returned as
    // Cancel.
    SetResult(0);
    RunModal();
    return GetResult() == kCommandOK ? kCommandOK : kCommandCancel;
}

WORD cRetrieveOptionsDlg::DoCommand(WORD command, WORD a, WORD b, WORD c) {
    try {
        switch (command) {
        case kCommandOK:
            // Both flags are written together: "not" on and "any" off gives SetFlags(1, 0).
            if (mSpec)
                mSpec->SetFlags(CurrentOf(*this, kOptionGroupNot) == kOptionNotOn ? 1 : 0,
                                CurrentOf(*this, kOptionGroupAny) == kOptionAnyOn ? 1 : 0);
            SetResult(kCommandOK);
            EndDialog(kCommandOK);
            return 1;
        case kOptionNotOff:
        case kOptionNotOn:
        case kOptionAnyOff:
        case kOptionAnyOn:
            // The radio buttons keep their own state.
            return 1;
        default:
            return cBaseDialog::DoCommand(command, a, b, c);
        }
    } catch (const cException& e) {
        ReportException(e);
        return 1;
    }
}

// Flag B's text comes before flag A's: with A = 1 and B = 0 the title is followed by
// kTextMatchAll, then kTextNotMatching.
cString BuildRetrieveTitle(const cDbRetrieveSpec& spec) {
    const cResourceModule& resources = AppResourceModule();
    cString title = resources.LoadGroupString(kGroupQueryTexts, kTextSpecTitle);
    title.Append(
        resources
            .LoadGroupString(kGroupRetrieveOptions, spec.GetFlagB() ? kTextMatchAny : kTextMatchAll)
            .Str());
    title.Append(resources
                     .LoadGroupString(kGroupRetrieveOptions,
                                      spec.GetFlagA() ? kTextNotMatching : kTextMatching)
                     .Str());
    return title;
}
