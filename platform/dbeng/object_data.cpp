// The stored forms of an object's texts and of a character screen.

#include "platform/dbeng/object_data.h"

namespace dbeng {

namespace {

// Reads field by field within the bytes given.
class Reader {
public:
    Reader(const unsigned char* bytes, std::size_t size) : mBytes(bytes), mSize(size) {}
    void need(std::size_t n, const char* what) const {
        // mAt stays at or below mSize, because each read passes here before it moves on; so the
        // subtraction cannot wrap, while a sum of mAt and n could.
        if (n > mSize - mAt)
            throw DamagedData(std::string("The stored object ends inside ") + what + " at byte " +
                              std::to_string(mAt) + ".");
    }
    unsigned byte(const char* what) {
        need(1, what);
        return mBytes[mAt++];
    }
    unsigned word(const char* what) {
        need(2, what);
        const unsigned value = GetLe16(mBytes + mAt);
        mAt += 2;
        return value;
    }
    std::string bytes(std::size_t n, const char* what) {
        need(n, what);
        std::string out(reinterpret_cast<const char*>(mBytes + mAt), n);
        mAt += n;
        return out;
    }
    std::size_t at() const { return mAt; }

private:
    const unsigned char* mBytes;
    std::size_t mSize;
    std::size_t mAt = 0;
};

} // namespace

// The entries come out in increasing field id because ObjectTexts is a map, and ReadObjectData
// insists on that order. Ids and lengths take 16 bits, and a text must keep to DB_MAXOBJECTTEXT to
// be read back. The text "AB" of field 3 for owner kind 1 gives 01, 01 00, 01 00, 03 00, 02 00, 41
// 42: 11 bytes.
std::string WriteObjectData(WORD ownerKind, const ObjectTexts& texts) {
    std::string out;
    out += static_cast<char>(kObjectDataVersion);
    PutLe16(out, ownerKind);
    // Counted ahead under the same test as the loop below, since the count stands before the
    // entries and must match them.
    std::size_t count = 0;
    for (const auto& [id, text] : texts)
        if (!text.empty())
            ++count;
    PutLe16(out, static_cast<unsigned>(count));
    for (const auto& [id, text] : texts) {
        if (text.empty())
            continue;
        PutLe16(out, id);
        PutLe16(out, static_cast<unsigned>(text.size()));
        out += text;
    }
    return out;
}

ObjectDataRead ReadObjectData(const unsigned char* bytes, std::size_t size, WORD ownerKind) {
    Reader in(bytes, size);
    const unsigned version = in.byte("the version");
    if (version != kObjectDataVersion)
        throw DamagedData("The stored object is of version " + std::to_string(version) +
                          ", which this engine does not read.");
    const unsigned owner = in.word("the owner kind");
    if (owner != ownerKind)
        throw DamagedData("The stored object belongs to objects of kind " + std::to_string(owner) +
                          ", not " + std::to_string(ownerKind) + ".");
    const unsigned count = in.word("the count");
    if (count > DB_MAXFIELDS)
        throw DamagedData("The stored object names " + std::to_string(count) +
                          " fields; a database has at most 250.");
    ObjectDataRead read;
    // Starting at 0 lets the one test below refuse a field id of 0 as well as a repeated or
    // falling one.
    unsigned previous = 0;
    for (unsigned i = 0; i < count; ++i) {
        const unsigned id = in.word("a field id");
        if (id <= previous)
            throw DamagedData("The stored object's field ids are not in increasing order.");
        previous = id;
        const unsigned length = in.word("a length");
        // A length of 0 is refused because WriteObjectData leaves empty texts out.
        if (length == 0 || length > DB_MAXOBJECTTEXT)
            throw DamagedData("A text of the stored object has " + std::to_string(length) +
                              " bytes.");
        read.texts[static_cast<WORD>(id)] = in.bytes(length, "a text");
    }
    // Bytes after the last text are no error; the caller learns here where they begin.
    read.used = in.at();
    return read;
}

std::size_t ScreenLength(const unsigned char* bytes, std::size_t size) {
    if (size < kScreenHeaderSize)
        throw DamagedData("The screen is shorter than its 26-byte header.");
    std::size_t at = kScreenHeaderSize;
    for (;;) {
        if (at >= size)
            throw DamagedData("The screen's entries end without the end byte.");
        const unsigned b0 = bytes[at];
        // Must come before the test of bit 0x80, which 0xFF also has; otherwise the end byte would
        // be taken for a text run.
        if (b0 == 0xFF)
            return at + 1;
        std::size_t length = 0;
        if (b0 & 0x80) {
            if (size - at < 3)
                throw DamagedData("A text run ends inside its three first bytes.");
            length = 3 + bytes[at + 2];
        } else if (b0 <= 0x0F) {
            if (size - at < 10)
                throw DamagedData("A label or field area ends inside its ten first bytes.");
            length = 10 + bytes[at + 9];
        } else {
            length = 18;
        }
        // Keeps `at` within `size`, so that size - at cannot wrap. An entry that stops exactly at
        // the end passes here and is refused on the next turn for want of an end byte.
        if (length > size - at)
            throw DamagedData("An entry of the screen runs past its end at byte " +
                              std::to_string(at) + ".");
        at += length;
    }
}

} // namespace dbeng
