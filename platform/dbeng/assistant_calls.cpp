// The query assistant's calls: one assistant at a time over a session's open
// database, its question kept as the steps taken so far, each state read
// afresh from them (so that Back and the start again give the earlier
// states exactly), and the complete question's answer block.

#include "platform/dbeng/assistant_catalogue.h"
#include "platform/dbeng/assistant_grammar.h"
#include "platform/dbeng/assistant_language.h"
#include "platform/dbeng/collation.h"
#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/engine_call.h"

#include <cstring>
#include <memory>
#include <optional>

using namespace dbeng;
using namespace dbeng::assistant;

namespace {

// The page a list shows without a window.
constexpr WORD kDefaultPage = 12;

// The texts a state points at, kept until the next call.
struct StateTexts {
    std::string prompt, message, question;
    std::vector<std::string> labels, seconds, canonicals;
    // These point into the strings of the vectors above, so they may be taken only when those
    // vectors have stopped growing: a reallocation would move the strings.
    std::vector<LPCSTR> labelPointers, secondPointers, canonicalPointers;
};

// Holds one question as a list of steps and the outcome of reading them. step works out a new
// list, reads it whole, and replaces mSteps and mCurrent together only when the reading succeeds,
// so a refused or stopped step leaves the question as it was.
class Assistant {
public:
    Assistant(WORD session, Language language, bool collationOrder, std::string stamp)
        : mSession(session), mLanguage(std::move(language)), mCollationOrder(collationOrder),
          mStamp(std::move(stamp)) {}

    WORD session() const { return mSession; }
    const Language& language() const { return mLanguage; }
    // A limit or page of 0 selects the default.
    void setLimits(WORD limit, WORD page) {
        mLimit = limit ? limit : DB_ASSISTANTLIMIT;
        mPage = page ? page : kDefaultPage;
        // The lists looked up were cut by the old limit.
        mCache = CatalogueCache{};
    }
    SHORT step(EngineSession& s, DBASSISTANTSTATE& state, SHORT choice, LPCSTR text);
    const std::optional<Answer>& answer() const { return mAnswer; }
    // The stamp taken at the start also catches a session that has since opened another database,
    // whose field ids would not fit the tokens kept here.
    bool databaseGone(EngineSession& s) const {
        return !s.hasDatabase() || s.database().stamp() != mStamp;
    }

private:
    // The catalogue is made anew for each reading, but over mCache, so what was looked up for one
    // step can serve the next.
    Outcome parse(EngineSession& s, const std::vector<Token>& tokens, bool typedStart) {
        Catalogue catalogue(s, mCache, mLimit, mCollationOrder);
        return Parse(mLanguage, catalogue, tokens, typedStart);
    }
    std::string questionText(EngineSession& s, const std::vector<Token>& tokens) const;
    SHORT fill(EngineSession& s, DBASSISTANTSTATE& state, const Outcome& outcome,
               const std::vector<Token>& tokens);

    WORD mSession;
    Language mLanguage;
    bool mCollationOrder;
    std::string mStamp;
    std::size_t mLimit = DB_ASSISTANTLIMIT;
    WORD mPage = kDefaultPage;
    CatalogueCache mCache;
    // The steps taken: each step's tokens (an empty typed question among
    // them, which asks for the starting words).
    std::vector<std::vector<Token>> mSteps;
    // The state of the steps taken.
    std::optional<Outcome> mCurrent;
    // Has a value only while the steps taken form a complete question; going back from there
    // clears it in fill.
    std::optional<Answer> mAnswer;
    StateTexts mTexts;
};

// The one assistant; its number is 0.
std::unique_ptr<Assistant>& TheAssistant() {
    static std::unique_ptr<Assistant> assistant;
    return assistant;
}

// Writes the tokens out as one line. The space before the first token is dropped, and a later
// token without a space of its own gets one blank: the word show and a pick of a field labelled
// Name give show (Name).
std::string Assistant::questionText(EngineSession& s, const std::vector<Token>& tokens) const {
    std::string out;
    for (const Token& t : tokens) {
        std::string shown;
        switch (t.kind) {
        case Token::Kind::Word:
            shown = t.text;
            break;
        case Token::Kind::Quoted:
            shown = "\"" + t.text + "\"";
            break;
        case Token::Kind::Field:
        case Token::Kind::Pick: {
            // The label is read from the database at each call; the token's own text stands in
            // when the field is not found.
            const FieldDef* f = s.database().field(t.field);
            const std::string label = f ? f->label : t.text;
            shown = t.kind == Token::Kind::Pick ? "(" + label + ")" : label;
            break;
        }
        case Token::Kind::End:
            continue;
        default:
            shown = t.text;
        }
        if (!out.empty())
            out += t.space.empty() ? " " : t.space;
        out += shown;
    }
    return out;
}

// Turns an outcome into the caller's state block and answers its code. The texts are gathered in a
// local first and moved into mTexts at the end, since the block holds bare pointers that must
// outlive this call.
SHORT Assistant::fill(EngineSession& s, DBASSISTANTSTATE& state, const Outcome& outcome,
                      const std::vector<Token>& tokens) {
    StateTexts texts;
    texts.question = questionText(s, tokens);
    // What is not set below stays 0 or null, so a complete or typed state has no list pointers.
    std::memset(&state, 0, sizeof state);
    state.position = tokens.empty() ? 1 : 0;
    state.select = 1;
    SHORT code = DBASSIST_CHOICES;
    if (outcome.kind == Outcome::Kind::Complete) {
        mAnswer = outcome.answer;
        texts.prompt = mLanguage.prompt(Prompt::Complete);
        // The size in bytes of the block DbAssistantGetList will copy, so the caller can provide
        // the buffer beforehand.
        state.count = static_cast<SHORT>(AnswerBlock(outcome.answer).size());
        state.position = 2;
        code = DBASSIST_COMPLETE;
    } else {
        mAnswer.reset();
        const Expectation& e = outcome.expectation;
        texts.prompt = mLanguage.prompt(e.prompt);
        // Only the first %1 in the prompt is replaced.
        if (const auto at = texts.prompt.find("%1"); at != std::string::npos)
            texts.prompt.replace(at, 2, e.promptArgument);
        // When text is expected, the kind of text is itself the code answered, and no list is
        // filled.
        if (e.typed) {
            code = static_cast<SHORT>(e.typed);
        } else {
            for (const Choice& c : e.choices) {
                texts.labels.push_back(c.label);
                texts.seconds.push_back(c.second);
                texts.canonicals.push_back(c.canonical);
            }
            state.count = static_cast<SHORT>(e.choices.size());
            state.keys = e.keys ? 1 : 0;
            state.fieldChoices = e.fieldChoices ? 1 : 0;
            // A list not in the collation's order is searched by its
            // letters whole, round from the entry selected.
            state.cycle = !e.keys && !e.ordered ? 1 : 0;
            // Choices count from 1, so the number of choices is also the number of the last one:
            // with five entries the default is 5.
            if (e.mayEnd)
                state.defaultChoice = static_cast<WORD>(e.choices.size());
        }
    }
    for (const std::string& t : texts.labels)
        texts.labelPointers.push_back(t.c_str());
    for (const std::string& t : texts.seconds)
        texts.secondPointers.push_back(t.c_str());
    for (const std::string& t : texts.canonicals)
        texts.canonicalPointers.push_back(t.c_str());
    // Moving a vector hands over its storage, so the pointers to the labels, seconds and
    // canonicals stay good. The three single strings may change address when moved, which is why
    // their pointers are taken from mTexts only afterwards.
    mTexts = std::move(texts);
    state.prompt = mTexts.prompt.c_str();
    state.message = mTexts.message.c_str();
    state.question = mTexts.question.c_str();
    if (!mTexts.labels.empty()) {
        state.labels = mTexts.labelPointers.data();
        state.seconds = mTexts.secondPointers.data();
        state.canonicals = mTexts.canonicalPointers.data();
    }
    (void)mPage;
    return code;
}

// Takes one step: works out the new list of steps, joins their tokens, reads the whole question
// again and keeps the list if it was accepted. A first or restart step must come before any
// numbered choice, since mCurrent is empty until a reading has succeeded.
SHORT Assistant::step(EngineSession& s, DBASSISTANTSTATE& state, SHORT choice, LPCSTR text) {
    if (databaseGone(s))
        return DBASSIST_ENDED;
    std::optional<std::vector<Token>> added;
    // A copy, so that every early return and exception below leaves the steps taken untouched.
    std::vector<std::vector<Token>> steps = mSteps;
    if (choice == DBASSIST_FIRST || choice == DBASSIST_RESTART) {
        steps.clear();
    } else if (choice == DBASSIST_BACK) {
        // Going back with no step taken reads the start again.
        if (!steps.empty())
            steps.pop_back();
    } else if (choice >= 1 && mCurrent) {
        const Outcome& now = *mCurrent;
        // Nothing can be added to a complete question; it can be left by going back or restarting.
        if (now.kind == Outcome::Kind::Complete)
            return DBASSIST_COMPLETE;
        if (now.expectation.typed) {
            if (choice != DBASSIST_TYPED)
                throw EngineError(DBERR_BADARGUMENT, "Typed text is expected, not a choice.");
            const std::string_view typed = text ? text : "";
            try {
                added = Tokenize(typed);
            } catch (const TypedError& e) {
                // Tells the caller where in the typed text the reading failed.
                state.count = static_cast<SHORT>(e.at);
                return DBASSIST_REFUSED;
            }
            // Only the first question may be left empty: it asks for the
            // starting words.
            if (added->empty() && !(steps.empty() && now.expectation.typed == kTypedQuestion)) {
                state.count = 0;
                return DBASSIST_REFUSED;
            }
        } else {
            if (static_cast<std::size_t>(choice) > now.expectation.choices.size())
                throw EngineError(DBERR_BADARGUMENT, "No such choice is offered.");
            // Choice 3 takes the entry at index 2; the check above keeps the index inside the
            // list.
            added = now.expectation.choices[static_cast<std::size_t>(choice) - 1].tokens;
        }
        steps.push_back(*added);
    } else {
        throw EngineError(DBERR_BADARGUMENT, "No such choice.");
    }
    // The steps end to end make the question. With steps of three and two tokens, index 4 here is
    // the last token of the second step.
    std::vector<Token> tokens;
    for (const auto& st : steps)
        tokens.insert(tokens.end(), st.begin(), st.end());
    Outcome outcome;
    try {
        // Asks about steps, not tokens: an empty typed question is a step without tokens, and must
        // not be read as the untouched start.
        outcome = parse(s, tokens, steps.empty());
    } catch (const EngineError& e) {
        // Stopped or failed: the state stays as it was, with the message.
        if (e.status() == DBERR_USERABORT)
            mTexts.message = mLanguage.message(Message::Stopped);
        else
            mTexts.message = e.what();
        // Only the message is replaced in mTexts, so the other pointers the caller has from the
        // last state still hold.
        state.message = mTexts.message.c_str();
        return DBASSIST_STOPPED;
    }
    if (outcome.kind == Outcome::Kind::Refused) {
        // The place of the token in its own step's text.
        std::size_t place = 0;
        // A refusal past the last token, or at one without a place, is shown at the end of the
        // text just typed; with no typed text it is 0.
        if (outcome.refused < tokens.size() && tokens[outcome.refused].at != kNoPlace)
            place = tokens[outcome.refused].at;
        else if (added && text)
            place = std::strlen(text);
        // count is a SHORT, so a place beyond 32767 is held there instead of turning negative.
        state.count = static_cast<SHORT>(std::min<std::size_t>(place, 0x7FFF));
        return DBASSIST_REFUSED;
    }
    mSteps = std::move(steps);
    mCurrent = outcome;
    const SHORT code = fill(s, state, outcome, tokens);
    // At the first question only while no step is taken: the starting
    // words an empty question lists go back to it.
    if (outcome.kind != Outcome::Kind::Complete)
        state.position = mSteps.empty() ? 1 : 0;
    return code;
}

// Missing data is an error only with a size above 0; otherwise ReadLanguage gets an empty text.
Language ReadStartBlock(const DBASSISTANTSTART& start) {
    if (!start.data && start.size)
        throw LanguageError("The language data is missing.");
    return ReadLanguage(std::string_view(static_cast<const char*>(start.data), start.size));
}

} // namespace

extern "C" {

DBSTATUS DbAssistantStart(WORD assistant, DBASSISTANTSTART* start, WORD session, WORD flag) {
    if (assistant != 0)
        return DBERR_BADARGUMENT;
    // The previous assistant ends here whatever follows, so after a failed start there is none.
    TheAssistant().reset();
    return Call(session, [&](EngineSession& s) {
        Require(start != nullptr, "No start block was given.");
        Language language;
        try {
            language = ReadStartBlock(*start);
        } catch (const LanguageError& e) {
            // A fault in the language data is reported as a damaged object, with the reader's own
            // words.
            throw EngineError(DBERR_DAMAGEDOBJECT, e.what());
        }
        // Copied out before the language is moved into the assistant below.
        start->version = language.version;
        start->edition = language.edition;
        TheAssistant() = std::make_unique<Assistant>(session, std::move(language), flag == 1,
                                                     s.database().stamp());
    });
}

// Works on the running assistant, so it has to come after DbAssistantStart; a new start goes back
// to the default limits.
DBSTATUS DbAssistantSetLimits(WORD assistant, WORD limit, WORD pageSize) {
    if (assistant != 0 || !TheAssistant())
        return DBERR_BADARGUMENT;
    TheAssistant()->setLimits(limit, pageSize);
    return DB_OK;
}

// Answers either a step code or an engine status narrowed to SHORT. The call runs in the session
// the assistant was started with, so the caller does not pass one.
SHORT DbAssistantStep(WORD assistant, DBASSISTANTSTATE* state, SHORT choice, SHORT, LPCSTR text) {
    if (assistant != 0 || !state)
        return static_cast<SHORT>(DBERR_BADARGUMENT);
    Assistant* a = TheAssistant().get();
    if (!a)
        return DBASSIST_ENDED;
    SHORT code = DBASSIST_ENDED;
    const DBSTATUS status =
        Call(a->session(), [&](EngineSession& s) { code = a->step(s, *state, choice, text); });
    // An assistant whose session is no longer valid is reported like one that has ended, not as an
    // error.
    if (status == DBERR_BADSESSION)
        return DBASSIST_ENDED;
    if (status != DB_OK)
        return static_cast<SHORT>(status);
    return code;
}

// Copies the complete question's answer block. The buffer must hold at least the count of bytes
// the last step gave with DBASSIST_COMPLETE, as no size is passed here.
DBSTATUS DbAssistantGetList(WORD assistant, void* buffer) {
    if (assistant != 0 || !TheAssistant())
        return DBERR_BADARGUMENT;
    Assistant& a = *TheAssistant();
    DBSTATUS answer = DB_OK;
    const DBSTATUS status = Call(a.session(), [&](EngineSession&) {
        Require(buffer != nullptr, "No buffer was given.");
        Require(a.answer().has_value(), "The question is not complete.");
        const std::string block = AnswerBlock(*a.answer());
        std::memcpy(buffer, block.data(), block.size());
        // Kept apart from the status of the call: an error wins, and DBASSIST_ASKS is answered
        // only after the block has been copied.
        answer = a.answer()->asks ? DBASSIST_ASKS : DB_OK;
    });
    return status != DB_OK ? status : answer;
}

// Ending when no assistant runs is also DB_OK.
DBSTATUS DbAssistantEnd(WORD assistant) {
    if (assistant != 0)
        return DBERR_BADARGUMENT;
    TheAssistant().reset();
    return DB_OK;
}

DBSTATUS DbFindFieldByText(WORD session, LPCSTR text, WORD* fieldId) {
    // Set before the session is even looked at, so each failure leaves 0 in the caller's field id.
    if (fieldId)
        *fieldId = 0;
    return Call(session, [&](EngineSession& s) {
        Require(text != nullptr && fieldId != nullptr, "No text or no place for the field.");
        // The text and each label go through the same blank collapsing and collation key, so
        // differences these level out do not prevent a match. Hidden fields are passed over, and
        // of several equal labels the first in the database's order wins.
        const std::string wanted = Collation::Key(DatabaseFile::CollapseBlanks(text));
        for (const FieldDef& f : s.database().fields())
            if (!FieldHidden(s, f.id) &&
                Collation::Key(DatabaseFile::CollapseBlanks(f.label)) == wanted) {
                *fieldId = f.id;
                return;
            }
        throw EngineError(DBERR_NOFIELD, "No field is labelled \"" + std::string(text) + "\".");
    });
}

} // extern "C"
