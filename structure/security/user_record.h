#pragma once
// cUserRecord: the 20-byte record of one user that the request rounds
// exchange for a user name. Bytes 0 to 10 hold a password of at most 10
// characters with its zero; byte 11 set marks a stored password that is
// not shown (the engine answers every user so, and a record written with it
// keeps the user's password as it is); 12 and 13 the privilege flags A and
// B; 14 to 18 the five user flags; 19 the group (0 for none, always 0 with a
// privilege flag). The record may carry a typed password, so every copy is
// wiped when it goes.

#include "platform/ostrel/string.h"
#include "platform/win/wintypes.h"

#include <array>
#include <cstddef>

class cUserRecord {
public:
    static constexpr std::size_t kSize = 20;
    static constexpr std::size_t kPasswordRoom = 11; // 10 characters and the zero
    static constexpr std::size_t kStoredMark = 11;
    static constexpr std::size_t kFlagA = 12;
    static constexpr std::size_t kFlagB = 13;
    static constexpr std::size_t kFirstUserFlag = 14;
    static constexpr std::size_t kLastUserFlag = 18;
    static constexpr std::size_t kGroup = 19;

    cUserRecord() = default;
    cUserRecord(const cUserRecord& other) = default;
    cUserRecord& operator=(const cUserRecord& other) = default;
    ~cUserRecord();

    BYTE* Bytes() { return mBytes.data(); }
    const BYTE* Bytes() const { return mBytes.data(); }
    BYTE Byte(std::size_t at) const { return mBytes[at]; }
    void SetByte(std::size_t at, BYTE value) { mBytes[at] = value; }

    // -15 with a privilege flag, -14 in no group, else the group.
    SHORT Category() const;
    bool IsPrivileged() const { return mBytes[kFlagA] || mBytes[kFlagB]; }
    // Both privilege flags set or cleared.
    void SetPrivileged(bool on);
    BYTE GetGroup() const { return mBytes[kGroup]; }
    void SetGroup(BYTE group) { mBytes[kGroup] = group; }

    // Whether the record carries a password to be set (byte 11 clear).
    bool CarriesPassword() const { return mBytes[kStoredMark] == 0; }
    // The password bytes' text while the record carries one; empty otherwise.
    bool HasEmptyPassword() const { return CarriesPassword() && mBytes[0] == 0; }
    // The record carries `password` (at most 10 characters; a longer one is
    // refused: false, nothing changed), byte 11 cleared.
    bool SetPassword(const cString& password);
    // The user's stored password is kept: the password bytes wiped, byte 11 set.
    void KeepPassword();

private:
    std::array<BYTE, kSize> mBytes{};
};
