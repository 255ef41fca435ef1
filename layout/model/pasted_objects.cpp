/*
 * Turns clipboard data into new layout objects and sets up or clears the field information that
 * copied field objects carry. MakePastedObject chooses a case by clipboard format, Take moves the
 * data into the type that case needs, and the new shape takes it over or, for text, is built from
 * the string. The two field functions work on an array of field objects instead and create
 * nothing.
 */
#include "layout/model/pasted_objects.h"

#include "layout/layout_ids.h"
#include "layout/model/display_field.h"
#include "layout/model/display_text.h"
#include "layout/model/field_collection.h"
#include "layout/model/picture_shapes.h"

#include "foundation/persist/persistent_bitmap.h"
#include "foundation/persist/persistent_metafile.h"

#include "platform/ostrel/object.h"
#include "platform/ostrel/string.h"

#include "platform/win/windows.h"

namespace {

// The data object as a T, taken over; null when it is something else.
template <class T> std::unique_ptr<T> Take(std::unique_ptr<cObject>& data) {
    // The cast is tested before the release, so on a mismatch `data` still owns the object and
    // nothing leaks.
    auto* typed = dynamic_cast<T*>(data.get());
    if (!typed)
        return nullptr;
    data.release();
    return std::unique_ptr<T>(typed);
}

} // namespace

void BindCopiedFields(cGraphicList&, const cGraphicObjectArray& fields) {
    cFieldCollection(fields).BindFieldSource();
}

void ForgetFieldInformation(const cGraphicObjectArray& fields) {
    for (auto it = fields.rbegin(); it != fields.rend(); ++it)
        if (auto* field = dynamic_cast<cDisplayField*>(*it))
            field->SetFieldSource(0);
}

std::unique_ptr<cGraphicObject> MakePastedObject(cGraphicList& list, UINT format,
                                                 std::unique_ptr<cObject> data) {
    const cDrawingAttributes attributes = DefaultDrawingAttributes();
    switch (format) {
    case CF_METAFILEPICT:
        if (std::unique_ptr<cPersistentMetafile> picture = Take<cPersistentMetafile>(data)) {
            auto shape = std::make_unique<cMetafileShape>(&list, attributes, picture->GetFrame());
            shape->SetPicture(std::move(picture));
            return shape;
        }
        break;
    case CF_TEXT:
        if (std::unique_ptr<cString> text = Take<cString>(data))
            return std::make_unique<cDisplayText>(
                &list, attributes, cRect{0, 0, kPastedTextWidth, kPastedTextHeight}, *text);
        break;
    case CF_BITMAP:
        if (std::unique_ptr<cPersistentBitmap> bitmap = Take<cPersistentBitmap>(data)) {
            // The sizes are read before std::move empties `bitmap`; a bitmap of 30 by 20 gets the
            // frame {0, 0, 30, 20}.
            const cRect frame{0, 0, bitmap->GetWidth(), bitmap->GetHeight()};
            auto shape = std::make_unique<cBitmapShape>(&list, attributes, frame);
            shape->SetBitmap(std::move(bitmap));
            return shape;
        }
        break;
    default:
        break;
    }
    // Also reached when the data is not of the type its format calls for; `data` then destroys it.
    return nullptr;
}
