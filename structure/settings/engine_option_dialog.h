#pragma once
// cEngineOptionDialog (template 31240): the engine's three-way option, its
// values 0, 1 and 2 shown by the buttons 101, 103 and 102.

#include "structure/pages/field_page.h"

class cEngineOptionDialog : public cStructureDialog {
public:
    cEngineOptionDialog(cObject* owner, cStructureFieldList& fields);

    // Shows `option`; on OK it becomes the chosen value and it answers 1,
    // on Cancel 0. A value other than 0 to 2 shows no button, and stays
    // when none is chosen.
    WORD Edit(WORD& option);
};
