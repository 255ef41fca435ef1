#pragma once
// cDbDatabase, the front end's view of the open database's fields: their
// number, ids in database order, labels, information words, formats and
// attributes, and the structure operations. Each operation is an engine
// wrapper that takes the session number from its session at the moment of
// the call; a failing status throws cEngineError unless the operation says
// otherwise.

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/object.h"
#include "platform/ostrel/ordered_collection.h"
#include "platform/ostrel/string.h"

#include <memory>

class cDbHandle;
class cDbSession;

// Label buffers hold 80 bytes with the terminating zero.
inline constexpr std::size_t kFieldLabelBuffer = DB_MAXLABEL + 1;

// Whether two texts are equal the way the engine wrappers compare names:
// byte by byte, except that two differing bytes that are both above 64 still
// match when they are equal after A to Z are turned into a to z. Nothing
// else is folded (accented letters must match exactly).
bool EngineTextEqual(const char* a, const char* b);

// Turns a help text the engine wrote into `buffer` (`size` bytes, `length`
// of them the text's) into `text`: the zero goes behind the text, a length
// that leaves it no room inside the buffer is cut, and each line-break pair
// (0xFF and the byte after it) within the text becomes CR LF.
void TakeEngineHelpText(char* buffer, std::size_t size, std::size_t length, cString& text);

class cDbDatabase : public cObject {
public:
    explicit cDbDatabase(cDbSession* session);
    ~cDbDatabase() override;
    cDbDatabase(const cDbDatabase&) = delete;
    cDbDatabase& operator=(const cDbDatabase&) = delete;

    cDbSession* GetSession() const { return mSession; }
    WORD GetRequestRoundFlag() const { return mRequestRound; }

    // ---- the field dictionary (replaceable) ----------------------------------
    virtual WORD GetFieldInfo(WORD fieldId);
    // Writes the label into `buffer`, which holds kFieldLabelBuffer bytes.
    virtual void GetFieldLabel(WORD fieldId, LPSTR buffer);
    // The label into `label`; answers 0.
    virtual WORD GetFieldLabelText(WORD fieldId, cString& label);
    virtual cString GetFieldLabelString(WORD fieldId);
    // The labels of the fields whose information word has a bit of `mask`,
    // in database order, leaving out hidden fields (GetAttr1116).
    virtual std::unique_ptr<cOrderedCollection> ListFieldLabels(WORD mask);
    virtual WORD GetFieldIdByIndex(WORD index);
    // The id of the field labelled `name` (EngineTextEqual), searched from the
    // last field backwards; 0 when none.
    virtual WORD FindField(const char* name);

    // ---- further field wrappers ---------------------------------------------
    WORD GetFieldCount();
    // 1 when a field has that id; never throws for the engine's status.
    WORD FieldExists(WORD fieldId);
    WORD GetAttr1116(WORD fieldId);
    WORD GetAttr1118(WORD fieldId);
    // Nonzero when a picture field may not be left empty; checked.
    WORD Op1140(WORD fieldId);
    // The field's help text into `buffer` (`size` bytes), its length through
    // `length`; checked.
    void GetFieldAttr1065(WORD fieldId, LPSTR buffer, WORD size, WORD* length);
    // The field's help text (up to 559 bytes) into `text`, each line-break
    // pair (0xFF and the byte after it) turned into CR LF. A length the
    // engine answers beyond the buffer is cut to it, so nothing is written or
    // read past the buffer.
    void GetFieldText560(WORD fieldId, cString& text);
    // Nonzero when the field takes part in the field steps; checked.
    WORD GetFieldAttr1072(WORD fieldId);
    // The help-display setting: 0 a help dialog, nonzero a help window.
    WORD Op1155();
    // The two words of the record-program settings; each pointer may be null.
    void RecordOp1081(WORD* first, WORD* second);
    WORD RecordOp1081First();
    WORD RecordOp1081Second();
    void RecordOp1082(WORD first, WORD second);
    // The values offered for the field, one string each (the caller owns
    // them); a count of 0 with a non-empty first text gives that one text.
    std::unique_ptr<cOrderedCollection> GetFieldValueList(WORD fieldId);
    void GetFieldFormat(WORD fieldId, DBFIELDFORMAT* format);
    void SetFieldFormat(WORD fieldId, const DBFIELDFORMAT* format);
    // The format's byte at offset 8 (whether the field is indexed).
    WORD GetFieldFormatByte8(WORD fieldId);
    void GetIntlSettings(DBINTLSETTINGS* settings);
    void SetIntlSettings(const DBINTLSETTINGS* settings);

    // ---- structure operations ----------------------------------------------
    // The list of labels as a holder bound to the session; `status` (when
    // given) receives 0.
    std::unique_ptr<cDbHandle> GetFieldSpec20(WORD* status);
    void PutFieldSpec20(cDbHandle& list);
    void BeginDesignChange();
    // Creates a field; 0x710B (no further field can be added) is returned,
    // other failures thrown. `fieldId` receives the new field's id.
    WORD GetFieldList(const char* label, const DBFIELDFORMAT* format, WORD* fieldId);
    // Whether `label` may name the field `fieldId` (0: a field to be made);
    // the status is returned, not thrown.
    WORD FieldAttrOp1064(cDbHandle* list, WORD fieldId, const char* label);
    void FieldAttrOp1094();
    // Deletes a field with its values; the status is returned, not thrown.
    WORD FieldAttrOp1096(WORD fieldId);
    WORD Op1153(WORD fieldId);
    WORD Op1163();

    // ---- attributes of fields --------------------------------------------------
    // The lists of one text per field (checks 24, values 28, patterns 40) as
    // holders bound to the session, and storing such a list; `status` (when
    // given) receives 0; checked.
    std::unique_ptr<cDbHandle> GetFieldSpec24(WORD* status);
    std::unique_ptr<cDbHandle> GetFieldSpec28(WORD* status);
    std::unique_ptr<cDbHandle> GetFieldSpec40(WORD* status);
    void PutFieldSpec24(cDbHandle& list);
    void PutFieldSpec28(cDbHandle& list);
    void PutFieldSpec40(cDbHandle& list);
    // Whether `text` may be the field's check: the position of its first
    // error through `position`, 0 when acceptable; checked.
    void FieldAttrOp1056(WORD fieldId, LPCSTR text, WORD* position);
    // The free text: the `length` bytes of `text` (line breaks as 0xFF
    // 0x01), `size` its room; checked.
    void SetFieldAttr1066(WORD fieldId, LPCSTR text, WORD length, WORD size);
    WORD GetFieldAttr1067(WORD fieldId);
    void SetFieldAttr1068(WORD fieldId, WORD choice);
    void SetFieldAttr1073(WORD fieldId, WORD flag);

    // ---- programs ----------------------------------------------------------------
    // The field programs as a list bound to the session, with the two words
    // of the record-program settings (each pointer may be null); `status`
    // (when given) receives 0; checked.
    std::unique_ptr<cDbHandle> GetProgramSpec(WORD* first, WORD* second, WORD* status);
    void GetProgramSpecWords(WORD* first, WORD* second);
    // Hands the program list and the two words to the engine. `result`,
    // `fieldId` and `position` (the last two may be null) receive the
    // engine's answers even when the call fails; then a failing status is
    // thrown. `made` (may be null) is cleared first and, for kind 3, gets a
    // holder over the handle the engine made; `message` (may be null) gets
    // the engine's text on success. Answers the status (0 when it returns).
    WORD PutProgramSpec(cDbHandle& list, WORD kind, WORD& result, WORD* fieldId, WORD* position,
                        WORD first, WORD second, std::unique_ptr<cDbHandle>* made,
                        cString* message);
    // The same with two words more, taken and not passed on.
    WORD PutProgramSpecEx(cDbHandle& list, WORD kind, WORD& result, WORD* fieldId, WORD* position,
                          WORD, WORD, WORD first, WORD second, std::unique_ptr<cDbHandle>* made,
                          cString* message);
    // Whether `program` is a program of `kind`: the position of its first
    // error through `position`, 0 when correct; checked.
    void CheckProgram(const cString& program, WORD kind, WORD* position);

    // ---- the structure table and the remaining settings ------------------------------
    // The structure table's bytes in a holder, or null when the database has
    // none; checked.
    std::unique_ptr<cDbHandle> StructureOp1076();
    // The holder's bytes (DbSetData) become the table; checked.
    void StructureOp1077(cDbHandle& table);
    // The entry mode word of a record's steps; checked.
    void Op1132(cDbHandle& record, WORD value);
    // Not checked; the status is dropped.
    void Op1097();
    // How field help is shown (Op1155): 0 a dialog, 1 a window; checked.
    void Op1156(WORD value);

    // ---- request rounds (users, groups and their access levels) -----------------
    // Each fills a request block (dbeng.h) and sends it; a text longer than
    // its field (names of 20 characters, group names of 32) is refused
    // before anything is sent: DBERR_BADARGUMENT, returned or thrown as the
    // operation's status is. A block that carried a password is wiped.
    // `entry` is a 20-byte entry record.
    //
    // Opens a round; the status is returned; the round flag is 1 after 0.
    WORD RequestBegin();
    // Ends the round; checked; the round flag is 0 after 0.
    WORD RequestEnd();
    // Commits the round through the session's Request15; the round flag is
    // 0 after 0; checked.
    WORD RunSessionRequest();
    // A user's entry into `entry` (whatever the status); the status is
    // returned.
    WORD Request1(const cString& name, BYTE* entry);
    // Creates a user; checked.
    void Request2(const cString& name, const BYTE* entry);
    // Deletes a user; checked.
    void Request3(const cString& name);
    // Writes a user's entry; checked; answers the status.
    WORD Request4(const cString& name, const BYTE* entry);
    // Renames a user; checked.
    void Request5(const cString& from, const cString& to);
    // The name of group `number` into `name` (empty when unused); checked.
    WORD Request7Text(BYTE number, cString& name);
    // Creates, deletes and renames a group; the statuses are returned.
    WORD Request8(const cString& name);
    WORD Request9(BYTE number);
    WORD Request10(BYTE number, const cString& name);
    // A field's access level for a group, and setting it; checked.
    BYTE Request12(WORD fieldId, BYTE group);
    void Request13(WORD fieldId, BYTE group, BYTE level);
    // The names of the groups in use, in number order (a round is opened and
    // closed when none is open); their number; the number of the group named
    // `name` (A to Z folded), 0 for none.
    std::unique_ptr<cOrderedCollection> Request7List();
    WORD Request7Count();
    WORD Request7Find(const cString& name);
    // The user names of a class (selector -16 every user, -15 the
    // privileged, -14 those in no group, a group number its users): a name
    // whose own lookup fails is left out, except for -16.
    std::unique_ptr<cOrderedCollection> Request1WithData(SHORT selector);
    // The class of an entry: -15 privileged, -14 in no group, else its group.
    static SHORT ClassifyRequestEntry(const BYTE* entry);
    // 1 when a user of that name exists; a round is opened only when none is
    // open, and closed only when this operation opened it.
    WORD RequestEntryExists(const cString& name);

private:
    WORD Send(BYTE* block);
    template <class Get> std::unique_ptr<cDbHandle> TakeList(Get&& get, WORD* status);
    cDbSession* mSession;
    WORD mRequestRound = 0;
};
