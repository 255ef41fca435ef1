#include "engine/session/engine_error.h"

#include "engine/engine_ids.h"

#include "foundation/core/app_resources.h"
#include "foundation/core/error_reporter.h"

#include "platform/ostrel/resource_module.h"

#include <memory>
#include <string>

OSTREL_DEFINE_EXCEPTION(cEngineError, cMessageException)

cEngineError::cEngineError(WORD session, WORD status, WORD, WORD)
    : cMessageException(status), mSession(session) {
    DbGetSessionStatus(session, &mStatusRecord);
    // Whatever the engine wrote, the text stays zero-terminated.
    mStatusRecord.text[sizeof(mStatusRecord.text) - 1] = '\0';
    // The session may have ended by the time the failure is reported.
    auto block = std::make_unique<DBSTARTBLOCK>();
    if (DbGetSessionBlock(session, block.get()) == 0) {
        block->fileName[DB_MAXFILENAME] = '\0';
        mFileName = cString(block->fileName);
    }
}

cEngineError::~cEngineError() = default;

WORD CheckEngineStatus(WORD session, WORD status, WORD sourceLine, WORD reserved) {
    if (status == 0)
        return 0;
    throw cEngineError(session, status, sourceLine, reserved);
}

namespace {

struct OwnStatus {
    WORD status;
    // The front end's words are general ("could not be read or written"):
    // the engine's own text says what and why.
    bool withEngineText;
};

// The engine's own statuses; the front end's words for status N are text N
// of the group.
constexpr OwnStatus kOwnStatuses[] = {
    {DBERR_BADSESSION, false},      {DBERR_BADHANDLE, false},   {DBERR_BADARGUMENT, true},
    {DBERR_BADVALUE, true},         {DBERR_NAMETOOLONG, false}, {DBERR_STORAGE, true},
    {DBERR_FILEEXISTS, false},      {DBERR_NODATABASE, false},  {DBERR_NOMEMORY, false},
    {DBERR_TOOMANYSESSIONS, false}, {DBERR_BADVERSION, false},  {DBERR_NOFIELD, true},
    {DBERR_BUFFERTOOSMALL, false},  {DBERR_ALREADYOPEN, false}, {DBERR_BUSY, false},
    {DBERR_CONVERSION, true},       {DBERR_CALLBACK, true},     {DBERR_RECORDGONE, false},
    {DBERR_READONLY, false},        {DBERR_BADPROGRAM, true},
};

cString HexDigits(WORD status) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (int shift = 12; shift >= 0; shift -= 4)
        text += digits[(status >> shift) & 0xF];
    while (text.size() > 1 && text.front() == '0')
        text.erase(0, 1);
    return cString(text);
}

} // namespace

cString EngineFailureDetail(const cResourceModule* resources, WORD status, const cString& path,
                            const cString& engineText) {
    const OwnStatus* own = nullptr;
    for (const OwnStatus& entry : kOwnStatuses)
        if (entry.status == status)
            own = &entry;
    if (own && resources) {
        cString words = resources->LoadGroupString(kGroupEngineStatuses, status);
        words.Substitute(path.IsEmpty() ? cString("The database") : path, 1);
        if (own->withEngineText && !engineText.IsEmpty()) {
            words.Append('\n');
            words.Append(engineText.View());
        }
        return words;
    }
    return engineText.IsEmpty() ? HexDigits(status) : engineText;
}

cString EngineFailureDetail(const cException& error) {
    const auto* engine = dynamic_cast<const cEngineError*>(&error);
    if (!engine)
        return cString();
    return EngineFailureDetail(GetAppResourceModule(), engine->GetStatus(), engine->GetFileName(),
                               cString(engine->GetRecordText()));
}

void EngineErrorStartup() {
    ErrorSupportStartup();
    ExcRegisterClass(cMessageException::Type(), sizeof(cEngineError), cEngineError::Type());
    SetEngineErrorClass(cEngineError::Type(),
                        [](const cException& error) { return EngineFailureDetail(error); });
}

namespace {
// The module's initialiser: whoever links the engine interface gets its
// exception class registered before main runs.
const bool gEngineErrorRegistered = (EngineErrorStartup(), true);
} // namespace
