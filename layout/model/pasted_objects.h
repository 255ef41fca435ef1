#pragma once
// What copying and pasting layout objects needs of the field objects and
// of the picture and text objects: the field information that copied field
// objects carry to another layout, and the new objects that a pasted
// metafile picture, text or bitmap becomes.

#include "layout/model/graphic_list.h"

#include "platform/win/wintypes.h"

#include <memory>

class cObject;

// Gives the copied field objects the field information they need to be
// resolved in another layout.
void BindCopiedFields(cGraphicList& copy, const cGraphicObjectArray& fields);
// Clears the field information that pasted field objects carried.
void ForgetFieldInformation(const cGraphicObjectArray& fields);
// The object that the clipboard's data of `format` (CF_METAFILEPICT,
// CF_TEXT or CF_BITMAP) becomes in `list`, with the list's default drawing
// attributes; null for another format.
std::unique_ptr<cGraphicObject> MakePastedObject(cGraphicList& list, UINT format,
                                                 std::unique_ptr<cObject> data);
