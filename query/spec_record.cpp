/*
 * Decodes an answer block: a head with a table of item indexes, followed by tagged items.
 * cSpecRecord copies the block and checks that the head is complete; GetSpecItem then finds an
 * item by its number, and the other readers build specs, texts, codes or column entries from it.
 * An absent item gives an empty result, while a field list that is cut off throws a stream
 * exception. Items carry no length here, so their spans run to the end of the block and reading
 * stops at NULs and closing zeros.
 */
#include "query/spec_record.h"

#include "engine/session/db_item_data.h"

#include "platform/ostrel/stream_exception.h"

#include <cstring>
#include <string>

OSTREL_DEFINE_CLASS(cSpecRecord, cObject)
OSTREL_DEFINE_CLASS(cColumnSpecEntry, cObject)

namespace {

[[noreturn]] void Broken(const char* what) {
    throw cStreamException(cStreamException::Cause::Damaged,
                           std::string("the answer's ") + what + " runs past its end");
}

// Low byte first: 0x34 0x12 gives 0x1234. There is no bounds check, so the caller must know that
// both bytes exist.
WORD WordAt(std::span<const BYTE> bytes, std::size_t at) {
    return static_cast<WORD>(bytes[at] | (bytes[at + 1] << 8));
}

// The text from `at` up to its NUL; false when the bytes end first.
bool TextAt(std::span<const BYTE> bytes, std::size_t at, std::string& text) {
    // An offset past the end must be refused before the iterator is formed. An offset equal to the
    // size fails too, as no NUL follows.
    if (at > bytes.size())
        return false;
    const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(at);
    for (auto it = begin; it != bytes.end(); ++it)
        if (*it == 0) {
            text.assign(begin, it);
            return true;
        }
    return false;
}

// Walks a list of {16-bit field number, text NUL, ...} entries ended by a
// 16-bit 0; every read is checked against the end of the block.
class ListWalk {
public:
    // Starts at 1 to step over the item's tag byte. The order of calls is Next, then Field, then
    // the entry's Text calls. For the bytes tag, 03 00, 'D' 00, 00 00, Next sees 3 at offset 1,
    // Field moves to 3, Text returns "D" and moves to 5, and Next finds the closing 0.
    ListWalk(std::span<const BYTE> item, const char* what) : mBytes(item), mAt(1), mWhat(what) {}

    // True when another entry follows; false at the closing 0.
    bool Next() {
        if (mAt + 2 > mBytes.size())
            Broken(mWhat);
        if (WordAt(mBytes, mAt) == 0)
            return false;
        return true;
    }
    WORD Field() {
        const WORD field = WordAt(mBytes, mAt);
        mAt += 2;
        return field;
    }
    std::string Text() {
        std::string text;
        if (!TextAt(mBytes, mAt, text))
            Broken(mWhat);
        mAt += text.size() + 1;
        return text;
    }

private:
    std::span<const BYTE> mBytes;
    std::size_t mAt;
    const char* mWhat;
};

// Item 9 is whole when its two code bytes and its name's NUL are inside the
// block.
bool Item9Whole(std::span<const BYTE> item, std::string* name) {
    std::string text;
    // Bytes 1 and 2 are the codes and the name starts at 3. The size test lets the callers read
    // both codes once this returns true.
    if (item.size() < 3 || !TextAt(item, 3, text))
        return false;
    if (name)
        *name = text;
    return true;
}

// Loads a stored object from its data in the item: the bytes from the flags
// byte on are the object's stream form after its tag, read as a stored task's
// body is.
template <class T> std::unique_ptr<T> LoadFromItem(const cSpecRecord& record, WORD n) {
    auto spec = std::make_unique<T>(record.GetSession());
    const std::span<const BYTE> item = GetSpecItem(record, n);
    // Without data the caller gets a newly made object, not null.
    if (item.size() < 2)
        return spec;
    cDbItemData body(record.GetSession());
    cMemoryStream& stream = body.GetStream();
    // The item's own first byte is its item number, not the object's tag, so the tag is written in
    // its place and the rest of the block is copied behind it.
    const BYTE tag = spec->GetTag();
    stream.WriteBytes(&tag, 1);
    stream.WriteBytes(item.data() + 1, static_cast<DWORD>(item.size() - 1));
    // Writing leaves the position at the end, so it has to go back to the start before the object
    // reads itself.
    stream.SetPosition(0);
    cDbStoredItemStream reader(body, record.GetSession());
    spec->Read(reader);
    return spec;
}

} // namespace

// ---- cSpecRecord ----------------------------------------------------------------

cSpecRecord::cSpecRecord(cDbSession* session, const void* block, DWORD size) : mSession(session) {
    // This check is what lets GetSpecItem and GetSpecRecordHeaderWord read the head without
    // testing the size again.
    if (!block || size < kSpecHeadSize)
        throw cStreamException(cStreamException::Cause::Damaged, "the answer ends inside its head");
    const auto* bytes = static_cast<const BYTE*>(block);
    mBytes.assign(bytes, bytes + size);
}

cSpecRecord::~cSpecRecord() = default;

std::span<const BYTE> cSpecRecord::Bytes() const {
    return {mBytes.data(), mBytes.size()};
}

cColumnSpecEntry::~cColumnSpecEntry() = default;

// ---- the readers ---------------------------------------------------------------------

std::span<const BYTE> GetSpecItem(const cSpecRecord& record, WORD n) {
    const std::span<const BYTE> bytes = record.Bytes();
    if (n < 1 || n > kSpecItemCount)
        return {};
    // The table holds one word per item: item 3 has its index at offset 4.
    const WORD index = WordAt(bytes, 2u * (n - 1u));
    if (index == 0)
        return {};
    // An index into the head would make the item overlap the index table.
    const std::size_t at = index - 1u;
    if (at < kSpecHeadSize || at >= bytes.size() || bytes[at] != n)
        return {};
    return bytes.subspan(at);
}

WORD GetSpecRecordHeaderWord(const cSpecRecord& record) {
    return WordAt(record.Bytes(), kSpecActionOffset);
}

std::unique_ptr<cDbRetrieveSpec> BuildSpecList1(const cSpecRecord& record) {
    return LoadFromItem<cDbRetrieveSpec>(record, kSpecItemRetrieve);
}

std::unique_ptr<cDbStoredKind4> BuildSpecList4(const cSpecRecord& record) {
    return LoadFromItem<cDbStoredKind4>(record, kSpecItemKind4);
}

std::unique_ptr<cDbSortSpec> BuildSpecList3(const cSpecRecord& record) {
    auto spec = std::make_unique<cDbSortSpec>(record.GetSession());
    const std::span<const BYTE> item = GetSpecItem(record, kSpecItemSort);
    if (item.empty())
        return spec;
    // The entries come in key order: the first is level 1.
    ListWalk walk(item, "sort list");
    WORD level = 0;
    while (walk.Next()) {
        const WORD field = walk.Field();
        const std::string text = walk.Text();
        // A leading 'D' gives false, so "DK" does too; an empty text or any other first letter
        // gives true.
        spec->PutSortEntry(field, ++level, text.empty() || text[0] != 'D');
    }
    return spec;
}

std::unique_ptr<cString> GetSpecItem7Text(const cSpecRecord& record) {
    const std::span<const BYTE> item = GetSpecItem(record, kSpecItemText);
    std::string text;
    // The text starts after the tag and two more bytes. If it has no NUL before the block ends the
    // result is null, the same as for an absent item.
    if (item.size() < 3 || !TextAt(item, 3, text))
        return nullptr;
    return std::make_unique<cString>(text.c_str());
}

SHORT GetSpecItem9Char1(const cSpecRecord& record) {
    const std::span<const BYTE> item = GetSpecItem(record, kSpecItemTask);
    // The code is read as signed, so 0xFF gives -1. A result of 0 can be a code of 0 or an item
    // that is absent or cut off.
    return Item9Whole(item, nullptr) ? static_cast<SHORT>(static_cast<signed char>(item[1])) : 0;
}

SHORT GetSpecItem9Char2(const cSpecRecord& record) {
    const std::span<const BYTE> item = GetSpecItem(record, kSpecItemTask);
    return Item9Whole(item, nullptr) ? static_cast<SHORT>(static_cast<signed char>(item[2])) : 0;
}

std::unique_ptr<cString> GetSpecItem9Text(const cSpecRecord& record) {
    std::string name;
    if (!Item9Whole(GetSpecItem(record, kSpecItemTask), &name))
        return nullptr;
    return std::make_unique<cString>(name.c_str());
}

WORD HasSpecItem8(const cSpecRecord& record) {
    // Presence alone counts; whatever follows the tag is not read.
    return GetSpecItem(record, kSpecItemMark).empty() ? 0 : 1;
}

// Builds one entry per column, then adds sorting and second texts from two other items, matched by
// field number. The column list must come first because it creates the entries; sort or text
// entries for a field without a column are passed over.
std::unique_ptr<cOrderedCollection> ParseColumnSpecCodes(const cSpecRecord& record) {
    const std::span<const BYTE> columns = GetSpecItem(record, kSpecItemColumns);
    if (columns.empty())
        return nullptr;
    auto list = std::make_unique<cOrderedCollection>(cCollection::Ownership::Owns, 5);
    // Plain pointers for the lookup below; `list` owns the entries and keeps them alive
    // throughout.
    std::vector<cColumnSpecEntry*> entries;

    ListWalk walk(columns, "column list");
    while (walk.Next()) {
        auto entry = std::make_unique<cColumnSpecEntry>();
        entry->mFieldNumber = walk.Field();
        entry->mColumnText = cString(walk.Text().c_str());
        const std::string codes = walk.Text();
        bool second = false;
        for (const char c : codes) {
            // 'S' is a prefix that sends the next letter to the second summary: with a known
            // letter x, "xSx" sets x's flag once in each summary. The prefix lasts for one letter,
            // even an unknown one.
            if (c == 'S') {
                second = true;
                continue;
            }
            // The letter's place in kLetters is its flag's index. The test of `c` is there because
            // strchr finds the closing NUL when asked for 0.
            if (const char* letter = std::strchr(cColumnSpecEntry::kLetters, c); letter && c) {
                const auto flag = static_cast<std::size_t>(letter - cColumnSpecEntry::kLetters);
                (second ? entry->mSecondSummary : entry->mSummary)[flag] = 1;
            }
            second = false;
        }
        entries.push_back(entry.get());
        list->Add(std::unique_ptr<cObject>(std::move(entry)));
    }

    auto columnOf = [&](WORD field) -> cColumnSpecEntry* {
        // If a field occurs in several columns, the first one receives the sorting and the second
        // text.
        for (cColumnSpecEntry* entry : entries)
            if (entry->mFieldNumber == field)
                return entry;
        return nullptr;
    };
    if (const std::span<const BYTE> sort = GetSpecItem(record, kSpecItemSort); !sort.empty()) {
        ListWalk sorts(sort, "sort list");
        while (sorts.Next()) {
            const WORD field = sorts.Field();
            const std::string text = sorts.Text();
            cColumnSpecEntry* entry = columnOf(field);
            if (!entry || text.empty())
                continue;
            // The first letter gives the direction and the last may mark a key: "DK" sets -1 and
            // the mark, "A" sets 1 alone, and "K" sets the mark with no direction.
            if (text.front() == 'A')
                entry->mSortDirection = 1;
            else if (text.front() == 'D')
                entry->mSortDirection = -1;
            if (text.back() == 'K')
                entry->mMarkedKey = 1;
        }
    }
    if (const std::span<const BYTE> seconds = GetSpecItem(record, kSpecItemSecondTexts);
        !seconds.empty()) {
        ListWalk texts(seconds, "text list");
        while (texts.Next()) {
            const WORD field = texts.Field();
            const std::string text = texts.Text();
            if (cColumnSpecEntry* entry = columnOf(field))
                entry->mSecondText = std::make_unique<cString>(text.c_str());
        }
    }
    return list;
}
