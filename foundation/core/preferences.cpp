/*
 * Loads the user's preferences at construction and writes them back on request. A fixed-layout
 * resource record supplies the defaults, with units and path replaced at run time; Read lays the
 * INI values over them, while ReadDefaults takes them whole and calls Write at once. The setters
 * change memory only, so a change lasts only if Write follows. The password takes its own route
 * through the credential store, and KeepPassword removes what is left under its INI key.
 */
#include "foundation/core/preferences.h"

#include "foundation/core/credential_store.h"
#include "foundation/core/ini_file.h"
#include "foundation/core/message_dialog.h"
#include "foundation/foundation_ids.h"
#include "foundation/units/length_units.h"

#include "platform/ostrel/file_exception.h"
#include "platform/ostrel/resource_exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/win/windows.h"

#include <string>
#include <vector>

namespace {

// A field without a zero byte is taken at its full size, so a 32-byte field can hold 32 characters
// with no terminator.
cString FieldText(std::string_view bytes, std::size_t offset, std::size_t size) {
    std::string_view field = bytes.substr(offset, size);
    const std::size_t zero = field.find('\0');
    return cString(zero == std::string_view::npos ? field : field.substr(0, zero));
}

// Low byte first: the bytes 0x2C 0x01 give 0x012C, which is 300, and 0xFF 0xFF give -1. Going
// through unsigned char keeps a byte of 0x80 or more from spreading its sign into the other half.
// The caller must know that offset + 1 is inside the record.
SHORT FieldNumber(std::string_view bytes, std::size_t offset) {
    const auto lo = static_cast<unsigned char>(bytes[offset]);
    const auto hi = static_cast<unsigned char>(bytes[offset + 1]);
    return static_cast<SHORT>(static_cast<WORD>(lo | (hi << 8)));
}

// The low 16 bits of an INI number, as the 16-bit fields hold them.
SHORT Low16(LONG value) {
    // Larger numbers wrap: 70000 becomes 4464 and 40000 becomes -25536.
    return static_cast<SHORT>(static_cast<WORD>(static_cast<DWORD>(value) & 0xFFFF));
}

// One trailing "/" goes, except from the root, which would become nothing.
cString WithoutTrailingSlash(const cString& text) {
    cString result = text;
    if (result.Length() > 1 && result.View().back() == '/')
        result.SetLength(result.Length() - 1);
    return result;
}

// Empty parts are kept and there is always at least one part: "Face,,1" gives "Face", "" and "1",
// and an empty text gives one empty part. The parts are views into the caller's text, which must
// outlive them.
std::vector<std::string_view> SplitAtCommas(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

} // namespace

cPreferencesDefaults cPreferencesDefaults::Parse(std::string_view bytes) {
    // One check covers every field below, since the last one ends at 588 + 32 = 620 and the field
    // readers do not check for themselves. Bytes beyond 620 are ignored.
    if (bytes.size() < kSize)
        throw cResourceException(cResourceException::Cause::Damaged,
                                 "the preference defaults record holds " +
                                     std::to_string(bytes.size()) + " bytes, not 620");
    cPreferencesDefaults d;
    d.networkID = FieldText(bytes, 0, 32);
    d.maximizeOnStartup = FieldNumber(bytes, 32);
    d.showStatusBar = FieldNumber(bytes, 34);
    d.fieldSortOrder = FieldNumber(bytes, 36);
    d.units = FieldNumber(bytes, 38);
    d.assistant = FieldNumber(bytes, 40);
    d.dosAccelerators = FieldNumber(bytes, 42);
    d.defaultFont = FieldText(bytes, 44, 256);
    d.defaultPath = FieldText(bytes, 300, 256);
    d.defaultUserID = FieldText(bytes, 556, 32);
    d.defaultPassword = FieldText(bytes, 588, 32);
    return d;
}

cPreferences::cPreferences(const cResourceModule& resources, cIniFile& iniFile,
                           const cString& homeDirectory)
    : mResources(resources), mIniFile(iniFile), mHomeDirectory(homeDirectory) {
    // Either branch fills all the preferences before the constructor returns. The second one also
    // writes, so a failed write leaves the constructor as an exception.
    if (mIniFile.Exists())
        Read();
    else
        ReadDefaults();
}

cPreferences::cPreferences(const cResourceModule& resources, cIniFile& iniFile)
    : cPreferences(resources, iniFile, cString(win::UserHomeDirectory())) {}

cPreferences::~cPreferences() = default;

cPreferencesDefaults cPreferences::LoadDefaultsRecord() const {
    cPreferencesDefaults d = cPreferencesDefaults::Parse(
        mResources.LoadCustom(MAKEINTRESOURCE(kPreferenceDefaultsType), kPreferenceDefaultsId));
    // The record's own units and path are overwritten, because both depend on the system and the
    // user.
    d.units = static_cast<SHORT>(SystemMeasurementUnit());
    d.defaultPath = mHomeDirectory;
    return d;
}

// Works byte by byte: 'A' (65) becomes 190, and 190 becomes 65 again.
cString cPreferences::Complement(const cString& text) {
    std::string bytes = text.Str();
    for (char& c : bytes)
        c = static_cast<char>(255 - static_cast<unsigned char>(c));
    return cString(bytes);
}

// Starts as a copy of the fallback and replaces only the parts that can be used: ",12" keeps the
// fallback's face and style and sets 12 points. Parts after the third are ignored.
cFontSpec cPreferences::ParseFont(const cString& text, const cFontSpec& fallback) {
    const std::vector<std::string_view> parts = SplitAtCommas(text.View());
    cFontSpec font = fallback;
    if (!parts.empty() && !parts[0].empty())
        font.face = cString(parts[0]);
    if (parts.size() > 1 && cString(parts[1]).IsValidNumber2())
        font.points = cString(parts[1]).GetInt();
    if (parts.size() > 2 && cString(parts[2]).IsValidNumber2())
        font.style = static_cast<WORD>(cString(parts[2]).GetInt());
    return font;
}

cString cPreferences::FormatFont(const cFontSpec& font) {
    cString text = font.face;
    text.Append(',');
    text.Append(std::to_string(font.points));
    text.Append(',');
    // Only the low 8 bits of the style are written, so a style of 0x0101 comes back as 1 at the
    // next Read.
    text.Append(std::to_string(font.style & 0xFF));
    return text;
}

void cPreferences::SetDefaultPath(const cFilePath& path) {
    // Unlike SetPathFromText, this catches nothing, so a path that Set refuses throws to the
    // caller.
    mDefaultPath.Set(WithoutTrailingSlash(path.GetFullPath()));
}

void cPreferences::SetPathFromText(const cString& text, const cString& fallback) {
    // Only the first Set is guarded. If the fallback is refused as well, that exception leaves the
    // handler and reaches the caller.
    try {
        mDefaultPath.Set(WithoutTrailingSlash(text));
    } catch (const cFileException&) {
        // A value the path parser refuses (a damaged or hand-edited file)
        // must not stop the program's start: the home folder serves.
        mDefaultPath.Set(WithoutTrailingSlash(fallback));
    }
}

void cPreferences::Read() {
    // Loaded even when the file has every key, because each lookup below needs its fallback at
    // hand. A damaged record therefore makes Read throw too.
    const cPreferencesDefaults d = LoadDefaultsRecord();
    const cString section(kIniSection);
    auto text = [&](const char* key, const cString& fallback) {
        cString value;
        return mIniFile.GetString(section, key, value) ? value : fallback;
    };
    auto number = [&](const char* key, SHORT fallback) {
        return Low16(mIniFile.GetLong(section, key, fallback));
    };

    mNetworkID = text(kKeyNetworkID, d.networkID);
    mMaximizeOnStartup = number(kKeyMaximizeOnStartup, d.maximizeOnStartup);
    mShowStatusBar = number(kKeyShowStatusBar, d.showStatusBar);
    mFieldSortOrder = number(kKeyFieldSortOrder, d.fieldSortOrder);
    mAssistant = number(kKeyAssistant, d.assistant);
    mDosAccelerators = number(kKeyDosAccelerators, d.dosAccelerators);
    mUnits = number(kKeyUnits, d.units);
    // Two layers of fallback: the record's font is parsed over an empty cFontSpec, and the INI
    // text over that result. An INI value of just "Face" thus keeps the record's points and style.
    mDefaultFont = ParseFont(text(kKeyDefaultFont, d.defaultFont), ParseFont(d.defaultFont, {}));
    SetPathFromText(text(kKeyDefaultPath, d.defaultPath), d.defaultPath);
    mDefaultUserID = text(kKeyDefaultUserID, d.defaultUserID);

    cString password;
    cString legacy;
    // The store is asked first, so a password kept there wins over one left under the INI key. The
    // INI value has to be complemented back, while the record's default is used as it stands. Read
    // moves nothing; that waits for the next Write.
    if (cCredentialStore::Lookup(mIniFile.GetFile(), section, kKeyDefaultPassword, password) ==
        cCredentialStore::Result::Ok)
        mDefaultPassword = password;
    else if (mIniFile.GetString(section, kKeyDefaultPassword, legacy))
        mDefaultPassword = Complement(legacy);
    else
        mDefaultPassword = d.defaultPassword;
}

void cPreferences::ReadDefaults() {
    const cPreferencesDefaults d = LoadDefaultsRecord();
    mNetworkID = d.networkID;
    mMaximizeOnStartup = d.maximizeOnStartup;
    mShowStatusBar = d.showStatusBar;
    mFieldSortOrder = d.fieldSortOrder;
    mAssistant = d.assistant;
    mDosAccelerators = d.dosAccelerators;
    mUnits = d.units;
    mDefaultFont = ParseFont(d.defaultFont, {});
    mDefaultUserID = d.defaultUserID;
    mDefaultPassword = d.defaultPassword;
    // The home folder is both text and fallback here, so a refused path has no other value to turn
    // to.
    SetPathFromText(d.defaultPath, d.defaultPath);
    Write();
}

// The values go out one by one, and an exception from one of them skips the rest, including the
// password at the end.
void cPreferences::Write() {
    const cString section(kIniSection);
    mIniFile.WriteString(section, kKeyNetworkID, mNetworkID);
    mIniFile.WriteLong(section, kKeyMaximizeOnStartup, mMaximizeOnStartup);
    mIniFile.WriteLong(section, kKeyShowStatusBar, mShowStatusBar);
    mIniFile.WriteLong(section, kKeyFieldSortOrder, mFieldSortOrder);
    mIniFile.WriteLong(section, kKeyAssistant, mAssistant);
    mIniFile.WriteLong(section, kKeyDosAccelerators, mDosAccelerators);
    mIniFile.WriteLong(section, kKeyUnits, mUnits);
    mIniFile.WriteString(section, kKeyDefaultFont, FormatFont(mDefaultFont));
    cString path = mDefaultPath.GetFullPath();
    // The file form ends with "/" although the member is held without it: "/home/u" is written as
    // "/home/u/", and Read strips it again. The root gets no second slash. The empty test must
    // come first, since back() needs at least one character.
    if (path.IsEmpty() || path.View().back() != '/')
        path.Append('/');
    mIniFile.WriteString(section, kKeyDefaultPath, path);
    mIniFile.WriteString(section, kKeyDefaultUserID, mDefaultUserID);
    KeepPassword();
}

// Works in two steps: the store is updated or cleared, then the INI key is dropped. The second
// step runs even when the store refused the password, which then lives only in this object.
void cPreferences::KeepPassword() {
    const cString section(kIniSection);
    const cString& file = mIniFile.GetFile();
    if (mDefaultPassword.IsEmpty()) {
        // Nothing to keep; a password kept earlier goes.
        cCredentialStore::Clear(file, section, kKeyDefaultPassword);
    } else if (cCredentialStore::Store(file, section, kKeyDefaultPassword, mDefaultPassword) !=
                   cCredentialStore::Result::Ok &&
               !mToldPasswordNotKept) {
        // The password still serves this run; the user learns that it will
        // not be offered next time.
        mToldPasswordNotKept = true;
        // The flag is already set, so a note that fails here is not tried again at a later Write,
        // though storing the password is.
        try {
            cWarningMessage box(nullptr,
                                mResources.LoadGroupString(kErrorMessageGroup, kMsgPasswordNotKept),
                                mResources.LoadString(kStrProgramCaption), MB_OK);
            box.Execute();
        } catch (const cException&) {
            // Without its text the note cannot be shown; the preferences are
            // written all the same.
        }
    }
    // Never in the INI file, in whatever form an older version left it.
    cString legacy;
    // The value read is not used; the lookup only tells whether there is a key to delete.
    if (mIniFile.GetString(section, kKeyDefaultPassword, legacy))
        mIniFile.DeleteKey(section, kKeyDefaultPassword);
}
