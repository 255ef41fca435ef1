// Profile strings: INI files in the configuration directory, read on every
// call and written whole through a temporary file and a rename, so that a
// reader never sees a half-written file.
//
// The files are UTF-8, the calls' texts code page 1252: names and values are
// converted at this edge. A file that is no valid UTF-8 was written in 1252
// before and is read so; the next write stores it whole in UTF-8. A value
// that is an absolute path ("/...") is read as a file name, so that a name
// 1252 cannot hold comes back as its alias (file_names.h); an alias written
// is stored as its real name, and a value from the file that names a file
// opens it again in the next run.
//
// WIN.INI's [devices] section is the printers' list: it is answered from the
// source the window half gives (SetDeviceSectionSource), never from the file,
// and writing it is refused.
#include "platform/win/codepage.h"
#include "platform/win/file_names.h"
#include "platform/win/kernel.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::mutex gProfileMutex;

// The printers of [devices], from the window half; none without it.
win::DeviceSectionSource gDeviceSource = nullptr;
constexpr std::string_view kDevicesSection = "devices";

// Section and key names compare without regard to letter case (ASCII and the
// Latin-1 letters of code page 1252).
unsigned char Fold(unsigned char c) {
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 0x20);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<unsigned char>(c - 0x20);
    return c;
}

// Two of the caller's names (1252).
bool SameSystemName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Fold(static_cast<unsigned char>(a[i])) != Fold(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// `a` is a name as the file holds it (UTF-8), `b` one of the caller's (1252).
bool SameName(std::string_view fileName, std::string_view b) {
    return SameSystemName(win::Utf8ToCp1252(fileName), b);
}

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

struct Profile {
    std::vector<std::string> lines;
    bool crlf = false;
};

// A line's section name when it opens a section.
bool SectionOf(const std::string& line, std::string_view& name) {
    std::string_view t = Trim(line);
    if (t.size() < 2 || t.front() != '[')
        return false;
    const auto close = t.find(']');
    if (close == std::string_view::npos)
        return false;
    name = Trim(t.substr(1, close - 1));
    return true;
}

// A line's key and value when it holds "key=value" (comments hold none).
bool KeyOf(const std::string& line, std::string_view& key, std::string_view& value) {
    std::string_view t = Trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '[')
        return false;
    const auto eq = t.find('=');
    if (eq == std::string_view::npos)
        return false;
    key = Trim(t.substr(0, eq));
    value = Trim(t.substr(eq + 1));
    return !key.empty();
}

std::string ReadWhole(const std::string& path, bool& ok) {
    ok = true;
    std::string data;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        ok = errno == ENOENT;
        return data;
    }
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        data.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return data;
}

Profile Load(const std::string& path, bool& ok) {
    Profile profile;
    std::string data = ReadWhole(path, ok);
    // The lines are held in UTF-8: a file written in 1252 before is turned
    // into UTF-8 as it is read.
    if (data.compare(0, 3, "\xEF\xBB\xBF") == 0)
        data.erase(0, 3);
    if (!win::IsValidUtf8(data))
        data = win::Cp1252ToUtf8(data);
    std::size_t pos = 0;
    while (pos < data.size()) {
        auto end = data.find('\n', pos);
        if (end == std::string::npos)
            end = data.size();
        std::string line = data.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            profile.crlf = true;
        }
        profile.lines.push_back(std::move(line));
        pos = end + 1;
    }
    return profile;
}

bool WriteFully(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes the whole profile beside the file and renames it into place.
bool Store(const std::string& path, const Profile& profile) {
    std::string data;
    const char* eol = profile.crlf ? "\r\n" : "\n";
    for (const auto& line : profile.lines)
        data += line + eol;
    const auto slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    std::string temp = path + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    fchmod(fd, stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0600);
    const bool written = WriteFully(fd, data) && fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

// The program's folder in one of the user's base folders: $`variable`/zevra
// when the variable holds an absolute path, else ~/`fallback`/zevra; made
// 0700 on first use.
std::string UserFolderPath(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    std::string base;
    if (value && value[0] == '/') {
        base = value;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : "/tmp") + "/" + fallback;
    }
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    const std::string dir = base + "/zevra";
    struct stat st;
    if (stat(dir.c_str(), &st) != 0) {
        for (std::size_t slash = base.find('/', 1); slash != std::string::npos;
             slash = base.find('/', slash + 1))
            ::mkdir(base.substr(0, slash).c_str(), 0700);
        ::mkdir(base.c_str(), 0700);
        ::mkdir(dir.c_str(), 0700);
    }
    return dir;
}

std::string WindowsDirectoryPath() {
    return UserFolderPath("XDG_CONFIG_HOME", ".config");
}

std::string ProfilePath(LPCSTR fileName) {
    const std::string name = win::FileSystemName(fileName);
    if (name.find('/') == std::string::npos)
        return WindowsDirectoryPath() + "/" + name;
    return name;
}

// Copies a double-zero list into the buffer; Windows answers size − 2 when
// the list does not fit, with the list cut and closed by two zeros.
int CopyList(const std::vector<std::string>& items, LPSTR out, int size) {
    std::string list;
    for (const auto& item : items) {
        list += item;
        list += '\0';
    }
    if (size < 2) {
        if (size == 1)
            out[0] = '\0';
        return 0;
    }
    const std::size_t room = static_cast<std::size_t>(size);
    if (list.size() + 1 <= room) {
        std::memcpy(out, list.data(), list.size());
        out[list.size()] = '\0';
        if (list.empty())
            out[1 < room ? 1 : 0] = '\0';
        return static_cast<int>(list.empty() ? 0 : list.size());
    }
    std::memcpy(out, list.data(), room - 2);
    out[room - 2] = '\0';
    out[room - 1] = '\0';
    return size - 2;
}

int CopyText(std::string_view text, LPSTR out, int size) {
    if (size <= 0)
        return 0;
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<int>(n);
}

// A value written in quotes is read without them.
std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// A value of the file (UTF-8) as the caller reads it (1252).
std::string ValueFromFile(std::string_view value) {
    return !value.empty() && value.front() == '/' ? win::SystemFileName(value)
                                                  : win::Utf8ToCp1252(value);
}

std::vector<std::string> NamesFromFile(std::vector<std::string> names) {
    for (std::string& name : names)
        name = win::Utf8ToCp1252(name);
    return names;
}

bool IsWinIni(const std::string& path) {
    return path == ProfilePath("win.ini");
}

bool IsDevicesSection(const std::string& path, LPCSTR section) {
    return section != nullptr && IsWinIni(path) && SameSystemName(Trim(section), kDevicesSection);
}

std::vector<std::pair<std::string, std::string>> ListedDevices() {
    return gDeviceSource ? gDeviceSource() : std::vector<std::pair<std::string, std::string>>();
}

// [devices] as the printers' list gives it.
int ReadDevices(LPCSTR key, LPCSTR defaultText, LPSTR returned, int size) {
    const auto devices = ListedDevices();
    if (key == nullptr) {
        std::vector<std::string> names;
        for (const auto& device : devices)
            names.push_back(device.first);
        return CopyList(names, returned, size);
    }
    for (const auto& device : devices)
        if (SameSystemName(device.first, Trim(key)))
            return CopyText(device.second, returned, size);
    return CopyText(Trim(defaultText ? defaultText : ""), returned, size);
}

int ReadProfile(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR returned, int size,
                const std::string& path) {
    if (returned == nullptr || size <= 0)
        return 0;
    if (IsDevicesSection(path, section))
        return ReadDevices(key, defaultText, returned, size);
    std::lock_guard lock(gProfileMutex);
    bool ok = true;
    const Profile profile = Load(path, ok);

    if (section == nullptr) {
        // WIN.INI's [devices] is the printers', whatever the file holds.
        const bool winIni = IsWinIni(path);
        std::vector<std::string> names;
        std::string_view name;
        for (const auto& line : profile.lines)
            if (SectionOf(line, name) &&
                !(winIni && SameSystemName(win::Utf8ToCp1252(name), kDevicesSection)))
                names.emplace_back(name);
        names = NamesFromFile(std::move(names));
        if (winIni && !ListedDevices().empty())
            names.emplace_back(kDevicesSection);
        return CopyList(names, returned, size);
    }

    // The names asked for lose their blanks at both ends, as the file's
    // names do and as writing takes them: what is written reads back.
    const std::string_view wantedSection = Trim(section);
    const std::string_view wantedKey = key != nullptr ? Trim(key) : std::string_view();
    bool inSection = false;
    std::vector<std::string> keys;
    for (const auto& line : profile.lines) {
        std::string_view name;
        if (SectionOf(line, name)) {
            if (inSection)
                break; // the first section of the name is the one read
            inSection = SameName(name, wantedSection);
            continue;
        }
        if (!inSection)
            continue;
        std::string_view k;
        std::string_view v;
        if (!KeyOf(line, k, v))
            continue;
        if (key == nullptr) {
            keys.emplace_back(k);
        } else if (SameName(k, wantedKey)) {
            return CopyText(ValueFromFile(Unquote(v)), returned, size);
        }
    }
    if (key == nullptr)
        return CopyList(NamesFromFile(std::move(keys)), returned, size);
    // The default loses its trailing blanks, as Windows trims it.
    return CopyText(Trim(defaultText ? defaultText : ""), returned, size);
}

// A name or text that would change the file's structure is refused: a line
// end would add lines, "=" in a key or "]" in a section would move the split.
bool Writable(LPCSTR section, LPCSTR key, LPCSTR text) {
    const auto has = [](LPCSTR s, const char* bad) { return s && std::strpbrk(s, bad) != nullptr; };
    if (has(section, "\r\n]") || has(key, "\r\n=") || has(text, "\r\n"))
        return false;
    if (section && Trim(section).empty())
        return false;
    if (key && (Trim(key).empty() || Trim(key).front() == ';' || Trim(key).front() == '['))
        return false;
    return true;
}

BOOL WriteProfile(LPCSTR section, LPCSTR key, LPCSTR text, const std::string& path) {
    if (section == nullptr)
        return key == nullptr && text == nullptr ? TRUE : FALSE; // all null: "flush"
    if (!Writable(section, key, text) || IsDevicesSection(path, section))
        return FALSE;
    std::lock_guard lock(gProfileMutex);
    bool ok = true;
    Profile profile = Load(path, ok);
    if (!ok)
        return FALSE; // never replace a file that could not be read

    const std::string_view wantedSection = Trim(section);
    const std::string value = text ? win::RealNamesUtf8(text) : std::string();
    // Find the first section of the name: [begin, end) are its lines.
    std::size_t begin = profile.lines.size();
    std::size_t end = profile.lines.size();
    for (std::size_t i = 0; i < profile.lines.size(); ++i) {
        std::string_view name;
        if (!SectionOf(profile.lines[i], name))
            continue;
        if (begin == profile.lines.size()) {
            if (SameName(name, wantedSection))
                begin = i;
        } else {
            end = i;
            break;
        }
    }
    const bool found = begin < profile.lines.size();

    if (key == nullptr) {
        if (!found)
            return TRUE;
        profile.lines.erase(profile.lines.begin() + static_cast<long>(begin),
                            profile.lines.begin() + static_cast<long>(end));
        return Store(path, profile) ? TRUE : FALSE;
    }

    const std::string_view wantedKey = Trim(key);
    if (found) {
        for (std::size_t i = begin + 1; i < end; ++i) {
            std::string_view k;
            std::string_view v;
            if (!KeyOf(profile.lines[i], k, v) || !SameName(k, wantedKey))
                continue;
            if (text == nullptr)
                profile.lines.erase(profile.lines.begin() + static_cast<long>(i));
            else
                profile.lines[i] = std::string(k) + "=" + value;
            return Store(path, profile) ? TRUE : FALSE;
        }
        if (text == nullptr)
            return TRUE;
        // A new key goes after the section's last non-blank line.
        std::size_t at = end;
        while (at > begin + 1 && Trim(profile.lines[at - 1]).empty())
            --at;
        profile.lines.insert(profile.lines.begin() + static_cast<long>(at),
                             win::Cp1252ToUtf8(wantedKey) + "=" + value);
        return Store(path, profile) ? TRUE : FALSE;
    }
    if (text == nullptr)
        return TRUE;
    if (!profile.lines.empty() && !Trim(profile.lines.back()).empty())
        profile.lines.emplace_back();
    profile.lines.push_back("[" + win::Cp1252ToUtf8(wantedSection) + "]");
    profile.lines.push_back(win::Cp1252ToUtf8(wantedKey) + "=" + value);
    return Store(path, profile) ? TRUE : FALSE;
}

UINT ReadInt(LPCSTR section, LPCSTR key, int defaultValue, const std::string& path) {
    if (section == nullptr || key == nullptr)
        return static_cast<UINT>(defaultValue);
    char buffer[64];
    // A marker default that no written value can be tells a missing key apart.
    const char kMissing[] = "\x01";
    ReadProfile(section, key, kMissing, buffer, sizeof buffer, path);
    if (std::strcmp(buffer, kMissing) == 0)
        return static_cast<UINT>(defaultValue);
    return static_cast<UINT>(std::strtol(buffer, nullptr, 10));
}

} // namespace

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR returned, int size) {
    return ReadProfile(section, key, defaultText, returned, size, ProfilePath("win.ini"));
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue) {
    return ReadInt(section, key, defaultValue, ProfilePath("win.ini"));
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR text) {
    return WriteProfile(section, key, text, ProfilePath("win.ini"));
}

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR returned,
                            int size, LPCSTR fileName) {
    if (fileName == nullptr) {
        if (returned && size > 0)
            returned[0] = '\0';
        return 0;
    }
    return ReadProfile(section, key, defaultText, returned, size, ProfilePath(fileName));
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName) {
    if (fileName == nullptr)
        return static_cast<UINT>(defaultValue);
    return ReadInt(section, key, defaultValue, ProfilePath(fileName));
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR text, LPCSTR fileName) {
    if (fileName == nullptr)
        return FALSE;
    return WriteProfile(section, key, text, ProfilePath(fileName));
}

namespace {

// A folder's system name into the buffer: its length, or, when the buffer
// is too small, the size it needs (zero included) with an empty buffer.
UINT AnswerFolder(const std::string& folder, LPSTR buffer, UINT size) {
    const std::string dir = win::SystemFileName(folder);
    if (buffer == nullptr || size <= dir.size()) {
        if (buffer && size > 0)
            buffer[0] = '\0';
        return static_cast<UINT>(dir.size() + 1); // the size it needs
    }
    std::memcpy(buffer, dir.c_str(), dir.size() + 1);
    return static_cast<UINT>(dir.size());
}

} // namespace

UINT GetWindowsDirectory(LPSTR buffer, UINT size) {
    return AnswerFolder(WindowsDirectoryPath(), buffer, size);
}

UINT GetUserDataDirectory(LPSTR buffer, UINT size) {
    return AnswerFolder(UserFolderPath("XDG_DATA_HOME", ".local/share"), buffer, size);
}

UINT GetSystemDirectory(LPSTR buffer, UINT size) {
    return AnswerFolder(win::ProgramDirectory(), buffer, size);
}

void win::SetDeviceSectionSource(DeviceSectionSource source) {
    gDeviceSource = source;
}

std::string win::UserHomeDirectory() {
    std::string home;
    if (const char* variable = std::getenv("HOME"); variable && variable[0] == '/') {
        home = variable;
    } else if (const struct passwd* account = getpwuid(getuid());
               account && account->pw_dir && account->pw_dir[0] == '/') {
        home = account->pw_dir;
    }
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    return home.empty() ? std::string("/") : SystemFileName(home);
}
