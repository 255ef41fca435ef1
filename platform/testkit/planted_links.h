#pragma once
// What the tests of the writers of a file the user names need to plant a
// link as another user would: a folder everyone may write to that keeps its
// entries to their owners (the sticky bit, as /tmp), and a symbolic link
// owned by another user, which only a superuser can make. Without that
// right the cases that need such a link are not tried, and the output says
// so.

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace testkit {

// The owner the tests give what is another user's (nobody's).
inline constexpr uid_t kOtherUser = 65534;
inline constexpr gid_t kOtherGroup = 65534;

// Makes `path` a folder everyone may write to, with the sticky bit unless
// `mode` says otherwise; one already there only gets the mode. Answers
// whether it is so.
inline bool MakeSharedFolder(const std::filesystem::path& path, mode_t mode = 01777) {
    std::error_code error;
    std::filesystem::create_directory(path, error);
    return !error && ::chmod(path.c_str(), mode) == 0;
}

// Whether the test may give a link to another user (a superuser may); when
// it may not, the output notes that `untried` is not tried.
inline bool MayPlantLinks(const char* untried) {
    if (geteuid() == 0)
        return true;
    std::printf("[   NOTE   ] not a superuser: no link of another user can be made; not tried: "
                "%s\n",
                untried);
    return false;
}

// Makes a symbolic link at `link` to `to`, owned by another user (where
// MayPlantLinks says the test may); answers whether it was made so.
inline bool PlantLink(const std::filesystem::path& to, const std::filesystem::path& link) {
    std::error_code error;
    std::filesystem::create_symlink(to, link, error);
    return !error && ::lchown(link.c_str(), kOtherUser, kOtherGroup) == 0;
}

} // namespace testkit
