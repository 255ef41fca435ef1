#pragma once
// How quickly passwords may be tried: the refusals of each name tried on a
// database are kept in its file (the table login_refusals), so that neither a
// new open nor another program starts them again. After each refusal the
// next attempt for that name waits longer: 0.5 s, doubling up to 30 s,
// counted from the attempt before; a right password clears the name's count.
//
// A name that is no user's counts the same way, under one of 65,536 groups a
// hash of the name keyed by the database's stamp picks: an attempt for it
// waits and takes as long as one for a user, and no typed name (which may be
// a password typed in the wrong box) is kept. Attempts made at once by
// several programs are each charged before their password is checked, so
// they wait their turns. A database the session may not write keeps the
// count in the process instead. The waits follow the engine's clock
// (engine_clock.h).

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

    // Before the password for `key` is checked: charges the attempt when the
    // key has refusals, and waits for as long as they say.
    void hold(const std::string& key);
    // After it: a right password clears the count; a refusal counts one
    // (unless hold charged it already).
    void settle(const std::string& key, bool right);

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
