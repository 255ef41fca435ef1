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

class cDatabaseDoc;
class cStructureModeDoc;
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

// The database `file` open in the program's application, its document the
// active one, logged in as `user` with `password` (the preferences'
// default login) when a user is given.
class OpenDatabase {
public:
    OpenDatabase(ProgramApp& app, const std::string& file, const std::string& user = "",
                 const std::string& password = "");
    ~OpenDatabase();
    cDatabaseDoc& doc() { return *mDoc; }
    // Enters structure mode; its document, or null when it was refused.
    cStructureModeDoc* EnterStructureMode();
    cStructureModeDoc* mode() const;

private:
    ProgramApp& mApp;
    std::unique_ptr<cDatabaseDoc> mDoc;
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

// Chooses `item` of the menu `title` of the program's menu bar with the
// mouse, as a user does; false (and nothing chosen) when the menu has no
// such item or it is greyed.
bool ChooseMenu(cVantorApp& app, const std::string& title, const std::string& item);
// Whether `item` of the menu `title` is shown enabled.
bool MenuItemEnabled(cVantorApp& app, const std::string& title, const std::string& item);

// ---- a dialog worked as a user works it: mouse clicks and keys
// Clicks control `id` of the dialog near its left end, halfway down (on
// the box of a check box, the circle of a radio button, inside a button).
void ClickItem(HWND dialog, int id);
// Clicks into the edit `id`, selects its text (Home, Shift+End) and types
// `text` over it (an empty text deletes it).
void TypeInto(HWND dialog, int id, const std::string& text);
// Clicks entry `index` of the list box `id`, scrolled into view first.
void ClickListEntry(HWND dialog, int id, int index);
// The selected entry of the list box `id`, -1 for none.
int ListSelection(HWND dialog, int id);
// The entries of the list box `id`.
std::vector<std::string> ListEntries(HWND dialog, int id);

} // namespace structtest
