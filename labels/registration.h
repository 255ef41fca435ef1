#pragma once
// The labels' registration with the front end's registry, which the program
// makes at start-up after the reports': the maker of the label task (kind
// 21) for the task factory.

class cFrontEndRegistry;

void RegisterLabels(cFrontEndRegistry& registry);
