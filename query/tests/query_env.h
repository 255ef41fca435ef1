#pragma once
// What the dialog tests of search and sort share: the real resource library
// as the program's resource module and the error reporter's, and the
// program's application on it with the registrations the program's start-up
// makes, so that dialogs are built from their templates with the program's
// own controls.

#include "query/sort_task_manager.h"

#include "platform/win/windows.h"

#include <memory>
#include <string>
#include <vector>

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

// The lines of list `id` of the dialog, as the list names them.
std::vector<std::string> ListLines(HWND dialog, int id);
// Clicks row `row` of list `id`: the list tells the dialog of the new
// selection (or, with LBN_DBLCLK, of a double click) once, with no stop on
// the rows between.
void ChooseRow(HWND dialog, int id, int row, UINT code = LBN_SELCHANGE);

// The operation that opens a sort dialog: it answers its own sort and the
// database's (borrowed; null: none).
class SortOwner : public cObject, public cSortSpecOwner {
public:
    cDbSortSpec* GetOwnerSortSpec() override { return owner; }
    cDbSortSpec* GetDatabaseSortSpec() override { return database; }
    cDbSortSpec* owner = nullptr;
    cDbSortSpec* database = nullptr;
};

} // namespace querytest
