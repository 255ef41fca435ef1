#pragma once
// How quickly passwords may be tried: the refusals of each name tried on a
// database are kept in its file (the table login_refusals), so that neither a
// new open nor another program starts them again. After each refusal the
// next attempt for that name must wait longer: 0.5 s, doubling up to 30 s,
// counted from the attempt before; one that comes sooner is held back at
// once, its password not checked and nothing counted, and the caller is told
// how long is left. A right password clears the name's count.
//
// A name that is no user's counts the same way, under one of 65,536 groups a
// hash of the name keyed by the database's stamp picks: an attempt for it
// is held back and takes as long as one for a user, and no typed name (which
// may be a password typed in the wrong box) is kept. An attempt let through
// is charged before its password is checked, so that attempts made at once
// by several programs cannot share one turn. A database the session may not
// write keeps the count in the process instead. The time is the engine's
// clock (engine_clock.h).

#include "platform/dbeng/database_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dbeng {

class LoginThrottle {
public:
    explicit LoginThrottle(DatabaseFile& file) : mFile(file) {}

    // The key of the refusals of a user (the user's name key), of a name
    // that is no user's (below), and of the restriction's password.
    static std::string UserKey(const std::string& nameKey) { return nameKey; }
    std::string unknownNameKey(std::string_view name) const;
    static std::string RestrictionKey();

    // Before the password for `key` is checked: 0 when the attempt may go
    // on (charged when the key has refusals), else the milliseconds left
    // before it may, the attempt held back and nothing counted.
    std::int64_t admit(const std::string& key);
    // After an attempt admit let through: a right password clears the
    // count; a refusal counts one (unless admit charged it already).
    void settle(const std::string& key, bool right);

    // The failure of an attempt held back `leftMs` milliseconds before its
    // turn: DBERR_LOGINWAIT, its text saying how long to wait and its word
    // at +4 of the status record (the error's field) the seconds, rounded up.
    static EngineError HeldBack(std::int64_t leftMs);

    // The wait after `refusals` refusals in a row, in milliseconds.
    static std::int64_t WaitAfter(std::int64_t refusals);

private:
    struct Count {
        std::int64_t refusals = 0;
        std::int64_t at = 0; // the moment of the last attempt (WallClockMs)
    };
    std::optional<Count> read(const std::string& key);
    // Runs `f` on the key's count (none: the key has no refusals; left none,
    // the key's count is cleared) in one transaction of the file, or in the
    // process where the file may not be written.
    template <typename F> void change(const std::string& key, F&& f);

    DatabaseFile& mFile;
    bool mCharged = false;
};

} // namespace dbeng
