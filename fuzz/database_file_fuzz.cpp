// The engine over any database file: byte 0 says whether the pages are
// sealed again first (bit 0: each page of a file that keeps checksums gets
// the checksum of its changed bytes, so the change reaches the reading of
// the records and their values rather than stopping at the first checksum);
// the rest is the database file. It is opened as the program opens one (the
// index file rebuilt when it does not fit), every record is read and each
// value shown plain and for display, the records are counted and positions
// gone to. Every call must answer one of the engine's statuses, and a value
// must never show without its record.

#include "fuzz/fuzz_support.h"
#include "platform/dbeng/checksum_vfs.h"
#include "platform/win/kernel.h"
#include "tools/common/probe_session.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string gFolder;

WORD AnswerYes(WORD, WORD) {
    return 0;
}

void Reseal(std::vector<unsigned char>& file) {
    if (file.size() < 100)
        return;
    const dbeng::FileHeaderShape shape = dbeng::ReadHeaderShape(file.data());
    if (!shape.pageSize || shape.reserved != dbeng::kPageChecksumBytes)
        return;
    for (std::size_t at = 0, n = 1; at + shape.pageSize <= file.size(); at += shape.pageSize, ++n) {
        unsigned char* page = file.data() + at;
        std::uint64_t sum =
            dbeng::PageChecksum(page, shape.pageSize, static_cast<std::uint32_t>(n));
        for (int i = 0; i < 8; ++i, sum >>= 8)
            page[shape.pageSize - 8 + i] = static_cast<unsigned char>(sum);
    }
}

// A status of the engine: 0, or of the front end's or the engine's range.
bool IsStatus(WORD status) {
    return status == 0 || (status >= 0x7000 && status <= 0x7FFF);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gFolder = fuzz::RunFolder("database");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    std::vector<unsigned char> file(data + 1, data + size);
    if (data[0] & 1)
        Reseal(file);
    const std::string name = gFolder + "/fuzz.zdb";
    std::remove((gFolder + "/fuzz.zdx").c_str());
    std::remove((name + "-journal").c_str());
    FILE* out = std::fopen(name.c_str(), "wb");
    fuzz::Check(out != nullptr);
    fuzz::Check(std::fwrite(file.data(), 1, file.size(), out) == file.size());
    std::fclose(out);

    probe::cProbeSession session;
    DBCALLBACKS callbacks{};
    callbacks.recoverWarning = AnswerYes;
    fuzz::Check(session.Start(name, callbacks) == 0);
    WORD mode = 0;
    BYTE argument = 0, security = 0;
    WORD status = DbOpenDatabase(session.n(), 1, &mode, &argument, &security);
    fuzz::Check(IsStatus(status));
    if (status)
        return 0;
    WORD count = 0;
    status = DbGetFieldCount(session.n(), &count);
    fuzz::Check(IsStatus(status));
    std::vector<WORD> fields;
    for (WORD i = 0; i < count && !status; ++i) {
        WORD id = 0;
        status = DbGetFieldIdByIndex(session.n(), i, &id);
        fields.push_back(id);
    }
    // The rules entry reads of each field: its value list, required mark and
    // entry attributes.
    for (WORD id : fields) {
        HGLOBAL values = GlobalAlloc(GMEM_MOVEABLE, 16);
        WORD offered = 0;
        fuzz::Check(
            IsStatus(DbRecordOp1101(session.n(), id, &offered,
                                    static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(values)))));
        GlobalFree(values);
        BYTE required = 0, skipped = 0, protect = 0;
        fuzz::Check(IsStatus(DbOp1140(session.n(), id, &required)));
        fuzz::Check(IsStatus(DbGetFieldEntryAttributes(session.n(), id, &skipped, &protect)));
    }
    WORD set = 0;
    if (!status)
        status = DbOpenAllRecords(session.n(), &set);
    fuzz::Check(IsStatus(status));
    for (int n = 0; !status && n < 10000; ++n) {
        WORD record = 0;
        status = DbNextRecord(session.n(), set, &record);
        fuzz::Check(IsStatus(status));
        if (status)
            break;
        for (WORD id : fields) {
            char text[512];
            fuzz::Check(
                IsStatus(DbGetFieldDisplayText(session.n(), record, id, text, sizeof text)));
            fuzz::Check(IsStatus(DbGetFieldText(session.n(), record, id, text, sizeof text)));
        }
        DbFreeHandle(session.n(), record);
    }
    // The count (the one a close kept, when the file says it holds) and
    // positions within it and past it.
    DWORD records = 0;
    if (status == DBERR_NORECORD) // the walk came to the end
        status = 0;
    if (!status && set) {
        status = DbGetRecordCount(session.n(), set, &records);
        fuzz::Check(IsStatus(status));
    }
    for (const LONG position : {LONG{0}, static_cast<LONG>(records / 2),
                                static_cast<LONG>(records) - 1, static_cast<LONG>(records)}) {
        if (status)
            break;
        WORD record = 0;
        const WORD gone = DbGotoRecord(session.n(), set, position, &record);
        fuzz::Check(IsStatus(gone));
        if (gone == 0)
            DbFreeHandle(session.n(), record);
    }
    if (set)
        DbCloseRecordSet(session.n(), set);
    return 0;
}
