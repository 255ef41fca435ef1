// The aliases of file names that code page 1252 cannot hold: one table for
// the process, in both directions, filled as names come in.
#include "platform/win/file_names.h"

#include "platform/win/codepage.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr char kMarker = '\x81';

struct AliasTable {
    std::mutex mutex;
    std::unordered_map<std::string, std::string> byReal;  // real bytes -> alias
    std::unordered_map<std::string, std::string> byAlias; // alias -> real bytes
    // The real texts, longest first, for finding them inside a text.
    std::vector<std::string> realsByLength;
    unsigned long count = 0;
};

AliasTable& Table() {
    static AliasTable* table = new AliasTable;
    return *table;
}

// Whether the file system's text is the same name in 1252: valid UTF-8,
// every character with a byte there, and no U+0081 (whose byte marks
// aliases).
bool Plain(std::string_view text) {
    const std::string narrow = win::Utf8ToCp1252(text);
    return narrow.find(kMarker) == std::string::npos && win::Cp1252ToUtf8(narrow) == text;
}

// The readable part of an alias: the characters 1252 holds, "_" for the
// others and for ".", which must not look like the start of an extension.
std::string Hint(std::string_view real) {
    std::string hint;
    std::size_t i = 0;
    while (i < real.size()) {
        const char32_t c = win::NextUtf8Character(real, i);
        if (c == win::kNoCharacter || c == '.' || c == 0x81) {
            hint += '_';
            continue;
        }
        const char b = win::Utf16CharToCp1252(c);
        hint += (b == '?' && c != '?') ? '_' : b;
    }
    return hint;
}

// The alias of a real text, made when it has none yet. Caller holds the lock.
const std::string& AliasOf(AliasTable& table, const std::string& real) {
    auto found = table.byReal.find(real);
    if (found != table.byReal.end())
        return found->second;
    const std::string alias =
        std::string(1, kMarker) + Hint(real) + "~" + std::to_string(++table.count) + kMarker;
    table.byAlias.emplace(alias, real);
    table.realsByLength.insert(std::upper_bound(table.realsByLength.begin(),
                                                table.realsByLength.end(), real,
                                                [](const std::string& a, const std::string& b) {
                                                    return a.size() > b.size();
                                                }),
                               real);
    return table.byReal.emplace(real, alias).first->second;
}

// One component of a path of the file system, in 1252.
std::string SystemComponent(AliasTable& table, std::string_view component) {
    if (Plain(component))
        return win::Utf8ToCp1252(component);
    // The extension stays visible when 1252 holds it, so that the system can
    // test it and put another one in its place.
    const std::size_t dot = component.rfind('.');
    if (dot != std::string_view::npos && dot > 0 && dot + 1 < component.size() &&
        Plain(component.substr(dot)))
        return AliasOf(table, std::string(component.substr(0, dot))) +
               win::Utf8ToCp1252(component.substr(dot));
    return AliasOf(table, std::string(component));
}

// Walks a system text: plain stretches go to `plain`, each known alias to
// `alias` with its real bytes; an unknown one to `unknown` (which answers
// whether to go on) as the marker alone.
template <class Plain, class Alias, class Unknown>
bool WalkText(std::string_view text, Plain&& plain, Alias&& alias, Unknown&& unknown) {
    AliasTable& table = Table();
    std::size_t start = 0;
    std::size_t at = text.find(kMarker);
    while (at != std::string_view::npos) {
        const std::size_t close = text.find(kMarker, at + 1);
        bool known = false;
        if (close != std::string_view::npos) {
            std::lock_guard lock(table.mutex);
            auto found = table.byAlias.find(std::string(text.substr(at, close - at + 1)));
            if (found != table.byAlias.end()) {
                plain(text.substr(start, at - start));
                alias(found->second);
                start = close + 1;
                known = true;
            }
        }
        if (!known) {
            plain(text.substr(start, at - start));
            if (!unknown())
                return false;
            start = at + 1;
        }
        at = text.find(kMarker, start);
    }
    plain(text.substr(start));
    return true;
}

// Real bytes as UTF-8 for the eye: stray bytes become U+FFFD.
std::string ReadableUtf8(std::string_view real) {
    std::string out;
    std::size_t i = 0;
    while (i < real.size()) {
        const std::size_t from = i;
        if (win::NextUtf8Character(real, i) != win::kNoCharacter)
            out.append(real.substr(from, i - from));
        else
            out += "\xEF\xBF\xBD";
    }
    return out;
}

} // namespace

namespace win {

std::string SystemFileName(std::string_view fileSystemPath) {
    if (Plain(fileSystemPath))
        return Utf8ToCp1252(fileSystemPath);
    AliasTable& table = Table();
    std::lock_guard lock(table.mutex);
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = fileSystemPath.find('/', start);
        const std::string_view component = fileSystemPath.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        out += SystemComponent(table, component);
        if (slash == std::string_view::npos)
            return out;
        out += '/';
        start = slash + 1;
    }
}

bool FileSystemName(std::string_view systemName, std::string& path) {
    path.clear();
    std::string out;
    const bool ok = WalkText(
        systemName, [&](std::string_view plain) { out += Cp1252ToUtf8(plain); },
        [&](const std::string& real) { out += real; }, [] { return false; });
    if (ok)
        path = std::move(out);
    return ok;
}

std::string FileSystemName(std::string_view systemName) {
    std::string path;
    FileSystemName(systemName, path);
    return path;
}

std::string RealNamesUtf8(std::string_view text) {
    std::string out;
    WalkText(
        text, [&](std::string_view plain) { out += Cp1252ToUtf8(plain); },
        [&](const std::string& real) { out += ReadableUtf8(real); },
        [&] {
            out += Cp1252ToUtf8(std::string_view(&kMarker, 1));
            return true;
        });
    return out;
}

std::u16string RealNamesUtf16(std::string_view text) {
    if (text.find(kMarker) == std::string_view::npos)
        return Cp1252ToUtf16(text);
    std::u16string out;
    WalkText(
        text, [&](std::string_view plain) { out += Cp1252ToUtf16(plain); },
        [&](const std::string& real) {
            std::size_t i = 0;
            while (i < real.size()) {
                const char32_t c = NextUtf8Character(real, i);
                AppendUtf16(out, c == kNoCharacter ? 0xFFFD : c);
            }
        },
        [&] {
            out += Cp1252CharToUtf16(static_cast<unsigned char>(kMarker));
            return true;
        });
    return out;
}

std::string SystemTextFromUtf8(std::string_view text) {
    AliasTable& table = Table();
    std::vector<std::pair<std::string, std::string>> known;
    {
        std::lock_guard lock(table.mutex);
        for (const std::string& real : table.realsByLength)
            if (text.find(real) != std::string_view::npos)
                known.emplace_back(real, table.byReal.at(real));
    }
    if (known.empty())
        return Utf8ToCp1252(text);
    std::string out;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto match = std::find_if(known.begin(), known.end(), [&](const auto& entry) {
            return text.compare(i, entry.first.size(), entry.first) == 0;
        });
        if (match == known.end()) {
            NextUtf8Character(text, i);
            continue;
        }
        out += Utf8ToCp1252(text.substr(start, i - start));
        out += match->second;
        i += match->first.size();
        start = i;
    }
    out += Utf8ToCp1252(text.substr(start));
    return out;
}

bool HoldsAlias(std::string_view systemName) {
    return systemName.find(kMarker) != std::string_view::npos;
}

} // namespace win
