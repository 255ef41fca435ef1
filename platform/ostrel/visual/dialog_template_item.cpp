#include "platform/ostrel/visual/dialog_template_item.h"

OSTREL_DEFINE_CLASS(cDialogTemplateItem, cObject)

cDialogTemplateItem::cDialogTemplateItem(cVisual* enclosing, cDirector* dialog,
                                         const cResourceModule* resources, cDialogItemBlock block)
    : mEnclosing(enclosing), mDialog(dialog), mResources(resources), mBlock(std::move(block)) {}

cDialogTemplateItem::~cDialogTemplateItem() = default;

bool cDialogTemplateItem::IsClass(const char* className) const {
    return className && mBlock.className.CompareText(std::string_view(className), 0) == 0;
}
