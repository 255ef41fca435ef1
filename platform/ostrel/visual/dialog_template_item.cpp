/*
 * Turns the items of a dialog template into controls. BuildTemplateItems loads the dialog's
 * control parameters once, then for each item has BlockOfItem merge them with the template's data,
 * wraps the block in a cDialogTemplateItem and passes that to the control factory. The finished
 * list belongs to the caller, who looks controls up in it with FindTemplateItem.
 */
#include "platform/ostrel/visual/dialog_template_item.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/application.h"
#include "platform/ostrel/visual/control.h"
#include "platform/ostrel/visual/director.h"
#include "platform/ostrel/visual/list_item_helper.h"

#include "platform/win/windows.h"

#include <string>

OSTREL_DEFINE_CLASS(cDialogTemplateItem, cObject)

cDialogTemplateItem::cDialogTemplateItem(cVisual* enclosing, cDirector* dialog,
                                         const cResourceModule* resources, cDialogItemBlock block)
    : mEnclosing(enclosing), mDialog(dialog), mResources(resources), mBlock(std::move(block)) {}

cDialogTemplateItem::~cDialogTemplateItem() = default;

// A null name matches no item.
bool cDialogTemplateItem::IsClass(const char* className) const {
    return className && mBlock.className.CompareText(std::string_view(className), 0) == 0;
}

namespace {

// An atom outside the standard six gives an empty name; the block still keeps its number in
// classAtom.
const char* ClassOfAtom(WORD atom) {
    switch (atom) {
    case win::kButtonAtom:
        return "BUTTON";
    case win::kEditAtom:
        return "EDIT";
    case win::kStaticAtom:
        return "STATIC";
    case win::kListBoxAtom:
        return "LISTBOX";
    case win::kScrollBarAtom:
        return "SCROLLBAR";
    case win::kComboBoxAtom:
        return "COMBOBOX";
    default:
        return "";
    }
}

} // namespace

// A dialog without the resource is no error: the empty map leaves every item at its defaults.
std::map<WORD, cControlParams> LoadControlParams(const cResourceModule& module, WORD templateId) {
    if (!module.HasCustom(kControlParamsType, templateId))
        return {};
    const std::string bytes = module.LoadCustom(kControlParamsType, templateId);
    return ReadControlParams(std::span(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()),
                             "dialog " + std::to_string(templateId));
}

cDialogItemBlock BlockOfItem(const win::DialogItemTemplate& item, HWND unitsWindow,
                             const std::map<WORD, cControlParams>& params) {
    cDialogItemBlock block;
    // MapDialogRect converts edges, not sizes, so the far corner is worked out first. With base
    // units of 8 by 16, an item at 10,20 sized 50 by 14 becomes 10,20,60,34 and then 20,40,120,68
    // pixels.
    RECT r{item.x, item.y, item.x + item.cx, item.y + item.cy};
    MapDialogRect(unitsWindow, &r);
    block.rect = cRect::FromRECT(r);
    // Template ids can have 32 bits; the low word is kept, so -1 becomes 0xFFFF. The parameters
    // are looked up by this shortened id.
    block.id = static_cast<WORD>(item.id & 0xFFFF);
    block.style = item.style | WS_CHILD;
    block.exStyle = item.exStyle;
    block.helpId = item.helpId;
    if (item.windowClass.isOrdinal()) {
        block.classAtom = item.windowClass.ordinal;
        block.className = ClassOfAtom(item.windowClass.ordinal);
    } else {
        block.className = item.windowClass.text;
    }
    if (item.title.isText())
        block.title = item.title.text;
    else if (item.title.isOrdinal())
        block.titleOrdinal = item.title.ordinal;
    block.creationData = item.creationData;
    if (auto given = params.find(block.id); given != params.end())
        block.params = given->second;
    return block;
}

std::vector<std::unique_ptr<cVisual>> BuildTemplateItems(const cResourceModule& module,
                                                         WORD templateId,
                                                         const win::DialogTemplate& source,
                                                         cVisual* enclosing, cDirector* director) {
    // Read before the first control is built, so a damaged resource throws with nothing to take
    // down.
    const std::map<WORD, cControlParams> params = LoadControlParams(module, templateId);
    cApplication* app = director ? director->GetApplication() : cApplication::Current();
    cControlFactory fallback;
    std::vector<std::unique_ptr<cVisual>> items;
    for (const win::DialogItemTemplate& item : source.items) {
        cDialogItemBlock block = BlockOfItem(item, enclosing->GetHandle(), params);
        // This item and its block last for one pass of the loop, so a control must copy what it
        // needs and not keep pointers into them.
        cDialogTemplateItem templateItem(enclosing, director, &module, std::move(block));
        cVisual* made = app ? app->CreateControl(templateItem, kProviderControls)
                            : fallback.CreateControl(templateItem);
        if (made)
            items.emplace_back(made);
    }
    // Runs after the loop because it takes the whole list of controls.
    AttachItemHelpers(items);
    return items;
}

// With duplicate ids the first in template order wins, but a control with a window comes before a
// windowless one even if it stands later in the list.
cVisual* FindTemplateItem(const std::vector<std::unique_ptr<cVisual>>& items, WORD id) {
    for (const auto& item : items)
        if (item->GetId() == id && item->GetHandle())
            return item.get();
    for (const auto& item : items)
        if (auto* control = ObjectCast<cControl>(item.get());
            control && control->GetControlId() == id)
            return item.get();
    return nullptr;
}
