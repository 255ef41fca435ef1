// The clipboard over the desktop's: CF_TEXT as Unicode text, registered
// formats as bytes under their own MIME name, CF_BITMAP and CF_DIB as images,
// CF_METAFILEPICT as its mapping mode, extents and metafile bytes under a type
// of its own.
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

// State shared by the clipboard calls. `pending` exists only between an EmptyClipboard or
// SetClipboardData and the CloseClipboard that follows. `formats` and `names` are filled together
// and nothing is taken out of either, which keeps the ids unique.
struct ClipboardState {
    bool open = false;
    HWND owner = nullptr;
    HWND openedBy = nullptr;
    bool emptied = false;
    std::unique_ptr<QMimeData> pending;
    std::map<std::string, UINT> formats; // upper-cased name -> id
    std::map<UINT, std::string> names;   // id -> the name as first registered
    std::vector<HANDLE> handed; // blocks answered by GetClipboardData, freed on the next read
    std::vector<HMETAFILE> handedMetafiles; // and the metafiles of pictures answered
};

ClipboardState& clip() {
    static ClipboardState* state = new ClipboardState;
    return *state;
}

QByteArray BlockBytes(HANDLE data);

// The cast to unsigned char matters: toupper is undefined for negative values, which letters above
// 0x7F have where char is signed.
std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

const QString kMetafilePictureType = QStringLiteral("application/x-zevra-metafilepict");

// The type under which a format travels. A registered name goes upper-cased and then in hex, so
// that letters a MIME type can't hold do no harm: "Ab" ends in 4142, as "AB" does. A format
// without a name goes by its number.
QString MimeOf(UINT format) {
    if (format == CF_METAFILEPICT)
        return kMetafilePictureType;
    auto found = clip().names.find(format);
    if (found == clip().names.end())
        return QStringLiteral("application/x-zevra-format-%1").arg(format);
    // Names compare without regard to case: so do their types.
    return QStringLiteral("application/x-zevra-") +
           QString::fromLatin1(QByteArray::fromStdString(Upper(found->second)).toHex());
}

// Writes the low byte first whatever the machine's own order: 0x12345678 goes out as 78 56 34 12.
// GetLong reads the same order back, and a negative extent survives the trip through DWORD.
void PutLong(QByteArray& bytes, LONG value) {
    for (int i = 0; i < 4; ++i)
        bytes.append(static_cast<char>((static_cast<DWORD>(value) >> (8 * i)) & 0xFF));
}

LONG GetLong(const QByteArray& bytes, qsizetype at) {
    DWORD value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<DWORD>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return static_cast<LONG>(value);
}

// A picture as it travels: mapping mode, x and y extent (32 bits each), then
// the metafile's bytes. Empty when the block holds no live metafile.
QByteArray PictureBytes(HANDLE data) {
    // The size is checked before the copy, since a smaller block would be read past its end.
    if (GlobalSize(data) < sizeof(METAFILEPICT))
        return {};
    METAFILEPICT picture{};
    const void* p = GlobalLock(data);
    if (!p)
        return {};
    std::memcpy(&picture, p, sizeof picture);
    GlobalUnlock(data);
    // GetMetaFileBits is given a copy, so the caller's metafile is still its own if
    // SetClipboardData goes on to fail.
    HMETAFILE copy = CopyMetaFile(picture.hMF, nullptr);
    if (!copy)
        return {};
    HGLOBAL bits = GetMetaFileBits(copy);
    QByteArray bytes;
    PutLong(bytes, picture.mm);
    PutLong(bytes, picture.xExt);
    PutLong(bytes, picture.yExt);
    bytes += BlockBytes(bits);
    GlobalFree(bits);
    return bytes;
}

// The picture back from its bytes: a METAFILEPICT block over a new metafile,
// or null when the bytes are short or the bounded reader refuses the
// metafile's.
HANDLE PictureOf(const QByteArray& bytes, HMETAFILE* made) {
    if (bytes.size() < 12)
        return nullptr;
    const DWORD size = static_cast<DWORD>(bytes.size() - 12);
    HGLOBAL bits = GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
    if (!bits)
        return nullptr;
    if (void* p = GlobalLock(bits)) {
        std::memcpy(p, bytes.constData() + 12, size);
        GlobalUnlock(bits);
    }
    HMETAFILE metafile = size ? SetMetaFileBits(bits) : nullptr;
    // The block is freed here only when no metafile came of it. After a success it is left alone,
    // and the later failure path deletes the metafile instead.
    if (!metafile) {
        GlobalFree(bits);
        return nullptr;
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(METAFILEPICT));
    auto* picture = block ? static_cast<METAFILEPICT*>(GlobalLock(block)) : nullptr;
    if (!picture) {
        if (block)
            GlobalFree(block);
        DeleteMetaFile(metafile);
        return nullptr;
    }
    *picture = METAFILEPICT{GetLong(bytes, 0), GetLong(bytes, 4), GetLong(bytes, 8), metafile};
    GlobalUnlock(block);
    *made = metafile;
    return block;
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

// A new block with the bytes, plus a zero when `terminate` is set: "abc" takes 4 bytes as text and
// 3 as data. Empty data still gets a block of one byte, so that null means only that the
// allocation failed.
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

// Ends the life of what earlier reads answered. The picture blocks are in `handed` and the
// metafiles they point to in `handedMetafiles`, so both lists have to be emptied together.
void ReleaseHanded() {
    for (HANDLE h : clip().handed)
        GlobalFree(h);
    clip().handed.clear();
    for (HMETAFILE m : clip().handedMetafiles)
        DeleteMetaFile(m);
    clip().handedMetafiles.clear();
}

// While the clipboard is open and has been emptied or written to, readers see the pending record.
// Otherwise they see what the desktop holds.
const QMimeData* Current() {
    if (clip().pending)
        return clip().pending.get();
    return QApplication::clipboard()->mimeData();
}

} // namespace
} // namespace win

// Fails while the clipboard is already open, even for the same window. EnsureWindowSystem comes
// before any use of the desktop's clipboard, and the calls that need `open` rely on that.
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
    // The desktop's clipboard is not touched yet. An empty record takes its place for readers, and
    // CloseClipboard writes it out even if nothing is added, which is what clears the desktop's.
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
    // setMimeData takes ownership of the record, hence release(). Without an EmptyClipboard or a
    // SetClipboardData there is no record, and closing leaves the desktop's data as it was.
    if (clip().pending && clip().emptied)
        QApplication::clipboard()->setMimeData(clip().pending.release());
    clip().pending.reset();
    return TRUE;
}

// On success the handle is used up: its content is copied to the record and the object freed, so
// the answer is only a sign of success. When a bitmap or picture can't be read the answer is null
// and the handle stays the caller's.
HANDLE SetClipboardData(UINT format, HANDLE data) {
    using namespace win;
    if (!clip().open || !data)
        return nullptr;
    if (!clip().pending)
        clip().pending = std::make_unique<QMimeData>();
    clip().emptied = true;
    if (format == CF_TEXT || format == CF_OEMTEXT) {
        QByteArray bytes = BlockBytes(data);
        // A block may be longer than its text, so the text ends at the first zero. With no zero in
        // it, the whole block is text.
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
    } else if (format == CF_METAFILEPICT) {
        const QByteArray bytes = PictureBytes(data);
        if (bytes.isEmpty())
            return nullptr;
        clip().pending->setData(kMetafilePictureType, bytes);
        METAFILEPICT picture{};
        // The lock needs no check here, because PictureBytes has just locked the same block and
        // found it large enough. The original metafile goes too, since the record holds its bytes.
        std::memcpy(&picture, GlobalLock(data), sizeof picture);
        GlobalUnlock(data);
        DeleteMetaFile(picture.hMF);
        GlobalFree(data);
    } else {
        clip().pending->setData(MimeOf(format), BlockBytes(data));
        GlobalFree(data);
    }
    return data;
}

// Each read that finds data to look at first frees what earlier reads answered, so a program must
// copy a block before it asks for the next one.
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
        // CR LF is first reduced to LF, so that the second step doesn't double the CR: "a\r\nb\nc"
        // becomes "a\r\nb\r\nc".
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
            .replace('\n', QStringLiteral("\r\n"));
        const std::string bytes = FromQString(text);
        result = BlockOf(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), true);
    } else if (format == CF_BITMAP) {
        if (!data->hasImage())
            return nullptr;
        return CreateBitmapFromImage(qvariant_cast<QImage>(data->imageData()));
    } else if (format == CF_METAFILEPICT) {
        if (!data->hasFormat(kMetafilePictureType))
            return nullptr;
        HMETAFILE metafile = nullptr;
        result = PictureOf(data->data(kMetafilePictureType), &metafile);
        if (metafile)
            clip().handedMetafiles.push_back(metafile);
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

// The same name in any case gets the same id, and GetClipboardFormatName answers the spelling
// first used. Ids count up from 0xC000, so the third name gets 0xC002. Zero means a null or empty
// name.
UINT RegisterClipboardFormat(LPCSTR name) {
    using namespace win;
    if (!name || !*name)
        return 0;
    const std::string key = Upper(name);
    auto found = clip().formats.find(key);
    if (found != clip().formats.end())
        return found->second;
    const UINT id = 0xC000 + static_cast<UINT>(clip().formats.size());
    clip().formats[key] = id;
    clip().names[id] = name;
    return id;
}

int GetClipboardFormatName(UINT format, LPSTR name, int maxCount) {
    using namespace win;
    auto found = clip().names.find(format);
    if (found == clip().names.end() || !name || maxCount <= 0)
        return 0;
    // One byte is kept for the zero: with room for 4, "Rich Text" is cut to "Ric" and the answer
    // is 3.
    const int n = std::min<int>(static_cast<int>(found->second.size()), maxCount - 1);
    std::memcpy(name, found->second.data(), static_cast<std::size_t>(n));
    name[n] = '\0';
    return n;
}

// The list is built anew at each call: the standard formats first, then the registered ones by
// rising id. Zero starts the walk. The last format, or one no longer available, answers zero and
// ends it.
UINT EnumClipboardFormats(UINT format) {
    using namespace win;
    std::vector<UINT> all;
    if (IsClipboardFormatAvailable(CF_TEXT))
        all.push_back(CF_TEXT);
    if (IsClipboardFormatAvailable(CF_BITMAP))
        all.push_back(CF_BITMAP);
    if (IsClipboardFormatAvailable(CF_METAFILEPICT))
        all.push_back(CF_METAFILEPICT);
    for (const auto& entry : clip().names)
        if (IsClipboardFormatAvailable(entry.first))
            all.push_back(entry.first);
    if (format == 0)
        return all.empty() ? 0 : all.front();
    // Written as i + 1 < size because size - 1 would wrap round on an empty list.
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

// The owner may have been destroyed since it emptied the clipboard, so its handle is checked
// before it is given out.
HWND GetClipboardOwner() {
    return IsWindow(win::clip().owner) ? win::clip().owner : nullptr;
}
