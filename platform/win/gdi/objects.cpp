// GDI objects: the handle table, the stock objects, creation, selection and
// deletion of pens, brushes, fonts, bitmaps, regions and palettes.

#include "platform/win/gdi/gdi_state.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace win::gdi {
namespace {

// Handles are never reused: a stale handle can never match a newer object.
std::uintptr_t gNextHandle = 0x10010;

// The map is never destroyed, so lookups made while the program shuts down still find it. It owns
// the objects: a pointer from FindObject is good until the entry is erased.
std::unordered_map<std::uintptr_t, std::unique_ptr<Object>>& Objects() {
    static auto* objects = new std::unordered_map<std::uintptr_t, std::unique_ptr<Object>>();
    return *objects;
}

std::unordered_map<std::uintptr_t, std::unique_ptr<DeviceContext>>& Dcs() {
    static auto* dcs = new std::unordered_map<std::uintptr_t, std::unique_ptr<DeviceContext>>();
    return *dcs;
}

// Objects and DCs draw from this one counter, in steps of 16 (0x10010, 0x10020, ...), so no value
// names both an object and a DC.
std::uintptr_t NewHandle() {
    std::uintptr_t handle = gNextHandle;
    gNextHandle += 16;
    return handle;
}

// The field is cleared first and at most LF_FACESIZE - 1 characters are copied, so a long name is
// cut and the last byte remains zero.
void CopyFace(LOGFONT& font, const char* face) {
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
}

LOGFONT StockFont(int index) {
    LOGFONT font{};
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = ANSI_CHARSET;
    switch (index) {
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
        // The old system font: a bold proportional cell of 16 pixels.
        font.lfHeight = 16;
        font.lfWeight = FW_BOLD;
        font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        CopyFace(font, "System");
        break;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
        font.lfHeight = 12;
        font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        CopyFace(font, "Courier");
        break;
    default: // ANSI_VAR_FONT, DEFAULT_GUI_FONT
        // A negative height asks for the height of the characters, a positive one, as above, for
        // the height of the whole cell.
        font.lfHeight = -11;
        font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        CopyFace(font, "MS Sans Serif");
        break;
    }
    return font;
}

// Builds the object for one stock index without entering it in the table; StockHandle does that.
// An index with no case below gives null.
std::unique_ptr<Object> MakeStock(int index) {
    auto object = std::make_unique<Object>();
    // This mark makes DeleteObject leave the object alone and SetPaletteEntries refuse to change
    // it, since all users share the one handle.
    object->stock = true;
    auto brush = [&](UINT style, COLORREF color) {
        object->kind = ObjectKind::Brush;
        object->brush.style = style;
        object->brush.color = color;
    };
    auto pen = [&](UINT style, COLORREF color) {
        object->kind = ObjectKind::Pen;
        object->pen.style = style;
        object->pen.color = color;
    };
    switch (index) {
    case WHITE_BRUSH:
        brush(BS_SOLID, RGB(255, 255, 255));
        break;
    case LTGRAY_BRUSH:
        brush(BS_SOLID, RGB(192, 192, 192));
        break;
    case GRAY_BRUSH:
        brush(BS_SOLID, RGB(128, 128, 128));
        break;
    case DKGRAY_BRUSH:
        brush(BS_SOLID, RGB(64, 64, 64));
        break;
    case BLACK_BRUSH:
        brush(BS_SOLID, RGB(0, 0, 0));
        break;
    case NULL_BRUSH:
        brush(BS_NULL, 0);
        break;
    case WHITE_PEN:
        pen(PS_SOLID, RGB(255, 255, 255));
        break;
    case BLACK_PEN:
        pen(PS_SOLID, RGB(0, 0, 0));
        break;
    case NULL_PEN:
        pen(PS_NULL, 0);
        break;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
    case DEFAULT_GUI_FONT:
        object->kind = ObjectKind::Font;
        object->font = StockFont(index);
        break;
    case DEFAULT_PALETTE: {
        object->kind = ObjectKind::Palette;
        // The twenty static colours.
        static const BYTE colours[20][3] = {
            {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
            {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
            {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
            {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
        for (const auto& c : colours)
            object->palette.entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
        break;
    }
    default:
        return nullptr;
    }
    return object;
}

} // namespace

// Also finds objects whose deletion is pending. Release needs that to finish them, and a DC that
// still has one selected can go on using it. Calls that take a handle from the program use
// FindLive instead.
Object* FindObject(const void* handle) {
    auto& objects = Objects();
    auto it = objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == objects.end() ? nullptr : it->second.get();
}

Object* FindObject(const void* handle, ObjectKind kind) {
    Object* object = FindObject(handle);
    return object && object->kind == kind ? object : nullptr;
}

// An object deleted while selected is hidden from here on, though it stays in the table until its
// last Release.
Object* FindLive(const void* handle, ObjectKind kind) {
    Object* object = FindObject(handle, kind);
    return object && !object->deletePending ? object : nullptr;
}

Object* FindLive(const void* handle) {
    Object* object = FindObject(handle);
    return object && !object->deletePending ? object : nullptr;
}

// The table takes ownership, and the new handle is the only way back to the object.
void* AddObject(std::unique_ptr<Object> object) {
    std::uintptr_t handle = NewHandle();
    Objects()[handle] = std::move(object);
    return reinterpret_cast<void*>(handle);
}

// Counts one more selection. Each Retain needs its own Release, or a deleted object would never
// leave the table. Unknown handles, null among them, are ignored.
void Retain(void* handle) {
    if (Object* object = FindObject(handle))
        ++object->selectCount;
}

// Gives back one selection. An object deleted while selected twice survives the first Release and
// is destroyed by the second, after which pointers to it are invalid. An object with no deletion
// pending stays in the table at a count of 0.
void Release(void* handle) {
    Object* object = FindObject(handle);
    if (!object)
        return;
    if (object->selectCount > 0)
        --object->selectCount;
    if (object->selectCount == 0 && object->deletePending)
        Objects().erase(reinterpret_cast<std::uintptr_t>(handle));
}

// Each stock object is made on first request and its handle kept, so the same index gives the same
// handle from then on. Indices outside 0 to 17, and those MakeStock does not know, give null.
HGDIOBJ StockHandle(int index) {
    static std::array<void*, 18> stock{};
    if (index < 0 || index >= static_cast<int>(stock.size()))
        return nullptr;
    if (!stock[index]) {
        auto object = MakeStock(index);
        if (!object)
            return nullptr;
        stock[index] = AddObject(std::move(object));
    }
    return stock[index];
}

// The bitmap a memory DC holds before another is selected: a single black pixel shared by all such
// DCs. Being stock, it is exempt from the rule that a bitmap is selected into one DC at a time.
HBITMAP DefaultMemoryBitmap() {
    static void* handle = nullptr;
    if (!handle) {
        auto object = std::make_unique<Object>();
        object->kind = ObjectKind::Bitmap;
        object->stock = true;
        object->bitmap.image = QImage(1, 1, QImage::Format_RGB32);
        object->bitmap.image.fill(0xFF000000u);
        // The pixels are stored in 32 bits, but the bitmap reports itself as monochrome, which
        // GetObject and CreatePatternBrush go by.
        object->bitmap.bitsPixel = 1;
        handle = AddObject(std::move(object));
    }
    return static_cast<HBITMAP>(handle);
}

// ---- device context table ---------------------------------------------------------

DeviceContext* FindDc(HDC dc) {
    auto& dcs = Dcs();
    auto it = dcs.find(reinterpret_cast<std::uintptr_t>(dc));
    return it == dcs.end() ? nullptr : it->second.get();
}

HDC AddDc(std::unique_ptr<DeviceContext> dc) {
    std::uintptr_t handle = NewHandle();
    // The pointer is taken before the move, which leaves `dc` empty.
    auto* raw = dc.get();
    Dcs()[handle] = std::move(dc);
    HDC result = reinterpret_cast<HDC>(handle);
    SelectDefaults(result, *raw);
    return result;
}

// Writes over the handles without releasing what was there, so the DC must be new or just emptied
// by DeselectAll; otherwise the old objects' counts would stay too high.
void SelectDefaults(HDC handle, DeviceContext& dc) {
    dc.a.pen = static_cast<HPEN>(StockHandle(BLACK_PEN));
    dc.a.brush = static_cast<HBRUSH>(StockHandle(WHITE_BRUSH));
    dc.a.font = static_cast<HFONT>(StockHandle(SYSTEM_FONT));
    dc.a.palette = static_cast<HPALETTE>(StockHandle(DEFAULT_PALETTE));
    // The defaults are counted like any selection, because the first SelectObject releases the one
    // it replaces.
    Retain(dc.a.pen);
    Retain(dc.a.brush);
    Retain(dc.a.font);
    Retain(dc.a.palette);
    // Only memory DCs get a default bitmap, and SelectBitmap refuses all other kinds.
    if (dc.kind == DcKind::Memory) {
        dc.a.bitmap = DefaultMemoryBitmap();
        Retain(dc.a.bitmap);
        (void)handle;
    }
}

// Releases what the DC holds, in the sets kept in `saved` as well as the current one. Objects
// whose deletion waited for this DC are destroyed here if nothing else holds them.
void DeselectAll(DeviceContext& dc) {
    auto releaseSet = [&](DcAttributes& a) {
        Release(a.pen);
        Release(a.brush);
        Release(a.font);
        Release(a.palette);
        if (a.bitmap) {
            if (Object* bitmap = FindObject(a.bitmap, ObjectKind::Bitmap)) {
                // The bitmap becomes free for another DC only with its last hold. One held by a
                // saved set and the current set has a count of 2: the first pass leaves the mark,
                // the second clears it. This comes before Release, which may destroy the bitmap.
                if (bitmap->selectCount <= 1)
                    bitmap->bitmap.selectedInto = nullptr;
            }
            Release(a.bitmap);
        }
    };
    for (auto& saved : dc.saved)
        releaseSet(saved);
    releaseSet(dc.a);
    // With the sets gone, a second call cannot release the same saved handles twice.
    dc.saved.clear();
    dc.a = DcAttributes{};
}

// Destroys the DC but releases nothing it has selected, so DeselectAll must come first. False
// means that the handle was unknown.
bool EraseDc(HDC handle) {
    return Dcs().erase(reinterpret_cast<std::uintptr_t>(handle)) != 0;
}

// `visit` must not add or erase a DC, as that could invalidate the iterator of this loop.
void ForEachDc(const std::function<void(DeviceContext&)>& visit) {
    for (auto& entry : Dcs())
        visit(*entry.second);
}

} // namespace win::gdi

using namespace win::gdi;

HGDIOBJ GetStockObject(int object) {
    return StockHandle(object);
}

namespace {

// Returns the bitmap that was selected before, or null when the selection is refused, in which
// case nothing has changed.
HGDIOBJ SelectBitmap(HDC handle, DeviceContext& dc, HBITMAP bitmapHandle, Object& bitmap) {
    if (dc.kind != DcKind::Memory)
        return nullptr;
    // A bitmap can be in one memory DC at a time. Selecting it again into the same DC is allowed,
    // as it may be held there by a saved set.
    if (bitmap.bitmap.selectedInto && bitmap.bitmap.selectedInto != handle && !bitmap.stock)
        return nullptr;
    HBITMAP previous = dc.a.bitmap;
    // Already selected: the counts must stay as they are, since nothing is replaced.
    if (previous == bitmapHandle)
        return previous;
    Retain(bitmapHandle);
    if (!bitmap.stock)
        bitmap.bitmap.selectedInto = handle;
    dc.a.bitmap = bitmapHandle;
    // A bitmap saved by SaveDC still counts as selected into this DC.
    bool stillHeld = std::any_of(dc.saved.begin(), dc.saved.end(),
                                 [&](const DcAttributes& a) { return a.bitmap == previous; });
    // The mark is cleared before Release, which may destroy the old bitmap if its deletion was
    // pending.
    if (Object* old = FindObject(previous, ObjectKind::Bitmap); old && !stillHeld)
        old->bitmap.selectedInto = nullptr;
    Release(previous);
    return previous;
}

} // namespace

// Replaces the object of the same kind in the DC and returns the previous one, or null on failure.
// An object whose deletion is pending cannot be selected again. Regions differ: they go to
// SelectClipRgn and the result is a number.
HGDIOBJ SelectObject(HDC handle, HGDIOBJ objectHandle) {
    DeviceContext* dc = FindDc(handle);
    Object* object = FindLive(objectHandle);
    if (!dc || !object)
        return nullptr;
    // A metafile DC holds pens, brushes and fonts, each made in the
    // metafile's table the first time it is selected.
    if (dc->recording) {
        // Nothing is recorded or changed for a palette. Returning the current one keeps the call
        // from looking like a failure.
        if (object->kind == ObjectKind::Palette)
            return dc->a.palette;
        if (object->kind != ObjectKind::Pen && object->kind != ObjectKind::Brush &&
            object->kind != ObjectKind::Font)
            return nullptr;
        // Recording comes before the swap: if the record is refused, the DC keeps its old tool and
        // still matches what the metafile holds.
        if (!dc->recording->Select(objectHandle))
            return nullptr;
    }
    // Works for each handle type in the DC by taking the type from the slot. The new object is
    // counted before the old one is released, so selecting the same object again leaves its count
    // unchanged.
    auto swap = [&](auto& slot) -> HGDIOBJ {
        using Handle = std::remove_reference_t<decltype(slot)>;
        Handle previous = slot;
        Retain(objectHandle);
        slot = static_cast<Handle>(objectHandle);
        Release(previous);
        return previous;
    };
    switch (object->kind) {
    case ObjectKind::Pen:
        return swap(dc->a.pen);
    case ObjectKind::Brush:
        return swap(dc->a.brush);
    case ObjectKind::Font:
        return swap(dc->a.font);
    case ObjectKind::Palette:
        return swap(dc->a.palette);
    case ObjectKind::Bitmap:
        return SelectBitmap(handle, *dc, static_cast<HBITMAP>(objectHandle), *object);
    case ObjectKind::Region: {
        // The result is the region type cast to a handle, not the previous object, so it must not
        // be selected or deleted.
        int type = SelectClipRgn(handle, static_cast<HRGN>(objectHandle));
        return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(type));
    }
    }
    return nullptr;
}

BOOL DeleteObject(HGDIOBJ handle) {
    Object* object = FindLive(handle);
    if (!object)
        return FALSE;
    // Reports success without doing anything, so code that deletes whatever it was given can pass
    // a stock handle.
    if (object->stock)
        return TRUE;
    // The object leaves the tables of the metafiles being recorded.
    ForEachDc([handle](DeviceContext& dc) {
        if (dc.recording)
            dc.recording->Forget(handle);
    });
    // A DC still uses the object, so it only becomes invisible to FindLive. The last Release takes
    // it out of the table.
    if (object->selectCount > 0) {
        object->deletePending = true;
        return TRUE;
    }
    Objects().erase(reinterpret_cast<std::uintptr_t>(handle));
    return TRUE;
}

DWORD GetObjectType(HGDIOBJ handle) {
    // The DC table can be asked first without confusion, because DCs and objects never share a
    // handle value.
    if (DeviceContext* dc = FindDc(static_cast<HDC>(handle)))
        return dc->kind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
    Object* object = FindLive(handle);
    if (!object)
        return 0;
    switch (object->kind) {
    case ObjectKind::Pen:
        return OBJ_PEN;
    case ObjectKind::Brush:
        return OBJ_BRUSH;
    case ObjectKind::Font:
        return OBJ_FONT;
    case ObjectKind::Bitmap:
        return OBJ_BITMAP;
    case ObjectKind::Region:
        return OBJ_REGION;
    case ObjectKind::Palette:
        return OBJ_PAL;
    }
    return 0;
}

namespace {

// Without a buffer the result is the size needed; with one, it is the number of bytes copied. A
// short buffer gets just the start of the data: 16 bytes of data and a size of 4 copy 4. A size of
// zero or less copies nothing.
int CopyOut(const void* data, int dataSize, int size, void* buffer) {
    if (!buffer)
        return dataSize;
    if (size <= 0)
        return 0;
    int n = std::min(size, dataSize);
    std::memcpy(buffer, data, static_cast<std::size_t>(n));
    return n;
}

// Rounds the bits up to whole 16-bit words: 5 pixels of 24 bits are 120 bits, (120 + 15) / 16 = 8
// words, so 16 bytes. One-bit rows of 8 pixels take 2 bytes.
int RowBytes(int width, int bitsPixel) {
    // Rows of GetBitmapBits' layout are word-aligned.
    return ((width * bitsPixel + 15) / 16) * 2;
}

} // namespace

// Builds the public structure for the object's kind on the stack and hands it to CopyOut, so the
// caller gets a copy and cannot change the object through it. Unknown handles and regions give 0.
int GetObject(HGDIOBJ handle, int size, void* buffer) {
    Object* object = FindLive(handle);
    if (!object)
        return 0;
    switch (object->kind) {
    case ObjectKind::Pen: {
        LOGPEN pen{object->pen.style, POINT{object->pen.width, 0}, object->pen.color};
        return CopyOut(&pen, sizeof pen, size, buffer);
    }
    case ObjectKind::Brush: {
        LOGBRUSH brush{object->brush.style, object->brush.color, object->brush.hatch};
        return CopyOut(&brush, sizeof brush, size, buffer);
    }
    case ObjectKind::Font:
        return CopyOut(&object->font, sizeof object->font, size, buffer);
    case ObjectKind::Bitmap: {
        const BitmapData& b = object->bitmap;
        // Depth and row size come from the bitmap's stated bitsPixel, not from the format the
        // image is stored in. The pointer to the bits is null, so callers cannot reach the pixels
        // this way.
        BITMAP bm{0,
                  b.image.width(),
                  b.image.height(),
                  RowBytes(b.image.width(), b.bitsPixel),
                  1,
                  static_cast<BYTE>(b.bitsPixel),
                  nullptr};
        return CopyOut(&bm, sizeof bm, size, buffer);
    }
    case ObjectKind::Palette: {
        // For a palette the answer is just the number of entries as a WORD; the colours come from
        // GetPaletteEntries.
        WORD count = static_cast<WORD>(object->palette.entries.size());
        return CopyOut(&count, sizeof count, size, buffer);
    }
    case ObjectKind::Region:
        return 0;
    }
    return 0;
}

// Only checks the handle: there is no realized state to reset.
BOOL UnrealizeObject(HGDIOBJ handle) {
    return FindLive(handle) ? TRUE : FALSE;
}

// ---- pens, brushes, fonts ------------------------------------------------------------

HPEN CreatePen(int style, int width, COLORREF color) {
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        return nullptr;
    auto object = std::make_unique<Object>();
    object->kind = ObjectKind::Pen;
    object->pen.style = static_cast<UINT>(style);
    // A negative width becomes 0 instead of being refused.
    object->pen.width = std::max(0, width);
    object->pen.color = color;
    return static_cast<HPEN>(AddObject(std::move(object)));
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    if (!pen)
        return nullptr;
    // Only the x part of the width is used.
    return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color) {
    auto object = std::make_unique<Object>();
    object->kind = ObjectKind::Brush;
    object->brush.style = BS_SOLID;
    object->brush.color = color;
    return static_cast<HBRUSH>(AddObject(std::move(object)));
}

HBRUSH CreateHatchBrush(int style, COLORREF color) {
    if (style < HS_HORIZONTAL || style > HS_DIAGCROSS)
        return nullptr;
    auto object = std::make_unique<Object>();
    object->kind = ObjectKind::Brush;
    object->brush.style = BS_HATCHED;
    object->brush.hatch = style;
    object->brush.color = color;
    return static_cast<HBRUSH>(AddObject(std::move(object)));
}

// The brush takes a copy of the pixels, so the bitmap can be changed or deleted afterwards without
// affecting it.
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    Object* source = FindLive(bitmap, ObjectKind::Bitmap);
    if (!source || source->bitmap.image.isNull())
        return nullptr;
    auto object = std::make_unique<Object>();
    object->kind = ObjectKind::Brush;
    object->brush.style = BS_PATTERN;
    object->brush.hatch = static_cast<int>(0);
    // Kept because a monochrome pattern is drawn in the DC's colours; PatternBitmap also picks its
    // one-bit form by it.
    object->brush.monoPattern = source->bitmap.bitsPixel == 1;
    // Smaller bitmaps repeat to fill the 8x8 cell.
    QImage pattern(8, 8, QImage::Format_RGB32);
    const QImage& image = source->bitmap.image;
    // The remainder repeats a small bitmap: at a width of 3, column 7 takes source column 1. From
    // a bitmap larger than 8x8 only the top left corner is used. The null check above rules out a
    // division by zero.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pattern.setPixel(x, y, image.pixel(x % image.width(), y % image.height()));
    object->brush.pattern = pattern;
    return static_cast<HBRUSH>(AddObject(std::move(object)));
}

// lbHatch means something different for each style: a hatch style for BS_HATCHED, a bitmap handle
// for BS_PATTERN, and nothing for the other two.
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush)
        return nullptr;
    switch (brush->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(brush->lbColor);
    case BS_NULL:
        // This is the shared stock brush rather than a new one; DeleteObject leaves it in place,
        // so the caller may delete it like the others.
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED:
        return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
    case BS_PATTERN:
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    default:
        return nullptr;
    }
}

// The font is copied as given and no figure is checked here; Make refuses those that do not fit a
// metafile when the font is selected there.
HFONT CreateFontIndirect(const LOGFONT* font) {
    if (!font)
        return nullptr;
    auto object = std::make_unique<Object>();
    object->kind = ObjectKind::Font;
    object->font = *font;
    // A face name without its zero must not run past the field.
    object->font.lfFaceName[LF_FACESIZE - 1] = '\0';
    return static_cast<HFONT>(AddObject(std::move(object)));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                 DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR face) {
    // Zeroing the structure leaves the name empty when `face` is null, and keeps a closing zero
    // after strncpy has cut a long one.
    LOGFONT font{};
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfEscapement = escapement;
    font.lfOrientation = orientation;
    font.lfWeight = weight;
    // These fields are one byte wide, so only the low 8 bits of each argument are kept: 300 would
    // become 44.
    font.lfItalic = static_cast<BYTE>(italic);
    font.lfUnderline = static_cast<BYTE>(underline);
    font.lfStrikeOut = static_cast<BYTE>(strikeOut);
    font.lfCharSet = static_cast<BYTE>(charSet);
    font.lfOutPrecision = static_cast<BYTE>(outPrecision);
    font.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    font.lfQuality = static_cast<BYTE>(quality);
    font.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (face)
        std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&font);
}

// ---- palettes ---------------------------------------------------------------------

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    if (!palette)
        return nullptr;
    auto object = std::make_unique<Object>();
    object->kind = ObjectKind::Palette;
    // The entries follow the header in the caller's block.
    const PALETTEENTRY* entries = palette->palPalEntry;
    // The block must really hold palNumEntries entries. They are copied, so the caller can free it
    // after the call.
    object->palette.entries.assign(entries, entries + palette->palNumEntries);
    return static_cast<HPALETTE>(AddObject(std::move(object)));
}

// The kind is checked first because SelectObject would accept a pen or a brush as well. The last
// argument has no effect.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
    if (!FindLive(palette, ObjectKind::Palette))
        return nullptr;
    return static_cast<HPALETTE>(SelectObject(dc, palette));
}

// No colours are remapped, so a known DC reports 0 changed entries. An unknown one gives the error
// value, all bits set.
UINT RealizePalette(HDC dc) {
    return FindDc(dc) ? 0 : static_cast<UINT>(-1);
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
    Object* object = FindLive(palette, ObjectKind::Palette);
    if (!object)
        return 0;
    const auto& all = object->palette.entries;
    // Without a buffer the call asks for the number of entries, whatever `start` and `count` are.
    if (!entries)
        return static_cast<UINT>(all.size());
    if (start >= all.size())
        return 0;
    // Cut to what is left after `start`: with 20 entries, a start of 18 and a count of 5 give 2.
    // The check above keeps the subtraction from wrapping around.
    UINT n = std::min<UINT>(count, static_cast<UINT>(all.size()) - start);
    std::copy_n(all.begin() + start, n, entries);
    return n;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
    Object* object = FindLive(palette, ObjectKind::Palette);
    // Stock palettes are refused because every DC starts out with the same one. Here missing
    // entries give 0, not the palette's size as in GetPaletteEntries.
    if (!object || object->stock || !entries)
        return 0;
    auto& all = object->palette.entries;
    if (start >= all.size())
        return 0;
    // Entries past the end are dropped, so the palette never grows through this call. The result
    // tells how many were stored.
    UINT n = std::min<UINT>(count, static_cast<UINT>(all.size()) - start);
    std::copy_n(entries, n, all.begin() + start);
    return n;
}
