// The attributes of fields kept beside the dictionary: a field's free text,
// entry pattern, choice word, program flag and program, one row for each attribute a
// field has, in a table of their own so that a later attribute needs no new
// column. A database made before the table existed gets it at its first
// write of an attribute; until then it has none.

#include "platform/dbeng/database_file_internal.h"

namespace dbeng {

using namespace detail;

namespace {

// The name of each attribute's rows: the stored form, never changed.
const char* StoredName(FieldAttribute which) {
    // Writing and loading both take the name from here, so a changed string would leave rows
    // already stored under the old one unmatched by loadFieldAttributes.
    switch (which) {
    case FieldAttribute::HelpText:
        return "help";
    case FieldAttribute::Pattern:
        return "pattern";
    case FieldAttribute::Choice:
        return "choice";
    case FieldAttribute::ProgramFlag:
        return "program_flag";
    case FieldAttribute::Program:
        return "program";
    case FieldAttribute::Check:
        return "check";
    case FieldAttribute::StartValue:
        return "start_value";
    case FieldAttribute::ValueList:
        return "values";
    case FieldAttribute::Required:
        return "required";
    case FieldAttribute::EntrySkipped:
        return "entry_skipped";
    case FieldAttribute::EntryProtected:
        return "entry_protected";
    }
    return "";
}

// A value list as the dictionary reads it: each value ended by a line break
// (0xFF 0x01; a line feed in the stored UTF-8), which no value can hold as
// values hold no control characters.
std::vector<std::string> SplitValueList(const std::string& text) {
    // Only text that a break follows becomes a value: "Red", break, "Blue", break gives two
    // values, while a last piece without its break is left out. Two breaks in a row give an empty
    // value, and empty text gives an empty list.
    std::vector<std::string> values;
    std::size_t start = 0;
    // The break is two bytes long, hence the step of 2: with "Red" first, end is 3 and the next
    // search starts at 5.
    for (std::size_t end; (end = text.find("\xFF\x01", start)) != std::string::npos;
         start = end + 2)
        values.push_back(text.substr(start, end - start));
    return values;
}

} // namespace

// Harmless to repeat, as an existing table is kept. The key over field and name holds each
// attribute to one row per field, which the INSERT OR REPLACE in writeFieldAttributes relies on.
// The value column has no declared type, so SQLite keeps text as text and words as integers.
void DatabaseFile::ensureAttributeTable() {
    mDb->exec("CREATE TABLE IF NOT EXISTS field_attributes(field INTEGER NOT NULL,"
              " name TEXT NOT NULL, value, PRIMARY KEY(field, name)) WITHOUT ROWID");
}

// Fills in the entries of mFields, which must therefore be loaded already. Only attributes with a
// row are set and none is cleared, so an entry without a row keeps what it held before.
void DatabaseFile::loadFieldAttributes() {
    // The table is looked up first because preparing a SELECT on a table that does not exist is an
    // error in SQLite.
    const bool kept = mDb->queryInt("SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                                    "AND name = 'field_attributes'")
                          .value_or(0) != 0;
    if (!kept)
        return;
    Statement st(*mDb, "SELECT field, name, value FROM field_attributes");
    while (st.step()) {
        FieldDef* f = nullptr;
        for (FieldDef& each : mFields)
            if (each.id == st.columnInt(0))
                f = &each;
        // A row whose field id is not in mFields is passed over, not treated as an error; so is a
        // row whose name matches none of the branches below.
        if (!f)
            continue;
        const std::string name = st.columnText(1);
        // Read before the kind of attribute is known; only the branches for word attributes use
        // it.
        const auto word = static_cast<WORD>(st.columnInt(2));
        if (name == StoredName(FieldAttribute::HelpText))
            f->helpText = ValueFormat::TextFromUtf8(st.columnText(2));
        else if (name == StoredName(FieldAttribute::Pattern))
            f->pattern = ValueFormat::TextFromUtf8(st.columnText(2));
        else if (name == StoredName(FieldAttribute::Choice))
            f->choice = word;
        else if (name == StoredName(FieldAttribute::ProgramFlag))
            f->programFlag = word;
        else if (name == StoredName(FieldAttribute::Program))
            f->program = ValueFormat::TextFromUtf8(st.columnText(2));
        else if (name == StoredName(FieldAttribute::Check))
            f->check = ValueFormat::TextFromUtf8(st.columnText(2));
        else if (name == StoredName(FieldAttribute::StartValue))
            f->startValue = ValueFormat::TextFromUtf8(st.columnText(2));
        else if (name == StoredName(FieldAttribute::ValueList))
            f->valueList = SplitValueList(ValueFormat::TextFromUtf8(st.columnText(2)));
        else if (name == StoredName(FieldAttribute::Required))
            f->required = word;
        else if (name == StoredName(FieldAttribute::EntrySkipped))
            f->entrySkipped = word;
        else if (name == StoredName(FieldAttribute::EntryProtected))
            f->entryProtected = word;
    }
}

// Opens no transaction of its own: callers wrap it in one, so that several calls can be committed
// together. Texts go in one map and words in the other, both stored under the same attribute name.
void DatabaseFile::writeFieldAttributes(FieldAttribute which,
                                        const std::map<WORD, std::string>& texts,
                                        const std::map<WORD, WORD>& words) {
    // Every id in both maps is checked before the first write, so an unknown one throws with no
    // row of this call changed.
    for (const auto& [id, text] : texts)
        if (!field(id))
            throw EngineError(DBERR_NOFIELD, "No field has the id " + std::to_string(id) + ".");
    for (const auto& [id, word] : words)
        if (!field(id))
            throw EngineError(DBERR_NOFIELD, "No field has the id " + std::to_string(id) + ".");
    const std::string_view name = StoredName(which);
    ensureAttributeTable();
    Statement put(*mDb, "INSERT OR REPLACE INTO field_attributes(field, name, value) "
                        "VALUES (?1, ?2, ?3)");
    Statement drop(*mDb, "DELETE FROM field_attributes WHERE field = ?1 AND name = ?2");
    // Both statements are reused for many rows, and SQLite refuses new bindings on a statement
    // that has run until it is reset.
    auto remove = [&](WORD id) {
        drop.reset();
        drop.bind(1, std::int64_t{id}).bind(2, name).run();
    };
    for (const auto& [id, text] : texts) {
        // Empty text is stored as the absence of a row, so setting it deletes what was there; for
        // a field without a row this does nothing.
        if (text.empty()) {
            remove(id);
            continue;
        }
        put.reset();
        // The converted text is a temporary that lives until the end of this whole statement, so
        // run() must stay in the same chain as the bind that views it.
        put.bind(1, std::int64_t{id})
            .bind(2, name)
            .bind(3, std::string_view(ValueFormat::TextToUtf8(text)))
            .run();
    }
    for (const auto& [id, word] : words) {
        // Zero likewise means no row: words of {3: 0, 4: 2} delete the row of field 3 and store 2
        // for field 4.
        if (word == 0) {
            remove(id);
            continue;
        }
        put.reset();
        put.bind(1, std::int64_t{id}).bind(2, name).bind(3, std::int64_t{word}).run();
    }
}

void DatabaseFile::setFieldAttributes(FieldAttribute which,
                                      const std::map<WORD, std::string>& texts,
                                      const std::map<WORD, WORD>& words) {
    // An exception from the write leaves the block before commit is reached. The write touches
    // only the table, not mFields, hence the reload afterwards.
    Guarded("storing a field's attribute", [&] {
        Transaction t(*mDb);
        writeFieldAttributes(which, texts, words);
        t.commit();
    });
    loadDictionary();
}

// Sets several word attributes of one field in a single transaction. The pairs are written in
// order, so if an attribute appears twice the later word stands.
void DatabaseFile::setFieldWords(WORD id,
                                 const std::vector<std::pair<FieldAttribute, WORD>>& words) {
    Guarded("storing a field's attributes", [&] {
        Transaction t(*mDb);
        for (const auto& [which, word] : words)
            writeFieldAttributes(which, {}, {{id, word}});
        t.commit();
    });
    loadDictionary();
}

// Checks and required flags share one transaction. An unknown id in required is found only after
// the checks have been written, but it throws before the commit, so neither set is committed
// without the other.
void DatabaseFile::setFieldChecks(const std::map<WORD, std::string>& checks,
                                  const std::map<WORD, WORD>& required) {
    Guarded("storing the checks of fields", [&] {
        Transaction t(*mDb);
        writeFieldAttributes(FieldAttribute::Check, checks, {});
        writeFieldAttributes(FieldAttribute::Required, {}, required);
        t.commit();
    });
    loadDictionary();
}

} // namespace dbeng
