#pragma once
// The tables of module start-up and module exit routines: each module with
// static set-up work (registering its persistable and exception classes,
// building its constant texts) has a start-up routine, and each module with
// static objects to destroy an exit routine. The start-ups run from the
// last entry of their table to the first, before the program's main body;
// the exits from the first entry to the last, after it. A null entry is
// skipped.

#include <span>

using ModuleRoutine = void (*)();

void RunModuleStartups(std::span<const ModuleRoutine> table);
void RunModuleExits(std::span<const ModuleRoutine> table);

// The program's own tables.
std::span<const ModuleRoutine> ProgramStartupTable();
std::span<const ModuleRoutine> ProgramExitTable();
