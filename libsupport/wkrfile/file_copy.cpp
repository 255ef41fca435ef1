// Temporary files, copying and deleting.
#include "libsupport/wkrfile/wkrfile.h"

#include "libsupport/wkrfile/dos_error.h"
#include "libsupport/wkrfile/file_record.h"
#include "platform/gkr/counted_text.h"
#include "platform/win/file_names.h"
#include "platform/win/kernel.h"
#include "platform/win/target_file.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

using namespace wkrfile;

namespace {

constexpr char kTempPrefix[] = "OST";
constexpr DWORD kCopyBufferSize = 16384;

// The code of a target file's failure.
WORD TargetCode(const win::TargetFile& file) {
    return CodeFromDosError(DosErrorFromErrno(file.error() != 0 ? file.error() : EIO));
}

// Whether the two counted paths name one existing file, so that a copy would
// read what it writes.
bool IsSameFile(const char* source, const char* target) {
    std::error_code ec;
    const bool same = std::filesystem::equivalent(win::FileSystemName(gkr::StrChars(source)),
                                                  win::FileSystemName(gkr::StrChars(target)), ec);
    return !ec && same;
}

// The copy loop of an open source into the target file made for it.
WORD CopyContents(OSTHANDLE source, win::TargetFile& target) {
    DWORD size = kCopyBufferSize;
    VYHANDLE buffer = 0;
    while (size != 0 && (buffer = VYALLOC(size)) == 0)
        size /= 2;
    if (buffer == 0)
        return OST_ACCESS_DENIED;
    void* bytes = VYLOCK(buffer);
    WORD code = bytes == nullptr ? OST_NO_RESOURCES : OST_OK;
    while (code == OST_OK) {
        WORD eofCode = OST_OK;
        if (OSTEOF(source, &eofCode) == 1) {
            code = eofCode;
            break;
        }
        DWORD read = 0;
        code = OSTREAD(source, bytes, size, &read);
        if (code != OST_OK)
            break;
        if (!target.Write(std::string_view(static_cast<const char*>(bytes), read)))
            code = TargetCode(target);
    }
    if (bytes != nullptr)
        VYUNLOCK(buffer);
    VYFREE(buffer);
    return code;
}

} // namespace

WKRFILE_API WORD OSTGETTEMPFILE(OSTHANDLE* handle, WORD access, WORD share, WORD options,
                                DWORD value) {
    if (handle == nullptr)
        return OST_INVALID_REQUEST;
    *handle = kOstNoHandle;
    try {
        char name[win::kTempFileNameMax] = {};
        // Number 0: the platform makes the file itself, exclusively and for the
        // user only, so nobody can slip another file in under its name.
        if (GetTempFileName(0, kTempPrefix, 0, name) == 0)
            return CodeFromDosError(GetLastDosError());
        const std::optional<std::string> path = gkr::MakeCountedText(name);
        OFSTRUCT of{};
        if (!path) {
            OpenFile(name, &of, OF_DELETE);
            return OST_INVALID_REQUEST;
        }
        // The file exists already: it is opened as it is, never made afresh.
        const WORD code = OpenRecord(handle, path->data(), 0, access, share, options, value, true);
        if (code != OST_OK)
            OpenFile(name, &of, OF_DELETE);
        return code;
    } catch (...) {
        return OST_NO_RESOURCES;
    }
}

WKRFILE_API WORD OSTDELETE(const char* path) {
    if (path == nullptr)
        return OST_INVALID_REQUEST;
    OFSTRUCT of{};
    if (OpenFile(path, &of, OF_DELETE) == HFILE_ERROR)
        return CodeFromDosError(of.nErrCode);
    return OST_OK;
}

WKRFILE_API WORD OSTCOPYFILE(const char* source, const char* target, WORD mode) {
    try {
        if (!IsUsablePath(source) || !IsUsablePath(target))
            return OST_INVALID_REQUEST;
        OSTHANDLE in = kOstNoHandle;
        WORD code = OSTOPEN(&in, source, 4, OF_READ, OF_SHARE_DENY_NONE, 2, 0);
        if (code != OST_OK)
            return code;
        // Copying a file onto itself would empty it (overwrite) or never end
        // (append).
        if (IsSameFile(source, target)) {
            OSTCLOSE(in);
            return OST_EXISTS;
        }
        // The copy is made beside the target and put in its place as every
        // file the user names is (win::TargetFile): a copy that fails leaves
        // the target as it was, and no link planted at its name is written
        // through. An append starts from the target's contents.
        win::TargetFile out(gkr::StrChars(target), "the copy",
                            mode == OST_COPY_NEW ? win::TargetFile::Kind::New
                                                 : win::TargetFile::Kind::Replace);
        if (!out.Create() || (mode == OST_COPY_APPEND && !out.KeepContents())) {
            OSTCLOSE(in);
            return TargetCode(out);
        }
        code = CopyContents(in, out);
        OSTCLOSE(in);
        if (code == OST_OK && !out.Commit())
            code = TargetCode(out);
        return code;
    } catch (...) {
        return OST_NO_RESOURCES;
    }
}
