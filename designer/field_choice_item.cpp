/*
 * A string object that also carries the position given to it when made.
 */
#include "designer/field_choice_item.h"

OSTREL_DEFINE_CLASS(cFieldChoiceItem, cOwnerDrawStrObject)

cFieldChoiceItem::cFieldChoiceItem(const cString& name, WORD position)
    : cOwnerDrawStrObject(name, kOwnCopy), mPosition(position) {}

cFieldChoiceItem::~cFieldChoiceItem() = default;
