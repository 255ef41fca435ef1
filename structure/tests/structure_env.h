#pragma once
// What the structure editor's tests share: the program's application on
// the real resource library with every registration the program makes, a
// temporary directory, and dbprobe run on a database.

#include "platform/testkit/modal_driver.h"
#include "platform/testkit/temp_dir.h"
#include "platform/win/windows.h"

#include <memory>
#include <string>
#include <vector>

class cVantorApp;

namespace structtest {

class ProgramApp {
public:
    ProgramApp();
    ~ProgramApp();
    cVantorApp& app() { return *mApp; }

private:
    std::unique_ptr<cVantorApp> mApp;
};

struct ProbeResult {
    int code = -1;
    std::string out;
    std::string err;
};
// Runs dbprobe with the arguments; standard input is `input`.
ProbeResult Probe(const std::vector<std::string>& arguments, const std::string& input = "");

// The lines of a page's field list (list 201 of the dialog), as shown.
std::vector<std::string> ListLines(HWND dialog);
// Selects the line of a page's field list that starts with `name` and ":",
// as a click on it does.
void SelectLine(testkit::Modal& modal, const std::string& name);

// The text of a string of a message group of the resource library.
std::string GroupText(long group, long index);

} // namespace structtest
