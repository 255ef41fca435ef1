/*
 * Converts between a graphic list and the bytes of one object stream held in memory. Reading sets
 * the class filter before the first object, so that it governs the whole read, and finishes the
 * stream before the list is handed out. Writing stores the list as the single outermost object.
 */
#include "layout/stored/stored_layout.h"

#include "layout/model/graphic_list.h"
#include "layout/model/graphic_object.h"
#include "layout/model/layout_classes.h"
#include "layout/model/link_list.h"

#include "foundation/persist/font_registry.h"
#include "foundation/persist/object_stream.h"
#include "foundation/persist/picture_fit.h"
#include "foundation/persist/value_types.h"

#include "platform/ostrel/memory_stream.h"
#include "platform/ostrel/stream_exception.h"

std::unique_ptr<cGraphicList> ReadStoredLayout(std::string_view bytes) {
    cMemoryStream memory = cMemoryStream::FromBytes(bytes);
    cObjectStream stream(&memory);
    stream.SetClassFilter(&IsLayoutClass);
    std::unique_ptr<cGraphicList> layout;
    try {
        stream.ReadObject(layout);
        stream.FinishReading();
        // A null record can read without an error, so it is refused here; inside the try, that
        // refusal gets the same prefix as other damage.
        if (!layout)
            stream.Refuse("the data holds no layout");
    } catch (const cStreamException& e) {
        throw cStreamException(cStreamException::Cause::Damaged,
                               "the layout is damaged: " + e.Reason());
    }
    return layout;
}

std::unique_ptr<cObject> ReadLayoutBlock(std::string_view bytes) {
    return ReadStoredLayout(bytes);
}

std::string WriteStoredLayout(const cGraphicList& layout) {
    cMemoryStream memory(4096);
    cObjectStream stream(&memory);
    stream.WriteObject(&layout, true);
    return memory.Bytes();
}

void StartStoredLayoutClasses() {
    ValueTypesStartup();
    PictureFitStartup();
    FontRegistryStartup();
    LinkListStartup();
    GraphicListStartup();
    GraphicObjectStartup();
}
