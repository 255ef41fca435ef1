#pragma once
// cTextPairDialog (template 31384): the two texts the database keeps for
// the structure editor, the first of at most 20 characters (edit 200), the
// second of at most 10 (edit 201).

#include "structure/pages/field_page.h"

class cTextPairDialog : public cStructureDialog {
public:
    cTextPairDialog(cObject* owner, cStructureFieldList& fields);

    // Shows the texts; on OK both become the edits' texts, trimmed, and it
    // answers 1; on Cancel they stay and it answers 0.
    WORD Edit(cString& first, cString& second);
};
