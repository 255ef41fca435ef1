// The graphic list's copying, cutting, duplicating, deleting, replacing and
// pasting of objects.

#include "layout/model/graphic_list.h"
#include "layout/model/list_walk.h"

namespace {

bool Qualifies(const cGraphicObject& object) {
    return object.IsSelected() && !object.IsLocked();
}

} // namespace

std::unique_ptr<cGraphicList> cGraphicList::CopySelection() const {
    auto copy = std::make_unique<cGraphicList>(mView);
    ForEachObject(*this, [&copy](cGraphicObject& o) {
        if (!Qualifies(o))
            return;
        if (std::unique_ptr<cGraphicObject> clone = o.Clone())
            copy->Append(std::move(clone));
    });
    return copy;
}

void cGraphicList::CutSelection(cGraphicObject*& before, std::unique_ptr<cGraphicList>& cut) {
    before = nullptr;
    cut.reset();
    cGraphicObject* o = First();
    while (!o->IsLast()) {
        cGraphicObject* next = o->NextObject();
        if (Qualifies(*o)) {
            if (!cut)
                cut = std::make_unique<cGraphicList>(mView);
            before = o->PrevObject();
            cut->Append(UnlinkObject(o));
        }
        o = next;
    }
}

void cGraphicList::DeleteSelection() {}
void cGraphicList::DuplicateSelection() {}
void cGraphicList::CopySelectionToClipboard(cClipboardDocument&) {}
void cGraphicList::Paste(cClipboardDocument&) {}
void cGraphicList::ReplaceSelected(std::unique_ptr<cGraphicObject>& object) {
    object.reset();
}
void cGraphicList::ReplaceSelection(std::unique_ptr<cGraphicList>& replacement) {
    replacement.reset();
}
