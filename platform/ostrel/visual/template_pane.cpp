#include "platform/ostrel/visual/template_pane.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/color.h"
#include "platform/ostrel/visual/dialog_template_item.h"
#include "platform/ostrel/visual/director.h"

OSTREL_DEFINE_CLASS(cTemplatePane, cPane)

cTemplatePane::cTemplatePane(cVisual* enclosing, cDirector* director, const cResourceModule& module,
                             WORD templateId)
    : cPane(enclosing, enclosing ? enclosing->GetBounds() : cRect{}, 0, WS_VISIBLE) {
    SetBackColor(StandardColor(COLOR_BTNFACE));
    // The dialog's keys walk into the pane: Tab, Shift+Tab and the
    // mnemonics reach its controls as they reach the dialog's own.
    if (const HWND pane = GetHandle())
        SetWindowLong(pane, GWL_EXSTYLE, GetWindowLong(pane, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
    const win::DialogTemplate source = module.LoadDialogTemplate(templateId);
    // A failure below leaves through the pane's own destruction, which
    // takes the controls built so far and the attachment with it.
    if (director)
        director->AttachPane(this);
    mItems = BuildTemplateItems(module, templateId, source, this, director);
}

cTemplatePane::~cTemplatePane() {
    // The controls go before the window that holds them.
    mItems.clear();
}

cVisual* cTemplatePane::GetItem(WORD id) const {
    return FindTemplateItem(mItems, id);
}

LRESULT cTemplatePane::OnCommand(WORD id, WORD code, HWND control) {
    const LRESULT result = cPane::OnCommand(id, code, control);
    // The button's own command has gone up the chain; the director hears of
    // the other notifications as a dialog does of its controls'.
    if (control && IsWindow(control))
        if (cDirector* director = GetDirector())
            director->ItemNotified(id, code, control);
    return result;
}
