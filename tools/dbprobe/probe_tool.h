#pragma once
// What the commands of dbprobe share: the tool's one engine session, the
// failure every command ends with, opening a database as the tool's user,
// and holding on until standard input closes.

#include "platform/dbeng/dbeng.h"
#include "tools/common/probe_session.h"

#include <string>
#include <vector>

namespace dbprobe {

// The tool has one session at most; main ends it.
probe::cProbeSession& Session();

// A command's failure: the engine's status and what the tool says of it.
struct Failure {
    WORD status;
    std::string text;
};

// The user the tool logs in as (`--user NAME`): its password is the first
// line of standard input, read here, handed to the engine at the open and
// wiped. Without a user the tool logs in as no one.
void LogInAs(const std::string& user);
// A password from the next line of standard input, for a request; wiped by
// the caller once sent.
std::string ReadPassword(const char* what);
// Wipes a clear password.
void Wipe(std::string& text);

// Throws a Failure for a status that is not 0, with the front end's
// message for it and the engine's text.
void Check(WORD status, const char* what);
// The name with the database extension when it has none.
std::string WithExtension(std::string name);
// Starts the session on the database file; throws a Failure.
void StartSession(const std::string& file);
// Starts the session and opens the database; throws a Failure naming the
// holders when another holds it.
void Open(const std::string& file);
// Says `shown` on standard output and holds until standard input closes.
void WaitForInputEnd(const char* shown);

// The database's fields in their order, labels in UTF-8.
struct FieldInfo {
    WORD id;
    std::string label;
};
std::vector<FieldInfo> Fields();
// A record's values for display, escaped and tab-separated.
std::string RecordLine(WORD record, const std::vector<FieldInfo>& fields);
// Each record of the set on a line of its own; closes the set.
void PrintRecords(WORD set, const std::vector<FieldInfo>& fields);

// ---- the commands of search and sort (query_commands.cpp)
// `retrieve DB LABEL=CRITERIA ... [--any] [--not] [--sort LABEL[:a|:d] ...]`
// and `sort DB LABEL[:a|:d] ...` (`sortOnly`): the count, then the records
// for display.
int CommandRetrieve(const std::string& file, const std::vector<std::string>& args, bool sortOnly);
// `criteria DB LABEL TEXT`, `program DB TEXT`: 0 or the error's position.
int CommandCriteria(const std::string& file, const std::string& label, const std::string& text);
int CommandProgram(const std::string& file, const std::string& text);

// `update DB LABEL=PROGRAM ... [--where LABEL=CRITERIA ...] [--options N]`:
// the mass update without a front end: each field's update program run over
// the records the criteria choose, with the steps of the option byte N (as a
// stored mass update keeps it: bit 0 set turns option 1 off, bit 1 option 2,
// bit 2 option 3; 7, all off, unless given); a line for each record not
// changed, then the counts of those changed and not changed.
int CommandUpdate(const std::string& file, const std::vector<std::string>& args);

// `ask DB QUESTION [CHOICE ...]` (ask_command.cpp): the question put to the
// query assistant, then each CHOICE (an entry's number, or =TEXT typed), and
// the default choice as Done takes it; each state, then the answer's items
// by field label and the records it chooses. A refusal prints its place and
// answers 1.
int CommandAsk(const std::string& file, const std::string& question,
               const std::vector<std::string>& choices);

// ---- the design copy (design_commands.cpp)
// `copydesign SOURCE TARGET [--no-items] [--no-users]`: the design of SOURCE
// into the new database TARGET, with its stored items and its users and
// groups unless told not to; each phase the engine tells on a line.
int CommandCopyDesign(const std::string& source, const std::string& target,
                      const std::vector<std::string>& options);

// ---- the commands on stored items (item_commands.cpp)
// `items DB [KIND]`: one line per item: number, kind, subkind, name, access
// level, body size, tab-separated.
int CommandItems(const std::string& file, const std::string* kind);
// `find DB KIND NAME [hold]`: the lookup's status; found, the item's line.
// With hold, the item is stored back unchanged and held until standard
// input closes.
int CommandFind(const std::string& file, const std::string& kind, const std::string& name,
                bool hold);
// `screens DB FILE`: stores the character screens FILE holds, one after the
// other in their stored form, as "Screen 1", "Screen 2", ...
int CommandScreens(const std::string& file, const std::string& screens);
// `form DB NAME`: the objects of the stored form NAME, one a line, as the
// layout model prints them.
int CommandForm(const std::string& file, const std::string& name);
// `store DB KIND NAME FILE`: stores FILE's bytes as the item NAME of KIND.
int CommandStore(const std::string& file, const std::string& kind, const std::string& name,
                 const std::string& body);

// ---- the commands of the security (security_commands.cpp)
// `open DB`: holds the database open (not locked) until standard input
// closes.
int CommandOpen(const std::string& file);
// `round DB`: holds a request round open until standard input closes.
int CommandRound(const std::string& file);
// `users DB [add NAME FLAGS [GROUP] | set NAME FLAGS [GROUP] | password NAME |
// delete NAME | rename OLD NEW]`; `groups DB [add NAME | delete NAME |
// rename OLD NEW | level NAME FIELD LEVEL]`: without a change the list;
// each change is one round, committed.
int CommandUsers(const std::string& file, const std::vector<std::string>& args);
int CommandGroups(const std::string& file, const std::vector<std::string>& args);

// ---- the commands on the structure (structure_commands.cpp)
// `fields DB`: one line per field in database order: id, label, type, the
// nine format bytes in hex, choice, program flag, check, start value,
// pattern, free text and program (escaped as in `dump`), tab-separated.
int CommandFields(const std::string& file);
// `settings DB`: the first 18 bytes of the database's settings record in hex,
// then the forms they give: an amount of money, a date and a time; then the
// default forms of date and time fields (+16 and +17) in decimal.
int CommandSettings(const std::string& file);
// `table DB`: the structure table, a row a line, its five cells escaped as
// in `dump` and tab-separated; nothing when the database has none.
int CommandTable(const std::string& file);
// `restrictions DB`: the restriction mask in hexadecimal, then "password
// set" or "no password"; never the password or its hash.
int CommandRestrictions(const std::string& file);

} // namespace dbprobe
