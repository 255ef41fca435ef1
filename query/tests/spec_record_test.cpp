// The readers of the query assistant's answer records on blocks built by
// hand, with the real engine making the definitions: items found by their
// index words, absent when an index or a text leads outside the block,
// lists refused when they run past it, the column codes, the sort texts and
// the search, sort and kind-4 definitions of items 1, 3 and 4.

#include "query/spec_record.h"
#include "query/tests/query_fixture.h"

#include "engine/session/db_item_data.h"

#include "platform/ostrel/stream_exception.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// An answer block: the head, then the items in the order they are added.
struct Block {
    // Starts as a head of zeros. An index word of 0 means that the item is absent, so a new block
    // has no items.
    std::vector<BYTE> bytes = std::vector<BYTE>(kSpecHeadSize, 0);

    Block& Action(WORD code) {
        Put(kSpecActionOffset, code);
        return *this;
    }
    // Item n with `body` after its number byte; its index points at it.
    Block& Item(WORD n, const std::vector<BYTE>& body) {
        // The word is the offset of the number byte plus one. If the block is 30 bytes long so
        // far, the number byte goes to offset 30 and the word is 31. It has to be worked out
        // before the bytes are added.
        Put(2u * (n - 1u), static_cast<WORD>(bytes.size() + 1));
        bytes.push_back(static_cast<BYTE>(n));
        bytes.insert(bytes.end(), body.begin(), body.end());
        return *this;
    }
    // Overwrites an index word to lead it astray. For the same item it must come after Item, which
    // sets the word itself.
    Block& Index(WORD n, WORD value) {
        Put(2u * (n - 1u), value);
        return *this;
    }
    // Takes bytes off the end and leaves the index words as they are, so the last item is still
    // found but is too short.
    Block& Cut(std::size_t count) {
        bytes.resize(bytes.size() - count);
        return *this;
    }
    // Writes the low byte first: 0xFF0C is stored as 0C, FF. Both bytes must already be in the
    // block.
    void Put(std::size_t at, WORD value) {
        bytes[at] = static_cast<BYTE>(value & 0xFF);
        bytes[at + 1] = static_cast<BYTE>(value >> 8);
    }
};

// Bytes of list entries: a 16-bit field number, then texts each with its NUL.
std::vector<BYTE> Entry(WORD field, std::initializer_list<std::string> texts) {
    // Entry(4, {"A"}) gives the four bytes 4, 0, 'A', 0.
    std::vector<BYTE> out{static_cast<BYTE>(field & 0xFF), static_cast<BYTE>(field >> 8)};
    for (const std::string& text : texts) {
        out.insert(out.end(), text.begin(), text.end());
        out.push_back(0);
    }
    return out;
}

// A list ends with a field number of 0, which takes two bytes. With closed false that end is left
// off, to build a broken list.
std::vector<BYTE> List(std::initializer_list<std::vector<BYTE>> entries, bool closed = true) {
    std::vector<BYTE> out;
    for (const auto& e : entries)
        out.insert(out.end(), e.begin(), e.end());
    if (closed)
        out.insert(out.end(), {0, 0});
    return out;
}

// With closed false the text lacks its NUL, as if the block ended inside it.
std::vector<BYTE> Text(std::string text, bool closed = true) {
    std::vector<BYTE> out(text.begin(), text.end());
    if (closed)
        out.push_back(0);
    return out;
}

std::vector<BYTE> Join(std::vector<BYTE> a, const std::vector<BYTE>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class SpecRecord : public querytest::QueryFixture {
protected:
    cSpecRecord Record(const Block& block) {
        return cSpecRecord(mSession.get(), block.bytes.data(),
                           static_cast<DWORD>(block.bytes.size()));
    }
    // The stored form of an object, as a stored task's body holds it.
    std::vector<BYTE> StoredForm(const cDbStoredObject& object) {
        // The object writes itself into an empty item body, and the bytes are then copied out. The
        // first one is the object's tag, which the tests below compare with the item number.
        cDbItemData body(mSession.get());
        cDbStoredItemStream writer(body, mSession.get());
        object.Write(writer);
        const std::string bytes = body.GetStream().Bytes();
        return std::vector<BYTE>(bytes.begin(), bytes.end());
    }
    // The pointers returned belong to the list kept in the fixture, so they last only until the
    // next call replaces it. A record without columns gives an empty vector.
    std::vector<const cColumnSpecEntry*> Columns(const cSpecRecord& record) {
        std::vector<const cColumnSpecEntry*> out;
        list = ParseColumnSpecCodes(record);
        if (list)
            for (std::size_t i = 0; i < list->Count(); ++i)
                out.push_back(list->AtAs<cColumnSpecEntry>(i));
        return out;
    }
    std::unique_ptr<cOrderedCollection> list;
};

TEST_F(SpecRecord, BlockShorterThanItsHeadIsRefused) {
    // One byte less than a head is refused, and so is a null pointer with length 0. A head of
    // exactly the right size with no items is accepted and reads as action 0 and no columns.
    const std::vector<BYTE> bytes(kSpecHeadSize - 1, 0);
    EXPECT_THROW(cSpecRecord(mSession.get(), bytes.data(), static_cast<DWORD>(bytes.size())),
                 cStreamException);
    EXPECT_THROW(cSpecRecord(mSession.get(), nullptr, 0), cStreamException);
    const std::vector<BYTE> head(kSpecHeadSize, 0);
    const cSpecRecord empty(mSession.get(), head.data(), kSpecHeadSize);
    EXPECT_EQ(GetSpecRecordHeaderWord(empty), 0);
    EXPECT_EQ(ParseColumnSpecCodes(empty), nullptr);
}

TEST_F(SpecRecord, IndexWordsFindItemsOrMakeThemAbsent) {
    struct Case {
        const char* what;
        Block block;
        bool present;
    };
    // The item has no body, only its number byte, and that is enough for it to count as present.
    const Block good = Block().Item(kSpecItemMark, {});
    // The word Item gives to the first item after the head. One more leads to the byte behind that
    // item's number byte: the 9 of the next item in one case, past the end of the block in
    // another.
    const WORD at = static_cast<WORD>(kSpecHeadSize + 1);
    const Case cases[] = {
        {"an item its index leads to", good, true},
        {"an index word of 0", Block(good).Index(kSpecItemMark, 0), false},
        {"an index to a byte of another number",
         Block(good).Index(kSpecItemMark, at + 1).Item(9, {0, 0, 0}), false},
        {"an index past the block's end", Block(good).Index(kSpecItemMark, 0xFFFF), false},
        {"an index one past the last byte", Block(good).Index(kSpecItemMark, at + 1), false},
        {"an index into the head", Block().Index(kSpecItemMark, 15).Action(8), false},
    };
    for (const Case& c : cases) {
        const cSpecRecord record = Record(c.block);
        EXPECT_EQ(HasSpecItem8(record), c.present ? 1 : 0) << c.what;
        EXPECT_EQ(!GetSpecItem(record, kSpecItemMark).empty(), c.present) << c.what;
    }
    const cSpecRecord record = Record(good);
    // Item numbers run from 1 to kSpecItemCount; a number on either side gives an empty result.
    EXPECT_TRUE(GetSpecItem(record, 0).empty());
    EXPECT_TRUE(GetSpecItem(record, kSpecItemCount + 1).empty());
}

TEST_F(SpecRecord, ActionCodeIsTheWordAt22) {
    // The two bytes differ, so a swap would show. The low byte, 0x0C, is the 12 checked below, and
    // the high byte must not disturb it.
    const cSpecRecord record = Record(Block().Action(0xFF0C));
    EXPECT_EQ(GetSpecRecordHeaderWord(record), 0xFF0C);
    EXPECT_EQ(static_cast<signed char>(GetSpecRecordHeaderWord(record) & 0xFF), 12);
}

TEST_F(SpecRecord, TextItemsAreReadOnlyWhole) {
    struct Case {
        const char* what;
        Block block;
        const char* text7; // null: absent
        // The two bytes ahead of the name in item 9, read as signed. Both are 0 when the item is
        // absent or broken.
        SHORT kind;
        SHORT code;
        const char* name; // null: absent
    };
    // Both items have two bytes ahead of their text, and a missing NUL voids the whole item: the
    // kind and code then read 0 as well. An empty name is still a name and differs from null. As
    // for the signed bytes, 0x85 is 133, and 133 - 256 = -123.
    const Case cases[] = {
        {"no items", Block(), nullptr, 0, 0, nullptr},
        {"a text and a task",
         Block().Item(7, Join({9, 9}, Text("Big orders"))).Item(9, Join({8, 2}, Text("April"))),
         "Big orders", 8, 2, "April"},
        {"a kind above 127 comes back negative", Block().Item(9, Join({0x85, 0xFF}, Text("x"))),
         nullptr, -123, -1, "x"},
        {"an empty name", Block().Item(9, Join({25, 0}, Text(""))), nullptr, 25, 0, ""},
        {"a text without its NUL", Block().Item(7, Join({1, 1}, Text("open", false))), nullptr, 0,
         0, nullptr},
        {"a name without its NUL", Block().Item(9, Join({8, 1}, Text("open", false))), nullptr, 0,
         0, nullptr},
        {"item 7 ending in its two bytes", Block().Item(7, {1, 1}), nullptr, 0, 0, nullptr},
        {"item 9 ending after its kind", Block().Item(9, {8}), nullptr, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        const cSpecRecord record = Record(c.block);
        const auto text = GetSpecItem7Text(record);
        EXPECT_EQ(text != nullptr, c.text7 != nullptr) << c.what;
        // Reads the text only when both sides have one; a mismatch has already been reported by
        // the line above.
        if (text && c.text7) {
            EXPECT_EQ(text->Str(), c.text7) << c.what;
        }
        EXPECT_EQ(GetSpecItem9Char1(record), c.kind) << c.what;
        EXPECT_EQ(GetSpecItem9Char2(record), c.code) << c.what;
        const auto name = GetSpecItem9Text(record);
        EXPECT_EQ(name != nullptr, c.name != nullptr) << c.what;
        if (name && c.name) {
            EXPECT_EQ(name->Str(), c.name) << c.what;
        }
    }
}

TEST_F(SpecRecord, ColumnCodesSortTextsAndSecondTexts) {
    // The three lists are joined by field number and not by position. Field 5 in the sort list and
    // field 3 in the second texts have no column, so they are passed over and three columns
    // remain.
    const Block block =
        Block()
            .Item(kSpecItemColumns, List({Entry(4, {"Name", "SAT"}), Entry(7, {"Amount", "CxS"}),
                                          Entry(9, {"City", ""})}))
            .Item(kSpecItemSort,
                  List({Entry(5, {"A"}), Entry(7, {"DK"}), Entry(4, {"A"}), Entry(9, {"K"})}))
            .Item(kSpecItemSecondTexts, List({Entry(3, {"none"}), Entry(9, {"Town"})}));
    const auto columns = Columns(Record(block));
    ASSERT_EQ(columns.size(), 3u);

    const cColumnSpecEntry& name = *columns[0];
    EXPECT_EQ(name.mFieldNumber, 4);
    EXPECT_EQ(name.mColumnText.Str(), "Name");
    // S A T: the A of the second set, the T of the first.
    EXPECT_EQ(name.mSecondSummary, (std::array<WORD, 7>{1, 0, 0, 0, 0, 0, 0}));
    // The S sends only the one letter after it to the second set, which is why the T is counted in
    // the first again.
    EXPECT_EQ(name.mSummary, (std::array<WORD, 7>{0, 0, 0, 0, 0, 1, 0}));
    // Field 4 is third in the sort list, with the letter A, which gives 1. Field 7 has DK: the D
    // gives -1 and the K sets the mark.
    EXPECT_EQ(name.mSortDirection, 1);
    EXPECT_EQ(name.mMarkedKey, 0);
    // Field 4 has no entry among the second texts, so its pointer stays null, while City below
    // gets its text.
    EXPECT_EQ(name.mSecondText, nullptr);

    const cColumnSpecEntry& amount = *columns[1];
    // C, an unknown letter skipped, an S before the NUL without effect.
    EXPECT_EQ(amount.mSummary, (std::array<WORD, 7>{0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(amount.mSecondSummary, (std::array<WORD, 7>{}));
    EXPECT_EQ(amount.mSortDirection, -1);
    EXPECT_EQ(amount.mMarkedKey, 1);

    const cColumnSpecEntry& city = *columns[2];
    // A sort text without a direction letter marks the key and leaves the
    // direction.
    EXPECT_EQ(city.mSortDirection, 0);
    EXPECT_EQ(city.mMarkedKey, 1);
    ASSERT_NE(city.mSecondText, nullptr);
    EXPECT_EQ(city.mSecondText->Str(), "Town");
}

TEST_F(SpecRecord, NoColumnsWithoutItem2) {
    // The other two lists only add to columns that exist. Without item 2 the answer is null and
    // not an empty list.
    const Block block = Block()
                            .Item(kSpecItemSort, List({Entry(4, {"A"})}))
                            .Item(kSpecItemSecondTexts, List({Entry(4, {"x"})}));
    EXPECT_EQ(ParseColumnSpecCodes(Record(block)), nullptr);
}

TEST_F(SpecRecord, BrokenListsAreRefused) {
    struct Case {
        const char* what;
        Block block;
    };
    // A sound column list for the cases whose break lies in a later list, so that it is not the
    // columns that cause the refusal.
    const auto columns = List({Entry(4, {"Name", "A"})});
    const Case cases[] = {
        {"a column list without its closing 0",
         Block().Item(kSpecItemColumns, List({Entry(4, {"Name", "A"})}, false))},
        {"a column list with half its closing 0",
         Block().Item(kSpecItemColumns, Join(List({Entry(4, {"Name", "A"})}, false), {0}))},
        {"a column text without its NUL",
         Block().Item(kSpecItemColumns, Join({4, 0}, Text("Name", false)))},
        {"letter codes without their NUL",
         Block().Item(kSpecItemColumns, Join(Join({4, 0}, Text("Name")), Text("AC", false)))},
        {"a field number cut in half", Block().Item(kSpecItemColumns, {4})},
        {"a sort list without its closing 0",
         Block()
             .Item(kSpecItemColumns, columns)
             .Item(kSpecItemSort, List({Entry(4, {"A"})}, false))},
        {"a second-text list cut inside a text",
         Block()
             .Item(kSpecItemColumns, columns)
             .Item(kSpecItemSecondTexts, Join({4, 0}, Text("Na", false)))},
    };
    for (const Case& c : cases)
        EXPECT_THROW(ParseColumnSpecCodes(Record(c.block)), cStreamException) << c.what;
    // BuildSpecList3 reads the sort item without going through the columns, and it must refuse an
    // unclosed list too.
    EXPECT_THROW(
        BuildSpecList3(Record(Block().Item(kSpecItemSort, List({Entry(mName, {"A"})}, false)))),
        cStreamException);
}

TEST_F(SpecRecord, SortItemBecomesASortSpecInKeyOrder) {
    // An absent sort item gives an empty sort and not null, unlike the columns above.
    const auto none = BuildSpecList3(Record(Block()));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->IsEmpty(), 1);

    // Levels follow the place in the list: Amount comes first and gets level 1, and its D makes it
    // descending. Name gets level 2, ascending. City is not in the list and has no entry.
    const auto spec = BuildSpecList3(
        Record(Block().Item(kSpecItemSort, List({Entry(mAmount, {"DK"}), Entry(mName, {"A"})}))));
    ASSERT_NE(spec, nullptr);
    EXPECT_EQ(spec->GetSortLevel(mAmount), 1);
    EXPECT_EQ(spec->GetSortAscending(mAmount), 0);
    EXPECT_EQ(spec->GetSortLevel(mName), 2);
    EXPECT_EQ(spec->GetSortAscending(mName), 1);
    EXPECT_EQ(spec->FieldHasValue(mCity), 0);
}

TEST_F(SpecRecord, RetrieveAndKind4ItemsCarryTheirSpecsAndOptions) {
    cDbRetrieveSpec source(mSession.get());
    ASSERT_EQ(source.PutFieldText(mName, "Smith"), 0);
    source.SetFlags(0, 1);
    // A real stored search serves as the item's content, so the test needs no hand-made copy of
    // its layout.
    std::vector<BYTE> retrieve = StoredForm(source);
    ASSERT_GE(retrieve.size(), 2u);
    // The tag has to equal the item number, because the block below leaves it out and lets Item
    // write the same byte.
    ASSERT_EQ(retrieve[0], kSpecItemRetrieve)
        << "the stored form starts with its tag, the item number";

    cDbStoredKind4 settings(mSession.get());
    std::vector<BYTE> kind4 = StoredForm(settings);
    ASSERT_EQ(kind4[0], kSpecItemKind4);

    struct Case {
        BYTE flags1;
        WORD option1, option2;
    };
    // The lowest bit of the flags byte is the first option and the next bit the second, so 0x02
    // gives 0 and 1, and 0x03 gives both.
    for (const Case c : {Case{0x00, 0, 0}, Case{0x01, 1, 0}, Case{0x02, 0, 1}, Case{0x03, 1, 1}}) {
        // The byte after the tag holds the options. Overwriting it replaces what SetFlags stored,
        // while the search text stays the same.
        retrieve[1] = c.flags1;
        // Item puts the number byte in front itself, so each stored form goes in from its second
        // byte on.
        const cSpecRecord record = Record(
            Block()
                .Item(kSpecItemRetrieve, std::vector<BYTE>(retrieve.begin() + 1, retrieve.end()))
                .Item(kSpecItemKind4, std::vector<BYTE>(kind4.begin() + 1, kind4.end())));
        const auto spec = BuildSpecList1(record);
        EXPECT_EQ(spec->GetFieldText(mName).Str(), "Smith");
        EXPECT_EQ(spec->GetFieldText(mCity).Str(), "");
        EXPECT_EQ(spec->GetFlagA(), c.option1) << int(c.flags1);
        EXPECT_EQ(spec->GetFlagB(), c.option2) << int(c.flags1);
        EXPECT_NE(BuildSpecList4(record), nullptr);
    }

    // Without item 1 the result is an empty search with its first option off, and not null.
    const auto empty = BuildSpecList1(Record(Block()));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->IsEmpty(), 1);
    EXPECT_EQ(empty->GetFlagA(), 0);
}

TEST_F(SpecRecord, RetrieveItemCutShortIsRefused) {
    cDbRetrieveSpec source(mSession.get());
    ASSERT_EQ(source.PutFieldText(mName, "Smith"), 0);
    const std::vector<BYTE> retrieve = StoredForm(source);
    Block block =
        Block().Item(kSpecItemRetrieve, std::vector<BYTE>(retrieve.begin() + 1, retrieve.end()));
    // The index still leads to the item, so the reader finds it and runs out of data inside the
    // stored search.
    block.Cut(3);
    // Set in a handler for cException, so a refusal counts whichever exception of that family
    // reports it.
    bool refused = false;
    try {
        BuildSpecList1(Record(block));
    } catch (const cException&) {
        refused = true;
    }
    EXPECT_TRUE(refused) << "a search whose data the block cuts short";
}

} // namespace
