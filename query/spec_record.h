#pragma once
// cSpecRecord: the query assistant's answer, one block of bytes that says
// what to do (the action code) and holds the pieces needed to do it, and the
// readers through which the operations that carry an answer out take those
// pieces: the search criteria, the sort order and the kind-4 object, the
// column list with its summary codes, a text and the name of a stored task to run.
//
// The block, little-endian:
//   0 + 2(n-1)  2  index of item n (n = 1..11): 1 + the item's offset, 0 absent
//   22          2  action code (callers use its low byte, signed)
//   24             the items; each begins with a byte equal to its number
//
// | item | after the number byte                                        |
// | 1    | flags byte (bit 0 option 1, bit 1 option 2), search criteria |
// | 2    | {field 16, column text NUL, letter codes NUL}..., 16-bit 0   |
// | 3    | {field 16, "A"/"D" text [ending "K"] NUL}..., 16-bit 0       |
// | 4    | flags byte (a bit clear turns its option on), kind-4 object  |
// | 5    | {field 16, text NUL}..., 16-bit 0                            |
// | 7    | two bytes, then a text and NUL                               |
// | 8    | nothing (presence only)                                      |
// | 9    | kind byte, second code byte, a stored item's name and NUL    |
// The search criteria of item 1 and the object of item 4 are in the
// engine's stored form.
//
// The block comes from outside the front end, so every reader checks what it
// reads against the block's size: an index that leads outside the items, or
// to a byte other than the item's number, makes the item absent; a text item
// whose text runs to the end of the block without its NUL is absent; a list
// that runs past the end of the block is damage, refused as a
// cStreamException (Damaged).

#include "engine/session/db_stored_object.h"

#include "platform/ostrel/object.h"
#include "platform/ostrel/ordered_collection.h"
#include "platform/ostrel/string.h"
#include "platform/win/wintypes.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

class cDbSession;

// The layout of the block's head.
inline constexpr WORD kSpecItemCount = 11;
inline constexpr DWORD kSpecActionOffset = 22;
inline constexpr DWORD kSpecHeadSize = 24;

// The items the readers take.
inline constexpr WORD kSpecItemRetrieve = 1;
inline constexpr WORD kSpecItemColumns = 2;
inline constexpr WORD kSpecItemSort = 3;
inline constexpr WORD kSpecItemKind4 = 4;
inline constexpr WORD kSpecItemSecondTexts = 5;
inline constexpr WORD kSpecItemText = 7;
inline constexpr WORD kSpecItemMark = 8;
inline constexpr WORD kSpecItemTask = 9;

class cSpecRecord : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    // Keeps a copy of `size` bytes of `block`. A block shorter than its head
    // (24 bytes) is refused (cStreamException Damaged): nothing of it could
    // be read. The session is borrowed; what the readers build is made for
    // it.
    cSpecRecord(cDbSession* session, const void* block, DWORD size);
    ~cSpecRecord() override;

    cDbSession* GetSession() const { return mSession; }
    // The record's copy of the block.
    std::span<const BYTE> Bytes() const;

private:
    cDbSession* mSession;
    std::vector<BYTE> mBytes;
};

// One column of a columnar answer: its field, its text and the summaries
// asked of it, with what the sort and second-text items add.
class cColumnSpecEntry : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    // The summary letters, in the order of the flags.
    static constexpr char kLetters[] = "ACDGLTV";
    static constexpr std::size_t kFlagCount = 7;

    cColumnSpecEntry() = default;
    ~cColumnSpecEntry() override;

    WORD mFieldNumber = 0;
    cString mColumnText;
    // Null when item 5 gives the column none.
    std::unique_ptr<cString> mSecondText;
    // 1 ascending, -1 descending, 0 not sorted.
    SHORT mSortDirection = 0;
    WORD mMarkedKey = 0;
    std::array<WORD, kFlagCount> mSummary{};
    std::array<WORD, kFlagCount> mSecondSummary{};
};

// Item n's bytes, from its number byte to the end of the block, or an empty
// span when the item is absent.
std::span<const BYTE> GetSpecItem(const cSpecRecord& record, WORD n);
// The action code.
WORD GetSpecRecordHeaderWord(const cSpecRecord& record);

// A new search, sort order or kind-4 object made for the record's session
// from items 1, 3 and 4;
// empty when the item is absent. Damage of the item is refused
// (cStreamException); an engine that refuses the data throws cEngineError.
std::unique_ptr<cDbRetrieveSpec> BuildSpecList1(const cSpecRecord& record);
std::unique_ptr<cDbSortSpec> BuildSpecList3(const cSpecRecord& record);
std::unique_ptr<cDbStoredKind4> BuildSpecList4(const cSpecRecord& record);

// Item 7's text, or null when the item is absent.
std::unique_ptr<cString> GetSpecItem7Text(const cSpecRecord& record);
// Item 9's kind and second code as signed numbers, 0 when it is absent; its
// name, or null.
SHORT GetSpecItem9Char1(const cSpecRecord& record);
SHORT GetSpecItem9Char2(const cSpecRecord& record);
std::unique_ptr<cString> GetSpecItem9Text(const cSpecRecord& record);
// 1 when item 8 is present.
WORD HasSpecItem8(const cSpecRecord& record);

// One owned cColumnSpecEntry per column of item 2, in item order, with the
// sort directions and marks of item 3 and the second texts of item 5; null
// when item 2 is absent. A broken list is refused (cStreamException) and
// nothing made is kept.
std::unique_ptr<cOrderedCollection> ParseColumnSpecCodes(const cSpecRecord& record);
