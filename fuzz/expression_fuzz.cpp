// The parser of criteria and programs over any text: byte 0 chooses
// criteria (its value modulo 8 the field type) or a program (8 and up). A
// refusal is a SyntaxError at a position inside the text or just past it;
// criteria that parse compile to SQL that holds none of the text.

#include "fuzz/fuzz_support.h"
#include "platform/dbeng/criteria_query.h"
#include "platform/dbeng/expression.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    static const WORD types[] = {DBTYPE_NUMBER, DBTYPE_MONEY,   DBTYPE_DATE,  DBTYPE_TIME,
                                 DBTYPE_TEXT,   DBTYPE_KEYWORD, DBTYPE_YESNO, DBTYPE_PICTURE};
    try {
        if (data[0] >= 8) {
            dbeng::expr::ParseProgram(text);
            return 0;
        }
        const dbeng::expr::Criteria criteria = dbeng::expr::ParseCriteria(text);
        fuzz::Check(text.size() <= dbeng::expr::kMaxCriteria);
        dbeng::FieldDef field;
        field.id = 3;
        field.format.type = types[data[0]];
        field.format.indexed = data[0] == 4;
        dbeng::Condition condition;
        dbeng::CompileCriteria(field, criteria, dbeng::ValueFormat::DefaultSettings(), condition);
        // Only the compiler's own words and parameters: no quote, no byte of
        // a typed text.
        for (char c : condition.sql)
            fuzz::Check(c != '\'' && c != '"' && c != ';' && static_cast<unsigned char>(c) < 0x80);
    } catch (const dbeng::expr::SyntaxError& e) {
        fuzz::Check(e.position() >= 1 && e.position() <= text.size() + 1);
    }
    return 0;
}
