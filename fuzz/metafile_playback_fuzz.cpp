// Metafile playback over any bytes: the bounded reader either refuses the
// bytes or answers records that lie inside them, all of them drawing
// records; a metafile made of the bytes plays on a memory DC and leaves
// the DC's attributes as they were.
//
// The bytes are tried twice: as they are, and with the header's size
// field set to their own length, so that the records behind a header the
// mutations spoiled are still reached.

#include "platform/win/gdi.h"
#include "platform/win/kernel.h"
#include "platform/win/metafile_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

HDC gDc = nullptr;
HGDIOBJ gPen = nullptr;
HGDIOBJ gBrush = nullptr;
HGDIOBJ gFont = nullptr;

// The DC's own objects are still the ones selected (read by selecting the
// stock object and back).
bool Selected(HGDIOBJ mine, int stock) {
    const HGDIOBJ current = SelectObject(gDc, GetStockObject(stock));
    SelectObject(gDc, mine);
    return current == mine;
}

void CheckDrawing(const std::uint8_t* data, std::size_t size) {
    win::MetafileDrawing drawing;
    std::string error;
    if (!win::ReadMetafileDrawing(data, size, &drawing, &error))
        return;
    if (drawing.records.size() > win::kMetafilePlayMaxRecords)
        __builtin_trap();
    for (const win::MetafileRecord& record : drawing.records) {
        const std::size_t bytes = static_cast<std::size_t>(record.sizeWords) * 2;
        if (record.offset < win::kMetafileHeaderBytes || bytes < 6 || record.offset > size ||
            bytes > size - record.offset)
            __builtin_trap();
        if (record.function == win::kMetaEndOfFile)
            continue;
        // Every parameter of the record can be read.
        for (std::size_t i = 0; 6 + 2 * i + 2 <= bytes; ++i)
            (void)win::MetafileParam(data, record, i);
    }
}

void Play(const std::uint8_t* data, std::size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(size ? size : 1));
    if (!block)
        return;
    std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
    HMETAFILE metafile = size ? SetMetaFileBits(block) : nullptr;
    if (!metafile) {
        GlobalFree(block);
        return;
    }
    const COLORREF text = GetTextColor(gDc);
    const int mode = GetBkMode(gDc);
    const int mapping = GetMapMode(gDc);
    POINT origin{};
    GetWindowOrgEx(gDc, &origin);
    PlayMetaFile(gDc, metafile);
    POINT after{};
    GetWindowOrgEx(gDc, &after);
    if (GetTextColor(gDc) != text || GetBkMode(gDc) != mode || GetMapMode(gDc) != mapping ||
        after.x != origin.x || after.y != origin.y || !Selected(gPen, BLACK_PEN) ||
        !Selected(gBrush, WHITE_BRUSH) || !Selected(gFont, SYSTEM_FONT))
        __builtin_trap();
    DeleteMetaFile(metafile);
}

} // namespace

// The system's font configuration keeps its caches to the end of the
// process; only its own allocations are not counted as leaks.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gDc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(64, 48, 1, 24, nullptr);
    SelectObject(gDc, bitmap);
    gPen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    gBrush = CreateSolidBrush(RGB(4, 5, 6));
    LOGFONT font{};
    font.lfHeight = -12;
    gFont = CreateFontIndirect(&font);
    SelectObject(gDc, gPen);
    SelectObject(gDc, gBrush);
    SelectObject(gDc, gFont);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckDrawing(data, size);
    Play(data, size);
    if (size >= win::kMetafileHeaderBytes) {
        std::vector<std::uint8_t> fixed(data, data + (size & ~std::size_t{1}));
        const std::uint32_t words = static_cast<std::uint32_t>(fixed.size() / 2);
        for (int i = 0; i < 4; ++i)
            fixed[6 + i] = static_cast<std::uint8_t>(words >> (8 * i));
        CheckDrawing(fixed.data(), fixed.size());
        Play(fixed.data(), fixed.size());
    }
    return 0;
}
