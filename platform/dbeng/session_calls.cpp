// The session calls: starting and ending sessions, their start blocks and
// status records, the NetworkID, and the diagnostics words.

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/engine_call.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <mutex>

using namespace dbeng;

namespace {
std::array<WORD, 4>& Diagnostics() {
    static std::array<WORD, 4> words{};
    return words;
}
} // namespace

extern "C" {

DBSTATUS DbGetStartDefaults(WORD* defaults) {
    if (!defaults)
        return DBERR_BADARGUMENT;
    *defaults = 1;
    return DB_OK;
}

DBSTATUS DbStartSession(const DBSTARTBLOCK* block, WORD* session, WORD) {
    if (!block || !session)
        return DBERR_BADARGUMENT;
    if (block->version != DB_STARTBLOCK_VERSION)
        return DBERR_BADVERSION;
    // A name that fills the whole field without its zero would be read cut
    // short; it is refused instead.
    if (strnlen(block->fileName, sizeof block->fileName) >= sizeof block->fileName)
        return DBERR_NAMETOOLONG;
    try {
        std::lock_guard<std::recursive_mutex> guard(EngineSession::TableLock());
        for (WORD n = 0; n < EngineSession::kTableSize; ++n) {
            if (!EngineSession::Table()[n]) {
                EngineSession::Enter(n, std::make_shared<EngineSession>(n, *block));
                *session = n;
                return DB_OK;
            }
        }
    } catch (...) {
        return DBERR_NOMEMORY;
    }
    return DBERR_TOOMANYSESSIONS;
}

DBSTATUS DbGetSessionBlock(WORD session, DBSTARTBLOCK* block) {
    return Call(session, [&](EngineSession& s) {
        Require(block != nullptr, "No start block was given.");
        *block = s.block();
    });
}

DBSTATUS DbSetSessionBlock(WORD session, const DBSTARTBLOCK* block) {
    return Call(session, [&](EngineSession& s) {
        Require(block != nullptr, "No start block was given.");
        if (strnlen(block->fileName, sizeof block->fileName) >= sizeof block->fileName)
            throw EngineError(DBERR_NAMETOOLONG, "The database file name is too long.");
        s.block() = *block;
    });
}

DBSTATUS DbReportState(WORD session, const BYTE* state) {
    return Call(session, [&](EngineSession& s) {
        Require(state != nullptr, "No report state was given.");
        s.reportState() = {state[0], state[1]};
    });
}

DBSTATUS DbBeginReport(WORD session) {
    return Call(session, [&](EngineSession& s) {
        if (s.reportDefined())
            throw EngineError(DBERR_REPORTACTIVE, "A report is defined on the session already.");
        s.reportDefined() = true;
    });
}

DBSTATUS DbEndReport(WORD session) {
    return Call(session, [&](EngineSession& s) { s.reportDefined() = false; });
}

DBSTATUS DbGetReportState(WORD session, BYTE* state, WORD* defined) {
    return Call(session, [&](EngineSession& s) {
        Require(state != nullptr && defined != nullptr, "No place for the report state was given.");
        state[0] = s.reportState()[0];
        state[1] = s.reportState()[1];
        *defined = s.reportDefined() ? 1 : 0;
    });
}

DBSTATUS DbEndSession(WORD session) {
    {
        std::lock_guard<std::recursive_mutex> guard(EngineSession::TableLock());
        if (session >= EngineSession::kTableSize || !EngineSession::Table()[session])
            return DBERR_BADSESSION;
    }
    EngineSession::Leave(session);
    return DB_OK;
}

DBSTATUS DbGetSessionStatus(WORD session, DBSTATUSRECORD* record) {
    if (!record)
        return DBERR_BADARGUMENT;
    auto s = EngineSession::Find(session);
    if (!s) {
        std::memset(record, 0, sizeof *record);
        record->status = DBERR_BADSESSION;
        std::strcpy(record->text, "No session has that number.");
        return DBERR_BADSESSION;
    }
    *record = s->statusRecord();
    return DB_OK;
}

DBSTATUS DbSetNetworkId(WORD session, LPCSTR networkId) {
    return Call(session, [&](EngineSession& s) {
        std::string id = networkId ? networkId : "";
        if (id.size() > DB_MAXLABEL)
            throw EngineError(DBERR_BADARGUMENT, "The NetworkID is longer than 79 characters.");
        for (unsigned char c : id)
            if (c < 0x20)
                throw EngineError(DBERR_BADARGUMENT, "The NetworkID holds control characters.");
        s.setNetworkId(id);
    });
}

DBSTATUS DbReleaseResources(WORD, WORD) {
    return DB_OK;
}


DBSTATUS DbSetDiagnostics(const WORD* block) {
    if (!block)
        return DBERR_BADARGUMENT;
    std::lock_guard<std::recursive_mutex> guard(EngineSession::TableLock());
    std::copy(block, block + 4, Diagnostics().begin());
    return DB_OK;
}

DBSTATUS DbGetDiagnostics(WORD* block) {
    if (!block)
        return DBERR_BADARGUMENT;
    std::lock_guard<std::recursive_mutex> guard(EngineSession::TableLock());
    std::copy(Diagnostics().begin(), Diagnostics().end(), block);
    return DB_OK;
}

} // extern "C"
