#pragma once
// cFilePath: a file or directory name, split into its parts by the file
// support library's parser (OSTPARSEFILENAME), so the class library and the
// file support read names by one rule. A name holding "/" is a path of this
// platform (any length, blanks and case kept); any other name is read in the
// DOS form ("C:\DIR\FILE.TXT", eight-character names).
//
// Parts: drive ("C:", "\\SERVER\", "" for this platform's paths), directory
// (with its trailing separator), file name, name (the file name up to and
// including the dot before the extension) and extension (without the dot).

#include "platform/ostrel/object.h"
#include "platform/ostrel/string.h"

#include "platform/win/wintypes.h"

class cFilePath : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    cFilePath() = default;
    // Parses the text; a name the parser refuses throws cFileException with
    // its code (15 misplaced colon or doubled backslash, 16 a DOS-form name
    // longer than eight characters, ...), and the path is left empty.
    explicit cFilePath(const cString& text);
    ~cFilePath() override;

    void Set(const cString& text);
    bool IsEmpty() const { return mFullPath.IsEmpty(); }

    const cString& GetFullPath() const { return mFullPath; }
    const cString& GetDrive() const { return mDrive; }
    const cString& GetDirectory() const { return mDirectory; }
    const cString& GetFileName() const { return mFileName; }
    const cString& GetName() const { return mName; }
    // The name without the dot before the extension.
    cString GetBaseName() const;
    const cString& GetExtension() const { return mExtension; }
    bool HasExtension() const { return !mExtension.IsEmpty(); }
    // 0 without a drive, 1 for "A:" ..., -1 for a network server.
    SHORT GetDriveNumber() const { return mDriveNumber; }

    // The same drive, directory and base name with `extension` (a "." is
    // put before it unless the base name already ends in one).
    cFilePath WithExtension(const cString& extension) const;

    // Whether a file or a directory of this name exists (asked through the
    // file support library). A file that is there but may not be read
    // counts as existing.
    bool Exists() const;

    // Equal paths: the same text, the extension compared without regard to
    // case (the rest of a path keeps its case).
    bool IsEqual(const cObject& other) const override;
    std::uint32_t Hash() const override;

private:
    cString mFullPath;
    cString mDrive;
    cString mDirectory;
    cString mFileName;
    cString mName;
    cString mExtension;
    SHORT mDriveNumber = 0;
};
