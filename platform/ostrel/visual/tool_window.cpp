/*
 * Builds a window from a dialog template without running it as a dialog. Template items become
 * blocks, converted with the help of a hidden dialog, and the application makes a control from
 * each block. The first control made is the top of the window; later ones are placed inside the
 * innermost pane that holds them. The caller gets the top and owns it.
 */
#include "platform/ostrel/visual/tool_window.h"

#include "platform/ostrel/coded_exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/application.h"
#include "platform/ostrel/visual/control.h"
#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/director.h"

#include "platform/win/windows.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// A hidden dialog of the template's font, for converting dialog units.
class UnitsWindow {
public:
    UnitsWindow(const cResourceModule& module, const win::DialogTemplate& full, WORD templateId) {
        // Works on a copy without items, so the hidden dialog has the template's font but creates
        // no controls.
        win::DialogTemplate shell = full;
        shell.items.clear();
        // A hidden top-level window: the template's own style is a child's.
        shell.style = (shell.style & ~static_cast<DWORD>(WS_VISIBLE | WS_CHILD)) | WS_POPUP;
        mHandle = CreateDialogIndirectParam(module.GetInstance(), shell, nullptr, nullptr, 0);
        if (!mHandle)
            throw cCodedException(0, kCodedKindRefused,
                                  "Windows refused the window of tool window " +
                                      std::to_string(templateId));
    }
    ~UnitsWindow() { DestroyWindow(mHandle); }
    UnitsWindow(const UnitsWindow&) = delete;
    UnitsWindow& operator=(const UnitsWindow&) = delete;
    HWND Get() const { return mHandle; }

private:
    HWND mHandle;
};

// Shared edges count as inside, so a rectangle holds another of the same size and place.
bool Holds(const cRect& outer, const cRect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

struct Enclosure {
    cVisual* visual;
    cRect rect; // in the template's pixels
};

} // namespace

cVisual* BuildToolWindow(cApplication& application, cVisual* parent, cDirector* director,
                         const cResourceModule& module, WORD templateId) {
    const win::DialogTemplate full = module.LoadDialogTemplate(templateId);
    if (full.items.empty())
        return nullptr;
    const std::map<WORD, cControlParams> params = LoadControlParams(module, templateId);
    std::vector<cDialogItemBlock> blocks;
    {
        // The hidden dialog is needed just for the conversion and is destroyed before any control
        // is made.
        const UnitsWindow units(module, full, templateId);
        for (const win::DialogItemTemplate& item : full.items)
            blocks.push_back(BlockOfItem(item, units.Get(), params));
    }

    // Until the whole window stands, a failure takes it down.
    std::unique_ptr<cVisual> top;
    std::vector<Enclosure> enclosures;
    for (cDialogItemBlock& block : blocks) {
        cVisual* enclosing = parent;
        // Keeps the place in template pixels, since the block's own rectangle is made relative to
        // its parent below.
        const cRect rect = block.rect;
        if (top) {
            enclosing = top.get();
            cRect origin = enclosures.front().rect;
            // Searched from the latest pane back, so an inner pane is found before the outer one
            // listed ahead of it. If none holds the item, it goes into the top.
            for (auto it = enclosures.rbegin(); it != enclosures.rend(); ++it)
                if (Holds(it->rect, rect)) {
                    enclosing = it->visual;
                    origin = it->rect;
                    break;
                }
            // An item at (15, 30) in a pane at (10, 20) is placed at (5, 10).
            block.rect.Offset(-origin.left, -origin.top);
        }
        cDialogTemplateItem item(enclosing, director, &module, std::move(block));
        cVisual* made = application.CreateControl(item, kProviderControls);
        if (!made)
            continue;
        if (!top) {
            top.reset(made);
            if (director)
                director->AttachPane(made);
        }
        // Controls don't take in later items, even where their rectangles surround them.
        if (dynamic_cast<cPane*>(made) && !dynamic_cast<cControl*>(made))
            enclosures.push_back({made, rect});
    }
    // Null when no item yielded a control.
    return top.release();
}
