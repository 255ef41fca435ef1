#pragma once
// cRetSortPanorama: the view of a search being typed. It is the
// edit-access panorama but for the fields that take no criteria (the
// picture fields): they are never opened, neither by a click nor by Tab,
// Shift+Tab or Enter, which go on to the next field that takes criteria,
// wrapping at the ends. Criteria are typed to at most 240 characters, the
// most the engine reads: typing stops there and a paste is cut to fit.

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

protected:
    // The edit-access editor, limited to the criteria's 240 characters (a
    // stored text already longer is shown whole, and can only be shortened).
    std::unique_ptr<cVisual> MakeEditor(cDisplayField& field, const cRect& frame,
                                        const cString& text) override;

private:
    bool TakesCriteria(const cDisplayField* field) const;
    // The next (or previous) field from the current one that takes
    // criteria, opened; none when no field does.
    void Step(bool forward);
};
