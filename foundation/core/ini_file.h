#pragma once
// cIniFile: the program's own INI file, named after the program file and kept
// in the Windows directory (the user's configuration directory here). The
// preferences, the recently used files and the default label type live in
// its one section, "Zevra".

#include "platform/ostrel/profile_file.h"
#include "platform/ostrel/string.h"

#include "platform/win/wintypes.h"

inline constexpr const char* kIniSection = "Zevra";

class cIniFile : public cProfileFile {
    OSTREL_DECLARE_CLASS()
public:
    // The INI file of the module: its file name without directory and
    // extension, followed by ".ini" (the program "zvwin" gives "zvwin.ini").
    // A null module is the running program.
    explicit cIniFile(HINSTANCE module = nullptr);
    // The INI file named after the given program file name.
    explicit cIniFile(const cString& moduleFileName);
    ~cIniFile() override;

    // The INI file name for a program file name ("/opt/z/OTHER.EXE" gives
    // "OTHER.ini"); a bare name, so the file lives in the Windows directory.
    static cString NameFor(const cString& moduleFileName);

    // The INI file's full path: the Windows directory, "/" unless it already
    // ends with one, and the file name.
    cString GetFullPath() const;
    // Whether the INI file exists.
    bool Exists() const;
};
