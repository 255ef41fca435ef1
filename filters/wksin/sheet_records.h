#pragma once
// The record framing every worksheet kind shares: a 16-bit opcode, a 16-bit
// body length, the body, little-endian. The stream checks every length
// against the file before it reads, and reads fields only from bodies long
// enough for them; damage is reported by cSheetDamage, naming the record and
// its offset.

#include "filters/wksin/sheet_bytes.h"
#include "platform/win/wintypes.h"

#include <bit>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace wksin {

// A file that breaks the framing or holds a record too short for its fields.
class cSheetDamage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SheetRecord {
    WORD opcode = 0;
    DWORD offset = 0; // of the record's header
    std::span<const BYTE> body;

    std::size_t size() const { return body.size(); }
    WORD Get16(std::size_t at) const {
        return static_cast<WORD>(body[at] | (static_cast<WORD>(body[at + 1]) << 8));
    }
    DWORD Get32(std::size_t at) const {
        return static_cast<DWORD>(Get16(at)) | (static_cast<DWORD>(Get16(at + 2)) << 16);
    }
    double GetDouble(std::size_t at) const {
        std::uint64_t bits = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&bits, body.data() + at, sizeof bits);
        } else {
            for (int i = 7; i >= 0; --i)
                bits = (bits << 8) | body[at + static_cast<std::size_t>(i)];
        }
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // Throws cSheetDamage unless the body holds at least `count` bytes.
    // `what` names the record in the message ("LABEL").
    void Need(std::size_t count, const char* what) const;
};

// A kind of record whose fields a reader reads: its opcode, the least body
// its fields need and its name in messages ("LABEL").
struct RecordShape {
    WORD opcode;
    std::size_t need;
    const char* name;
};

// The shape of the record's opcode among `shapes`, with the record's body
// checked against it (cSheetDamage when too short); null when the opcode has
// none there. Every record of a sheet is looked up, most of them cells.
inline const RecordShape* CheckedShape(const SheetRecord& record,
                                       std::span<const RecordShape> shapes) {
    for (const RecordShape& shape : shapes) {
        if (shape.opcode == record.opcode) {
            if (record.size() < shape.need)
                record.Need(shape.need, shape.name);
            return &shape;
        }
    }
    return nullptr;
}

// "record 0x000F at offset 1,234" as the messages name a record.
std::string RecordName(WORD opcode, DWORD offset);

class cRecordStream {
public:
    explicit cRecordStream(cSheetBytes& bytes);

    // Reads the record at the stream's position and moves past it, whatever
    // of its body the caller then reads; the body stays valid until the next
    // read. False at the end of the file (a file without its end record ends
    // there). Throws cSheetDamage when the header is cut short or the length
    // runs past the end of the file.
    bool Next(SheetRecord& record) {
        // A record inside the file whose header and body lie in the bytes
        // last given is taken at once.
        if (mNext >= mViewStart && mNext <= mSize && mSize - mNext >= 4) {
            const std::size_t at = mNext - mViewStart;
            if (at <= mView.size() && mView.size() - at >= 4) {
                const BYTE* header = mView.data() + at;
                const std::size_t length = header[2] | (static_cast<std::size_t>(header[3]) << 8);
                if (mView.size() - at - 4 >= length && mSize - mNext - 4 >= length) {
                    record.opcode = static_cast<WORD>(header[0] | (header[1] << 8));
                    record.offset = mNext;
                    record.body = std::span<const BYTE>(header + 4, length);
                    mNext += 4 + static_cast<DWORD>(length);
                    return true;
                }
            }
        }
        return NextAgain(record);
    }
    // The position of the next record.
    DWORD Tell() const { return mNext; }
    void Seek(DWORD position) { mNext = position <= mSize ? position : mSize; }
    DWORD size() const { return mSize; }

private:
    // The `count` bytes at the position, from the bytes last given in one
    // piece (the record's own, mostly, and those of the records after it)
    // or given again from there.
    const BYTE* Held(std::size_t count) {
        if (mNext >= mViewStart && mNext - mViewStart <= mView.size() &&
            count <= mView.size() - (mNext - mViewStart))
            return mView.data() + (mNext - mViewStart);
        return ViewAgain(count);
    }
    const BYTE* ViewAgain(std::size_t count);
    // Next for a record not wholly in the bytes last given.
    bool NextAgain(SheetRecord& record);

    cSheetBytes& mBytes;
    DWORD mSize;
    DWORD mNext = 0;
    // What the bytes last gave in one piece, and where it starts.
    std::span<const BYTE> mView;
    DWORD mViewStart = 0;
};

} // namespace wksin
