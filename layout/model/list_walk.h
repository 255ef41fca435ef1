#pragma once
// Walks over the objects of a graphic list: the top-level objects in list
// order, or depth first into the member lists of groups (a group is
// entered, not visited). The deep walks keep their own stack, so the depth
// of the call stack does not grow with the nesting of groups.

#include "layout/model/graphic_list.h"
#include "layout/model/group_shape.h"

#include <vector>

// Calls step(object) for each top-level object, in list order. The step
// must not unlink the object it is given.
template <class Step> void ForEachObject(const cGraphicList& list, Step&& step) {
    for (cGraphicObject* o = list.First(); !o->IsLast(); o = o->NextObject())
        step(*o);
}

// Whether the object counts for an operation on the selection: selected
// and not locked.
inline bool IsSelectedUnlocked(const cGraphicObject& object) {
    return object.IsSelected() && !object.IsLocked();
}

// Calls step(object) for each selected, unlocked top-level object.
template <class Step> void ForEachSelectedUnlocked(const cGraphicList& list, Step&& step) {
    ForEachObject(list, [&step](cGraphicObject& o) {
        if (IsSelectedUnlocked(o))
            step(o);
    });
}

// Calls step(object, depth) for each object that is not a group, depth
// first, depth 0 for the top level.
template <class Step> void ForEachObjectDeepWithDepth(const cGraphicList& list, Step&& step) {
    std::vector<cGraphicObject*> stack;
    cGraphicObject* o = list.First();
    for (;;) {
        if (o->IsLast()) {
            if (stack.empty())
                return;
            o = stack.back()->NextObject();
            stack.pop_back();
            continue;
        }
        if (auto* group = dynamic_cast<cGroupShape*>(o); group && group->GetMembers()) {
            stack.push_back(o);
            o = group->GetMembers()->First();
            continue;
        }
        if (!o->IsGroup())
            step(*o, static_cast<int>(stack.size()));
        o = o->NextObject();
    }
}

template <class Step> void ForEachObjectDeep(const cGraphicList& list, Step&& step) {
    ForEachObjectDeepWithDepth(list, [&step](cGraphicObject& o, int) { step(o); });
}
