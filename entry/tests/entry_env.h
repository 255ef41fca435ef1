#pragma once
// What record entry's dialog tests share: the program's application on the
// real resource library, with the registrations the program makes.

#include <memory>

class cVantorApp;

namespace entrytest {

// The program's units of length, in inches, as the application starts them.
void InitLayoutUnits();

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

} // namespace entrytest
