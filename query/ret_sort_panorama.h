#pragma once
// cRetSortPanorama: the view of a retrieve spec being typed. It is the
// edit-access panorama but for the fields that take no criteria (the
// picture fields): they are never opened, neither by a click nor by Tab,
// Shift+Tab or Enter, which go on to the next field that takes criteria,
// wrapping at the ends.

#include "entry/access/edit_access_panorama.h"

class cRetSortPanorama : public cEditAccessPanorama {
public:
    cRetSortPanorama(cVisual* parent, const cRect& frame, cEditAccessDocument* document);
    ~cRetSortPanorama() override;

    // A picture field is not opened: nothing happens.
    void SelectObject(cPersistent* object) override;
    void NextField() override;
    void PreviousField() override;
    // Tab with no field open opens the first field that takes criteria.
    WORD DoKeyDown(const cKeyEvent& event, WORD virtualKey) override;
    // With no field open: the first field that takes criteria opened.
    void OpenFirstField();

private:
    bool TakesCriteria(const cDisplayField* field) const;
    // The next (or previous) field from the current one that takes
    // criteria, opened; none when no field does.
    void Step(bool forward);
};
