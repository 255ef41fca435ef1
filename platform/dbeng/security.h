#pragma once
// The security of a database as a session meets it: its user (logged in at
// the open through the password callbacks), the rights the user holds, the
// access of the user's group to fields and items, a request round's working
// copy, and changes other programs make, found at the session's next call.
//
// Rights: privilege flag A holds every right; B all but 0 and 13; the user
// flags at bytes 14 to 18 of the user record rights 6 and 3, 4, 2, 5 and 16.
// A bit of DB_RESTRICTIONLOCKABLE set in the restriction mask takes its
// right from every user who does not hold right 0.
// Without users everyone holds every right, and the session that made the
// first users keeps them until it ends. A session whose database gained
// users from another program and that logged in as no one holds none. A
// session whose user another program deleted holds none either, and no
// field or item is open to it.

#include "platform/dbeng/engine_session.h"
#include "platform/dbeng/security_store.h"

#include <chrono>
#include <optional>
#include <string>

namespace dbeng {

// The rights the engine's calls need.
inline constexpr WORD kRightAdmin = 0;      // users, groups, rounds, the restriction
inline constexpr WORD kRightFormats = 1;    // field formats, programs and program lists
inline constexpr WORD kRightDelete = 3;     // deleting records
inline constexpr WORD kRightRecords = 6;    // adding and changing records, importing
inline constexpr WORD kRightStructure = 14; // fields, the structure and its settings
// The rights of the structure editor's columns, each needed to write its
// attribute of fields (the others need kRightFormats).
inline constexpr WORD kRightChecks = 7;
inline constexpr WORD kRightStartValues = 8;
inline constexpr WORD kRightChoices = 9;
inline constexpr WORD kRightProgramFlags = 10;
inline constexpr WORD kRightFreeTexts = 12;
// The structure table (DbStructureOp1077) and the text pair (DbOp1112).
inline constexpr WORD kRightStructureTable = 11;
inline constexpr WORD kRightTextPair = 13;

struct SessionSecurity {
    // How often the start of a call looks for another program's change.
    static constexpr std::chrono::milliseconds kLookEvery{1};
    // Whether the connection is still in the write transaction the last look
    // was made in: while it lasts no other program can commit, so a look
    // would find nothing new.
    bool inLookedTransaction(const SqliteDb& db) const {
        return db.transactionEpoch() == lookedInTransaction && db.inTransaction();
    }

    SecurityState committed;     // as the file holds it
    std::int64_t version = -1;   // the security's version last read
    std::string fileChange;      // the file's change bytes at the last look
    bool lookedThisCall = false; // the current call looked already
    std::chrono::steady_clock::time_point lastLook{};
    // The write transaction the last look was made in: while it lasts no
    // other program can commit, so nothing new can be found.
    std::uint64_t lookedInTransaction = ~std::uint64_t{0};
    std::string userKey;   // the logged-in user, empty for none
    bool everyone = false; // holds every right until the session ends
    // The logged-in user was deleted meanwhile: the session is no one's,
    // holding no right, and no field or item is open to it.
    bool userGone = false;
    // Logged in as no one, not by a deletion: every field is open to it.
    bool asNoOne() const { return userKey.empty() && !userGone; }
    // Every right, field and item is the session's: the database has no
    // users, or the session made its first ones.
    bool unrestricted() const { return committed.users.empty() || everyone; }
    // A request round's working copy and the state it started from.
    std::optional<SecurityState> round;
    std::optional<SecurityState> roundBase;
    bool restrictionProven = false; // the restriction's password was given
    bool openAskedRecalc = false;   // the open answered 0xFF, until DbAfterOpen
    bool recalcAsked = false;       // inside the commit's _RECALCSECURITY
};

// ---- the open and every call
// Reads the security of the database just opened or made; when it has users,
// logs the user in through _GETPASSWORD (and _GETNEWPASSWORD): an answer of 2
// or a fifth refusal in a row throws DBERR_LOGIN. Answers the open's
// security byte: 0xFF after a recalculation that did not end, else 0.
BYTE OpenSecurity(EngineSession& s);
// The security of a database just made as a copy of `source`'s design: the
// session takes the login of `source` (its user, or every right when
// `source` holds every right) without asking, the copy holding the same
// users when their design was copied too.
void OpenCopiedSecurity(EngineSession& s, const EngineSession& source);
// Finds a change another program made to the security, reloads the user's
// rights and calls _CHANGEDRIGHTS; nothing fails here. Every check of a
// right, a field's access or an item's access looks once in its call; the
// start of a call (EngineSession::beforeCall) looks when a millisecond has
// passed since the last look, so that stepping through records pays nothing
// for it. Within the write transaction looked in, the look is made already.
// PollSecurityNow is the look itself, for a call that has not looked yet.
void PollSecurityNow(EngineSession& s) noexcept;
inline void PollSecurity(EngineSession& s) noexcept {
    const SessionSecurity* sec = s.madeSecurity();
    if (!sec || !sec->lookedThisCall)
        PollSecurityNow(s);
}
// After a commit: the state the file now holds is the session's, the
// recalculation runs (_RECALCSECURITY 0) and the front end hears of it
// (_CHANGEDRIGHTS).
void CommitSecurity(EngineSession& s, const SecurityState& committed);

// ---- rights
bool HasRight(EngineSession& s, WORD right);
// Refuses (DBERR_SECURITY) what needs `right`; `what` names it. Once the
// call has looked, a database without users (or a session that holds every
// right) needs no look at the user; RequireRightNow is the whole check.
void RequireRightNow(EngineSession& s, WORD right, const char* what);
inline void RequireRight(EngineSession& s, WORD right, const char* what) {
    const SessionSecurity* sec = s.madeSecurity();
    if (sec && sec->lookedThisCall && sec->unrestricted())
        return;
    RequireRightNow(s, right, what);
}
// DbCheckRight: held, or with `ask` a password of a user who holds it
// (_GETPASSWORD), who is then logged in; else DBERR_SECURITY.
void CheckRight(EngineSession& s, WORD right, WORD ask);
// Whether the database has users (its committed state).
bool Protected(EngineSession& s);

// ---- fields, items and objects
// The access level of the session's user to a field: 0 full, 1 read only, 3
// none. Privileged users and users in no group have full access.
BYTE FieldLevel(EngineSession& s, WORD fieldId);
inline bool FieldHidden(EngineSession& s, WORD fieldId) {
    // A session logged in as no one (its user not deleted) sees every
    // field (FieldLevel), which every read of a field asks first.
    const SessionSecurity* sec = s.madeSecurity();
    if (!sec || sec->asNoOne())
        return false;
    return FieldLevel(s, fieldId) == kLevelNone;
}
// Refuses (DBERR_SECURITY) a value written into a field of level 1 or 3.
// A session logged in as no one (its user not deleted) writes every field
// (FieldLevel), so a record's every value needs no look for it;
// RequireWritableByUser is the check of a logged-in user's access.
void RequireWritableByUser(EngineSession& s, WORD fieldId);
inline void RequireWritable(EngineSession& s, WORD fieldId) {
    const SessionSecurity* sec = s.madeSecurity();
    if (sec && !sec->asNoOne())
        RequireWritableByUser(s, fieldId);
}
// Refuses (DBERR_SECURITY) a search or sort on a field of level 3.
void RequireSearchable(EngineSession& s, WORD fieldId);
// Whether the session's user may use an item of access level `access` (the
// groups that may not, bit g - 1).
bool MayUse(EngineSession& s, BYTE access);
// The access level of a stored object of `ownerKind`: the groups for which a
// field it names has level 3 (for the mass update's object, owner kind 11,
// also level 1).
BYTE ObjectAccess(EngineSession& s, const RecordObject& object, WORD ownerKind);
// Refuses (DBERR_SECURITY) a store or removal of an item of `kind` that needs
// a right the user does not hold: forms 5 (15 while bit 31 of the restriction
// is set), labels and reports 5, scripts 16, mass updates 4. The form the
// engine asked for (the first stored after an open answering mode 1 or 2,
// before DbAfterOpen) and the first form of a database need no right;
// removing one always does.
enum class ItemChange { Store, Remove };
void RequireItemRight(EngineSession& s, WORD kind, ItemChange change);

// Refuses (DBERR_SECURITY) a write of stored items' access levels that the
// engine did not ask for: outside the recalculation a commit asks for
// (_RECALCSECURITY) or an open answering the security byte 0xFF asks for
// (until DbAfterOpen), it needs right 0.
void RequireAccessWrite(EngineSession& s);
// The access level an item keeps when a recalculation writes `written` over
// `current`: an item the session's user may not use keeps its level, since
// the user's front end could not read the item to work it out.
BYTE WrittenAccess(EngineSession& s, BYTE current, BYTE written);

// The user names for the lock table: the logged-in user's, empty for none.
std::string LoginName(EngineSession& s);

} // namespace dbeng
