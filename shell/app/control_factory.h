#pragma once
// The program's control factory: the table that binds the class names the
// resource library's dialog templates give their controls to the program's
// own control classes. The application's CreateControl asks it first; a
// class name that is not in the table goes to the class library's factory.
//
// The program's own control classes arrive with the custom controls; until
// then each class of the table is built as the class library's control of
// the same kind (a push button as a button, a masked-text control as an
// edit field, a thermometer as a plain pane), so every dialog stands and
// works with standard behaviour.

#include "platform/win/wintypes.h"

#include <span>

class cDialogTemplateItem;
class cVisual;

// The kind of control a class of the table is.
enum class cControlKind {
    PushButton,
    GroupBox,
    CheckBox,
    RadioButton,
    StaticText,
    Edit,
    MultiLineEdit,
    ReadOnlyMultiLineEdit,
    ListBox,
    ComboBox,
    Pane,
};

struct cControlClass {
    const char* name;
    cControlKind kind;
};

// The table, in the order the names are tested (the first match wins).
std::span<const cControlClass> ProgramControlClasses();

// Builds the control that `item` names when its class is in the table, and
// answers it (the dialog owns it); null when the class is not the
// program's. A failure to build it throws the class library's exception.
cVisual* CreateProgramControl(cDialogTemplateItem& item);
