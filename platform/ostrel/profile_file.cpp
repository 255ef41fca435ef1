/*
 * Reads and changes profile keys through the Windows profile calls; Read and Write choose between
 * win.ini and the named file by whether mFile is empty. Reads go through ReadWhole, which repeats
 * the call with a larger buffer until the answer fits. A missing key and an empty value read
 * alike, so HasKey settles the question from the section's list of key names. A failed write
 * becomes a cFileException.
 */
#include "platform/ostrel/profile_file.h"

#include "platform/ostrel/file_exception.h"

#include "platform/win/kernel.h"

#include <string_view>
#include <vector>

OSTREL_DEFINE_CLASS(cProfileFile, cObject)

namespace {

// The file support's "access denied" code, for a profile that cannot be written.
constexpr WORD kProfileWriteFailed = 2;

// Reads a value or a double-zero list whole: Windows answers size − 1 (a
// text) or size − 2 (a list) when the buffer was too small, so the buffer
// grows until the answer shows that everything fit.
template <class ReadFn> std::string ReadWhole(ReadFn read, bool list) {
    // A 300-byte text answers 255 for the first 256 bytes of room, which equals size − 1, so it is
    // read again with 1024 bytes and then answers 300.
    std::vector<char> buffer(256);
    while (true) {
        const int size = static_cast<int>(buffer.size());
        const int got = read(buffer.data(), size);
        const int full = list ? size - 2 : size - 1;
        // A text of exactly 255 bytes looks cut as well and costs one more read. The size test
        // ends the loop at 2^26 bytes even if the answer still looks cut.
        if (got < full || buffer.size() >= (1u << 26))
            return std::string(buffer.data(), static_cast<std::size_t>(got > 0 ? got : 0));
        buffer.resize(buffer.size() * 4);
    }
}

} // namespace

cProfileFile::cProfileFile(const cString& fileName) : mFile(fileName) {}

cProfileFile::~cProfileFile() = default;

void cProfileFile::SetFile(const cString& fileName) {
    mFile = fileName;
}

int cProfileFile::Read(LPCSTR section, LPCSTR key, char* buffer, int size) const {
    if (IsWindowsProfile())
        return ::GetProfileString(section, key, "", buffer, size);
    return ::GetPrivateProfileString(section, key, "", buffer, size, mFile.Buffer());
}

bool cProfileFile::HasKey(const cString& section, const cString& key) const {
    for (const cString& name : GetKeyNames(section)) {
        if (name.CompareText(key, 0) == 0)
            return true;
    }
    return false;
}

bool cProfileFile::GetString(const cString& section, const cString& key, cString& value) const {
    const std::string text = ReadWhole(
        [&](char* buffer, int size) { return Read(section.Buffer(), key.Buffer(), buffer, size); },
        false);
    // An empty answer is either an empty value or no key at all.
    if (text.empty() && !HasKey(section, key))
        return false;
    value.Assign(text);
    return true;
}

LONG cProfileFile::GetLong(const cString& section, const cString& key, LONG defaultValue) const {
    cString text;
    // Only a missing key gives the default; a key with an empty value goes on to the conversion.
    if (!GetString(section, key, text))
        return defaultValue;
    return text.GetLong();
}

std::vector<cString> cProfileFile::GetKeyNames(const cString& section) const {
    // A null key asks the profile call for the section's key names, each ended by a zero byte,
    // instead of a value.
    const std::string list = ReadWhole(
        [&](char* buffer, int size) { return Read(section.Buffer(), nullptr, buffer, size); },
        true);
    std::vector<cString> names;
    std::string_view rest = list;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\0');
        const std::string_view name = rest.substr(0, end);
        if (!name.empty())
            names.emplace_back(name);
        if (end == std::string_view::npos)
            break;
        // At npos the loop has already ended; npos + 1 would wrap to 0, remove nothing and repeat
        // the same name for ever.
        rest.remove_prefix(end + 1);
    }
    return names;
}

// A null value makes the profile calls remove the key, which DeleteKey relies on. Section and key
// go into the failure text and must not be null.
void cProfileFile::Write(LPCSTR section, LPCSTR key, LPCSTR value, const char* what) {
    const BOOL ok = IsWindowsProfile()
                        ? ::WriteProfileString(section, key, value)
                        : ::WritePrivateProfileString(section, key, value, mFile.Buffer());
    if (!ok) {
        const std::string file = IsWindowsProfile() ? std::string("win.ini") : mFile.Str();
        throw cFileException(kProfileWriteFailed, file,
                             std::string(what) + " [" + section + "] " + key + " in " + file +
                                 " failed");
    }
}

void cProfileFile::WriteString(const cString& section, const cString& key, const cString& value) {
    // A zero byte would end the text early and store less than asked.
    if (value.View().find('\0') != std::string_view::npos)
        throw cFileException(kProfileWriteFailed, mFile.Str(),
                             "a value with a zero byte cannot be stored in a profile");
    Write(section.Buffer(), key.Buffer(), value.Buffer(), "writing");
}

void cProfileFile::WriteLong(const cString& section, const cString& key, LONG value) {
    cString text;
    text.SetLong(value);
    WriteString(section, key, text);
}

void cProfileFile::DeleteKey(const cString& section, const cString& key) {
    if (!HasKey(section, key))
        return;
    Write(section.Buffer(), key.Buffer(), nullptr, "removing");
}
