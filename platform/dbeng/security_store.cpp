// The security tables of the database file and the password hashes.

#include "platform/dbeng/security_store.h"

#include "platform/dbeng/database_file_internal.h"
#include "platform/dbeng/own_tables.h"

#include <sodium.h>

namespace dbeng {

using namespace detail;

namespace {

constexpr const char* kTables =
    "CREATE TABLE IF NOT EXISTS users(name_key BLOB PRIMARY KEY, name TEXT NOT NULL,"
    " flags INTEGER NOT NULL, grp INTEGER NOT NULL, hash TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS user_groups(number INTEGER PRIMARY KEY, name TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS field_levels(grp INTEGER NOT NULL, field INTEGER NOT NULL,"
    " level INTEGER NOT NULL, PRIMARY KEY(grp, field));";

constexpr const char* kVersion = "security.version";
constexpr const char* kRecalcPending = "security.recalc_pending";
constexpr const char* kRestrictionMask = "restriction.mask";
constexpr const char* kRestrictionHash = "restriction.hash";

// Code page 1252's upper case: a to z, the accented small letters, and the
// four small letters whose capitals lie in 0x80 to 0x9F.
char Upper(char c) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7))
        return static_cast<char>(u - 0x20);
    switch (u) {
    case 0x9A:
        return static_cast<char>(0x8A);
    case 0x9C:
        return static_cast<char>(0x8C);
    case 0x9E:
        return static_cast<char>(0x8E);
    case 0xFF:
        return static_cast<char>(0x9F);
    default:
        return c;
    }
}

void NeedSodium() {
    if (sodium_init() < 0)
        throw EngineError(DBERR_STORAGE, "The password library could not be started.");
}

std::int64_t FlagBits(const std::array<BYTE, kUserFlags>& flags) {
    std::int64_t bits = 0;
    for (std::size_t i = 0; i < kUserFlags; ++i)
        if (flags[i])
            bits |= std::int64_t{1} << i;
    return bits;
}

} // namespace

BYTE SecurityState::level(BYTE group, WORD field) const {
    auto it = levels.find({group, field});
    return it == levels.end() ? kLevelFull : it->second;
}

const SecurityUser* SecurityState::user(std::string_view name) const {
    auto it = users.find(NameKey(name));
    return it == users.end() ? nullptr : &it->second;
}

std::string NameKey(std::string_view name) {
    return ValueFormat::FoldCase(name);
}

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = Upper(c);
    return upper;
}

ClearText::ClearText(std::string_view text) : mText(text) {}

ClearText::~ClearText() {
    if (!mText.empty())
        sodium_memzero(mText.data(), mText.size());
}

void ClearText::take(char* bytes, std::size_t n) {
    std::size_t length = 0;
    while (length < n && bytes[length])
        ++length;
    if (!mText.empty())
        sodium_memzero(mText.data(), mText.size());
    mText.assign(bytes, length);
    sodium_memzero(bytes, n);
}

void ClearText::upperCase() {
    for (char& c : mText)
        c = Upper(c);
}

std::string HashPassword(const ClearText& password) {
    NeedSodium();
    ClearText upper(password.text());
    upper.upperCase();
    const std::string& text = upper.text();
    char hash[crypto_pwhash_STRBYTES] = {};
    if (crypto_pwhash_str(hash, text.data(), text.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw EngineError(DBERR_NOMEMORY, "There is not enough memory to protect the password.");
    return hash;
}

namespace {

// The hash a password is checked against where there is none to check it
// against (a name that is no user's, a user without a password yet), so
// that such a check takes as long as a real one: made like every password's
// hash, of a random secret that was thrown away, so that nothing matches it.
// Should the hashes ever be made at another cost, one of that cost is made
// once instead.
const std::string& DummyHash() {
    static const std::string dummy = [] {
        std::string made = "$argon2id$v=19$m=65536,t=2,p=1$cAz5SHJysvdYwDV0e43LZw$"
                           "zYemiw0obkdSO6Gw7YjZl82qMvMNFtY1C9Feod51NLs";
        if (crypto_pwhash_str_needs_rehash(made.c_str(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                           crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
            unsigned char secret[32];
            randombytes_buf(secret, sizeof secret);
            char hash[crypto_pwhash_STRBYTES] = {};
            if (crypto_pwhash_str(hash, reinterpret_cast<const char*>(secret), sizeof secret,
                                  crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                  crypto_pwhash_MEMLIMIT_INTERACTIVE) == 0)
                made = hash;
            sodium_memzero(secret, sizeof secret);
        }
        return made;
    }();
    return dummy;
}

} // namespace

bool PasswordMatches(const std::string& hash, const ClearText& password) {
    NeedSodium();
    ClearText upper(password.text());
    upper.upperCase();
    const std::string& text = upper.text();
    const bool none = hash.empty();
    const bool matches = crypto_pwhash_str_verify(none ? DummyHash().c_str() : hash.c_str(),
                                                  text.data(), text.size()) == 0;
    return matches && !none;
}

bool SecurityStore::hasTables() {
    return HasTable(mFile.db(), "users");
}

void SecurityStore::ensureTables() {
    EnsureTables(mFile.db(), "users", kTables, "the tables of the users");
}

SecurityState SecurityStore::load() {
    SecurityState state;
    if (!hasTables())
        return state;
    Guarded("reading the users", [&] {
        Statement users(mFile.db(), "SELECT name_key, name, flags, grp, hash FROM users");
        while (users.step()) {
            SecurityUser u;
            u.name = ValueFormat::TextFromUtf8(users.columnText(1));
            const std::int64_t bits = users.columnInt(2);
            for (std::size_t i = 0; i < kUserFlags; ++i)
                u.flags[i] = (bits >> i) & 1;
            const std::int64_t group = users.columnInt(3);
            u.group = group >= 1 && group <= kGroups ? static_cast<BYTE>(group) : 0;
            u.hash = users.columnText(4);
            state.users[NameKey(u.name)] = u;
        }
        Statement groups(mFile.db(), "SELECT number, name FROM user_groups");
        while (groups.step()) {
            const std::int64_t n = groups.columnInt(0);
            if (n >= 1 && n <= kGroups)
                state.groups[n - 1] = ValueFormat::TextFromUtf8(groups.columnText(1));
        }
        Statement levels(mFile.db(), "SELECT grp, field, level FROM field_levels");
        while (levels.step()) {
            const std::int64_t group = levels.columnInt(0);
            const std::int64_t level = levels.columnInt(2);
            // Only 1 and 3 are written; any other restriction a file holds
            // is taken as none rather than as full access.
            if (group >= 1 && group <= kGroups && level != kLevelFull)
                state.levels[{static_cast<BYTE>(group), static_cast<WORD>(levels.columnInt(1))}] =
                    level == kLevelReadOnly ? kLevelReadOnly : kLevelNone;
        }
    });
    state.restrictionMask = static_cast<DWORD>(mFile.storedSetting(kRestrictionMask, 0));
    state.restrictionHash = mFile.storedBytes(kRestrictionHash).value_or(std::string());
    return state;
}

void SecurityStore::save(const SecurityState& state) {
    ensureTables();
    Guarded("storing the users", [&] {
        Transaction t(mFile.db());
        mFile.db().exec("DELETE FROM users; DELETE FROM user_groups; DELETE FROM field_levels");
        Statement user(mFile.db(), "INSERT INTO users(name_key, name, flags, grp, hash)"
                                   " VALUES (?1, ?2, ?3, ?4, ?5)");
        for (const auto& [key, u] : state.users) {
            user.reset();
            user.bindBlob(1, key)
                .bind(2, std::string_view(ValueFormat::TextToUtf8(u.name)))
                .bind(3, FlagBits(u.flags))
                .bind(4, std::int64_t{u.group})
                .bind(5, std::string_view(u.hash))
                .run();
        }
        Statement group(mFile.db(), "INSERT INTO user_groups(number, name) VALUES (?1, ?2)");
        for (BYTE g = 1; g <= kGroups; ++g) {
            if (state.groups[g - 1].empty())
                continue;
            group.reset();
            group.bind(1, std::int64_t{g})
                .bind(2, std::string_view(ValueFormat::TextToUtf8(state.groups[g - 1])))
                .run();
        }
        Statement level(mFile.db(),
                        "INSERT INTO field_levels(grp, field, level) VALUES (?1, ?2, ?3)");
        for (const auto& [where, value] : state.levels) {
            level.reset();
            level.bind(1, std::int64_t{where.first})
                .bind(2, std::int64_t{where.second})
                .bind(3, std::int64_t{value})
                .run();
        }
        mFile.storeSetting(kUsersCountSetting, static_cast<std::int64_t>(state.users.size()));
        t.commit();
    });
}

void SecurityStore::savePassword(const std::string& key, const std::string& hash) {
    Guarded("storing a password", [&] {
        Transaction t(mFile.db());
        Statement put(mFile.db(), "UPDATE users SET hash = ?1 WHERE name_key = ?2");
        put.bind(1, std::string_view(hash)).bindBlob(2, key).run();
        bumpVersion();
        t.commit();
    });
}

void SecurityStore::saveRestriction(DWORD mask, const std::string& hash) {
    Transaction t(mFile.db());
    mFile.storeSetting(kRestrictionMask, mask);
    mFile.storeBytes(kRestrictionHash, hash.empty() ? std::optional<std::string>()
                                                    : std::optional<std::string>(hash));
    bumpVersion();
    t.commit();
}

std::int64_t SecurityStore::version() {
    return mFile.storedSetting(kVersion, 0);
}

void SecurityStore::bumpVersion() {
    mFile.storeSetting(kVersion, version() + 1);
}

bool SecurityStore::recalcPending() {
    return mFile.storedSetting(kRecalcPending, 0) != 0;
}

void SecurityStore::setRecalcPending(bool pending) {
    mFile.storeSetting(kRecalcPending, pending ? 1 : 0);
}

} // namespace dbeng
