/*
 * Gives a font value semantics for a registry, with comparison, hashing and a stored form.
 * Comparison and hash both rest on the size, the low style byte and the face name without letter
 * case, and they must change together. Read builds a complete font first and then assigns it.
 */
#include "foundation/persist/registered_font.h"

#include "foundation/persist/object_stream.h"

OSTREL_DEFINE_CLASS(cRegisteredFont, cFont)

namespace {

BYTE StyleByte(const cFont& font) {
    return static_cast<BYTE>(font.GetStyle() & 0xFF);
}

} // namespace

cRegisteredFont::cRegisteredFont(cStreamInit) : cFont(cString(), 0, 0) {}

cRegisteredFont::cRegisteredFont(const cFont& font)
    : cFont(font.GetFace(), font.GetSize(), StyleByte(font)) {}

cRegisteredFont::cRegisteredFont(const cRegisteredFont& other)
    : cFont(other.GetFace(), other.GetSize(), other.GetStyle()), cPersistent() {}

cRegisteredFont::~cRegisteredFont() = default;

int cRegisteredFont::CompareFont(const cFont& other) const {
    // Sizes are compared as signed 16-bit numbers: 0xFFF6 counts as -10 and sorts before 8.
    const auto mine = static_cast<SHORT>(GetSize());
    const auto theirs = static_cast<SHORT>(other.GetSize());
    if (mine != theirs)
        return mine < theirs ? -1 : 1;
    if (StyleByte(*this) != StyleByte(other))
        return 1;
    return GetFace().CompareText(other.GetFace(), 0);
}

bool cRegisteredFont::IsEqual(const cObject& other) const {
    const cFont* font = ObjectCast<cFont>(&other);
    return font && CompareFont(*font) == 0;
}

int cRegisteredFont::Compare(const cObject& other) const {
    const cFont* font = ObjectCast<cFont>(&other);
    return font ? CompareFont(*font) : 1;
}

std::uint32_t cRegisteredFont::Hash() const {
    // Equal fonts hash alike: the face without regard to letter case.
    cString face = GetFace();
    face.ToUpper();
    // Mixes in just what CompareFont looks at. Size 10 with style 1 turns the face's hash by
    // 0xA01.
    return face.Hash() ^ (static_cast<std::uint32_t>(GetSize()) << 8) ^ StyleByte(*this);
}

void cRegisteredFont::Write(cObjectStream& stream) const {
    stream.WriteByte(1);
    stream.WriteDword(static_cast<DWORD>(GetFace().Length()));
    stream.WriteBytes(GetFace().Buffer(), static_cast<DWORD>(GetFace().Length()));
    stream.WriteWord(GetSize());
    stream.WriteWord(StyleByte(*this));
}

void cRegisteredFont::Read(cObjectStream& stream) {
    stream.ReadByte(); // the version
    const DWORD length = stream.ReadDword();
    // The length comes from the stream, so it is checked against the bytes before memory of that
    // size is allocated.
    stream.Need(length, "a face name");
    cString face;
    stream.ReadBytes(face.Allocate(length), length, "a face name");
    const WORD size = stream.ReadWord();
    const WORD style = stream.ReadWord();
    // The high byte of the stored style is dropped: 0x0102 becomes 0x02.
    Assign(cFont(face, size, static_cast<WORD>(style & 0xFF)));
}
