/*
 * Moves objects to and from the Windows clipboard through the data kinds in mKinds, found by
 * format number. Put makes all its handles before it opens the clipboard; Get opens it first and
 * lets the kind build a new object from the handle. A kind has to be added before its format is
 * used: Put and FirstAvailable pass over unknown formats, and Get answers null.
 */
#include "platform/ostrel/visual/clipboard_document.h"

#include "platform/ostrel/coded_exception.h"
#include "platform/ostrel/stream_exception.h"

OSTREL_DEFINE_CLASS(cClipboardFormat, cObject)
OSTREL_DEFINE_CLASS(cClipboardDocument, cDocument)

namespace {

// The clipboard open for a scope.
class OpenClipboardScope {
public:
    OpenClipboardScope() {
        if (!OpenClipboard(nullptr))
            throw cCodedException(0, kCodedKindRefused, "the clipboard cannot be opened");
    }
    // Runs only when the constructor succeeded, so a refused open is not followed by a close; an
    // exception inside the scope still closes the clipboard.
    ~OpenClipboardScope() { CloseClipboard(); }
    OpenClipboardScope(const OpenClipboardScope&) = delete;
    OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
};

void FreeData(UINT format, HANDLE data) {
    if (!data)
        return;
    // The format decides how a handle is freed: a bitmap is a GDI object, and a metafile picture
    // is a global block whose metafile must be deleted before the block that names it.
    if (format == CF_BITMAP) {
        DeleteObject(data);
        return;
    }
    if (format == CF_METAFILEPICT) {
        if (auto* picture = static_cast<METAFILEPICT*>(GlobalLock(data))) {
            DeleteMetaFile(picture->hMF);
            GlobalUnlock(data);
        }
    }
    GlobalFree(data);
}

} // namespace

cClipboardFormat::~cClipboardFormat() = default;

cClipboardDocument::cClipboardDocument(cEventHandler* owner) : cDocument(owner) {}

cClipboardDocument::~cClipboardDocument() = default;

UINT cClipboardDocument::RegisterFormat(const char* name) {
    return RegisterClipboardFormat(name);
}

void cClipboardDocument::AddDataKind(std::unique_ptr<cClipboardFormat> kind) {
    if (kind)
        mKinds.push_back(std::move(kind));
}

cClipboardFormat* cClipboardDocument::FindDataKind(UINT format) const {
    for (const auto& kind : mKinds)
        if (kind->GetFormat() == format)
            return kind.get();
    return nullptr;
}

void cClipboardDocument::Put(const cObject* object, std::span<const UINT> formats) {
    // Every handle is made before the clipboard changes: a kind that fails
    // leaves it as it was but empty of the program's old data.
    std::vector<std::pair<UINT, HANDLE>> made;
    try {
        for (UINT format : formats)
            if (cClipboardFormat* kind = FindDataKind(format))
                made.emplace_back(format, kind->MakeClipboardData(object));
    } catch (...) {
        for (auto& [format, data] : made)
            FreeData(format, data);
        // Opened without OpenClipboardScope, which throws when refused and would replace the
        // exception being passed on.
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
        throw;
    }
    OpenClipboardScope open;
    EmptyClipboard();
    // A handle the clipboard accepts belongs to the system and must not be freed here; a refused
    // one is still the program's.
    for (auto& [format, data] : made)
        if (!SetClipboardData(format, data))
            FreeData(format, data);
}

UINT cClipboardDocument::FirstAvailable(std::span<const UINT> formats) const {
    for (UINT format : formats)
        if (FindDataKind(format) && IsClipboardFormatAvailable(format))
            return format;
    return 0;
}

std::unique_ptr<cObject> cClipboardDocument::Get(UINT format) {
    cClipboardFormat* kind = FindDataKind(format);
    if (!kind)
        return nullptr;
    // Stays open until MakeObject returns, since the handle belongs to the clipboard and is not to
    // be relied on after closing.
    OpenClipboardScope open;
    HANDLE data = GetClipboardData(format);
    if (!data) {
        if (IsClipboardFormatAvailable(format))
            throw cStreamException(cStreamException::Cause::Damaged,
                                   "the data on the clipboard is damaged");
        return nullptr;
    }
    return kind->MakeObject(data);
}
