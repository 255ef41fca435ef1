// The database's own texts and choices: the text pair of the structure
// editor, the restriction mask, the orders in which texts are compared, and
// the engine's option.

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/engine_call.h"
#include "platform/dbeng/security.h"

#include "platform/win/codepage.h"

#include <string_view>

using namespace dbeng;

namespace {

// Serves a pair of short texts, a list of comparison orders and one numeric option to C callers.
// The texts and the option live in the meta table under the keys below: the texts travel in code
// page 1252 and are stored as UTF-8 bytes, the option is a whole number. The order of comparison
// is fixed, so its calls only report it or accept it. The calls that change something check the
// caller's rights first, then the arguments, and write last.
constexpr const char* kFirstText = "text_pair.first";
constexpr const char* kEngineOption = "engine.option";
constexpr WORD kHighestOption = 2;
constexpr const char* kSecondText = "text_pair.second";

// The one order in which this engine compares texts.
constexpr std::string_view kCollation = "Standard";

// A text that was never stored and an empty one look the same to the caller: both come back as an
// empty string.
std::string StoredText(DatabaseFile& db, const char* key) {
    return win::Utf8ToCp1252(db.storedBytes(key).value_or(std::string()));
}

void CheckPairText(LPCSTR text, const char* which) {
    Require(text != nullptr, "A text of the pair is missing.");
    const std::string_view view(text);
    // The size includes the closing zero, so 31 characters pass and 32 are refused. A character is
    // one byte here, because the text is still in code page 1252.
    if (view.size() >= DB_TEXTPAIRSIZE)
        throw EngineError(DBERR_BADARGUMENT,
                          std::string("The ") + which + " text can have at most 31 characters.");
    // Read as unsigned, since an accented letter above 0x7F would be negative in a signed char and
    // be refused as a control character.
    for (unsigned char c : view)
        if (c < 0x20)
            throw EngineError(DBERR_BADARGUMENT, std::string("The ") + which +
                                                     " text cannot hold control characters.");
}

} // namespace

extern "C" {

DBSTATUS DbOp1111(WORD session, LPSTR first, LPSTR second) {
    // Emptied before the session is looked up, so a caller that ignores the status still finds a
    // readable, empty text.
    if (first)
        first[0] = 0;
    if (second)
        second[0] = 0;
    return Call(session, [&](EngineSession& s) {
        Require(first != nullptr && second != nullptr, "No buffers were given.");
        DatabaseFile& db = s.database();
        CopyOut(first, DB_TEXTPAIRSIZE, StoredText(db, kFirstText));
        CopyOut(second, DB_TEXTPAIRSIZE, StoredText(db, kSecondText));
    });
}

DBSTATUS DbOp1112(WORD session, LPCSTR first, LPCSTR second) {
    return Call(session, [&](EngineSession& s) {
        DatabaseFile& db = s.database();
        // Both rights are needed, and both are asked for before the texts are looked at.
        RequireRight(s, kRightStructure, "Changing the database's texts");
        RequireRight(s, kRightTextPair, "Changing the database's texts");
        // Both texts are checked before the transaction starts, so a bad second text cannot follow
        // a first one already written.
        CheckPairText(first, "first");
        CheckPairText(second, "second");
        auto stored = [](LPCSTR text) -> std::optional<std::string> {
            // An empty text becomes nullopt, which makes storeBytes delete the row instead of
            // keeping an empty one.
            if (!*text)
                return std::nullopt;
            return win::Cp1252ToUtf8(text);
        };
        // Both or neither.
        Transaction t(db.db());
        db.storeBytes(kFirstText, stored(first));
        db.storeBytes(kSecondText, stored(second));
        t.commit();
    });
}

DBSTATUS DbOp1159(WORD session, WORD* count, DWORD block) {
    if (count)
        *count = 0;
    return Call(session, [&](EngineSession& s) {
        Require(count != nullptr, "No place for the count was given.");
        s.database();
        // The list is the name and its closing zero, "Standard" giving 9 bytes. The count is set
        // only after the block was written, so it stays 0 on failure.
        std::string list(kCollation);
        list.push_back('\0');
        s.writeBlock(block, list);
        *count = 1;
    });
}

// Answers 1, the one number that DbOp1217 accepts.
DBSTATUS DbOp1216(WORD session, WORD* choice) {
    if (choice)
        *choice = 0;
    return Call(session, [&](EngineSession& s) {
        Require(choice != nullptr, "No place for the choice was given.");
        s.database();
        *choice = 1;
    });
}

// Stores nothing: choosing order 1 succeeds without a change, and another number is refused. The
// rights are checked even for that number.
DBSTATUS DbOp1217(WORD session, WORD choice) {
    return Call(session, [&](EngineSession& s) {
        s.database();
        RequireRight(s, kRightStructure, "Choosing the order of comparison");
        RequireRight(s, kRightFormats, "Choosing the order of comparison");
        if (choice != 1)
            throw EngineError(DBERR_BADARGUMENT, "The engine compares texts in one order only, "
                                                 "number 1, not " +
                                                     std::to_string(choice) + ".");
    });
}

DBSTATUS DbGetOptions1124(WORD session, DBOPTIONS* options) {
    if (options)
        *options = DBOPTIONS{};
    return Call(session, [&](EngineSession& s) {
        Require(options != nullptr, "No place for the options was given.");
        // A database in which the option was never set reports 0.
        options->option = static_cast<WORD>(s.database().storedSetting(kEngineOption, 0));
    });
}

DBSTATUS DbSetOptions1125(WORD session, WORD option) {
    return Call(session, [&](EngineSession& s) {
        DatabaseFile& db = s.database();
        RequireRight(s, kRightAdmin, "Changing the engine's option");
        // The option is an unsigned word, so only the upper end needs a test.
        if (option > kHighestOption)
            throw EngineError(DBERR_BADARGUMENT, "The engine's option is 0, 1 or 2, not " +
                                                     std::to_string(option) + ".");
        bool otherLock = false;
        // Asked just before the write, once the right and the range are settled, so a wrong option
        // is reported as such even while another program has the database open.
        const auto holders = db.holders(false, otherLock);
        if (!holders.empty())
            throw EngineError(DBERR_OPENELSEWHERE,
                              "The engine's option cannot change while another program has the "
                              "database open.");
        db.storeSetting(kEngineOption, option);
    });
}

} // extern "C"
