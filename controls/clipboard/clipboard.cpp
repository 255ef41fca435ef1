/*
 * Registers the layout format while the members are initialised, so its number is ready when the
 * body adds the four data kinds that GetDataKinds lists in order.
 */
#include "controls/clipboard/clipboard.h"

#include "controls/clipboard/clip_data.h"

OSTREL_DEFINE_CLASS(cClipboard, cClipboardDocument)

cClipboard::cClipboard(cEventHandler* owner, cVisual* mainWindow)
    : cClipboardDocument(owner), mLayoutFormat(RegisterFormat(kLayoutClipboardFormat)) {
    AddDataKind(std::make_unique<cTextClipData>());
    AddDataKind(std::make_unique<cLayoutClipData>(mLayoutFormat));
    AddDataKind(std::make_unique<cMetafileClipData>(mainWindow));
    AddDataKind(std::make_unique<cBitmapClipData>(mainWindow));
}

cClipboard::~cClipboard() = default;
