#pragma once
// cLayoutDeselect: deselects every object of a layout as it is made and
// again as it goes, however the scope it guards ends, so that an operation
// on a selection leaves nothing selected.

#include "layout/model/graphic_list.h"

class cLayoutDeselect {
public:
    explicit cLayoutDeselect(cGraphicList& layout) : mLayout(layout) { mLayout.DeselectAll(); }
    cLayoutDeselect(const cLayoutDeselect&) = delete;
    cLayoutDeselect& operator=(const cLayoutDeselect&) = delete;
    ~cLayoutDeselect() { mLayout.DeselectAll(); }

private:
    cGraphicList& mLayout;
};
