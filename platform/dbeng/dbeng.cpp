// The engine's calls: each finds its session, runs its work inside one
// handler that turns every failure into a status (no exception leaves a
// call), and records the failure in the session's status record.

#include "platform/dbeng/dbeng.h"

#include "platform/dbeng/engine_call.h"
#include "platform/dbeng/engine_session.h"
#include "platform/dbeng/number_text.h"
#include "platform/win/codepage.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

using namespace dbeng;

namespace {

// Offers the engine to C callers as plain functions that name a session by its number and its
// records and record sets by handles. DbStartSession fills a slot of a shared table, then
// DbCreateDatabase or DbOpenDatabase gives the session the database that the field and record
// calls work on. The work runs as a lambda inside Call, and helpers throw EngineError to end it
// early. A fetch copies a row into a new record object; edits gather in that object and reach the
// database only through DbAddRecord or DbUpdateRecord. Callers get results through pointers, which
// are checked before use.
void CopyOut(LPSTR buffer, WORD size, const std::string& text) {
    Require(buffer != nullptr, "No buffer was given.");
    std::size_t n = std::min<std::size_t>(text.size(), size);
    std::memcpy(buffer, text.data(), n);
    // A zero is added only where room is left: "abc" in 4 bytes gets one, while "abcd" fills the 4
    // bytes, ends without one and still counts as success.
    if (n < size)
        buffer[n] = 0;
    // Too long a text is cut and also reported: "abcdef" in 4 bytes leaves "abc" with its zero and
    // then throws. With a size of 0 nothing is written, and the throw alone tells the caller.
    if (text.size() > size) {
        if (size)
            buffer[size - 1] = 0;
        throw EngineError(DBERR_BUFFERTOOSMALL, "The value is longer than the buffer of " +
                                                    std::to_string(size) + " bytes.");
    }
}

// Builds the items one after another, each closed by a zero, with one more zero as the end of the
// list: "a" and "b" give 5 bytes, and an empty list gives a single zero. An empty item would read
// as the end of the list.
std::string TextList(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& s : items) {
        out += win::Utf8ToCp1252(s);
        out += '\0';
    }
    out += '\0';
    return out;
}

// The hooks keep a reference to the session, not a share in it, so they must not be called once
// the session is gone.
OpenHooks HooksFor(EngineSession& s) {
    OpenHooks hooks;
    hooks.userAborted = [&s] { return s.userAborted(); };
    hooks.percentRecovery = [&s](SHORT v) { s.percent(&DBCALLBACKS::percentRecovery, v); };
    hooks.recoverPhase = [&s](WORD p) { s.recoverPhase(p); };
    hooks.recoverConsent = [&s](WORD total) { return s.recoverConsent(total); };
    return hooks;
}

// Turns the null pointer for an unknown id into DBERR_NOFIELD, so callers can use the result
// without a test. Some calls use it only for that check and drop the result.
const FieldDef& FieldOf(EngineSession& s, WORD id) {
    const FieldDef* f = s.database().field(id);
    if (!f)
        throw EngineError(DBERR_NOFIELD, "No field has the id " + std::to_string(id) + ".");
    return *f;
}

std::string ValueText(EngineSession& s, WORD handle, WORD fieldId, bool display) {
    RecordObject& r = s.record(handle);
    // A list of labels holds plain texts by field id, so its label is returned as it stands and
    // the display flag plays no part.
    if (r.kind == RecordObject::Kind::LabelList) {
        auto it = r.labels.find(fieldId);
        if (it == r.labels.end())
            throw EngineError(DBERR_NOFIELD,
                              "No field has the id " + std::to_string(fieldId) + ".");
        return it->second;
    }
    // The field is looked up before the value, which keeps two cases apart: an unknown id is an
    // error, while a known field without a value in this record gives an empty text.
    const FieldDef& f = FieldOf(s, fieldId);
    const Value* v = r.find(fieldId);
    if (!v)
        return {};
    DatabaseFile& db = s.database();
    return display ? ValueFormat::DisplayText(f.format.type, f.format, *v, db.settings())
                   : ValueFormat::PlainText(f.format.type, f.format, *v, db.settings());
}

// Moves the fetched values into a new record object and hands that object to the session, which
// owns it from then on. The rid is kept so that later updates, deletions and locks find the row.
WORD NewRecordHandle(EngineSession& s, RecordSet::Row&& row) {
    auto r = std::make_unique<RecordObject>();
    r->rid = row.first;
    r->values = std::move(row.second);
    return s.addRecord(std::move(r));
}

// Shared path of the calls that move through a record set; the step given by the caller decides
// which row is taken. Each success makes a new record handle, even for a row fetched before, and
// DbFreeHandle gives it back.
template <typename F> DBSTATUS Fetch(WORD session, WORD set, WORD* record, F&& step) {
    return Call(session, [&](EngineSession& s) {
        Require(record != nullptr, "No place for the record handle was given.");
        *record = 0;
        RecordSet& rs = s.recordSet(set);
        auto row = step(rs);
        // A step past either end yields no row, which is reported as DBERR_NORECORD with the
        // record handle left at 0.
        if (!row)
            throw EngineError(DBERR_NORECORD, "There is no further record.");
        *record = NewRecordHandle(s, std::move(*row));
    });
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
    // The version is settled before other parts of the block are read, since their layout depends
    // on it.
    if (block->version != DB_STARTBLOCK_VERSION)
        return DBERR_BADVERSION;
    // A name that fills the whole field without its zero would be read cut
    // short; it is refused instead.
    if (strnlen(block->fileName, sizeof block->fileName) >= sizeof block->fileName)
        return DBERR_NAMETOOLONG;
    try {
        // Held over both the search and the filling of the slot, so two starts at once cannot take
        // the same number.
        std::lock_guard<std::recursive_mutex> guard(EngineSession::TableLock());
        // Takes the lowest free number, so numbers are used again: with 0 and 2 taken, the next
        // session is 1.
        for (WORD n = 0; n < EngineSession::kTableSize; ++n) {
            if (!EngineSession::Table()[n]) {
                EngineSession::Table()[n] = std::make_shared<EngineSession>(n, *block);
                *session = n;
                return DB_OK;
            }
        }
    } catch (...) {
        // No exception may reach a C caller, and there is no session yet whose status record could
        // hold a text, so a failure to build one is reported by this status alone.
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
        // The same rule as in DbStartSession: a name that fills its whole field has no closing
        // zero and is refused before the block is replaced.
        if (strnlen(block->fileName, sizeof block->fileName) >= sizeof block->fileName)
            throw EngineError(DBERR_NAMETOOLONG, "The database file name is too long.");
        s.block() = *block;
    });
}

// Takes the session out of the table first and closes its database afterwards.
DBSTATUS DbEndSession(WORD session) {
    std::shared_ptr<EngineSession> s;
    {
        std::lock_guard<std::recursive_mutex> guard(EngineSession::TableLock());
        if (session >= EngineSession::kTableSize || !EngineSession::Table()[session])
            return DBERR_BADSESSION;
        // Moving the pointer out empties the slot, so the number is free for a new session, while
        // the object lives at least until this call returns.
        s = std::move(EngineSession::Table()[session]);
    }
    // Closing happens outside the table lock, so other sessions need not wait for it. The slot is
    // already empty by now, and the call therefore reports success even if closing throws.
    try {
        s->closeDatabase();
    } catch (...) {
    }
    return DB_OK;
}

// Works without Call, because Call records failures in the very status record that is to be read
// here.
DBSTATUS DbGetSessionStatus(WORD session, DBSTATUSRECORD* record) {
    if (!record)
        return DBERR_BADARGUMENT;
    auto s = EngineSession::Find(session);
    if (!s) {
        // Without a session there is no stored record, so one is made up in the caller's memory
        // with the same status as the return value.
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
        // A null pointer counts as an empty NetworkID and is passed on as such.
        std::string id = networkId ? networkId : "";
        // 79 characters pass and 80 are refused; the limit does not count the closing zero.
        if (id.size() > DB_MAXLABEL)
            throw EngineError(DBERR_BADARGUMENT, "The NetworkID is longer than 79 characters.");
        // Unsigned, so that letters above 0x7F are not mistaken for control characters.
        for (unsigned char c : id)
            if (c < 0x20)
                throw EngineError(DBERR_BADARGUMENT, "The NetworkID holds control characters.");
        s.setNetworkId(id);
    });
}

// Succeeds for any arguments and does nothing, not even look up the session.
DBSTATUS DbReleaseResources(WORD, WORD) {
    return DB_OK;
}

namespace {
// The four words belong to the whole process, not to a session, and are 0 until set. Callers hold
// the table lock while they touch them.
std::array<WORD, 4>& Diagnostics() {
    static std::array<WORD, 4> words{};
    return words;
}
} // namespace

DBSTATUS DbSetDiagnostics(const WORD* block) {
    if (!block)
        return DBERR_BADARGUMENT;
    std::lock_guard<std::recursive_mutex> guard(EngineSession::TableLock());
    // Copies exactly four words, so the caller's block must hold at least that many.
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

DBSTATUS DbCreateDatabase(WORD session) {
    return Call(session, [&](EngineSession& s) {
        // Refused before the name is read, so an open database is not replaced by a new one.
        if (s.hasDatabase())
            throw EngineError(DBERR_ALREADYOPEN, "The session already has an open database.");
        // The start block holds the name in code page 1252, while DatabaseFile is given UTF-8.
        std::string name = win::Cp1252ToUtf8(s.fileName());
        Require(!name.empty(), "The start block names no database file.");
        s.setDatabase(DatabaseFile::Create(name, s.identity()));
    });
}

DBSTATUS DbOpenDatabase(WORD session, WORD, WORD* mode, BYTE* byteArgument, BYTE* security) {
    return Call(session, [&](EngineSession& s) {
        // The three results are optional and are given back as 0; nothing later in this call sets
        // them.
        if (mode)
            *mode = 0;
        if (byteArgument)
            *byteArgument = 0;
        if (security)
            *security = 0;
        if (s.hasDatabase())
            throw EngineError(DBERR_ALREADYOPEN, "The session already has an open database.");
        std::string name = win::Cp1252ToUtf8(s.fileName());
        if (name.empty())
            throw EngineError(DBERR_CANTOPEN, "The start block names no database file.");
        // Names left from an earlier failed open must not be shown for this one.
        s.lastHolders.clear();
        OpenHooks hooks = HooksFor(s);
        try {
            s.setDatabase(DatabaseFile::Open(name, s.identity(), hooks));
        } catch (const EngineError& e) {
            // Only a lock held by others makes the names worth collecting. They are kept in the
            // session, joined as "A, B", because no database is open afterwards that could be
            // asked for them.
            if (e.status() == DBERR_LOCKED) {
                std::string text;
                for (auto& n : DatabaseFile::HoldersOf(name))
                    text += (text.empty() ? "" : ", ") + n;
                s.lastHolders = text;
            }
            // Throws the caught error on unchanged, so the caller still gets DBERR_LOCKED as its
            // status.
            throw;
        }
    });
}

// Does nothing beyond asking the session for its database, so the status tells only whether that
// worked.
DBSTATUS DbAfterOpen(WORD session) {
    return Call(session, [&](EngineSession& s) { s.database(); });
}

DBSTATUS DbCloseDatabase(WORD session) {
    return Call(session, [&](EngineSession& s) { s.closeDatabase(); });
}

DBSTATUS DbLockDatabase(WORD session) {
    return Call(session, [&](EngineSession& s) { s.database().lockDatabase(); });
}

DBSTATUS DbUnlockDatabase(WORD session) {
    return Call(session, [&](EngineSession& s) { s.database().unlockDatabase(); });
}

// Looks at neither of its two words and does no work of its own. The calls that need a right ask
// for it themselves.
DBSTATUS DbCheckRight(WORD session, WORD, WORD) {
    return Call(session, [&](EngineSession&) {});
}

DBSTATUS DbGetLockHolders(WORD session, DWORD block, WORD kind, BYTE* flag) {
    return Call(session, [&](EngineSession& s) {
        bool otherLock = false;
        // Only kind 1 asks for the first sort of holders; every other number is treated alike.
        auto names = s.database().holders(kind == 1, otherLock);
        if (flag)
            *flag = otherLock ? 1 : 0;
        s.writeBlock(block, TextList(names));
    });
}

// Gives the names as one line of text from one of two places: with an open database the holders of
// this moment, otherwise the names that the last DbOpenDatabase kept when it met a lock.
DBSTATUS DbOp1122(WORD session, DWORD block) {
    return Call(session, [&](EngineSession& s) {
        std::string text;
        if (s.hasDatabase()) {
            bool otherLock = false;
            for (auto& n : s.database().holders(false, otherLock))
                text += (text.empty() ? "" : ", ") + n;
        } else {
            text = s.lastHolders;
        }
        // The names are joined in UTF-8 and converted once at the end; without names the block
        // gets just the closing zero.
        std::string out = win::Utf8ToCp1252(text);
        out += '\0';
        s.writeBlock(block, out);
    });
}

DBSTATUS DbBeginBulkUpdate(WORD session) {
    return Call(session, [&](EngineSession& s) { s.database().beginBulk(); });
}

DBSTATUS DbEndBulkUpdate(WORD session) {
    return Call(session, [&](EngineSession& s) { s.database().endBulk(); });
}

// ---- dictionary ---------------------------------------------------------------

DBSTATUS DbGetFieldCount(WORD session, WORD* count) {
    return Call(session, [&](EngineSession& s) {
        Require(count != nullptr, "No place for the count was given.");
        *count = static_cast<WORD>(s.database().fields().size());
    });
}

DBSTATUS DbGetFieldIdByIndex(WORD session, WORD index, WORD* fieldId) {
    return Call(session, [&](EngineSession& s) {
        Require(fieldId != nullptr, "No place for the field id was given.");
        auto& fields = s.database().fields();
        // Indexes count from 0, so with 3 fields 0 to 2 are good and 3 is refused. An index is
        // only a place in the present list; the other calls want the id returned here.
        if (index >= fields.size())
            throw EngineError(DBERR_NOFIELD,
                              "No field has the index " + std::to_string(index) + ".");
        *fieldId = fields[index].id;
    });
}

DBSTATUS DbGetFieldInfo(WORD session, WORD fieldId, WORD* info) {
    return Call(session, [&](EngineSession& s) {
        // The field is looked up even when no place for the type was given, so the call can also
        // serve to test an id.
        const FieldDef& f = FieldOf(s, fieldId);
        if (info)
            *info = f.format.type;
    });
}

DBSTATUS DbGetFieldLabel(WORD session, WORD fieldId, LPSTR buffer) {
    return Call(session, [&](EngineSession& s) {
        // The size counts the closing zero on top of the longest label.
        CopyOut(buffer, DB_MAXLABEL + 1, FieldOf(s, fieldId).label);
    });
}

DBSTATUS DbGetFieldFormat(WORD session, WORD fieldId, DBFIELDFORMAT* format) {
    return Call(session, [&](EngineSession& s) {
        Require(format != nullptr, "No format record was given.");
        *format = FieldOf(s, fieldId).format;
    });
}

DBSTATUS DbSetFieldFormat(WORD session, WORD fieldId, const DBFIELDFORMAT* format) {
    return Call(session, [&](EngineSession& s) {
        Require(format != nullptr, "No format record was given.");
        s.database().setFormat(fieldId, *format);
    });
}

DBSTATUS DbGetIntlSettings(WORD session, DBINTLSETTINGS* settings) {
    return Call(session, [&](EngineSession& s) {
        Require(settings != nullptr, "No settings record was given.");
        *settings = s.database().settings();
    });
}

DBSTATUS DbSetIntlSettings(WORD session, const DBINTLSETTINGS* settings) {
    return Call(session, [&](EngineSession& s) {
        Require(settings != nullptr, "No settings record was given.");
        // The checks on the separators and the saving happen in setSettings; when it throws, the
        // settings in force stay as they were.
        s.database().setSettings(*settings);
    });
}

DBSTATUS DbGetAttr1116(WORD session, WORD fieldId, BYTE* value) {
    return Call(session, [&](EngineSession& s) {
        // Only the check for an unknown id matters here: a field that exists answers 0.
        FieldOf(s, fieldId);
        if (value)
            *value = 0;
    });
}

DBSTATUS DbGetAttr1118(WORD session, WORD fieldId, BYTE* value) {
    return DbGetAttr1116(session, fieldId, value);
}

// ---- structure ------------------------------------------------------------------

DBSTATUS DbGetFieldList(WORD session, LPCSTR label, const DBFIELDFORMAT* format, WORD* fieldId) {
    // Adds a new field and returns its id; it lists nothing, whatever its name says.
    return Call(session, [&](EngineSession& s) {
        Require(label != nullptr && fieldId != nullptr, "No label or no place for the id.");
        DBFIELDFORMAT f{};
        if (format)
            f = *format;
        else {
            // Without a format the new field is a text field with decimals at -1, and the other
            // members stay 0 from the empty initialiser.
            f.type = DBTYPE_TEXT;
            f.decimals = -1;
        }
        *fieldId = s.database().addField(label, f);
    });
}

DBSTATUS DbFieldAttrOp1096(WORD session, WORD fieldId) {
    // Deletes the field from the database.
    return Call(session, [&](EngineSession& s) { s.database().deleteField(fieldId); });
}

DBSTATUS DbFieldAttrOp1094(WORD session) {
    return Call(session, [&](EngineSession& s) { s.database(); });
}

DBSTATUS DbFieldAttrOp1064(WORD session, WORD, WORD fieldId, LPCSTR label) {
    return Call(session, [&](EngineSession& s) {
        std::string why;
        // Only tests whether the label would do for this field and changes nothing. A null label
        // is tested as an empty one, and the reason found becomes the text of the error.
        if (DBSTATUS st = s.database().checkLabel(fieldId, label ? label : "", why))
            throw EngineError(st, why);
    });
}

DBSTATUS DbBeginDesignChange(WORD session) {
    return Call(session, [&](EngineSession& s) { s.database(); });
}

DBSTATUS DbOp1163(WORD session, WORD* fieldsLeft) {
    return Call(session, [&](EngineSession& s) {
        Require(fieldsLeft != nullptr, "No place for the number was given.");
        *fieldsLeft = static_cast<WORD>(DB_MAXFIELDS - s.database().fields().size());
    });
}

DBSTATUS DbOp1153(WORD session, WORD fieldId, BYTE* bound) {
    return Call(session, [&](EngineSession& s) {
        FieldOf(s, fieldId);
        if (bound)
            *bound = 0;
    });
}

// Tidies a label without needing an open database: runs of spaces and tabs become one space, and
// blanks at both ends go. "  a \t b " comes out as "a b".
DBSTATUS DbOp1169(WORD session, LPCSTR label, LPSTR output) {
    return Call(session, [&](EngineSession&) {
        Require(label != nullptr, "No label was given.");
        std::string collapsed;
        for (const char* p = label; *p; ++p) {
            if (*p == ' ' || *p == '\t') {
                // A blank is kept only after a character that is not one; the test for an empty
                // text is what drops the blanks in front.
                if (!collapsed.empty() && collapsed.back() != ' ')
                    collapsed += ' ';
            } else {
                collapsed += *p;
            }
        }
        // A blank at the end was kept in the loop, because nothing there tells whether more text
        // follows.
        while (!collapsed.empty() && collapsed.back() == ' ')
            collapsed.pop_back();
        CopyOut(output, DB_MAXLABEL + 1, collapsed);
    });
}

DBSTATUS DbOp1162(WORD session, LPCSTR input, LPSTR output) {
    return Call(session, [&](EngineSession&) {
        Require(input != nullptr, "No text was given.");
        // The folded text has to fit the room of a label, or CopyOut refuses it.
        CopyOut(output, DB_MAXLABEL + 1, ValueFormat::FoldCase(input));
    });
}

// Copies all the labels into a list object with a handle of its own. DbPutFieldText then changes
// the copy, and the database sees nothing of it until DbPutFieldSpec20.
DBSTATUS DbGetFieldSpec20(WORD session, WORD* handle) {
    return Call(session, [&](EngineSession& s) {
        Require(handle != nullptr, "No place for the handle was given.");
        auto list = std::make_unique<RecordObject>();
        list->kind = RecordObject::Kind::LabelList;
        for (const FieldDef& f : s.database().fields())
            list->labels[f.id] = f.label;
        *handle = s.addRecord(std::move(list));
    });
}

DBSTATUS DbPutFieldSpec20(WORD session, WORD handle) {
    return Call(session, [&](EngineSession& s) {
        RecordObject& list = s.record(handle);
        // An ordinary record handle has no labels, and passing it on would offer the database an
        // empty list.
        if (list.kind != RecordObject::Kind::LabelList)
            throw EngineError(DBERR_BADHANDLE, "The handle is no list of field names.");
        // Hands over the whole list at once, so the database gets the names together and not one
        // by one.
        s.database().setLabels(list.labels);
    });
}

// ---- handles and record data ------------------------------------------------------

DBSTATUS DbCreateHandle(WORD session, WORD* handle, WORD kind) {
    return Call(session, [&](EngineSession& s) {
        Require(handle != nullptr, "No place for the handle was given.");
        // Records are the only kind made here; a list of labels comes from DbGetFieldSpec20 and a
        // record set from DbOpenAllRecords.
        if (kind != DBHANDLE_RECORD)
            throw EngineError(DBERR_BADARGUMENT,
                              "Handles of kind " + std::to_string(kind) + " are not made here.");
        s.database();
        *handle = s.addRecord(std::make_unique<RecordObject>());
    });
}

DBSTATUS DbFreeHandle(WORD session, WORD handle) {
    return Call(session, [&](EngineSession& s) { s.freeHandle(handle); });
}

DBSTATUS DbLockHandle(WORD session, WORD handle, BYTE* flag) {
    return Call(session, [&](EngineSession& s) {
        if (flag)
            *flag = 0;
        RecordObject& r = s.record(handle);
        // A list of labels, or a record not yet added, has no row to lock; the call succeeds
        // without doing anything.
        if (r.kind != RecordObject::Kind::Record || r.rid == 0)
            return;
        if (r.lockRow)
            throw EngineError(DBERR_ALREADYLOCKED, "The record is already locked.");
        // A lockRow other than 0 means this handle holds a lock and is the number needed to
        // release it. If lockRecord throws, it stays 0.
        r.lockRow = s.database().lockRecord(r.rid);
    });
}

DBSTATUS DbUnlockHandle(WORD session, WORD handle) {
    return Call(session, [&](EngineSession& s) {
        RecordObject& r = s.record(handle);
        // Unlocking a handle that holds no lock is no error.
        if (r.lockRow) {
            std::int64_t row = r.lockRow;
            // Forgotten before the release, so that a failing release is not tried again with the
            // same number.
            r.lockRow = 0;
            s.database().unlockRow(row);
        }
    });
}

DBSTATUS DbGetFieldText(WORD session, WORD handle, WORD fieldId, LPSTR buffer, WORD size) {
    return Call(session, [&](EngineSession& s) {
        CopyOut(buffer, size, ValueText(s, handle, fieldId, false));
    });
}

DBSTATUS DbGetFieldDisplayText(WORD session, WORD handle, WORD fieldId, LPSTR buffer, WORD size) {
    return Call(session, [&](EngineSession& s) {
        CopyOut(buffer, size, ValueText(s, handle, fieldId, true));
    });
}

DBSTATUS DbPutFieldText(WORD session, WORD handle, WORD fieldId, LPCSTR text, WORD length) {
    return Call(session, [&](EngineSession& s) {
        std::string_view in;
        // Reads up to the first zero or up to length, whichever comes first, so the text needs no
        // zero if the length is right. A null text counts as empty.
        if (text)
            in = std::string_view(text, strnlen(text, length));
        RecordObject& r = s.record(handle);
        if (r.kind == RecordObject::Kind::LabelList) {
            auto it = r.labels.find(fieldId);
            if (it == r.labels.end())
                throw EngineError(DBERR_NOFIELD,
                                  "No field has the id " + std::to_string(fieldId) + ".");
            // Changes only the copied list; the label is not checked at this point.
            it->second = std::string(in);
            return;
        }
        const FieldDef& f = FieldOf(s, fieldId);
        Value v;
        std::string why;
        // Parsed into a separate value, so a text that does not fit leaves the record as it was.
        if (DBSTATUS st = ValueFormat::Parse(f.format.type, in, s.database().settings(), v, why))
            throw EngineError(st, "\"" + std::string(in) + "\" does not fit the field " + f.label +
                                      ": " + why + ".");
        r.set(fieldId, std::move(v));
        // Each id is noted once, however often the field is written: two texts for field 7 leave
        // one entry, and the later value is the one DbUpdateRecord sends.
        if (std::find(r.changed.begin(), r.changed.end(), fieldId) == r.changed.end())
            r.changed.push_back(fieldId);
    });
}

DBSTATUS DbListItem(WORD session, WORD handle, WORD fieldId, WORD* length) {
    return Call(session, [&](EngineSession& s) {
        Require(length != nullptr, "No place for the length was given.");
        std::size_t n = ValueText(s, handle, fieldId, false).size();
        // Takes the longer of the plain and the display text, so that one length serves
        // DbGetFieldText and DbGetFieldDisplayText. A label has only one form.
        if (s.record(handle).kind == RecordObject::Kind::Record)
            n = std::max(n, ValueText(s, handle, fieldId, true).size());
        *length = static_cast<WORD>(std::min<std::size_t>(n, 0xFFFE));
    });
}

// Returns the count itself instead of a status, so a failure shows as 0, just like an empty list.
// DbGetSessionStatus can tell the two apart.
WORD DbListCount(WORD session, WORD handle) {
    WORD count = 0;
    Call(session, [&](EngineSession& s) {
        RecordObject& r = s.record(handle);
        // For a record this is the number of fields in the database, not the number of values the
        // record holds.
        count = static_cast<WORD>(r.kind == RecordObject::Kind::LabelList
                                      ? r.labels.size()
                                      : s.database().fields().size());
    });
    return count;
}

DBSTATUS DbAddRecord(WORD session, WORD handle) {
    return Call(session, [&](EngineSession& s) {
        RecordObject& r = RecordOf(s, handle);
        DatabaseFile& db = s.database();
        // Inserts the values held by the handle and makes it stand for the new row, so later
        // updates go there. If the insertion throws, the rid and the changed list stay as they
        // were.
        r.rid = db.insertRecord(r.values);
        r.changed.clear();
        // A lock still held was taken for the row the handle stood for before, and is of no use
        // for the new one.
        if (r.lockRow) {
            std::int64_t row = r.lockRow;
            r.lockRow = 0;
            db.unlockRow(row);
        }
    });
}

DBSTATUS DbUpdateRecord(WORD session, WORD handle) {
    return Call(session, [&](EngineSession& s) {
        RecordObject& r = RecordOf(s, handle);
        DatabaseFile& db = s.database();
        // A rid of 0 marks a record that has no row yet, so there is nothing to update.
        if (r.rid == 0)
            throw EngineError(DBERR_NORECORD, "The record has not been added yet.");
        if (!r.lockRow) {
            // Someone else's record lock keeps the record from being changed.
            std::int64_t row = db.lockRecord(r.rid);
            r.lockRow = row;
        }
        // Only the fields written through this handle are sent, so changes that others made to the
        // rest of the row since it was fetched are not overwritten with old values.
        FieldValues changed;
        for (WORD id : r.changed)
            if (const Value* v = r.find(id))
                changed.emplace_back(id, *v);
        // If this throws, the changed list and the lock both stay, and the caller can correct the
        // record and try again.
        db.updateRecord(r.rid, changed);
        r.changed.clear();
        // The lock goes with the update, even one taken earlier through DbLockHandle; for a
        // further change under lock the caller must lock again.
        std::int64_t row = r.lockRow;
        r.lockRow = 0;
        db.unlockRow(row);
    });
}

DBSTATUS DbDeleteRecord(WORD session, WORD handle) {
    return Call(session, [&](EngineSession& s) {
        RecordObject& r = RecordOf(s, handle);
        DatabaseFile& db = s.database();
        if (r.rid == 0)
            throw EngineError(DBERR_NORECORD, "The record has not been added yet.");
        // As in an update, the row is locked before it is touched, and a lock the handle already
        // holds is used.
        if (!r.lockRow)
            r.lockRow = db.lockRecord(r.rid);
        db.deleteRecord(r.rid);
        std::int64_t row = r.lockRow;
        r.lockRow = 0;
        db.unlockRow(row);
        // The handle stays good but becomes an empty record without a row: another update or
        // deletion gives DBERR_NORECORD, while DbAddRecord may fill it anew.
        r.rid = 0;
        r.values.clear();
        r.changed.clear();
    });
}

// ---- record sets ---------------------------------------------------------------------

DBSTATUS DbOpenAllRecords(WORD session, WORD* recordSet) {
    // Each call makes a record set of its own, so several can stand at different places in the
    // same database.
    return Call(session, [&](EngineSession& s) {
        Require(recordSet != nullptr, "No place for the handle was given.");
        *recordSet = s.addRecordSet(std::make_unique<RecordSet>(s.database()));
    });
}

DBSTATUS DbCloseRecordSet(WORD session, WORD recordSet) {
    return Call(session, [&](EngineSession& s) { s.freeRecordSet(recordSet); });
}

DBSTATUS DbFirstRecord(WORD session, WORD recordSet, WORD* record) {
    // Positions count from 0, so the first record is simply position 0.
    return Fetch(session, recordSet, record, [](RecordSet& rs) { return rs.gotoPosition(0); });
}

DBSTATUS DbNextRecord(WORD session, WORD recordSet, WORD* record) {
    // Here and in the calls below, the place reached is kept in the record set, not in the record
    // handed out; freeing a record does not move the set.
    return Fetch(session, recordSet, record, [](RecordSet& rs) { return rs.next(); });
}

DBSTATUS DbPrevRecord(WORD session, WORD recordSet, WORD* record) {
    return Fetch(session, recordSet, record, [](RecordSet& rs) { return rs.prev(); });
}

DBSTATUS DbCurrentRecord(WORD session, WORD recordSet, WORD* record) {
    return Fetch(session, recordSet, record, [](RecordSet& rs) { return rs.current(); });
}

DBSTATUS DbMoveRecord(WORD session, WORD recordSet, LONG step, WORD* record) {
    return Fetch(session, recordSet, record, [step](RecordSet& rs) { return rs.move(step); });
}

DBSTATUS DbGotoRecord(WORD session, WORD recordSet, LONG position, WORD* record) {
    return Fetch(session, recordSet, record,
                 [position](RecordSet& rs) { return rs.gotoPosition(position); });
}

DBSTATUS DbGetRecordCount(WORD session, WORD recordSet, DWORD* count) {
    return Call(session, [&](EngineSession& s) {
        Require(count != nullptr, "No place for the count was given.");
        *count = static_cast<DWORD>(s.recordSet(recordSet).count());
    });
}

// ---- numbers and dates for the filters -----------------------------------------------

DBSTATUS DbTextToNumber(WORD session, WORD fieldId, LPCSTR text, double* value) {
    // Set to 0 ahead of the session's check, so a failed call does not leave an old number behind.
    if (value)
        *value = 0;
    return Call(session, [&](EngineSession& s) {
        Require(text != nullptr && value != nullptr, "No text or no place for the number.");
        const FieldDef& f = FieldOf(s, fieldId);
        std::string why;
        // The field supplies the type and the database the separators by which the text is read.
        // The field's label is added to the reason only here, since the parser is not told the
        // field.
        if (DBSTATUS st =
                NumberText::Parse(f.format.type, text, s.database().settings(), *value, why))
            throw EngineError(st, why + " (field " + f.label + ")");
    });
}

DBSTATUS DbFormatNumber(WORD session, WORD, double value, WORD decimals, WORD kind, WORD, WORD,
                        WORD option3, WORD, WORD, SHORT, LPSTR buffer) {
    // Emptied first, so a caller that goes on after a failure shows nothing instead of leftover
    // bytes.
    if (buffer)
        buffer[0] = 0;
    return Call(session, [&](EngineSession& s) {
        Require(buffer != nullptr, "No buffer was given.");
        // 0 or a negative word asks for the value as it stands.
        const int word = static_cast<SHORT>(decimals);
        // Works out the decimal places, with -1 for the value as it stands. A word of 3 gives 3
        // places, or 2 when option3 is 1, where a word of 1 then means none. A word of 0xFFFF is
        // read as -1 and so also gives -1.
        const int places = word <= 0 ? -1 : (option3 == 1 ? word - 1 : word);
        std::string text, why;
        if (DBSTATUS st =
                NumberText::Format(kind, value, places, s.database().settings(), text, why))
            throw EngineError(st, why);
        CopyOut(buffer, DB_NUMBERTEXTSIZE, text);
    });
}

} // extern "C"
