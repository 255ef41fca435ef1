#pragma once
// Printing's registration with the front end's registry, which the program
// makes at start-up after the search and sort's: the print hooks of the
// documents (their print information, the print job of a print command, the
// printer description of a print information). Its persistable classes are
// filed by its module start-up routine (PrintInfoStartup, print_info.h).

class cFrontEndRegistry;

void RegisterPrint(cFrontEndRegistry& registry);
