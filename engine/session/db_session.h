#pragma once
// cDbSession, the front end's side of one engine session: it builds the start
// block with the exported callbacks, keeps the session table that maps an
// engine session number back to its object, turns every callback into one
// virtual operation, and opens, creates, closes, locks and unlocks the
// session's database. Everything else that reaches the engine goes through
// the wrappers of the database object, the handle holders, the record sets
// and the record stepper, all of which take the session number from here.
//
// Callbacks and exceptions: no exception may cross the engine's frames. Each
// callback catches whatever its operation throws, keeps the first such
// exception in the session and answers "stop"; the wrapper that made the
// engine call rethrows it as soon as the call returns, before it looks at
// the status (ThrowIfFailed, Check).

#include "platform/dbeng/dbeng.h"
#include "platform/ostrel/object.h"
#include "platform/ostrel/ordered_collection.h"
#include "platform/ostrel/string.h"

#include <cstddef>
#include <exception>
#include <memory>

class cDbDatabase;
class cDbHandle;
class cDbRecordSet;
class cDbRecordStepper;
class cDbReportContext;

// Three flag words as the engine takes them in one: a | b << 2 | c << 3.
inline WORD PackEngineFlags(WORD a, WORD b, WORD c) {
    return static_cast<WORD>(a | (b << 2) | (c << 3));
}

// The second root of a session: no state and no operations of its own.
class cDbClient : public cObject {
public:
    cDbClient() = default;
    ~cDbClient() override;
};

class cDbSession : public cDbClient {
public:
    // The size of the session table: engine session numbers 0 to 10.
    static constexpr WORD kSessionTableSize = 11;
    // The answer of a callback that failed or was refused.
    static constexpr WORD kCallbackStop = 2;

    // Builds the start block for `fileName` (code page 1252) and starts the
    // session. A name longer than the block carries (DB_MAXFILENAME bytes) is
    // refused, never cut: cEngineError with DBERR_NAMETOOLONG. Any refusal
    // of the engine throws cEngineError and leaves no table entry.
    explicit cDbSession(const char* fileName);
    // Starts a session from a block the caller has filled; the session
    // object pointer (DBSTARTBLOCK::sessionObject) is set to this object.
    explicit cDbSession(const DBSTARTBLOCK& block);
    // Ends the engine session and always clears the table entry. Does not
    // close the database object first; owners call CloseDatabase.
    ~cDbSession() override;
    cDbSession(const cDbSession&) = delete;
    cDbSession& operator=(const cDbSession&) = delete;

    // The session registered under `number`, or null for a number outside
    // 0 to 10 or a session that has ended.
    static cDbSession* FromNumber(WORD number);

    WORD GetSessionNumber() const { return mSessionNumber; }
    bool IsOpen() const { return mOpenFlag != 0; }
    cDbDatabase* GetDatabase() const { return mDatabase.get(); }
    DWORD GetOpenTime() const { return mOpenTime; }
    WORD GetLockFlag() const { return mLockFlag; }

    // The record-entry context answers the form-level callbacks while it is
    // installed; the installer removes it before deleting it. Not owned.
    cDbRecordStepper* GetRecordContext() const { return mRecordContext; }
    void SetRecordContext(cDbRecordStepper* context) { mRecordContext = context; }
    cDbReportContext* GetReportContext() const { return mReportContext; }
    void SetReportContext(cDbReportContext* context) { mReportContext = context; }

    // ---- the database --------------------------------------------------------
    // Opens the session's database. 0x7001 (cannot be opened) is thrown; every
    // other failing status is returned, for the caller's own message. On
    // success the database object is made and DbAfterOpen is checked.
    virtual WORD OpenDatabase();
    // Deletes the database object (when open) and closes the engine's
    // database; the engine's answer is not examined.
    virtual void CloseDatabase();
    // Creates the database file named in the start block and leaves it open;
    // any failure is thrown, after a database made before the failure was
    // given up again.
    WORD CreateDatabase();
    // Gives up the database this session made and nothing has been stored
    // in yet: closed, both files removed (DbDiscardNewDatabase). When the
    // engine keeps it (it holds records, or is open elsewhere) it is closed
    // only. Answers the engine's status; nothing is thrown, as it runs on
    // failure paths.
    WORD DiscardNewDatabase();
    // DbCheckRight(right, 1): the status is returned, not thrown.
    virtual WORD CheckRight(WORD right);
    // 0x7400 (in use by another user) is returned; other failures thrown.
    virtual WORD LockDatabase();
    virtual WORD UnlockDatabase();
    // A new database object bound to this session.
    virtual std::unique_ptr<cDbDatabase> MakeDatabase();

    // ---- the callbacks' operations (base answers) ---------------------------
    virtual WORD OnPercentIndex(SHORT value);
    virtual WORD OnPercentSearch(SHORT value);
    virtual WORD OnPercentSort(SHORT value);
    virtual WORD OnPercentLex(SHORT value);
    virtual WORD OnPercentSpare(SHORT value);
    virtual WORD OnPercentRecovery(SHORT value);
    // 0 go on, 2 stop.
    virtual WORD CheckForUserAbort();
    virtual WORD OnProgAssign(WORD a, WORD b, WORD c, void* p);
    virtual WORD OnChangedRights();
    virtual WORD GetNewPassword(LPSTR user, LPSTR password, LPSTR newPassword, WORD kind,
                                WORD* flag);
    virtual WORD GetPassword(LPSTR user, LPSTR password, WORD kind, WORD* changeRequest);
    virtual WORD RemovePasswordPrompt();
    virtual WORD UpgradePrompt(void* answer);
    virtual WORD AlertBadIndex();
    virtual WORD OnRecoverPhase(WORD phase);
    virtual WORD OnRecoverWarning(WORD records);
    virtual WORD OnFatalError(WORD code);
    // Recomputes the access levels of the stored items after a change of
    // security: every kind the engine's task table marks as carrying levels
    // and whose flags leave `value`'s complement out. Answers 0, or 2 when
    // the task table cannot be had.
    virtual WORD RecalcSecurity(WORD value);
    virtual WORD AlertMessage(WORD code);
    virtual WORD OnPreReport(WORD unused);
    virtual WORD OnRplrf(WORD a, WORD b);
    virtual WORD OnAtMessage(LPCSTR text);
    virtual WORD OnAtHelp(LPCSTR text, WORD value);
    virtual WORD OnDitto(WORD value);
    virtual WORD InAdd();
    virtual WORD InUpdate();
    // Commits the open request round (request code 15); checked.
    virtual WORD Request15();
    virtual WORD CreateInputForm(WORD value);
    virtual WORD UpdateToLatest(WORD value);
    virtual WORD OnAtLayout(void* p);
    virtual WORD OnCopyDesignPhase(WORD phase);
    // Lets the record-entry context answer, and answers 0 itself.
    virtual WORD IsFieldInLayout(WORD session, WORD* answer);
    virtual WORD OnAggrCell(WORD session, WORD v1, WORD v2, WORD v3, WORD v4, WORD v5, WORD v6,
                            WORD v7, void* p);
    virtual WORD LookupErrorMessage(LPCSTR text);

    // ---- session wrappers ----------------------------------------------------
    // The database file name from the start block without its directories
    // (the text after the last "/"); empty when the engine gives no block.
    cString GetDatabaseFileName() const;
    // The database file name from the start block as it was given, with its
    // directories.
    cString GetDatabasePath() const;
    // The text naming whoever else holds the database.
    cString Op1122();
    // The holders of the database, one string each; the flag (when given)
    // receives the engine's flag byte. A failure while the list is built
    // becomes status 0x7502.
    std::unique_ptr<cOrderedCollection> GetLockHolders(WORD kind, WORD* flag);
    // The text of the session's last failure, at most size - 1 bytes and a
    // zero; not checked.
    void GetStatusText(LPSTR buffer, std::size_t size) const;
    // DbOp1162 with the arguments in reverse order: `output` (80 bytes)
    // receives the folded form of `input`.
    void Op1162(LPSTR output, LPCSTR input);

    // The engine's texts of today's date and of the current time, in the
    // database's settings; checked.
    void Op1135(cString& dateText, cString& timeText);
    // The stored form of a derived column's expression `expression` into
    // `text`, and its security flags through `flag` (when given). Never
    // throws for the engine's status: `text` is emptied first and filled only
    // after a successful call, never from past the engine block's end; the
    // flag is written only after success too. Answers 0.
    WORD Op1137ToString(LPCSTR expression, cString& text, WORD* flag);
    // The security flags of a derived column's expression; checked.
    WORD Op1137(LPCSTR expression);
    // The text a user sees for a derived column's stored expression `stored`:
    // a new string, empty unless the engine answered 0. `status` (when given)
    // receives the engine's status before a failure is thrown. The Ex form
    // gives the number of characters the engine read through `consumed`
    // (when given and the call succeeded).
    cString QueryColumns(LPCSTR stored, WORD* status);
    cString QueryColumnsEx(LPCSTR stored, WORD* consumed, WORD* status);
    // The security flags of a field a report or table names; checked.
    WORD Op1160(WORD fieldId);

    // ---- the database's own texts and choices --------------------------------
    // The two texts the database keeps for the text-pair dialog; checked.
    void Op1111(cString& first, cString& second);
    void Op1112(const cString& first, const cString& second);
    // The restriction's text into `text` (DB_RESTRICTIONKEPT alone when a
    // password is kept, never the password) and its mask through `mask`;
    // checked.
    void Op1113(cString& text, DWORD* mask);
    // Hands the password (empty: the kept one stays) and the mask that
    // `mask` points to to the engine and answers its status, which the
    // caller tells the user of; a null `mask` sends nothing (answering 0),
    // as a made-up mask would change the restriction.
    WORD Op1114(const cString& text, const DWORD* mask);
    // Whether `password` is the restriction's (DbCheckRestriction): 0, after
    // which the restriction may be changed, DBERR_SECURITY a second later,
    // or DBERR_LOGINWAIT at once when it came before the wait after refused
    // passwords had passed (the seconds left in the status record); any
    // other failure is thrown.
    WORD CheckRestriction(const cString& password);
    // The engine's three-way option (the first word of DbGetOptions1124's
    // block); checked.
    WORD GetOptions1124();
    // Sets it: 0, or DBERR_OPENELSEWHERE while another program has the
    // database open; any other failure is thrown.
    WORD SetOptions1125(WORD option);
    // The engine's orders of comparing texts, one string each (the caller
    // owns them), the one in use (1 for the first), and choosing one;
    // checked.
    std::unique_ptr<cOrderedCollection> Op1159();
    WORD Op1216();
    void Op1217(WORD choice);
    // The number the program language gives a program text; 0 when it has
    // none, when the engine fails and for a null text (no engine call). Not
    // checked.
    WORD Op1148(LPCSTR program, WORD value);

    // ---- values as output shows them ------------------------------------------
    // A real, or a text, of `kind` formatted for field `fieldId` (0: plain)
    // into `buffer` of `size` bytes; `a`, `b`, `c` are the mode, the
    // blank-as-zero word and the style, packed as PackEngineFlags does;
    // checked.
    void Op1165(WORD fieldId, double value, LPSTR buffer, WORD size, WORD kind, WORD code, WORD a,
                WORD b, WORD c);
    void Op1166(WORD fieldId, LPCSTR text, LPSTR buffer, WORD size, WORD kind, WORD code, WORD a,
                WORD b, WORD c);

    // ---- record sets and handles ---------------------------------------------
    // The records that the search criteria choose, in the order
    // of the sort order (null: none); the set's kind is 0.
    std::unique_ptr<cDbRecordSet> OpenRecordSet(cDbHandle& retrieve, cDbHandle* sort);
    // As OpenRecordSet, from the search criteria alone (kind 1) when
    // the sort order holds no values.
    std::unique_ptr<cDbRecordSet> OpenSpecRecordSet(cDbHandle& retrieve, cDbHandle& sort);
    std::unique_ptr<cDbRecordSet> OpenAllRecords();
    // A holder for a new empty record.
    std::unique_ptr<cDbHandle> NewRecordHandle();
    // The list of stored items of `kind` (the kinds' table, the report
    // definitions, the screens) over a holder whose kind word is `kind`,
    // or null; `status` (when given) receives the engine's status. Nothing
    // is thrown.
    std::unique_ptr<cDbHandle> QueryStoredItems(WORD kind, WORD second, WORD* status);
    // The list a query names (`size` bytes at `query`: a kind's items, a
    // screen), or null; as QueryStoredItems without the kind word.
    std::unique_ptr<cDbHandle> QueryList(const void* query, WORD size, WORD* status);

    // ---- stored items ----------------------------------------------------------
    // The names of the items of `kind` the current user may see, in the
    // list's order: with `subkind` 0 all of them, else those of that subkind
    // and those of subkind 0. Kinds 2000 to 2015 are the report
    // definitions of subkind kind - 2000. Throws cEngineError when the
    // kind's list cannot be had.
    std::unique_ptr<cOrderedCollection> ListStoredItems(WORD kind, WORD subkind);
    // 0 when an item of `kind` has that name (and, for kinds 2000 to 2015,
    // may be seen: else DBERR_HIDDEN), else the lookup's status.
    WORD StoredItemExists(WORD kind, const char* name, WORD lowKey);
    // The number of the named item, 0 when there is none.
    WORD FindStoredItemByName(WORD kind, const char* name);
    // The lookup's status for the numbered item; its name into `name`.
    WORD FindStoredItemName(WORD kind, WORD number, cString& name);
    // Removes the item of `kind` and `name` (DbStoredItemOp1205).
    WORD DeleteStoredItem(WORD kind, const char* name);
    // 1 when the current user may use an item of that access word.
    WORD IsItemVisible(WORD accessWord);

    // ---- callback failures ---------------------------------------------------
    // Keeps the first exception a callback caught during the current engine
    // call; later ones are dropped.
    void RecordCallbackFailure(std::exception_ptr failure) noexcept;
    bool HasCallbackFailure() const { return static_cast<bool>(mCallbackFailure); }
    // Rethrows (and forgets) a kept callback exception.
    void ThrowIfFailed();
    // ThrowIfFailed, then CheckEngineStatus(status) for this session.
    WORD Check(WORD status, int line);
    // Drops a kept callback exception without throwing; for destructors.
    void ForgetCallbackFailure() noexcept { mCallbackFailure = nullptr; }

private:
    void Start(DBSTARTBLOCK& block);

    WORD mSessionNumber = 0;
    WORD mOpenFlag = 0;
    std::unique_ptr<cDbDatabase> mDatabase;
    cDbRecordStepper* mRecordContext = nullptr;
    cDbReportContext* mReportContext = nullptr;
    DWORD mOpenTime = 0;
    WORD mLockFlag = 0;
    bool mRegistered = false;
    std::exception_ptr mCallbackFailure;
};
