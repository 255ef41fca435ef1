#pragma once
// The front end's start-up and main body, in the order main runs them once
// the window system has been reached:
//  1. the memory glue connected to its out-of-memory box and its
//     debug-output window, the module start-ups (module_table.h) and the
//     task's registration with the memory glue;
//  2. the resource library "ZVWinRes.dll" and the application object;
//  3. every front-end subsystem's registration with the application's
//     registry (RegisterFrontEnd), and the check that nothing the program
//     needs is missing;
//  4. the application's initialisation (INI file, preferences, menus, main
//     window) and its command line;
// then the message loop (Run) until the program ends. The destructor tears
// down what was built, in the reverse order.
//
// This is the only place that puts the subsystems together: each later
// subsystem adds its registration to RegisterFrontEnd and its module
// routines to the program's tables.

#include "platform/ostrel/object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class cFrontEndRegistry;
class cResourceModule;
class cVantorApp;

// Every front-end subsystem's registration, in order: the shell's, then the
// engine's.
void RegisterFrontEnd(cFrontEndRegistry& registry);

// The outermost frame: runs `step` and answers what it answers. An exception
// of any kind that leaves it (the class library's, the standard library's or
// any other) is taken here: `tell` gets its reason as a sentence, and
// `failed` is answered.
int OutermostFrame(const std::function<int()>& step, int failed,
                   const std::function<void(const std::string& why)>& tell);

class cFrontEndProgram {
public:
    // `arguments`: the command line's arguments, each one token as it stands.
    explicit cFrontEndProgram(std::vector<std::string> arguments);
    ~cFrontEndProgram();
    cFrontEndProgram(const cFrontEndProgram&) = delete;
    cFrontEndProgram& operator=(const cFrontEndProgram&) = delete;

    // Steps 1 to 4: true when the program stands. False when it ends before
    // its loop (GetExitCode says with what): the memory glue refused the
    // task (0), or the resource library, the application or a registration
    // the program needs is missing (1; the reason is told on stderr and in a
    // box, as the error reporter cannot be used without its resources).
    bool Start();
    // The message loop, until the program ends; answers the exit code: 0,
    // or 1 when a failure the loop could not report ended it (the reason is
    // told on stderr).
    int Run();

    int GetExitCode() const { return mExitCode; }
    // The application while the program stands, else null.
    cVantorApp* GetApplication() const { return mApplication.get(); }

private:
    std::vector<std::string> mArguments;
    int mExitCode = 0;
    bool mModulesStarted = false;
    bool mTaskRegistered = false;
    cObject mStartup; // brackets the whole main body
    std::unique_ptr<cResourceModule> mResources;
    std::unique_ptr<cVantorApp> mApplication;
};
