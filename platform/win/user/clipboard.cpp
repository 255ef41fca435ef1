// The clipboard over the desktop's: CF_TEXT as Unicode text, registered
// formats as bytes under their own MIME name, CF_BITMAP and CF_DIB as images.
// While the clipboard is open, data set goes to a pending record written out
// by CloseClipboard, so several formats arrive together.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

#include "platform/win/gdi/gdi_internal.h"
#include "platform/win/user/user_internal.h"

#include <cstring>
#include <map>

namespace win {
namespace {

struct ClipboardState {
    bool open = false;
    HWND owner = nullptr;
    HWND openedBy = nullptr;
    bool emptied = false;
    std::unique_ptr<QMimeData> pending;
    std::map<std::string, UINT> formats; // upper-cased name -> id
    std::map<UINT, std::string> names;
    std::vector<HANDLE> handed; // blocks answered by GetClipboardData, freed on the next read
};

ClipboardState& clip() {
    static ClipboardState* state = new ClipboardState;
    return *state;
}

QString MimeOf(UINT format) {
    auto found = clip().names.find(format);
    if (found == clip().names.end())
        return QStringLiteral("application/x-zevra-format-%1").arg(format);
    return QStringLiteral("application/x-zevra-") +
           QString::fromLatin1(QByteArray::fromStdString(found->second).toHex());
}

// The bytes of a global memory block.
QByteArray BlockBytes(HANDLE data) {
    const DWORD size = GlobalSize(data);
    const void* p = GlobalLock(data);
    if (!p)
        return {};
    QByteArray bytes(static_cast<const char*>(p), static_cast<qsizetype>(size));
    GlobalUnlock(data);
    return bytes;
}

HANDLE BlockOf(const QByteArray& bytes, bool terminate) {
    const DWORD size = static_cast<DWORD>(bytes.size()) + (terminate ? 1 : 0);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, size ? size : 1);
    if (!block)
        return nullptr;
    char* p = static_cast<char*>(GlobalLock(block));
    std::memcpy(p, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (terminate)
        p[bytes.size()] = '\0';
    GlobalUnlock(block);
    return block;
}

void ReleaseHanded() {
    for (HANDLE h : clip().handed)
        GlobalFree(h);
    clip().handed.clear();
}

const QMimeData* Current() {
    if (clip().pending)
        return clip().pending.get();
    return QApplication::clipboard()->mimeData();
}

} // namespace
} // namespace win

BOOL OpenClipboard(HWND owner) {
    using namespace win;
    if (clip().open || !EnsureWindowSystem())
        return FALSE;
    clip().open = true;
    clip().openedBy = owner;
    clip().emptied = false;
    return TRUE;
}

BOOL EmptyClipboard() {
    using namespace win;
    if (!clip().open)
        return FALSE;
    clip().pending = std::make_unique<QMimeData>();
    clip().emptied = true;
    clip().owner = clip().openedBy;
    return TRUE;
}

BOOL CloseClipboard() {
    using namespace win;
    if (!clip().open)
        return FALSE;
    clip().open = false;
    if (clip().pending && clip().emptied)
        QApplication::clipboard()->setMimeData(clip().pending.release());
    clip().pending.reset();
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    using namespace win;
    if (!clip().open || !data)
        return nullptr;
    if (!clip().pending)
        clip().pending = std::make_unique<QMimeData>();
    clip().emptied = true;
    if (format == CF_TEXT || format == CF_OEMTEXT) {
        QByteArray bytes = BlockBytes(data);
        const qsizetype end = bytes.indexOf('\0');
        if (end >= 0)
            bytes.truncate(end);
        clip().pending->setText(
            ToQString(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
        GlobalFree(data);
    } else if (format == CF_BITMAP) {
        QImage image;
        if (!ImageFromBitmap(static_cast<HBITMAP>(data), &image))
            return nullptr;
        clip().pending->setImageData(image);
        DeleteObject(data);
    } else {
        clip().pending->setData(MimeOf(format), BlockBytes(data));
        GlobalFree(data);
    }
    return data;
}

HANDLE GetClipboardData(UINT format) {
    using namespace win;
    if (!clip().open)
        return nullptr;
    const QMimeData* data = Current();
    if (!data)
        return nullptr;
    ReleaseHanded();
    HANDLE result = nullptr;
    if (format == CF_TEXT || format == CF_OEMTEXT) {
        if (!data->hasText())
            return nullptr;
        // Line ends are CR LF in the system's texts.
        QString text = data->text();
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
            .replace('\n', QStringLiteral("\r\n"));
        const std::string bytes = FromQString(text);
        result = BlockOf(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), true);
    } else if (format == CF_BITMAP) {
        if (!data->hasImage())
            return nullptr;
        return CreateBitmapFromImage(qvariant_cast<QImage>(data->imageData()));
    } else {
        if (!data->hasFormat(MimeOf(format)))
            return nullptr;
        result = BlockOf(data->data(MimeOf(format)), false);
    }
    if (result)
        clip().handed.push_back(result);
    return result;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    using namespace win;
    if (!EnsureWindowSystem())
        return FALSE;
    const QMimeData* data = Current();
    if (!data)
        return FALSE;
    if (format == CF_TEXT || format == CF_OEMTEXT)
        return data->hasText();
    if (format == CF_BITMAP || format == CF_DIB)
        return data->hasImage();
    return data->hasFormat(MimeOf(format));
}

UINT RegisterClipboardFormat(LPCSTR name) {
    using namespace win;
    if (!name || !*name)
        return 0;
    std::string key(name);
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto found = clip().formats.find(key);
    if (found != clip().formats.end())
        return found->second;
    const UINT id = 0xC000 + static_cast<UINT>(clip().formats.size());
    clip().formats[key] = id;
    clip().names[id] = key;
    return id;
}

int GetClipboardFormatName(UINT format, LPSTR name, int maxCount) {
    using namespace win;
    auto found = clip().names.find(format);
    if (found == clip().names.end() || !name || maxCount <= 0)
        return 0;
    const int n = std::min<int>(static_cast<int>(found->second.size()), maxCount - 1);
    std::memcpy(name, found->second.data(), static_cast<std::size_t>(n));
    name[n] = '\0';
    return n;
}

UINT EnumClipboardFormats(UINT format) {
    using namespace win;
    std::vector<UINT> all;
    if (IsClipboardFormatAvailable(CF_TEXT))
        all.push_back(CF_TEXT);
    if (IsClipboardFormatAvailable(CF_BITMAP))
        all.push_back(CF_BITMAP);
    for (const auto& entry : clip().names)
        if (IsClipboardFormatAvailable(entry.first))
            all.push_back(entry.first);
    if (format == 0)
        return all.empty() ? 0 : all.front();
    for (std::size_t i = 0; i + 1 < all.size(); ++i)
        if (all[i] == format)
            return all[i + 1];
    return 0;
}

int CountClipboardFormats() {
    int count = 0;
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f))
        ++count;
    return count;
}

HWND GetClipboardOwner() {
    return IsWindow(win::clip().owner) ? win::clip().owner : nullptr;
}
