// Stored objects and stored blocks on the real engine: their stream forms
// byte by byte, reading them back through the stored-item stream, and the
// keyed record store of the per-user settings block.

#include "engine/session/db_item_array.h"
#include "engine/session/db_item_data.h"
#include "engine/session/db_stored_object.h"
#include "engine_fixture.h"

#include "platform/ostrel/stream_exception.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using enginetest::EngineFixture;
using enginetest::ThrownStatus;

// Turns stored objects into bytes and back, so that tests can compare the exact stream form and
// what comes back from it. Written and ReadBack are two halves of a round trip, and each call
// makes its own item data on the shared session, so nothing but the bytes passes from one to the
// other. The record store tests build on the same set-up but work on a whole settings block: they
// lay one out by hand or store through the array, then read the engine's copy again through a new
// array.
class StoredObjectStreams : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        StoredObjectsStartup();
    }

    // The bytes `object` writes into a stored-item stream.
    std::string Written(const cPersistent& object) {
        cDbItemData data(mSession.get());
        cDbStoredItemStream stream(data, mSession.get());
        stream.WriteItem(object);
        return data.GetStream().Bytes();
    }

    // The object the bytes read back as, through the class registry.
    std::unique_ptr<cPersistent> ReadBack(const std::string& bytes, DWORD* left = nullptr) {
        cDbItemData data(mSession.get());
        data.GetStream().WriteBytes(bytes.data(), static_cast<DWORD>(bytes.size()));
        // The write leaves the position behind the last byte, so without this the read would start
        // at the end of the data.
        data.GetStream().SetPosition(0);
        cDbStoredItemStream stream(data, mSession.get());
        auto object = stream.ReadObject();
        // Counts the bytes the object did not take. When the read throws, this is not reached and
        // the caller's value stays as it was.
        if (left)
            *left = data.GetStream().GetLength() - data.GetStream().GetPosition();
        return object;
    }

    std::string Text(cDbHandle& object, WORD field) { return object.GetFieldText(field).Str(); }
};

std::string Hex(const std::string& bytes, std::size_t count) {
    std::string out;
    char two[4];
    for (std::size_t i = 0; i < count && i < bytes.size(); ++i) {
        // The cast keeps a byte from 0x80 up from being sign-extended: as a negative int, 0x80
        // would print as FFFFFF80 and be cut to "FFF" in this buffer.
        std::snprintf(two, sizeof two, "%02X", static_cast<unsigned char>(bytes[i]));
        out += two;
    }
    return out;
}

// Each case makes an object, compares the first bytes of its written form, reads the whole form
// back and checks the values. The settings' header has a bit for each flag that is 0, so three
// zero flags give 0x07 and three set flags 0x00. The search criteria's header is not inverted:
// flag A set gives 0x01.
TEST_F(StoredObjectStreams, TagAndHeaderBytesAndTheObjectReadBack) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<cDbStoredObject>(cDbSession*)> make;
        // Two hex digits for each byte: "0407" is tag 0x04 and header 0x07, while "03" is a tag
        // alone.
        const char* head; // tag and header byte
        std::function<void(cDbStoredObject&)> check;
    };
    // A local copy, because the make functions capture it by value and a lambda cannot capture a
    // member by its name.
    const WORD name = mName;
    const Case cases[] = {
        {"settings with every flag 0 write an inverted header 0x07",
         [](cDbSession* s) { return std::make_unique<cDbStoredKind4>(s); }, "0407",
         [](cDbStoredObject& o) {
             // The cast to a reference throws std::bad_cast if the bytes came back as another
             // class.
             auto& k = dynamic_cast<cDbStoredKind4&>(o);
             EXPECT_EQ(k.GetFlagA() + k.GetFlagB() + k.GetFlagC(), 0);
         }},
        {"settings with every flag set write 0x00",
         [](cDbSession* s) {
             auto k = std::make_unique<cDbStoredKind4>(s);
             k->SetFlags(1, 1, 1);
             return k;
         },
         "0400",
         [](cDbStoredObject& o) {
             auto& k = dynamic_cast<cDbStoredKind4&>(o);
             EXPECT_EQ(k.GetFlagA() + k.GetFlagB() + k.GetFlagC(), 3);
         }},
        {"the search criteria's flag A of 5 writes 0x01 and reads back as 1",
         [name](cDbSession* s) {
             auto r = std::make_unique<cDbRetrieveSpec>(s);
             // Any value other than 0 counts as set: one header bit cannot keep the 5, so 1 comes
             // back.
             r->SetFlags(5, 0);
             EXPECT_EQ(r->PutFieldText(name, "B*"), 0);
             return r;
         },
         "0101",
         [this](cDbStoredObject& o) {
             auto& r = dynamic_cast<cDbRetrieveSpec&>(o);
             EXPECT_EQ(r.GetFlagA(), 1);
             EXPECT_EQ(r.GetFlagB(), 0);
             EXPECT_EQ(Text(r, mName), "B*");
         }},
        {"a sort order has no header",
         [name](cDbSession* s) {
             auto r = std::make_unique<cDbSortSpec>(s);
             r->PutSortEntry(name, 2, false);
             return r;
         },
         "03",
         [this](cDbStoredObject& o) {
             auto& r = dynamic_cast<cDbSortSpec&>(o);
             EXPECT_EQ(r.GetSortLevel(mName), 2);
             EXPECT_EQ(r.GetSortAscending(mName), 0);
         }},
        {"export data", [](cDbSession* s) { return std::make_unique<cDbStoredKind17>(s); }, "11",
         nullptr},
        {"copy data keeps a number as its text",
         [name](cDbSession* s) {
             auto c = std::make_unique<cDbStoredKind19>(s);
             // Put as a number but checked as text after the round trip, which shows the form the
             // value is kept in.
             c->PutFieldNumber(name, 4711);
             return c;
         },
         "13", [this](cDbStoredObject& o) { EXPECT_EQ(Text(o, mName), "4711"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto object = c.make(mSession.get());
        const std::string bytes = Written(*object);
        const std::size_t head = std::strlen(c.head) / 2;
        // Something must follow the tag and header. For the export data, which has no check of its
        // own, this is the only look at the rest of the form.
        ASSERT_GT(bytes.size(), head);
        EXPECT_EQ(Hex(bytes, head), c.head);
        // A start value no correct read gives, so a count that was never set cannot pass for the
        // expected 1.
        DWORD left = 99;
        // One extra byte behind the object shows where reading stops: an object that takes a byte
        // too many leaves 0, one that takes a byte too few leaves 2.
        auto read = ReadBack(bytes + std::string(1, '\0'), &left);
        ASSERT_TRUE(read);
        EXPECT_EQ(left, 1u) << "the object takes exactly its own bytes";
        auto* stored = dynamic_cast<cDbStoredObject*>(read.get());
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->GetKind(), object->GetKind());
        EXPECT_NE(stored->GetHandle(), 0) << "read back with a handle of the session's";
        // The export data has no check, and calling an empty std::function would throw.
        if (c.check)
            c.check(*stored);
    }
}

TEST_F(StoredObjectStreams, ASortEntryWithoutValueIsLevelOneAscending) {
    cDbSortSpec sort(mSession.get());
    EXPECT_EQ(sort.GetSortLevel(mAmount), 1);
    EXPECT_EQ(sort.GetSortAscending(mAmount), 1);
    // No entry exists yet, so this call starts from the defaults. The direction set here must
    // survive the level set next.
    sort.SetSortAscending(mAmount, 0);
    sort.SetSortLevel(mAmount, 3);
    EXPECT_EQ(sort.GetSortLevel(mAmount), 3);
    EXPECT_EQ(sort.GetSortAscending(mAmount), 0) << "each setter keeps the other half";
    // A level whose low byte is 0 is kept whole, zero byte and all.
    sort.SetSortLevel(mAmount, 0x0100);
    EXPECT_EQ(sort.GetSortLevel(mAmount), 0x0100);
}

// Read looks at the tag before it takes anything. Here the stream holds a sort order, tag 0x03,
// and the reader is a search criteria object, tag 0x01, so both position and contents must stay
// unchanged.
TEST_F(StoredObjectStreams, AnotherClassesTagLeavesTheObjectAndTheStreamAlone) {
    cDbSortSpec sort(mSession.get());
    const std::string bytes = Written(sort);
    cDbItemData data(mSession.get());
    data.GetStream().WriteBytes(bytes.data(), static_cast<DWORD>(bytes.size()));
    data.GetStream().SetPosition(0);
    cDbStoredItemStream stream(data, mSession.get());
    cDbRetrieveSpec retrieve(mSession.get());
    // Gives the object contents of its own, so that a Read that cleared it before looking at the
    // tag would be noticed.
    ASSERT_EQ(retrieve.PutFieldText(mName, "kept"), 0);
    retrieve.Read(stream);
    EXPECT_EQ(data.GetStream().GetPosition(), 0u);
    EXPECT_EQ(Text(retrieve, mName), "kept");
}

TEST_F(StoredObjectStreams, DamagedDataIsRefusedAndNothingIsMadeOfIt) {
    struct Case {
        const char* name;
        // Built with an explicit length, since a zero byte inside would otherwise end the text
        // early. In the last case the count is 9, low byte first, with only "xy" behind it.
        std::string bytes;
    } cases[] = {
        {"no class has the tag", std::string("\x7E\x00", 2)},
        {"search criteria that end before their header", std::string("\x01", 1)},
        {"a sort order whose engine form is cut", std::string("\x03\x01\x00\x09", 4)},
        {"a stored block whose count reaches past the data", std::string("\x0C\x09\x00xy", 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ReadBack(c.bytes);
            // Does not end the test, so the remaining cases still run. An exception of a type not
            // caught below fails the test as well.
            ADD_FAILURE() << "read";
        } catch (const cStreamException&) {
        } catch (const cEngineError& e) {
            EXPECT_EQ(e.GetStatus(), DBERR_DAMAGEDOBJECT);
        }
    }
}

TEST_F(StoredObjectStreams, StoredBlocksWriteNothingWhenEmptyAndCountTheirBytes) {
    cDbStoredBlock empty;
    EXPECT_EQ(Written(empty), "");
    cDbStoredBlock three;
    three.SetBytes("abc");
    // Tag 0x0C, the count 3 as two bytes with the low one first, then the contents. The literal is
    // split because a, b and c are hex digits and would be taken into the \x00 escape.
    EXPECT_EQ(Written(three), std::string("\x0C\x03\x00"
                                          "abc",
                                          6));

    // Read where no block follows: nothing taken.
    cDbItemData data(mSession.get());
    // 0x03 is the tag of a sort order, so the block must leave it for another reader.
    data.GetStream().WriteBytes("\x03", 1);
    data.GetStream().SetPosition(0);
    cDbStoredItemStream stream(data, mSession.get());
    cDbStoredBlock block;
    block.Read(stream);
    EXPECT_EQ(block.GetLength(), 0u);
    EXPECT_EQ(data.GetStream().GetPosition(), 0u);

    auto back = ReadBack(Written(three));
    ASSERT_TRUE(back);
    EXPECT_EQ(dynamic_cast<cDbStoredBlock&>(*back).Bytes(), "abc");

    // Its count is 16 bits: 65,535 bytes and more are refused, never cut.
    cDbStoredBlock large;
    large.SetBytes(std::string(65534, 'x'));
    // The largest block allowed, plus one byte of tag and two of count.
    EXPECT_EQ(Written(large).size(), 65534u + 3);
    EXPECT_THROW(large.SetBytes(std::string(65535, 'x')), cStreamException);
    EXPECT_EQ(large.GetLength(), 65534u) << "a refused block keeps its bytes";
    // Appending through the stream goes around the check in SetBytes. The block grows to 65,535
    // bytes, and the refusal has to come when it is written.
    large.GetStream().SetPosition(large.GetLength());
    large.GetStream().WriteBytes("y", 1);
    EXPECT_THROW(Written(large), cStreamException);
}

// ---- the keyed record store ------------------------------------------------------------

class RecordStore : public StoredObjectStreams {
protected:
    // Lays out a record: stamp in bytes 0 and 1, zero-terminated key from byte 2, and a mark at
    // byte 40 that tells one version from another. The stamp stays 0 because the store sets it.
    // Keys must be shorter than 38 characters, or the mark would overwrite part of them or their
    // closing zero.
    static std::vector<BYTE> Record(const char* key, BYTE mark) {
        std::vector<BYTE> r(kRecordStoreRecordSize, 0);
        std::memcpy(r.data() + 2, key, std::strlen(key));
        r[40] = mark;
        return r;
    }
    static WORD At16(const std::vector<BYTE>& b, std::size_t at) {
        return static_cast<WORD>(b[at] | (b[at + 1] << 8));
    }
    // The settings block as the engine keeps it now.
    std::vector<BYTE> Stored() {
        // A new array loads the block afresh, so the result does not depend on what the array
        // under test holds in memory.
        cDbItemArray array(mSession.get(), kBlockSettings);
        array.LoadBlock(0);
        DWORD size = 0;
        const auto* data = static_cast<const BYTE*>(array.LockData(&size));
        // Copied while the data is locked, as the pointer must not be used after the unlock.
        std::vector<BYTE> bytes(data, data + size);
        array.UnlockData();
        return bytes;
    }
    // Stores a block of `count` records with keys "k0", "k1", ... and the
    // given counter and stamps (stamp i for record i).
    void StoreBlock(WORD counter, WORD count, const std::function<WORD(WORD)>& stamp) {
        cDbItemArray array(mSession.get(), kBlockSettings);
        array.LoadBlock(1);
        // Worked out in 32 bits, then narrowed for Resize: 959 records give 16 + 959 * 64 =
        // 61,392. The count must not pass 1,023, as 1,024 records need 65,552 bytes, more than 16
        // bits hold.
        const DWORD size = kRecordStoreHeader + DWORD{count} * kRecordStoreRecordSize;
        array.Resize(static_cast<WORD>(size));
        auto* data = static_cast<BYTE*>(array.LockData(nullptr));
        // Clears the bytes not set below, among them the high byte of the record size and the
        // closing part of each record.
        std::memset(data, 0, size);
        data[0] = static_cast<BYTE>(counter);
        data[1] = static_cast<BYTE>(counter >> 8);
        data[2] = static_cast<BYTE>(count);
        data[3] = static_cast<BYTE>(count >> 8);
        data[4] = kRecordStoreRecordSize;
        for (WORD i = 0; i < count; ++i) {
            BYTE* r = data + kRecordStoreHeader + DWORD{i} * kRecordStoreRecordSize;
            r[0] = static_cast<BYTE>(stamp(i));
            r[1] = static_cast<BYTE>(stamp(i) >> 8);
            std::snprintf(reinterpret_cast<char*>(r + 2), 10, "k%u", static_cast<unsigned>(i));
        }
        array.UnlockData();
        array.SaveBlock();
    }
};

TEST_F(RecordStore, FetchAndStoreByKey) {
    cDbItemArray array(mSession.get(), kBlockSettings);
    // A key not stored: a zeroed record with the key, never an error.
    std::vector<BYTE> fetched = array.FetchRecord("Ann", 1);
    ASSERT_EQ(fetched.size(), kRecordStoreRecordSize);
    EXPECT_STREQ(reinterpret_cast<const char*>(fetched.data() + 2), "Ann");
    // Bytes add up as int, so a sum of 0 means that both are 0.
    EXPECT_EQ(fetched[0] + fetched[40], 0);

    // The first store writes the header and the record: 80 bytes.
    auto ann = Record("Ann", 1);
    array.StoreRecord(ann.data(), ann.size());
    EXPECT_EQ(array.DataSize(), 80u);
    std::vector<BYTE> block = Stored();
    ASSERT_GE(block.size(), 80u);
    EXPECT_EQ(At16(block, 0), 2) << "use counter";
    EXPECT_EQ(At16(block, 2), 1) << "count";
    EXPECT_EQ(At16(block, 4), kRecordStoreRecordSize);
    EXPECT_EQ(At16(block, 16), 2) << "the record's stamp";

    // The same key in other letter case replaces it in place.
    auto again = Record("ANN", 7);
    cDbItemArray second(mSession.get(), kBlockSettings);
    // A second array finds the record under "ann", and the store then brings the key as "ANN". The
    // count of 1 below shows that no second record was made.
    second.FetchRecord("ann", 1);
    second.StoreRecord(again.data(), again.size());
    block = Stored();
    EXPECT_EQ(At16(block, 2), 1);
    EXPECT_EQ(second.FetchRecord("aNn", 0)[40], 7);

    // A key the record cannot hold with its stamp and zero is refused.
    const std::string longKey(kRecordStoreRecordSize - 2, 'x');
    EXPECT_EQ(ThrownStatus([&] { second.FetchRecord(longKey.c_str(), 0); }), DBERR_BADARGUMENT);
    std::vector<BYTE> unterminated(kRecordStoreRecordSize, 'x');
    EXPECT_EQ(ThrownStatus([&] { second.StoreRecord(unterminated.data(), unterminated.size()); }),
              DBERR_BADARGUMENT);
    EXPECT_EQ(At16(Stored(), 2), 1) << "nothing stored";
}

TEST_F(RecordStore, ANewKeyPastTheLimitDropsSlotZero) {
    // 959 records fill 61,392 bytes: one more would pass 61,440.
    const WORD full = (kRecordStoreLimit - kRecordStoreHeader) / kRecordStoreRecordSize;
    // All stamps are equal, so no record stands out by its stamp.
    StoreBlock(10, full, [](WORD) { return WORD{5}; });
    cDbItemArray array(mSession.get(), kBlockSettings);
    array.FetchRecord("new", 1);
    const DWORD before = array.DataSize();
    auto record = Record("new", 9);
    array.StoreRecord(record.data(), record.size());
    EXPECT_EQ(array.DataSize(), before) << "the block does not grow";
    const std::vector<BYTE> block = Stored();
    EXPECT_EQ(At16(block, 2), full) << "the count stays";
    const auto key = [&](WORD slot) {
        return std::string(reinterpret_cast<const char*>(block.data() + kRecordStoreHeader +
                                                         slot * kRecordStoreRecordSize + 2));
    };
    // Slots are not kept in order of storing: "k958" fills the gap in slot 0, and the new record
    // takes the last slot, 958.
    EXPECT_EQ(key(0), "k" + std::to_string(full - 1)) << "the last record moved to slot 0";
    EXPECT_EQ(key(full - 1), "new");
    EXPECT_EQ(array.FetchRecord("k0", 0)[40], 0) << "slot 0's record is gone";
}

TEST_F(RecordStore, TheUseCounterWrapsToAQuarter) {
    // The counter is at the top of its 16 bits, so the next use cannot simply add 1. The stamp
    // 0x8000 also shows that the division is unsigned, as a signed one would give a negative
    // result.
    StoreBlock(0xFFFF, 2, [](WORD i) { return i == 0 ? WORD{8} : WORD{0x8000}; });
    cDbItemArray array(mSession.get(), kBlockSettings);
    array.FetchRecord("third", 1);
    auto record = Record("third", 1);
    array.StoreRecord(record.data(), record.size());
    const std::vector<BYTE> block = Stored();
    EXPECT_EQ(At16(block, 0), 0x4001);
    // Old stamps are divided by 4 and raised by 1: 8 becomes 3 and 0x8000 becomes 0x2001. Both
    // stay below the new record's 0x4001, so the order of use survives, and no stamp drops to 0.
    EXPECT_EQ(At16(block, kRecordStoreHeader), 8 / 4 + 1);
    EXPECT_EQ(At16(block, kRecordStoreHeader + kRecordStoreRecordSize), 0x8000 / 4 + 1);
    EXPECT_EQ(At16(block, kRecordStoreHeader + 2 * kRecordStoreRecordSize), 0x4001);
}

} // namespace
