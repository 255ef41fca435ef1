/*
 * Stateless helpers for dialogs: texts come from the application's resource module at each call,
 * and lengths pass between cLength values and the number in a spin field. ShowLength and
 * TakeLength are the two directions of that exchange, both in the display unit, and TakeLength
 * falls back on ShowLength to undo a refused entry.
 */
#include "labels/label_dialog_parts.h"

#include "labels/label_type_file.h"
#include "labels/labels_ids.h"

#include "controls/spin/length_spin_edit_control.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/message_dialog.h"
#include "foundation/units/length_units.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/list_box.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace labelparts {

std::unique_ptr<cLabelTypeFile> OpenUserFile() {
    const cResourceModule& resources = AppResourceModule();
    return std::make_unique<cLabelTypeFile>(cLabelTypeFile::UserFilePath(resources), resources);
}

void SortNames(std::vector<cString>& names) {
    auto folded = [](const cString& s) {
        std::string out = s.Str();
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values other than EOF, which a plain char above 127 can have.
        for (char& c : out)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    std::stable_sort(names.begin(), names.end(), [&](const cString& a, const cString& b) {
        const std::string fa = folded(a);
        const std::string fb = folded(b);
        // Names equal after folding fall back to their raw bytes, which gives a fixed order:
        // apple, Banana and Apple become Apple, apple, Banana, because 'A' (65) comes before 'a'
        // (97).
        return fa != fb ? fa < fb : a.Str() < b.Str();
    });
}

void TellFailure(cObject* owner, const cLabelTypeFile& file) {
    const cResourceModule& resources = AppResourceModule();
    cStopMessage box(owner, cString(file.GetFailure()),
                     resources.LoadGroupString(kLabelMessageGroup, kLabelMessageCaption), MB_OK);
    box.Execute();
}

cString LabelString(WORD index) {
    return AppResourceModule().LoadGroupString(kLabelStringsGroup, index);
}

cString LabelMessage(WORD index, const cString& argument) {
    cString text = AppResourceModule().LoadGroupString(kLabelMessageGroup, index);
    text.Substitute(argument, 1);
    return text;
}

void ShowLength(cLengthSpinEditControl& field, const cLength& length) {
    field.SetValue(LengthToUnitValue(length));
}

// On a refusal `out` stays as it was, so the result must be checked before `out` is used.
bool TakeLength(cLengthSpinEditControl& field, WORD axis, const cLength& stored, cLength& out) {
    // A text that is no number is refused as an empty one is: it would be
    // read as 0.
    const bool number = !field.GetText().IsEmpty() && field.IsValueValid();
    const double value = number ? field.GetValue() : 0.0;
    // The finite test also keeps infinity and NaN out of the unit conversion.
    if (!number || !std::isfinite(value)) {
        ShowLength(field, stored);
        return false;
    }
    out = LengthFromUnitValue(value, axis);
    return true;
}

void SetLimits(cLengthSpinEditControl& field, const cLength* minimum, const cLength* maximum) {
    if (minimum)
        field.SetMinimum(LengthToUnitValue(*minimum));
    if (maximum)
        field.SetMaximum(LengthToUnitValue(*maximum));
}

cString LengthText(const cLength& length) {
    cString text;
    LengthToText(length, true, 2, 5, text);
    return text;
}

std::vector<cString> ListEntries(const cListBox& list) {
    std::vector<cString> entries;
    for (int i = 0; i < list.GetCount(); ++i)
        entries.push_back(list.GetItemText(i));
    return entries;
}

int FindEntry(const cListBox& list, const cString& text) {
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetItemText(i) == text)
            return i;
    return -1;
}

} // namespace labelparts
