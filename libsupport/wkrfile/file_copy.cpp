// Temporary files, copying and deleting.
#include "libsupport/wkrfile/wkrfile.h"

#include "libsupport/wkrfile/dos_error.h"
#include "libsupport/wkrfile/file_record.h"
#include "platform/gkr/counted_text.h"
#include "platform/win/file_names.h"
#include "platform/win/kernel.h"

#include <filesystem>
#include <optional>
#include <string>

using namespace wkrfile;

namespace {

constexpr char kTempPrefix[] = "OST";
constexpr DWORD kCopyBufferSize = 16384;

// Whether the two counted paths name one existing file, so that a copy would
// read what it writes.
bool IsSameFile(const char* source, const char* target) {
    std::error_code ec;
    const bool same = std::filesystem::equivalent(win::FileSystemName(gkr::StrChars(source)),
                                                  win::FileSystemName(gkr::StrChars(target)), ec);
    return !ec && same;
}

// Closes both files of a copy; the target's close can still fail to write
// the last bytes out, which the copy must report.
WORD CloseBoth(OSTHANDLE source, OSTHANDLE target, WORD code) {
    OSTCLOSE(source);
    const WORD closed = OSTCLOSE(target);
    return code == OST_OK ? closed : code;
}

// The copy loop of an open source and target.
WORD CopyContents(OSTHANDLE source, OSTHANDLE target) {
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
        DWORD written = 0;
        code = OSTWRITE(target, bytes, read, &written);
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
        OSTHANDLE out = kOstNoHandle;
        code = OSTOPEN(&out, target, 4, OF_WRITE, OF_SHARE_DENY_NONE, 2, 0);
        if (code == OST_OK) {
            if (mode == OST_COPY_NEW) {
                OSTCLOSE(in);
                OSTCLOSE(out);
                return OST_EXISTS;
            }
            // Appending starts at the end; any other mode replaces the old
            // contents, so nothing of a longer old file is left after the copy.
            code = mode == OST_COPY_APPEND ? OSTSEEKPOS(out, 0, 2, nullptr) : OSTSETEOF(out, 0);
            if (code != OST_OK)
                return CloseBoth(in, out, code);
        } else {
            code = OSTOPEN(&out, target, 0x1004, OF_WRITE, OF_SHARE_DENY_NONE, 2, 0);
            if (code != OST_OK) {
                OSTCLOSE(in);
                return code;
            }
        }
        return CloseBoth(in, out, CopyContents(in, out));
    } catch (...) {
        return OST_NO_RESOURCES;
    }
}
