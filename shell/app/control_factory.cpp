/*
 * Builds the control for a dialog template item by looking its class name up in one table. A row
 * with a maker builds the program's own class directly. For a row without one, StandInFor rewrites
 * a copy of the item's block to a standard Windows class, and the class library's factory builds
 * the control from that copy. Pane rows without a maker hand the item over unchanged.
 * SetProgramControlMaker changes the same table, so it affects only controls created after the
 * call.
 */
#include "shell/app/control_factory.h"

#include "controls/edit/read_only_multi_edit_control.h"
#include "controls/edit/vantor_key_text.h"
#include "controls/edit/vantor_mask_text.h"
#include "controls/lists/lb_item_helper.h"
#include "controls/lists/owner_draw_bitmap_list_box.h"
#include "controls/lists/owner_draw_list_box.h"
#include "controls/palettes/pop_up_selector.h"
#include "controls/picture/picture_format_pane.h"
#include "controls/plain/toggle_button.h"
#include "controls/plain/vantor_check_box.h"
#include "controls/plain/vantor_dialog_pane.h"
#include "controls/plain/vantor_draw_text.h"
#include "controls/plain/vantor_edit_text.h"
#include "controls/plain/vantor_group_box.h"
#include "controls/plain/vantor_list_box.h"
#include "controls/plain/vantor_modal_button.h"
#include "controls/plain/vantor_push_button.h"
#include "controls/plain/vantor_shade_box.h"
#include "controls/progress/barber_pole.h"
#include "controls/progress/thermometer.h"
#include "controls/spin/derived_spin_edit_control.h"
#include "controls/spin/double_spin_edit_control.h"
#include "controls/spin/ff_short_spin_edit_control.h"
#include "controls/spin/length_spin_edit_control.h"
#include "controls/spin/short_spin_edit_control.h"
#include "controls/tools/layout_list_pane.h"
#include "controls/tools/tool_bar.h"
#include "controls/tools/tool_pane.h"
#include "controls/tools/tool_selector.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/application.h"
#include "platform/ostrel/visual/dialog_template_item.h"

#include "platform/win/windows.h"

#include <array>
#include <string_view>

namespace {

using K = cControlKind;

// A program class built from the item's four construction values.
template <class T> cVisual* Make(cDialogTemplateItem& item) {
    // Each class in the table that uses this maker needs a constructor that accepts these four
    // values. Every instantiation has the signature of cControlMaker, which lets its address stand
    // in the table.
    return new T(item.GetParam1(), item.GetParam2(), item.GetParam3(), item.GetParam4());
}

// The list-box item helper takes the item's third and fourth values only.
cVisual* MakeItemHelper(cDialogTemplateItem& item) {
    return new cZevraLBItemHelper(item.GetParam3(), item.GetParam4());
}

// Not const: a later subsystem puts its own maker in for its stand-in.
std::array<cControlClass, 43> kClasses = {{
    {"cVantorDialogPane", K::Pane, &Make<cVantorDialogPane>},
    {"cVantorPushButton", K::PushButton, &Make<cVantorPushButton>},
    {"cVantorGroupBox", K::GroupBox, &Make<cVantorGroupBox>},
    {"cVantorShadeBox", K::Pane, &Make<cVantorShadeBox>},
    {"cVantorCheckBox", K::CheckBox, &Make<cVantorCheckBox>},
    {"cVantorRadioButton", K::RadioButton, &Make<cVantorRadioButton>},
    {"cVantorDrawText", K::StaticText, &Make<cVantorDrawText>},
    {"cVantorEditText", K::Edit, &Make<cVantorEditText>},
    {"cVantorListBox", K::ListBox, &Make<cVantorListBox>},
    {"cVantorComboBox", K::ComboBox, &Make<cVantorComboBox>},
    {"cVantorKeyText", K::Edit, &Make<cVantorKeyText>},
    {"cVantorMaskText", K::Edit, &Make<cVantorMaskText>},
    {"cBaseOwnerDrawListBox", K::ListBox, &Make<cBaseOwnerDrawListBox>},
    {"cOwnerDrawBitmapListBox", K::ListBox, &Make<cOwnerDrawBitmapListBox>},
    {"cOwnerDrawStrListBox", K::ListBox, &Make<cOwnerDrawStrListBox>},
    {"cThermometer", K::Pane, &Make<cThermometer>},
    {"cBarberPole", K::Pane, &Make<cBarberPole>},
    {"cOwnerDrawSortListBox", K::ListBox, nullptr},
    {"cSpecListPane", K::ListBox, nullptr},
    {"cOwnerDrawIAListBox", K::ListBox, nullptr},
    {"cVantorIAMultiEditText", K::MultiLineEdit, nullptr},
    {"cLabelPreviewArea", K::Pane, nullptr},
    {"cOptionsLabelPreviewArea", K::Pane, nullptr},
    {"cDerivedSpinEditControl", K::Edit, &Make<cDerivedSpinEditControl>},
    {"cFFShortSpinEditControl", K::Edit, &Make<cFFShortSpinEditControl>},
    {"cPictureFormatPane", K::Pane, &Make<cPictureFormatPane>},
    {"cShortSpinEditControl", K::Edit, &Make<cShortSpinEditControl>},
    {"cDoubleSpinEditControl", K::Edit, &Make<cDoubleSpinEditControl>},
    {"cLengthSpinEditControl", K::Edit, &Make<cLengthSpinEditControl>},
    {"cZevraLBItemHelper", K::Pane, &MakeItemHelper},
    {"cReadOnlyMultiEditControl", K::ReadOnlyMultiLineEdit, &Make<cReadOnlyMultiEditControl>},
    {"cToolBar", K::Pane, &Make<cToolBar>},
    {"cLayoutListPane", K::ListBox, &Make<cLayoutListPane>},
    {"cModalButtonGroup", K::Pane, &Make<cModalButtonGroup>},
    {"cVantorModalButton", K::PushButton, &Make<cVantorModalButton>},
    {"cToggleButton", K::PushButton, &Make<cToggleButton>},
    {"cToolPane", K::Pane, &Make<cToolPane>},
    {"cToolSelector", K::Pane, &Make<cToolSelector>},
    {"cPopUpSelector", K::Pane, &Make<cPopUpSelector>},
    {"cPatternPopUpSelector", K::Pane, &Make<cPatternPopUpSelector>},
    {"cColorPopUpSelector", K::Pane, &Make<cColorPopUpSelector>},
    {"cPenDashPopUpSelector", K::Pane, &Make<cPenDashPopUpSelector>},
    {"cPenSizePopUpSelector", K::Pane, &Make<cPenSizePopUpSelector>},
}};

// The low four bits of a button's style hold its type as a number, not as separate flags, so types
// are compared for equality after masking. BS_AUTOCHECKBOX is 3, for example, which shares bits
// with BS_GROUPBOX, 7.
constexpr DWORD kButtonTypeMask = 0x0F;

bool IsCheckType(DWORD type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
           type == BS_AUTO3STATE;
}

// The standard class and style that stand for the kind until the program's
// own class is built. Answers false for the kinds that are plain panes.
bool StandInFor(cControlKind kind, cDialogItemBlock& block) {
    // Sets the class name and the atom together, so that the two never name different classes.
    auto standard = [&block](const char* name, WORD atom) {
        block.className = cString(name);
        block.classAtom = atom;
    };
    // Only the button kinds use this value; for other classes the low style bits have another
    // meaning.
    const DWORD type = block.style & kButtonTypeMask;
    // Clears the old type before setting the new one, since an OR alone would mix the two numbers.
    // The style 0x50010000 with BS_AUTOCHECKBOX becomes 0x50010003, and the bits above the type
    // stay as the template gave them.
    auto setButtonType = [&block](DWORD newType) {
        block.style = (block.style & ~kButtonTypeMask) | newType;
    };
    switch (kind) {
    case K::PushButton:
        standard("BUTTON", win::kButtonAtom);
        // A default push button keeps its type, so the dialog does not lose its default button.
        // Any other type, such as one meant for an owner-drawn class, becomes a plain push button.
        if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON)
            setButtonType(BS_PUSHBUTTON);
        return true;
    case K::GroupBox:
        standard("BUTTON", win::kButtonAtom);
        // Only one button type draws a group box, so the template's own type is always replaced.
        setButtonType(BS_GROUPBOX);
        return true;
    case K::CheckBox:
        standard("BUTTON", win::kButtonAtom);
        // The four check types are kept, so a three-state box stays one. Other types become the
        // automatic check box, which toggles itself when clicked.
        if (!IsCheckType(type))
            setButtonType(BS_AUTOCHECKBOX);
        return true;
    case K::RadioButton:
        standard("BUTTON", win::kButtonAtom);
        // Both radio types are kept; anything else becomes the automatic one.
        if (type != BS_RADIOBUTTON && type != BS_AUTORADIOBUTTON)
            setButtonType(BS_AUTORADIOBUTTON);
        return true;
    case K::StaticText:
        standard("STATIC", win::kStaticAtom);
        return true;
    case K::Edit:
        standard("EDIT", win::kEditAtom);
        return true;
    case K::MultiLineEdit:
        standard("EDIT", win::kEditAtom);
        // The edit styles are separate flags, so they are added and the template's other bits
        // stay.
        block.style |= ES_MULTILINE;
        return true;
    case K::ReadOnlyMultiLineEdit:
        standard("EDIT", win::kEditAtom);
        block.style |= ES_MULTILINE | ES_READONLY;
        return true;
    case K::ListBox:
        standard("LISTBOX", win::kListBoxAtom);
        return true;
    case K::ComboBox:
        standard("COMBOBOX", win::kComboBoxAtom);
        return true;
    case K::Pane:
        // The block is still untouched here, and the caller goes on with the original item.
        return false;
    }
    // Reached only by a value outside the enumeration, which is then treated like a pane.
    return false;
}

// Looks the factory up on each call, through the current application. No application, no provider
// and a provider of another type all leave the pointer null and end in the same exception.
cControlFactory& LibraryFactory() {
    cApplication* app = cApplication::Current();
    auto* factory =
        app ? dynamic_cast<cControlFactory*>(app->GetProvider(kProviderControls)) : nullptr;
    if (!factory)
        throw cException("the class library's control factory is not there");
    return *factory;
}

} // namespace

// The span views the live table, so a maker set later shows through a span taken earlier.
std::span<const cControlClass> ProgramControlClasses() {
    return kClasses;
}

bool SetProgramControlMaker(const char* name, cControlMaker make) {
    for (cControlClass& cls : kClasses)
        if (std::string_view(cls.name) == name) {
            cls.make = make;
            return true;
        }
    return false;
}

cVisual* CreateProgramControl(cDialogTemplateItem& item) {
    for (const cControlClass& cls : kClasses) {
        if (!cDialogTemplateItem::IsClass(item, cls.name))
            continue;
        if (cls.make)
            return cls.make(item);
        // Works on a copy, because StandInFor changes the class and style and the caller's item
        // must keep its own. A cSpecListPane without a maker, for example, becomes a LISTBOX here,
        // while cLabelPreviewArea takes the pane branch below.
        cDialogItemBlock block = *item.GetParam4();
        if (!StandInFor(cls.kind, block)) {
            // A plain pane under the item's own class name: the library's
            // factory builds one for every name it does not know.
            return LibraryFactory().CreateControl(item);
        }
        cDialogTemplateItem standIn(item.GetParam1(), item.GetParam2(), item.GetParam3(), block);
        return LibraryFactory().CreateControl(standIn);
    }
    // No row matched, which tells the caller that the class is not one of the program's.
    return nullptr;
}
