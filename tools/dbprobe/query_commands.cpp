// The commands of search and sort: record sets opened from searches and sort
// orders built from the command line, and the checks of criteria and programs.

#include "tools/dbprobe/probe_tool.h"

#include "platform/dbeng/dbeng.h"
#include "platform/win/codepage.h"
#include "platform/win/kernel.h"
#include "tools/common/record_text.h"

#include <cstring>
#include <iostream>

namespace dbprobe {

namespace {

std::string EngineText(const std::string& utf8, const char* what) {
    std::string text, why;
    if (!probe::ToEngineText(utf8, text, why))
        throw Failure{DBERR_BADVALUE, std::string(what) + ": " + why};
    return text;
}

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
    SpecBlock(const SpecBlock&) = delete;
    SpecBlock& operator=(const SpecBlock&) = delete;
    const void* data() const { return mData; }

private:
    HGLOBAL mBlock = nullptr;
    void* mData = nullptr;
};

void AddEntry(std::string& bytes, WORD field, const std::string& text) {
    bytes += static_cast<char>(field & 0xFF);
    bytes += static_cast<char>(field >> 8);
    bytes += text;
    bytes += '\0';
}

} // namespace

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
            inSort = true;
        } else if (inSort) {
            std::string label = a, direction = "A";
            const std::size_t colon = a.rfind(':');
            if (colon != std::string::npos &&
                (a.substr(colon) == ":a" || a.substr(colon) == ":d")) {
                label = a.substr(0, colon);
                direction = a.substr(colon) == ":d" ? "D" : "A";
            }
            AddEntry(sort, FieldByLabel(fields, label), direction);
        } else {
            const std::size_t equals = a.find('=');
            if (equals == std::string::npos)
                throw Failure{DBERR_BADARGUMENT, "\"" + a + "\" is not LABEL=CRITERIA"};
            AddEntry(criteria, FieldByLabel(fields, a.substr(0, equals)),
                     EngineText(a.substr(equals + 1), "the criteria"));
        }
    }
    const SpecBlock retrieve(std::string(1, static_cast<char>(options)) + criteria +
                             std::string(2, '\0'));
    const SpecBlock order(sort + std::string(2, '\0'));
    WORD set = 0;
    Check(DbOpenRecordSet(Session().n(), retrieve.data(), order.data(), &set),
          "opening the records");
    DWORD count = 0;
    Check(DbGetRecordCount(Session().n(), set, &count), "counting the records");
    std::cout << count << "\n";
    PrintRecords(set, fields);
    return 0;
}

int CommandCriteria(const std::string& file, const std::string& label, const std::string& text) {
    Open(WithExtension(file));
    const WORD field = FieldByLabel(Fields(), label);
    WORD position = 0;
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
    if (status != DBERR_BADVALUE)
        Check(status, "checking the program");
    std::cout << position << "\n";
    return 0;
}

} // namespace dbprobe
