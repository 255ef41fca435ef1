/*
 * Splits a name into parts with OSTPARSEFILENAME and answers questions about it from those stored
 * parts. Set does all the parsing, and WithExtension goes back through it by building a new text.
 * Comparison and hashing both treat the full path as an exact head followed by an extension whose
 * case is ignored, so the two have to change together.
 */
#include "platform/ostrel/file_path.h"

#include "platform/ostrel/file_exception.h"

#include "libsupport/wkrfile/wkrfile.h"
#include "platform/gkr/char_class.h"
#include "platform/gkr/counted_text.h"

#include <string>
#include <vector>

OSTREL_DEFINE_CLASS(cFilePath, cObject)

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    gkr::StrLower(out.data(), out.size());
    return out;
}

} // namespace

cFilePath::cFilePath(const cString& text) {
    Set(text);
}

cFilePath::~cFilePath() = default;

// Clears the object before anything can throw, so a refused name leaves no parts of the previous
// path behind. An empty text simply stops there.
void cFilePath::Set(const cString& text) {
    *this = cFilePath();
    if (text.IsEmpty())
        return;
    if (text.Length() > gkr::kMaxCountedLength)
        throw cFileException(OST_INVALID_REQUEST, text.Str(), "path too long: " + text.Str());
    const WORD length = static_cast<WORD>(text.Length());
    // Every part is a piece of the text, so buffers of its length hold any part.
    std::vector<char> drive(length), directory(length), fileName(length), name(length),
        extension(length);
    // Each length goes in as the size of its buffer and comes back as the number of characters the
    // parser put there, which the assignments below rely on.
    WORD driveLength = length, directoryLength = length, fileNameLength = length,
         nameLength = length, extensionLength = length;
    SHORT driveNumber = 0;
    LONG value = 0;
    const WORD code =
        OSTPARSEFILENAME(text.Buffer(), length, drive.data(), &driveLength, directory.data(),
                         &directoryLength, fileName.data(), &fileNameLength, name.data(),
                         &nameLength, extension.data(), &extensionLength, &driveNumber, &value);
    if (code != OST_OK)
        throw cFileException(code, text.Str(),
                             "the name " + text.Str() + " cannot be used (code " +
                                 std::to_string(code) + ")");
    mFullPath = text;
    mDrive.Assign(std::string_view(drive.data(), driveLength));
    mDirectory.Assign(std::string_view(directory.data(), directoryLength));
    mFileName.Assign(std::string_view(fileName.data(), fileNameLength));
    mName.Assign(std::string_view(name.data(), nameLength));
    mExtension.Assign(std::string_view(extension.data(), extensionLength));
    mDriveNumber = driveNumber;
}

cString cFilePath::GetBaseName() const {
    // Only one dot is removed: "REPORT." becomes "REPORT", while a name without a final dot is
    // returned as it is.
    cString base = mName;
    if (!base.IsEmpty() && base[base.Length() - 1] == '.')
        base.SetLength(base.Length() - 1);
    return base;
}

// For "C:\DIR\REPORT.TXT" and "BAK" the pieces are "C:", "\DIR\", "REPORT", "." and "BAK". The
// joined text is parsed again, so this can throw cFileException just as Set does.
cFilePath cFilePath::WithExtension(const cString& extension) const {
    cString text = mDrive;
    text.Append(mDirectory.View());
    const cString base = GetBaseName();
    text.Append(base.View());
    if (base.IsEmpty() || base[base.Length() - 1] != '.')
        text.Append('.');
    text.Append(extension.View());
    return cFilePath(text);
}

bool cFilePath::Exists() const {
    if (mFullPath.IsEmpty())
        return false;
    if (OSTISPATH(mFullPath.Buffer(), static_cast<WORD>(mFullPath.Length())) == 1)
        return true;
    const auto counted = gkr::MakeCountedText(mFullPath.View());
    if (!counted)
        return false;
    OSTHANDLE handle = kOstNoHandle;
    const WORD code = OSTOPEN(&handle, counted->data(), 0, 0 /* read */, 0x40 /* deny none */,
                              OST_OPTION_FAIL_CRITICAL, 0);
    if (code == OST_OK) {
        OSTCLOSE(handle);
        return true;
    }
    // These refusals count as existing because something of that name stood in the way of the
    // open; other codes answer false.
    return code == OST_ACCESS_DENIED || code == OST_SHARING || code == OST_LOCK_VIOLATION;
}

bool cFilePath::IsEqual(const cObject& other) const {
    const cFilePath* path = ObjectCast<cFilePath>(&other);
    if (!path)
        return false;
    // Length of the path up to the extension, its dot included: "/a/b.TXT" and "/a/b.txt" both
    // leave "/a/b.", and the extensions are then compared apart.
    const std::size_t a = mFullPath.Length() - mExtension.Length();
    const std::size_t b = path->mFullPath.Length() - path->mExtension.Length();
    return mFullPath.View().substr(0, a) == path->mFullPath.View().substr(0, b) &&
           mExtension.CompareText(path->mExtension, 0) == 0;
}

std::uint32_t cFilePath::Hash() const {
    const std::size_t a = mFullPath.Length() - mExtension.Length();
    cString key(mFullPath.View().substr(0, a));
    // Lowering the extension keeps the rule that equal paths hash alike: "/a/b.TXT" and "/a/b.txt"
    // both hash as "/a/b.txt".
    key.Append(Lower(mExtension.View()));
    return key.Hash();
}
