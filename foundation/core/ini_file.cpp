#include "foundation/core/ini_file.h"

#include "platform/ostrel/file_path.h"
#include "platform/win/kernel.h"

#include <string>

OSTREL_DEFINE_CLASS(cIniFile, cProfileFile)

namespace {

cString ModuleFileName(HINSTANCE module) {
    // Paths here may be far longer than the old 260 characters: grow the
    // buffer until the whole name fits.
    std::string buffer(512, '\0');
    for (;;) {
        const int length =
            GetModuleFileName(module, buffer.data(), static_cast<int>(buffer.size()));
        if (length <= 0)
            return cString();
        if (static_cast<std::size_t>(length) < buffer.size() - 1) {
            buffer.resize(static_cast<std::size_t>(length));
            return cString(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

// The last part of a path, after its final "/" (or "\" in a DOS-form name).
std::string_view LastPart(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\:");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

cIniFile::cIniFile(HINSTANCE module) : cIniFile(ModuleFileName(module)) {}

cIniFile::cIniFile(const cString& moduleFileName) {
    SetFile(NameFor(moduleFileName));
}

cIniFile::~cIniFile() = default;

cString cIniFile::NameFor(const cString& moduleFileName) {
    std::string_view name = LastPart(moduleFileName.View());
    // The extension goes; a name without one keeps all of it. A leading dot
    // is part of the name, not an extension.
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    if (name.empty())
        name = "zvwin";
    cString result(name);
    result.Append(".ini");
    return result;
}

cString cIniFile::GetFullPath() const {
    std::string directory(256, '\0');
    UINT length = GetWindowsDirectory(directory.data(), static_cast<UINT>(directory.size()));
    if (length >= directory.size()) {
        // The answer was the size needed, its zero included.
        directory.assign(length, '\0');
        length = GetWindowsDirectory(directory.data(), static_cast<UINT>(directory.size()));
    }
    directory.resize(length < directory.size() ? length : 0);
    cString path(directory);
    if (path.IsEmpty() || path.View().back() != '/')
        path.Append('/');
    path.Append(GetFile().View());
    return path;
}

bool cIniFile::Exists() const {
    return cFilePath(GetFullPath()).Exists();
}
