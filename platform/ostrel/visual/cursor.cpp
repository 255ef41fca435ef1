#include "platform/ostrel/visual/cursor.h"

OSTREL_DEFINE_CLASS(cCursor, cObject)

cCursor::cCursor(LPCSTR standard) : mCursor(LoadCursor(nullptr, standard)) {}

cCursor::cCursor(HINSTANCE instance, LPCSTR name) : mCursor(LoadCursor(instance, name)) {}

cCursor::~cCursor() = default;

HCURSOR cCursor::Set() const {
    return SetCursor(mCursor);
}
