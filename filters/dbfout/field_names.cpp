/*
 * Turns field labels into names that differ from one another even when case is ignored. Each label
 * is first rewritten character by character, then replaced if nothing is left of it, cut to the
 * length limit, and compared with the names already given out. Answers keep the order of the
 * labels, so a writer can match them by index.
 */
#include "filters/dbfout/field_names.h"

namespace dbfout {

namespace {

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string NameOf(const std::string& label, NameStyle style) {
    std::string name;
    for (const char c : label) {
        if (IsLetter(c) || IsDigit(c))
            name += style == NameStyle::Capitals ? Upper(std::string(1, c)) : std::string(1, c);
        else if (c == ' ' && style == NameStyle::Dbase2)
            name += ':';
        else
            name += '_';
    }
    std::size_t first = 0;
    while (first < name.size() && !IsLetter(name[first]) && !IsDigit(name[first]))
        ++first;
    name.erase(0, first);
    // The "F" goes in before the caller cuts the name, so it counts towards the limit. In capitals
    // "2nd Qtr" becomes "F2ND_QTR".
    if (!name.empty() && IsDigit(name[0]))
        name.insert(name.begin(), 'F');
    return name;
}

} // namespace

std::vector<std::string> MakeFieldNames(const std::vector<std::string>& labels, NameStyle style,
                                        std::size_t longest) {
    std::vector<std::string> names;
    std::vector<std::string> taken; // in capitals, for the comparison
    for (std::size_t i = 0; i < labels.size(); ++i) {
        std::string name = NameOf(labels[i], style);
        if (name.empty())
            name = "NONAME" + std::to_string(i);
        if (name.size() > longest)
            name.resize(longest);
        auto used = [&](const std::string& n) {
            for (const std::string& t : taken)
                if (t == Upper(n))
                    return true;
            return false;
        };
        const std::string base = name;
        // The base is shortened to make room for the suffix, so a numbered name still keeps to the
        // limit. Each candidate is checked again: labels "A", "A_2", "A" give A, A_2, A_3.
        for (unsigned number = 2; used(name); ++number) {
            const std::string suffix = "_" + std::to_string(number);
            name = base.substr(0, longest > suffix.size() ? longest - suffix.size() : 0) + suffix;
        }
        taken.push_back(Upper(name));
        names.push_back(name);
    }
    return names;
}

} // namespace dbfout
