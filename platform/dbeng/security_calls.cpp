// The calls of the security: request rounds and their requests, the list of
// users, the rights check, and the restriction with its password.

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/engine_call.h"
#include "platform/dbeng/engine_clock.h"
#include "platform/dbeng/login_throttle.h"
#include "platform/dbeng/object_data.h"
#include "platform/dbeng/security.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>

using namespace dbeng;

namespace {

// The entry record is 20 bytes: the password in bytes 0 to 10, the mark in byte 11, the user's
// flags from byte 12 and the group's number in byte 19. These offsets count from DBREQ_ENTRY, not
// from the start of the block.
constexpr std::size_t kEntrySize = 20;
constexpr std::size_t kPasswordArea = 12; // bytes 0 to 11 of the entry record
constexpr std::size_t kStoredMark = 11;   // byte 11: the password is not shown
constexpr std::size_t kEntryFlags = 12;
constexpr std::size_t kEntryGroup = 19;
constexpr std::int64_t kRestrictionRefusalPauseMs = 1000;

// A text of the block: at most `most` characters, ended by a zero within
// `room` bytes; a longer one is refused, never cut.
std::string TextAt(const BYTE* block, std::size_t at, std::size_t room, std::size_t most,
                   const char* what) {
    const char* text = reinterpret_cast<const char*>(block + at);
    // strnlen reads no further than `room`, so a text without its zero comes out `room` long. The
    // callers give a `room` above `most`, which makes such a text too long and refused.
    const std::size_t length = strnlen(text, room);
    if (length > most)
        throw EngineError(DBERR_BADARGUMENT, std::string(what) + " can have at most " +
                                                 std::to_string(most) + " characters.");
    return std::string(text, length);
}

// An empty name must be kept out: an empty string in the list of groups marks a free number, and
// an empty user name would look like the end of DbOp1109's list.
void CheckName(const std::string& name, const char* what) {
    if (name.empty())
        throw EngineError(DBERR_BADARGUMENT, std::string(what) + " cannot be empty.");
    // Read as unsigned, letters from 0x80 up pass; as signed characters they would be negative and
    // fall under 0x20.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0xFF)
            throw EngineError(DBERR_BADARGUMENT,
                              std::string(what) + " cannot hold control characters.");
}

std::string UserName(const BYTE* block, std::size_t at) {
    std::string name = TextAt(block, at, kMostUserName + 1, kMostUserName, "A user name");
    CheckName(name, "A user name");
    return name;
}

std::string GroupName(const BYTE* block) {
    std::string name =
        TextAt(block, DBREQ_THIRDTEXT, kMostGroupName + 2, kMostGroupName, "A group name");
    CheckName(name, "A group name");
    return name;
}

// The reference points into the map itself, so it ends with the user's erasure; a caller that
// erases and goes on using the user must copy it first, as code 5 does.
SecurityUser& UserIn(SecurityState& state, const std::string& name) {
    auto it = state.users.find(NameKey(name));
    if (it == state.users.end())
        throw EngineError(DBERR_NOUSER, "No user is named " + name + ".");
    return it->second;
}

// Group numbers start at 1, and group n has its name at index n - 1. A number in range whose name
// is empty is refused too, since no such group exists.
BYTE GroupIn(const SecurityState& state, BYTE number) {
    if (number < 1 || number > kGroups || state.groups[number - 1].empty())
        throw EngineError(DBERR_BADARGUMENT,
                          "No group has the number " + std::to_string(number) + ".");
    return number;
}

// Takes the entry record's flags and group into `user`, and its password
// when byte 11 is 0 (a user made or written with byte 11 set keeps the
// password it has, none for a new one). The clear password is wiped in
// the block.
void TakeEntry(const SecurityState& state, BYTE* block, SecurityUser& user) {
    BYTE* entry = block + DBREQ_ENTRY;
    ClearText password;
    // Read before the wipe below, which clears byte 11 along with the password.
    const bool given = entry[kStoredMark] == 0;
    if (given) {
        // The search covers 11 bytes, one more than the longest password: 10 characters and a zero
        // give 10 and pass, 11 characters without a zero give 11 and are refused.
        if (strnlen(reinterpret_cast<const char*>(entry), kStoredMark) > kMostPassword)
            throw EngineError(DBERR_BADARGUMENT, "A password can have at most 10 characters.");
        password.take(reinterpret_cast<char*>(entry), kStoredMark);
    }
    sodium_memzero(entry, kPasswordArea);
    // The changes are made on a copy and assigned at the end, so a group that does not exist or a
    // failed hash leaves `user` as it was.
    SecurityUser taken = user;
    for (std::size_t i = 0; i < kUserFlags; ++i)
        taken.flags[i] = entry[kEntryFlags + i] ? 1 : 0;
    // A privileged user is put in no group, whatever byte 19 says, and 0 stands for no group, so
    // it is not looked up.
    taken.group = taken.privileged() ? 0 : entry[kEntryGroup];
    if (taken.group)
        GroupIn(state, taken.group);
    if (given)
        taken.hash = HashPassword(password);
    user = taken;
}

// Code 1's answer: never a password; byte 11 marks one not shown.
void PutEntry(BYTE* block, const SecurityUser* user) {
    // The whole record is cleared first, so for no user the caller finds zeros and nothing left
    // over from an earlier request.
    BYTE* entry = block + DBREQ_ENTRY;
    std::memset(entry, 0, kEntrySize);
    if (!user)
        return;
    entry[kStoredMark] = 1;
    for (std::size_t i = 0; i < kUserFlags; ++i)
        entry[kEntryFlags + i] = user->flags[i];
    entry[kEntryGroup] = user->group;
}

// Unlike TextAt this cuts: at most `room` - 1 bytes are copied over the zeros, so the text always
// ends with one.
void PutText(BYTE* block, std::size_t at, std::size_t room, const std::string& text) {
    std::memset(block + at, 0, room);
    std::memcpy(block + at, text.data(), std::min(text.size(), room - 1));
}

// A round is open only while the session has both its working copy and the hold on the security; a
// copy without the hold is neither changed nor committed.
SecurityState& RoundOf(EngineSession& s) {
    SessionSecurity& sec = s.security();
    if (!sec.round || !s.database().holds(DatabaseFile::Hold::Security, 0))
        throw EngineError(DBERR_BADARGUMENT, "No request round of this session is open.");
    return *sec.round;
}

// Ends every reference RoundOf gave out, since the working copy is destroyed here.
void EndRound(EngineSession& s) {
    SessionSecurity& sec = s.security();
    sec.round.reset();
    sec.roundBase.reset();
    s.database().release(DatabaseFile::Hold::Security, 0);
}

void Begin(EngineSession& s) {
    RequireRight(s, 0, "Changing users and groups");
    SessionSecurity& sec = s.security();
    // The hold comes before the load, so the copies are read while it is held. Beginning again
    // with a round open keeps that round's changes instead of loading over them.
    s.database().hold(DatabaseFile::Hold::Security, 0);
    if (!sec.round) {
        // The round works on what the file holds now.
        sec.committed = SecurityStore(s.database()).load();
        sec.round = sec.committed;
        // Commit compares with this untouched copy to tell which passwords the round set itself.
        sec.roundBase = sec.committed;
    }
}

void Commit(EngineSession& s) {
    SessionSecurity& sec = s.security();
    // A copy, not a reference: EndRound destroys the round before CommitSecurity is given the
    // state.
    SecurityState state = RoundOf(s);
    const bool anyAdmin = std::any_of(state.users.begin(), state.users.end(),
                                      [](const auto& u) { return u.second.flags[0] != 0; });
    // A state without users passes, as the database is then unprotected. A refusal here comes
    // before EndRound, so the round stays open and can be put right and committed again.
    if (!state.users.empty() && !anyAdmin)
        throw EngineError(DBERR_NOADMIN, "At least one user must hold privilege flag A.");
    // Begin checked this right, but the user may have lost it since then.
    if (state.users.empty() && !sec.committed.users.empty())
        RequireRight(s, 0, "Removing every user");
    DatabaseFile& db = s.database();
    SecurityStore store(db);
    Transaction t(db.db());
    // A password changed at a login since the round began is kept, unless
    // the round set one itself.
    const SecurityState now = store.load();
    // A hash equal to the one the round began with means the round left it alone, so the file's
    // hash is taken. With A at the start and B set at a login meanwhile, a round still holding A
    // commits B, while a round that set C commits C.
    for (auto& [key, user] : state.users) {
        auto base = sec.roundBase->users.find(key);
        auto current = now.users.find(key);
        if (base != sec.roundBase->users.end() && current != now.users.end() &&
            base->second.hash == user.hash)
            user.hash = current->second.hash;
    }
    // The restriction is no part of a round. Without these two lines, saving would put back the
    // mask and password of the round's beginning over a change made since.
    state.restrictionMask = now.restrictionMask;
    state.restrictionHash = now.restrictionHash;
    store.save(state);
    // The new version is what other sessions' looks notice. The pending mark is committed together
    // with the state, so if the recalculation does not end, the next open still asks for it.
    store.bumpVersion();
    store.setRecalcPending(true);
    t.commit();
    // The round is over before CommitSecurity runs the front end's callbacks, and `state` outlives
    // it.
    EndRound(s);
    CommitSecurity(s, state);
}

void Answer(EngineSession& s, BYTE* block, WORD code) {
    SessionSecurity& sec = s.security();
    if (code == 1 && !sec.round) {
        // Outside a round only whether the user exists.
        const std::string name = UserName(block, DBREQ_FIRSTTEXT);
        PutEntry(block, nullptr);
        if (!sec.committed.user(name))
            throw EngineError(DBERR_NOUSER, "No user is named " + name + ".");
        return;
    }
    SecurityState& state = RoundOf(s);
    switch (code) {
    case 1: {
        const std::string name = UserName(block, DBREQ_FIRSTTEXT);
        const SecurityUser* user = state.user(name);
        // Filled in before the check, so a name that is no user's leaves a cleared record in the
        // block.
        PutEntry(block, user);
        if (!user)
            throw EngineError(DBERR_NOUSER, "No user is named " + name + ".");
        return;
    }
    case 2: {
        const std::string name = UserName(block, DBREQ_FIRSTTEXT);
        if (state.user(name))
            throw EngineError(DBERR_NAMETAKEN, "A user named " + name + " exists.");
        SecurityUser user;
        user.name = name;
        // The user enters the map only after its entry was taken, so a refused password or group
        // adds no one.
        TakeEntry(state, block, user);
        state.users[NameKey(name)] = user;
        return;
    }
    case 3: {
        const std::string name = UserName(block, DBREQ_FIRSTTEXT);
        UserIn(state, name);
        state.users.erase(NameKey(name));
        return;
    }
    case 4: {
        const std::string name = UserName(block, DBREQ_FIRSTTEXT);
        auto it = state.users.find(NameKey(name));
        if (it == state.users.end())
            throw EngineError(DBERR_NOUSER, "No user is named " + name + ".");
        TakeEntry(state, block, it->second);
        return;
    }
    case 5: {
        const std::string from = UserName(block, DBREQ_FIRSTTEXT);
        const std::string to = UserName(block, DBREQ_SECONDTEXT);
        SecurityUser user = UserIn(state, from);
        // Names with one key are the same user, so a rename that changes only the case of letters
        // is let through. Erasing before inserting makes this work too, as the old and new key are
        // then equal.
        if (NameKey(from) != NameKey(to) && state.user(to))
            throw EngineError(DBERR_NAMETAKEN, "A user named " + to + " exists.");
        state.users.erase(NameKey(from));
        user.name = to;
        state.users[NameKey(to)] = user;
        return;
    }
    case 7: {
        const BYTE number = block[DBREQ_BYTE];
        if (number < 1 || number > kGroups)
            throw EngineError(DBERR_BADARGUMENT, "Groups have the numbers 1 to 8.");
        // A free number is no error here: it answers an empty text, by which a caller can tell the
        // groups in use.
        PutText(block, DBREQ_THIRDTEXT, DB_REQUESTSIZE - DBREQ_THIRDTEXT, state.groups[number - 1]);
        return;
    }
    case 8: {
        const std::string name = GroupName(block);
        for (const std::string& g : state.groups)
            if (!g.empty() && NameKey(g) == NameKey(name))
                throw EngineError(DBERR_NAMETAKEN, "A group named " + name + " exists.");
        // The lowest free number is taken, also one freed by a removal: with groups 1 and 3 in use
        // the search stops at index 1, and the answer is number 2.
        auto free = std::find_if(state.groups.begin(), state.groups.end(),
                                 [](const std::string& g) { return g.empty(); });
        if (free == state.groups.end())
            throw EngineError(DBERR_TOOMANYGROUPS, "A database has at most eight groups.");
        *free = name;
        block[DBREQ_BYTE] = static_cast<BYTE>(free - state.groups.begin() + 1);
        return;
    }
    case 9: {
        const BYTE number = GroupIn(state, block[DBREQ_BYTE]);
        state.groups[number - 1].clear();
        // The number can be given to a new group later, so its members and field levels must go
        // with it; otherwise the new group would take them over.
        for (auto& [key, user] : state.users)
            if (user.group == number)
                user.group = 0;
        for (auto it = state.levels.begin(); it != state.levels.end();)
            it = it->first.first == number ? state.levels.erase(it) : std::next(it);
        return;
    }
    case 10: {
        const BYTE number = GroupIn(state, block[DBREQ_BYTE]);
        const std::string name = GroupName(block);
        // The group itself is passed over, so its name can be written again with other case.
        for (BYTE g = 1; g <= kGroups; ++g)
            if (g != number && !state.groups[g - 1].empty() &&
                NameKey(state.groups[g - 1]) == NameKey(name))
                throw EngineError(DBERR_NAMETAKEN, "A group named " + name + " exists.");
        state.groups[number - 1] = name;
        return;
    }
    case 12:
    case 13: {
        const WORD field = static_cast<WORD>(GetLe16(block + DBREQ_WORD));
        FieldOf(s, field);
        const BYTE number = GroupIn(state, block[DBREQ_BYTE]);
        if (code == 12) {
            block[DBREQ_ANSWERBYTE] = state.level(number, field);
            return;
        }
        BYTE level = block[DBREQ_ANSWERBYTE];
        // Level 2 is taken as 3, so the map holds only levels 1 and 3.
        if (level == 2)
            level = kLevelNone;
        if (level != kLevelFull && level != kLevelReadOnly && level != kLevelNone)
            throw EngineError(DBERR_BADARGUMENT, "An access level is 0, 1 or 3.");
        // Full access is kept as the absence of an entry.
        if (level == kLevelFull)
            state.levels.erase({number, field});
        else
            state.levels[{number, field}] = level;
        return;
    }
    default:
        throw EngineError(DBERR_BADARGUMENT,
                          "No request has the code " + std::to_string(code) + ".");
    }
}

} // namespace

extern "C" {

DBSTATUS DbRequest(WORD session, BYTE* block) {
    return Call(session, [&](EngineSession& s) {
        Require(block != nullptr, "No request block was given.");
        s.database();
        const WORD code = static_cast<WORD>(GetLe16(block + DBREQ_CODE));
        switch (code) {
        case DBREQ_BEGIN:
            Begin(s);
            return;
        case DBREQ_END:
            // Ending without a round is no error, so a front end can end one without knowing
            // whether it is open.
            if (s.security().round)
                EndRound(s);
            return;
        case DBREQ_COMMIT:
            Commit(s);
            return;
        default: {
            // The clear password a request carries is wiped in the block on
            // every way out.
            struct Wipe {
                BYTE* entry;
                bool carries;
                ~Wipe() {
                    if (carries)
                        sodium_memzero(entry, kPasswordArea);
                }
            } wipe{block + DBREQ_ENTRY, code == DBREQ_CREATE || code == DBREQ_WRITE};
            Answer(s, block, code);
        }
        }
    });
}

DBSTATUS DbOp1109(WORD session, DWORD block, WORD* count, WORD* second) {
    // Cleared ahead of the call, so a failed one leaves zeros; the count is set only after the
    // list was written.
    if (count)
        *count = 0;
    if (second)
        *second = 0;
    return Call(session, [&](EngineSession& s) {
        s.database();
        SessionSecurity& sec = s.security();
        // Inside a round the right was checked at its beginning, and the list shows the working
        // copy, changes not yet committed included.
        if (!sec.round)
            RequireRight(s, 0, "Listing the users");
        const SecurityState& state = sec.round ? *sec.round : sec.committed;
        std::string list;
        for (const auto& [key, user] : state.users) {
            list += user.name;
            list += '\0';
        }
        // Each name ends with a zero and one more ends the list: users AB and C give 6 bytes, no
        // users a single zero.
        list += '\0';
        s.writeBlock(block, list);
        if (count)
            *count = static_cast<WORD>(state.users.size());
    });
}

DBSTATUS DbCheckRight(WORD session, WORD right, WORD ask) {
    // Only an `ask` of 1 brings up the login; with other values a right that is not held is
    // refused at once.
    return Call(session, [&](EngineSession& s) { CheckRight(s, right, ask); });
}

DBSTATUS DbGetLoginName(WORD session, LPSTR buffer) {
    if (buffer)
        buffer[0] = 0;
    return Call(session, [&](EngineSession& s) {
        Require(buffer != nullptr, "No buffer for the user's name.");
        s.database();
        // Looked for first, so a user another program deleted is answered as an empty name.
        PollSecurity(s);
        const std::string name = LoginName(s);
        Require(name.size() < DB_USERNAMEBUFFER, "The user's name is longer than its buffer.");
        std::memcpy(buffer, name.c_str(), name.size() + 1);
    });
}

DBSTATUS DbOp1113(WORD session, LPSTR text, DWORD* mask) {
    if (text)
        text[0] = 0;
    if (mask)
        *mask = 0;
    return Call(session, [&](EngineSession& s) {
        Require(text != nullptr && mask != nullptr, "No buffer or no place for the mask.");
        s.database();
        PollSecurity(s);
        const SecurityState& state = s.security().committed;
        *mask = state.restrictionMask;
        // Whether a password is kept, never the password.
        if (!state.restrictionHash.empty()) {
            text[0] = DB_RESTRICTIONKEPT;
            text[1] = 0;
        }
    });
}

DBSTATUS DbOp1114(WORD session, LPCSTR password, DWORD mask) {
    return Call(session, [&](EngineSession& s) {
        RequireRight(s, kRightAdmin, "Changing the restriction");
        SessionSecurity& sec = s.security();
        // The proof comes from DbCheckRestriction or from an earlier change by this session.
        if (!sec.committed.restrictionHash.empty() && !sec.restrictionProven)
            throw EngineError(DBERR_SECURITY, "The restriction's password must be given first.");
        ClearText given(password ? std::string_view(password, strnlen(password, DB_TEXTPAIRSIZE))
                                 : std::string_view());
        if (given.text().size() > kMostPassword)
            throw EngineError(DBERR_BADARGUMENT,
                              "The restriction's password can have at most 10 characters.");
        // The password guards the protection: it goes when the protection
        // does, and the protection needs one.
        std::string hash;
        if (mask & DB_RESTRICTIONPROTECTED) {
            // An empty password with the protection bit set keeps the password already there, so
            // the mask can change alone; when none is kept, the call is refused. Without the bit
            // the hash stays empty, and saving it removes the password.
            hash = given.text().empty() ? sec.committed.restrictionHash : HashPassword(given);
            if (hash.empty())
                throw EngineError(DBERR_BADARGUMENT,
                                  "The database cannot be protected without a password.");
        }
        SecurityStore store(s.database());
        // Saved before the session's copy changes, so a failed save leaves both alike. The version
        // is read again so that the next look does not take this change for another program's.
        store.saveRestriction(mask, hash);
        sec.committed.restrictionMask = mask;
        sec.committed.restrictionHash = hash;
        sec.version = store.version();
        // The session that gave the password knows it.
        sec.restrictionProven = true;
    });
}

DBSTATUS DbCheckRestriction(WORD session, LPCSTR password) {
    return Call(session, [&](EngineSession& s) {
        s.database();
        PollSecurity(s);
        SessionSecurity& sec = s.security();
        ClearText given(password ? std::string_view(password, strnlen(password, DB_TEXTPAIRSIZE))
                                 : std::string_view());
        if (!sec.committed.restrictionHash.empty()) {
            // Tried again and again, it must wait after its refusals as a
            // login must: one tried sooner is not checked. Each wrong answer
            // also costs a second at once.
            LoginThrottle throttle(s.database());
            // The throttle is asked before the password is compared, so an attempt held back
            // learns nothing about it and is not settled.
            if (const std::int64_t left = throttle.admit(LoginThrottle::RestrictionKey()))
                throw LoginThrottle::HeldBack(left);
            const bool right = PasswordMatches(sec.committed.restrictionHash, given);
            // Counted before the pause and the refusal, since the throw leaves the function.
            throttle.settle(LoginThrottle::RestrictionKey(), right);
            if (!right) {
                WaitMs(kRestrictionRefusalPauseMs);
                throw EngineError(DBERR_SECURITY, "The restriction's password is not right.");
            }
        }
        // Also reached when no password is kept: there is nothing to prove then, and any answer is
        // accepted.
        sec.restrictionProven = true;
    });
}

} // extern "C"
