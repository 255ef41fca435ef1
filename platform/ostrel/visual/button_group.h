#pragma once
// cButtonGroup: the enclosure of a group of buttons of which at most one is
// the current one (a mode of the tool bar, a choice of a preference page).
// It is a pane in its enclosure's colour that draws nothing of its own and
// never takes the focus; its buttons are its children, or, in a dialog whose
// controls all belong to its window, the buttons that lie inside its frame.
// The library's own group holds radio buttons: the current one is the one
// checked. Derived groups say what being current means for their buttons.

#include "platform/ostrel/visual/handler_ref.h"
#include "platform/ostrel/visual/pane.h"

#include <vector>

class cButtonGroup : public cPane {
    OSTREL_DECLARE_CLASS()
public:
    cButtonGroup(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                 cDialogItemBlock* block);
    ~cButtonGroup() override;

    // The current button, or null: the checked radio button, else the one
    // made current last (it may have gone since).
    virtual cVisual* GetCurrent() const;

    // Makes the button current (its radio button checked, the others not);
    // answers 1 when something changed.
    virtual WORD SetCurrent(cVisual* button);
    // Makes the group's button with that control id current; 0 or an id of
    // no member leaves none current.
    virtual WORD SetCurrentById(WORD id);
    virtual void AddButton(cVisual*) {}
    virtual void RemoveButton(cVisual* button);

    // The group's buttons: its children, and the siblings inside its frame.
    std::vector<cVisual*> GetMembers() const;
    // The group a visual belongs to (its enclosure, or a sibling group whose
    // frame holds it), or null.
    static cButtonGroup* GroupOf(const cVisual* member);

    WORD WantsFocus() const override { return 0; }

protected:
    void StoreCurrent(cVisual* button) { mCurrent = cHandlerRef(button); }

private:
    cHandlerRef mCurrent;
};
