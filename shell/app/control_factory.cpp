#include "shell/app/control_factory.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/visual/application.h"
#include "platform/ostrel/visual/dialog_template_item.h"

#include "platform/win/windows.h"

#include <array>

namespace {

using K = cControlKind;

const std::array<cControlClass, 41> kClasses = {{
    {"cVantorDialogPane", K::Pane},
    {"cVantorPushButton", K::PushButton},
    {"cVantorGroupBox", K::GroupBox},
    {"cVantorShadeBox", K::Pane},
    {"cVantorCheckBox", K::CheckBox},
    {"cVantorRadioButton", K::RadioButton},
    {"cVantorDrawText", K::StaticText},
    {"cVantorEditText", K::Edit},
    {"cVantorListBox", K::ListBox},
    {"cVantorComboBox", K::ComboBox},
    {"cVantorKeyText", K::Edit},
    {"cVantorMaskText", K::Edit},
    {"cBaseOwnerDrawListBox", K::ListBox},
    {"cOwnerDrawBitmapListBox", K::ListBox},
    {"cOwnerDrawStrListBox", K::ListBox},
    {"cThermometer", K::Pane},
    {"cBarberPole", K::Pane},
    {"cOwnerDrawSortListBox", K::ListBox},
    {"cOwnerDrawIAListBox", K::ListBox},
    {"cVantorIAMultiEditText", K::MultiLineEdit},
    {"cLabelPreviewArea", K::Pane},
    {"cOptionsLabelPreviewArea", K::Pane},
    {"cDerivedSpinEditControl", K::Edit},
    {"cFFShortSpinEditControl", K::Edit},
    {"cPictureFormatPane", K::Pane},
    {"cShortSpinEditControl", K::Edit},
    {"cDoubleSpinEditControl", K::Edit},
    {"cLengthSpinEditControl", K::Edit},
    {"cZevraLBItemHelper", K::Pane},
    {"cReadOnlyMultiEditControl", K::ReadOnlyMultiLineEdit},
    {"cToolBar", K::Pane},
    {"cModalButtonGroup", K::Pane},
    {"cVantorModalButton", K::PushButton},
    {"cToggleButton", K::CheckBox},
    {"cToolPane", K::Pane},
    {"cToolSelector", K::Pane},
    {"cPopUpSelector", K::PushButton},
    {"cPatternPopUpSelector", K::PushButton},
    {"cColorPopUpSelector", K::PushButton},
    {"cPenDashPopUpSelector", K::PushButton},
    {"cPenSizePopUpSelector", K::PushButton},
}};

constexpr DWORD kButtonTypeMask = 0x0F;

bool IsCheckType(DWORD type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
           type == BS_AUTO3STATE;
}

// The standard class and style that stand for the kind until the program's
// own class is built. Answers false for the kinds that are plain panes.
bool StandInFor(cControlKind kind, cDialogItemBlock& block) {
    auto standard = [&block](const char* name, WORD atom) {
        block.className = cString(name);
        block.classAtom = atom;
    };
    const DWORD type = block.style & kButtonTypeMask;
    auto setButtonType = [&block](DWORD newType) {
        block.style = (block.style & ~kButtonTypeMask) | newType;
    };
    switch (kind) {
    case K::PushButton:
        standard("BUTTON", win::kButtonAtom);
        if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON)
            setButtonType(BS_PUSHBUTTON);
        return true;
    case K::GroupBox:
        standard("BUTTON", win::kButtonAtom);
        setButtonType(BS_GROUPBOX);
        return true;
    case K::CheckBox:
        standard("BUTTON", win::kButtonAtom);
        if (!IsCheckType(type))
            setButtonType(BS_AUTOCHECKBOX);
        return true;
    case K::RadioButton:
        standard("BUTTON", win::kButtonAtom);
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
        return false;
    }
    return false;
}

cControlFactory& LibraryFactory() {
    cApplication* app = cApplication::Current();
    auto* factory =
        app ? dynamic_cast<cControlFactory*>(app->GetProvider(kProviderControls)) : nullptr;
    if (!factory)
        throw cException("the class library's control factory is not there");
    return *factory;
}

} // namespace

std::span<const cControlClass> ProgramControlClasses() {
    return kClasses;
}

cVisual* CreateProgramControl(cDialogTemplateItem& item) {
    for (const cControlClass& cls : kClasses) {
        if (!cDialogTemplateItem::IsClass(item, cls.name))
            continue;
        cDialogItemBlock block = *item.GetParam4();
        if (!StandInFor(cls.kind, block)) {
            // A plain pane under the item's own class name: the library's
            // factory builds one for every name it does not know.
            return LibraryFactory().CreateControl(item);
        }
        cDialogTemplateItem standIn(item.GetParam1(), item.GetParam2(), item.GetParam3(), block);
        return LibraryFactory().CreateControl(standIn);
    }
    return nullptr;
}
