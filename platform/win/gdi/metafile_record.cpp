// Recording metafiles: the metafile DC and its records.
#include "platform/win/gdi/metafile_record.h"

#include "platform/win/gdi/gdi_internal.h"
#include "platform/win/gdi/gdi_state.h"
#include "platform/win/kernel.h"
#include "platform/win/metafile_reader.h"

#include <algorithm>
#include <cstring>

namespace win::gdi {

namespace {

// The low word goes first, the order playback reads a 32-bit value in: 0x00C08040 is written as
// 0x8040, then 0x00C0.
void PutDword(std::vector<WORD>& words, DWORD value) {
    words.push_back(static_cast<WORD>(value & 0xFFFF));
    words.push_back(static_cast<WORD>(value >> 16));
}

// Bytes appended as little-endian words (an odd byte padded with 0).
void AppendBytes(std::vector<WORD>& words, const std::vector<BYTE>& bytes) {
    // Two bytes make one word with the first in the low half, so {0x41, 0x42, 0x43} becomes
    // 0x4241, 0x0043. Empty input adds nothing.
    for (std::size_t i = 0; i < bytes.size(); i += 2)
        words.push_back(
            static_cast<WORD>(bytes[i] | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0)));
}

// Overwrites `width` bytes from `at`, lowest byte first. The vector must already reach `at +
// width`, as nothing here makes it grow.
void PutLe(std::vector<BYTE>& bytes, std::size_t at, DWORD value, int width) {
    for (int i = 0; i < width; ++i)
        bytes[at + i] = static_cast<BYTE>(value >> (8 * i));
}

// A packed bitmap's header: BITMAPINFOHEADER of `bits` per pixel, bottom-up.
std::vector<BYTE> PackedHeader(int width, int height, int bits, int colours) {
    // Everything is zeroed first, so the header fields not set below stay 0 (no compression, no
    // stated image size) and the colour table starts out black. The caller fills in the table and
    // appends the rows.
    std::vector<BYTE> bytes(40 + 4 * colours, 0);
    PutLe(bytes, 0, 40, 4);
    PutLe(bytes, 4, static_cast<DWORD>(width), 4);
    PutLe(bytes, 8, static_cast<DWORD>(height), 4);
    PutLe(bytes, 12, 1, 2);
    PutLe(bytes, 14, static_cast<DWORD>(bits), 2);
    PutLe(bytes, 32, static_cast<DWORD>(colours), 4);
    return bytes;
}

// The 8x8 pattern of a pattern brush as a packed bitmap: black and white in
// one bit a pixel when the brush draws in the DC's colours, else 24 bits.
std::vector<BYTE> PatternBitmap(const BrushData& brush) {
    if (brush.monoPattern) {
        std::vector<BYTE> bytes = PackedHeader(8, 8, 1, 2);
        PutLe(bytes, 40 + 4, 0x00FFFFFF, 4); // entry 1: white
        // Row 7 goes first because a positive height means a bottom-up bitmap.
        for (int row = 7; row >= 0; --row) {
            // The leftmost pixel is the highest bit, so white at x = 0 and 1 gives 0xC0. Only pure
            // white sets a bit; every other colour counts as entry 0, black.
            BYTE bits = 0;
            for (int x = 0; x < 8; ++x)
                if ((brush.pattern.pixel(x, row) & 0xFFFFFF) == 0xFFFFFF)
                    bits |= static_cast<BYTE>(0x80 >> x);
            // Bitmap rows are padded to 4 bytes, so the one byte of pixels takes three zeros. The
            // whole bitmap is 48 + 8 * 4 = 80 bytes.
            bytes.insert(bytes.end(), {bits, 0, 0, 0});
        }
        return bytes;
    }
    // Eight pixels of 3 bytes make 24, already a multiple of 4, so these rows need no padding.
    std::vector<BYTE> bytes = PackedHeader(8, 8, 24, 0);
    for (int row = 7; row >= 0; --row)
        for (int x = 0; x < 8; ++x) {
            const QRgb p = brush.pattern.pixel(x, row);
            bytes.insert(bytes.end(), {static_cast<BYTE>(qBlue(p)), static_cast<BYTE>(qGreen(p)),
                                       static_cast<BYTE>(qRed(p))});
        }
    return bytes;
}

} // namespace

// The range takes in both signed and unsigned 16-bit values, since a metafile word may be read
// either way: -1 and 65535 are both written as 0xFFFF.
bool FitsWord(long long value) {
    return value >= -32768 && value <= 65535;
}

bool MetafileRecording::RecordWords(WORD function, const std::vector<WORD>& params) {
    // A record's size counts words, its own size (2) and function (1) included: two parameters
    // give 5.
    const std::size_t size = 3 + params.size();
    // Never past what playback takes: header, these records and the end record.
    const std::size_t total = 9 + mWords.size() + size + 3;
    // The check comes before the first push_back, so a refused record leaves mWords and mLargest
    // as they were. Sizes are in words and the limit in bytes, hence the doubling.
    if (total * 2 > kMetafilePlayMaxBytes)
        return false;
    mWords.push_back(static_cast<WORD>(size & 0xFFFF));
    mWords.push_back(static_cast<WORD>(size >> 16));
    mWords.push_back(function);
    mWords.insert(mWords.end(), params.begin(), params.end());
    // The header states the largest record, so this must follow each record that is written.
    mLargest = std::max<DWORD>(mLargest, static_cast<DWORD>(size));
    return true;
}

bool MetafileRecording::Record(WORD function, std::initializer_list<long long> params) {
    // The words are gathered apart from mWords, so a value that does not fit halfway through
    // leaves no partial record behind.
    std::vector<WORD> words;
    for (long long p : params) {
        if (!FitsWord(p))
            return false;
        words.push_back(static_cast<WORD>(p & 0xFFFF));
    }
    return RecordWords(function, words);
}

// Builds the create record for the object's kind, then gives it the lowest free slot. The record
// holds no slot number: playback also puts each new object in its lowest free slot, so both sides
// must count alike. Slot and handle are noted only once the record is written.
bool MetafileRecording::Make(HGDIOBJ handle) {
    Object* object = FindObject(handle);
    if (!object)
        return false;
    std::vector<WORD> params;
    WORD function = 0;
    switch (object->kind) {
    case ObjectKind::Pen:
        if (!FitsWord(object->pen.width))
            return false;
        function = kMetaCreatePenIndirect;
        // The width is a point in this record; its y is unused and written as 0.
        params = {static_cast<WORD>(object->pen.style), static_cast<WORD>(object->pen.width), 0};
        PutDword(params, object->pen.color);
        break;
    case ObjectKind::Brush:
        if (object->brush.style == BS_PATTERN) {
            function = kMetaDibCreatePatternBrush;
            params = {BS_DIBPATTERN, DIB_RGB_COLORS};
            AppendBytes(params, PatternBitmap(object->brush));
        } else {
            function = kMetaCreateBrushIndirect;
            params = {static_cast<WORD>(object->brush.style)};
            PutDword(params, object->brush.color);
            params.push_back(static_cast<WORD>(object->brush.hatch));
        }
        break;
    case ObjectKind::Font: {
        const LOGFONT& f = object->font;
        // All five figures are checked before any bytes are made, as the loop below keeps only
        // their low 16 bits.
        for (LONG v : {f.lfHeight, f.lfWidth, f.lfEscapement, f.lfOrientation, f.lfWeight})
            if (!FitsWord(v))
                return false;
        function = kMetaCreateFontIndirect;
        std::vector<BYTE> bytes;
        // Each figure becomes two bytes, low one first: a height of -11 is 0xFFF5 and gives F5 FF.
        for (LONG v : {f.lfHeight, f.lfWidth, f.lfEscapement, f.lfOrientation, f.lfWeight}) {
            bytes.push_back(static_cast<BYTE>(v & 0xFF));
            bytes.push_back(static_cast<BYTE>((v >> 8) & 0xFF));
        }
        bytes.insert(bytes.end(),
                     {f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision,
                      f.lfClipPrecision, f.lfQuality, f.lfPitchAndFamily});
        // Only the used part of the name is written, with one closing zero. "System" gives 18 + 6
        // + 1 = 25 bytes, which AppendBytes pads to 13 words.
        const std::size_t face = strnlen(f.lfFaceName, LF_FACESIZE - 1);
        bytes.insert(bytes.end(), f.lfFaceName, f.lfFaceName + face);
        bytes.push_back(0);
        AppendBytes(params, bytes);
        break;
    }
    default:
        // Bitmaps, regions and palettes are not objects of a metafile here.
        return false;
    }
    // A slot given back by Forget is taken before the table grows: with slots 0 and 2 in use, the
    // new object goes to 1.
    auto free = std::find(mUsed.begin(), mUsed.end(), false);
    if (free == mUsed.end()) {
        if (mUsed.size() >= kMetafilePlayMaxObjects)
            return false;
        // If the record is refused below, this slot stays marked free and the next object can take
        // it.
        mUsed.push_back(false);
        free = mUsed.end() - 1;
    }
    if (!RecordWords(function, params))
        return false;
    *free = true;
    mSlots[handle] = static_cast<WORD>(free - mUsed.begin());
    return true;
}

// The create record is written only on the first selection; later ones write just the select
// record with the known slot. Stock objects are made in the table in the same way.
bool MetafileRecording::Select(HGDIOBJ object) {
    if (!mSlots.count(object) && !Make(object))
        return false;
    return Record(kMetaSelectObject, {mSlots[object]});
}

// Does nothing for an object this recording never selected, so DeleteObject can call it for every
// recording.
void MetafileRecording::Forget(HGDIOBJ object) {
    auto found = mSlots.find(object);
    if (found == mSlots.end())
        return;
    const WORD slot = found->second;
    mSlots.erase(found);
    // Without room for the record the slot stays taken: a later object
    // must not be made in a slot that playback still holds.
    if (Record(kMetaDeleteObject, {slot}))
        mUsed[slot] = false;
}

HMETAFILE MetafileRecording::Finish() {
    // Header (9 words), records and end record (3 words). An empty recording is 12 words, or 24
    // bytes.
    const std::size_t words = 9 + mWords.size() + 3;
    std::vector<WORD> all = {kMetafileInMemory,
                             9,
                             0x0300,
                             static_cast<WORD>(words & 0xFFFF),
                             static_cast<WORD>(words >> 16),
                             static_cast<WORD>(mUsed.size()),
                             static_cast<WORD>(mLargest & 0xFFFF),
                             static_cast<WORD>(mLargest >> 16),
                             0};
    all.insert(all.end(), mWords.begin(), mWords.end());
    all.insert(all.end(), {3, 0, kMetaEndOfFile});
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(all.size() * 2));
    if (!block)
        return nullptr;
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    if (!bytes) {
        GlobalFree(block);
        return nullptr;
    }
    // Bytes are written one by one, low byte first, so the layout does not depend on the machine's
    // byte order.
    for (std::size_t i = 0; i < all.size(); ++i) {
        bytes[2 * i] = static_cast<BYTE>(all[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<BYTE>(all[i] >> 8);
    }
    GlobalUnlock(block);
    // On success the block belongs to the metafile and must not be freed here; on failure it is
    // still ours.
    HMETAFILE metafile = SetMetaFileBits(block);
    if (!metafile)
        GlobalFree(block);
    return metafile;
}

// The recording belongs to its DC, so the pointer is good only until CloseMetaFile erases that DC.
MetafileRecording* RecordingOf(HDC handle) {
    DeviceContext* dc = FindDc(handle);
    return dc ? dc->recording.get() : nullptr;
}

// Exactly `count` bytes are read and no closing zero is looked for, so the text may contain zeros
// but must be at least that long.
void AppendText(std::vector<WORD>& words, LPCSTR text, UINT count) {
    std::vector<BYTE> bytes(text, text + count);
    AppendBytes(words, bytes);
}

void AppendPackedBitmap(std::vector<WORD>& words, const QImage& image, const QRect& area) {
    std::vector<BYTE> bytes = PackedHeader(area.width(), area.height(), 24, 0);
    // Bytes that bring a row to a multiple of 4: a width of 5 gives 15 bytes and a pad of 1; a
    // width of 4 gives 12 and a pad of 0, thanks to the outer remainder.
    const int pad = (4 - (area.width() * 3) % 4) % 4;
    for (int y = area.bottom(); y >= area.top(); --y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // The area may reach beyond the image, where pixel() must not be called.
            const QRgb p = image.rect().contains(x, y) ? image.pixel(x, y) : 0xFFFFFFFF;
            bytes.insert(bytes.end(), {static_cast<BYTE>(qBlue(p)), static_cast<BYTE>(qGreen(p)),
                                       static_cast<BYTE>(qRed(p))});
        }
        bytes.insert(bytes.end(), static_cast<std::size_t>(pad), 0);
    }
    AppendBytes(words, bytes);
}

} // namespace win::gdi

using namespace win::gdi;

HDC CreateMetaFile(LPCSTR file) {
    // Metafiles on disk are not made here.
    if (file)
        return nullptr;
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DcKind::Metafile;
    dc->recording = std::make_unique<MetafileRecording>();
    // AddDc sets the default pen, brush and font directly in the DC, so they write no records.
    // They enter the metafile's table only when selected by a call.
    return AddDc(std::move(dc));
}

HMETAFILE CloseMetaFile(HDC handle) {
    DeviceContext* dc = FindDc(handle);
    if (!dc || !dc->recording)
        return nullptr;
    // The order matters: the records die with the DC, so they are turned into a metafile first,
    // and the selected tools are released before the DC is erased. The DC goes even when Finish
    // returns null.
    HMETAFILE metafile = dc->recording->Finish();
    DeselectAll(*dc);
    EraseDc(handle);
    return metafile;
}
