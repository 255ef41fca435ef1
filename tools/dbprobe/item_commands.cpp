// The commands on stored items: listing them, looking one up (and holding
// it), storing character screens.

#include "tools/dbprobe/probe_tool.h"

#include "layout/stored/layout_dump.h"
#include "layout/stored/stored_layout.h"

#include "platform/dbeng/object_data.h"
#include "platform/win/codepage.h"
#include "platform/win/kernel.h"
#include "tools/common/record_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

namespace dbprobe {

namespace {

// Accepts a kind only when the whole text is the number: for "12x" stol stops after two of three
// characters, so the text is refused. The range is tested on the long, before the cast, so 65537
// cannot wrap round to kind 1.
WORD Kind(const std::string& text) {
    try {
        std::size_t used = 0;
        const long kind = std::stol(text, &used);
        if (used == text.size() && kind >= 1 && kind <= DBITEM_LASTKIND)
            return static_cast<WORD>(kind);
    } catch (...) {
    }
    // Text without digits and numbers too big for a long make stol throw; the catch swallows that,
    // so they end in this same failure.
    throw Failure{DBERR_BADARGUMENT, "\"" + text + "\" is not an item kind (1 to 39)"};
}

std::string EngineName(const std::string& name) {
    std::string text, why;
    if (!probe::ToEngineText(name, text, why))
        throw Failure{DBERR_BADARGUMENT, "the name " + why};
    return text;
}

// The data a list handle holds; the handle is freed.
std::string TakeList(WORD handle) {
    const void* data = nullptr;
    DWORD size = 0;
    Check(DbGetData(Session().n(), handle, &data, &size), "reading a list");
    // The bytes are copied before the handle is freed, so the result does not depend on memory the
    // engine lent out.
    std::string bytes(static_cast<const char*>(data), size);
    Check(DbFreeHandle(Session().n(), handle), "freeing a list");
    return bytes;
}

// Reads a two-byte number, low byte first: the bytes 34 12 give 0x1234. The casts to unsigned char
// keep bytes from 80 up from turning negative, and at() throws when the position lies past the
// end.
unsigned Word(const std::string& bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes.at(at)) |
           (static_cast<unsigned char>(bytes.at(at + 1)) << 8);
}

// Expects the body record as DbFindStoredItem filled it. The same record goes to each call, which
// leaves the next chunk in it, until a chunk of length zero ends the body.
std::string ReadBody(DBBODYRECORD& body) {
    std::string bytes;
    for (;;) {
        Check(DbStoredItemOp1208(Session().n(), &body), "reading the item's body");
        if (body.length == 0)
            return bytes;
        bytes.append(reinterpret_cast<const char*>(body.chunk), body.length);
    }
}

// Announces the total size, then writes chunks of at most the capacity the engine set, and closes
// with an empty chunk. Ten bytes at a capacity of four go out as 4, 4, 2 and 0. The reference
// returned is what DbStoreItem needs to tie the body to its item.
DWORD WriteBody(WORD kind, const std::string& bytes) {
    DBBODYRECORD body{};
    body.total = static_cast<DWORD>(bytes.size());
    Check(DbStoredItemOp1209(Session().n(), kind, &body), "writing the item's body");
    std::size_t at = 0;
    for (;;) {
        const std::size_t n = std::min<std::size_t>(body.capacity, bytes.size() - at);
        std::memcpy(body.chunk, bytes.data() + at, n);
        body.length = static_cast<DWORD>(n);
        at += n;
        Check(DbStoredItemOp1210(Session().n(), &body), "writing the item's body");
        if (n == 0)
            return body.reference;
    }
}

// The name is measured with strnlen because it may fill its field with no zero after it. The line
// is still in the engine's code page; callers turn it into UTF-8.
std::string ItemLine(const DBITEMRECORD& record, std::size_t size) {
    return std::to_string(record.number) + "\t" + std::to_string(record.kind) + "\t" +
           std::to_string(record.subkind) + "\t" +
           probe::EscapeValue(std::string(record.name, strnlen(record.name, sizeof record.name))) +
           "\t" + std::to_string(record.access) + "\t" + std::to_string(size);
}

// The names of the items of a kind, from the kind's list.
std::vector<std::string> NamesOf(const std::string& table, WORD kind) {
    std::vector<std::string> names;
    // The table has four bytes for each kind: kind 1 starts at 31, kind 39 at 183. An entry that
    // is all zero or past the table's end means no items, not an error.
    const std::size_t at = 27 + 4 * static_cast<std::size_t>(kind);
    if (at + 4 > table.size() || (Word(table, at) == 0 && Word(table, at + 2) == 0))
        return names;
    WORD handle = 0;
    Check(DbQueryList(Session().n(), table.data() + at, 4, &handle), "listing the items");
    const std::string list = TakeList(handle);
    const std::size_t count = Word(list, 31);
    // The loop below reads through raw pointers, so the size is proved first. Two entries need 35
    // + 88 = 123 bytes; the second name starts at 88 and ends by 120.
    if (list.size() < 35 + 44 * count)
        throw Failure{DBERR_STORAGE, "the engine's list is shorter than it counts"};
    for (std::size_t i = 0; i < count; ++i) {
        const char* name = list.data() + 35 + 44 * i + 9;
        names.emplace_back(name, strnlen(name, 32));
    }
    return names;
}

} // namespace

int CommandItems(const std::string& file, const std::string* kindText) {
    // Zero stands for all kinds; Kind never returns it.
    const WORD only = kindText ? Kind(*kindText) : 0;
    Open(WithExtension(file));
    WORD handle = 0;
    Check(DbQueryStoredItems(Session().n(), DBITEM_KINDLIST, 0, &handle), "listing the kinds");
    const std::string table = TakeList(handle);
    for (WORD kind = 1; kind <= DBITEM_LASTKIND; ++kind) {
        if (only && kind != only)
            continue;
        for (const std::string& name : NamesOf(table, kind)) {
            DBITEMRECORD record{};
            DBBODYRECORD body{};
            Check(DbFindStoredItem(Session().n(), name.c_str(), kind, 0, 0, 0, &record, &body),
                  "looking an item up");
            // The whole body is read just to count its bytes for the listing.
            const std::size_t size = ReadBody(body).size();
            std::cout << win::Cp1252ToUtf8(ItemLine(record, size)) << "\n";
        }
    }
    return 0;
}

int CommandFind(const std::string& file, const std::string& kindText, const std::string& name,
                bool hold) {
    const WORD kind = Kind(kindText);
    const std::string engineName = EngineName(name);
    // Tested before the database is opened, so a wrong kind fails early.
    if (hold && (kind < DBITEM_FIRSTHELD || kind > DBITEM_LASTHELD))
        throw Failure{DBERR_BADARGUMENT, "only items of kinds 20 to 25 are held"};
    Open(WithExtension(file));
    DBITEMRECORD record{};
    DBBODYRECORD body{};
    const WORD status =
        DbFindStoredItem(Session().n(), engineName.c_str(), kind, 0, 0, 0, &record, &body);
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", status);
    // Printed and flushed before the check, so the status is seen even when the lookup fails.
    std::cout << "status " << hex << std::endl;
    Check(status, "looking the item up");
    const std::string bytes = ReadBody(body);
    std::cout << win::Cp1252ToUtf8(ItemLine(record, bytes.size())) << std::endl;
    if (!hold)
        return 0;
    // Holding stores the item again: its body is written anew, and the record from the lookup goes
    // back with that reference and the held mark. The same record later gives the item up, so it
    // must last through the wait.
    const DWORD reference = WriteBody(kind, bytes);
    record.held = 1;
    Check(DbStoreItem(Session().n(), &record, reference, 1), "holding the item");
    WaitForInputEnd("held");
    Check(DbFreeStoredItem(Session().n(), &record), "giving the item up");
    return 0;
}

int CommandForm(const std::string& file, const std::string& name) {
    const std::string engineName = EngineName(name);
    Open(WithExtension(file));
    DBITEMRECORD record{};
    DBBODYRECORD body{};
    Check(DbFindStoredItem(Session().n(), engineName.c_str(), DBITEM_FORM, 0, 0, 0, &record, &body),
          "looking the form up");
    // A form's body begins with its layout's object record.
    const std::string bytes = ReadBody(body);
    StartStoredLayoutClasses();
    std::string out, error;
    // The dump is gathered in a string and printed only on success, so a damaged form leaves no
    // partial output.
    if (!DumpStoredLayout(bytes, out, error))
        throw Failure{DBERR_DAMAGEDOBJECT, "the form " + name + ": " + error};
    std::cout << win::Cp1252ToUtf8(out);
    return 0;
}

int CommandStore(const std::string& file, const std::string& kindText, const std::string& name,
                 const std::string& bodyFile) {
    const WORD kind = Kind(kindText);
    const std::string engineName = EngineName(name);
    std::ifstream in(bodyFile, std::ios::binary);
    if (!in)
        throw Failure{DBERR_CANTOPEN, "cannot read " + bodyFile};
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Open(WithExtension(file));
    DBITEMRECORD record{};
    record.kind = kind;
    // A name as long as the field is refused too, since the zeroed record must keep one zero byte
    // after the copy.
    if (engineName.size() >= sizeof record.name)
        throw Failure{DBERR_ITEMNAMETOOLONG, "a stored item's name can have at most 31 characters"};
    std::memcpy(record.name, engineName.data(), engineName.size());
    // The body is written first, as an argument, because the item is stored with its reference.
    Check(DbStoreItem(Session().n(), &record, WriteBody(kind, bytes), 1), "storing the item");
    return 0;
}

int CommandScreens(const std::string& file, const std::string& screensFile) {
    std::ifstream in(screensFile, std::ios::binary);
    if (!in)
        throw Failure{DBERR_CANTOPEN, "cannot read " + screensFile};
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Every screen is read before anything is stored.
    std::vector<std::string> screens;
    std::size_t at = 0;
    while (at < bytes.size()) {
        try {
            // Screens follow each other with no separator, so each one's length tells where the
            // next starts: in 100 bytes, a first screen of 60 leaves 40 to measure.
            const std::size_t n = dbeng::ScreenLength(
                reinterpret_cast<const unsigned char*>(bytes.data()) + at, bytes.size() - at);
            screens.push_back(bytes.substr(at, n));
            at += n;
        } catch (const dbeng::DamagedData& e) {
            // The failing screen is not yet in the list, hence the one added: after two good
            // screens the message says screen 3.
            throw Failure{DBERR_DAMAGEDOBJECT, "screen " + std::to_string(screens.size() + 1) +
                                                   " of " + screensFile + ": " + e.what()};
        }
    }
    if (screens.empty())
        throw Failure{DBERR_BADARGUMENT, screensFile + " holds no screen"};
    Open(WithExtension(file));
    for (std::size_t i = 0; i < screens.size(); ++i) {
        DBITEMRECORD record{};
        record.kind = DBITEM_SCREEN;
        // Names count from 1 in file order, so the first screen is stored as "Screen 1".
        const std::string name = "Screen " + std::to_string(i + 1);
        std::memcpy(record.name, name.data(), name.size());
        Check(DbStoreItem(Session().n(), &record, WriteBody(DBITEM_SCREEN, screens[i]), 1),
              ("storing " + name).c_str());
    }
    std::cout << screens.size() << " screens\n";
    return 0;
}

} // namespace dbprobe
