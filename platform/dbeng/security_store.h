#pragma once
// The security of a database as its file keeps it: users, groups, the
// access levels of fields for groups, and the restriction. Passwords are
// kept only as Argon2id strings (libsodium's crypto_pwhash_str); a clear
// password is upper-cased, hashed or checked, and wiped at once.

#include "platform/dbeng/database_file.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace dbeng {

// The user record's bytes 12 to 18: privilege flags A and B, then the five
// user flags.
inline constexpr std::size_t kUserFlags = 7;
inline constexpr std::size_t kMostUserName = 20;
inline constexpr std::size_t kMostGroupName = 31;
inline constexpr std::size_t kMostPassword = 10;
inline constexpr BYTE kGroups = 8;
// Access levels of a field for a group: full, read only, none.
inline constexpr BYTE kLevelFull = 0;
inline constexpr BYTE kLevelReadOnly = 1;
inline constexpr BYTE kLevelNone = 3;
// The setting that keeps how many users the security tables held when they
// were last written, so that a check can tell tables emptied or removed
// outside the engine (the database then opens as one without users).
inline constexpr const char* kUsersCountSetting = "security.users";

struct SecurityUser {
    std::string name; // code page 1252, as given
    std::array<BYTE, kUserFlags> flags{};
    BYTE group = 0;   // 0 none, else 1 to 8
    std::string hash; // the Argon2id string; empty: no password set yet

    bool privileged() const { return flags[0] || flags[1]; }
};

struct SecurityState {
    using Users = std::map<std::string, SecurityUser>;
    Users users;                                  // by NameKey
    std::array<std::string, kGroups> groups;      // by number - 1; empty: unused
    std::map<std::pair<BYTE, WORD>, BYTE> levels; // (group, field) -> 1 or 3
    DWORD restrictionMask = 0;
    std::string restrictionHash;

    BYTE level(BYTE group, WORD field) const;
    const SecurityUser* user(std::string_view name) const;
};

// The key under which user and group names collide: A to Z folded.
std::string NameKey(std::string_view name);
// Upper case by code page 1252's rule, the form passwords are kept in and
// the front end sends user names in.
std::string UpperCase(std::string_view text);

// A clear password, wiped when it goes.
class ClearText {
public:
    ClearText() = default;
    explicit ClearText(std::string_view text);
    ~ClearText();
    ClearText(const ClearText&) = delete;
    ClearText& operator=(const ClearText&) = delete;
    // Takes `n` bytes (up to a zero) from `bytes` and wipes them there.
    void take(char* bytes, std::size_t n);
    // Upper case by code page 1252's rule, the form passwords are kept in.
    void upperCase();
    const std::string& text() const { return mText; }

private:
    std::string mText;
};

// The Argon2id string of a password, upper-cased by code page 1252's rule
// first; throws EngineError when libsodium cannot hash it.
std::string HashPassword(const ClearText& password);
// Whether `password`, upper-cased, is the one `hash` was made of; an empty
// hash matches nothing, and is checked as long as any other.
bool PasswordMatches(const std::string& hash, const ClearText& password);

class SecurityStore {
public:
    explicit SecurityStore(DatabaseFile& file) : mFile(file) {}

    // Makes the tables when the database has none yet; a database that
    // cannot be written then reads as having no users.
    void ensureTables();
    SecurityState load();
    // Writes the whole state in the caller's transaction.
    void save(const SecurityState& state);
    // One user's password, in a transaction of its own.
    void savePassword(const std::string& key, const std::string& hash);
    // The restriction, in a transaction of its own.
    void saveRestriction(DWORD mask, const std::string& hash);

    // Counts every change, so other programs find it at their next call.
    std::int64_t version();
    void bumpVersion();
    // Set by a commit until its recalculation of access levels has run.
    bool recalcPending();
    void setRecalcPending(bool pending);

private:
    bool hasTables();
    DatabaseFile& mFile;
};

} // namespace dbeng
