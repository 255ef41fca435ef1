// The top-level windows that other processes of this layer show, as Windows
// lets a program find another instance's windows. Each process publishes
// its own shown captioned top-level windows - class and place - in one small
// file of the user's runtime directory, rewritten whole (beside itself, then
// renamed) whenever one of them is shown, hidden, moved or sized, and removed
// when the process ends. A file whose process has ended is ignored and
// removed; a reused process number is told apart by the process's start time.
#include "platform/win/user/process_windows.h"

#include "platform/win/user/user_internal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <mutex>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace win {
namespace {

struct Published {
    std::string className;
    RECT place;
};

// Makes the folder (0700) unless it is there; whether it is then the user's
// own and no one else may write to it. Without a runtime directory the
// folders are made below /tmp, where another user may have made one of that
// name first, or a link, to have this process write where it did not mean
// to: such a folder is not used.
bool OwnFolder(const std::string& path) {
    ::mkdir(path.c_str(), 0700);
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The directory the processes publish in, made on first use; "" when it is
// not the user's own, and nothing is published or read then.
std::string PublicationDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string base = runtime && runtime[0] == '/'
                           ? std::string(runtime)
                           : "/tmp/zevra-" + std::to_string(static_cast<unsigned long>(getuid()));
    for (const char* below : {"", "/zevra", "/windows"}) {
        base += below;
        if (!OwnFolder(base))
            return {};
    }
    return base;
}

// The start time of a process (field 22 of /proc/PID/stat), "" when it runs
// no more.
std::string StartTime(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line))
        return {};
    // The name in brackets may hold blanks: the fields count after its end.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos)
        return {};
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22)
            return field;
    return {};
}

class Publication {
public:
    // The process ends: its windows go with it. The object itself stays, so
    // that a window event late in the exit still finds it.
    void Withdraw() {
        std::lock_guard lock(mMutex);
        mEnded = true;
        mWindows.clear();
        if (!mFile.empty())
            ::unlink(mFile.c_str());
    }

    void Note(HWND window, const Published* shown) {
        std::lock_guard lock(mMutex);
        if (mEnded)
            return;
        const auto found = mWindows.find(window);
        if (!shown) {
            if (found == mWindows.end())
                return;
            mWindows.erase(found);
        } else if (found != mWindows.end() && found->second.className == shown->className &&
                   EqualRect(&found->second.place, &shown->place)) {
            return;
        } else {
            mWindows[window] = *shown;
        }
        Write();
    }

private:
    void Write() {
        if (mFile.empty()) {
            mDirectory = PublicationDirectory();
            if (mDirectory.empty())
                return;
            mFile = mDirectory + "/" + std::to_string(getpid());
        }
        if (mWindows.empty()) {
            ::unlink(mFile.c_str());
            return;
        }
        std::string text = StartTime(getpid()) + "\n";
        for (const auto& [handle, window] : mWindows)
            text += std::to_string(window.place.left) + " " + std::to_string(window.place.top) +
                    " " + std::to_string(window.place.right) + " " +
                    std::to_string(window.place.bottom) + " " + window.className + "\n";
        const std::string temporary = mFile + ".new";
        const int fd = ::open(temporary.c_str(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        const bool written =
            ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::close(fd);
        if (!written || ::rename(temporary.c_str(), mFile.c_str()) != 0)
            ::unlink(temporary.c_str());
    }

    std::mutex mMutex;
    std::map<HWND, Published> mWindows;
    std::string mDirectory;
    std::string mFile;
    bool mEnded = false;
};

Publication& Own() {
    static Publication* publication = [] {
        auto* made = new Publication;
        std::atexit([] { Own().Withdraw(); });
        return made;
    }();
    return *publication;
}

} // namespace

void NoteTopLevelPlace(HWND window) {
    Window* w = FindWindowEntry(window);
    const bool counts = w && !w->destroying && !(w->style & WS_CHILD) &&
                        w->kind == ControlKind::None && (w->style & WS_CAPTION) == WS_CAPTION &&
                        w->frame && w->frame->isVisible();
    if (!counts) {
        Own().Note(window, nullptr);
        return;
    }
    Published shown;
    shown.className = w->cls ? w->cls->name : std::string();
    GetWindowRect(window, &shown.place);
    Own().Note(window, &shown);
}

std::vector<RECT> OtherProcessWindowPlaces(LPCSTR className) {
    std::vector<RECT> places;
    const std::string directory = PublicationDirectory();
    DIR* dir = directory.empty() ? nullptr : ::opendir(directory.c_str());
    if (!dir)
        return places;
    const pid_t own = getpid();
    while (const dirent* entry = ::readdir(dir)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0' || pid == own)
            continue;
        const std::string file = directory + "/" + entry->d_name;
        std::ifstream in(file);
        std::string started;
        if (!std::getline(in, started))
            continue;
        if (StartTime(static_cast<pid_t>(pid)) != started) {
            // Its process has ended (or the number belongs to another now).
            ::unlink(file.c_str());
            continue;
        }
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            RECT place{};
            std::string name;
            if (!(fields >> place.left >> place.top >> place.right >> place.bottom))
                continue;
            std::getline(fields >> std::ws, name);
            if (!className || name == className)
                places.push_back(place);
        }
    }
    ::closedir(dir);
    return places;
}

} // namespace win
