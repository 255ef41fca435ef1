#pragma once
// A full check of a database's two files, for the developer's probe and the
// file utility: every page against its checksum and the file's size against
// its header, SQLite's own check of every page and index, and the engine's
// invariants (the format tag, the field dictionary and the records' columns,
// every value of its field's kind, the record count and stamp the index file
// keeps, the stored-item directory and its bodies). A database whose security
// tables lost their users outside the engine is noted.

#include <string>
#include <vector>

namespace dbeng {

struct FileFinding {
    enum class File { Database, Index } file;
    std::string what;
};

struct FileCheck {
    std::string indexFile; // the index file's name
    // What is wrong, in the order found; empty for sound files.
    std::vector<FileFinding> damage;
    // What is worth knowing but no damage (a file that keeps no checksums,
    // a change that did not finish rolled back before the check).
    std::vector<std::string> notes;
    // A change that did not finish waits in its journal to be rolled back,
    // which the checker may not do (it may not write the files): the files
    // were not checked, as they do not stand as the next open finds them.
    bool journalWaiting = false;
};

// Checks the database file `fileName` and its index file. A change whose
// writer ended before it finished is rolled back first, as the next open
// would, where the files may be written (else journalWaiting). Never throws
// for what it finds; a file that cannot be read at all is a finding.
FileCheck CheckDatabaseFiles(const std::string& fileName);

// The faults of one file's pages: its size against its header, every page
// against its checksum where the file keeps them (all but the lock-byte page
// of a file past 1 GiB, LockBytePage). `notes` learns of a file that keeps
// none.
std::vector<std::string> PageFaults(const std::string& path, std::vector<std::string>* notes);

} // namespace dbeng
