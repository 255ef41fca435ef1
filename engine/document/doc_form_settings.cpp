/*
 * Lists and finds stored forms through the session, and reads and writes a user's start form as
 * two bytes inside that user's settings record. Storing keeps a copy of the whole settings block,
 * which PutBackStartForm can write back once. One cDbItemArray serves both, so fetches and stores
 * work on the same block.
 */
#include "engine/document/doc_form_settings.h"

#include "engine/session/db_item_array.h"
#include "engine/session/db_session.h"
#include "engine/session/db_task.h"
#include "engine/session/engine_error.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/coded_exception.h"
#include "platform/ostrel/ordered_collection.h"

#include <cstring>

namespace {

// The first form's number: the 16-bit word at byte 24 of a settings record.
constexpr std::size_t kStartFormOffset = 24;

} // namespace

cDocFormSettings::cDocFormSettings(cDbSession* session)
    : mSession(session), mSettings(std::make_unique<cDbItemArray>(session, kBlockSettings)) {}

cDocFormSettings::~cDocFormSettings() = default;

std::vector<cString> cDocFormSettings::ListFormNames() {
    std::vector<cString> names;
    const std::unique_ptr<cOrderedCollection> listed = mSession->ListStoredItems(kTaskForm, 0);
    // An entry that AtAs does not give as a string is skipped.
    for (std::size_t i = 0; i < listed->Count(); ++i)
        if (const cString* name = listed->AtAs<cString>(i))
            names.push_back(*name);
    return names;
}

WORD cDocFormSettings::FindFormName(WORD number, cString& name) {
    return mSession->FindStoredItemName(kTaskForm, number, name);
}

WORD cDocFormSettings::FindFormByName(const cString& name) {
    return mSession->FindStoredItemByName(kTaskForm, name.Buffer());
}

WORD cDocFormSettings::FetchStartForm(const cString& user) {
    std::vector<BYTE> record;
    try {
        record = mSettings->FetchRecord(user.Str().c_str(), 0);
    } catch (const cEngineError& error) {
        // A name too long to be a record's key has no record, as when the
        // database was opened.
        if (error.GetStatus() != DBERR_BADARGUMENT)
            throw;
        return 0;
    }
    // A record shorter than 26 bytes has no room for the number and counts as no start form, 0.
    // The low byte comes first: 0x2C then 0x01 reads as 0x012C, form 300.
    if (record.size() < kStartFormOffset + 2)
        return 0;
    return static_cast<WORD>(record[kStartFormOffset] | (record[kStartFormOffset + 1] << 8));
}

void cDocFormSettings::StoreStartForm(const cString& user, WORD form) {
    std::vector<BYTE> record = mSettings->FetchRecord(user.Str().c_str(), 1);
    // The block as it stands in the database now, for PutBackStartForm.
    std::vector<BYTE> before(mSettings->DataSize());
    // The copy must be taken before StoreRecord changes the block. An empty block leaves nothing
    // to copy, and PutBackStartForm then does nothing.
    if (!before.empty()) {
        const void* data = mSettings->LockData(nullptr);
        if (!data)
            throw cCodedException::NoMemory(static_cast<DWORD>(before.size()));
        std::memcpy(before.data(), data, before.size());
        mSettings->UnlockData();
    }
    record[kStartFormOffset] = static_cast<BYTE>(form & 0xFF);
    record[kStartFormOffset + 1] = static_cast<BYTE>(form >> 8);
    mSettings->StoreRecord(record.data(), record.size());
    // Reached only when the store did not throw, so a failed store leaves the previous copy in
    // place.
    mBefore = std::move(before);
}

void cDocFormSettings::PutBackStartForm() {
    if (mBefore.empty())
        return;
    // The store may have changed the block's size, so it is set back before the bytes are copied
    // in.
    mSettings->Resize(static_cast<WORD>(mBefore.size()));
    void* data = mSettings->LockData(nullptr);
    if (!data)
        throw cCodedException::NoMemory(static_cast<DWORD>(mBefore.size()));
    std::memcpy(data, mBefore.data(), mBefore.size());
    mSettings->UnlockData();
    mSettings->SaveBlock();
    // Cleared only after SaveBlock returns: an exception earlier keeps the copy for another try,
    // and a second call after success does nothing.
    mBefore.clear();
}
