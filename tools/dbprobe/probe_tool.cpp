// The commands' shared part: the session, failures and their messages,
// opening a database.

#include "tools/dbprobe/probe_tool.h"

#include "engine/document/status_message.h"

#include "tools/common/record_text.h"

#include "platform/ostrel/resource_module.h"
#include "platform/win/codepage.h"
#include "platform/win/file_names.h"
#include "platform/win/kernel.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

namespace dbprobe {

probe::cProbeSession& Session() {
    static probe::cProbeSession session;
    return session;
}

namespace {

// The user the tool logs in as, and its password until the open.
std::string gUser;
std::string gPassword;

// The front end's message for a status, as a user of the program would read
// it, with the engine's own words where the program shows them. Without the
// resource library only the engine's text is there to show.
std::string MessageForStatus(WORD status, const std::string& engineText) {
    std::string message;
    try {
        static const cResourceModule resources(cString("ZVWinRes.dll"));
        // The open's messages name the database and whoever holds it.
        cString path, holder;
        auto block = std::make_unique<DBSTARTBLOCK>();
        if (Session().started() && DbGetSessionBlock(Session().n(), block.get()) == 0) {
            block->fileName[DB_MAXFILENAME] = '\0';
            path = block->fileName;
        }
        if (status == DBERR_LOCKED) {
            HGLOBAL text = GlobalAlloc(GHND, 1024);
            const DWORD value = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(text));
            if (text && Session().started() && DbOp1122(Session().n(), value) == 0) {
                if (const char* named = static_cast<const char*>(GlobalLock(text)))
                    holder = named;
                GlobalUnlock(text);
            }
            if (text)
                GlobalFree(text);
        }
        const cEngineMessage shown = EngineStatusMessage(
            resources, status, path, holder, cString(win::SystemTextFromUtf8(engineText)));
        message = win::RealNamesUtf8(shown.text.Str());
    } catch (const std::exception&) {
        // No resource library beside the tool: the engine's text alone.
    }
    if (message.empty())
        return engineText;
    // Damage is named: which file, which page, what is wrong.
    if ((status == DBERR_DAMAGED || status == DBERR_NOINDEX) && !engineText.empty() &&
        message.find(engineText) == std::string::npos)
        message += " (" + engineText + ")";
    // One line: the box's lines side by side.
    for (char& c : message)
        if (c == '\n')
            c = ' ';
    return message;
}

// ---- answers to the engine ---------------------------------------------------

WORD AnswerRecovery(WORD, WORD total) {
    std::cerr << "dbprobe: the index file is missing or damaged; rebuilding it for " << total
              << " records (answered Yes)\n";
    return 0;
}

WORD AnswerUpgrade(WORD, void* answer) {
    std::cerr << "dbprobe: the engine asks to upgrade the database (answered Yes)\n";
    if (answer)
        *static_cast<BYTE*>(answer) = 1;
    return 0;
}

// The login: the user and password given, once; a refusal is not answered
// again, so the open ends. An attempt the engine held back, because it came
// before the wait after refused passwords had passed, is made again once the
// seconds it tells have passed, as a user would, saying so.
WORD AnswerPassword(WORD session, LPSTR user, LPSTR password, WORD kind, WORD* change) {
    if (change)
        *change = 0;
    if (kind == DB_ASK_AFTER_HELD) {
        DBSTATUSRECORD record{};
        DbGetSessionStatus(session, &record);
        if (record.status != DBERR_LOGINWAIT)
            return 2;
        std::cerr << "dbprobe: too many wrong passwords were tried: waiting " << record.subject
                  << (record.subject == 1 ? " second\n" : " seconds\n");
        std::this_thread::sleep_for(std::chrono::seconds(record.subject));
    } else if (kind != DB_ASK_FIRST) {
        return 2;
    }
    if (gUser.empty())
        return 2;
    std::memset(user, 0, DB_PASSWORDBUFFER);
    std::memset(password, 0, DB_PASSWORDBUFFER);
    std::memcpy(user, gUser.data(), std::min<std::size_t>(gUser.size(), DB_PASSWORDBUFFER - 1));
    std::memcpy(password, gPassword.data(),
                std::min<std::size_t>(gPassword.size(), DB_PASSWORDBUFFER - 1));
    return 0;
}

WORD ExpandHandle(DWORD block, WORD wanted, void** address) {
    HGLOBAL memory = reinterpret_cast<HGLOBAL>(static_cast<std::uintptr_t>(block));
    GlobalUnlock(memory);
    HGLOBAL grown = memory;
    if (GlobalSize(memory) < wanted)
        grown = GlobalReAlloc(memory, wanted, GMEM_MOVEABLE);
    void* p = GlobalLock(memory);
    if (address)
        *address = p;
    return (grown == memory && p) ? 0 : 1;
}

} // namespace

void Check(WORD status, const char* what) {
    if (status == 0)
        return;
    throw Failure{status, std::string(what) + ": " +
                              MessageForStatus(status, Session().FailureText(status))};
}

std::string WithExtension(std::string name) {
    if (std::filesystem::path(name).extension().empty())
        name += "." DB_FILE_EXTENSION;
    return name;
}

void Wipe(std::string& text) {
    explicit_bzero(text.data(), text.size());
    text.clear();
}

std::string ReadPassword(const char* what) {
    std::string line;
    if (!std::getline(std::cin, line))
        throw Failure{DBERR_BADARGUMENT, std::string("no ") + what + " on standard input"};
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    std::string text, why;
    const bool ok = probe::ToEngineText(line, text, why);
    Wipe(line);
    if (!ok) {
        Wipe(text);
        throw Failure{DBERR_BADARGUMENT, std::string("the ") + what + " " + why};
    }
    return text;
}

void LogInAs(const std::string& user) {
    std::string why;
    if (!probe::ToEngineText(user, gUser, why))
        throw Failure{DBERR_BADARGUMENT, "the user name " + why};
    gPassword = ReadPassword("password");
}

void StartSession(const std::string& file) {
    DBCALLBACKS callbacks{};
    callbacks.recoverWarning = AnswerRecovery;
    callbacks.upgradePrompt = AnswerUpgrade;
    callbacks.expandHandle = ExpandHandle;
    callbacks.getPassword = AnswerPassword;
    WORD status = Session().Start(win::SystemFileName(file), callbacks);
    if (status == DBERR_NAMETOOLONG)
        throw Failure{status, "the database file name is too long"};
    if (status)
        throw Failure{status, "starting the engine session"};
}

void Open(const std::string& file) {
    StartSession(file);
    WORD mode = 0;
    BYTE arg = 0, security = 0;
    WORD status = DbOpenDatabase(Session().n(), 1, &mode, &arg, &security);
    Wipe(gPassword);
    if (status == DBERR_LOCKED) {
        HGLOBAL block = GlobalAlloc(GHND, 256);
        DWORD value = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(block));
        std::string holders;
        DBSTATUSRECORD record{};
        DbGetSessionStatus(Session().n(), &record);
        if (DbOp1122(Session().n(), value) == 0) {
            holders = win::RealNamesUtf8(static_cast<const char*>(GlobalLock(block)));
            GlobalUnlock(block);
        }
        GlobalFree(block);
        throw Failure{status, "opening " + file + ": " +
                                  MessageForStatus(status, win::RealNamesUtf8(record.text)) +
                                  (holders.empty() ? "" : " (held by " + holders + ")")};
    }
    Check(status, ("opening " + file).c_str());
    // An open that succeeded may say how (read-only).
    DBSTATUSRECORD record{};
    if (DbGetSessionStatus(Session().n(), &record) == 0 && record.status == 0 && record.text[0])
        std::cerr << "dbprobe: " << win::RealNamesUtf8(record.text) << "\n";
}

void WaitForInputEnd(const char* shown) {
    std::cout << shown << std::endl;
    std::string ignored;
    while (std::getline(std::cin, ignored)) {
    }
}

} // namespace dbprobe
