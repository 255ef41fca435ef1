/*
 * Keeps named label records in one binary file. GetType, ListNames, ListMatching, DeleteType and
 * PutType each hand a small function to Operate, which opens and checks the file, runs the
 * function and then closes the file or discards the change. FindEntry and the methods that read
 * and write heads and records share the file's position, so each depends on where the last one
 * left it. The entry count is worked on in mHeader, the copy made by Open, and goes back to the
 * file only in Close.
 */
#include "labels/label_type_file.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"

#include "platform/win/kernel.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kLabelFileTag[] = "ZVML";
constexpr std::size_t kTagOffset = 1;
constexpr std::size_t kCountOffset = 6;
constexpr std::size_t kDataLengthOffset = kLabelNameRoom; // 33

WORD GetLe16(const BYTE* at) {
    return static_cast<WORD>(at[0] | (at[1] << 8));
}

void PutLe16(BYTE* at, WORD value) {
    at[0] = static_cast<BYTE>(value);
    at[1] = static_cast<BYTE>(value >> 8);
}

// The result points into the caller's text, so that text must outlive it. Text of blanks alone
// comes back empty, which PutEntry refuses as a missing name.
std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

// The checks go from the outside in, each keeping the next one's reads inside the bytes: size
// before header, count before entries. Bytes after the last counted entry are accepted here;
// PutEntry cuts them off.
std::string CheckLabelTypeBytes(std::string_view bytes) {
    const auto* data = reinterpret_cast<const BYTE*>(bytes.data());
    if (bytes.size() < kLabelFileHeaderSize)
        return "it is shorter than its header";
    // Five bytes are compared, so the tag's closing zero must be there too, just before the count
    // at offset 6.
    if (data[0] != kLabelFileMark || std::memcmp(data + kTagOffset, kLabelFileTag, 5) != 0)
        return "it does not begin with the label-type file's tag";
    const WORD count = GetLe16(data + kCountOffset);
    // With a count of 3 the bytes must reach 8 + 3 * 137 = 419. If there are only 300, (300 - 8) /
    // 137 + 1 = 3 names the entry that is cut short.
    if (bytes.size() < kLabelFileHeaderSize + std::size_t{count} * kLabelEntrySize)
        return "it counts " + std::to_string(count) + " entries but ends inside entry " +
               std::to_string((bytes.size() - kLabelFileHeaderSize) / kLabelEntrySize + 1);
    for (WORD n = 1; n <= count; ++n) {
        const BYTE* entry = data + kLabelFileHeaderSize + std::size_t{n - 1u} * kLabelEntrySize;
        if (!std::memchr(entry, 0, kLabelNameRoom))
            return "the name of entry " + std::to_string(n) + " has no end";
        const WORD length = GetLe16(entry + kDataLengthOffset);
        // FindEntry steps from entry to entry by this length, while PutEntry computes the end of
        // the entries from a fixed entry size; the two agree only because every length is the
        // same.
        if (length != kLabelTypeRecordSize)
            return "entry " + std::to_string(n) + " has a data length of " + std::to_string(length);
        const cLabelTypeInfo type =
            cLabelTypeInfo::FromBytes(std::span<const BYTE, kLabelTypeRecordSize>(
                entry + kLabelEntryHeadSize, kLabelTypeRecordSize));
        if (!type.IsSound())
            return "entry " + std::to_string(n) +
                   " holds a length that is not a number from 0 to 100 inches";
    }
    return {};
}

cString LabelEntryName(const cLabelEntryHead& head) {
    const void* end = std::memchr(head.data(), 0, kLabelNameRoom);
    const std::size_t length =
        end ? static_cast<std::size_t>(static_cast<const BYTE*>(end) - head.data())
            : kLabelNameRoom;
    return cString(std::string_view(reinterpret_cast<const char*>(head.data()), length));
}

cLabelTypeFile::cLabelTypeFile(const cString& path, const cResourceModule& resources)
    : cDiskFile(path, "the label types"), mResources(resources) {}

cLabelTypeFile::~cLabelTypeFile() = default;

cString cLabelTypeFile::UserFilePath(const cResourceModule& resources) {
    const UINT size = GetUserDataDirectory(nullptr, 0);
    std::string folder(size, '\0');
    folder.resize(GetUserDataDirectory(folder.data(), size));
    const cString name = resources.LoadGroupString(kLabelStringsGroup, kLabelFileNameString);
    return cString(folder + "/" + name.Str());
}

WORD cLabelTypeFile::Open(WORD mode) {
    mDamaged = false;
    if (!cDiskFile::Open(static_cast<WORD>(mode | kFileCreateMissing)))
        return 0;
    std::string bytes(GetLength(), '\0');
    DWORD count = GetLength();
    Read(bytes.data(), &count);
    const std::string damage = CheckLabelTypeBytes(bytes);
    if (!damage.empty()) {
        // Nothing of a damaged file is used or written back.
        Discard();
        mDamaged = true;
        return Fail("The label-type file " + QuotedPath() + " is damaged: " + damage +
                    ". It is left as it is.");
    }
    std::memcpy(mHeader.data(), bytes.data(), kLabelFileHeaderSize);
    // A discarded change can leave this flag at 1; without the reset the next Close would write
    // the header for nothing.
    mHeaderChanged = 0;
    SetPosition(kLabelFileHeaderSize);
    return 1;
}

// The header has to be written before the base class closes the file. mHeader is emptied only when
// that close succeeded, and GetCount then answers 0.
WORD cLabelTypeFile::Close() {
    if (IsOpen() && mHeaderChanged) {
        SetPosition(0);
        WriteBytes(mHeader.data(), kLabelFileHeaderSize);
        mHeaderChanged = 0;
    }
    const WORD closed = cDiskFile::Close();
    if (closed)
        mHeader.fill(0);
    return closed;
}

WORD cLabelTypeFile::Create() {
    std::string bytes;
    try {
        bytes = mResources.LoadCustom(MAKEINTRESOURCE(kLabelCatalogueResourceType),
                                      kLabelCatalogueResourceId);
    } catch (const cException& e) {
        return Fail("The label types the program ships can't be read (" + e.Reason() + "), so " +
                    QuotedPath() + " was not made.");
    }
    const std::string damage = CheckLabelTypeBytes(bytes);
    if (!damage.empty())
        return Fail("The label types the program ships are damaged (" + damage + "), so " +
                    QuotedPath() + " was not made.");
    WriteBytes(bytes.data(), static_cast<DWORD>(bytes.size()));
    mCreated = 1;
    return 1;
}

// Reads the copy in memory, not the file, so it already counts changes that Close has yet to
// write. It means something only after Open has filled mHeader.
WORD cLabelTypeFile::GetCount() const {
    return GetLe16(mHeader.data() + kCountOffset);
}

void cLabelTypeFile::SetCount(WORD count) {
    PutLe16(mHeader.data() + kCountOffset, count);
    mHeaderChanged = 1;
}

WORD cLabelTypeFile::ReadHead(cLabelEntryHead& head) {
    DWORD count = kLabelEntryHeadSize;
    return Read(head.data(), &count) && count == kLabelEntryHeadSize ? 1 : 0;
}

WORD cLabelTypeFile::WriteHead(const cLabelEntryHead& head) {
    WriteBytes(head.data(), kLabelEntryHeadSize);
    return 1;
}

WORD cLabelTypeFile::ReadType(cLabelTypeInfo& type) {
    std::array<BYTE, kLabelTypeRecordSize> bytes{};
    DWORD count = kLabelTypeRecordSize;
    if (!Read(bytes.data(), &count) || count != kLabelTypeRecordSize)
        return 0;
    type = cLabelTypeInfo::FromBytes(bytes);
    return 1;
}

WORD cLabelTypeFile::WriteType(const cLabelTypeInfo& type) {
    std::array<BYTE, kLabelTypeRecordSize> bytes{};
    type.ToBytes(bytes);
    WriteBytes(bytes.data(), kLabelTypeRecordSize);
    return 1;
}

// Walks the entries from the first one, comparing trimmed names. The position it leaves is part of
// the answer: callers go on with ReadHead or GetPosition straight after a hit.
WORD cLabelTypeFile::FindEntry(const cString& name) {
    const std::string_view wanted = Trimmed(name.View());
    SetPosition(kLabelFileHeaderSize);
    const WORD count = GetCount();
    for (WORD n = 1; n <= count; ++n) {
        cLabelEntryHead head{};
        if (!ReadHead(head))
            return 0;
        if (Trimmed(LabelEntryName(head).View()) == wanted) {
            SetPosition(GetPosition() - kLabelEntryHeadSize);
            return n;
        }
        SetPosition(GetPosition() + GetLe16(head.data() + kDataLengthOffset));
    }
    return 0;
}

WORD cLabelTypeFile::GetEntry(const cString& name, cLabelTypeInfo& type) {
    cLabelEntryHead head{};
    if (!FindEntry(name))
        return Fail("No label type named \"" + std::string(Trimmed(name.View())) +
                    "\" is stored in " + QuotedPath() + ".");
    return ReadHead(head) && ReadType(type) ? 1 : 0;
}

WORD cLabelTypeFile::DeleteEntry(const cString& name) {
    if (!FindEntry(name))
        return Fail("No label type named \"" + std::string(Trimmed(name.View())) +
                    "\" is stored in " + QuotedPath() + ".");
    // d is where the deleted entry begins and s where the one after it begins; the loop copies
    // from s to d up to the end of the file. With three entries and the second deleted, d is 145
    // and s is 282; 137 bytes move and the file is cut from 419 to 282.
    DWORD d = GetPosition();
    cLabelEntryHead head{};
    if (!ReadHead(head))
        return 0;
    DWORD s = d + kLabelEntryHeadSize + GetLe16(head.data() + kDataLengthOffset);
    // The rest of the file moves up through one small buffer.
    std::array<BYTE, kLabelFileCopyBlock> buffer{};
    DWORD k = 0;
    do {
        SetPosition(s);
        // A block shorter than the buffer ends the loop. When the rest is an exact multiple of the
        // block, a last pass of 0 bytes does so.
        k = static_cast<DWORD>(std::min<std::size_t>(kLabelFileCopyBlock, GetLength() - s));
        ReadExact(buffer.data(), k);
        s += k;
        SetPosition(d);
        WriteBytes(buffer.data(), k);
        d += k;
    } while (k == kLabelFileCopyBlock);
    SetLength(d);
    SetCount(static_cast<WORD>(GetCount() - 1));
    return 1;
}

// The refusals for a bad name or a full file come before the first change. A replacement is a
// deletion followed by an append, so a failure between the two is undone only because Operate
// discards the file's changes.
WORD cLabelTypeFile::PutEntry(const cString& name, const cLabelTypeInfo& type, WORD replace) {
    const std::string_view trimmed = Trimmed(name.View());
    if (trimmed.empty())
        return Fail("A label type needs a name.");
    if (trimmed.size() > kLabelNameMax)
        return Fail("The name \"" + std::string(trimmed) + "\" is longer than " +
                    std::to_string(kLabelNameMax) + " characters.");
    if (trimmed.find('\0') != std::string_view::npos)
        return Fail("A label type's name can't hold a zero byte.");
    // The count is a 16-bit number; one more than 65535 would wrap to 0 and lose sight of every
    // entry.
    if (GetCount() == 0xFFFF)
        return Fail(QuotedPath() + " holds as many label types as it can.");
    // Starts as zeros, so the name is ended and padded by the bytes that memcpy leaves untouched.
    cLabelEntryHead head{};
    std::memcpy(head.data(), trimmed.data(), trimmed.size());
    PutLe16(head.data() + kDataLengthOffset, kLabelTypeRecordSize);
    if (FindEntry(cString(trimmed))) {
        if (!replace)
            return Fail("A label type named \"" + std::string(trimmed) +
                        "\" is stored already in " + QuotedPath() + ".");
        if (!DeleteEntry(cString(trimmed)))
            return 0;
    }
    // The new entry follows the counted ones. Bytes beyond them (left by
    // another writer) are cut first: an entry stored after them could never
    // be found again, and the count would take them for an entry.
    const DWORD end = static_cast<DWORD>(kLabelFileHeaderSize + GetCount() * kLabelEntrySize);
    if (GetLength() > end)
        SetLength(end);
    SetPosition(end);
    if (!WriteHead(head) || !WriteType(type))
        return 0;
    SetCount(static_cast<WORD>(GetCount() + 1));
    return 1;
}

// Only a non-zero answer from the work leads to Close, where the changes are written; a 0 or a
// cException from the work ends in Discard. The answer itself is passed on, but a Close that fails
// turns it into 0.
WORD cLabelTypeFile::Operate(const std::function<WORD()>& work) {
    if (!Open(kLabelFileOpenMode))
        return 0;
    WORD answer = 0;
    try {
        answer = work();
    } catch (const cException& e) {
        Fail("The label types in " + QuotedPath() + " could not be worked on: " + e.Reason() + ".");
        answer = 0;
    }
    if (!answer) {
        // A refused or failed change leaves the file as it was.
        Discard();
        return 0;
    }
    return Close() ? answer : 0;
}

WORD cLabelTypeFile::GetType(const cString& name, cLabelTypeInfo& type) {
    return Operate([&] { return GetEntry(name, type); });
}

WORD cLabelTypeFile::ListNames(std::vector<cString>& names) {
    std::vector<cString> found;
    const WORD answer = Operate([&]() -> WORD {
        SetPosition(kLabelFileHeaderSize);
        for (WORD n = 0; n < GetCount(); ++n) {
            cLabelEntryHead head{};
            if (!ReadHead(head))
                break;
            SetPosition(GetPosition() + GetLe16(head.data() + kDataLengthOffset));
            found.push_back(LabelEntryName(head));
        }
        return 1;
    });
    names.insert(names.end(), found.begin(), found.end());
    return answer;
}

WORD cLabelTypeFile::ListMatching(std::vector<cString>& names, cLabelTypeInfo type) {
    std::vector<cString> found;
    const WORD answer = Operate([&]() -> WORD {
        SetPosition(kLabelFileHeaderSize);
        for (WORD n = 0; n < GetCount(); ++n) {
            cLabelEntryHead head{};
            cLabelTypeInfo stored;
            // Reading the record after its head leaves the position at the next head, so no step
            // over it is needed as in ListNames.
            if (!ReadHead(head) || !ReadType(stored))
                break;
            if (stored.Matches(type, kMatchWithMargins))
                found.push_back(LabelEntryName(head));
        }
        return 1;
    });
    names.insert(names.end(), found.begin(), found.end());
    return answer;
}

WORD cLabelTypeFile::DeleteType(const cString& name) {
    return Operate([&] { return DeleteEntry(name); });
}

WORD cLabelTypeFile::PutType(const cString& name, const cLabelTypeInfo& type, WORD replace) {
    return Operate([&] { return PutEntry(name, type, replace); });
}
