/*
 * Keeps the graphic list of a stored task: writes it as one object and takes it back from objects
 * read from the body.
 */
#include "layout/task_layout.h"

cTaskLayout::cTaskLayout() : mLayout(std::make_unique<cGraphicList>(nullptr)) {}

void cTaskLayout::Reset() {
    mLayout = std::make_unique<cGraphicList>(nullptr);
}

void cTaskLayout::Write(cDbStoredItemStream& stream) const {
    stream.WriteObject(mLayout.get(), true);
}

bool cTaskLayout::Take(WORD classId, std::unique_ptr<cPersistent>& object) {
    if (classId < 0x8000)
        return false;
    auto* layout = dynamic_cast<cGraphicList*>(object.get());
    if (!layout)
        return false;
    // Ownership moves only after the cast succeeds; a refused object stays with the caller.
    object.release();
    mLayout.reset(layout);
    return true;
}
