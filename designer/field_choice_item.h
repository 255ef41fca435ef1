#pragma once
// cFieldChoiceItem: one field in the lists of the new-layout field chooser:
// its own copy of the field's name and its field position, the line of
// that field's entry in the list of the fields offered.

#include "controls/lists/owner_draw_object.h"

class cFieldChoiceItem : public cOwnerDrawStrObject {
    OSTREL_DECLARE_CLASS()
public:
    cFieldChoiceItem(const cString& name, WORD position);
    ~cFieldChoiceItem() override;

    WORD GetPosition() const { return mPosition; }

private:
    WORD mPosition;
};
