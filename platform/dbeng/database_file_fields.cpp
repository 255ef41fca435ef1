// The database's dictionary and structure: the fields with their labels and
// formats, adding and deleting fields, changing a field's format (its values
// carried over) and renaming fields.

#include "platform/dbeng/database_file_internal.h"

#include <algorithm>
#include <optional>

namespace dbeng {

using namespace detail;

// Keeps three things in step: the rows of the fields table, the columns of the records table and
// the field list held in memory. A change checks its arguments, does its work in one transaction,
// commits, and then calls loadDictionary, which builds the list anew from the tables. A change
// that is refused or fails before the commit therefore leaves the list in memory as it was.
// deleteField and setFormat can touch every record, so they run under WorkProgress, which reports
// percentages and turns a wish to stop into an exception thrown before the commit.
void DatabaseFile::loadDictionary() {
    mFieldFacts = FieldFacts{};
    mFields.clear();
    mFieldPlace.clear();
    mColumnList.clear();
    // What was made for the former fields is emptied along with the list, so nothing built for a
    // column that has gone or changed is used after this.
    mRowShape.reset();
    mWholeRows.reset();
    mStepManySome.clear();
    mStepForward.clear();
    mStepBack.clear();
    mStepMany.clear();
    mInsert.clear();
    mInsertStatement = KeptStatement{};
    mUpdateFields.clear();
    mUpdate.clear();
    mUpdateStatement = KeptStatement{};
    mLoad.clear();
    noteChangeOfAll();
    Statement st(*mDb, "SELECT id, label, type, alignment, format_code, decimals, "
                       "commas, indexed FROM fields ORDER BY position, id");
    while (st.step()) {
        FieldDef f;
        f.id = static_cast<WORD>(st.columnInt(0));
        f.label = ValueFormat::TextFromUtf8(st.columnText(1));
        f.format.type = static_cast<WORD>(st.columnInt(2));
        f.format.alignment = static_cast<WORD>(st.columnInt(3));
        f.format.formatCode = static_cast<WORD>(st.columnInt(4));
        f.format.decimals = static_cast<signed char>(st.columnInt(5));
        f.format.commas = static_cast<BYTE>(st.columnInt(6));
        f.format.indexed = static_cast<BYTE>(st.columnInt(7));
        mFields.push_back(f);
        // mFieldPlace is indexed by field id and holds the field's place counted from 1, with 0
        // for an id that no field has. Fields read with the ids 3 and then 1 give {0, 2, 0, 1}.
        if (f.id >= mFieldPlace.size())
            mFieldPlace.resize(f.id + 1u, 0);
        // Should an id come twice, the first row keeps the place.
        if (!mFieldPlace[f.id])
            mFieldPlace[f.id] = static_cast<std::uint16_t>(mFields.size());
    }
    // Must come before the facts are gathered: hasProgram, required and check are not filled by
    // the SELECT above.
    loadFieldAttributes();
    // Each fact tells whether at least one field has the property. They are gathered in a local
    // and stored after the loop, so a failure on the way does not leave half-gathered facts
    // behind.
    FieldFacts facts{false, false, false, false};
    for (const FieldDef& f : mFields) {
        facts.indexed = facts.indexed || f.format.indexed;
        facts.program = facts.program || f.hasProgram();
        facts.required = facts.required || f.required;
        facts.check = facts.check || !f.check.empty();
    }
    mFieldFacts = facts;
    loadSettings();
}

// Turns each run of spaces and tabs into one space and drops blanks at both ends: "  Last \t Name
// " becomes "Last Name". Other characters, line breaks included, stay as they are.
std::string DatabaseFile::CollapseBlanks(const std::string& label) {
    std::string collapsed;
    for (char c : label) {
        if (c == ' ' || c == '\t') {
            // A blank is added only after a character that is not one, so leading blanks vanish
            // and a run counts once.
            if (!collapsed.empty() && collapsed.back() != ' ')
                collapsed += ' ';
        } else {
            collapsed += c;
        }
    }
    while (!collapsed.empty() && collapsed.back() == ' ')
        collapsed.pop_back();
    return collapsed;
}

// The form in which names are compared, never the one stored or shown. "Last  Name" and " Last
// Name" have the same key, and a label of blanks alone has an empty one.
std::string DatabaseFile::LabelKey(const std::string& label) {
    return ValueFormat::FoldCase(CollapseBlanks(label));
}

// Returns DB_OK or the first rule broken, and sets why only in the second case. The id names the
// field whose own label is left out of the comparison; addField passes 0, as its field has no id
// yet.
DBSTATUS DatabaseFile::checkLabel(WORD id, const std::string& label, std::string& why) const {
    std::string key = LabelKey(label);
    if (key.empty()) {
        why = "A field name cannot be empty.";
        return DBERR_BADFIELDNAME;
    }
    // Counts the bytes of the label as given, before blanks are collapsed, so surplus blanks count
    // too.
    if (label.size() > DB_MAXLABEL) {
        why = "A field name can have at most 79 characters.";
        return DBERR_BADFIELDNAME;
    }
    // The characters are taken as unsigned: where char is signed, a letter above 0x7F would be
    // negative and pass for a control character. A tab is refused here although LabelKey treats it
    // as a blank.
    for (unsigned char c : label)
        if (c < 0x20) {
            why = "A field name cannot hold control characters.";
            return DBERR_BADFIELDNAME;
        }
    for (const FieldDef& f : mFields)
        if (f.id != id && LabelKey(f.label) == key) {
            why = "Another field is already named " + f.label + ".";
            return DBERR_DUPFIELDNAME;
        }
    return DB_OK;
}

namespace {

// Throws instead of returning a status, and is called before a transaction begins, so a bad format
// costs no rollback.
void CheckFormat(const DBFIELDFORMAT& f) {
    if (!IsFieldType(f.type))
        throw EngineError(DBERR_BADARGUMENT, "The field type " + std::to_string(f.type) +
                                                 " is not one of the eight types.");
    if (f.indexed && f.type != DBTYPE_TEXT && f.type != DBTYPE_KEYWORD)
        throw EngineError(DBERR_BADARGUMENT, "Only text and keyword fields can be indexed.");
}

// Both ways of stopping, at() and Rethrow, use this text. It holds because either one leaves
// before the commit is reached.
constexpr const char* kCancelled = "The change of the structure was cancelled; nothing changed.";

// The progress of a change that touches every record: -2 as it starts and -1
// as it ends, on every path; between them percentages, each followed by the
// question whether to stop. Inside a long statement SQLite asks as well
// (AskingInside); when the number of its steps is known roughly, those
// questions come with percentages too.
class WorkProgress {
public:
    // The hooks are kept by reference and must outlive this object, whose destructor still calls
    // them.
    explicit WorkProgress(const WorkHooks& hooks) : mHooks(hooks) { report(-2); }
    ~WorkProgress() { report(-1); }
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // Reports `percent` and asks; a stop throws DBERR_USERABORT.
    void at(std::int64_t percent) {
        report(percent);
        if (mStopped || stopAsked())
            throw EngineError(DBERR_USERABORT, kCancelled);
    }
    // The statement SQLite interrupted because the user asked to stop.
    [[noreturn]] static void Rethrow(const SqliteError& e) {
        // SQLite's extended result codes carry the primary code in their low byte, so the mask
        // catches every kind of interrupt.
        if ((e.code() & 0xFF) == SQLITE_INTERRUPT)
            throw EngineError(DBERR_USERABORT, kCancelled);
        throw e;
    }

    // SQLite asks for the length of one long statement, which takes about
    // `expectedSteps` of its steps (0: unknown, no percentages).
    class AskingInside {
    public:
        // The handler gets the WorkProgress itself as its context, which Ask casts back. The count
        // of questions starts again at 0 because the percentages are reckoned for this one
        // statement.
        AskingInside(WorkProgress& progress, SqliteDb& db, std::int64_t expectedSteps)
            : mProgress(progress), mHandler(db, kStepsPerQuestion, &Ask, &progress) {
            progress.mExpectedSteps = expectedSteps;
            progress.mQuestions = 0;
        }
        ~AskingInside() { mProgress.mExpectedSteps = 0; }
        AskingInside(const AskingInside&) = delete;
        AskingInside& operator=(const AskingInside&) = delete;

    private:
        WorkProgress& mProgress;
        SqliteDb::ProgressHandler mHandler;
    };

private:
    // Serves both as the interval given to the handler and as the factor in Ask's percentage, so
    // the two cannot drift apart.
    static constexpr int kStepsPerQuestion = 10000;

    void report(std::int64_t percent) {
        // Negative numbers are the marks for start and end and pass through; the rest is held to
        // at most 100.
        const auto shown =
            static_cast<SHORT>(percent < 0 ? percent : std::min<std::int64_t>(percent, 100));
        // A number equal to the last one is not passed on, so many small steps do not flood the
        // front end.
        if (shown == mLast || !mHooks.percent)
            return;
        mLast = shown;
        mHooks.percent(shown);
    }
    bool stopAsked() {
        // Once a stop is seen it stays: the front end is not asked again, and later calls give the
        // same answer. Without a hook the answer is no.
        mStopped = mStopped || (mHooks.userAborted && mHooks.userAborted());
        return mStopped;
    }
    // No exception may leave here: the hooks catch what the front end throws.
    static int Ask(void* context) noexcept {
        auto* self = static_cast<WorkProgress*>(context);
        try {
            ++self->mQuestions;
            // With 1,000,000 expected steps each question stands for one percent, so the 25th
            // reports 25. The expected number is an estimate and may be too low, so the result is
            // held to 99; 100 is left for the end of the work.
            if (self->mExpectedSteps > 0)
                self->report(std::min<std::int64_t>(99, self->mQuestions * kStepsPerQuestion * 100 /
                                                            self->mExpectedSteps));
            return self->stopAsked() ? 1 : 0;
        } catch (...) {
            // A failure while reporting or asking counts as a wish to stop; returning 1 makes
            // SQLite interrupt the statement.
            self->mStopped = true;
            return 1;
        }
    }

    const WorkHooks& mHooks;
    std::int64_t mExpectedSteps = 0;
    std::int64_t mQuestions = 0;
    // No report can have this value, as percentages end at 100, so the first report is not taken
    // for a repeat.
    SHORT mLast = 0x7FFF;
    bool mStopped = false;
};

} // namespace

// A field added as indexed needs no keys yet: its new column is NULL in every record, and only
// values that are not NULL get keys.
WORD DatabaseFile::addField(const std::string& label, const DBFIELDFORMAT& format) {
    CheckFormat(format);
    if (mFields.size() >= DB_MAXFIELDS)
        throw EngineError(DBERR_TOOMANYFIELDS, "A database can have at most 250 fields.");
    std::string why;
    if (DBSTATUS s = checkLabel(0, label, why))
        throw EngineError(s, why);
    WORD id = Guarded("adding a field", [&] {
        Transaction t(*mDb);
        // The id comes from a counter and not from the highest id in use. deleteField leaves the
        // counter alone, so the id of a deleted field is not handed out again.
        std::int64_t next =
            mDb->queryInt("SELECT value FROM meta WHERE key = 'next_field'").value_or(1);
        if (next > 0xFFFF)
            throw EngineError(DBERR_TOOMANYFIELDS, "No further field ids are left.");
        // The new field goes after the last one: positions 0, 1 and 4 give 5, and an empty table
        // gives 0.
        std::int64_t position =
            mDb->queryInt("SELECT coalesce(max(position), -1) + 1 FROM fields").value_or(0);
        Statement ins(*mDb, "INSERT INTO fields(id, position, label, type, alignment, "
                            "format_code, decimals, commas, indexed) VALUES "
                            "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
        ins.bind(1, next)
            .bind(2, position)
            .bind(3, std::string_view(ValueFormat::TextToUtf8(label)))
            .bind(4, std::int64_t{format.type})
            .bind(5, std::int64_t{format.alignment})
            .bind(6, std::int64_t{format.formatCode})
            .bind(7, std::int64_t{format.decimals})
            .bind(8, std::int64_t{format.commas ? 1 : 0})
            .bind(9, std::int64_t{format.indexed ? 1 : 0})
            .run();
        // The column's name is made from the id alone, never from the label.
        mDb->exec("ALTER TABLE records ADD COLUMN " + Column(static_cast<WORD>(next)));
        // Raised in the same transaction as the new row and column, so an id is used up exactly
        // when its field exists.
        Statement upd(*mDb, "UPDATE meta SET value = ?1 WHERE key = 'next_field'");
        upd.bind(1, next + 1).run();
        t.commit();
        return static_cast<WORD>(next);
    });
    schemaChanged();
    loadDictionary();
    return id;
}

void DatabaseFile::deleteField(WORD id, const WorkHooks& hooks) {
    if (!field(id))
        throw EngineError(DBERR_NOFIELD, "No field has the id " + std::to_string(id) + ".");
    Guarded("deleting a field", [&] {
        schemaChanged();
        Transaction t(*mDb);
        const std::int64_t records = mDb->queryInt("SELECT count(*) FROM records").value_or(0);
        // Dropping the column rewrites every record in one statement: its
        // progress comes from SQLite's steps, some for each value a record
        // holds.
        std::optional<WorkProgress> progress;
        // An empty database gets no progress reports and no question.
        if (records > 0)
            progress.emplace(hooks);
        try {
            Statement del(*mDb, "DELETE FROM fields WHERE id = ?1");
            del.bind(1, std::int64_t{id}).run();
            // Raises the generation of both files within this transaction. Without it the index
            // file would change while its generation stayed the same.
            markIndexChange();
            Statement keys(*mDb, "DELETE FROM idx.keys WHERE field = ?1");
            keys.bind(1, std::int64_t{id}).run();
            // Run first because SQLite cannot prepare a DELETE on a table that does not exist.
            ensureAttributeTable();
            Statement attributes(*mDb, "DELETE FROM field_attributes WHERE field = ?1");
            attributes.bind(1, std::int64_t{id}).run();
            // Declared inside the try block, so it ends before at(100) and the commit; SQLite no
            // longer asks by then.
            std::optional<WorkProgress::AskingInside> asking;
            // The estimate is one step for each field and eight more, per record: 50,000 records
            // with 12 fields give 50,000 * 20 = 1,000,000 steps.
            if (progress)
                asking.emplace(*progress, *mDb,
                               records * static_cast<std::int64_t>(mFields.size() + 8));
            mDb->exec("ALTER TABLE records DROP COLUMN " + Column(id));
        } catch (const SqliteError& e) {
            WorkProgress::Rethrow(e);
        }
        if (progress)
            progress->at(100);
        // The last question is asked; the commit is not interrupted.
        progress.reset();
        t.commit();
    });
    loadDictionary();
}

// Converts the values if the type changes, then writes the field's row, then makes its keys anew,
// all in one transaction. The keys come last because they are made from the converted values.
void DatabaseFile::setFormat(WORD id, const DBFIELDFORMAT& format, const WorkHooks& hooks) {
    CheckFormat(format);
    const FieldDef* current = field(id);
    if (!current)
        throw EngineError(DBERR_NOFIELD, "No field has the id " + std::to_string(id) + ".");
    FieldDef before = *current;
    // True when exactly one of the two types is the picture type; a picture field may still change
    // the rest of its format.
    if ((before.format.type == DBTYPE_PICTURE) != (format.type == DBTYPE_PICTURE))
        throw EngineError(DBERR_CONVERSION, "A field cannot change to or from a picture field.",
                          id);
    Guarded("changing a field's format", [&] {
        schemaChanged();
        Transaction t(*mDb);
        std::optional<WorkProgress> progress;
        try {
            // With the same type the stored values stay untouched; only the field's row and its
            // keys are written.
            if (before.format.type != format.type) {
                // Every value is carried over through its text; one that does
                // not fit the new type refuses the whole change. The values
                // are read a part at a time and written after each part, so
                // no statement reads the rows another one is changing.
                const std::string column = Column(id);
                // The parts are found by their ids: in a tree whose ids do
                // not rise a part could start before the last one's end, or
                // past records never reached.
                requireRecordsInOrder();
                const std::int64_t total =
                    mDb->queryInt("SELECT count(*) FROM records WHERE " + column + " IS NOT NULL")
                        .value_or(0);
                if (total > 0)
                    progress.emplace(hooks);
                // Rounded up, so there are at most 100 parts: 250 values give parts of 3 and thus
                // 84 of them, while 40 values give parts of 1.
                const std::int64_t part = std::max<std::int64_t>(1, (total + 99) / 100);
                Statement read(*mDb, "SELECT rid, " + column + " FROM records WHERE rid > ?1 AND " +
                                         column + " IS NOT NULL ORDER BY rid LIMIT ?2");
                Statement put(*mDb, "UPDATE records SET " + column + " = ?1 WHERE rid = ?2");
                // The same field with the new format, so that bindValue stores the converted value
                // as the new type wants it.
                FieldDef after = before;
                after.format = format;
                std::vector<std::pair<std::int64_t, Value>> rows;
                std::int64_t last = 0, done = 0;
                for (;;) {
                    rows.clear();
                    // SQLite takes no new bindings for a statement that has been stepped and not
                    // reset.
                    read.reset();
                    read.bind(1, last).bind(2, part);
                    while (read.step()) {
                        const std::int64_t rid = read.columnInt(0);
                        // A tree whose ids do not rise would send the walk
                        // back over records it changed, without end.
                        if (rid <= (rows.empty() ? last : rows.back().first)) {
                            read.reset();
                            recordsOutOfOrder(rows.empty() ? last : rows.back().first, rid);
                        }
                        rows.emplace_back(rid, ColumnValue(read, 1));
                    }
                    read.reset();
                    if (rows.empty())
                        break;
                    for (const auto& [rid, old] : rows) {
                        std::string text = ValueFormat::PlainText(before.format.type, before.format,
                                                                  old, mSettings);
                        Value converted;
                        std::string why;
                        // The exception leaves before the commit, so parts already converted are
                        // not kept either.
                        if (ValueFormat::Parse(format.type, text, mSettings, converted, why) !=
                            DB_OK)
                            throw EngineError(DBERR_CONVERSION,
                                              "The value \"" + text +
                                                  "\" cannot become the new type: " + why + ".",
                                              id);
                        put.reset();
                        bindValue(put, 1, after, converted);
                        put.bind(2, rid).run();
                    }
                    // The next part begins after this id, so no record is converted twice.
                    last = rows.back().first;
                    done += static_cast<std::int64_t>(rows.size());
                    // Safe to reach without a test: a part that has rows means total is above 0,
                    // so progress exists and the division is sound. With 250 values the first part
                    // reports 3 * 100 / 250 = 1.
                    progress->at(done * 100 / total);
                }
            }
            Statement upd(*mDb, "UPDATE fields SET type = ?1, alignment = ?2, "
                                "format_code = ?3, decimals = ?4, commas = ?5, indexed = ?6 "
                                "WHERE id = ?7");
            upd.bind(1, std::int64_t{format.type})
                .bind(2, std::int64_t{format.alignment})
                .bind(3, std::int64_t{format.formatCode})
                .bind(4, std::int64_t{format.decimals})
                .bind(5, std::int64_t{format.commas ? 1 : 0})
                .bind(6, std::int64_t{format.indexed ? 1 : 0})
                .bind(7, std::int64_t{id})
                .run();
            // The old keys go in every case, whether or not the field stays indexed. A field that
            // is no longer indexed is thus left with none.
            markIndexChange();
            Statement keys(*mDb, "DELETE FROM idx.keys WHERE field = ?1");
            keys.bind(1, std::int64_t{id}).run();
            if (format.indexed) {
                // Making the keys reads every value: it reports and asks too.
                if (!progress && mDb->queryInt("SELECT EXISTS (SELECT 1 FROM records WHERE " +
                                               Column(id) + " IS NOT NULL)")
                                     .value_or(0))
                    progress.emplace(hooks);
                std::optional<WorkProgress::AskingInside> asking;
                // The number of steps is not known here, so 0 is passed: SQLite still asks whether
                // to stop, but no percentages are reported.
                if (progress)
                    asking.emplace(*progress, *mDb, 0);
                // zv_fold is also what rebuildIndex uses, so keys made here match those of a
                // rebuilt index file.
                Statement fill(*mDb, "INSERT OR IGNORE INTO idx.keys(field, key, rid) SELECT ?1, "
                                     "zv_fold(" +
                                         Column(id) + "), rid FROM records WHERE " + Column(id) +
                                         " IS NOT NULL");
                fill.bind(1, std::int64_t{id}).run();
            }
        } catch (const SqliteError& e) {
            WorkProgress::Rethrow(e);
        }
        if (progress)
            progress->at(100);
        progress.reset();
        t.commit();
    });
    loadDictionary();
}

void DatabaseFile::setLabels(const std::map<WORD, std::string>& labels) {
    // Checked as a whole: the new names against each other, so two fields
    // may swap their names in one call.
    std::vector<FieldDef> after = mFields;
    for (FieldDef& f : after) {
        auto it = labels.find(f.id);
        // A field that is missing from the map, or given an empty name, keeps its label.
        if (it != labels.end() && !it->second.empty())
            f.label = it->second;
    }
    for (const FieldDef& f : after) {
        if (f.label.size() > DB_MAXLABEL)
            throw EngineError(DBERR_BADFIELDNAME, "A field name can have at most 79 characters.");
        // Catches a new name made of blanks alone, which is not empty and so was taken over above.
        if (LabelKey(f.label).empty())
            throw EngineError(DBERR_BADFIELDNAME, "A field name cannot be empty.");
    }
    Guarded("renaming fields", [&] {
        Transaction t(*mDb);
        Statement upd(*mDb, "UPDATE fields SET label = ?1 WHERE id = ?2");
        for (const FieldDef& f : after) {
            upd.reset();
            upd.bind(1, std::string_view(ValueFormat::TextToUtf8(f.label)))
                .bind(2, std::int64_t{f.id})
                .run();
        }
        t.commit();
    });
    loadDictionary();
}

} // namespace dbeng
