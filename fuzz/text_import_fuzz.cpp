// The delimited-text import's reader and record assembler over any bytes:
// the first byte chooses the format (bit 0: 101), the delimiter (bits 1 to 3),
// quotes (bit 4) and a small record buffer (bit 5, its size in bits 6 and 7);
// the rest is the file. Every record must fit its buffer and end with its zero,
// reading again from a record's saved position must give the same record, and
// the records read ahead from any record's end must be the records that follow
// it, each ending where the next one starts, and the same text written as
// UTF-16, which is read one character at a time without the quick rules,
// must give the same records.

#include "filters/txtin/record_assembler.h"
#include "filters/txtin/records_ahead.h"
#include "filters/txtin/text_reader.h"
#include "fuzz/fuzz_support.h"
#include "platform/win/codepage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t choice = data[0];
    txtin::ReadOptions options;
    options.format = (choice & 1) != 0 ? IE_FORMAT_TEXT_LF : IE_FORMAT_TEXT;
    options.delimiter = static_cast<WORD>(((choice >> 1) & 7) % 7); // 0 and 1 to 6
    options.quotes = (choice & 0x10) != 0;
    // A small buffer drives the too-long path; the interface's the rest.
    const std::size_t capacity =
        (choice & 0x20) != 0 ? 1 + (choice >> 6) * 7 : IE_RECORD_BUFFER_SIZE;

    // One file in memory for the run, its contents replaced each time; the
    // reader takes over a second descriptor of it.
    static const int file = memfd_create("text", MFD_CLOEXEC);
    fuzz::Check(file >= 0 && ftruncate(file, 0) == 0);
    fuzz::Check(pwrite(file, data + 1, size - 1, 0) == static_cast<ssize_t>(size - 1));
    txtin::cTextReader reader(dup(file));

    static std::vector<char> buffer;
    buffer.assign(capacity + 1, '\x7F');
    std::vector<std::pair<txtin::cTextReader::Offset, std::string>> records;
    std::vector<bool> plain; // an ordinary record, as a batch may hold it
    std::vector<std::pair<txtin::AssembleResult::Kind, int>> kinds;
    bool ended = false;
    for (int n = 0; n < 4096; ++n) {
        const txtin::cTextReader::Offset start = reader.Tell();
        const txtin::AssembleResult r =
            txtin::AssembleRecord(reader, options, buffer.data(), capacity);
        fuzz::Check(buffer[capacity] == '\x7F'); // nothing past the buffer
        const std::size_t length = strnlen(buffer.data(), capacity);
        fuzz::Check(length < capacity);
        if (r.kind == txtin::AssembleResult::Kind::End) {
            ended = true;
            break;
        }
        fuzz::Check(r.fields >= 1 && r.fields <= static_cast<int>(IE_MAX_FIELDS));
        fuzz::Check(r.sourceFields >= r.fields);
        if (r.kind == txtin::AssembleResult::Kind::Record)
            fuzz::Check(static_cast<int>(std::count(buffer.data(), buffer.data() + length, '\n')) ==
                        r.fields - 1);
        records.emplace_back(start, std::string(buffer.data(), length));
        plain.push_back(r.kind == txtin::AssembleResult::Kind::Record && !r.cut());
        kinds.emplace_back(r.kind, r.fields);
    }
    // The same characters as UTF-16, decoded and so read one at a time.
    if (reader.encoding() == txtin::SourceEncoding::Cp1252) {
        static const int wide = memfd_create("wide", MFD_CLOEXEC);
        std::string bytes = "\xFF\xFE";
        for (std::size_t i = 1; i < size; ++i) {
            const char16_t unit = win::Cp1252CharToUtf16(data[i]);
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        }
        fuzz::Check(wide >= 0 && ftruncate(wide, 0) == 0);
        fuzz::Check(pwrite(wide, bytes.data(), bytes.size(), 0) ==
                    static_cast<ssize_t>(bytes.size()));
        txtin::cTextReader decoded(dup(wide));
        fuzz::Check(decoded.encoding() == txtin::SourceEncoding::Utf16LE);
        for (std::size_t k = 0; k <= records.size(); ++k) {
            const txtin::AssembleResult r =
                txtin::AssembleRecord(decoded, options, buffer.data(), capacity);
            if (k == records.size()) {
                fuzz::Check(!ended || r.kind == txtin::AssembleResult::Kind::End);
                break;
            }
            fuzz::Check(r.kind == kinds[k].first && r.fields == kinds[k].second);
            fuzz::Check(records[k].second == buffer.data());
        }
    }
    // What a batch holds after each record: the records that follow, in order.
    static txtin::cRecordsAhead ahead;
    for (std::size_t i = 0; i < records.size(); i += 1 + i / 16) {
        reader.Seek(records[i].first);
        ahead.Fill(reader, options, capacity, static_cast<LONG>(i), 0);
        for (std::size_t k = i; k < records.size(); ++k) {
            const txtin::cRecordsAhead::Record* held =
                ahead.Next(static_cast<LONG>(k), 0, options, capacity);
            if (held == nullptr)
                break;
            fuzz::Check(plain[k]);
            fuzz::Check(records[k].second == std::string(ahead.Text(*held), held->length));
            if (k + 1 < records.size())
                fuzz::Check(held->next == records[k + 1].first);
            ahead.Passed(0);
        }
    }
    // Resuming at a saved position reads the same record again.
    for (std::size_t i = records.size(); i-- > 0;) {
        reader.Seek(records[i].first);
        txtin::AssembleRecord(reader, options, buffer.data(), capacity);
        fuzz::Check(records[i].second == buffer.data());
    }
    return 0;
}
