#pragma once
// cSheetWriter: the base of the five worksheet writers. The export run hands
// it each record's fields as typed cells, at (row, column) from (0, 0); the
// writer puts out the records of its kind back to back (16-bit opcode, 16-bit
// length, body, little-endian) into the target file, which is written beside
// the target and put in its place only when the whole file was written.

#include "filters/common/target_file.h"
#include "platform/win/wintypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace wksout {

// The class bits of a field that the writers look at.
inline constexpr WORD kClassNumber = 1;
inline constexpr WORD kClassMoney = 2;
inline constexpr WORD kClassDate = 4;
inline constexpr WORD kClassTime = 8;

// A record body built field by field, little-endian.
class cBody {
public:
    cBody& Byte(unsigned v) {
        mBytes += static_cast<char>(v & 0xFF);
        return *this;
    }
    cBody& Word(unsigned v) { return Byte(v).Byte(v >> 8); }
    cBody& Long(unsigned long v) { return Word(v & 0xFFFF).Word((v >> 16) & 0xFFFF); }
    cBody& Double(double v);
    cBody& Bytes(std::string_view b) {
        mBytes += b;
        return *this;
    }
    const std::string& bytes() const { return mBytes; }

private:
    std::string mBytes;
};

class cSheetWriter {
public:
    // `classes` holds the class word of each listed field.
    explicit cSheetWriter(std::vector<WORD> classes) : mClasses(std::move(classes)) {}
    virtual ~cSheetWriter() = default;
    cSheetWriter(const cSheetWriter&) = delete;
    cSheetWriter& operator=(const cSheetWriter&) = delete;

    // The most rows the kind holds.
    virtual DWORD MaxRows() const = 0;
    // The longest text a cell of the kind holds (0: no limit but the
    // record's).
    virtual std::size_t MaxText() const { return 0; }

    // Starts writing into `file` (created).
    void Attach(filters::cTargetFile& file) { mFile = &file; }
    // The head records, then the records that follow them (Lotus ranges and
    // formats).
    virtual void Begin(DWORD records, WORD fields) = 0;
    virtual void WriteLayout(DWORD, WORD) {}
    // One cell each, at (row, column); the column then moves on.
    virtual void WriteLabel(std::string_view text) = 0;
    virtual void WriteNumber(double value) = 0;
    // A serial day (1 is 1 January 1900).
    virtual void WriteDate(double serial) = 0;
    // A field that gives no cell.
    void Skip() { ++mColumn; }
    void EndRecord() {
        ++mRow;
        mColumn = 0;
    }
    virtual void End() = 0;
    // Writes what is still buffered; false when a write failed (now or
    // before).
    bool Flush();
    bool failed() const { return mFailed; }

protected:
    void Record(WORD opcode, const cBody& body);
    WORD FieldClass(WORD column) const {
        return column < mClasses.size() ? mClasses[column] : 0;
    }
    WORD fieldCount() const { return static_cast<WORD>(mClasses.size()); }

    WORD mColumn = 0;
    DWORD mRow = 0;

private:
    std::vector<WORD> mClasses;
    filters::cTargetFile* mFile = nullptr;
    std::string mPending;
    bool mFailed = false;
};

} // namespace wksout
