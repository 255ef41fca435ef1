// dbprobe: a small developer tool over the engine's calls, to look into a
// database by hand and from tests, without a display.
//
//   dbprobe create DB NAME:TYPE,...   make a database with these fields
//   dbprobe add DB < records.tsv      one record a line
//   dbprobe dump DB                   the labels, then every record for display
//   dbprobe goto DB N                 the record at position N (0 is the first)
//   dbprobe lock DB                   take the database lock until stdin closes
//   dbprobe lock DB N                 lock the record at position N for a change
//                                     until stdin closes
//
// Records are tab-separated UTF-8 lines; inside a value the escapes
// backslash-t, -n, -r and a doubled backslash stand for a tab, a line break, a carriage return and
// a backslash. The tool answers the engine's questions as a user who says Yes would, and says so on
// standard error. On failure it exits with 1 and prints the engine's status in
// hexadecimal with the message for it.

#include "engine/document/status_message.h"

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/resource_module.h"
#include "platform/win/codepage.h"
#include "platform/win/file_names.h"
#include "platform/win/kernel.h"
#include "tools/common/probe_session.h"
#include "tools/common/record_text.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Ended at the end of main; the tool has one session at most.
probe::cProbeSession gSession;

// The front end's message for a status, as a user of the program would read
// it, with the engine's own words where the program shows them. Without the
// resource library only the engine's text is there to show.
std::string MessageForStatus(WORD status, const std::string& engineText) {
    std::string message;
    try {
        static const cResourceModule resources(cString("ZVWinRes.dll"));
        // The open's messages name the database and whoever holds it.
        cString path, holder;
        auto block = std::make_unique<DBSTARTBLOCK>();
        if (gSession.started() && DbGetSessionBlock(gSession.n(), block.get()) == 0) {
            block->fileName[DB_MAXFILENAME] = '\0';
            path = block->fileName;
        }
        if (status == DBERR_LOCKED) {
            HGLOBAL text = GlobalAlloc(GHND, 1024);
            const DWORD value = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(text));
            if (text && gSession.started() && DbOp1122(gSession.n(), value) == 0) {
                if (const char* named = static_cast<const char*>(GlobalLock(text)))
                    holder = named;
                GlobalUnlock(text);
            }
            if (text)
                GlobalFree(text);
        }
        const cEngineMessage shown = EngineStatusMessage(
            resources, status, path, holder, cString(win::SystemTextFromUtf8(engineText)));
        message = win::RealNamesUtf8(shown.text.Str());
    } catch (const std::exception&) {
        // No resource library beside the tool: the engine's text alone.
    }
    if (message.empty())
        return engineText;
    // One line: the box's lines side by side.
    for (char& c : message)
        if (c == '\n')
            c = ' ';
    return message;
}

struct Failure {
    WORD status;
    std::string text;
};

void Check(WORD status, const char* what) {
    if (status == 0)
        return;
    throw Failure{status, std::string(what) + ": " +
                              MessageForStatus(status, gSession.FailureText(status))};
}

// ---- answers to the engine ---------------------------------------------------

WORD AnswerRecovery(WORD, WORD total) {
    std::cerr << "dbprobe: the index file is missing or damaged; rebuilding it for " << total
              << " records (answered Yes)\n";
    return 0;
}

WORD AnswerUpgrade(WORD, void* answer) {
    std::cerr << "dbprobe: the engine asks to upgrade the database (answered Yes)\n";
    if (answer)
        *static_cast<BYTE*>(answer) = 1;
    return 0;
}

WORD ExpandHandle(DWORD block, WORD wanted, void** address) {
    HGLOBAL memory = reinterpret_cast<HGLOBAL>(static_cast<std::uintptr_t>(block));
    GlobalUnlock(memory);
    HGLOBAL grown = memory;
    if (GlobalSize(memory) < wanted)
        grown = GlobalReAlloc(memory, wanted, GMEM_MOVEABLE);
    void* p = GlobalLock(memory);
    if (address)
        *address = p;
    return (grown == memory && p) ? 0 : 1;
}

std::string WithExtension(std::string name) {
    if (std::filesystem::path(name).extension().empty())
        name += "." DB_FILE_EXTENSION;
    return name;
}

void StartSession(const std::string& file) {
    DBCALLBACKS callbacks{};
    callbacks.recoverWarning = AnswerRecovery;
    callbacks.upgradePrompt = AnswerUpgrade;
    callbacks.expandHandle = ExpandHandle;
    WORD status = gSession.Start(win::SystemFileName(file), callbacks);
    if (status == DBERR_NAMETOOLONG)
        throw Failure{status, "the database file name is too long"};
    if (status)
        throw Failure{status, "starting the engine session"};
}

void Open(const std::string& file) {
    StartSession(file);
    WORD mode = 0;
    BYTE arg = 0, security = 0;
    WORD status = DbOpenDatabase(gSession.n(), 1, &mode, &arg, &security);
    if (status == DBERR_LOCKED) {
        HGLOBAL block = GlobalAlloc(GHND, 256);
        DWORD value = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(block));
        std::string holders;
        DBSTATUSRECORD record{};
        DbGetSessionStatus(gSession.n(), &record);
        if (DbOp1122(gSession.n(), value) == 0) {
            holders = win::RealNamesUtf8(static_cast<const char*>(GlobalLock(block)));
            GlobalUnlock(block);
        }
        GlobalFree(block);
        throw Failure{status, "opening " + file + ": " +
                                  MessageForStatus(status, win::RealNamesUtf8(record.text)) +
                                  (holders.empty() ? "" : " (held by " + holders + ")")};
    }
    Check(status, ("opening " + file).c_str());
}

struct FieldInfo {
    WORD id;
    std::string label;
};

std::vector<FieldInfo> Fields() {
    WORD count = 0;
    Check(DbGetFieldCount(gSession.n(), &count), "counting the fields");
    std::vector<FieldInfo> out;
    for (WORD i = 0; i < count; ++i) {
        FieldInfo f{};
        Check(DbGetFieldIdByIndex(gSession.n(), i, &f.id), "reading the fields");
        char label[DB_MAXLABEL + 1] = {};
        Check(DbGetFieldLabel(gSession.n(), f.id, label), "reading a field label");
        f.label = win::Cp1252ToUtf8(label);
        out.push_back(f);
    }
    return out;
}

std::string RecordLine(WORD record, const std::vector<FieldInfo>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        WORD length = 0;
        Check(DbListItem(gSession.n(), record, fields[i].id, &length), "reading a value");
        std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
        Check(DbGetFieldDisplayText(gSession.n(), record, fields[i].id, buffer.data(),
                                    static_cast<WORD>(buffer.size())),
              "reading a value");
        buffer.resize(std::strlen(buffer.c_str()));
        if (i)
            line += '\t';
        line += probe::EscapeValue(buffer);
    }
    return line;
}

int CommandCreate(const std::string& file, const std::string& spec) {
    struct Type {
        const char* name;
        WORD code;
    };
    static const Type types[] = {{"number", DBTYPE_NUMBER}, {"money", DBTYPE_MONEY},
                                 {"date", DBTYPE_DATE},     {"time", DBTYPE_TIME},
                                 {"text", DBTYPE_TEXT},     {"keyword", DBTYPE_KEYWORD},
                                 {"yesno", DBTYPE_YESNO},   {"picture", DBTYPE_PICTURE}};
    std::vector<std::pair<std::string, WORD>> fields;
    std::size_t start = 0;
    while (start <= spec.size()) {
        std::size_t comma = spec.find(',', start);
        std::string item =
            spec.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        std::size_t colon = item.rfind(':');
        std::string name = colon == std::string::npos ? item : item.substr(0, colon);
        std::string typeName = colon == std::string::npos ? "text" : item.substr(colon + 1);
        WORD code = 0;
        for (const Type& t : types)
            if (typeName == t.name)
                code = t.code;
        if (!code)
            throw Failure{DBERR_BADARGUMENT, "unknown field type \"" + typeName +
                                                 "\" (number, money, date, time, text, keyword, "
                                                 "yesno, picture)"};
        std::string label, why;
        if (!probe::ToEngineText(name, label, why))
            throw Failure{DBERR_BADVALUE, "the field name " + why};
        fields.emplace_back(label, code);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    std::string name = WithExtension(file);
    StartSession(name);
    Check(DbCreateDatabase(gSession.n()), ("creating " + name).c_str());
    try {
        for (auto& [label, code] : fields) {
            DBFIELDFORMAT format{};
            format.type = code;
            format.decimals = -1;
            WORD id = 0;
            Check(DbGetFieldList(gSession.n(), label.c_str(), &format, &id),
                  ("adding the field " + win::Cp1252ToUtf8(label)).c_str());
        }
    } catch (const Failure&) {
        // A database without the fields asked for is not left behind.
        DbDiscardNewDatabase(gSession.n());
        throw;
    }
    Check(DbCloseDatabase(gSession.n()), "closing the database");
    std::string index = std::filesystem::path(name).replace_extension(DB_INDEX_EXTENSION).string();
    std::cout << name << "\n" << index << "\n";
    return 0;
}

int CommandAdd(const std::string& file) {
    Open(WithExtension(file));
    auto fields = Fields();
    std::string line;
    long number = 0, added = 0;
    while (probe::ReadRecordLine(std::cin, line)) {
        ++number;
        const std::string where = "line " + std::to_string(number);
        std::vector<std::string> values;
        std::string why;
        if (!probe::SplitRecordLine(line, values, why))
            throw Failure{DBERR_BADARGUMENT, where + ": " + why};
        if (values.size() > fields.size())
            throw Failure{DBERR_BADARGUMENT, where + " has " + std::to_string(values.size()) +
                                                 " values, the database has " +
                                                 std::to_string(fields.size()) + " fields"};
        WORD record = 0;
        Check(DbCreateHandle(gSession.n(), &record, DBHANDLE_RECORD), "making a record");
        for (std::size_t i = 0; i < values.size(); ++i) {
            std::string text;
            if (!probe::ToEngineText(values[i], text, why))
                throw Failure{DBERR_BADVALUE, where + ": " + why};
            if (text.size() > 0xFFFE)
                throw Failure{DBERR_BADVALUE, where + ": a value is longer than 65,534 bytes"};
            Check(DbPutFieldText(gSession.n(), record, fields[i].id, text.c_str(),
                                 static_cast<WORD>(text.size())),
                  where.c_str());
        }
        Check(DbAddRecord(gSession.n(), record), where.c_str());
        Check(DbFreeHandle(gSession.n(), record), "freeing a record");
        ++added;
    }
    std::cerr << "dbprobe: added " << added << " records\n";
    return 0;
}

int CommandDump(const std::string& file) {
    Open(WithExtension(file));
    auto fields = Fields();
    std::string header;
    for (std::size_t i = 0; i < fields.size(); ++i)
        header += (i ? "\t" : "") + probe::EscapeValue(win::Utf8ToCp1252(fields[i].label));
    std::cout << header << "\n";
    WORD set = 0;
    Check(DbOpenAllRecords(gSession.n(), &set), "opening the records");
    for (;;) {
        WORD record = 0;
        WORD status = DbNextRecord(gSession.n(), set, &record);
        if (status == DBERR_NORECORD)
            break;
        Check(status, "reading the records");
        std::cout << RecordLine(record, fields) << "\n";
        Check(DbFreeHandle(gSession.n(), record), "freeing a record");
    }
    Check(DbCloseRecordSet(gSession.n(), set), "closing the records");
    return 0;
}

long Position(const std::string& position) {
    try {
        std::size_t used = 0;
        const long n = std::stol(position, &used);
        if (used == position.size())
            return n;
    } catch (...) {
    }
    throw Failure{DBERR_BADARGUMENT, "\"" + position + "\" is not a record position"};
}

int CommandGoto(const std::string& file, const std::string& position) {
    const long n = Position(position);
    Open(WithExtension(file));
    auto fields = Fields();
    WORD set = 0, record = 0;
    Check(DbOpenAllRecords(gSession.n(), &set), "opening the records");
    Check(DbGotoRecord(gSession.n(), set, static_cast<LONG>(n), &record),
          ("going to record " + position).c_str());
    std::cout << RecordLine(record, fields) << "\n";
    return 0;
}

// Holds until standard input closes.
void WaitForInputEnd() {
    std::cout << "locked" << std::endl;
    std::string ignored;
    while (std::getline(std::cin, ignored)) {
    }
}

int CommandLock(const std::string& file) {
    Open(WithExtension(file));
    Check(DbLockDatabase(gSession.n()), "locking the database");
    WaitForInputEnd();
    Check(DbUnlockDatabase(gSession.n()), "unlocking the database");
    return 0;
}

int CommandLockRecord(const std::string& file, const std::string& position) {
    const long n = Position(position);
    Open(WithExtension(file));
    WORD set = 0, record = 0;
    Check(DbOpenAllRecords(gSession.n(), &set), "opening the records");
    Check(DbGotoRecord(gSession.n(), set, static_cast<LONG>(n), &record),
          ("going to record " + position).c_str());
    BYTE flag = 0;
    Check(DbLockHandle(gSession.n(), record, &flag), ("locking record " + position).c_str());
    WaitForInputEnd();
    Check(DbUnlockHandle(gSession.n(), record), "unlocking the record");
    return 0;
}

int Usage() {
    std::cerr << "usage: dbprobe create DB NAME:TYPE,...\n"
                 "       dbprobe add DB < records.tsv\n"
                 "       dbprobe dump DB\n"
                 "       dbprobe goto DB N\n"
                 "       dbprobe lock DB [N]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    int result = 0;
    try {
        if (args.size() == 3 && args[0] == "create")
            result = CommandCreate(args[1], args[2]);
        else if (args.size() == 2 && args[0] == "add")
            result = CommandAdd(args[1]);
        else if (args.size() == 2 && args[0] == "dump")
            result = CommandDump(args[1]);
        else if (args.size() == 3 && args[0] == "goto")
            result = CommandGoto(args[1], args[2]);
        else if (args.size() == 2 && args[0] == "lock")
            result = CommandLock(args[1]);
        else if (args.size() == 3 && args[0] == "lock")
            result = CommandLockRecord(args[1], args[2]);
        else
            return Usage();
    } catch (const Failure& f) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X", f.status);
        std::cerr << "dbprobe: status " << hex << ": " << f.text << "\n";
        result = 1;
    } catch (const std::exception& e) {
        std::cerr << "dbprobe: " << e.what() << "\n";
        result = 1;
    }
    gSession.End();
    return result;
}
