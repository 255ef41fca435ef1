/*
 * Keeps a user's menu scripts as 16-bit numbers inside one settings record found by the user's
 * name. The numbers are packed from the first place and a zero ends them: Load stops there and
 * AddScript writes there. Changes fetch the record, alter the number places and store it whole, so
 * its other bytes are kept.
 */
#include "query/assistant/script_preference.h"

#include "query/assistant/ia_pref.h"
#include "query/query_ids.h"

#include "engine/engine_ids.h"
#include "engine/session/db_item_array.h"
#include "engine/session/db_session.h"

#include "foundation/core/error_reporter.h"
#include "foundation/core/preferences.h"

#include "shell/app/vantor_app.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/exception.h"

namespace {

WORD NumberAt(const std::vector<BYTE>& record, std::size_t i) {
    // Low byte first: bytes 2C 01 give 0x2C + 0x100 = 300. The index is not checked, so the record
    // must reach past the last place.
    const std::size_t at = kScriptNumbersOffset + 2 * i;
    return static_cast<WORD>(record[at] | (record[at + 1] << 8));
}

void SetNumberAt(std::vector<BYTE>& record, std::size_t i, WORD number) {
    const std::size_t at = kScriptNumbersOffset + 2 * i;
    record[at] = static_cast<BYTE>(number & 0xFF);
    record[at + 1] = static_cast<BYTE>(number >> 8);
}

} // namespace

cScriptPreference::cScriptPreference(cVantorApp* application, cDbSession* session)
    : mApplication(application), mSession(session) {
    char login[DB_USERNAMEBUFFER] = {};
    // The default user is taken when the session is missing or closed, the login call fails, or
    // the login name is empty.
    if (mSession && mSession->IsOpen() &&
        DbGetLoginName(mSession->GetSessionNumber(), login) == 0 && login[0])
        mUserId = login;
    else if (const cPreferences* preferences =
                 mApplication ? mApplication->GetPreferences() : nullptr) {
        cString user;
        preferences->GetDefaultUserID(user);
        mUserId = user.Str();
    }
    if (mUserId.size() > kScriptUserIdMost)
        mUserId.resize(kScriptUserIdMost);
}

std::vector<cString> cScriptPreference::Load() {
    std::vector<cString> names;
    try {
        cDbItemArray settings(mSession, kBlockSettings);
        const std::vector<BYTE> record = settings.FetchRecord(mUserId.c_str(), 0);
        for (std::size_t i = 0; i < kMenuScripts; ++i) {
            const WORD number = NumberAt(record, i);
            if (number == 0)
                break;
            cString name;
            // A number without a stored script is skipped, but stays in the record and still takes
            // up a place.
            if (mSession->FindStoredItemName(kItemKindScript, number, name) == 0)
                names.push_back(name);
        }
    } catch (const cException& e) {
        ReportException(e);
    }
    return names;
}

void cScriptPreference::ClearScripts() {
    cDbItemArray settings(mSession, kBlockSettings);
    std::vector<BYTE> record = settings.FetchRecord(mUserId.c_str(), 1);
    for (std::size_t i = 0; i < kMenuScripts; ++i)
        SetNumberAt(record, i, 0);
    settings.StoreRecord(record.data(), static_cast<DWORD>(record.size()));
}

WORD cScriptPreference::AddScript(const cString& name) {
    const WORD number =
        mSession ? mSession->FindStoredItemByName(kItemKindScript, name.Buffer()) : WORD{0};
    if (number == 0)
        return 0;
    try {
        cDbItemArray settings(mSession, kBlockSettings);
        std::vector<BYTE> record = settings.FetchRecord(mUserId.c_str(), 1);
        for (std::size_t i = 0; i < kMenuScripts; ++i) {
            const WORD held = NumberAt(record, i);
            // Tested before the free place, so no number is entered twice: with 5, 9, 0 held,
            // adding 9 changes nothing and adding 7 gives 5, 9, 7.
            if (held == number)
                return 1;
            if (held == 0) {
                SetNumberAt(record, i, number);
                settings.StoreRecord(record.data(), static_cast<DWORD>(record.size()));
                return 1;
            }
        }
        // The ten places hold other scripts.
        return 0;
    } catch (const cException& e) {
        ReportException(e);
    }
    return 1;
}

WORD cScriptPreference::SaveScripts(const std::vector<cString>& names) {
    try {
        // AddScript only appends, so the old numbers must go first or they would keep their places
        // ahead of the new order. A name given twice keeps its first place.
        ClearScripts();
        for (const cString& name : names)
            AddScript(name);
    } catch (const cException& e) {
        ReportException(e);
    }
    // Runs after a reported failure too, so the menu is refreshed either way.
    cIApref(mApplication, nullptr, mSession).RefreshScriptMenu();
    return 1;
}
