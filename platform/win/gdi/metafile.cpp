// Metafile handles over blocks of global memory holding standard metafile
// bytes, every block checked by the bounded reader before a handle is made,
// and their playback through the reader's drawing records.

#include "platform/win/gdi.h"
#include "platform/win/gdi/gdi_internal.h"
#include "platform/win/kernel.h"
#include "platform/win/metafile_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Handles count up in steps of 16 from an odd base, so that no metafile
// handle ever equals a handle of another GDI object, and none is reused.
std::uintptr_t gNextMetafile = 0x7E000008;

// The map is allocated once and never destroyed, so it stays usable while other static objects are
// torn down at exit. Each entry ties a handle to the global block it owns.
std::unordered_map<std::uintptr_t, HGLOBAL>& Metafiles() {
    static auto* metafiles = new std::unordered_map<std::uintptr_t, HGLOBAL>();
    return *metafiles;
}

// The live metafile's entry, or end().
auto FindMetafile(HMETAFILE metafile) {
    // The iterator answered dies when its entry is erased, and adding a metafile may rehash the
    // map, so callers take the block out of it first.
    return Metafiles().find(reinterpret_cast<std::uintptr_t>(metafile));
}

// Whether the block holds a whole standard metafile.
bool HoldsMetafile(HGLOBAL block) {
    // The reader gets no place for a drawing or an error text, since just its verdict is wanted.
    // The block is unlocked again before answering, so the check leaves its lock count as it was.
    const DWORD size = GlobalSize(block);
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
    if (!bytes)
        return false;
    const bool whole = win::ReadMetafileBytes(bytes, size, nullptr, nullptr);
    GlobalUnlock(block);
    return whole;
}

// Takes over a block the caller has already checked or copied from a registered one. The counter
// moves on before the entry is stored: the first handle is 0x7E000008, the next 0x7E000018.
HMETAFILE AddMetafile(HGLOBAL block) {
    const std::uintptr_t handle = gNextMetafile;
    gNextMetafile += 16;
    Metafiles()[handle] = block;
    return reinterpret_cast<HMETAFILE>(handle);
}

} // namespace

// On success the block itself, not a copy, belongs to the new handle, and DeleteMetaFile will free
// it. On failure nothing is registered and the block stays with the caller.
HMETAFILE SetMetaFileBits(HGLOBAL bits) {
    if (!bits || !HoldsMetafile(bits))
        return nullptr;
    // The map is keyed by handle, so finding a block means walking it. Two handles over one block
    // would free it twice when both were deleted.
    for (const auto& [handle, block] : Metafiles())
        if (block == bits)
            return nullptr; // already another metafile's block
    return AddMetafile(bits);
}

// Ends the handle but not the memory: the entry goes and the block passes to the caller, who must
// free it or hand it to SetMetaFileBits again. An unknown handle answers null.
HGLOBAL GetMetaFileBits(HMETAFILE metafile) {
    const auto found = FindMetafile(metafile);
    if (found == Metafiles().end())
        return nullptr;
    HGLOBAL block = found->second;
    Metafiles().erase(found);
    return block;
}

// Copies in memory only, so a file name is refused with null. The copy gets its own block and
// handle, and either metafile can be deleted without touching the other.
HMETAFILE CopyMetaFile(HMETAFILE metafile, LPCSTR file) {
    const auto found = FindMetafile(metafile);
    if (found == Metafiles().end() || file)
        return nullptr;
    const HGLOBAL source = found->second;
    const DWORD size = GlobalSize(source);
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!copy)
        return nullptr;
    const void* from = GlobalLock(source);
    void* to = GlobalLock(copy);
    if (from && to)
        std::memcpy(to, from, size);
    // Each block is unlocked only if its own lock succeeded. Should either lock fail, the new
    // block is freed here, because no handle owns it yet.
    if (from)
        GlobalUnlock(source);
    if (to)
        GlobalUnlock(copy);
    if (!from || !to) {
        GlobalFree(copy);
        return nullptr;
    }
    return AddMetafile(copy);
}

BOOL DeleteMetaFile(HMETAFILE metafile) {
    // Taking the block back through GetMetaFileBits removes the handle first, so no entry is left
    // pointing at freed memory. A second delete of the same handle finds nothing and answers
    // FALSE.
    HGLOBAL block = GetMetaFileBits(metafile);
    if (!block)
        return FALSE;
    GlobalFree(block);
    return TRUE;
}

// ---- playback -------------------------------------------------------------------

namespace {

using win::MetafileParam;
using win::MetafileRecord;

// Plays one checked record; the objects the metafile made live in `objects`.
class Player {
public:
    // Keeps only a pointer to the bytes and a reference to the slots, so both must outlive the
    // player.
    Player(HDC dc, const BYTE* bytes, std::vector<HGDIOBJ>& objects)
        : mDc(dc), mBytes(bytes), mObjects(objects) {}

    // Makes `r` the current record, which W, S, D and the other readers below work on, then turns
    // it into the matching GDI call. Records hold their parameters mostly in reverse: the last
    // argument of the call is word 0, so a point is read as x from S(1) and y from S(0).
    void Play(const MetafileRecord& r) {
        mRecord = &r;
        switch (r.function) {
        case win::kMetaSaveDC:
            SaveDC(mDc);
            break;
        case win::kMetaRestoreDC:
            RestoreDC(mDc, S(0));
            break;
        case win::kMetaSetBkMode:
            SetBkMode(mDc, S(0));
            break;
        case win::kMetaSetMapMode:
            SetMapMode(mDc, S(0));
            break;
        case win::kMetaSetROP2:
            SetROP2(mDc, S(0));
            break;
        case win::kMetaSetPolyFillMode:
            SetPolyFillMode(mDc, S(0));
            break;
        case win::kMetaSetStretchBltMode:
            SetStretchBltMode(mDc, S(0));
            break;
        case win::kMetaSetTextCharExtra:
            SetTextCharacterExtra(mDc, S(0));
            break;
        case win::kMetaSetTextAlign:
            SetTextAlign(mDc, W(0));
            break;
        case win::kMetaSelectObject:
            // The slot number indexes the table directly, so it must be below the header's object
            // count, which is the table's size. An empty slot leaves the current selection alone.
            if (mObjects[W(0)])
                SelectObject(mDc, mObjects[W(0)]);
            break;
        case win::kMetaDeleteObject:
            if (mObjects[W(0)])
                DeleteObject(mObjects[W(0)]);
            // Emptying the slot lets a later creation reuse it, as the numbering of metafile
            // objects expects: with slots 0 to 2 full, deleting 1 sends the next object to slot 1.
            mObjects[W(0)] = nullptr;
            break;
        case win::kMetaSetBkColor:
            SetBkColor(mDc, D(0));
            break;
        case win::kMetaSetTextColor:
            SetTextColor(mDc, D(0));
            break;
        case win::kMetaSetWindowOrg:
            SetWindowOrgEx(mDc, S(1), S(0), nullptr);
            break;
        case win::kMetaSetWindowExt:
            SetWindowExtEx(mDc, S(1), S(0), nullptr);
            break;
        case win::kMetaSetViewportOrg:
            SetViewportOrgEx(mDc, S(1), S(0), nullptr);
            break;
        case win::kMetaSetViewportExt:
            SetViewportExtEx(mDc, S(1), S(0), nullptr);
            break;
        case win::kMetaOffsetWindowOrg:
            OffsetWindowOrgEx(mDc, S(1), S(0), nullptr);
            break;
        case win::kMetaOffsetViewportOrg:
            OffsetViewportOrgEx(mDc, S(1), S(0), nullptr);
            break;
        case win::kMetaLineTo:
            LineTo(mDc, S(1), S(0));
            break;
        case win::kMetaMoveTo:
            MoveToEx(mDc, S(1), S(0), nullptr);
            break;
        case win::kMetaOffsetClipRgn:
            OffsetClipRgn(mDc, S(1), S(0));
            break;
        case win::kMetaExcludeClipRect:
            ExcludeClipRect(mDc, S(3), S(2), S(1), S(0));
            break;
        case win::kMetaIntersectClipRect:
            IntersectClipRect(mDc, S(3), S(2), S(1), S(0));
            break;
        case win::kMetaEllipse:
            Ellipse(mDc, S(3), S(2), S(1), S(0));
            break;
        case win::kMetaRectangle:
            Rectangle(mDc, S(3), S(2), S(1), S(0));
            break;
        case win::kMetaSetPixel:
            // The colour fills words 0 and 1, so y and x follow at 2 and 3. PatBlt's raster code
            // shifts its coordinates in the same way.
            SetPixel(mDc, S(3), S(2), D(0));
            break;
        case win::kMetaRoundRect:
            RoundRect(mDc, S(5), S(4), S(3), S(2), S(1), S(0));
            break;
        case win::kMetaPatBlt:
            PatBlt(mDc, S(5), S(4), S(3), S(2), D(0));
            break;
        case win::kMetaArc:
            Arc(mDc, S(7), S(6), S(5), S(4), S(3), S(2), S(1), S(0));
            break;
        case win::kMetaPie:
            Pie(mDc, S(7), S(6), S(5), S(4), S(3), S(2), S(1), S(0));
            break;
        case win::kMetaChord:
            Chord(mDc, S(7), S(6), S(5), S(4), S(3), S(2), S(1), S(0));
            break;
        case win::kMetaPolygon:
        case win::kMetaPolyline: {
            const int count = W(0);
            const std::vector<POINT> points = Points(1, count);
            if (r.function == win::kMetaPolygon)
                Polygon(mDc, points.data(), count);
            else
                Polyline(mDc, points.data(), count);
            break;
        }
        case win::kMetaPolyPolygon: {
            const int polygons = W(0);
            std::vector<int> counts;
            int total = 0;
            for (int i = 0; i < polygons; ++i) {
                counts.push_back(W(1 + i));
                total += counts.back();
            }
            // The points of all polygons follow the list of counts without gaps. For two polygons
            // of 3 and 4 points, the counts are words 1 and 2, and 7 points are read from word 3.
            const std::vector<POINT> points = Points(1 + polygons, total);
            PolyPolygon(mDc, points.data(), counts.data(), polygons);
            break;
        }
        case win::kMetaTextOut: {
            const UINT count = W(0);
            // Text is padded to whole words, and the position comes after it, y before x. Five
            // characters take three words, so `after` is 4, y is word 4 and x is word 5.
            const std::size_t after = 1 + (count + 1) / 2;
            TextOut(mDc, S(after + 1), S(after), Text(1), static_cast<int>(count));
            break;
        }
        case win::kMetaExtTextOut: {
            const UINT count = W(2);
            const UINT options = W(3);
            // The rectangle is present only when an option uses it, and everything after it moves
            // by four words. Unlike the shape records, it is stored left, top, right, bottom.
            const std::size_t rectWords = (options & (ETO_OPAQUE | ETO_CLIPPED)) ? 4 : 0;
            RECT rect{};
            if (rectWords)
                rect = RECT{S(4), S(5), S(6), S(7)};
            const std::size_t textAt = 4 + rectWords;
            const std::size_t widthsAt = textAt + (count + 1) / 2;
            std::vector<int> widths;
            // Character widths are optional, and only the record's length tells whether they are
            // there. With a rectangle and 3 characters, text starts at word 8 and widths at word
            // 10, so they are read only if the record has at least 13 parameter words.
            if (Words() >= widthsAt + count)
                for (UINT i = 0; i < count; ++i)
                    widths.push_back(S(widthsAt + i));
            ExtTextOut(mDc, S(1), S(0), options, rectWords ? &rect : nullptr, Text(textAt), count,
                       widths.empty() ? nullptr : widths.data());
            break;
        }
        case win::kMetaCreatePenIndirect:
            // The pen's width is stored as a point, of which only x counts, so word 2 is skipped
            // and the colour starts at word 3.
            Keep(CreatePen(S(0), S(1), D(3)));
            break;
        case win::kMetaCreateBrushIndirect: {
            // Only the brushes whose fields are values: a pattern brush's
            // bitmap is never taken from a record's number.
            const WORD style = W(0);
            if (style == BS_SOLID || style == BS_NULL || style == BS_HATCHED) {
                LOGBRUSH brush{style, D(1), static_cast<std::intptr_t>(W(3))};
                Keep(CreateBrushIndirect(&brush));
            } else {
                // Another style still has to fill a slot, or the objects created later would land
                // under the wrong numbers.
                Keep(GetStockObject(NULL_BRUSH));
            }
            break;
        }
        case win::kMetaCreateFontIndirect:
            Keep(CreateFontIndirect(&Font()));
            break;
        case win::kMetaDibCreatePatternBrush: {
            HBITMAP pattern = Bitmap(2);
            Keep(pattern ? static_cast<HGDIOBJ>(CreatePatternBrush(pattern))
                         : GetStockObject(NULL_BRUSH));
            // The brush keeps its own 8x8 copy of the pattern, so the bitmap is no longer needed
            // once the brush is made.
            if (pattern)
                DeleteObject(pattern);
            break;
        }
        case win::kMetaDibBitBlt:
            // This record has no separate source size, so the width and height in words 5 and 4
            // are passed twice and nothing is scaled.
            Transfer(8, S(7), S(6), S(5), S(4), S(3), S(2), S(5), S(4), D(0));
            break;
        case win::kMetaDibStretchBlt:
            Transfer(10, S(9), S(8), S(7), S(6), S(5), S(4), S(3), S(2), D(0));
            break;
        case win::kMetaStretchDib:
            // Word 2 says how the colour table is to be read. Tables that do not hold RGB colours
            // are skipped, and the record draws nothing.
            if (W(2) == DIB_RGB_COLORS)
                Transfer(11, S(10), S(9), S(8), S(7), S(6), S(5), S(4), S(3), D(0));
            break;
        default:
            break;
        }
    }

private:
    WORD W(std::size_t i) const { return MetafileParam(mBytes, *mRecord, i); }
    // Going through SHORT keeps the sign: the word 0xFFFF becomes -1, not 65535.
    int S(std::size_t i) const { return static_cast<SHORT>(W(i)); }
    // The low word comes first: 0x5678 followed by 0x1234 gives 0x12345678.
    DWORD D(std::size_t i) const { return W(i) | (static_cast<DWORD>(W(i + 1)) << 16); }
    // The record's size counts its own three header words (two for the size, one for the
    // function), which are the 6 bytes that At skips.
    std::size_t Words() const { return mRecord->sizeWords - 3; }
    const BYTE* At(std::size_t word) const { return mBytes + mRecord->offset + 6 + 2 * word; }
    LPCSTR Text(std::size_t word) const { return reinterpret_cast<LPCSTR>(At(word)); }

    std::vector<POINT> Points(std::size_t first, int count) const {
        std::vector<POINT> points;
        for (int i = 0; i < count; ++i)
            points.push_back(POINT{S(first + 2 * i), S(first + 2 * i + 1)});
        return points;
    }

    // Five signed words come first, then eight single bytes in words 5 to 8, then the face name
    // from word 9, which is byte 18. The answer refers to mFont and is overwritten by the next
    // call.
    const LOGFONT& Font() {
        mFont = LOGFONT{};
        mFont.lfHeight = S(0);
        mFont.lfWidth = S(1);
        mFont.lfEscapement = S(2);
        mFont.lfOrientation = S(3);
        mFont.lfWeight = S(4);
        const BYTE* p = At(5);
        mFont.lfItalic = p[0];
        mFont.lfUnderline = p[1];
        mFont.lfStrikeOut = p[2];
        mFont.lfCharSet = p[3];
        mFont.lfOutPrecision = p[4];
        mFont.lfClipPrecision = p[5];
        mFont.lfQuality = p[6];
        mFont.lfPitchAndFamily = p[7];
        // The face: what the record holds, up to its zero and the field's size.
        const std::size_t room = std::min<std::size_t>(Words() * 2 - 18, LF_FACESIZE - 1);
        const BYTE* face = At(9);
        // mFont was zeroed above and at most LF_FACESIZE - 1 characters are copied, so the name is
        // still terminated when the record holds no zero.
        for (std::size_t i = 0; i < room && face[i]; ++i)
            mFont.lfFaceName[i] = static_cast<char>(face[i]);
        return mFont;
    }

    // Everything from `word` to the record's end is offered as the bitmap. With 28 parameter words
    // and a bitmap at word 8, that is 40 bytes.
    HBITMAP Bitmap(std::size_t word) const {
        return win::CreateBitmapFromDibBytes(At(word), (Words() - word) * 2);
    }

    void Transfer(std::size_t bitmapWord, int x, int y, int width, int height, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, DWORD rop) {
        // Bytes that make no bitmap draw nothing, and playback goes on with the next record.
        HBITMAP bitmap = Bitmap(bitmapWord);
        if (!bitmap)
            return;
        HDC memory = CreateCompatibleDC(mDc);
        HGDIOBJ old = SelectObject(memory, bitmap);
        StretchBlt(mDc, x, y, width, height, memory, xSrc, ySrc, srcWidth, srcHeight, rop);
        // The old bitmap goes back in before the cleanup, so the temporary one is no longer
        // selected when it is deleted.
        SelectObject(memory, old);
        DeleteDC(memory);
        DeleteObject(bitmap);
    }

    // An object the metafile made takes the lowest free slot, as in the
    // reader's count (a failure keeps the slot, holding nothing).
    void Keep(HGDIOBJ object) {
        for (HGDIOBJ& slot : mObjects)
            if (!slot) {
                // A failed creation stores the stock null brush, because a null slot would count
                // as free and the next object would take its number.
                slot = object ? object : GetStockObject(NULL_BRUSH);
                return;
            }
    }

    HDC mDc;
    const BYTE* mBytes;
    std::vector<HGDIOBJ>& mObjects;
    // Set at the start of Play; the readers above dereference it, so they may run only from there.
    const MetafileRecord* mRecord = nullptr;
    LOGFONT mFont{};
};

} // namespace

BOOL PlayMetaFile(HDC dc, HMETAFILE metafile) {
    const auto found = FindMetafile(metafile);
    if (found == Metafiles().end() || GetObjectType(dc) == 0) {
        win::SetLastErrorText("not a metafile or not a device context");
        return FALSE;
    }
    const HGLOBAL block = found->second;
    const DWORD size = GlobalSize(block);
    const auto* locked = static_cast<const BYTE*>(GlobalLock(block));
    if (!locked)
        return FALSE;
    // A copy: what plays may not change under the player.
    const std::vector<BYTE> bytes(locked, locked + size);
    // The copy is complete, so the block need not stay locked while the drawing calls run.
    GlobalUnlock(block);
    win::MetafileDrawing drawing;
    std::string error;
    // The whole metafile is read before the DC is touched, so malformed bytes draw nothing at all
    // and leave the reader's message as the error text.
    if (!win::ReadMetafileDrawing(bytes.data(), bytes.size(), &drawing, &error)) {
        win::SetLastErrorText(error);
        return FALSE;
    }
    const int saved = SaveDC(dc);
    // The header's object count fixes the number of slots, all empty at first.
    std::vector<HGDIOBJ> objects(drawing.header.objects, nullptr);
    Player player(dc, bytes.data(), objects);
    for (const MetafileRecord& record : drawing.records)
        player.Play(record);
    // Restoring comes before the deletions below: it puts the caller's objects back into the DC,
    // so those the metafile made are let go first. It also undoes the mapping, colours and
    // clipping the records set.
    RestoreDC(dc, saved);
    // Frees what the metafile created but did not delete itself; slots its own delete records
    // emptied are null and skipped.
    for (HGDIOBJ object : objects)
        if (object)
            DeleteObject(object);
    win::SetLastErrorText("");
    return TRUE;
}
