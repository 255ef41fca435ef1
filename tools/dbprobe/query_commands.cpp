// The commands of search and sort: record sets opened from searches and sort
// orders built from the command line, and the checks of criteria and programs.

#include "tools/dbprobe/probe_tool.h"

#include "platform/dbeng/dbeng.h"
#include "platform/win/codepage.h"
#include "platform/win/kernel.h"
#include "tools/common/record_text.h"

#include <cstdio>
#include <cstring>
#include <iostream>

namespace dbprobe {

namespace {

// Text that ToEngineText refuses ends the command with a Failure whose message is `what`, a colon
// and the reason, so no label, criteria or program reaches the engine unconverted.
std::string EngineText(const std::string& utf8, const char* what) {
    std::string text, why;
    if (!probe::ToEngineText(utf8, text, why))
        throw Failure{DBERR_BADVALUE, std::string(what) + ": " + why};
    return text;
}

// Finds a field by asking the engine to compare the labels. The length test takes both labels in
// UTF-8, before any conversion, and a label of another length is passed over without a comparison.
// `order` starts at 1, so a match needs both a status of 0 and an order the engine set to 0. When
// labels repeat, the first in the database's order wins.
WORD FieldByLabel(const std::vector<FieldInfo>& fields, const std::string& label) {
    const std::string wanted = EngineText(label, "the field label");
    for (const FieldInfo& f : fields) {
        SHORT order = 1;
        if (f.label.size() == label.size() &&
            DbCompareText(win::Utf8ToCp1252(f.label).c_str(), wanted.c_str(), &order) == 0 &&
            order == 0)
            return f.id;
    }
    throw Failure{DBERR_NOFIELD, "no field is labelled \"" + label + "\""};
}

// The data of a search or sort in an engine block, as DbStoredObjectOp1144
// would write it.
class SpecBlock {
public:
    // Copies the bytes into a global block and keeps it locked for the object's whole life, so
    // data() stays valid exactly as long as the object does.
    explicit SpecBlock(const std::string& bytes) {
        mBlock = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
        mData = mBlock ? GlobalLock(mBlock) : nullptr;
        if (!mData)
            throw Failure{DBERR_NOMEMORY, "no memory for the search or sort"};
        std::memcpy(mData, bytes.data(), bytes.size());
    }
    ~SpecBlock() {
        GlobalUnlock(mBlock);
        GlobalFree(mBlock);
    }
    // A copy would unlock and free the same block a second time.
    SpecBlock(const SpecBlock&) = delete;
    SpecBlock& operator=(const SpecBlock&) = delete;
    const void* data() const { return mData; }

private:
    HGLOBAL mBlock = nullptr;
    void* mData = nullptr;
};

// Appends one entry: the field's number, low byte first, then the text and a zero byte. Field 258
// with the text "A" becomes the bytes 2, 1, 65, 0.
void AddEntry(std::string& bytes, WORD field, const std::string& text) {
    bytes += static_cast<char>(field & 0xFF);
    bytes += static_cast<char>(field >> 8);
    bytes += text;
    bytes += '\0';
}

} // namespace

// The database is opened first because every label is looked up in its fields. One pass over the
// arguments then builds two byte strings, the search and the sort order, which go to the engine
// together. With `sortOnly` each argument is a sort label, and the search holds no criteria.
int CommandRetrieve(const std::string& file, const std::vector<std::string>& args, bool sortOnly) {
    Open(WithExtension(file));
    const std::vector<FieldInfo> fields = Fields();
    unsigned char options = 0;
    std::string criteria, sort;
    bool inSort = sortOnly;
    for (const std::string& a : args) {
        if (!sortOnly && a == "--any") {
            options |= DBRETRIEVE_ANYFIELD;
        } else if (!sortOnly && a == "--not") {
            options |= DBRETRIEVE_NONMATCHING;
        } else if (!sortOnly && a == "--sort") {
            // Nothing sets this back, so each later argument that is not an option is a sort
            // label. --any and --not are tested earlier and still work after --sort.
            inSort = true;
        } else if (inSort) {
            std::string label = a, direction = "A";
            // Only a closing :a or :d is taken off. "Name:d" sorts by Name with "D", while
            // "Name:x" is looked up whole as a label and sorts with "A".
            const std::size_t colon = a.rfind(':');
            if (colon != std::string::npos &&
                (a.substr(colon) == ":a" || a.substr(colon) == ":d")) {
                label = a.substr(0, colon);
                direction = a.substr(colon) == ":d" ? "D" : "A";
            }
            AddEntry(sort, FieldByLabel(fields, label), direction);
        } else {
            // The first equals sign divides the argument, so criteria may hold more of them:
            // "Price=>=10" gives the label Price and the criteria ">=10".
            const std::size_t equals = a.find('=');
            if (equals == std::string::npos)
                throw Failure{DBERR_BADARGUMENT, "\"" + a + "\" is not LABEL=CRITERIA"};
            AddEntry(criteria, FieldByLabel(fields, a.substr(0, equals)),
                     EngineText(a.substr(equals + 1), "the criteria"));
        }
    }
    // The option byte comes first, then the entries, then two zero bytes where the next entry's
    // field number would stand. Without criteria the block is the option byte and two zeros.
    const SpecBlock retrieve(std::string(1, static_cast<char>(options)) + criteria +
                             std::string(2, '\0'));
    const SpecBlock order(sort + std::string(2, '\0'));
    WORD set = 0;
    Check(DbOpenRecordSet(Session().n(), retrieve.data(), order.data(), &set),
          "opening the records");
    DWORD count = 0;
    Check(DbGetRecordCount(Session().n(), set, &count), "counting the records");
    // The count is taken and printed before the records, because PrintRecords closes the set.
    std::cout << count << "\n";
    PrintRecords(set, fields);
    return 0;
}

int CommandCriteria(const std::string& file, const std::string& label, const std::string& text) {
    Open(WithExtension(file));
    const WORD field = FieldByLabel(Fields(), label);
    WORD position = 0;
    // Any status but 0 ends the command here, so a position is printed only when the call itself
    // succeeds.
    Check(DbCheckFieldCriteria(Session().n(), field, 0, EngineText(text, "the criteria").c_str(),
                               &position),
          "checking the criteria");
    std::cout << position << "\n";
    return 0;
}

int CommandProgram(const std::string& file, const std::string& text) {
    Open(WithExtension(file));
    WORD position = 0;
    const WORD status =
        DbCheckProgram(Session().n(), EngineText(text, "the program").c_str(), 0, &position);
    // DBERR_BADVALUE is let through so that the position is still printed; any other failure
    // throws. The command returns 0 in both cases.
    if (status != DBERR_BADVALUE)
        Check(status, "checking the program");
    std::cout << position << "\n";
    return 0;
}

int CommandUpdate(const std::string& file, const std::vector<std::string>& args) {
    Open(WithExtension(file));
    const std::vector<FieldInfo> fields = Fields();
    // The stored option byte: bit 0 set turns option 1 off, bit 1 option 2,
    // bit 2 option 3; all off unless asked.
    unsigned options = 7;
    std::string criteria;
    std::vector<std::pair<WORD, std::string>> programs;
    bool inWhere = false;
    // The loop goes by index because --options also takes the argument after it.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--where") {
            inWhere = true;
            continue;
        }
        if (a == "--options") {
            // The test for a missing argument must come first, since the other two read args[i +
            // 1]. The size test also refuses an empty text, which the search for wrong characters
            // lets pass.
            if (i + 1 == args.size() ||
                args[i + 1].find_first_not_of("01234567") != std::string::npos ||
                args[i + 1].size() != 1)
                throw Failure{DBERR_BADARGUMENT, "--options takes a number from 0 to 7"};
            // The value 5 has bits 0 and 2 set, so DbNavStep1084 and DbNavStep1085 are left out
            // below and DbNavStep1083 runs.
            options = static_cast<unsigned>(args[++i][0] - '0');
            continue;
        }
        const std::size_t equals = a.find('=');
        if (equals == std::string::npos)
            throw Failure{DBERR_BADARGUMENT,
                          "\"" + a + "\" is not LABEL=" + (inWhere ? "CRITERIA" : "PROGRAM")};
        const WORD field = FieldByLabel(fields, a.substr(0, equals));
        if (inWhere)
            AddEntry(criteria, field, EngineText(a.substr(equals + 1), "the criteria"));
        else
            programs.emplace_back(field, EngineText(a.substr(equals + 1), "the program"));
    }
    const WORD n = Session().n();
    WORD spec = 0;
    Check(DbCreateHandle(n, &spec, DBHANDLE_OBJECT), "making the update");
    for (const auto& [field, text] : programs)
        Check(DbPutFieldText(n, spec, field, text.c_str(), static_cast<WORD>(text.size())),
              "putting an update program");
    // The status is kept and checked only after the handle is freed, so a refused start does not
    // leave the handle behind.
    const WORD begun = DbBeginUpdateRun(n, spec);
    DbFreeHandle(n, spec);
    Check(begun, "starting the update");
    // The option byte is 0 here, so neither --any nor --not has a counterpart in the update.
    const SpecBlock retrieve(std::string(1, '\0') + criteria + std::string(2, '\0'));
    WORD set = 0;
    Check(DbOpenRecordSetFromSpec(n, retrieve.data(), &set), "opening the records");
    DWORD changed = 0, unchanged = 0, position = 0;
    for (;;) {
        WORD record = 0;
        const WORD status = DbNextRecord(n, set, &record);
        // Running out of records is the normal end and must be told apart before Check, which
        // would throw for it.
        if (status == DBERR_NORECORD)
            break;
        Check(status, "reading the records");
        // Counts from 1 in the order of the set; this is the number printed for a record that was
        // not changed.
        ++position;
        // As the program's walk: the steps change the record in memory, and
        // the update's write refuses a record another program holds.
        WORD step = 0;
        WORD entryField = 0;
        // Each step runs only while `step` is still 0. The first failure is therefore the one
        // reported, and it keeps DbUpdateRecord from writing a record that is only partly worked
        // through.
        if (!(options & 1))
            step = DbNavStep1084(n, record, &entryField);
        if (!step)
            step = DbNavStep1088(n, record, 0);
        if (!step && !(options & 2))
            step = DbNavStep1083(n, record);
        if (!step && !(options & 4))
            step = DbNavStep1085(n, record);
        if (!step)
            step = DbUpdateRecord(n, record);
        if (step == 0) {
            ++changed;
        } else {
            ++unchanged;
            char hex[8];
            std::snprintf(hex, sizeof hex, "%04X", step);
            std::cout << "not changed: record " << position << ": status " << hex << ": "
                      << Session().FailureText(step) << "\n";
        }
        // Freed on every turn, whether the record was changed or not, since DbNextRecord gives a
        // new handle each time.
        Check(DbFreeHandle(n, record), "freeing a record");
    }
    Check(DbCloseRecordSet(n, set), "closing the records");
    // The same call as in the loop, but with record 0 and a last argument of 1, ends the run, so
    // it belongs after the last record. Records left unchanged do not alter the command's result
    // of 0.
    Check(DbNavStep1088(n, 0, 1), "ending the update");
    std::cout << changed << " changed\n" << unchanged << " not changed\n";
    return 0;
}

} // namespace dbprobe
