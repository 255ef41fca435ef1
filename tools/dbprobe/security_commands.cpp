// The commands of the security: holding the database open, holding a
// request round, and listing and changing users and groups, each change a
// round of its own.

#include "tools/dbprobe/probe_tool.h"

#include "platform/win/codepage.h"
#include "platform/win/kernel.h"
#include "tools/common/record_text.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <map>
#include <string>

namespace dbprobe {

namespace {

// One request to the engine, and its answer: send() passes the buffer itself, and callers read the
// reply out of the same bytes. It starts zeroed, so whatever a caller does not set goes out as 0.
// The code is stored low byte first.
struct Block {
    BYTE bytes[DB_REQUESTSIZE] = {};
    Block(WORD code) {
        bytes[DBREQ_CODE] = static_cast<BYTE>(code);
        bytes[DBREQ_CODE + 1] = static_cast<BYTE>(code >> 8);
    }
    // The buffer may hold a new password. explicit_bzero is used because an ordinary clearing of
    // memory about to go away may be optimised out.
    ~Block() { explicit_bzero(bytes, sizeof bytes); }
    // A text into its field; a longer one is refused, never cut.
    Block& text(std::size_t at, std::size_t room, const std::string& value, const char* what) {
        // A length equal to `room` is refused too, which leaves a zero byte after the text: a room
        // of 21 takes at most 20 bytes. The copy adds no terminator and relies on the zeroed
        // buffer.
        if (value.size() >= room)
            throw Failure{DBERR_BADARGUMENT, std::string(what) + " is too long"};
        std::memcpy(bytes + at, value.data(), value.size());
        return *this;
    }
    // The status comes back unchecked; callers hand it to Check with words for what they were
    // doing.
    WORD send() { return DbRequest(Session().n(), bytes); }
};

// `what` opens the message and the reason follows after a space, so it should read as the subject
// of a sentence, such as "the user name".
std::string EngineName(const std::string& name, const char* what) {
    std::string text, why;
    if (!probe::ToEngineText(name, text, why))
        throw Failure{DBERR_BADARGUMENT, std::string(what) + " " + why};
    return text;
}

// The entry record's flags from letters: A and B, digits 4 to 8 for the
// user flags at bytes 14 to 18; "-" for none.
void PutFlags(BYTE* entry, const std::string& flags) {
    // The dash counts only when it stands alone; within a longer text it is refused like any
    // unknown letter.
    if (flags == "-")
        return;
    // Flags are only ever set here, never cleared, so the entry must start zeroed. A digit's byte
    // is 10 plus the digit: 4 sets byte 14 and 8 sets byte 18.
    for (char f : flags) {
        if (f == 'A')
            entry[12] = 1;
        else if (f == 'B')
            entry[13] = 1;
        else if (f >= '4' && f <= '8')
            entry[10 + (f - '0')] = 1;
        else
            throw Failure{DBERR_BADARGUMENT, std::string("the flag \"") + f +
                                                 "\" is none of A, B, 4 to 8 (or - for none)"};
    }
}

// The reverse of PutFlags, in a form PutFlags takes back, which the password change depends on.
// Bytes 12, 14 and 18 set give "A48".
std::string FlagText(const BYTE* entry) {
    std::string flags;
    if (entry[12])
        flags += 'A';
    if (entry[13])
        flags += 'B';
    for (int b = 14; b <= 18; ++b)
        if (entry[b])
            flags += static_cast<char>('0' + b - 10);
    return flags.empty() ? "-" : flags;
}

// Asks for the groups 1 to 8 one by one, each with a fresh request, and leaves out those with an
// empty name. The map keeps the engine's numbers, gaps included. The names stay in the engine's
// encoding, so they must be converted before they are printed. Callers open a round first.
std::map<BYTE, std::string> Groups() {
    std::map<BYTE, std::string> groups;
    for (BYTE g = 1; g <= 8; ++g) {
        Block b(DBREQ_GROUPNAME);
        b.bytes[DBREQ_BYTE] = g;
        Check(b.send(), "reading the groups");
        const std::string name(reinterpret_cast<const char*>(b.bytes + DBREQ_THIRDTEXT));
        if (!name.empty())
            groups[g] = name;
    }
    return groups;
}

// Whether two names are one to the engine: A to Z alike in either case.
bool SameName(const std::string& a, const std::string& b) {
    // The bytes are taken as unsigned so that accented letters do not turn negative. Giving
    // std::equal both ends of both names makes names of different length unequal instead of
    // reading past the shorter one.
    auto fold = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](unsigned char x, unsigned char y) { return fold(x) == fold(y); });
}

// Reads the groups anew on each call, inside the caller's round. The name comes in as UTF-8 and is
// converted before it is compared.
BYTE GroupNumber(const std::string& name) {
    const std::string engineName = EngineName(name, "the group name");
    for (const auto& [number, group] : Groups())
        if (SameName(group, engineName))
            return number;
    throw Failure{DBERR_BADARGUMENT, "no group is named " + name};
}

// Compares the label byte for byte, so upper and lower case must match, unlike a group's name.
WORD FieldNamed(const std::string& label) {
    const std::string engineLabel = EngineName(label, "the field name");
    WORD count = 0;
    Check(DbGetFieldCount(Session().n(), &count), "counting the fields");
    for (WORD i = 0; i < count; ++i) {
        WORD id = 0;
        // One byte longer than the longest label, for the closing zero.
        char text[DB_MAXLABEL + 1] = {};
        Check(DbGetFieldIdByIndex(Session().n(), i, &id), "reading the fields");
        Check(DbGetFieldLabel(Session().n(), id, text), "reading the fields");
        if (engineLabel == text)
            return id;
    }
    throw Failure{DBERR_NOFIELD, "no field is named " + label};
}

// Every command on users and groups starts with this, even one that only lists. A Failure thrown
// after it leaves the command before Commit is reached.
void Begin() {
    Check(Block(DBREQ_BEGIN).send(), "opening a request round");
}

void Commit() {
    Check(Block(DBREQ_COMMIT).send(), "committing the round");
}

// Writes a user (code 2 or 4): the flags, the group, and a password from
// standard input when `password` asks for one.
void WriteUser(WORD code, const std::string& name, const std::string& flags,
               const std::string* group, bool password) {
    // The name, flags and group are all settled before a password is read, so a mistake in them
    // ends the command without taking a line of input. Looking up the group sends requests of its
    // own while this block is still unsent.
    Block b(code);
    b.text(DBREQ_FIRSTTEXT, 21, EngineName(name, "the user name"), "the user name");
    BYTE* entry = b.bytes + DBREQ_ENTRY;
    PutFlags(entry, flags);
    if (group)
        entry[19] = GroupNumber(*group);
    if (password) {
        std::string text = ReadPassword("new password");
        // The password fills bytes 0 to 9 of the entry. A longer one would run on towards byte 11,
        // which says to keep the old password, and the flags from byte 12.
        if (text.size() > 10) {
            Wipe(text);
            throw Failure{DBERR_BADARGUMENT, "a password can have at most 10 characters"};
        }
        std::memcpy(entry, text.data(), text.size());
        // The clear text is wiped at once; the copy in the request goes when the block is
        // destroyed.
        Wipe(text);
    } else {
        entry[11] = 1; // the password kept as it is
    }
    Check(b.send(), "writing the user");
}

// Never returns. The int result only lets a command write `return Usage(...)` in its last branch.
int Usage(const char* what) {
    throw Failure{DBERR_BADARGUMENT, std::string("usage: ") + what};
}

} // namespace

int CommandOpen(const std::string& file) {
    Open(WithExtension(file));
    // The word is printed only once the open has succeeded, so whoever started the tool can wait
    // for it.
    WaitForInputEnd("open");
    return 0;
}

int CommandRound(const std::string& file) {
    Open(WithExtension(file));
    Begin();
    WaitForInputEnd("round");
    // The round is closed with the end request, not a commit, as nothing was changed in it.
    Check(Block(DBREQ_END).send(), "ending the round");
    return 0;
}

int CommandUsers(const std::string& file, const std::vector<std::string>& args) {
    Open(WithExtension(file));
    Begin();
    const std::string verb = args.empty() ? "" : args[0];
    if (verb.empty()) {
        // The engine gets the handle and not an address. If 64 bytes are too few, the session's
        // ExpandHandle callback can enlarge the block, which is why its size is asked again after
        // the call.
        HGLOBAL names = GlobalAlloc(GHND, 64);
        const DWORD value = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(names));
        WORD count = 0, second = 0;
        const WORD status = DbOp1109(Session().n(), value, &count, &second);
        std::string list;
        if (status == 0) {
            const char* p = static_cast<const char*>(GlobalLock(names));
            list.assign(p, GlobalSize(names));
            GlobalUnlock(names);
        }
        GlobalFree(names);
        // Checked only now, so that the block is freed even when the listing failed.
        Check(status, "listing the users");
        const std::map<BYTE, std::string> groups = Groups();
        // The names lie one after another, each closed by a zero byte, and an empty name ends the
        // list: "ANN", 0, "BOB", 0, 0 gives two users. They are already in the engine's encoding,
        // so they go into the request unconverted.
        for (const char* p = list.c_str(); *p; p += std::strlen(p) + 1) {
            Block b(DBREQ_USER);
            b.text(DBREQ_FIRSTTEXT, 21, p, "the user name");
            Check(b.send(), "reading a user");
            const BYTE* entry = b.bytes + DBREQ_ENTRY;
            // A number without a named group, 0 among them, is shown as a dash.
            auto group = groups.find(entry[19]);
            std::cout << win::Cp1252ToUtf8(p) << "\t" << FlagText(entry) << "\t"
                      << (group == groups.end() ? "-" : win::Cp1252ToUtf8(group->second)) << "\n";
        }
        return 0;
    }
    // Only "add" asks for a password; "set" writes the flags and group and has the password kept.
    if ((verb == "add" || verb == "set") && (args.size() == 3 || args.size() == 4))
        WriteUser(verb == "add" ? DBREQ_CREATE : DBREQ_WRITE, args[1], args[2],
                  args.size() == 4 ? &args[3] : nullptr, verb == "add");
    else if (verb == "password" && args.size() == 2) {
        // A write sends flags and group along with the password, so the present ones are read
        // first and given back unchanged.
        Block read(DBREQ_USER);
        read.text(DBREQ_FIRSTTEXT, 21, EngineName(args[1], "the user name"), "the user name");
        Check(read.send(), "reading the user");
        const BYTE* entry = read.bytes + DBREQ_ENTRY;
        std::string flags = FlagText(entry);
        const auto groups = Groups();
        auto group = groups.find(entry[19]);
        // Turned back into UTF-8 because WriteUser looks the group up as if it had been typed. It
        // is a variable of its own since WriteUser is given its address.
        const std::string groupName =
            group == groups.end() ? std::string() : win::Cp1252ToUtf8(group->second);
        WriteUser(DBREQ_WRITE, args[1], flags, group == groups.end() ? nullptr : &groupName, true);
    } else if (verb == "delete" && args.size() == 2) {
        Block b(DBREQ_DELETE);
        b.text(DBREQ_FIRSTTEXT, 21, EngineName(args[1], "the user name"), "the user name");
        Check(b.send(), "deleting the user");
    } else if (verb == "rename" && args.size() == 3) {
        Block b(DBREQ_RENAME);
        b.text(DBREQ_FIRSTTEXT, 21, EngineName(args[1], "the user name"), "the user name");
        b.text(DBREQ_SECONDTEXT, 21, EngineName(args[2], "the new name"), "the new name");
        Check(b.send(), "renaming the user");
    } else {
        return Usage("dbprobe users DB [add NAME FLAGS [GROUP] | set NAME FLAGS [GROUP] | "
                     "password NAME | delete NAME | rename OLD NEW]");
    }
    // Reached only when the change's request succeeded, as Check throws otherwise.
    Commit();
    return 0;
}

// Follows the same course as CommandUsers: open, begin a round, send one change and commit. The
// two listings, of groups and of one group's levels, return without a commit.
int CommandGroups(const std::string& file, const std::vector<std::string>& args) {
    Open(WithExtension(file));
    Begin();
    const std::string verb = args.empty() ? "" : args[0];
    if (verb.empty()) {
        for (const auto& [number, name] : Groups())
            std::cout << int{number} << "\t" << win::Cp1252ToUtf8(name) << "\n";
        return 0;
    }
    if (verb == "add" && args.size() == 2) {
        Block b(DBREQ_NEWGROUP);
        // A group's name has room for 32 bytes and the closing zero.
        b.text(DBREQ_THIRDTEXT, 33, EngineName(args[1], "the group name"), "the group name");
        Check(b.send(), "making the group");
    } else if (verb == "delete" && args.size() == 2) {
        Block b(DBREQ_DELETEGROUP);
        b.bytes[DBREQ_BYTE] = GroupNumber(args[1]);
        Check(b.send(), "deleting the group");
    } else if (verb == "rename" && args.size() == 3) {
        Block b(DBREQ_RENAMEGROUP);
        b.bytes[DBREQ_BYTE] = GroupNumber(args[1]);
        b.text(DBREQ_THIRDTEXT, 33, EngineName(args[2], "the new name"), "the new name");
        Check(b.send(), "renaming the group");
    } else if (verb == "levels" && args.size() == 2) {
        // Each field's level for the group, a field a line in the
        // database's order: its label, a tab and the level (0, 1 or 3).
        const BYTE number = GroupNumber(args[1]);
        for (const FieldInfo& field : Fields()) {
            Block b(DBREQ_LEVEL);
            b.bytes[DBREQ_BYTE] = number;
            // The field's number goes in low byte first: 258 is sent as 2, then 1.
            b.bytes[DBREQ_WORD] = static_cast<BYTE>(field.id);
            b.bytes[DBREQ_WORD + 1] = static_cast<BYTE>(field.id >> 8);
            Check(b.send(), "reading the access level");
            // Fields() already gives its labels in UTF-8, so they are printed without conversion.
            std::cout << field.label << "\t" << int{b.bytes[DBREQ_ANSWERBYTE]} << "\n";
        }
        return 0;
    } else if (verb == "level" && args.size() == 4) {
        Block b(DBREQ_SETLEVEL);
        b.bytes[DBREQ_BYTE] = GroupNumber(args[1]);
        const WORD field = FieldNamed(args[2]);
        b.bytes[DBREQ_WORD] = static_cast<BYTE>(field);
        b.bytes[DBREQ_WORD + 1] = static_cast<BYTE>(field >> 8);
        // The whole text is compared, so "03" is refused and the first character is known to be
        // the level's only digit.
        if (args[3] != "0" && args[3] != "1" && args[3] != "3")
            throw Failure{DBERR_BADARGUMENT, "an access level is 0, 1 or 3"};
        b.bytes[DBREQ_ANSWERBYTE] = static_cast<BYTE>(args[3][0] - '0');
        Check(b.send(), "setting the access level");
    } else {
        return Usage("dbprobe groups DB [add NAME | delete NAME | rename OLD NEW | "
                     "level NAME FIELD LEVEL | levels NAME]");
    }
    Commit();
    return 0;
}

} // namespace dbprobe
