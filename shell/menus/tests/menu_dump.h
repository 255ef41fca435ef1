#pragma once
// Helpers of the menu tests: definition bytes from a list of entries, and a
// menu written out as text (one line an item, drop-down items indented, "-"
// for a separator, a tab shown as "\t"), so a whole menu bar is compared at
// once.

#include "platform/win/windows.h"

#include <cstdint>
#include <string>
#include <vector>

namespace menutest {

struct Record {
    std::int16_t level;
    WORD group;
    WORD command;
    WORD modifiers;
    WORD key;
    std::string text;
};

inline void PutWord(std::string& out, WORD value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

// The records, then the 0 level that ends a definition (unless `terminate`
// is false).
inline std::string Definition(const std::vector<Record>& records, bool terminate = true) {
    std::string out;
    for (const Record& r : records) {
        PutWord(out, static_cast<WORD>(r.level));
        PutWord(out, r.group);
        PutWord(out, r.command);
        PutWord(out, r.modifiers);
        PutWord(out, r.key);
        out.push_back(static_cast<char>(r.text.size()));
        out += r.text;
    }
    if (terminate)
        PutWord(out, 0);
    return out;
}

// `states`: each item's greyed and checked marks follow it.
inline void DumpInto(HMENU menu, int depth, std::string& out, bool states = true) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        out.append(static_cast<std::size_t>(depth) * 2, ' ');
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        // A drop-down menu's state holds its item count in the high byte.
        if (!GetSubMenu(menu, i) && (state & MF_SEPARATOR)) {
            out += "-\n";
            continue;
        }
        char text[300] = "";
        GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        std::string shown;
        for (const char* p = text; *p; ++p)
            shown += *p == '\t' ? std::string("\\t") : std::string(1, *p);
        if (HMENU sub = GetSubMenu(menu, i)) {
            out += shown + " >\n";
            DumpInto(sub, depth + 1, out, states);
        } else {
            char id[16];
            std::snprintf(id, sizeof id, " [%04X]", GetMenuItemID(menu, i));
            out += shown + id;
            if (states)
                out += std::string(state & MF_GRAYED ? " grey" : "") +
                       (state & MF_CHECKED ? " checked" : "");
            out += "\n";
        }
    }
}

inline std::string Dump(HMENU menu) {
    std::string out;
    DumpInto(menu, 0, out);
    return out;
}

// The menu's items alone, without their states.
inline std::string Layout(HMENU menu) {
    std::string out;
    DumpInto(menu, 0, out, false);
    return out;
}

} // namespace menutest
