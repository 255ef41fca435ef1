/*
 * Converts between a picture and part 1 of a field's object data. ReadRecordPicture loads the data
 * of a record's field and passes it to ReadFieldPicture, which callers may also use on data they
 * already hold; WriteFieldPicture builds data in the form that reader accepts. Both directions go
 * through cObjectStream with a cPersistentMetafile as the stored type.
 */
#include "entry/mode/field_picture.h"

#include "engine/session/db_handle.h"
#include "engine/session/db_object_data_stream.h"

#include "foundation/persist/object_stream.h"
#include "foundation/persist/persistent_metafile.h"

#include "platform/ostrel/memory_stream.h"
#include "platform/ostrel/stream_exception.h"

#include <string>

std::unique_ptr<cPicture> ReadRecordPicture(cDbHandle* record, WORD fieldId) {
    if (!record || fieldId == 0 || !record->HasObjectData(fieldId))
        return nullptr;
    cDbObjectDataStream* data = nullptr;
    if (record->LoadObjectData(fieldId, data, 0) != 0 || !data)
        return nullptr;
    return ReadFieldPicture(*data);
}

std::unique_ptr<cPicture> ReadFieldPicture(cDbObjectDataStream& data) {
    const DWORD size = data.GetPartSize(1);
    if (size == 0)
        return nullptr;
    const std::string bytes = data.GetStream().Bytes();
    // Part 1 starts after the header and part 0, so a part 0 of 10 bytes puts it at
    // kObjectHeaderSize + 10. The check subtracts from the length because a DWORD sum of two
    // damaged sizes could wrap round and pass.
    const DWORD first = data.GetPartSize(0);
    // The header's sizes come from the stored bytes: they must lie inside.
    if (bytes.size() < kObjectHeaderSize || first > bytes.size() - kObjectHeaderSize ||
        size > bytes.size() - kObjectHeaderSize - first)
        throw cStreamException(cStreamException::Cause::Damaged,
                               "the picture's part reaches past its data");
    // Read from a copy of the part alone, so that the read cannot run into
    // what follows it.
    cMemoryStream part =
        cMemoryStream::FromBytes(std::string_view(bytes).substr(kObjectHeaderSize + first, size));
    cObjectStream stream(&part);
    std::unique_ptr<cPersistentMetafile> picture;
    stream.ReadObject(picture);
    stream.FinishReading();
    if (part.GetPosition() != part.GetLength())
        throw cStreamException(cStreamException::Cause::Damaged,
                               "the picture's part holds more than the picture");
    return picture;
}

std::unique_ptr<cDbObjectDataStream> WriteFieldPicture(cDbSession* session,
                                                       const cPicture& picture) {
    cPersistentMetafile stored;
    // Only the cPicture base is assigned, as the caller's picture need not be a
    // cPersistentMetafile, the type the reader asks for.
    static_cast<cPicture&>(stored) = picture;
    auto data = std::make_unique<cDbObjectDataStream>(session);
    data->SeekPart(1);
    // The size is a difference of positions: a part begun at 8 and ended at 108 is 100 bytes long.
    const DWORD start = data->GetStream().GetPosition();
    cObjectStream stream(&data->GetStream());
    stream.WriteObject(&stored, true);
    data->SetPartSize(1, data->GetStream().GetPosition() - start);
    data->GetStream().SetPosition(0);
    return data;
}
