// The open's reading of the super-journals a writer ended mid-commit left
// beside a database (the journals each lists) and of the journals they list
// (the super-journal's name at a journal's end). The input's first two bytes
// give the length of the super-journal; the bytes after it are the journal of
// an index file being rebuilt, behind a byte whose bit 0 ends it with the
// super-journal's name as SQLite ends a journal of such a commit. In both the
// byte 0x01 stands for the run's folder and a slash, so that a list can name
// the database's own journals.
// The open must succeed on the sound database beside them, leave its record
// as it was, and remove the super-journal (none of the database's journals
// waits to be rolled back), and the journal and the half-made index file
// with it when that journal names it.

#include "fuzz/fuzz_support.h"
#include "tools/common/probe_session.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

std::string gFolder;
std::string gDatabase;

std::string WithFolder(const std::uint8_t* data, std::size_t size) {
    std::string out;
    for (std::size_t i = 0; i < size; ++i)
        if (data[i] == 0x01)
            out += gFolder + "/";
        else
            out += static_cast<char>(data[i]);
    return out;
}

std::string Big32(std::uint32_t v) {
    std::string b(4, '\0');
    for (int i = 3; i >= 0; --i, v >>= 8)
        b[static_cast<std::size_t>(i)] = static_cast<char>(v);
    return b;
}

// What SQLite writes at the end of a journal of a commit through the
// super-journal `super`: a page number, the name, its length, its checksum
// and the journal's magic.
std::string NamingEnd(const std::string& super) {
    std::uint32_t sum = 0;
    for (char c : super)
        sum += static_cast<std::uint32_t>(static_cast<signed char>(c));
    return Big32(1) + super + Big32(static_cast<std::uint32_t>(super.size())) + Big32(sum) +
           std::string("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
}

void Write(const std::string& path, const std::string& bytes) {
    FILE* out = std::fopen(path.c_str(), "wb");
    fuzz::Check(out != nullptr);
    fuzz::Check(std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size());
    std::fclose(out);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gFolder = fuzz::RunFolder("super_journal");
    gDatabase = gFolder + "/fuzz.zdb";
    probe::cProbeSession session;
    fuzz::Check(session.Start(gDatabase) == 0);
    fuzz::Check(DbCreateDatabase(session.n()) == 0);
    DBFIELDFORMAT format{};
    format.type = DBTYPE_TEXT;
    format.decimals = -1;
    format.indexed = 1;
    WORD field = 0, record = 0;
    fuzz::Check(DbGetFieldList(session.n(), "Name", &format, &field) == 0);
    fuzz::Check(DbCreateHandle(session.n(), &record, DBHANDLE_RECORD) == 0);
    fuzz::Check(DbPutFieldText(session.n(), record, field, "kept", 4) == 0);
    fuzz::Check(DbAddRecord(session.n(), record) == 0);
    DbFreeHandle(session.n(), record);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const std::size_t listed = std::min<std::size_t>(size - 2, (data[0] << 8) | data[1]);
    const std::string super = gDatabase + "-mj0FUZZ9AB";
    const std::string rebuilt = gFolder + "/fuzz.zdx.rebuild";
    Write(super, WithFolder(data + 2, listed));
    const std::uint8_t* journal = data + 2 + listed;
    const std::size_t journalSize = size - 2 - listed;
    const bool naming = journalSize > 0 && (journal[0] & 1);
    Write(rebuilt + "-journal",
          journalSize ? WithFolder(journal + 1, journalSize - 1) + (naming ? NamingEnd(super) : "")
                      : std::string());
    Write(rebuilt, "half made");

    {
        probe::cProbeSession session;
        fuzz::Check(session.Start(gDatabase) == 0);
        WORD mode = 0;
        BYTE argument = 0, security = 0;
        fuzz::Check(DbOpenDatabase(session.n(), 1, &mode, &argument, &security) == 0);
        WORD set = 0, record = 0;
        fuzz::Check(DbOpenAllRecords(session.n(), &set) == 0);
        fuzz::Check(DbNextRecord(session.n(), set, &record) == 0);
        char text[16] = {};
        fuzz::Check(DbGetFieldText(session.n(), record, 1, text, sizeof text) == 0);
        fuzz::Check(std::string(text) == "kept");
        fuzz::Check(DbNextRecord(session.n(), set, &record) == DBERR_NORECORD);
    }
    std::error_code ignored;
    fuzz::Check(!std::filesystem::exists(super, ignored));
    // The half-made index file goes with its journal, or stays with it.
    fuzz::Check(std::filesystem::exists(rebuilt, ignored) ==
                std::filesystem::exists(rebuilt + "-journal", ignored));
    std::filesystem::remove(rebuilt, ignored);
    std::filesystem::remove(rebuilt + "-journal", ignored);
    return 0;
}
