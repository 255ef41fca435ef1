#pragma once
// Starting the front end: the program "ZVWin.exe" of the bootstrap's own
// directory, handed the bootstrap's arguments as they came.

#include <string>
#include <vector>

// What became of a start.
struct FrontEndStart {
    bool started = false;
    std::string program; // the file that was started (or could not be)
    std::string error;   // why it could not be started; empty when it was
};

// Starts the front end beside the running program with `arguments` as its
// argument vector, each one unchanged (blanks, quotes and all): no shell
// reads them and no search path is walked. Does not wait for it to end.
// Answers whether the program was started (found and executed), with the
// reason when it was not.
FrontEndStart StartFrontEnd(const std::vector<std::string>& arguments);
