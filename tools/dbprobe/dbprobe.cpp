// dbprobe: a small developer tool over the engine's calls, to look into a
// database by hand and from tests, without a display.
//
//   dbprobe create DB NAME:TYPE,...   make a database with these fields
//   dbprobe add DB < records.tsv      one record a line
//   dbprobe dump DB                   the labels, then every record for display
//   dbprobe goto DB N                 the record at position N (0 is the first)
//   dbprobe lock DB                   take the database lock until stdin closes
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
#include "platform/win/kernel.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

WORD gSession = 0xFFFF;

// The front end's message for a status, as a user of the program would read
// it; the engine's own text follows in brackets. Without the resource library
// only the engine's text is there to show.
std::string MessageForStatus(WORD status, const std::string& engineText) {
    std::string message;
    try {
        static const cResourceModule resources(cString("ZVWinRes.dll"));
        // The open's messages name the database and whoever holds it.
        cString path, holder;
        auto block = std::make_unique<DBSTARTBLOCK>();
        if (DbGetSessionBlock(gSession, block.get()) == 0) {
            block->fileName[DB_MAXFILENAME] = '\0';
            path = block->fileName;
        }
        if (status == DBERR_LOCKED) {
            HGLOBAL text = GlobalAlloc(GHND, 1024);
            const DWORD value = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(text));
            if (text && DbOp1122(gSession, value) == 0) {
                if (const char* named = static_cast<const char*>(GlobalLock(text)))
                    holder = named;
                GlobalUnlock(text);
            }
            if (text)
                GlobalFree(text);
        }
        message =
            win::Cp1252ToUtf8(EngineStatusMessage(resources, status, path, holder).text.Str());
    } catch (const std::exception&) {
        // No resource library beside the tool: the engine's text alone.
    }
    if (message.empty())
        return engineText;
    return engineText.empty() ? message : message + " (" + engineText + ")";
}

struct Failure {
    WORD status;
    std::string text;
};

void Check(WORD status, const char* what) {
    if (status == 0)
        return;
    DBSTATUSRECORD record{};
    std::string text;
    if (DbGetSessionStatus(gSession, &record) == 0 && record.status == status)
        text = win::Cp1252ToUtf8(record.text);
    throw Failure{status, std::string(what) + ": " + MessageForStatus(status, text)};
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
    auto block = std::make_unique<DBSTARTBLOCK>();
    std::memset(block.get(), 0, sizeof *block);
    DbGetStartDefaults(&block->defaults);
    std::string name = win::Utf8ToCp1252(file);
    if (name.size() > DB_MAXFILENAME)
        throw Failure{DBERR_NAMETOOLONG, "the database file name is too long"};
    std::memcpy(block->fileName, name.data(), name.size());
    block->version = DB_STARTBLOCK_VERSION;
    block->keyboardCodePage = 1252;
    block->callbacks.recoverWarning = AnswerRecovery;
    block->callbacks.upgradePrompt = AnswerUpgrade;
    block->callbacks.expandHandle = ExpandHandle;
    WORD status = DbStartSession(block.get(), &gSession, 0);
    if (status)
        throw Failure{status, "starting the engine session"};
}

void Open(const std::string& file) {
    StartSession(file);
    WORD mode = 0;
    BYTE arg = 0, security = 0;
    WORD status = DbOpenDatabase(gSession, 1, &mode, &arg, &security);
    if (status == DBERR_LOCKED) {
        HGLOBAL block = GlobalAlloc(GHND, 256);
        DWORD value = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(block));
        std::string holders;
        DBSTATUSRECORD record{};
        DbGetSessionStatus(gSession, &record);
        if (DbOp1122(gSession, value) == 0) {
            holders = win::Cp1252ToUtf8(static_cast<const char*>(GlobalLock(block)));
            GlobalUnlock(block);
        }
        GlobalFree(block);
        throw Failure{status, "opening " + file + ": " +
                                  MessageForStatus(status, win::Cp1252ToUtf8(record.text)) +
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
    Check(DbGetFieldCount(gSession, &count), "counting the fields");
    std::vector<FieldInfo> out;
    for (WORD i = 0; i < count; ++i) {
        FieldInfo f{};
        Check(DbGetFieldIdByIndex(gSession, i, &f.id), "reading the fields");
        char label[DB_MAXLABEL + 1] = {};
        Check(DbGetFieldLabel(gSession, f.id, label), "reading a field label");
        f.label = win::Cp1252ToUtf8(label);
        out.push_back(f);
    }
    return out;
}

// Escapes a value for a tab-separated line (UTF-8 out).
std::string Escape(const std::string& cp1252) {
    std::string out;
    for (std::size_t i = 0; i < cp1252.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(cp1252[i]);
        if (c == 0xFF && i + 1 < cp1252.size() && cp1252[i + 1] == 0x01) {
            out += "\\n";
            ++i;
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            out += win::Cp1252ToUtf8(std::string(1, static_cast<char>(c)));
        }
    }
    return out;
}

// Splits a line into values and undoes the escapes; throws on a bad escape.
std::vector<std::string> SplitLine(const std::string& line, long lineNumber) {
    std::vector<std::string> values(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '\t') {
            values.emplace_back();
        } else if (c == '\\') {
            if (i + 1 >= line.size())
                throw Failure{DBERR_BADARGUMENT,
                              "line " + std::to_string(lineNumber) + ": a lone \\ at the end"};
            char e = line[++i];
            switch (e) {
            case 't':
                values.back() += '\t';
                break;
            case 'n':
                values.back() += '\n';
                break;
            case 'r':
                values.back() += '\r';
                break;
            case '\\':
                values.back() += '\\';
                break;
            default:
                throw Failure{DBERR_BADARGUMENT, "line " + std::to_string(lineNumber) +
                                                     ": unknown escape \\" + std::string(1, e)};
            }
        } else {
            values.back() += c;
        }
    }
    return values;
}

// UTF-8 to the engine's 1252 with its line-break pair; a character that has
// no place in 1252 is refused rather than turned into "?".
std::string ToEngineText(const std::string& utf8, long lineNumber) {
    std::string cp = win::Utf8ToCp1252(utf8);
    if (win::Cp1252ToUtf8(cp) != utf8)
        throw Failure{DBERR_BADVALUE, "line " + std::to_string(lineNumber) + ": \"" + utf8 +
                                          "\" holds a character the database cannot keep"};
    std::string out;
    for (char c : cp) {
        if (c == '\n') {
            out += static_cast<char>(0xFF);
            out += static_cast<char>(0x01);
        } else {
            out += c;
        }
    }
    return out;
}

std::string RecordLine(WORD record, const std::vector<FieldInfo>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        WORD length = 0;
        Check(DbListItem(gSession, record, fields[i].id, &length), "reading a value");
        std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
        Check(DbGetFieldDisplayText(gSession, record, fields[i].id, buffer.data(),
                                    static_cast<WORD>(buffer.size())),
              "reading a value");
        buffer.resize(std::strlen(buffer.c_str()));
        if (i)
            line += '\t';
        line += Escape(buffer);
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
        fields.emplace_back(ToEngineText(name, 0), code);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    std::string name = WithExtension(file);
    StartSession(name);
    Check(DbCreateDatabase(gSession), ("creating " + name).c_str());
    for (auto& [label, code] : fields) {
        DBFIELDFORMAT format{};
        format.type = code;
        format.decimals = -1;
        WORD id = 0;
        Check(DbGetFieldList(gSession, label.c_str(), &format, &id),
              ("adding the field " + win::Cp1252ToUtf8(label)).c_str());
    }
    Check(DbCloseDatabase(gSession), "closing the database");
    std::string index = std::filesystem::path(name).replace_extension(DB_INDEX_EXTENSION).string();
    std::cout << name << "\n" << index << "\n";
    return 0;
}

int CommandAdd(const std::string& file) {
    Open(WithExtension(file));
    auto fields = Fields();
    std::string line;
    long number = 0, added = 0;
    while (std::getline(std::cin, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        auto values = SplitLine(line, number);
        if (values.size() > fields.size())
            throw Failure{DBERR_BADARGUMENT, "line " + std::to_string(number) + " has " +
                                                 std::to_string(values.size()) +
                                                 " values, the database has " +
                                                 std::to_string(fields.size()) + " fields"};
        WORD record = 0;
        Check(DbCreateHandle(gSession, &record, DBHANDLE_RECORD), "making a record");
        for (std::size_t i = 0; i < values.size(); ++i) {
            std::string text = ToEngineText(values[i], number);
            if (text.size() > 0xFFFE)
                throw Failure{DBERR_BADVALUE, "line " + std::to_string(number) +
                                                  ": a value is longer than 65,534 bytes"};
            Check(DbPutFieldText(gSession, record, fields[i].id, text.c_str(),
                                 static_cast<WORD>(text.size())),
                  ("line " + std::to_string(number)).c_str());
        }
        Check(DbAddRecord(gSession, record), ("line " + std::to_string(number)).c_str());
        Check(DbFreeHandle(gSession, record), "freeing a record");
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
        header += (i ? "\t" : "") + Escape(win::Utf8ToCp1252(fields[i].label));
    std::cout << header << "\n";
    WORD set = 0;
    Check(DbOpenAllRecords(gSession, &set), "opening the records");
    for (;;) {
        WORD record = 0;
        WORD status = DbNextRecord(gSession, set, &record);
        if (status == DBERR_NORECORD)
            break;
        Check(status, "reading the records");
        std::cout << RecordLine(record, fields) << "\n";
        Check(DbFreeHandle(gSession, record), "freeing a record");
    }
    Check(DbCloseRecordSet(gSession, set), "closing the records");
    return 0;
}

int CommandGoto(const std::string& file, const std::string& position) {
    long n = 0;
    try {
        std::size_t used = 0;
        n = std::stol(position, &used);
        if (used != position.size())
            throw std::invalid_argument("trailing");
    } catch (...) {
        throw Failure{DBERR_BADARGUMENT, "\"" + position + "\" is not a record position"};
    }
    Open(WithExtension(file));
    auto fields = Fields();
    WORD set = 0, record = 0;
    Check(DbOpenAllRecords(gSession, &set), "opening the records");
    Check(DbGotoRecord(gSession, set, static_cast<LONG>(n), &record),
          ("going to record " + position).c_str());
    std::cout << RecordLine(record, fields) << "\n";
    return 0;
}

int CommandLock(const std::string& file) {
    Open(WithExtension(file));
    Check(DbLockDatabase(gSession), "locking the database");
    std::cout << "locked" << std::endl;
    std::string ignored;
    while (std::getline(std::cin, ignored)) {
    }
    Check(DbUnlockDatabase(gSession), "unlocking the database");
    return 0;
}

int Usage() {
    std::cerr << "usage: dbprobe create DB NAME:TYPE,...\n"
                 "       dbprobe add DB < records.tsv\n"
                 "       dbprobe dump DB\n"
                 "       dbprobe goto DB N\n"
                 "       dbprobe lock DB\n";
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
    if (gSession != 0xFFFF) {
        DbCloseDatabase(gSession);
        DbEndSession(gSession);
    }
    return result;
}
