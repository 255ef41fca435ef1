/*
 * Holds the constructor and destructors of the entries; only the text entry has something to
 * decide.
 */
#include "controls/owner_draw_object.h"

OSTREL_DEFINE_CLASS(cOwnerDrawObject, cObject)
OSTREL_DEFINE_CLASS(cOwnerDrawStrObject, cOwnerDrawObject)

cOwnerDrawObject::~cOwnerDrawObject() = default;

// mText reads mOwnCopy, which therefore has to stay declared before it.
cOwnerDrawStrObject::cOwnerDrawStrObject(const cString& text, WORD flags)
    : cOwnerDrawObject(flags),
      mOwnCopy((flags & kOwnCopy) ? std::make_unique<cString>(text) : nullptr),
      mText(mOwnCopy ? mOwnCopy.get() : &text) {}

cOwnerDrawStrObject::~cOwnerDrawStrObject() = default;
