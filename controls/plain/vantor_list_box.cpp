/*
 * Puts list and combo boxes into shaded frames when the build flag is 0, and lets a combo box pick
 * its entry by text.
 */
#include "controls/plain/vantor_list_box.h"

#include "controls/plain/vantor_shade_box.h"

#include "platform/ostrel/visual/dialog_template_item.h"

cVantorListBox::cVantorListBox(cVisual* enclosing, cDirector* director,
                               const cResourceModule* resources, cDialogItemBlock* block)
    : cListBox(enclosing, director, resources, block) {
    // Passing true fits the frame's bottom to the height the control really has after the inset,
    // since a list may round its height to whole lines.
    if (block && cControlBuildFlag::Get() == 0)
        mFrame = BuildShadedFrame(*this, *block, true);
}

cVantorListBox::~cVantorListBox() = default;

cVantorShadeBox* cVantorListBox::GetFrameBox() const {
    return static_cast<cVantorShadeBox*>(mFrame.Get());
}

cVantorComboBox::cVantorComboBox(cVisual* enclosing, cDirector* director,
                                 const cResourceModule* resources, cDialogItemBlock* block)
    : cComboBox(enclosing, director, resources, block) {
    if (block && cControlBuildFlag::Get() == 0)
        mFrame = BuildShadedFrame(*this, *block, true);
}

cVantorComboBox::~cVantorComboBox() = default;

cVantorShadeBox* cVantorComboBox::GetFrameBox() const {
    return static_cast<cVantorShadeBox*>(mFrame.Get());
}

void cVantorComboBox::SetText(const cString& text) {
    if (!GetHandle())
        return;
    // Starting at -1 searches the whole list, for the full text but without regard to case.
    const LRESULT found = SendMessage(GetHandle(), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(text.Buffer()));
    // A text not in the list selects -1, which clears the selection.
    SendMessage(GetHandle(), CB_SETCURSEL, found == CB_ERR ? static_cast<WPARAM>(-1) : found, 0);
    // The low two style bits hold the combo box type. The text is set after the selection, because
    // clearing the selection also empties the edit field.
    if ((GetWindowLong(GetHandle(), GWL_STYLE) & 0x03) != CBS_DROPDOWNLIST)
        cComboBox::SetText(text);
}
