#pragma once
// A picture field's picture in the object data its record keeps for it:
// part 0 empty, part 1 the picture as one object-stream record of a
// cPersistentMetafile (the frame and the metafile's bits).

#include "platform/win/wintypes.h"

#include <memory>

class cDbHandle;
class cDbObjectDataStream;
class cDbSession;
class cPicture;

// The picture part 1 of `data` holds; null when the part is empty. A part
// that reaches past the data, or bytes that are not one whole picture, are
// refused with cStreamException (Damaged); `data` is not changed.
std::unique_ptr<cPicture> ReadFieldPicture(cDbObjectDataStream& data);

// The picture of the field `fieldId` of `record` (null, or a field without
// object data: none); damage is thrown as by ReadFieldPicture.
std::unique_ptr<cPicture> ReadRecordPicture(cDbHandle* record, WORD fieldId);

// New object data of `session` holding `picture`, ready to become a
// field's. A metafile that cannot be copied throws.
std::unique_ptr<cDbObjectDataStream> WriteFieldPicture(cDbSession* session,
                                                       const cPicture& picture);
