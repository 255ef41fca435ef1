/*
 * Slows down repeated wrong logins by keeping, for each key, a count of refusals and the time of
 * the last attempt. A login asks admit first, which either tells how long to wait or charges the
 * attempt in advance, and then reports the outcome to settle for the same key. The two calls share
 * mCharged, so settle must follow its own admit on the same object. Both alter counts through
 * change, which writes them to the database's table, or to a map of the process when the table
 * cannot be written; read looks at both places.
 */
#include "platform/dbeng/login_throttle.h"

#include "platform/dbeng/database_file_internal.h"
#include "platform/dbeng/engine_clock.h"
#include "platform/dbeng/own_tables.h"
#include "platform/dbeng/security_store.h"

#include <sodium.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace dbeng {

using namespace detail;

namespace {

constexpr std::int64_t kFirstWaitMs = 500;
constexpr std::int64_t kLongestWaitMs = 30000;
// A count whose last attempt lies this far back is forgotten, for users and
// other names alike.
constexpr std::int64_t kForgottenAfterMs = 24LL * 60 * 60 * 1000;
// The groups of names that are no user's: a key's first byte is never zero.
constexpr char kUnknownNameMark = '\0';
// Two bytes of the hash make 65,536 groups, which bounds the rows that names of no user can add to
// the table.
constexpr std::size_t kUnknownNameBytes = 2;
constexpr const char* kRestrictionMark = "\x01restriction";

constexpr const char* kTable = "CREATE TABLE IF NOT EXISTS login_refusals(name_key BLOB PRIMARY "
                               "KEY, refusals INTEGER NOT NULL, last_at INTEGER NOT NULL);";

// The counts of databases that may not be written, by their stamp and key.
std::mutex gKeptLock;
// The map's key is the stamp, a zero byte and the count's key; the pair holds the refusals and
// then the time of the last attempt. Reached only under gKeptLock.
std::map<std::string, std::pair<std::int64_t, std::int64_t>> gKept;

} // namespace

// The wait doubles with each refusal up to the longest: 1 gives 500 ms, 2 gives 1000, 6 gives
// 16000, and 7 would give 32000 but is cut to 30000. The loop stops once the longest is reached,
// so a huge count neither overflows nor takes long.
std::int64_t LoginThrottle::WaitAfter(std::int64_t refusals) {
    if (refusals <= 0)
        return 0;
    std::int64_t wait = kFirstWaitMs;
    for (std::int64_t n = 1; n < refusals && wait < kLongestWaitMs; ++n)
        wait *= 2;
    return std::min(wait, kLongestWaitMs);
}

EngineError LoginThrottle::HeldBack(std::int64_t leftMs) {
    // Rounded up, so that nobody is told to come back too early: 1 ms and 1000 ms give 1 second,
    // 1001 ms gives 2. The upper bound keeps the number within the WORD passed below.
    const std::int64_t seconds = std::clamp<std::int64_t>((leftMs + 999) / 1000, 1, 0xFFFF);
    return EngineError(DBERR_LOGINWAIT,
                       "Too many wrong passwords were tried; wait " + std::to_string(seconds) +
                           (seconds == 1 ? " second" : " seconds") + ", then try again.",
                       static_cast<WORD>(seconds));
}

std::string LoginThrottle::unknownNameKey(std::string_view name) const {
    const std::string folded = NameKey(UpperCase(name));
    // Keyed by the database's stamp, made as long as the hash's shortest key.
    std::string key = mFile.stamp().substr(0, crypto_generichash_KEYBYTES_MAX);
    if (key.size() < crypto_generichash_KEYBYTES_MIN)
        key.resize(crypto_generichash_KEYBYTES_MIN, '\0');
    unsigned char hash[crypto_generichash_BYTES_MIN];
    if (sodium_init() < 0 ||
        crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(folded.data()),
                           folded.size(), reinterpret_cast<const unsigned char*>(key.data()),
                           key.size()) != 0)
        throw EngineError(DBERR_STORAGE, "The password library could not be started.");
    // The key is three bytes long, the mark and two of the hash, so different names that fall into
    // one group share a count and a wait.
    return std::string(1, kUnknownNameMark) +
           std::string(reinterpret_cast<const char*>(hash), kUnknownNameBytes);
}

std::string LoginThrottle::RestrictionKey() {
    return kRestrictionMark;
}

std::optional<LoginThrottle::Count> LoginThrottle::read(const std::string& key) {
    std::optional<Count> found;
    {
        std::lock_guard<std::mutex> hold(gKeptLock);
        auto it = gKept.find(mFile.stamp() + '\0' + key);
        if (it != gKept.end())
            found = Count{it->second.first, it->second.second};
    }
    try {
        SqliteDb& db = mFile.db();
        if (!HasTable(db, "login_refusals"))
            return found;
        Statement& st =
            db.cached("SELECT refusals, last_at FROM login_refusals WHERE name_key = ?1");
        st.bindBlob(1, key);
        // Where both places hold a count, the one with more refusals wins, so an outdated row
        // cannot shorten a wait kept in the process.
        if (st.step() && (!found || st.columnInt(0) > found->refusals))
            found = Count{st.columnInt(0), st.columnInt(1)};
        st.reset();
    } catch (const SqliteError&) {
        // Unreadable, the count of the process stands.
    } catch (const EngineError&) {
    }
    return found;
}

// Hands f the present count, empty if there is none, and stores what f leaves; a count that f
// resets is deleted. When the database fails after f has run, f runs again on a count read afresh,
// this time for the map.
template <typename F> void LoginThrottle::change(const std::string& key, F&& f) {
    const std::string kept = mFile.stamp() + '\0' + key;
    if (!mFile.readOnly()) {
        try {
            SqliteDb& db = mFile.db();
            EnsureTables(db, "login_refusals", kTable, "the table of refused logins");
            // Reading and writing share one transaction, so that the new count rests on the row it
            // replaces.
            Transaction t(db);
            std::optional<Count> count;
            {
                Statement get(db,
                              "SELECT refusals, last_at FROM login_refusals WHERE name_key = ?1");
                get.bindBlob(1, key);
                if (get.step())
                    count = Count{get.columnInt(0), get.columnInt(1)};
            }
            f(count);
            if (count) {
                Statement put(db, "INSERT OR REPLACE INTO login_refusals(name_key, refusals, "
                                  "last_at) VALUES (?1, ?2, ?3)");
                put.bindBlob(1, key).bind(2, count->refusals).bind(3, count->at).run();
                // Each stored count also sweeps out the old rows of every key; the row just
                // written stays, as its time lies a full day after the limit.
                Statement forget(db, "DELETE FROM login_refusals WHERE last_at < ?1");
                forget.bind(1, count->at - kForgottenAfterMs).run();
            } else {
                Statement clear(db, "DELETE FROM login_refusals WHERE name_key = ?1");
                clear.bindBlob(1, key).run();
            }
            t.commit();
            std::lock_guard<std::mutex> hold(gKeptLock);
            // The row now holds the truth. An entry left in the map could outrank it in read and
            // bring back a count that was just cleared.
            gKept.erase(kept);
            return;
        } catch (const SqliteError&) {
            // Kept in the process below.
        } catch (const EngineError&) {
        }
    }
    std::optional<Count> count = read(key);
    f(count);
    std::lock_guard<std::mutex> hold(gKeptLock);
    if (count)
        gKept[kept] = {count->refusals, count->at};
    else
        gKept.erase(kept);
}

// Returns the milliseconds still to wait, or 0 if the attempt may go on. With 3 refusals the wait
// is 2000 ms: 1500 ms after the last attempt 500 are left and nothing is charged; at 2000 ms the
// attempt is let through and counted as the fourth.
std::int64_t LoginThrottle::admit(const std::string& key) {
    mCharged = false;
    const std::optional<Count> seen = read(key);
    if (!seen || seen->refusals <= 0)
        return 0;
    const std::int64_t now = WallClockMs();
    std::int64_t left = 0;
    bool charged = false;
    change(key, [&](std::optional<Count>& count) {
        // Cleared meanwhile by a right login elsewhere: nothing to wait for.
        if (!count)
            return;
        // The wait runs from the attempt before; a moment ahead of this
        // clock (another machine's) is taken as now, so that it holds an
        // attempt back no longer than the wait itself.
        count->at = std::min(count->at, now);
        left = count->at + WaitAfter(count->refusals) - now;
        if (left > 0)
            return;
        left = 0;
        // Counted as refused before the password is known, so that attempts made at the same time
        // each meet the count the one before has raised.
        charged = true;
        count->refusals += 1;
        count->at = now;
    });
    mCharged = charged;
    return left;
}

void LoginThrottle::settle(const std::string& key, bool right) {
    if (right) {
        // A name without any count costs no write here.
        if (mCharged || read(key))
            change(key, [](std::optional<Count>& count) { count.reset(); });
        return;
    }
    // The refusal was already counted by admit; counting it again would double the wait twice for
    // one attempt.
    if (mCharged)
        return;
    const std::int64_t now = WallClockMs();
    change(key, [&](std::optional<Count>& count) {
        if (!count)
            count = Count{};
        count->refusals += 1;
        // The time never moves back behind an attempt that another session has stored meanwhile.
        count->at = std::max(count->at, now);
    });
}

} // namespace dbeng
