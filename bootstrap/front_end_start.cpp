#include "bootstrap/front_end_start.h"

#include "platform/win/kernel.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>

extern char** environ;

FrontEndStart StartFrontEnd(const std::vector<std::string>& arguments) {
    FrontEndStart result;
    // The module naming rule finds "ZVWin.exe" as the lower-case "zvwin" in
    // the program's own directory, and nowhere else.
    result.program = win::ResolveModulePath("ZVWin.exe");
    if (result.program.empty()) {
        result.error = "the front end's file name cannot be formed";
        return result;
    }

    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(result.program.data());
    // posix_spawn does not write through its argument pointers; the cast
    // only meets its old C signature.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t child = 0;
    // A failed exec is reported here as an error number (not as a child that
    // ends at once), so "started" means the program really runs.
    const int failure =
        posix_spawn(&child, result.program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (failure != 0) {
        result.error = std::strerror(failure);
        return result;
    }
    result.started = true;
    return result;
}
