#pragma once
// The printer of a layout's objects, one line an object in drawing order
// (a group's members after it, indented): its number, class and class ID,
// type code, frame, flags and, where it has them, its text, the field it
// stands for and the field object its label belongs to. The developer tools
// print stored layouts with it.

#include <string>
#include <string_view>

class cGraphicList;

// The lines of the layout's objects.
std::string DumpLayout(const cGraphicList& layout);
// Reads the stored layout in `bytes` and prints it into `out`: answers
// true, or false with the reader's reason in `error` for damaged bytes.
bool DumpStoredLayout(std::string_view bytes, std::string& out, std::string& error);
