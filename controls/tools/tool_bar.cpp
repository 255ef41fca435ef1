/*
 * Shows one layout of controls at a time inside a pane built from a dialog template. SetUp makes
 * the shared font once the controls exist; SetLayout then hides what the new layout lacks, places
 * and enables the rest, and shows the pane. Controls are looked up by id through the tree of
 * children for each operation, so an id without a control is passed over. The layout items and the
 * font belong to the pane, the controls to its list of children.
 */
#include "controls/tools/tool_bar.h"

#include "platform/ostrel/visual/application.h"
#include "platform/ostrel/visual/button.h"
#include "platform/ostrel/visual/button_group.h"
#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/font.h"
#include "platform/ostrel/visual/pen.h"
#include "platform/ostrel/visual/tool_selection.h"
#include "platform/ostrel/visual/window.h"

#include <algorithm>

OSTREL_DEFINE_CLASS(cToolBar, cPane)

cToolBarItem::~cToolBarItem() = default;

namespace {

cVisual* FindIn(const cVisual& visual, WORD id) {
    // The search goes depth first and the first match wins. A child without a window handle is not
    // a match itself, but its children are still searched.
    for (cVisual* child : visual.GetChildren()) {
        if (child->GetId() == id && child->GetHandle())
            return child;
        if (cVisual* found = FindIn(*child, id))
            return found;
    }
    return nullptr;
}

// Every control of the tool bar: the visuals in it that are no enclosure of
// others (a group shows and hides with its buttons).
void CollectControls(const cVisual& visual, std::vector<cVisual*>& out) {
    // A parent comes before its children in the list, and nested controls are included at any
    // depth.
    for (cVisual* child : visual.GetChildren()) {
        out.push_back(child);
        CollectControls(*child, out);
    }
}

} // namespace

cToolBar::cToolBar(cVisual* enclosing, cDirector* director, const cResourceModule* resources,
                   cDialogItemBlock* block)
    : cPane(enclosing, director, resources, block), mDirector(director),
      mNoLines(block ? LOWORD(block->style) : 0) {
    Hide();
    SetBackColor(GetSysColor(COLOR_BTNFACE));
}

cToolBar::~cToolBar() {
    // The controls go before the font they were given.
    while (!GetChildren().empty())
        delete GetChildren().back();
}

cVisual* cToolBar::FindControl(WORD id) const {
    return FindIn(*this, id);
}

WORD cToolBar::SetUp() {
    const cRect content = GetBounds();
    // The height is halved in whole numbers, so a pane 31 high gets a font of 15. WM_SETFONT does
    // not hand over the font: mFont has to live as long as the controls that use it.
    mFont = std::make_unique<cFont>(2, static_cast<WORD>(content.Height() / 2), 0);
    for (WORD id = kFirstFontControl; id <= kLastFontControl; ++id)
        if (cVisual* control = FindControl(id))
            SendMessage(control->GetHandle(), WM_SETFONT,
                        reinterpret_cast<WPARAM>(mFont->GetObjectHandle()), TRUE);
    return 1;
}

void cToolBar::ShowToolBar() {
    Show(1);
    Invalidate();
    Update();
}

void cToolBar::HideToolBar() {
    HideAllControls();
    Hide();
    if (cApplication* app = cApplication::Current())
        if (cWindow* main = app->GetMainWindow())
            main->AdjustFrame();
}

void cToolBar::HideControl(WORD id) {
    if (cVisual* control = FindControl(id))
        control->Hide();
}

void cToolBar::HideAllControls() {
    // The controls are collected first and hidden afterwards, so the walk over the children is
    // finished before any of them changes.
    std::vector<cVisual*> controls;
    CollectControls(*this, controls);
    for (cVisual* control : controls)
        control->Hide();
}

void cToolBar::SetLayout(cToolBarLayout items) {
    // Controls of both layouts are not hidden on the way.
    if (!items.empty())
        for (auto& old : mLayout) {
            // With controls 1, 2 and 3 in the old layout and 2, 3 and 4 in the new one, 2 and 3
            // are marked as kept and only 1 is hidden below. An empty new layout marks nothing.
            const bool shared = std::any_of(items.begin(), items.end(), [&old](const auto& item) {
                return item->GetControlId() == old->GetControlId();
            });
            if (shared)
                old->SetFlags(old->GetFlags() | cToolBarItem::kKept);
        }
    for (const auto& old : mLayout)
        if (!(old->GetFlags() & cToolBarItem::kKept))
            HideControl(old->GetControlId());
    Update();
    // The old items are destroyed here and their kKept marks go with them, so the marks need no
    // clearing.
    mLayout = std::move(items);

    for (const auto& item : mLayout) {
        cVisual* control = FindControl(item->GetControlId());
        if (!control)
            continue;
        // The rectangle's right and bottom hold a width and a height: a place of 10, 4, 24, 20
        // becomes the frame 10, 4, 34, 24.
        const cRect& place = item->GetPlace();
        if (place.bottom > 0) {
            control->SetFrame(
                cRect{place.left, place.top, place.left + place.right, place.top + place.bottom},
                false);
        } else {
            const cRect frame = control->GetFrame();
            control->SetFrame(cRect{place.left, place.top, place.left + frame.Width(),
                                    place.top + frame.Height()},
                              true);
        }
        // A control may still be disabled from an earlier layout, so it is enabled before its
        // flags are looked at. When both flags are set, kMakeCurrent wins and the control stays
        // enabled.
        control->Enable(1);
        cVisual* enclosure = control->GetParentVisual();
        if (item->GetFlags() & cToolBarItem::kMakeCurrent) {
            if (cButtonGroup* group = cButtonGroup::GroupOf(control))
                group->SetCurrentById(item->GetControlId());
        } else if (item->GetFlags() & cToolBarItem::kDisable) {
            control->Enable(0);
        }
        // HideAllControls hides groups as well as their buttons, so the enclosing group has to be
        // shown again or the button in it would stay invisible.
        if (enclosure && enclosure != this && !enclosure->IsVisible())
            enclosure->Show(1);
        control->Show(1);
    }
    ShowToolBar();
}

WORD cToolBar::KeepsFocusFrom(const cVisual& inner) const {
    return dynamic_cast<const cButton*>(&inner) ? 1 : 0;
}

WORD cToolBar::Draw(const cRect&) {
    if (mNoLines)
        return 1;
    const cRect r = GetBounds();
    cPen white(1, StandardColor(0));
    cPen shadow(1, GetSysColor(COLOR_BTNSHADOW));
    cPen black(1, StandardColor(8));
    {
        cToolSelection pen(*this, white);
        MoveTo(r.left, r.top);
        DrawLineTo(r.right, r.top);
    }
    {
        cToolSelection pen(*this, shadow);
        // In a pane 30 high the shadow line lies at 28 and the black line at 29, directly below
        // it.
        MoveTo(r.left, r.bottom - r.top - 2);
        DrawLineTo(r.right, r.bottom - r.top - 2);
    }
    cToolSelection pen(*this, black);
    MoveTo(r.left, r.bottom - 1);
    DrawLineTo(r.right, r.bottom - 1);
    return 1;
}
