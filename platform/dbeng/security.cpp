// The session's side of the security: logging in, rights, the access of
// fields and items, and changes found at a call.

#include "platform/dbeng/security.h"

#include "platform/dbeng/engine_call.h"
#include "platform/dbeng/login_throttle.h"
#include "platform/dbeng/stored_items.h"

#include "platform/win/codepage.h"

#include <sodium.h>

#include <cstring>

namespace dbeng {

namespace {

constexpr int kMostRefusals = 5;
constexpr int kMostHeld = 5;
constexpr std::size_t kCallbackText = DB_PASSWORDBUFFER;
constexpr WORD kRightAll = 0;
constexpr WORD kRightUnprivileged = 13;
constexpr WORD kMassUpdateOwner = 11;

// The security as the file holds it now: what another program changed is
// found first.
SessionSecurity& Fresh(EngineSession& s) {
    PollSecurity(s);
    return s.security();
}

const SecurityUser* UserOf(EngineSession& s) {
    SessionSecurity& sec = s.security();
    if (sec.userKey.empty())
        return nullptr;
    auto it = sec.committed.users.find(sec.userKey);
    return it == sec.committed.users.end() ? nullptr : &it->second;
}

bool UserHolds(const SecurityUser& u, WORD right) {
    if (u.flags[0])
        return true;
    if (u.flags[1])
        return right != kRightAll && right != kRightUnprivileged;
    switch (right) {
    case 6:
    case 3:
        return u.flags[2] != 0;
    case 4:
        return u.flags[3] != 0;
    case 2:
        return u.flags[4] != 0;
    case 5:
        return u.flags[5] != 0;
    case 16:
        return u.flags[6] != 0;
    default:
        return false;
    }
}

// Whether the restriction mask takes `right` from the user: bit r locks
// right r for every user who does not hold right 0.
bool LockedForUser(const SecurityState& state, const SecurityUser& u, WORD right) {
    return right < 32 && (DB_RESTRICTIONLOCKABLE & state.restrictionMask & (DWORD{1} << right)) &&
           !UserHolds(u, kRightAll);
}

bool UserMayUse(const SecurityState& state, const SecurityUser& u, WORD right) {
    return UserHolds(u, right) && !LockedForUser(state, u, right);
}

// The user a login names. The front end sends names upper-cased by code page
// 1252's rule, beyond the A to Z by which names are told apart, so a name
// that is no user's is taken as the one user whose name upper-cased is the
// name upper-cased; none when no user's is, or several are.
SecurityState::Users::iterator LoginUser(SecurityState& state, const std::string& name) {
    auto it = state.users.find(NameKey(name));
    if (it != state.users.end())
        return it;
    const std::string wanted = UpperCase(name);
    auto found = state.users.end();
    for (auto u = state.users.begin(); u != state.users.end(); ++u) {
        if (UpperCase(u->second.name) != wanted)
            continue;
        if (found != state.users.end())
            return state.users.end();
        found = u;
    }
    return found;
}

// A callback's answer; one that throws answers "stop".
template <class F> WORD Ask(F&& call) {
    try {
        return call();
    } catch (...) {
        return 2;
    }
}

// Asks for a user and password until one is right, with a change of the
// password when the front end asks for one; answers the user's key, or
// empty after an answer of 2, a fifth refusal or a fifth attempt held back
// in a row. `accept` decides whether a user whose password was right is taken; one who
// is not counts as a refusal. An attempt that comes before the wait after
// its name's refusals has passed is held back at once: the status record
// says how long is left, and the next request is of kind 2. `heldLeft` is
// the milliseconds the last attempt was held back before its turn, 0 when it
// was not held back.
template <class Accept>
std::string AskForLogin(EngineSession& s, Accept&& accept, std::int64_t& heldLeft) {
    SessionSecurity& sec = s.security();
    const DBCALLBACKS& cb = s.block().callbacks;
    WORD kind = DB_ASK_FIRST;
    for (int refusals = 0, held = 0; refusals < kMostRefusals && held < kMostHeld;) {
        char user[kCallbackText] = {};
        char typed[kCallbackText] = {};
        char fresh[kCallbackText] = {};
        WORD change = 0;
        WORD answer =
            cb.getPassword
                ? Ask([&] { return cb.getPassword(s.number(), user, typed, kind, &change); })
                : 2;
        if (answer != 2 && change) {
            WORD flag = 0;
            std::memset(user, 0, sizeof user);
            sodium_memzero(typed, sizeof typed);
            answer = cb.getNewPassword ? Ask([&] {
                return cb.getNewPassword(s.number(), user, typed, fresh, kind, &flag);
            })
                                       : 2;
        }
        ClearText password, newPassword;
        password.take(typed, sizeof typed);
        newPassword.take(fresh, sizeof fresh);
        if (answer == 2)
            return {};
        const std::string name(user, strnlen(user, kCallbackText - 1));
        auto it = LoginUser(sec.committed, name);
        const bool known = it != sec.committed.users.end();
        // Each attempt must wait after the name's refusals, and a name that
        // is no user's is checked as long as a user's password: neither the
        // time nor the answer tells which of the two was wrong.
        LoginThrottle throttle(s.database());
        const std::string counted =
            known ? LoginThrottle::UserKey(it->first) : throttle.unknownNameKey(name);
        heldLeft = throttle.admit(counted);
        if (heldLeft > 0) {
            const EngineError wait = LoginThrottle::HeldBack(heldLeft);
            s.fail(wait.status(), wait.what(), wait.fieldId());
            ++held;
            kind = DB_ASK_AFTER_HELD;
            continue;
        }
        held = 0;
        const bool right = PasswordMatches(known ? it->second.hash : std::string(), password);
        // A user who may not be taken is refused as a wrong password is, so
        // that the front end can offer another login; nothing is changed.
        const bool taken = known && right && accept(it->second) &&
                           (!change || newPassword.text().size() <= kMostPassword);
        throttle.settle(counted, taken);
        if (!taken) {
            ++refusals;
            kind = DB_ASK_AFTER_REFUSAL;
            continue;
        }
        const std::string key = it->first;
        if (change) {
            const std::string hash = HashPassword(newPassword);
            SecurityStore store(s.database());
            store.savePassword(key, hash);
            it->second.hash = hash;
            sec.version = store.version();
        }
        return key;
    }
    return {};
}

void Tell(EngineSession& s, DBSESSIONPROC DBCALLBACKS::*entry) {
    if (DBSESSIONPROC call = s.block().callbacks.*entry)
        Ask([&] { return call(s.number()); });
}

void EnterLogin(EngineSession& s, const std::string& key) {
    SessionSecurity& sec = s.security();
    sec.userKey = key;
    s.database().renameHolder(win::Cp1252ToUtf8(sec.committed.users.at(key).name));
}

} // namespace

bool Protected(EngineSession& s) {
    return !Fresh(s).committed.users.empty();
}

BYTE OpenSecurity(EngineSession& s) {
    SecurityStore store(s.database());
    store.ensureTables();
    SessionSecurity& sec = s.security();
    sec.version = store.version();
    sec.fileChange = s.database().db().fileChangeBytes();
    sec.committed = store.load();
    if (Protected(s)) {
        std::int64_t heldLeft = 0;
        const std::string key = AskForLogin(
            s, [](const SecurityUser&) { return true; }, heldLeft);
        if (key.empty()) {
            std::string text = "The login to the database was refused.";
            if (heldLeft > 0)
                text = text + " " + LoginThrottle::HeldBack(heldLeft).what();
            throw EngineError(DBERR_LOGIN, text);
        }
        Tell(s, &DBCALLBACKS::removePasswordPrompt);
        EnterLogin(s, key);
    }
    return store.recalcPending() ? 0xFF : 0;
}

void OpenCopiedSecurity(EngineSession& s, const EngineSession& source) {
    SecurityStore store(s.database());
    store.ensureTables();
    SessionSecurity& sec = s.security();
    sec.version = store.version();
    sec.fileChange = s.database().db().fileChangeBytes();
    sec.committed = store.load();
    const SessionSecurity* from = source.madeSecurity();
    if (!from)
        return;
    sec.everyone = from->everyone;
    if (!from->userKey.empty() && sec.committed.users.count(from->userKey))
        EnterLogin(s, from->userKey);
}

void PollSecurityNow(EngineSession& s) noexcept {
    try {
        if (!s.hasDatabase())
            return;
        SessionSecurity& sec = s.security();
        if (sec.lookedThisCall)
            return;
        SqliteDb& db = s.database().db();
        // Within the write transaction looked in, nothing new can be found:
        // that serves as the call's look.
        sec.lookedThisCall = true;
        if (sec.inLookedTransaction(db))
            return;
        const std::uint64_t transaction =
            db.inTransaction() ? db.transactionEpoch() : ~std::uint64_t{0};
        sec.lastLook = std::chrono::steady_clock::now();
        sec.lookedInTransaction = transaction;
        // A look at the file's change counter costs one read; only when the
        // file changed is the security's version read.
        std::string change = s.database().db().fileChangeBytes();
        if (!change.empty() && change == sec.fileChange)
            return;
        sec.fileChange = std::move(change);
        SecurityStore store(s.database());
        const std::int64_t version = store.version();
        if (version == sec.version)
            return;
        sec.version = version;
        sec.committed = store.load();
        if (!sec.userKey.empty() && !sec.committed.users.count(sec.userKey)) {
            sec.userKey.clear(); // deleted: a user no longer
            sec.userGone = true;
        }
        Tell(s, &DBCALLBACKS::changedRights);
    } catch (...) {
        // Found at a later call.
    }
}

void CommitSecurity(EngineSession& s, const SecurityState& committed) {
    SessionSecurity& sec = s.security();
    if (sec.committed.users.empty() && !committed.users.empty())
        sec.everyone = true;
    sec.committed = committed;
    if (!sec.userKey.empty() && !sec.committed.users.count(sec.userKey)) {
        sec.userKey.clear();
        sec.userGone = true;
    }
    SecurityStore store(s.database());
    sec.version = store.version();
    WORD answer = 2;
    if (DBWORDPROC recalc = s.block().callbacks.recalcSecurity) {
        // Its write-back of the items' access levels needs no right.
        sec.recalcAsked = true;
        struct Asked {
            bool& flag;
            ~Asked() { flag = false; }
        } asked{sec.recalcAsked};
        answer = Ask([&] { return recalc(s.number(), 0); });
    }
    // Left set, the next open asks for the recalculation again.
    if (answer == 0)
        store.setRecalcPending(false);
    Tell(s, &DBCALLBACKS::changedRights);
}

bool HasRight(EngineSession& s, WORD right) {
    SessionSecurity& sec = Fresh(s);
    if (sec.unrestricted())
        return true;
    const SecurityUser* u = UserOf(s);
    return u && UserMayUse(sec.committed, *u, right);
}

void RequireRightNow(EngineSession& s, WORD right, const char* what) {
    if (HasRight(s, right))
        return;
    const SecurityUser* u = UserOf(s);
    throw EngineError(DBERR_SECURITY, std::string(what) + " needs right " + std::to_string(right) +
                                          (u ? ", which the user " + u->name + " does not hold."
                                             : "; the session is logged in as no user."));
}

void CheckRight(EngineSession& s, WORD right, WORD ask) {
    s.database();
    if (HasRight(s, right))
        return;
    if (ask == 1) {
        std::int64_t heldLeft = 0;
        const std::string key = AskForLogin(
            s, [&](const SecurityUser& u) { return UserMayUse(s.security().committed, u, right); },
            heldLeft);
        Tell(s, &DBCALLBACKS::removePasswordPrompt);
        if (!key.empty()) {
            EnterLogin(s, key);
            Tell(s, &DBCALLBACKS::changedRights);
            return;
        }
    }
    RequireRight(s, right, "This function");
}

BYTE FieldLevel(EngineSession& s, WORD fieldId) {
    // A session logged in as no one reads every field whatever changes; only
    // a user's access needs the file's latest word.
    if (s.security().asNoOne())
        return kLevelFull;
    SessionSecurity& sec = Fresh(s);
    if (sec.unrestricted())
        return kLevelFull;
    const SecurityUser* u = UserOf(s);
    if (!u)
        return sec.userGone ? kLevelNone : kLevelFull;
    if (u->privileged() || u->group == 0)
        return kLevelFull;
    return sec.committed.level(u->group, fieldId);
}

void RequireWritableByUser(EngineSession& s, WORD fieldId) {
    if (FieldLevel(s, fieldId) == kLevelFull)
        return;
    const FieldDef* f = s.database().field(fieldId);
    throw EngineError(DBERR_SECURITY,
                      "The field " + (f ? f->label : std::to_string(fieldId)) +
                          " cannot be changed by this user.",
                      fieldId);
}

void RequireSearchable(EngineSession& s, WORD fieldId) {
    if (!FieldHidden(s, fieldId))
        return;
    throw EngineError(
        DBERR_SECURITY,
        "This user cannot search or sort on the field " + std::to_string(fieldId) + ".", fieldId);
}

bool MayUse(EngineSession& s, BYTE access) {
    SessionSecurity& sec = Fresh(s);
    if (sec.unrestricted())
        return true;
    const SecurityUser* u = UserOf(s);
    if (!u)
        return !sec.userGone;
    if (u->privileged() || u->group == 0)
        return true;
    return (access & (1u << (u->group - 1))) == 0;
}

BYTE ObjectAccess(EngineSession& s, const RecordObject& object, WORD ownerKind) {
    const SecurityState& state = Fresh(s).committed;
    BYTE access = 0;
    for (const auto& [field, text] : object.texts) {
        if (text.empty())
            continue;
        for (BYTE g = 1; g <= kGroups; ++g) {
            const BYTE level = state.level(g, field);
            if (level == kLevelNone || (ownerKind == kMassUpdateOwner && level == kLevelReadOnly))
                access |= static_cast<BYTE>(1u << (g - 1));
        }
    }
    return access;
}

void RequireItemRight(EngineSession& s, WORD kind, ItemChange change) {
    WORD right = 0;
    const char* what = nullptr;
    if (kind == DBITEM_FORM) {
        if (change == ItemChange::Store &&
            (s.items().formAsked || !ItemStore(s.database()).anyOfKind(DBITEM_FORM)))
            return;
        right = (Fresh(s).committed.restrictionMask & DB_RESTRICTIONPROTECTED) ? 15 : 5;
        what = "Storing or deleting a form";
    } else if (kind >= 21 && kind <= 23) {
        right = 5;
        what = "Storing or deleting a report or label";
    } else if (kind == 25) {
        right = 16;
        what = "Storing or deleting a query script";
    } else if (kind == 11) {
        right = 4;
        what = "Storing or deleting a mass update";
    } else {
        return;
    }
    RequireRight(s, right, what);
}

void RequireAccessWrite(EngineSession& s) {
    const SessionSecurity& sec = s.security();
    if (sec.recalcAsked || sec.openAskedRecalc)
        return;
    RequireRight(s, kRightAll, "Changing the access levels of stored items");
}

BYTE WrittenAccess(EngineSession& s, BYTE current, BYTE written) {
    return MayUse(s, current) ? written : current;
}

std::string LoginName(EngineSession& s) {
    const SecurityUser* u = UserOf(s);
    return u ? u->name : std::string();
}

} // namespace dbeng
