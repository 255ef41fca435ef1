#pragma once
// cButtonGroup: the enclosure of a group of buttons of which at most one is
// the current one (a mode of the tool bar, a choice of a preference page).
// It is a pane in its enclosure's colour that draws nothing of its own and
// never takes the focus; its buttons are its children, or, in a dialog whose
// controls all belong to its window, the buttons that lie inside its frame.
// What being current means is the derived group's.

#include "platform/ostrel/visual/handler_ref.h"
#include "platform/ostrel/visual/pane.h"

#include <vector>

class cButtonGroup : public cPane {
    OSTREL_DECLARE_CLASS()
public:
    cButtonGroup(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                 cDialogItemBlock* block);
    ~cButtonGroup() override;

    // The current button, or null (it may have gone since).
    cVisual* GetCurrent() const { return ObjectCast<cVisual>(mCurrent.Get()); }

    // Makes the button current; answers 1 when something changed.
    virtual WORD SetCurrent(cVisual* button) = 0;
    // Makes the group's button with that control id current.
    virtual WORD SetCurrentById(WORD id) = 0;
    virtual void AddButton(cVisual* button) = 0;
    virtual void RemoveButton(cVisual* button) = 0;

    // The group's buttons: its children, and the siblings inside its frame.
    std::vector<cVisual*> GetMembers() const;
    // The group a visual belongs to (its enclosure, or a sibling group whose
    // frame holds it), or null.
    static cButtonGroup* GroupOf(const cVisual* member);

protected:
    void StoreCurrent(cVisual* button) { mCurrent = cHandlerRef(button); }

private:
    cHandlerRef mCurrent;
};
