#pragma once
// The program's control factory: the table that binds the class names the
// resource library's dialog templates give their controls to the program's
// own control classes. The application's CreateControl asks it first; a
// class name that is not in the table goes to the class library's factory.
//
// Each class of the table is built with the template item's four
// construction values (the list-box item helper with the last two). The
// classes that later subsystems bring (the query assistant's and the
// labels' controls) stand in until then as
// the class library's control of the same kind, so every dialog stands and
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

// Builds the program's class from a template item (the caller owns it).
using cControlMaker = cVisual* (*)(cDialogTemplateItem& item);

struct cControlClass {
    const char* name;
    cControlKind kind;
    // The program's own class; null while a class library control of the
    // kind stands in for it.
    cControlMaker make;
};

// The table, in the order the names are tested (the first match wins).
std::span<const cControlClass> ProgramControlClasses();

// Gives a class of the table that stands in until its subsystem is built
// the program's own maker: the subsystem's registration calls it at
// start-up. Answers false (nothing changed) for a name not in the table.
bool SetProgramControlMaker(const char* name, cControlMaker make);

// Builds the control that `item` names when its class is in the table, and
// answers it (the dialog owns it); null when the class is not the
// program's. A failure to build it throws the class library's exception
// (the memory of a half-built control is freed).
cVisual* CreateProgramControl(cDialogTemplateItem& item);
