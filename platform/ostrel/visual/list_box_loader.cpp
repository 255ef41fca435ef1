/*
 * Refills a list box or combo box from a collection of strings: Fill finds which of the two it was
 * given, clears it and adds the entries in order.
 */
#include "platform/ostrel/visual/list_box_loader.h"

#include "platform/ostrel/collection.h"
#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/combo_box.h"
#include "platform/ostrel/visual/list_box.h"

cListBoxLoader::cListBoxLoader(cVisual& list, const cCollection& strings)
    : mList(list), mStrings(strings) {}

int cListBoxLoader::Fill() {
    auto* combo = ObjectCast<cComboBox>(&mList);
    auto* box = ObjectCast<cListBox>(&mList);
    if (!combo && !box)
        return 0;
    if (combo)
        combo->Clear();
    else
        box->Clear();
    int added = 0;
    for (std::size_t i = 0; i < mStrings.Count(); ++i) {
        const cString* text = mStrings.AtAs<cString>(i);
        const cString entry = text ? cString::cStringCopy(*text) : cString();
        // A refused entry answers below 0 and is not counted, so the result can be less than the
        // collection's count.
        if ((combo ? combo->AddString(entry) : box->AddString(entry)) >= 0)
            ++added;
    }
    return added;
}
