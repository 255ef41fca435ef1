#pragma once
// The security through the engine's calls as a front end drives it: request
// blocks, and password callbacks answered from a script a test writes.

#include "platform/dbeng/dbeng.h"
#include "platform/dbeng/tests/test_session.h"
#include "platform/win/kernel.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace dbtest {

// ---- request blocks ------------------------------------------------------------------

struct Request {
    BYTE block[DB_REQUESTSIZE] = {};

    Request& code(WORD c) {
        block[DBREQ_CODE] = static_cast<BYTE>(c);
        block[DBREQ_CODE + 1] = static_cast<BYTE>(c >> 8);
        return *this;
    }
    Request& text(std::size_t at, const std::string& t) {
        std::memcpy(block + at, t.data(), t.size());
        return *this;
    }
    Request& first(const std::string& t) { return text(DBREQ_FIRSTTEXT, t); }
    Request& second(const std::string& t) { return text(DBREQ_SECONDTEXT, t); }
    Request& third(const std::string& t) { return text(DBREQ_THIRDTEXT, t); }
    Request& group(BYTE g) {
        block[DBREQ_BYTE] = g;
        return *this;
    }
    Request& field(WORD f) {
        block[DBREQ_WORD] = static_cast<BYTE>(f);
        block[DBREQ_WORD + 1] = static_cast<BYTE>(f >> 8);
        return *this;
    }
    Request& level(BYTE l) {
        block[DBREQ_ANSWERBYTE] = l;
        return *this;
    }
    // The entry record: flags at 12 to 18 ("A", "B" and the user flags'
    // bytes 14 to 18 as digits "4".."8"), the group, and a password (byte 11
    // set when `password` is null).
    Request& entry(const std::string& flags, BYTE groupNumber, const char* password) {
        BYTE* e = block + DBREQ_ENTRY;
        std::memset(e, 0, 20);
        for (char f : flags)
            e[f == 'A' ? 12 : f == 'B' ? 13 : 10 + (f - '0')] = 1;
        e[19] = groupNumber;
        if (password)
            std::memcpy(e, password, std::strlen(password));
        else
            e[11] = 1;
        return *this;
    }
    WORD send(WORD session) { return DbRequest(session, block); }
    const BYTE* entryBytes() const { return block + DBREQ_ENTRY; }
    std::string thirdText() const { return reinterpret_cast<const char*>(block + DBREQ_THIRDTEXT); }
};

inline WORD Begin(WORD s) {
    return Request().code(DBREQ_BEGIN).send(s);
}
inline WORD Commit(WORD s) {
    return Request().code(DBREQ_COMMIT).send(s);
}
inline WORD End(WORD s) {
    return Request().code(DBREQ_END).send(s);
}
inline WORD CreateUser(WORD s, const std::string& name, const std::string& flags, BYTE group,
                       const char* password) {
    return Request().code(DBREQ_CREATE).first(name).entry(flags, group, password).send(s);
}
inline WORD CreateGroup(WORD s, const std::string& name) {
    return Request().code(DBREQ_NEWGROUP).third(name).send(s);
}
inline WORD SetLevel(WORD s, BYTE group, WORD field, BYTE level) {
    return Request().code(DBREQ_SETLEVEL).group(group).field(field).level(level).send(s);
}

// ---- the password callbacks, answered from a script -------------------------------------

struct LoginAnswer {
    LoginAnswer(std::string u, std::string p, WORD a = 0, std::string n = {}, DWORD t = 0)
        : user(std::move(u)), password(std::move(p)), answer(a), newPassword(std::move(n)),
          think(t) {}
    std::string user;
    std::string password;
    WORD answer = 0;         // 2 stops
    std::string newPassword; // not empty: a change is asked for
    DWORD think = 0;         // milliseconds the test's clock moves on before the answer
};

struct SecurityLog {
    std::vector<LoginAnswer> answers;
    std::size_t next = 0;
    std::vector<WORD> kinds;  // of each _GETPASSWORD and _GETNEWPASSWORD
    // After an attempt held back (kind 2), the user waits the seconds the
    // status record tells, moving the test's clock on, and gives the same
    // answer again; not patient, the script goes on with its next answer.
    bool patient = true;
    std::vector<WORD> told;   // the seconds told at each attempt held back
    int removed = 0;          // _REMOVEPASSWORDPROMPT
    int changedRights = 0;    // _CHANGEDRIGHTS
    std::vector<WORD> recalcs;
    WORD recalcAnswer = 0;
    // What _RECALCSECURITY does, as the front end's recalculation would.
    void (*recalc)(WORD session) = nullptr;
};

inline SecurityLog& Security() {
    static SecurityLog log;
    return log;
}

inline void Fill(LPSTR buffer, const std::string& text) {
    std::memset(buffer, 0, DB_PASSWORDBUFFER);
    std::memcpy(buffer, text.data(), std::min<std::size_t>(text.size(), DB_PASSWORDBUFFER - 1));
}

inline WORD OnGetPassword(WORD session, LPSTR user, LPSTR password, WORD kind, WORD* change) {
    SecurityLog& log = Security();
    log.kinds.push_back(kind);
    bool again = false;
    if (kind == 2) {
        DBSTATUSRECORD record{};
        DbGetSessionStatus(session, &record);
        log.told.push_back(record.status == DBERR_LOGINWAIT ? record.subject : 0);
        if (log.patient && log.next > 0) {
            win::AdvanceClockForTesting(1000u * record.subject);
            --log.next;
            again = true;
        }
    }
    if (log.next >= log.answers.size())
        return 2;
    const LoginAnswer& a = log.answers[log.next];
    if (a.think && !again)
        win::AdvanceClockForTesting(a.think);
    if (!a.newPassword.empty()) {
        *change = 1;
        return a.answer; // the new-password callback takes this answer
    }
    ++log.next;
    Fill(user, a.user);
    Fill(password, a.password);
    *change = 0;
    return a.answer;
}

inline WORD OnGetNewPassword(WORD, LPSTR user, LPSTR password, LPSTR newPassword, WORD kind,
                             WORD* flag) {
    SecurityLog& log = Security();
    log.kinds.push_back(kind);
    if (log.next >= log.answers.size())
        return 2;
    const LoginAnswer& a = log.answers[log.next++];
    Fill(user, a.user);
    Fill(password, a.password);
    Fill(newPassword, a.newPassword);
    *flag = 0;
    return a.answer;
}

inline WORD OnRemovePrompt(WORD) {
    ++Security().removed;
    return 0;
}
inline WORD OnChangedRights(WORD) {
    ++Security().changedRights;
    return 0;
}
inline WORD OnRecalcSecurity(WORD session, WORD value) {
    Security().recalcs.push_back(value);
    if (Security().recalc)
        Security().recalc(session);
    return Security().recalcAnswer;
}

// Gives a test session the security's callbacks.
inline void AnswerSecurity(WORD session) {
    auto block = std::make_unique<DBSTARTBLOCK>();
    DbGetSessionBlock(session, block.get());
    block->callbacks.getPassword = OnGetPassword;
    block->callbacks.getNewPassword = OnGetNewPassword;
    block->callbacks.removePasswordPrompt = OnRemovePrompt;
    block->callbacks.changedRights = OnChangedRights;
    block->callbacks.recalcSecurity = OnRecalcSecurity;
    DbSetSessionBlock(session, block.get());
}

} // namespace dbtest
