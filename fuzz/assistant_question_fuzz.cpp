// The query assistant's question parser over any bytes, on one engine session
// over a database of the run's own (a text, an indexed text, a money, a date
// and a yes/no field, a few records) with the language data the build
// generates. The bytes are steps separated by line feeds: a step that begins
// with "#" takes the choice its next byte numbers (from 1), any other is typed
// text. Every step answers one of the assistant's codes; a refusal's place
// lies in its text; a complete question's answer block has the size the state
// gave, its items inside it, and its criteria are criteria of their fields.

#include "fuzz/fuzz_support.h"
#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/object_data.h"
#include "tools/common/probe_session.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// Made once and never destroyed: the run ends with the engine's own statics
// gone, after which the session could not be closed.
probe::cProbeSession& gSession = *new probe::cProbeSession;
std::string& gLanguage = *new std::string;

WORD AddField(const char* label, WORD type, BYTE indexed = 0) {
    DBFIELDFORMAT f{};
    f.type = type;
    f.decimals = -1;
    f.indexed = indexed;
    WORD id = 0;
    fuzz::Check(DbGetFieldList(gSession.n(), label, &f, &id) == 0);
    return id;
}

void AddRecord(const std::vector<std::pair<WORD, const char*>>& values) {
    WORD h = 0;
    fuzz::Check(DbCreateHandle(gSession.n(), &h, DBHANDLE_RECORD) == 0);
    for (const auto& [id, text] : values)
        fuzz::Check(
            DbPutFieldText(gSession.n(), h, id, text, static_cast<WORD>(std::strlen(text))) == 0);
    fuzz::Check(DbAddRecord(gSession.n(), h) == 0);
    DbFreeHandle(gSession.n(), h);
}

bool Known(SHORT code) {
    return code == DBASSIST_CHOICES || code == DBASSIST_REFUSED || code == DBASSIST_COMPLETE ||
           (code >= DBASSIST_QUESTION && code <= DBASSIST_NAME) ||
           code == static_cast<SHORT>(DBERR_BADARGUMENT);
}

void CheckAnswer(const DBASSISTANTSTATE& state) {
    fuzz::Check(state.count >= 24);
    std::string block(static_cast<std::size_t>(state.count), '\0');
    const DBSTATUS code = DbAssistantGetList(0, block.data());
    fuzz::Check(code == 0 || code == DBASSIST_ASKS);
    for (unsigned n = 1; n <= 11; ++n) {
        const unsigned index = static_cast<unsigned char>(block[2 * (n - 1)]) |
                               (static_cast<unsigned char>(block[2 * (n - 1) + 1]) << 8);
        fuzz::Check(index == 0 || (index > 24 && index <= block.size() &&
                                   static_cast<unsigned char>(block[index - 1]) == n));
        if (n == 1 && index != 0) {
            const auto* at = reinterpret_cast<const unsigned char*>(block.data()) + index + 1;
            const dbeng::ObjectDataRead read =
                dbeng::ReadObjectData(at, block.size() - index - 1, 8);
            for (const auto& [field, criteria] : read.texts) {
                WORD position = 1;
                fuzz::Check(DbCheckFieldCriteria(gSession.n(), field, 0, criteria.c_str(),
                                                 &position) == 0 &&
                            position == 0);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string folder = fuzz::RunFolder("question");
    fuzz::Check(gSession.Start(folder + "/Customers.zdb") == 0);
    fuzz::Check(DbCreateDatabase(gSession.n()) == 0);
    const WORD name = AddField("Name", DBTYPE_TEXT);
    const WORD city = AddField("City", DBTYPE_TEXT, 1);
    const WORD amount = AddField("Amount", DBTYPE_MONEY);
    const WORD joined = AddField("Joined", DBTYPE_DATE);
    const WORD paid = AddField("Paid", DBTYPE_YESNO);
    AddRecord({{name, "Ada Smith"},
               {city, "Boston"},
               {amount, "120"},
               {joined, "3/1/2021"},
               {paid, "yes"}});
    AddRecord({{name, "Bob or \"Stone\""}, {city, "Salem"}, {amount, "80"}, {paid, "no"}});
    AddRecord({{name, "*star"}, {city, "Boston"}});
    std::ifstream in(ZV_ASSISTANT_LANGUAGE, std::ios::binary);
    gLanguage.assign(std::istreambuf_iterator<char>(in), {});
    fuzz::Check(!gLanguage.empty());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DBASSISTANTSTART start{};
    start.size = static_cast<WORD>(gLanguage.size());
    start.data = gLanguage.data();
    fuzz::Check(DbAssistantStart(0, &start, gSession.n(), data && size ? data[0] & 1 : 0) == 0);
    fuzz::Check(DbAssistantSetLimits(0, DB_ASSISTANTLIMIT, 12) == 0);
    DBASSISTANTSTATE state{};
    fuzz::Check(DbAssistantStep(0, &state, DBASSIST_FIRST, 0, "") == DBASSIST_QUESTION);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    SHORT code = DBASSIST_QUESTION;
    while (at <= bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string::npos)
            end = bytes.size();
        // The engine reads a text up to its zero, as the front end hands it.
        const std::string step = bytes.substr(at, end - at).c_str();
        at = end + 1;
        DBASSISTANTSTATE local{};
        if (!step.empty() && step[0] == '#' && step.size() > 1)
            code = DbAssistantStep(0, &local,
                                   static_cast<SHORT>(static_cast<unsigned char>(step[1])), 0, "");
        else
            code = DbAssistantStep(0, &local, DBASSIST_TYPED, 0, step.c_str());
        fuzz::Check(Known(code));
        if (code == DBASSIST_REFUSED) {
            fuzz::Check(local.count >= 0 && static_cast<std::size_t>(local.count) <= step.size());
            continue;
        }
        if (code == static_cast<SHORT>(DBERR_BADARGUMENT))
            continue;
        state = local;
        if (code == DBASSIST_COMPLETE) {
            CheckAnswer(state);
            break;
        }
        fuzz::Check(state.question != nullptr && state.prompt != nullptr);
        for (SHORT i = 0; i < state.count && state.labels; ++i)
            fuzz::Check(state.labels[i] && state.canonicals[i] && state.seconds[i]);
    }
    DbAssistantEnd(0);
    return 0;
}
