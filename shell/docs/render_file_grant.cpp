/*
 * Keeps a list of paths that may be written: a confirmed save dialog or a direct grant adds an
 * entry, and consuming one removes it. Paths match as exact text.
 */
#include "shell/docs/render_file_grant.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {
std::vector<std::string>& grants() {
    static std::vector<std::string> list;
    return list;
}
} // namespace

bool ChooseRecordSetFile(HWND owner, cString& path) {
    char name[1024] = "";
    // Strictly less, because the closing zero is copied too: 1023 characters still fit, while 1024
    // leave the proposal empty.
    if (path.Length() < sizeof name)
        std::memcpy(name, path.Buffer(), path.Length() + 1);
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = "Text files (*.txt)\0*.txt\0All files\0*\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = name;
    ofn.nMaxFile = sizeof name;
    ofn.lpstrDefExt = "txt";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
    if (!GetSaveFileName(&ofn))
        return false;
    path = cString(name);
    GrantRenderFile(path);
    return true;
}

bool ReadRenderFileName(std::string_view block, cString& name) {
    const std::size_t end = block.find('\0');
    if (end == std::string_view::npos || end == 0)
        return false;
    name = cString(block.substr(0, end));
    return true;
}

void GrantRenderFile(const cString& path) {
    grants().emplace_back(path.View());
}

// Granting the same path twice makes two entries, and each successful call spends just one of
// them.
bool ConsumeRenderFileGrant(const cString& path) {
    auto& list = grants();
    auto found = std::find(list.begin(), list.end(), path.View());
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}
