// `ask`: a question put to the engine's query assistant as the front end puts
// it, with the language data of the resource library; each state, then the
// answer's items by field label and the records it chooses.

#include "tools/dbprobe/probe_tool.h"

#include "query/query_ids.h"

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/object_data.h"
#include "platform/ostrel/exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/win/codepage.h"
#include "platform/win/kernel.h"
#include "tools/common/record_text.h"

#include <cstring>
#include <iostream>
#include <map>

namespace dbprobe {

namespace {

// The page a list shows without a window.
constexpr WORD kPageSize = 12;

// Gives an empty string for a null pointer, so PrintState can hand over a state's texts without
// testing each one first.
std::string Shown(LPCSTR text) {
    return text ? win::Cp1252ToUtf8(text) : std::string();
}

// Prints a state in the order prompt, question, message, choices. Choices are numbered from 1, the
// same numbers CommandAsk takes on the command line, and a star marks the default.
void PrintState(SHORT code, const DBASSISTANTSTATE& s) {
    std::cout << "state " << code << ": " << Shown(s.prompt) << "\n";
    std::cout << "question: " << Shown(s.question) << "\n";
    if (s.message && *s.message)
        std::cout << "message: " << Shown(s.message) << "\n";
    // On a complete question the count is the byte size of the answer, not a number of choices, so
    // the loop below must not run on it.
    if (code == DBASSIST_COMPLETE || !s.labels)
        return;
    for (SHORT i = 0; i < s.count; ++i) {
        std::string label = s.labels[i] ? s.labels[i] : "";
        std::string key;
        // With keys set, the first character of a label is its key and not part of the text:
        // "AAdd" is shown as "[A] Add".
        if (s.keys && !label.empty()) {
            key = std::string("[") + label[0] + "] ";
            label.erase(0, 1);
        }
        std::cout << "  " << (i + 1) << " " << key << win::Cp1252ToUtf8(label);
        if (s.seconds && s.seconds[i] && *s.seconds[i])
            std::cout << " (" << Shown(s.seconds[i]) << ")";
        if (s.defaultChoice == i + 1)
            std::cout << " *";
        std::cout << "\n";
    }
}

// Reads a little-endian word, so the bytes 34 12 give 0x1234. The casts keep a byte from 0x80 up
// from being extended as a negative char.
unsigned Word16(const std::string& b, std::size_t at) {
    if (at + 2 > b.size())
        throw Failure{DBERR_DAMAGEDOBJECT, "the answer ends inside a word"};
    return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}

// Item n of the answer: the offset after its number byte, or npos.
std::size_t Item(const std::string& b, unsigned n) {
    // The block starts with a table of words, the one for item n at 2 * (n - 1), so item 3 has
    // offset 4. The word is the 1-based position of the item's number byte: if it holds 30, b[29]
    // must be 3 and the contents start at 30. A zero, a position past the block or another number
    // there counts as an absent item, not as damage.
    const unsigned index = Word16(b, 2 * (n - 1));
    if (index == 0 || index > b.size() || static_cast<unsigned char>(b[index - 1]) != n)
        return std::string::npos;
    return index;
}

std::string TextAt(const std::string& b, std::size_t at) {
    // An offset past the end also finds nothing, so it ends in the Failure below before substr
    // could throw.
    const std::size_t end = b.find('\0', at);
    if (end == std::string::npos)
        throw Failure{DBERR_DAMAGEDOBJECT, "a text of the answer has no end"};
    return b.substr(at, end - at);
}

// Turns the reader's DamagedData into a Failure, so that main reports it with a status like the
// other errors of this command.
dbeng::ObjectTexts Object(const std::string& b, std::size_t at, WORD ownerKind) {
    try {
        const auto* bytes = reinterpret_cast<const unsigned char*>(b.data()) + at;
        return dbeng::ReadObjectData(bytes, b.size() - at, ownerKind).texts;
    } catch (const dbeng::DamagedData& e) {
        throw Failure{DBERR_DAMAGEDOBJECT, e.what()};
    }
}

// The field entries of a search or sort, ended by a field id of 0.
void AddEntry(std::string& bytes, WORD field, const std::string& text) {
    // Field 5 with the text "ab" becomes 05 00 61 62 00. The text stays in code page 1252, as the
    // engine gave it; only what is printed is converted.
    dbeng::PutLe16(bytes, field);
    bytes += text;
    bytes += '\0';
}

// Prints the answer's items and (for answers over records) the records.
void PrintAnswer(const std::string& b, DBSTATUS code) {
    std::map<WORD, std::string> labels;
    for (const FieldInfo& f : Fields())
        labels[f.id] = f.label;
    // An id without a field in this database is shown as its number, such as "#7", rather than
    // stopping the output.
    auto label = [&](WORD id) {
        const auto found = labels.find(id);
        return found == labels.end() ? "#" + std::to_string(id) : found->second;
    };
    std::cout << "action " << Word16(b, 22) << (code == DBASSIST_ASKS ? " (asks first)" : "")
              << "\n";
    // The search block has one byte of options before its entries, while the sort block begins
    // with its entries at once.
    std::string retrieve(1, '\0'), sort;
    bool overRecords = false;
    if (const std::size_t at = Item(b, 1); at != std::string::npos) {
        overRecords = true;
        // at() throws when nothing follows the item's number byte, so the object data read from at
        // + 1 starts no further than the block's end.
        retrieve[0] = b.at(at);
        if (b[at] & DBRETRIEVE_ANYFIELD)
            std::cout << "any field\n";
        for (const auto& [field, text] : Object(b, at + 1, 8)) {
            std::cout << "criteria " << label(field) << ": " << win::Cp1252ToUtf8(text) << "\n";
            AddEntry(retrieve, field, text);
        }
    }
    // The closing id is written even without entries: an answer that only sorts still passes a
    // search block, of three zero bytes.
    dbeng::PutLe16(retrieve, 0);
    if (std::size_t at = Item(b, 3); at != std::string::npos) {
        overRecords = true;
        // A field id of 0 ends the list. If it is missing, Word16 or TextAt throws at the end of
        // the block, so the loop cannot run on.
        while (const unsigned field = Word16(b, at)) {
            const std::string text = TextAt(b, at + 2);
            std::cout << "sort " << label(static_cast<WORD>(field)) << " " << text << "\n";
            AddEntry(sort, static_cast<WORD>(field), text);
            // Steps over the id, the text and its NUL: 4 bytes for the text "a".
            at += 2 + text.size() + 1;
        }
    }
    dbeng::PutLe16(sort, 0);
    if (const std::size_t at = Item(b, 4); at != std::string::npos)
        for (const auto& [field, text] : Object(b, at + 1, 11))
            std::cout << "value " << label(field) << ": " << win::Cp1252ToUtf8(text) << "\n";
    if (const std::size_t at = Item(b, 7); at != std::string::npos)
        std::cout << "form " << win::Cp1252ToUtf8(TextAt(b, at + 2)) << "\n";
    if (Item(b, 8) != std::string::npos)
        std::cout << "this record\n";
    if (const std::size_t at = Item(b, 9); at != std::string::npos && at + 2 <= b.size())
        std::cout << "task " << static_cast<unsigned>(static_cast<unsigned char>(b[at])) << " "
                  << static_cast<unsigned>(static_cast<unsigned char>(b[at + 1])) << " "
                  << win::Cp1252ToUtf8(TextAt(b, at + 2)) << "\n";
    // Only a search or a sort chooses records; an answer with just a form, values or a task is
    // finished here.
    if (!overRecords)
        return;
    HGLOBAL r = GlobalAlloc(GHND, static_cast<DWORD>(retrieve.size()));
    HGLOBAL s = GlobalAlloc(GHND, static_cast<DWORD>(sort.size()));
    void* rd = r ? GlobalLock(r) : nullptr;
    void* sd = s ? GlobalLock(s) : nullptr;
    WORD set = 0;
    // Stays in place when an allocation or a lock fails, so that case passes through the same
    // freeing and is reported by the Check after it.
    WORD status = DBERR_NOMEMORY;
    if (rd && sd) {
        std::memcpy(rd, retrieve.data(), retrieve.size());
        std::memcpy(sd, sort.data(), sort.size());
        status = DbOpenRecordSet(Session().n(), rd, sd, &set);
    }
    if (r) {
        GlobalUnlock(r);
        GlobalFree(r);
    }
    if (s) {
        GlobalUnlock(s);
        GlobalFree(s);
    }
    // Check throws on an error, so it comes only after both blocks are freed.
    Check(status, "opening the records");
    DWORD count = 0;
    Check(DbGetRecordCount(Session().n(), set, &count), "counting the records");
    std::cout << "records " << count << "\n";
    // PrintRecords also closes the set, which must not be used after this.
    PrintRecords(set, Fields());
}

std::string LanguageData() {
    try {
        const cResourceModule resources(cString("ZVWinRes.dll"));
        return resources.LoadCustom(MAKEINTRESOURCE(kAssistantLanguageType), kAssistantLanguageId);
    } catch (const cException&) {
        throw Failure{DBERR_DAMAGEDOBJECT, "the resource library holds no language data"};
    }
}

} // namespace

// Plays one whole session: the question, each choice in turn, the default if the question is still
// open, then the answer. Returns 1 when the assistant refuses, stops or ends early; wrong
// arguments and engine errors leave as a Failure.
int CommandAsk(const std::string& file, const std::string& question,
               const std::vector<std::string>& choices) {
    Open(WithExtension(file));
    // The start block points into this string, so it is a named local declared before the Ender:
    // it is destroyed only after DbAssistantEnd has run.
    const std::string language = LanguageData();
    DBASSISTANTSTART start{};
    start.size = static_cast<WORD>(language.size());
    start.data = language.data();
    Check(DbAssistantStart(0, &start, Session().n(), 0), "starting the assistant");
    // Declared once the start has succeeded, so the assistant is ended on every later way out, by
    // return or by exception.
    struct Ender {
        ~Ender() { DbAssistantEnd(0); }
    } ender;
    Check(DbAssistantSetLimits(0, DB_ASSISTANTLIMIT, kPageSize), "setting the limits");
    DBASSISTANTSTATE state{};
    SHORT code = DbAssistantStep(0, &state, DBASSIST_FIRST, 0, "");
    PrintState(code, state);
    // Sends one step and says whether the session can go on. The reply goes into a local state
    // first: a refusal leaves both the state and the code as they were, and a stop does not
    // replace the last state.
    auto take = [&](SHORT choice, const std::string& text) {
        DBASSISTANTSTATE local{};
        const SHORT answer = DbAssistantStep(0, &local, choice, 0, text.c_str());
        if (answer == DBASSIST_REFUSED) {
            std::cout << "refused at " << local.count << "\n";
            return false;
        }
        if (answer != DBASSIST_STOPPED)
            state = local;
        code = answer;
        PrintState(code, local);
        return answer != DBASSIST_STOPPED && answer != DBASSIST_ENDED && answer >= 0;
    };
    std::string typed, why;
    if (!probe::ToEngineText(question, typed, why))
        throw Failure{DBERR_BADVALUE, "the question: " + why};
    if (!take(DBASSIST_TYPED, typed))
        return 1;
    for (const std::string& c : choices) {
        // A choice left over after completion is an error, not ignored, so a script notices that
        // the dialogue took a shorter path than it expected.
        if (code == DBASSIST_COMPLETE)
            throw Failure{DBERR_BADARGUMENT, "the question is complete before \"" + c + "\""};
        bool ok = false;
        if (!c.empty() && c[0] == '=') {
            if (!probe::ToEngineText(c.substr(1), typed, why))
                throw Failure{DBERR_BADVALUE, "the text: " + why};
            ok = take(DBASSIST_TYPED, typed);
        } else {
            const int n = std::atoi(c.c_str());
            // Comparing the number written back with the argument refuses what atoi lets through:
            // "3x" and "03" both give 3, but neither equals "3".
            if (n < 1 || std::to_string(n) != c)
                throw Failure{DBERR_BADARGUMENT, "\"" + c + "\" is neither a number nor =TEXT"};
            ok = take(static_cast<SHORT>(n), "");
        }
        if (!ok)
            return 1;
    }
    // Done takes the default choice.
    if (code != DBASSIST_COMPLETE && state.defaultChoice != 0 &&
        !take(static_cast<SHORT>(state.defaultChoice), ""))
        return 1;
    // Only one default is taken, and it may lead to a further state instead of completing the
    // question.
    if (code != DBASSIST_COMPLETE)
        throw Failure{DBERR_BADARGUMENT, "the question is not complete"};
    std::string block(static_cast<std::size_t>(state.count), '\0');
    const DBSTATUS answer = DbAssistantGetList(0, block.data());
    // An answer that asks first is still a full answer; PrintAnswer gets the code and marks the
    // action with it.
    if (answer != DB_OK && answer != DBASSIST_ASKS)
        Check(answer, "taking the answer");
    PrintAnswer(block, answer);
    return 0;
}

} // namespace dbprobe
