// Refused passwords for a user and for a name that is no user's, on the same
// database in the same run: each attempt's time from the password's answer to
// the engine's next question (the check of the password, the count of the
// refusal). The two should take the same time, so that the time does not
// tell a user's name from another. Each wrong attempt is made on a fresh
// count (the user logs in right after it; the other name is a new one each
// time), so that no attempt is held back. The wait the right login after a
// refusal must keep passes on the engine's hand-driven clock, at once.
//   login_bench [ATTEMPTS] [DIRECTORY]     (defaults: 20, $TMPDIR)
// Prints the median and the fastest attempt of each, and their ratio.

#include "platform/dbeng/dbeng.h"
#include "platform/win/kernel.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void Check(int status, const char* what) {
    if (status != 0) {
        std::fprintf(stderr, "login_bench: %s failed (status %04X)\n", what, status);
        std::exit(1);
    }
}

std::unique_ptr<DBSTARTBLOCK> Block(const std::string& file) {
    auto block = std::make_unique<DBSTARTBLOCK>();
    std::memset(block.get(), 0, sizeof *block);
    DbGetStartDefaults(&block->defaults);
    std::strncpy(block->fileName, file.c_str(), DB_MAXFILENAME);
    block->version = DB_STARTBLOCK_VERSION;
    block->keyboardCodePage = 1252;
    return block;
}

// The answers the password callback gives, in turn, and when it was asked.
struct Script {
    std::vector<std::pair<std::string, std::string>> answers;
    std::size_t next = 0;
    std::vector<Clock::time_point> asked;
};
Script gScript;

WORD OnGetPassword(WORD session, LPSTR user, LPSTR password, WORD kind, WORD* change) {
    gScript.asked.push_back(Clock::now());
    *change = 0;
    if (kind == DB_ASK_AFTER_HELD && gScript.next > 0) {
        // Held back for the wait after the refusal: it passes, and the same
        // answer is given again.
        DBSTATUSRECORD record{};
        DbGetSessionStatus(session, &record);
        win::AdvanceClockForTesting(1000u * record.subject);
        --gScript.next;
    }
    if (gScript.next >= gScript.answers.size())
        return 2;
    const auto& [name, typed] = gScript.answers[gScript.next++];
    std::memset(user, 0, DB_PASSWORDBUFFER);
    std::memset(password, 0, DB_PASSWORDBUFFER);
    std::memcpy(user, name.data(), name.size());
    std::memcpy(password, typed.data(), typed.size());
    return 0;
}

// Opens the database answering a wrong password for `name`, then the user's
// right one: answers the seconds from the first answer to the second question.
double WrongAttempt(const std::string& file, const std::string& name) {
    gScript = Script{};
    gScript.answers = {{name, "WRONG"}, {"CLERK", "TIGER7"}};
    auto block = Block(file);
    block->callbacks.getPassword = OnGetPassword;
    WORD s = 0;
    Check(DbStartSession(block.get(), &s, 0), "DbStartSession");
    Check(DbOpenDatabase(s, 1, nullptr, nullptr, nullptr), "DbOpenDatabase");
    DbCloseDatabase(s);
    DbEndSession(s);
    if (gScript.asked.size() < 2) {
        std::fprintf(stderr, "login_bench: the engine did not ask again\n");
        std::exit(1);
    }
    return std::chrono::duration<double>(gScript.asked[1] - gScript.asked[0]).count();
}

void MakeDatabase(const std::string& file) {
    auto block = Block(file);
    WORD s = 0;
    Check(DbStartSession(block.get(), &s, 0), "DbStartSession");
    Check(DbCreateDatabase(s), "DbCreateDatabase");
    DBFIELDFORMAT format{};
    format.type = DBTYPE_TEXT;
    format.decimals = -1;
    WORD id = 0;
    Check(DbGetFieldList(s, "Name", &format, &id), "DbGetFieldList");
    auto request = [&](WORD code, const char* user, const char* password) {
        BYTE r[DB_REQUESTSIZE] = {};
        r[DBREQ_CODE] = static_cast<BYTE>(code);
        r[DBREQ_CODE + 1] = static_cast<BYTE>(code >> 8);
        if (user) {
            std::memcpy(r + DBREQ_FIRSTTEXT, user, std::strlen(user));
            std::memcpy(r + DBREQ_ENTRY, password, std::strlen(password));
            r[DBREQ_ENTRY + 12] = 1; // privilege flag A
        }
        Check(DbRequest(s, r), "DbRequest");
    };
    request(DBREQ_BEGIN, nullptr, nullptr);
    request(DBREQ_CREATE, "CLERK", "tiger7");
    request(DBREQ_COMMIT, nullptr, nullptr);
    DbCloseDatabase(s);
    DbEndSession(s);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const long attempts = argc > 1 ? std::atol(argv[1]) : 20;
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path dir = std::filesystem::path(argc > 2 ? argv[2]
                                                            : tmp    ? tmp
                                                                     : "/tmp") /
                                      ("login_bench." + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    win::UseManualClockForTesting(true);
    const std::string file = (dir / "login.zdb").string();
    MakeDatabase(file);
    std::vector<double> known, unknown;
    // The two take turns, so that the machine's load falls on both alike.
    for (long i = 0; i < attempts; ++i) {
        known.push_back(WrongAttempt(file, "CLERK"));
        unknown.push_back(WrongAttempt(file, "NOBODY" + std::to_string(i)));
    }
    std::printf("%ld wrong passwords each\n", attempts);
    std::printf("%-40s %12s %12s\n", "", "median (s)", "fastest (s)");
    std::printf("%-40s %12.4f %12.4f\n", "a user's name", Median(known),
                *std::min_element(known.begin(), known.end()));
    std::printf("%-40s %12.4f %12.4f\n", "a name that is no user's", Median(unknown),
                *std::min_element(unknown.begin(), unknown.end()));
    std::printf("%-40s %12.2f %12.2f\n", "ratio (no user's / user's)",
                Median(unknown) / Median(known),
                *std::min_element(unknown.begin(), unknown.end()) /
                    *std::min_element(known.begin(), known.end()));
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
