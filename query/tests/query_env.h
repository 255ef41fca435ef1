#pragma once
// What the dialog tests of search and sort share: the real resource library
// as the program's resource module and the error reporter's, and the
// program's application on it with the registrations the program's start-up
// makes, so that dialogs are built from their templates with the program's
// own controls.

#include <memory>

class cResourceModule;
class cVantorApp;

namespace querytest {

// The resource library, loaded once.
cResourceModule& Resources();

class ProgramApp {
public:
    ProgramApp();
    ~ProgramApp();
    ProgramApp(const ProgramApp&) = delete;
    ProgramApp& operator=(const ProgramApp&) = delete;

    cVantorApp& app() { return *mApp; }

private:
    std::unique_ptr<cVantorApp> mApp;
};

} // namespace querytest
