// filterprobe: see probe.h.

#include "tools/filterprobe/probe.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    try {
        // Skipping argv[0] makes args[0] the command.
        std::vector<std::string> args(argv + 1, argv + argc);
        return filterprobe::Run(args, std::cin, std::cout, std::cerr);
    } catch (const std::exception& e) {
        // An exception that escapes Run ends with 2, like a usage error.
        std::cerr << "filterprobe: " << e.what() << "\n";
        return 2;
    }
}
