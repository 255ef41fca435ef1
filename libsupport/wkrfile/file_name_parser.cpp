// Splitting file names into their parts, and telling directories.
#include "libsupport/wkrfile/wkrfile.h"

#include "libsupport/virmem/virmem.h"
#include "platform/gkr/char_class.h"
#include "platform/gkr/counted_text.h"
#include "platform/gkr/separator_scan.h"
#include "platform/win/file_names.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace {

// Separator kinds. The doubled backslash stands before the single one, so the
// scan takes "\\" as one separator.
constexpr WORD kColon = 1;
constexpr WORD kDoubleBackslash = 2;
constexpr WORD kBackslash = 3;
constexpr WORD kDot = 4;
constexpr WORD kSlash = 5;

constexpr gkr::Separator kSeparators[] = {
    {kColon, ":", 1}, {kDoubleBackslash, "\\\\", 2}, {kBackslash, "\\", 1}, {kDot, ".", 1},
    {kSlash, "/", 1},
};
constexpr std::size_t kSeparatorCount = std::size(kSeparators);

// Where the parts of a name begin and end, as offsets into the text.
struct PartEnds {
    std::size_t driveEnd = 0;
    std::size_t directoryEnd = 0;
    std::size_t extensionStart = 0;
};

// The most characters of a DOS name with its dot, before the extension.
constexpr std::size_t kDosNameWithDot = 9;

std::size_t After(std::string_view text, const gkr::SeparatorHit& hit) {
    const char* const end = text.data() + text.size();
    const char* pos = text.data() + hit.position;
    for (std::size_t i = 0; i < hit.length; ++i)
        pos = gkr::CharNext(pos, end);
    return static_cast<std::size_t>(pos - text.data());
}

WORD ParseDosForm(std::string_view text, std::span<const gkr::SeparatorHit> hits, PartEnds& ends) {
    int backslashes = 0;
    bool unc = false;
    bool driveFlag = false;
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const gkr::SeparatorHit& hit = hits[i];
        const std::size_t after = After(text, hit);
        switch (hit.kind) {
        case kColon:
            if (backslashes >= 2 || unc || driveFlag)
                return OST_BAD_NAME;
            if (backslashes == 1) {
                driveFlag = true;
                backslashes = 0;
            }
            ends.driveEnd = ends.directoryEnd = after;
            break;
        case kDoubleBackslash:
            // Only a network name starts with one.
            if (hit.position != 0)
                return OST_BAD_NAME;
            unc = true;
            break;
        case kBackslash:
            if (unc && ends.driveEnd == 0) {
                ends.driveEnd = ends.directoryEnd = after; // the end of the server part
            } else {
                ends.directoryEnd = after;
                ++backslashes;
            }
            break;
        case kDot:
            if (i + 1 == hits.size()) {
                ends.extensionStart = after;
                if (ends.extensionStart - ends.directoryEnd > kDosNameWithDot)
                    return OST_NAME_TOO_LONG;
            }
            break;
        default:
            break;
        }
    }
    return OST_OK;
}

// A path of this platform: only "/" and the dot separate, and names may be
// of any length.
void ParsePlatformForm(std::string_view text, std::span<const gkr::SeparatorHit> hits,
                       PartEnds& ends) {
    std::vector<gkr::SeparatorHit> kept;
    for (const auto& hit : hits)
        if (hit.kind == kSlash || hit.kind == kDot)
            kept.push_back(hit);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const std::size_t after = After(text, kept[i]);
        if (kept[i].kind == kSlash)
            ends.directoryEnd = after;
        else if (i + 1 == kept.size())
            ends.extensionStart = after;
    }
}

// Copies one part when its buffer can take it. Answers false when a buffer
// was given that is too small: its length word then reads 0.
bool CopyPart(std::string_view text, std::size_t begin, std::size_t end, char* buffer,
              WORD* length) {
    if (buffer == nullptr || length == nullptr)
        return true;
    const std::size_t size = end > begin ? end - begin : 0;
    if (*length < size) {
        *length = 0;
        return false;
    }
    gkr::MemCopy(buffer, text.data() + begin, size);
    *length = static_cast<WORD>(size);
    return true;
}

} // namespace

WKRFILE_API WORD OSTISPATH(const char* text, WORD length) {
    if (text == nullptr || std::memchr(text, 0, length) != nullptr)
        return 0; // a zero inside would name another, shorter path
    char* copy = static_cast<char*>(VYALLOCPTR(DWORD(length) + 1));
    if (copy == nullptr)
        return 0;
    gkr::StrCopyN(copy, text, length);
    bool directory = false;
    try {
        std::error_code ec;
        directory = std::filesystem::is_directory(win::FileSystemName(copy), ec) && !ec;
    } catch (...) {
        directory = false;
    }
    VYFREEPTR(copy);
    return directory ? 1 : 0;
}

WKRFILE_API WORD OSTPARSEFILENAME(const char* text, WORD length, char* drive, WORD* driveLength,
                                  char* directory, WORD* directoryLength, char* fileName,
                                  WORD* fileNameLength, char* name, WORD* nameLength,
                                  char* extension, WORD* extensionLength, SHORT* driveNumber,
                                  LONG* value) {
    if (text == nullptr && length != 0)
        return OST_INVALID_REQUEST;
    const std::string_view whole(text == nullptr ? "" : text, length);

    auto* table = static_cast<gkr::Separator*>(VYALLOCPTR(sizeof kSeparators));
    if (table == nullptr)
        return OST_PARSE_NO_MEMORY;
    std::copy(std::begin(kSeparators), std::end(kSeparators), table);
    std::vector<gkr::SeparatorHit> hits;
    const int status =
        gkr::ScanSeparators(whole, std::span<const gkr::Separator>(table, kSeparatorCount), hits);
    VYFREEPTR(table);
    if (status == gkr::kScanNoMemory)
        return OST_PARSE_NO_MEMORY;
    if (status != gkr::kScanFound && status != gkr::kScanNone)
        return OST_FAILED;

    PartEnds ends;
    ends.extensionStart = whole.size();
    const bool platformForm = whole.find('/') != std::string_view::npos;
    if (platformForm) {
        ParsePlatformForm(whole, hits, ends);
    } else if (const WORD code = ParseDosForm(whole, hits, ends); code != OST_OK) {
        return code;
    }
    if (OSTISPATH(text, length) == 1) {
        // All of it is a directory: no file name, name or extension.
        ends.directoryEnd = ends.extensionStart = whole.size();
    }

    bool fit = CopyPart(whole, 0, ends.driveEnd, drive, driveLength);
    fit &= CopyPart(whole, ends.driveEnd, ends.directoryEnd, directory, directoryLength);
    fit &= CopyPart(whole, ends.directoryEnd, whole.size(), fileName, fileNameLength);
    fit &= CopyPart(whole, ends.directoryEnd, ends.extensionStart, name, nameLength);
    fit &= CopyPart(whole, ends.extensionStart, whole.size(), extension, extensionLength);

    if (driveNumber != nullptr) {
        if (ends.driveEnd == 0)
            *driveNumber = 0;
        else if (ends.driveEnd < 3)
            *driveNumber =
                static_cast<SHORT>(gkr::CharUpper(static_cast<unsigned char>(whole[0])) - 64);
        else
            *driveNumber = -1;
    }
    if (value != nullptr)
        *value = -1;
    return fit ? OST_OK : OST_INVALID_REQUEST;
}
