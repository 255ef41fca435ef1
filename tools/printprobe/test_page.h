#pragma once
// printprobe's test page: texts, rules and boxes at known places, the same
// places in every mapping mode. Places are in inches from the top-left
// corner of the printer's printable area; the tests look for each mark
// there in what was printed.

#include "platform/win/windows.h"

#include <array>

namespace printprobe {

enum class MarkKind {
    Text,  // a text whose cell's top-left corner is (left, top)
    Rule,  // a line from (left, top) to (right, bottom), kRuleWidth wide
    Box,   // a rectangle filled black
    Frame, // a rectangle's outline, kRuleWidth wide, its inside left white
};

struct Mark {
    MarkKind kind;
    const char* text; // Text only
    double left, top, right, bottom;
};

// The rules' and frames' pen, and the texts' height, in inches.
inline constexpr double kRuleWidth = 0.04;
inline constexpr double kTextHeight = 0.25;

// The marks but the mode's own name, which stands as a text at
// (kNameLeft, kNameTop).
inline constexpr std::array<Mark, 7> kMarks{{
    {MarkKind::Text, "Corner", 0.5, 0.5, 0, 0},
    {MarkKind::Rule, nullptr, 1.0, 2.0, 6.0, 2.0},
    {MarkKind::Rule, nullptr, 7.0, 1.0, 7.0, 6.0},
    {MarkKind::Box, nullptr, 1.0, 3.0, 3.0, 4.0},
    {MarkKind::Frame, nullptr, 4.0, 3.0, 6.0, 5.0},
    {MarkKind::Text, "Inside", 4.5, 3.5, 0, 0},
    {MarkKind::Text, "Bottom", 0.5, 8.5, 0, 0},
}};
inline constexpr double kNameLeft = 1.0;
inline constexpr double kNameTop = 1.0;

// The mapping modes by the names printprobe takes, in the order it prints
// them.
struct ModeName {
    const char* name;
    int mode;
};
inline constexpr std::array<ModeName, 8> kModes{{
    {"text", MM_TEXT},
    {"lometric", MM_LOMETRIC},
    {"himetric", MM_HIMETRIC},
    {"loenglish", MM_LOENGLISH},
    {"hienglish", MM_HIENGLISH},
    {"twips", MM_TWIPS},
    {"isotropic", MM_ISOTROPIC},
    {"anisotropic", MM_ANISOTROPIC},
}};

} // namespace printprobe
