#pragma once
// cPreferences: the program-wide user preferences, kept in the INI file's
// section "Zevra". When the INI file exists every value is read from it, a
// missing key falling back to the defaults record; when it does not, the
// defaults are taken and the file is written at once. The defaults come from
// the resource library's preference defaults record (type 100, id 40000),
// whose unit of length follows the system's measurement setting and whose
// default path is the program's own directory.
//
// The default password is never kept in the INI file: it lives in the
// credential store. A value that an older version left under the INI key
// DefaultPassword (each character complemented) is still read, and the key is
// removed at the next Write, which keeps the password in the store instead.
// Where no store runs, that password still serves this run, and the user is
// told once that it could not be kept.

#include "foundation/core/exc_object.h"

#include "platform/ostrel/file_path.h"
#include "platform/ostrel/string.h"

#include "platform/win/wintypes.h"

#include <cstddef>
#include <string_view>

class cIniFile;
class cResourceModule;

// The default font as the preferences keep it: face name, point size and
// style. Stand-in for the class library's font object, which does not exist
// yet; the INI form is "face,points,style".
struct cFontSpec {
    cString face;
    SHORT points = 0;
    WORD style = 0;

    friend bool operator==(const cFontSpec&, const cFontSpec&) = default;
};

// The preference defaults record, read field by field from its 620 bytes
// (texts end at their zero or at the end of their field; numbers are 16-bit
// little-endian).
struct cPreferencesDefaults {
    static constexpr std::size_t kSize = 620;

    cString networkID;           // offset 0, 32 bytes
    SHORT maximizeOnStartup = 0; // 32
    SHORT showStatusBar = 0;     // 34
    SHORT fieldSortOrder = 0;    // 36
    SHORT units = 0;             // 38
    SHORT assistant = 0;         // 40
    SHORT dosAccelerators = 0;   // 42
    cString defaultFont;         // 44, 256 bytes, "face,points,style"
    cString defaultPath;         // 300, 256 bytes
    cString defaultUserID;       // 556, 32 bytes
    cString defaultPassword;     // 588, 32 bytes, used unchanged

    // Reads the record; fewer than 620 bytes throw cResourceException
    // (Damaged).
    static cPreferencesDefaults Parse(std::string_view bytes);
};

class cPreferences : public cExcObject {
public:
    // Builds the preferences and reads them (Read when the INI file exists,
    // else ReadDefaults). `resources` holds the defaults record,
    // `homeDirectory` is the user's home folder, the default path (the file
    // dialogs start there, not among the program's own files). Both the
    // module and the INI file are borrowed and must outlive the object.
    cPreferences(const cResourceModule& resources, cIniFile& iniFile, const cString& homeDirectory);
    // The same, for the user running the program.
    cPreferences(const cResourceModule& resources, cIniFile& iniFile);
    cPreferences(const cPreferences&) = delete;
    cPreferences& operator=(const cPreferences&) = delete;
    // Does not write.
    ~cPreferences() override;

    // The defaults record with Units from the system's measurement setting
    // and DefaultPath the user's home folder.
    cPreferencesDefaults LoadDefaultsRecord() const;

    // Reads every value from the INI file, a missing key giving the default.
    void Read();
    // Takes every value from the defaults, then writes the file.
    void ReadDefaults();
    // Writes every value to the INI file (the password to the credential
    // store). A failure to write the INI file throws cFileException.
    void Write();

    void GetDefaultFont(cFontSpec& font) const { font = mDefaultFont; }
    void SetDefaultFont(const cFontSpec& font) { mDefaultFont = font; }
    // The directory held without its trailing "/" (the root stays "/").
    void GetDefaultPath(cFilePath& path) const { path = mDefaultPath; }
    void SetDefaultPath(const cFilePath& path);
    void GetDefaultUserID(cString& text) const { text = mDefaultUserID; }
    void SetDefaultUserID(const cString& text) { mDefaultUserID = text; }
    void GetDefaultPassword(cString& text) const { text = mDefaultPassword; }
    void SetDefaultPassword(const cString& text) { mDefaultPassword = text; }
    void GetNetworkID(cString& text) const { text = mNetworkID; }
    void SetNetworkID(const cString& text) { mNetworkID = text; }

    // The numeric preferences, read and set directly by the preference pages
    // and the application.
    SHORT mMaximizeOnStartup = 0;
    SHORT mShowStatusBar = 0;
    SHORT mFieldSortOrder = 0; // 0: field lists sorted; else definition order
    SHORT mAssistant = 0;
    SHORT mUnits = 0; // 0 inches, 1 centimetres
    SHORT mDosAccelerators = 0;

    // The INI and store names the preferences use (section "Zevra").
    static constexpr const char* kKeyNetworkID = "NetworkID";
    static constexpr const char* kKeyMaximizeOnStartup = "MaximizeOnStartup";
    static constexpr const char* kKeyShowStatusBar = "ShowStatusBar";
    static constexpr const char* kKeyFieldSortOrder = "FieldSortOrder";
    static constexpr const char* kKeyAssistant = "Assistant";
    static constexpr const char* kKeyDosAccelerators = "DOSAccelerators";
    static constexpr const char* kKeyUnits = "Units";
    static constexpr const char* kKeyDefaultFont = "DefaultFont";
    static constexpr const char* kKeyDefaultPath = "DefaultPath";
    static constexpr const char* kKeyDefaultUserID = "DefaultUserID";
    static constexpr const char* kKeyDefaultPassword = "DefaultPassword";

    // The legacy INI form of a password: every byte c becomes 255 - c (the
    // same operation turns it back).
    static cString Complement(const cString& text);
    // Parses "face,points,style"; a part that is missing or not a number
    // takes the part of `fallback`.
    static cFontSpec ParseFont(const cString& text, const cFontSpec& fallback);
    static cString FormatFont(const cFontSpec& font);

private:
    void SetPathFromText(const cString& text, const cString& fallback);
    void KeepPassword();

    const cResourceModule& mResources;
    cIniFile& mIniFile;
    cString mHomeDirectory;
    cString mNetworkID;
    cFontSpec mDefaultFont;
    cFilePath mDefaultPath;
    cString mDefaultUserID;
    cString mDefaultPassword;
    bool mToldPasswordNotKept = false;
};
