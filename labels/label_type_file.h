#pragma once
// cLabelTypeFile: the user's library of named label types, one file that all
// their databases share ($XDG_DATA_HOME/zevra/, named by string 1000/10).
// Little-endian throughout:
//   header, 8 bytes: 0x1A, "ZVML", 0, the 16-bit entry count;
//   each entry, 137 bytes, in the order of storing: the name (at most 32
//   bytes, its zero, zeros to 33 bytes), the 16-bit data length (102), the
//   102-byte label-type record (cLabelTypeInfo).
// A new file holds the catalogue the program ships (custom resource 310/100).
//
// Every public operation opens the file (reading and writing, locked against
// the user's other programs), does its work and closes it; a change reaches
// the file whole at the close (cDiskFile). Before anything is used the whole
// file is checked (CheckLabelTypeBytes); a damaged file makes every
// operation answer 0 and is never written. Operations answer 1 (or an entry
// number) for success and 0 for failure, with GetFailure saying why, naming
// the file; nothing is shown to the user here. Names compare exactly after
// their blanks at either end are trimmed.

#include "labels/label_type_info.h"

#include "platform/ostrel/disk_file.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class cResourceModule;

using cLabelEntryHead = std::array<BYTE, kLabelEntryHeadSize>;

class cLabelTypeFile : public cDiskFile {
public:
    // The file at `path`; `resources` gives the catalogue a new file holds.
    cLabelTypeFile(const cString& path, const cResourceModule& resources);
    ~cLabelTypeFile() override;

    // The user's label-type file: the user's data folder and string 1000/10.
    static cString UserFilePath(const cResourceModule& resources);

    // Opens (creating a missing file from the catalogue) and checks the
    // whole file; 1, or 0 with the file closed and nothing written.
    WORD Open(WORD mode) override;
    // Writes the header back when the count changed, then closes.
    WORD Close() override;
    // Writes the catalogue's bytes, checked as a file is; 0 when they are
    // missing or damaged.
    WORD Create() override;

    // On the open file: the 1-based number of the entry named `name`, the
    // file positioned at its head; 0 when absent.
    WORD FindEntry(const cString& name);
    // One head or record at the position; 1 only when all its bytes moved.
    WORD ReadHead(cLabelEntryHead& head);
    WORD WriteHead(const cLabelEntryHead& head);
    WORD ReadType(cLabelTypeInfo& type);
    WORD WriteType(const cLabelTypeInfo& type);
    WORD GetEntry(const cString& name, cLabelTypeInfo& type);
    // Removes the entry, the later ones moved up in order.
    WORD DeleteEntry(const cString& name);
    // Stores the record under the trimmed name after the counted entries
    // (bytes beyond them are cut); an entry of that
    // name is replaced (and so moves to the end) when `replace` is 1, else
    // the call answers 0 with nothing changed. An empty name and one over 32
    // bytes are refused.
    WORD PutEntry(const cString& name, const cLabelTypeInfo& type, WORD replace);

    // The operations on a closed file: each opens, works and closes.
    WORD GetType(const cString& name, cLabelTypeInfo& type);
    // Appends every name in file order; 0 (the list as it was) when the file
    // cannot be opened.
    WORD ListNames(std::vector<cString>& names);
    // Appends the names of the types that match `type` with its margins
    // (kMatchWithMargins).
    WORD ListMatching(std::vector<cString>& names, cLabelTypeInfo type);
    WORD DeleteType(const cString& name);
    WORD PutType(const cString& name, const cLabelTypeInfo& type, WORD replace);

    // 1 once Create ran for this object.
    WORD WasCreated() const { return mCreated; }
    // Whether the last Open found the file damaged.
    bool IsDamaged() const { return mDamaged; }
    WORD GetCount() const;

private:
    // Opens the file, runs `work` on it and closes it: work's answer, or 0
    // when the file cannot be opened or the close cannot write it.
    WORD Operate(const std::function<WORD()>& work);
    void SetCount(WORD count);

    const cResourceModule& mResources;
    WORD mCreated = 0;
    std::array<BYTE, kLabelFileHeaderSize> mHeader{};
    WORD mHeaderChanged = 0;
    bool mDamaged = false;
};

// Checks label-type file bytes before anything is used: the mark and the
// tag, that the counted entries lie inside the bytes, that every data length
// is 102, that every name ends within its 33 bytes and that every length is
// a finite number from 0 to 100 inches. Answers "" for sound bytes, else
// what is wrong (a phrase: "entry 3 has a data length of 101").
std::string CheckLabelTypeBytes(std::string_view bytes);

// The name held in an entry head, up to its zero.
cString LabelEntryName(const cLabelEntryHead& head);
