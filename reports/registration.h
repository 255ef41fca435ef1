#pragma once
// The reports' registration with the front end's registry, which the
// program makes at start-up after the layout model's: the makers of the
// report tasks (kinds 22 and 23) for the task factory.

class cFrontEndRegistry;

void RegisterReports(cFrontEndRegistry& registry);
