// The attribute calls of the structure: the lists of one text per field
// (checks, values, patterns, programs), a field's free text, choice word and
// program flag, the program checks, and the structure table.

#include "platform/dbeng/criteria_query.h"
#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/engine_call.h"
#include "platform/dbeng/program_interpreter.h"
#include "platform/dbeng/security.h"
#include "platform/dbeng/start_values.h"
#include "platform/dbeng/stored_items.h"
#include "platform/dbeng/structure_change.h"

#include <cstring>
#include <map>
#include <memory>
#include <string_view>

using namespace dbeng;

namespace {

using Texts = RecordObject::Texts;

constexpr const char* kTableKey = "structure.table";

// Whether a text holds nothing but blanks.
bool Blank(LPCSTR text) {
    // A null text counts as empty and so as blank. Just spaces and tabs are blanks, so a line
    // break is content.
    for (const char* p = text ? text : ""; *p; ++p)
        if (*p != ' ' && *p != '\t')
            return false;
    return true;
}

// A new list of one text per field, each from `text`.
template <class F> WORD MakeList(EngineSession& s, Texts of, F&& text) {
    // Every field gets an entry, an empty text included, so a list from a Get call covers the
    // whole dictionary when it is handed back to its Put call. The session takes over the list,
    // and the caller keeps just a handle.
    auto list = std::make_unique<RecordObject>();
    list->kind = RecordObject::Kind::FieldTexts;
    list->textsOf = of;
    for (const FieldDef& f : s.database().fields())
        list->texts[f.id] = text(f);
    return s.addRecord(std::move(list));
}

// A Get call's frame: the new list through `handle`.
template <class F> DBSTATUS GetList(WORD session, WORD* handle, Texts of, F&& text) {
    return Call(session, [&](EngineSession& s) {
        Require(handle != nullptr, "No place for the handle was given.");
        *handle = MakeList(s, of, text);
    });
}

// A Set call of a word attribute of a field, at most `largest`.
DBSTATUS SetWord(WORD session, WORD fieldId, FieldAttribute which, WORD value, WORD largest,
                 const char* range, WORD right, const char* what) {
    return StructureCall(session, [&](EngineSession& s) {
        // The field returned is dropped: the call stands here to refuse an unknown id before the
        // right and the value are looked at.
        FieldOf(s, fieldId);
        RequireRight(s, right, what);
        // A WORD has no negative values, so the upper bound is the whole test. With `largest` 3
        // and value 4 the message reads "A field's choice is 0 to 3, not 4.", so `range` must be
        // worded to fit after "A field's".
        if (value > largest)
            throw EngineError(DBERR_BADARGUMENT,
                              std::string("A field's ") + range + ", not " + std::to_string(value) +
                                  ".",
                              fieldId);
        s.database().setFieldAttributes(which, {}, {{fieldId, value}});
    });
}

// The list behind a handle, of the kind a Put call takes.
RecordObject& ListOf(EngineSession& s, WORD handle, Texts of) {
    s.database();
    RecordObject& list = s.record(handle);
    // Both marks must match. Without the second, a list of start values could be stored as checks,
    // since both are FieldTexts.
    if (list.kind != RecordObject::Kind::FieldTexts || list.textsOf != of)
        throw EngineError(DBERR_BADHANDLE, "The handle is no list of that kind.");
    return list;
}

// The first field of a list whose text is not blank, 0 when none.
WORD FirstWithText(const RecordObject& list) {
    for (const auto& [id, text] : list.texts)
        if (!Blank(text.c_str()))
            return id;
    return 0;
}

// A start value for field `f`: empty, a value code its type takes, or a
// value of its type.
void CheckStartValue(EngineSession& s, const FieldDef& f, const std::string& text) {
    if (Blank(text.c_str()))
        return;
    // Codes are tried before values, so a text that spells a value code is taken as that code even
    // where it could be a literal value, and is refused if the field's type does not take it.
    if (const WORD code = StartValueCode(text)) {
        if (!StartValueCodeFits(code, f.format.type))
            throw EngineError(DBERR_BADVALUE,
                              "The field " + f.label + " cannot start with " + text + ".", f.id);
        return;
    }
    // `v` is filled and then dropped: the parse, under the database's own settings, just proves
    // the text. The caller stores the text itself.
    Value v;
    std::string why;
    if (ValueFormat::Parse(f.format.type, text, s.database().settings(), v, why) != DB_OK)
        throw EngineError(DBERR_BADVALUE,
                          "The start value of the field " + f.label + " is no value for it: " + why,
                          f.id);
}

void CheckPattern(WORD id, const std::string& pattern) {
    if (pattern.size() > DB_MAXPATTERN)
        throw EngineError(DBERR_BADARGUMENT, "An entry pattern can have at most 65 characters.",
                          id);
    // The bytes are read as unsigned: where char is signed, a byte such as 0xE4 would be negative,
    // fall under 0x20 and be refused as a control character.
    for (unsigned char c : pattern)
        if (c < 0x20)
            throw EngineError(DBERR_BADARGUMENT, "An entry pattern cannot hold control characters.",
                              id);
}

// A check's text: a leading "!" (after blanks) marks the field required,
// the rest, trimmed, is the criterion its values meet.
struct CheckText {
    bool required = false;
    std::string criteria;
    std::size_t offset = 0; // the criterion's place in the text, for positions
};

// The text " ! >5 " gives required, the criterion ">5" and offset 3. A lone "!" gives required and
// no criterion. Of "!!x" one mark is taken, which leaves "!x" as the criterion.
CheckText SplitCheck(std::string_view text) {
    CheckText check;
    std::size_t at = text.find_first_not_of(" \t");
    if (at != std::string_view::npos && text[at] == '!') {
        check.required = true;
        ++at;
    }
    if (at == std::string_view::npos)
        return check;
    // After a lone "!" `at` is one past the end; find_first_not_of takes such a start and answers
    // npos, which the next test catches.
    std::size_t start = text.find_first_not_of(" \t", at);
    if (start == std::string_view::npos)
        return check;
    const std::size_t end = text.find_last_not_of(" \t");
    check.criteria = std::string(text.substr(start, end + 1 - start));
    check.offset = start;
    return check;
}

// The 1-based place in the check's text where its criterion goes wrong, 0
// when it fits the field.
std::size_t CheckErrorPosition(EngineSession& s, const FieldDef& f, const CheckText& check) {
    if (check.criteria.empty())
        return 0;
    // The place comes back 1-based within the criterion, and adding the 0-based offset makes it a
    // 1-based place in the whole text: in " ! >5" an error at 2 becomes 2 + 3 = 5, the digit. A
    // plain 0 must stay 0, since it means no error.
    const std::size_t at = CriteriaErrorPosition(f, check.criteria, s.database().settings());
    return at ? at + check.offset : 0;
}

// Whether a block is whole rows of five zero-terminated cells.
bool WholeRows(const std::string& block) {
    if (block.empty())
        return true;
    // A block that ends without a zero has an unterminated last cell, which the count of zeros
    // below would miss.
    if (block.back() != '\0')
        return false;
    std::size_t cells = 0;
    for (char c : block)
        if (c == '\0')
            ++cells;
    // Zeros are counted, not texts, so an empty cell counts too: "a" and four empty cells are five
    // zeros and one row, while six zeros are refused.
    return cells % 5 == 0;
}

// The kinds of DbPutProgramSpec beside the database's field programs (0).
constexpr WORD kFormPrograms = 3;
// Kinds 2 and 4 go to CheckSpec and store nothing. Kind 2 holds programs, so its fields must be
// writable; kind 4 holds search criteria, so its fields must be searchable.
constexpr WORD kUpdateSpec = 2;
constexpr WORD kRetrieveSpec = 4;

// A list of programs by field, checked: a program in error refuses the list
// (DBERR_BADPROGRAM naming the field, its position through `fieldId` and
// `position`). A text for an id that no field has is refused as well.
void CheckProgramList(EngineSession& s, const RecordObject& list, WORD* fieldId, WORD* position) {
    for (const auto& [id, text] : list.texts) {
        const FieldDef* f = s.database().field(id);
        // A text for an unknown id is treated as an error at character 1, which sends it down the
        // same path as a faulty program; a blank one gives 0 and is passed over.
        const std::size_t at =
            !f ? (Blank(text.c_str()) ? 0 : 1) : ProgramErrorPosition(s.database(), text);
        if (at == 0)
            continue;
        if (fieldId)
            *fieldId = id;
        if (position)
            *position = static_cast<WORD>(at);
        throw EngineError(DBERR_BADPROGRAM,
                          f ? "The program of " + f->label + " has an error at character " +
                                  std::to_string(at) + "."
                            : "A program is given for a field the database does not have.",
                          id);
    }
}

// Whether the list holds exactly the programs of the stored screens, while
// the open that asked for the screens' form has its work to do: what the
// database itself holds is then taken, as the form is, without a right.
bool AreTheScreensPrograms(EngineSession& s, const RecordObject& list) {
    const ItemSessionState& items = s.items();
    if (!items.afterOpenPending || items.openMode != 2)
        return false;
    const std::map<WORD, std::string> screens = ItemStore(s.database()).screenPrograms();
    for (const auto& [id, text] : list.texts) {
        const auto it = screens.find(id);
        // One arm of the conditional is a temporary, so the result is one as well; binding it to a
        // const reference keeps it alive to the end of the loop body.
        const std::string& theirs = it == screens.end() ? std::string() : it->second;
        // A blank text matches a blank or absent program, whatever its spaces. Any other text has
        // to match byte for byte, or it counts as a new program that needs the right.
        if (Blank(text.c_str()) ? !Blank(theirs.c_str()) : text != theirs)
            return false;
    }
    return true;
}

// Every text of the list becomes its field's program; a blank text removes
// the program. Nothing changed needs no right, nor do the screens' programs
// the open asked for.
void StorePrograms(EngineSession& s, const RecordObject& list, bool openAskedFor = false) {
    std::map<WORD, std::string> programs;
    // Ids that no field has are left out; after CheckProgramList those can hold nothing but
    // blanks.
    for (const auto& [id, text] : list.texts)
        if (s.database().field(id))
            programs[id] = Blank(text.c_str()) ? std::string() : text;
    bool changes = false;
    // Every id in `programs` was found in the database above, so the pointer is not null. Blank
    // texts have become empty by now, so spaces given for a field without a program are no change.
    for (const auto& [id, text] : programs)
        changes = changes || s.database().field(id)->program != text;
    if (!changes)
        return;
    if (!openAskedFor)
        RequireRight(s, kRightFormats, "Changing the programs");
    s.database().setFieldAttributes(FieldAttribute::Program, programs, {});
}

// The check of a search's or mass update's texts, by field in the database's
// order: the first failing text gives the answer, its field and second number.
struct SpecVerdict {
    WORD code = DBPROGCHECK_PASSED;
    WORD fieldId = 0;
    WORD second = 0;
    std::string text;
};

// Verdicts are returned, not thrown, so a failing text still lets DbPutProgramSpec end normally,
// with the code in its result place.
SpecVerdict CheckSpec(EngineSession& s, const RecordObject& spec, WORD kind) {
    SpecVerdict v;
    if (kind != kRetrieveSpec && kind != kUpdateSpec) {
        v.code = DBPROGCHECK_UNCHECKED;
        v.text = "Stored items of kind " + std::to_string(kind) + " are not checked here.";
        return v;
    }
    // This pass comes first because the one below walks the database's fields and would not meet
    // an id that none of them has.
    for (const auto& [id, text] : spec.texts) {
        if (Blank(text.c_str()) || s.database().field(id))
            continue;
        return {DBPROGCHECK_NOFIELD, id, 0,
                "The criteria name a field the database does not have."};
    }
    // Walking the dictionary rather than the list makes the failure reported the first in field
    // order.
    for (const FieldDef& f : s.database().fields()) {
        const auto it = spec.texts.find(f.id);
        if (it == spec.texts.end() || Blank(it->second.c_str()))
            continue;
        const std::string& text = it->second;
        if (f.format.type == DBTYPE_PICTURE)
            return {DBPROGCHECK_PICTURE, f.id, 0, "A picture field takes no criteria or program."};
        // The two checks refuse by throwing; the catch turns that refusal into DBPROGCHECK_ACCESS
        // and keeps its message as the verdict's text.
        try {
            if (kind == kRetrieveSpec)
                RequireSearchable(s, f.id);
            else
                RequireWritable(s, f.id);
        } catch (const EngineError& e) {
            return {DBPROGCHECK_ACCESS, f.id, 0, e.what()};
        }
        // Tested before the parse, so an overlong criterion is answered as too long even when it
        // is also faulty. Programs have no length test here.
        if (kind == kRetrieveSpec && text.size() > DB_MAXCRITERIA)
            return {DBPROGCHECK_TOOLONG, f.id, 0,
                    "The criteria of " + f.label + " are longer than 240 characters."};
        const std::size_t at = kind == kRetrieveSpec
                                   ? CriteriaErrorPosition(f, text, s.database().settings())
                                   : ProgramErrorPosition(s.database(), text);
        if (at)
            return {DBPROGCHECK_ERROR, f.id, static_cast<WORD>(at),
                    "The text of " + f.label + " has an error at character " + std::to_string(at) +
                        "."};
    }
    return v;
}

} // namespace

extern "C" {

// ---- lists of one text per field ------------------------------------------------------

DBSTATUS DbGetFieldSpec24(WORD session, WORD* handle) {
    // Writes the form that SplitCheck reads: a required field with the check ">5" gives "!>5",
    // which comes back as required and ">5".
    return GetList(session, handle, Texts::Checks, [](const FieldDef& f) {
        return (f.required ? std::string("!") : std::string()) + f.check;
    });
}

// All texts are checked and gathered in two maps before the one store, so a fault in the last text
// leaves every field as it was. Fields the list lacks are in neither map.
DBSTATUS DbPutFieldSpec24(WORD session, WORD handle) {
    return StructureCall(session, [&](EngineSession& s) {
        RecordObject& list = ListOf(s, handle, Texts::Checks);
        RequireRight(s, kRightChecks, "Changing the checks of fields");
        std::map<WORD, std::string> checks;
        std::map<WORD, WORD> required;
        for (const auto& [id, text] : list.texts) {
            const FieldDef& f = FieldOf(s, id);
            const CheckText check = SplitCheck(text);
            if (const std::size_t at = CheckErrorPosition(s, f, check))
                throw EngineError(DBERR_BADVALUE,
                                  "The check of the field " + f.label +
                                      " is not a criterion for its values (at character " +
                                      std::to_string(at) + ").",
                                  id);
            checks[id] = check.criteria;
            required[id] = check.required ? 1 : 0;
        }
        s.database().setFieldChecks(checks, required);
    });
}

DBSTATUS DbGetFieldSpec28(WORD session, WORD* handle) {
    return GetList(session, handle, Texts::Values, [](const FieldDef& f) { return f.startValue; });
}

DBSTATUS DbPutFieldSpec28(WORD session, WORD handle) {
    return StructureCall(session, [&](EngineSession& s) {
        RecordObject& list = ListOf(s, handle, Texts::Values);
        RequireRight(s, kRightStartValues, "Changing the start values of fields");
        std::map<WORD, std::string> values;
        // Each text is checked before any is stored. A value code is kept as its text, not turned
        // into a value here, and blank texts become empty.
        for (const auto& [id, text] : list.texts) {
            CheckStartValue(s, FieldOf(s, id), text);
            values[id] = Blank(text.c_str()) ? std::string() : text;
        }
        s.database().setFieldAttributes(FieldAttribute::StartValue, values, {});
    });
}

// Turns a text into its value code. A text that is no code gives 0 with success, so the caller has
// to look at the code and not just at the status.
DBSTATUS DbGetPageOptions(WORD session, LPCSTR text, WORD* code) {
    if (code)
        *code = 0;
    return Call(session, [&](EngineSession&) {
        Require(code != nullptr, "No place for the code was given.");
        *code = StartValueCode(text ? text : "");
    });
}

// The way back from DbGetPageOptions, from code to text. The buffer is emptied ahead of the call
// so that a refusal leaves no old bytes in it.
DBSTATUS DbPutPageOptions(WORD session, WORD code, LPSTR buffer, WORD size) {
    if (buffer && size)
        buffer[0] = 0;
    return Call(session, [&](EngineSession&) {
        Require(buffer != nullptr && size > 0, "No buffer was given.");
        const char* text = StartValueCodeText(code);
        if (!text)
            throw EngineError(DBERR_BADARGUMENT,
                              "A value code is 1 to 3, not " + std::to_string(code) + ".");
        // Strictly smaller, to leave room for the closing zero: a text of 7 characters needs a
        // size of 8. The strcpy below relies on this.
        Require(std::strlen(text) < size, "The buffer is too small for the value code's text.");
        std::strcpy(buffer, text);
    });
}

DBSTATUS DbGetFieldSpec40(WORD session, WORD* handle) {
    return GetList(session, handle, Texts::Patterns, [](const FieldDef& f) { return f.pattern; });
}

DBSTATUS DbPutFieldSpec40(WORD session, WORD handle) {
    return StructureCall(session, [&](EngineSession& s) {
        RecordObject& list = ListOf(s, handle, Texts::Patterns);
        RequireRight(s, kRightFormats, "Changing the entry patterns of fields");
        // The loop runs to its end before anything is stored, so one bad pattern refuses the whole
        // list.
        for (const auto& [id, pattern] : list.texts)
            CheckPattern(id, pattern);
        s.database().setFieldAttributes(FieldAttribute::Pattern, list.texts, {});
    });
}

// A trial of one check by the same steps as DbPutFieldSpec24, storing nothing and asking for no
// right. A faulty check is an answer here, not an error: the call succeeds and `position` is above
// 0.
DBSTATUS DbFieldAttrOp1056(WORD session, WORD fieldId, LPCSTR text, WORD* position) {
    if (position)
        *position = 0;
    return Call(session, [&](EngineSession& s) {
        Require(position != nullptr, "No place for the position was given.");
        const FieldDef& f = FieldOf(s, fieldId);
        const CheckText check = SplitCheck(text ? text : "");
        if (const std::size_t at = CheckErrorPosition(s, f, check))
            *position = static_cast<WORD>(at);
    });
}

// ---- other attributes of a field --------------------------------------------------------

DBSTATUS DbSetFieldAttr1066(WORD session, WORD fieldId, LPCSTR text, WORD length, WORD size) {
    return StructureCall(session, [&](EngineSession& s) {
        FieldOf(s, fieldId);
        RequireRight(s, kRightFreeTexts, "Changing a field's free text");
        Require(length <= size, "The free text's length is larger than its room.");
        Require(text != nullptr || length == 0, "No free text was given.");
        if (length > DB_MAXFREETEXT)
            throw EngineError(DBERR_BADARGUMENT,
                              "A field's free text can have at most 559 characters.", fieldId);
        // strnlen stops at a zero byte within the given length: length 10 over "abc" and a zero
        // stores "abc". It does not read past `length`, so the text needs no closing zero.
        const std::string value = length ? std::string(text, strnlen(text, length)) : "";
        s.database().setFieldAttributes(FieldAttribute::HelpText, {{fieldId, value}}, {});
    });
}

DBSTATUS DbGetFieldAttr1067(WORD session, WORD fieldId, WORD* choice) {
    if (choice)
        *choice = 0;
    return Call(session, [&](EngineSession& s) {
        Require(choice != nullptr, "No place for the choice was given.");
        *choice = FieldOf(s, fieldId).choice;
    });
}

DBSTATUS DbSetFieldAttr1068(WORD session, WORD fieldId, WORD choice) {
    return SetWord(session, fieldId, FieldAttribute::Choice, choice, 3, "choice is 0 to 3",
                   kRightChoices, "Changing a field's entry choice");
}

DBSTATUS DbSetFieldAttr1073(WORD session, WORD fieldId, WORD flag) {
    return SetWord(session, fieldId, FieldAttribute::ProgramFlag, flag, 1, "program flag is 0 or 1",
                   kRightProgramFlags, "Changing a field's program flag");
}

// ---- programs -----------------------------------------------------------------------


DBSTATUS DbGetProgramSpec(WORD session, WORD* handle, WORD* first, WORD* second) {
    return Call(session, [&](EngineSession& s) {
        Require(handle != nullptr, "No place for the handle was given.");
        // Read before the list is made, so that a failure here leaves no list in the session whose
        // handle was not given out.
        const auto [a, b] = s.database().recordStepWords();
        *handle = MakeList(s, Texts::Programs, [](const FieldDef& f) { return f.program; });
        if (first)
            *first = a;
        if (second)
            *second = b;
    });
}

// `kind` picks the path: 0 stores the database's programs and step words, 3 stores programs for a
// form and may hand back the kept ones through `made`, and other kinds are checked and store
// nothing. The outputs are reset ahead of the call, so a refused one leaves no old values behind.
DBSTATUS DbPutProgramSpec(WORD session, WORD handle, WORD kind, WORD* result, WORD* fieldId,
                          WORD* position, WORD first, WORD second, WORD* made, LPSTR message) {
    if (result)
        *result = DBPROGRAM_NOTTAKEN;
    if (fieldId)
        *fieldId = 0;
    if (position)
        *position = 0;
    if (made)
        *made = 0;
    if (message)
        message[0] = 0;
    std::string verdictText;
    const DBSTATUS status = Call(session, [&](EngineSession& s) {
        Require(result != nullptr, "No place for the result was given.");
        s.database();
        RecordObject& list = s.record(handle);
        // For the kinds that CheckSpec judges this is the whole test of the list; kinds 0 and 3
        // also look at `textsOf`.
        if (list.kind != RecordObject::Kind::FieldTexts)
            throw EngineError(DBERR_BADHANDLE, "The handle holds no texts of fields.");
        if (kind == kFormPrograms) {
            if (list.textsOf != Texts::Object && list.textsOf != Texts::Programs)
                throw EngineError(DBERR_BADHANDLE, "The handle holds no texts of fields.");
            CheckProgramList(s, list, fieldId, position);
            StorePrograms(s, list, AreTheScreensPrograms(s, list));
            *result = DBPROGRAM_ACCEPTED;
            // The programs as the database keeps them, for the form's fields.
            if (made && FirstWithText(list)) {
                // A new list is built from the database, not from the caller's texts, since
                // StorePrograms turned blank ones into empty programs. None is made when every
                // text is blank, and `made` then stays 0.
                auto kept = std::make_unique<RecordObject>();
                kept->kind = RecordObject::Kind::FieldTexts;
                kept->textsOf = Texts::Object;
                for (const auto& [id, text] : list.texts)
                    if (const FieldDef* f = s.database().field(id))
                        kept->texts[id] = f->program;
                *made = s.addRecord(std::move(kept));
            }
            return;
        }
        if (kind != 0) {
            const SpecVerdict v = CheckSpec(s, list, kind);
            *result = v.code;
            if (fieldId)
                *fieldId = v.fieldId;
            if (position)
                *position = v.second;
            verdictText = v.text;
            return;
        }
        if (list.textsOf != Texts::Programs)
            throw EngineError(DBERR_BADHANDLE, "The handle is no list of that kind.");
        // Asked here as well as in StorePrograms, which returns without asking when no program
        // differs, while the step words below are stored in either case.
        RequireRight(s, kRightFormats, "Changing the programs");
        CheckProgramList(s, list, fieldId, position);
        StorePrograms(s, list);
        s.database().storeRecordStepWords(first, second);
        *result = DBPROGRAM_ACCEPTED;
    });
    if (message) {
        DBSTATUSRECORD record{};
        // On failure the message is the session's error text, on success the verdict's, which is
        // empty when all passed. The result of this call is dropped; the caller gets the status
        // from above.
        if (status)
            DbGetSessionStatus(session, &record);
        const std::string text = status ? std::string(record.text) : verdictText;
        // strncpy fills the rest of the room with zeros, so `message` must have DB_PROGRAMTEXTSIZE
        // bytes even for a short text. A text that fills the room gets no closing zero from it, so
        // the next line sets one.
        std::strncpy(message, text.c_str(), DB_PROGRAMTEXTSIZE - 1);
        message[DB_PROGRAMTEXTSIZE - 1] = 0;
    }
    return status;
}

// The third argument is ignored. As in DbFieldAttrOp1056, a faulty text is an answer: success with
// a position above 0.
DBSTATUS DbCheckProgram(WORD session, LPCSTR program, WORD, WORD* position) {
    if (position)
        *position = 0;
    return Call(session, [&](EngineSession& s) {
        Require(position != nullptr, "No place for the position was given.");
        *position = static_cast<WORD>(ProgramErrorPosition(s.database(), program ? program : ""));
    });
}

DBSTATUS DbOp1148(WORD session, LPCSTR program, WORD, WORD* number) {
    if (number)
        *number = 0;
    return Call(session, [&](EngineSession& s) {
        Require(number != nullptr, "No place for the number was given.");
        s.database();
        // Just a syntax error is swallowed, with `number` left at the 0 set above; other
        // exceptions go on to Call.
        try {
            *number = BindProgram(s.database(), program ? program : "").order;
        } catch (const expr::SyntaxError&) {
            // A program in error has no number.
        }
    });
}

// ---- the structure table ---------------------------------------------------------------

DBSTATUS DbStructureOp1076(WORD session, WORD* handle, BYTE* flag) {
    if (handle)
        *handle = 0;
    if (flag)
        *flag = 0;
    return Call(session, [&](EngineSession& s) {
        Require(handle != nullptr && flag != nullptr, "No place for the handle or the flag.");
        std::optional<std::string> table = s.database().storedBytes(kTableKey);
        // A table that was not stored is no error: the call succeeds with handle and flag still 0.
        if (!table)
            return;
        auto data = std::make_unique<RecordObject>();
        data->kind = RecordObject::Kind::Data;
        data->data = std::move(*table);
        *handle = s.addRecord(std::move(data));
        *flag = 1;
    });
}

DBSTATUS DbStructureOp1077(WORD session, WORD handle) {
    return Call(session, [&](EngineSession& s) {
        DatabaseFile& db = s.database();
        const RecordObject& data = s.record(handle);
        if (data.kind != RecordObject::Kind::Data)
            throw EngineError(DBERR_BADHANDLE, "The handle holds no block of data.");
        // Two separate rights are needed, and holding one of them is not enough.
        RequireRight(s, kRightStructure, "Changing the structure table");
        RequireRight(s, kRightStructureTable, "Changing the structure table");
        if (!WholeRows(data.data))
            throw EngineError(DBERR_BADARGUMENT,
                              "The table is not made of whole rows of five texts.");
        // An empty block is passed as no value rather than as zero bytes, so that
        // DbStructureOp1076 answers with flag 0 afterwards.
        db.storeBytes(kTableKey,
                      data.data.empty() ? std::nullopt : std::optional<std::string>(data.data));
    });
}

DBSTATUS DbOp1097(WORD session) {
    return Call(session, [&](EngineSession& s) {
        s.database();
        throw EngineError(DBERR_NOTYET, "No part of this version gives this call a meaning.");
    });
}

} // extern "C"
