#pragma once
// cProfileFile: the class library's access to an INI file, through the
// kernel's profile calls: a named file (a bare name lives in the Windows
// directory, the user's configuration directory here) or, with no file
// set, the Windows profile (win.ini). Sections and keys are found without
// regard to letter case. Texts are code page 1252.

#include "platform/ostrel/object.h"
#include "platform/ostrel/string.h"

#include "platform/win/wintypes.h"

#include <vector>

class cProfileFile : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    // The Windows profile.
    cProfileFile() = default;
    explicit cProfileFile(const cString& fileName);
    ~cProfileFile() override;

    // Sets the file the operations use; an empty name means the Windows
    // profile.
    void SetFile(const cString& fileName);
    const cString& GetFile() const { return mFile; }
    bool IsWindowsProfile() const { return mFile.IsEmpty(); }

    // The value of the key into `value`; answers false, leaving `value`
    // unchanged, when the file, the section or the key is not there. A key
    // that is there with an empty value answers true and an empty text.
    // Values of any length are read whole.
    bool GetString(const cString& section, const cString& key, cString& value) const;
    // The leading integer of the key's value (cString::GetLong), or
    // `defaultValue` when the key is not there.
    LONG GetLong(const cString& section, const cString& key, LONG defaultValue) const;
    // The key names of the section, in file order (none when it is missing).
    std::vector<cString> GetKeyNames(const cString& section) const;

    // Writes the key, replacing the file as a whole so that it is never left
    // half-written. A text that cannot be stored (a line break in it, "=" or
    // a line break in the key, "]" in the section) or a file that cannot be
    // written throws cFileException (code 2) and changes nothing.
    void WriteString(const cString& section, const cString& key, const cString& value);
    void WriteLong(const cString& section, const cString& key, LONG value);
    // Removes the key; nothing happens when it is not there. A failure to
    // write the file throws cFileException (code 2).
    void DeleteKey(const cString& section, const cString& key);

private:
    bool HasKey(const cString& section, const cString& key) const;
    int Read(LPCSTR section, LPCSTR key, char* buffer, int size) const;
    void Write(LPCSTR section, LPCSTR key, LPCSTR value, const char* what);

    cString mFile;
};
