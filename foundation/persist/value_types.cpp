/*
 * Writes points, rectangles and strings to an object stream and reads them back, and registers a
 * factory under the class ID of each of these and of the metafile and bitmap classes. Each Write
 * here puts a version byte of 1 first and the matching Read steps over it, so both must keep the
 * same field order. A string also carries a flag that tells empty text from no text.
 */
#include "foundation/persist/value_types.h"

#include "foundation/persist/object_stream.h"

#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/stream_exception.h"

#include <string>

void ValueTypesStartup() {
    // The initialiser of a local static runs once, even with several threads calling. If a
    // registration throws, the static stays uninitialised and the next call runs the lambda again.
    static const bool registered = [] {
        RegisterClassFactory(kClassIdPersistentPoint, &MakeForReading<cPersistentPoint>);
        RegisterClassFactory(kClassIdPersistentRect, &MakeForReading<cPersistentRect>);
        RegisterClassFactory(kClassIdPersistentString, &MakeForReading<cPersistentString>);
        RegisterClassFactory(kClassIdPersistentMetafile, &MakeForReading<cPersistentMetafile>);
        RegisterClassFactory(kClassIdPersistentBitmap, &MakeForReading<cPersistentBitmap>);
        return true;
    }();
    (void)registered;
}

// ---- point and rectangle ----------------------------------------------------------

cPersistentPoint::~cPersistentPoint() = default;

void cPersistentPoint::Write(cObjectStream& stream) const {
    stream.WriteByte(1);
    stream.WriteLong(x);
    stream.WriteLong(y);
}

void cPersistentPoint::Read(cObjectStream& stream) {
    stream.ReadByte(); // the version
    x = stream.ReadLong();
    y = stream.ReadLong();
}

void WriteRectFields(cObjectStream& stream, const cRect& rect) {
    stream.WriteLong(rect.left);
    stream.WriteLong(rect.top);
    stream.WriteLong(rect.right);
    stream.WriteLong(rect.bottom);
}

// Each field is read in its own statement because the order of the reads must match
// WriteRectFields.
cRect ReadRectFields(cObjectStream& stream) {
    cRect rect;
    rect.left = stream.ReadLong();
    rect.top = stream.ReadLong();
    rect.right = stream.ReadLong();
    rect.bottom = stream.ReadLong();
    return rect;
}

cPersistentRect::~cPersistentRect() = default;

void cPersistentRect::Write(cObjectStream& stream) const {
    stream.WriteByte(1);
    WriteRectFields(stream, *this);
}

void cPersistentRect::Read(cObjectStream& stream) {
    stream.ReadByte(); // the version
    static_cast<cRect&>(*this) = ReadRectFields(stream);
}

// ---- string -------------------------------------------------------------------

cPersistentString::cPersistentString(const cResourceModule& module, UINT id) : mHasText(true) {
    module.LoadString(id, *this);
}

cPersistentString::cPersistentString(const cResourceModule& module, int group, int index)
    : mHasText(true) {
    module.LoadGroupString(group, index, *this);
}

cPersistentString::~cPersistentString() = default;

// A plain cString has no flag to copy, so the result counts as having text even when `other` is
// empty.
void cPersistentString::Assign(const cString& other) {
    cString::Assign(other.View());
    mHasText = true;
}

void cPersistentString::Append(const cString& other) {
    cString::Append(other.View());
    mHasText = true;
}

// Null gives empty characters and a false flag; "" gives empty characters and a true one. The null
// test comes first because a string_view cannot be built from a null pointer.
void cPersistentString::AssignText(const char* text) {
    cString::Assign(text ? std::string_view(text) : std::string_view());
    mHasText = text != nullptr || !IsEmpty();
}

void cPersistentString::Write(cObjectStream& stream) const {
    // Tested before the first byte goes out, so a refused text leaves no partial record. Without
    // it the cast below would store a length of 65,536 as 0.
    if (Length() > kMaxLength)
        throw cStreamException(cStreamException::Cause::TooLarge,
                               "a text of " + std::to_string(Length()) +
                                   " characters is longer than a stored string holds (65,535)");
    stream.WriteByte(1);
    stream.WriteWord(static_cast<WORD>(Length()));
    // A zero length is followed by a second word, 0 for empty text and 1 for no text. Read fetches
    // that word in the same case, which keeps the stream in step for the next object.
    if (IsEmpty())
        stream.WriteWord(HasText() ? 0 : 1);
    else
        stream.WriteBytes(Buffer(), static_cast<DWORD>(Length()));
}

void cPersistentString::Read(cObjectStream& stream) {
    stream.ReadByte(); // the version
    const WORD length = stream.ReadWord();
    if (length == 0) {
        if (stream.ReadWord() == 0) {
            cString::Assign(std::string_view());
            mHasText = true;
        }
        return;
    }
    stream.Need(length, "a string");
    // Read into a scratch text first, so that a failure leaves the string as it was.
    cString text;
    stream.ReadBytes(text.Allocate(length), length, "a string");
    static_cast<cString&>(*this) = std::move(text);
    mHasText = true;
}
