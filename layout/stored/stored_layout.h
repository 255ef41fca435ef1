#pragma once
// A layout's stored form: the bytes of one object stream holding the
// graphic list's record with its data, as the database stores a form and
// the clipboard carries copied layout objects.
//
// The reader takes outside bytes. It reads only the classes a layout may
// hold (IsLayoutClass), checks the class behind every record and reference
// (the object stream's typed places), bounds every count and length by the
// bytes left, refuses references that are still waiting at the end and
// objects stored twice, and bounds the nesting of groups. On any damage the
// whole read is discarded.

#include <memory>
#include <string>
#include <string_view>

class cGraphicList;
class cObject;

// The layout the bytes hold, the caller's. Damage throws cStreamException
// (Damaged) whose reason begins "the layout is damaged: "; nothing of the
// read is kept.
std::unique_ptr<cGraphicList> ReadStoredLayout(std::string_view bytes);
// The same for a pasted layout block, as the clipboard's layout data kind
// reads it (the reader it is given at start-up).
std::unique_ptr<cObject> ReadLayoutBlock(std::string_view bytes);
// The stored form of the layout.
std::string WriteStoredLayout(const cGraphicList& layout);

// Files the classes a stored layout is read with (the value types, picture
// fit, fonts and the layout model's classes), as the program's start-up
// does; for the tools and fuzz targets that read layouts outside the
// program. A second call does nothing again.
void StartStoredLayoutClasses();
