/*
 * Helpers for dialog controls: one fills a list box from consecutive resource texts, the other
 * reads an edit's text without its outer blanks.
 */
#include "structure/settings/settings_controls.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/base_dialog.h"

#include "platform/ostrel/resource_exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/list_box.h"

void FillListFromGroup(cListBox& list, long group) {
    const cResourceModule& resources = AppResourceModule();
    // Loaded outside the try block, so a failure here reaches the caller instead of passing for
    // the end of the group.
    list.AddString(resources.LoadGroupString(group, 0));
    for (long index = 1;; ++index) {
        cString text;
        try {
            resources.LoadGroupString(group, index, text);
        } catch (const cResourceException&) {
            return;
        }
        list.AddString(text);
    }
}

cString TrimmedSecret(const cBaseDialog& dialog, WORD id) {
    cString typed;
    dialog.GetItemText(id, typed);
    const std::string_view text = typed.View();
    const std::size_t first = text.find_first_not_of(' ');
    cString trimmed;
    // Text of blanks alone gives an empty answer. For "  ab " first is 2 and the last non-blank is
    // 3, so the length is 2.
    if (first != std::string_view::npos)
        trimmed = cString(text.substr(first, text.find_last_not_of(' ') - first + 1));
    // Wiped last, because the view points into this string.
    typed.Wipe();
    return trimmed;
}
