#pragma once
// What the document tests share: the real resource library as the program's
// resource module and the error reporter's texts, the application as the
// program builds it, and a recorder of the boxes the code under test shows.

#include "platform/testkit/modal_driver.h"
#include "platform/win/windows.h"

#include <memory>
#include <string>
#include <vector>

class cFrontEndRegistry;
class cToolDirector;
class cResourceModule;
class cVantorApp;

namespace doctest {

// Makes the resource library (loaded once) the program's module and the
// error reporter's again.
void UseResources();
// The resource library, loaded once.
cResourceModule& Resources();

// The program's application on the real resource library, with the
// registrations the program's start-up makes for the shell and the engine;
// `initialise` runs its initialisation too (preferences, menus, the main
// window with its status bar). The database documents find it as the
// program's application.
class ProgramApp {
public:
    explicit ProgramApp(bool initialise = true);
    ~ProgramApp();
    ProgramApp(const ProgramApp&) = delete;
    ProgramApp& operator=(const ProgramApp&) = delete;

    cVantorApp& app() { return *mApp; }
    cVantorApp* operator->() { return mApp.get(); }
    cFrontEndRegistry& registry();

private:
    std::unique_ptr<cVantorApp> mApp;
};

// Puts the program's registrations for the shell and the engine into
// `registry`, as the program's start-up does.
void RegisterAsTheProgramDoes(cFrontEndRegistry& registry);

struct Box {
    std::string text;
    std::string caption;
    unsigned style = 0;
};

// The command id of the tool bar's mode button that is down, 0 for none.
unsigned short ModeButtonDown(const cToolDirector& tools);

// The lines of a list box, as the list names them.
std::vector<std::string> ListBoxLines(HWND list);

// This machine's name, as the engine names the hosts of a database's users.
std::string HostName();

// The titles of the window's menu bar, one blank between each two.
std::string MenuBarTitles(HWND window);

// Records every message box and answers it with `answer` (IDOK, IDYES...).
class BoxRecorder {
public:
    explicit BoxRecorder(int answer = 1);
    std::vector<Box> boxes;
    int answer;

private:
    testkit::ModalDriver mDriver;
};

} // namespace doctest
