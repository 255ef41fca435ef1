/*
 * Keeps the password bytes and the stored mark of a user record consistent, and wipes the record
 * when it goes.
 */
#include "structure/security/user_record.h"

#include "engine/session/db_database.h"

#include <cstring>
#include <string.h>

cUserRecord::~cUserRecord() {
    explicit_bzero(mBytes.data(), mBytes.size());
}

SHORT cUserRecord::Category() const {
    return cDbDatabase::ClassifyRequestEntry(mBytes.data());
}

void cUserRecord::SetPrivileged(bool on) {
    mBytes[kFlagA] = on ? 1 : 0;
    mBytes[kFlagB] = on ? 1 : 0;
}

bool cUserRecord::SetPassword(const cString& password) {
    if (password.Length() >= kPasswordRoom)
        return false;
    // One byte more than the password room, so the stored mark at byte 11 is cleared too.
    explicit_bzero(mBytes.data(), kPasswordRoom + 1);
    std::memcpy(mBytes.data(), password.Buffer(), password.Length());
    return true;
}

void cUserRecord::KeepPassword() {
    explicit_bzero(mBytes.data(), kPasswordRoom);
    mBytes[kStoredMark] = 1;
}
