#pragma once
// Reading whole files through TXTIN's reader and assembler, for the tests.

#include "filters/common/tests/import_support.h"
#include "filters/txtin/record_assembler.h"
#include "filters/txtin/text_reader.h"
#include "platform/win/kernel.h"

#include <string>
#include <vector>

namespace txtin::testing {

using filtertest::Record;
using filtertest::SplitRecord;

inline HFILE OpenForReading(const std::string& path) {
    OFSTRUCT of{};
    return OpenFile(path.c_str(), &of, OF_READ | OF_SHARE_DENY_WRITE);
}

// Every record of the file, read to its end (at most `limit` records, so that
// a reader that never ends fails instead of hanging).
inline std::vector<Record> ReadAll(const std::string& path, const ReadOptions& options,
                                   std::size_t limit = 1000000) {
    std::vector<Record> records;
    HFILE file = OpenForReading(path);
    if (file == HFILE_ERROR)
        return records;
    cTextReader reader(file);
    std::vector<char> buffer(IE_RECORD_BUFFER_SIZE);
    while (records.size() < limit) {
        const AssembleResult r = AssembleRecord(reader, options, buffer.data(), buffer.size());
        if (r.kind == AssembleResult::Kind::End)
            break;
        records.push_back(r.kind == AssembleResult::Kind::TooLong ? Record{"<too long>"}
                                                                  : SplitRecord(buffer.data()));
    }
    return records;
}

} // namespace txtin::testing
