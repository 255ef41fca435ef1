// dbprobe: a small developer tool over the engine's calls, to look into a
// database by hand and from tests, without a display.
//
//   dbprobe create DB NAME:TYPE,...   make a database with these fields
//   dbprobe add DB < records.tsv      one record a line
//   dbprobe dump DB                   the labels, then every record for display
//   dbprobe goto DB N                 the record at position N (0 is the first)
//   dbprobe set DB N LABEL=VALUE ...  change fields of the record at position N
//   dbprobe lock DB                   take the database lock until stdin closes
//   dbprobe lock DB N                 lock the record at position N for a change
//                                     until stdin closes
//   dbprobe hold DB N                 the same, saying "held"
//   dbprobe rules DB LABEL NAME=VALUE ...
//                                     set the entry rules of the field LABEL:
//                                     help=TEXT, template=TEXT, value=TEXT (once
//                                     for each value offered, in order; values=
//                                     alone takes the list away), required=0|1,
//                                     skip=0|1, protect=0|1, program=TEXT (the
//                                     field's program; blank removes it); in
//                                     one session
//   dbprobe items DB [KIND]           the stored items (of one kind): number,
//                                     kind, subkind, name, access level, body size
//   dbprobe find DB KIND NAME [hold]  look an item up; with hold, hold it until
//                                     stdin closes
//   dbprobe screens DB FILE           store the character screens FILE holds
//   dbprobe form DB NAME              the objects of the stored form NAME
//   dbprobe store DB KIND NAME FILE   store FILE's bytes as the item NAME
//   dbprobe open DB                   hold the database open until stdin closes
//   dbprobe round DB                  hold a request round until stdin closes
//   dbprobe check DB                  a full check of both files: every page
//                                     against its checksum, SQLite's check, the
//                                     engine's invariants; exit 1 on damage. A
//                                     change that did not finish is rolled back
//                                     first, as an open would (only told of
//                                     where the files may not be written)
//   dbprobe fields DB                 every field with its attributes
//   dbprobe settings DB               the settings' bytes and the forms they give
//   dbprobe table DB                  the structure table, a row a line
//   dbprobe restrictions DB           the restriction mask, and whether a
//                                     password is set (never the password)
//   dbprobe users DB [CHANGE]         the users, or one change of them
//   dbprobe groups DB [CHANGE]        the groups, or one change of them;
//                                     groups DB levels NAME: each field's
//                                     access level for the group
//   dbprobe retrieve DB LABEL=CRITERIA ... [--any] [--not] [--sort LABEL[:a|:d] ...]
//                                     the count of the records that meet the
//                                     criteria, then those records for display
//   dbprobe sort DB LABEL[:a|:d] ...  the same for a sort alone
//   dbprobe criteria DB LABEL TEXT    0, or the position of the first error
//   dbprobe program DB TEXT           0, or the position of the first error
//   dbprobe update DB LABEL=PROGRAM ... [--where LABEL=CRITERIA ...] [--options N]
//                                     a mass update: each field's update program
//                                     over the records chosen, the steps of the
//                                     option byte N (7 unless given); the records
//                                     not changed, then how many were and were not
//   dbprobe copydesign SOURCE TARGET [--no-items] [--no-users]
//                                     a new database with SOURCE's design, its
//                                     stored items and users unless told not to
//
// Before the command, --user NAME logs in as that user; the password is the
// first line of standard input (never the command line, which other users
// can see), and a new password the line after it.
//
// Records are tab-separated UTF-8 lines; inside a value the escapes
// backslash-t, -n, -r and a doubled backslash stand for a tab, a line break, a carriage return and
// a backslash. The tool answers the engine's questions as a user who says Yes would, and says so on
// standard error. On failure it exits with 1 and prints the engine's status in
// hexadecimal with the message for it.

#include "tools/dbprobe/probe_tool.h"

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/file_checks.h"
#include "platform/win/codepage.h"
#include "tools/common/record_text.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace dbprobe {

std::vector<FieldInfo> Fields() {
    WORD count = 0;
    Check(DbGetFieldCount(Session().n(), &count), "counting the fields");
    std::vector<FieldInfo> out;
    for (WORD i = 0; i < count; ++i) {
        FieldInfo f{};
        Check(DbGetFieldIdByIndex(Session().n(), i, &f.id), "reading the fields");
        char label[DB_MAXLABEL + 1] = {};
        Check(DbGetFieldLabel(Session().n(), f.id, label), "reading a field label");
        f.label = win::Cp1252ToUtf8(label);
        out.push_back(f);
    }
    return out;
}

std::string RecordLine(WORD record, const std::vector<FieldInfo>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        WORD length = 0;
        Check(DbListItem(Session().n(), record, fields[i].id, &length), "reading a value");
        std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
        Check(DbGetFieldDisplayText(Session().n(), record, fields[i].id, buffer.data(),
                                    static_cast<WORD>(buffer.size())),
              "reading a value");
        buffer.resize(std::strlen(buffer.c_str()));
        if (i)
            line += '\t';
        line += probe::EscapeValue(buffer);
    }
    return line;
}

void PrintRecords(WORD set, const std::vector<FieldInfo>& fields) {
    for (;;) {
        WORD record = 0;
        WORD status = DbNextRecord(Session().n(), set, &record);
        if (status == DBERR_NORECORD)
            break;
        Check(status, "reading the records");
        std::cout << RecordLine(record, fields) << "\n";
        Check(DbFreeHandle(Session().n(), record), "freeing a record");
    }
    Check(DbCloseRecordSet(Session().n(), set), "closing the records");
}

} // namespace dbprobe

namespace {

using namespace dbprobe;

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
    Check(DbCreateDatabase(Session().n()), ("creating " + name).c_str());
    try {
        for (auto& [label, code] : fields) {
            DBFIELDFORMAT format{};
            format.type = code;
            format.decimals = -1;
            WORD id = 0;
            Check(DbGetFieldList(Session().n(), label.c_str(), &format, &id),
                  ("adding the field " + win::Cp1252ToUtf8(label)).c_str());
        }
    } catch (const Failure&) {
        // A database without the fields asked for is not left behind.
        DbDiscardNewDatabase(Session().n());
        throw;
    }
    Check(DbCloseDatabase(Session().n()), "closing the database");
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
        Check(DbCreateHandle(Session().n(), &record, DBHANDLE_RECORD), "making a record");
        for (std::size_t i = 0; i < values.size(); ++i) {
            std::string text;
            if (!probe::ToEngineText(values[i], text, why))
                throw Failure{DBERR_BADVALUE, where + ": " + why};
            if (text.size() > 0xFFFE)
                throw Failure{DBERR_BADVALUE, where + ": a value is longer than 65,534 bytes"};
            Check(DbPutFieldText(Session().n(), record, fields[i].id, text.c_str(),
                                 static_cast<WORD>(text.size())),
                  where.c_str());
        }
        Check(DbAddRecord(Session().n(), record), where.c_str());
        Check(DbFreeHandle(Session().n(), record), "freeing a record");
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
    Check(DbOpenAllRecords(Session().n(), &set), "opening the records");
    PrintRecords(set, fields);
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
    Check(DbOpenAllRecords(Session().n(), &set), "opening the records");
    Check(DbGotoRecord(Session().n(), set, static_cast<LONG>(n), &record),
          ("going to record " + position).c_str());
    std::cout << RecordLine(record, fields) << "\n";
    return 0;
}

int CommandLock(const std::string& file) {
    Open(WithExtension(file));
    Check(DbLockDatabase(Session().n()), "locking the database");
    WaitForInputEnd("locked");
    Check(DbUnlockDatabase(Session().n()), "unlocking the database");
    return 0;
}

// The record at position `n` (given as `position`) of every record, locked
// for a change.
WORD LockedRecordAt(long n, const std::string& position) {
    WORD set = 0, record = 0;
    Check(DbOpenAllRecords(Session().n(), &set), "opening the records");
    Check(DbGotoRecord(Session().n(), set, static_cast<LONG>(n), &record),
          ("going to record " + position).c_str());
    BYTE flag = 0;
    Check(DbLockHandle(Session().n(), record, &flag), ("locking record " + position).c_str());
    return record;
}

// Locks the record at `position` and holds it, saying `shown`, until standard
// input closes.
int CommandLockRecord(const std::string& file, const std::string& position, const char* shown) {
    const long n = Position(position);
    Open(WithExtension(file));
    const WORD record = LockedRecordAt(n, position);
    WaitForInputEnd(shown);
    Check(DbUnlockHandle(Session().n(), record), "unlocking the record");
    return 0;
}

// A UTF-8 argument as engine text; a Failure for one code page 1252 cannot
// hold.
std::string EngineText(const std::string& utf8, const std::string& what) {
    std::string text, why;
    if (!probe::ToEngineText(utf8, text, why))
        throw Failure{DBERR_BADARGUMENT, what + ": " + why};
    return text;
}

// Every change is read and checked before the record is taken, so a
// mistyped one changes nothing.
int CommandSet(const std::string& file, const std::string& position,
               const std::vector<std::string>& changes) {
    const long n = Position(position);
    Open(WithExtension(file));
    const auto fields = Fields();
    std::vector<std::pair<WORD, std::string>> values;
    for (const std::string& change : changes) {
        const std::size_t equals = change.find('=');
        if (equals == std::string::npos)
            throw Failure{DBERR_BADARGUMENT, "\"" + change + "\" is no LABEL=VALUE"};
        const std::string label = EngineText(change.substr(0, equals), "a label");
        WORD field = 0;
        for (const FieldInfo& f : fields)
            if (f.label == label)
                field = f.id;
        if (!field)
            throw Failure{DBERR_NOFIELD,
                          "no field is labelled \"" + change.substr(0, equals) + "\""};
        values.emplace_back(field, EngineText(change.substr(equals + 1), "a value"));
    }
    const WORD record = LockedRecordAt(n, position);
    for (const auto& [field, text] : values)
        Check(DbPutFieldText(Session().n(), record, field, text.c_str(),
                             static_cast<WORD>(text.size())),
              "setting a field");
    Check(DbUpdateRecord(Session().n(), record), ("storing record " + position).c_str());
    return 0;
}

WORD Flag(const std::string& name, const std::string& value) {
    if (value != "0" && value != "1")
        throw Failure{DBERR_BADARGUMENT, name + " is 0 or 1, not \"" + value + "\""};
    return value == "1" ? 1 : 0;
}

// Every rule is read and checked before the first is set, so a mistyped one
// changes nothing.
int CommandRules(const std::string& file, const std::string& label,
                 const std::vector<std::string>& settings) {
    Open(WithExtension(file));
    WORD field = 0;
    for (const FieldInfo& f : Fields())
        if (f.label == label)
            field = f.id;
    if (!field)
        throw Failure{DBERR_NOFIELD, "no field is labelled \"" + label + "\""};
    const WORD n = Session().n();
    BYTE skipped = 0, protect = 0;
    Check(DbGetFieldEntryAttributes(n, field, &skipped, &protect), "reading the entry attributes");
    WORD skip = skipped, prot = protect;
    bool entryGiven = false, listGiven = false;
    std::string values;
    WORD valueCount = 0;
    std::vector<std::function<void()>> changes;
    for (const std::string& setting : settings) {
        const std::size_t eq = setting.find('=');
        if (eq == std::string::npos)
            throw Failure{DBERR_BADARGUMENT, "a rule is NAME=VALUE, not \"" + setting + "\""};
        const std::string name = setting.substr(0, eq), value = setting.substr(eq + 1);
        if (name == "help") {
            const std::string text = EngineText(value, "the help text");
            changes.push_back([=] {
                Check(DbSetFieldAttr1066(n, field, text.c_str(), static_cast<WORD>(text.size()),
                                         static_cast<WORD>(text.size())),
                      "setting the help text");
            });
        } else if (name == "template") {
            const std::string text = EngineText(value, "the template");
            changes.push_back([=] {
                WORD list = 0;
                Check(DbGetFieldSpec40(n, &list), "reading the templates");
                WORD st =
                    DbPutFieldText(n, list, field, text.c_str(), static_cast<WORD>(text.size()));
                if (!st)
                    st = DbPutFieldSpec40(n, list);
                DbFreeHandle(n, list);
                Check(st, "setting the template");
            });
        } else if (name == "value") {
            values += EngineText(value, "a value") + '\0';
            ++valueCount;
            listGiven = true;
        } else if (name == "values" && value.empty()) {
            listGiven = true;
        } else if (name == "program") {
            const std::string text = EngineText(value, "the program");
            changes.push_back([=] {
                WORD list = 0, first = 0, second = 0;
                Check(DbGetProgramSpec(n, &list, &first, &second), "reading the programs");
                WORD st =
                    DbPutFieldText(n, list, field, text.c_str(), static_cast<WORD>(text.size()));
                WORD result = 0;
                if (!st)
                    st = DbPutProgramSpec(n, list, 0, &result, nullptr, nullptr, first, second,
                                          nullptr, nullptr);
                DbFreeHandle(n, list);
                Check(st, "setting the program");
            });
        } else if (name == "required") {
            const WORD required = Flag(name, value);
            changes.push_back([=] {
                Check(DbSetFieldRequired(n, field, required), "setting the required mark");
            });
        } else if (name == "skip" || name == "protect") {
            (name == "skip" ? skip : prot) = Flag(name, value);
            entryGiven = true;
        } else {
            throw Failure{DBERR_BADARGUMENT, "no rule is called \"" + name + "\""};
        }
    }
    for (const auto& change : changes)
        change();
    if (listGiven)
        Check(DbSetFieldValueList(n, field, valueCount, values.data()), "setting the value list");
    if (entryGiven)
        Check(DbSetFieldEntryAttributes(n, field, skip, prot), "setting the entry attributes");
    return 0;
}

// Checks both files without opening the database (a damaged one could not
// be opened), one line for each thing found.
int CommandCheck(const std::string& file) {
    const std::string name = WithExtension(file);
    if (!std::filesystem::exists(name))
        throw Failure{DBERR_CANTOPEN, "Can't find the database file " + name + "."};
    const dbeng::FileCheck check = dbeng::CheckDatabaseFiles(name);
    for (const std::string& note : check.notes)
        std::cout << "note: " << note << "\n";
    for (const dbeng::FileFinding& f : check.damage)
        std::cout << (f.file == dbeng::FileFinding::File::Database ? name : check.indexFile) << ": "
                  << f.what << "\n";
    if (check.journalWaiting) {
        std::cout << name << ": not checked until the change that did not finish is rolled back\n";
        return 0;
    }
    if (check.damage.empty()) {
        std::cout << name << ": no damage found\n";
        return 0;
    }
    std::cout << name << ": " << check.damage.size()
              << (check.damage.size() == 1 ? " fault found\n" : " faults found\n");
    return 1;
}

int Usage() {
    std::cerr << "usage: dbprobe create DB NAME:TYPE,...\n"
                 "       dbprobe add DB < records.tsv\n"
                 "       dbprobe dump DB\n"
                 "       dbprobe goto DB N\n"
                 "       dbprobe lock DB [N] | hold DB N\n"
                 "       dbprobe rules DB LABEL NAME=VALUE ...\n"
                 "       dbprobe set DB N LABEL=VALUE ...\n"
                 "       dbprobe items DB [KIND]\n"
                 "       dbprobe find DB KIND NAME [hold]\n"
                 "       dbprobe screens DB FILE\n"
                 "       dbprobe form DB NAME\n"
                 "       dbprobe store DB KIND NAME FILE\n"
                 "       dbprobe open DB | round DB\n"
                 "       dbprobe check DB\n"
                 "       dbprobe fields DB | settings DB | table DB | restrictions DB\n"
                 "       dbprobe users DB [add NAME FLAGS [GROUP] | set NAME FLAGS [GROUP] |\n"
                 "                         password NAME | delete NAME | rename OLD NEW]\n"
                 "       dbprobe groups DB [add NAME | delete NAME | rename OLD NEW |\n"
                 "                          level NAME FIELD LEVEL | levels NAME]\n"
                 "       dbprobe retrieve DB LABEL=CRITERIA ... [--any] [--not]\n"
                 "                        [--sort LABEL[:a|:d] ...]\n"
                 "       dbprobe sort DB LABEL[:a|:d] ...\n"
                 "       dbprobe criteria DB LABEL TEXT\n"
                 "       dbprobe program DB TEXT\n"
                 "       dbprobe update DB LABEL=PROGRAM ... [--where LABEL=CRITERIA ...]\n"
                 "                      [--options N]\n"
                 "       dbprobe copydesign SOURCE TARGET [--no-items] [--no-users]\n"
                 "       dbprobe ask DB QUESTION [CHOICE ...] (a number or =TEXT)\n"
                 "       dbprobe --user NAME COMMAND ... (the password on standard input)\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    int result = 0;
    try {
        if (args.size() >= 2 && args[0] == "--user") {
            LogInAs(args[1]);
            args.erase(args.begin(), args.begin() + 2);
        }
        if (args.size() == 3 && args[0] == "create")
            result = CommandCreate(args[1], args[2]);
        else if (args.size() == 2 && args[0] == "add")
            result = CommandAdd(args[1]);
        else if (args.size() == 2 && args[0] == "fields")
            result = CommandFields(args[1]);
        else if (args.size() == 2 && args[0] == "settings")
            result = CommandSettings(args[1]);
        else if (args.size() == 2 && args[0] == "table")
            result = CommandTable(args[1]);
        else if (args.size() == 2 && args[0] == "restrictions")
            result = CommandRestrictions(args[1]);
        else if (args.size() == 2 && args[0] == "dump")
            result = CommandDump(args[1]);
        else if (args.size() == 3 && args[0] == "goto")
            result = CommandGoto(args[1], args[2]);
        else if (args.size() >= 4 && args[0] == "set")
            result = CommandSet(args[1], args[2], {args.begin() + 3, args.end()});
        else if (args.size() == 2 && args[0] == "lock")
            result = CommandLock(args[1]);
        else if (args.size() == 3 && args[0] == "lock")
            result = CommandLockRecord(args[1], args[2], "locked");
        else if (args.size() == 3 && args[0] == "hold")
            result = CommandLockRecord(args[1], args[2], "held");
        else if (args.size() >= 4 && args[0] == "rules")
            result = CommandRules(args[1], args[2], {args.begin() + 3, args.end()});
        else if ((args.size() == 2 || args.size() == 3) && args[0] == "items")
            result = CommandItems(args[1], args.size() == 3 ? &args[2] : nullptr);
        else if (args.size() == 4 && args[0] == "find")
            result = CommandFind(args[1], args[2], args[3], false);
        else if (args.size() == 5 && args[0] == "find" && args[4] == "hold")
            result = CommandFind(args[1], args[2], args[3], true);
        else if (args.size() == 3 && args[0] == "screens")
            result = CommandScreens(args[1], args[2]);
        else if (args.size() == 3 && args[0] == "form")
            result = CommandForm(args[1], args[2]);
        else if (args.size() == 5 && args[0] == "store")
            result = CommandStore(args[1], args[2], args[3], args[4]);
        else if (args.size() == 2 && args[0] == "open")
            result = CommandOpen(args[1]);
        else if (args.size() == 2 && args[0] == "check")
            result = CommandCheck(args[1]);
        else if (args.size() == 2 && args[0] == "round")
            result = CommandRound(args[1]);
        else if (args.size() >= 2 && args[0] == "users")
            result = CommandUsers(args[1], {args.begin() + 2, args.end()});
        else if (args.size() >= 2 && args[0] == "groups")
            result = CommandGroups(args[1], {args.begin() + 2, args.end()});
        else if (args.size() >= 2 && (args[0] == "retrieve" || args[0] == "sort"))
            result = CommandRetrieve(args[1], {args.begin() + 2, args.end()}, args[0] == "sort");
        else if (args.size() == 4 && args[0] == "criteria")
            result = CommandCriteria(args[1], args[2], args[3]);
        else if (args.size() >= 3 && args[0] == "ask")
            result = CommandAsk(args[1], args[2], {args.begin() + 3, args.end()});
        else if (args.size() == 3 && args[0] == "program")
            result = CommandProgram(args[1], args[2]);
        else if (args.size() >= 3 && args[0] == "update")
            result = CommandUpdate(args[1], {args.begin() + 2, args.end()});
        else if (args.size() >= 3 && args[0] == "copydesign")
            result = CommandCopyDesign(args[1], args[2], {args.begin() + 3, args.end()});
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
    Session().End();
    return result;
}
