// Fonts and text: LOGFONT to Qt fonts with the face mapping, metrics, and
// TextOut, ExtTextOut and DrawText drawn without antialiasing, so text pixels
// are exactly the text colour.

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

#include "platform/win/codepage.h"
#include "platform/win/file_names.h"
#include "platform/win/gdi/gdi_internal.h"
#include "platform/win/gdi/gdi_state.h"
#include "platform/win/gdi/print_page.h"
#include "platform/win/metafile_reader.h"
#include "platform/win/user.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

namespace win::gdi {

// Qt's font classes need the GUI application object, so the text calls below test this before they
// build a font and give up when it is false.
bool EnsureApplication() {
    return win::EnsureWindowSystem();
}

// A null text or a count of 0 or less gives an empty string. The bytes need no terminator, since
// count alone sets the length. realNames picks which of the two conversions reads the bytes.
QString ToQString(const char* text, int count, bool realNames) {
    if (!text || count <= 0)
        return QString();
    const std::string_view bytes(text, static_cast<std::size_t>(count));
    std::u16string wide = realNames ? win::RealNamesUtf16(bytes) : win::Cp1252ToUtf16(bytes);
    return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

namespace {

// The pinned faces stand for every face the system names.
QString MapFace(const LOGFONT& font) {
    // A name that starts with "dejavu" is kept as it is; the rest are sorted by pitch, family and
    // parts of the name, compared in lower case.
    QString face = QString::fromLatin1(font.lfFaceName).trimmed();
    QString lower = face.toLower();
    if (lower.startsWith(QLatin1String("dejavu")))
        return face;
    int pitch = font.lfPitchAndFamily & 0x03;
    int family = font.lfPitchAndFamily & 0xF0;
    // Fixed pitch is tested before the serif family, so a fixed-pitch roman font becomes the mono
    // face and keeps its columns. "Courier New" ends here by name even when pitch and family are
    // unset, "Times New Roman" falls to the serif test below, and a plain "Arial" gets the sans
    // face.
    if (pitch == FIXED_PITCH || family == FF_MODERN || lower.contains(QLatin1String("courier")) ||
        lower == QLatin1String("fixedsys") || lower == QLatin1String("terminal"))
        return QStringLiteral("DejaVu Sans Mono");
    if (family == FF_ROMAN || lower.contains(QLatin1String("roman")) ||
        lower.contains(QLatin1String("ms serif")))
        return QStringLiteral("DejaVu Serif");
    return QStringLiteral("DejaVu Sans");
}

// The font's default size when the height is 0.
constexpr int kDefaultCharHeight = 12;

} // namespace

// Builds the Qt font for a LOGFONT at the scale num / den. The sign of lfHeight decides what the
// height measures, so it is tested on the original value, while the scaled height is made positive
// first. For example, lfHeight -12 at 2 / 1 gives a pixel size of 24.
QFont MakeQFont(const LOGFONT& font, int num, int den) {
    QFont q(MapFace(font));
    q.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
    q.setHintingPreference(QFont::PreferFullHinting);
    // Without kerning a character's advance does not depend on its neighbours, so widths measured
    // one by one agree better with a whole run.
    q.setKerning(false);
    // A weight of 0 or less means "not stated" and becomes normal; the others are held to 100 to
    // 900, the scale QFont::Weight uses.
    int weight = font.lfWeight <= 0 ? FW_NORMAL : std::clamp<int>(font.lfWeight, 100, 900);
    q.setWeight(static_cast<QFont::Weight>(weight));
    q.setItalic(font.lfItalic != 0);
    q.setUnderline(font.lfUnderline != 0);
    q.setStrikeOut(font.lfStrikeOut != 0);
    int height = std::abs(MulDivRound(font.lfHeight, num, den));
    // A height that the scale rounds down to 0 is treated like a height of 0, because a pixel size
    // must be above 0.
    if (font.lfHeight == 0 || height == 0) {
        q.setPixelSize(kDefaultCharHeight);
    } else if (font.lfHeight < 0) {
        // A negative height is the character height (the em).
        q.setPixelSize(height);
    } else {
        // A positive height is the cell: ascent plus descent. The size that
        // gives it is searched once per font and kept.
        static std::map<std::tuple<QString, int, bool, int>, int> sizes;
        // The key holds what the search depends on here: family, weight, slant and the wanted cell
        // height. A new font property that changes the cell height has to be added to it, or one
        // font would get the size found for another.
        auto key = std::make_tuple(q.family(), weight, q.italic(), height);
        auto found = sizes.find(key);
        if (found != sizes.end()) {
            q.setPixelSize(found->second);
            return q;
        }
        q.setPixelSize(height);
        // Starts with the cell height as pixel size and corrects it in proportion. If a height of
        // 16 gives a cell of 19, the next try is 16 * 16 / 19 = 13.
        int cell = QFontMetrics(q).height();
        int size = height;
        if (cell > 0 && cell != height) {
            size = std::max(1, height * height / cell);
            q.setPixelSize(size);
            // Rounding and hinting can still leave the cell too tall, so the size goes down a
            // pixel at a time until it fits or reaches 1. It is not raised again, so the cell may
            // end a little below the wanted height.
            while (size > 1 && QFontMetrics(q).height() > height)
                q.setPixelSize(--size);
        }
        // The cap bounds the table's memory. Past it new sizes are still found, but searched again
        // each time.
        if (sizes.size() < 4096)
            sizes.emplace(key, size);
    }
    return q;
}

// The LOGFONT of the selected font, or a fixed bold one of cell height 16 when the handle finds no
// font. The reference points into the font object or to the static fallback, so it must not
// outlive the object.
const LOGFONT& SelectedFont(const DeviceContext& dc) {
    static const LOGFONT fallback = [] {
        LOGFONT f{};
        f.lfHeight = 16;
        f.lfWeight = FW_BOLD;
        return f;
    }();
    const Object* font = FindObject(dc.a.font, ObjectKind::Font);
    return font ? font->font : fallback;
}

namespace {

FontDrawing MakeDrawing(const LOGFONT& logical, int num, int den, int spacing) {
    QFont font = MakeQFont(logical, num, den);
    // 0 is a real spacing, for instance an extra that scaled down to nothing; a negative value
    // leaves the font's own spacing alone.
    if (spacing >= 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return FontDrawing{num, den, spacing, font, QFontMetrics(font)};
}

// What the font object keeps for a scale and spacing (-1: none set), made
// on the first text drawn or measured with them.
const FontDrawing& KeptDrawing(Object& object, int num, int den, int spacing) {
    // Each font object has one slot: asking for another scale or spacing replaces what was there,
    // and references returned earlier then see the new drawing. The LOGFONT itself is not
    // compared, so code that changes object.font has to clear the slot.
    std::optional<FontDrawing>& kept = object.drawing;
    if (!kept || kept->scaleNum != num || kept->scaleDen != den || kept->letterSpacing != spacing)
        kept = MakeDrawing(object.font, num, den, spacing);
    return *kept;
}

} // namespace

// Returns a copy, so the caller's font and metrics stay put when a later call refills the object's
// slot. The scale is taken from the vertical extents alone, since a font is sized by its height.
// Without a font object the drawing is built afresh on each call.
FontDrawing DrawingFont(DeviceContext& dc) {
    const int num = dc.a.viewportExt.cy;
    const int den = dc.a.windowExt.cy;
    const int spacing = dc.a.charExtra ? ToDeviceWidth(dc, dc.a.charExtra) : -1;
    if (Object* object = FindObject(dc.a.font, ObjectKind::Font))
        return KeptDrawing(*object, num, den, spacing);
    return MakeDrawing(SelectedFont(dc), num, den, spacing);
}

} // namespace win::gdi

using namespace win::gdi;

namespace {

// Turns a device width back into logical units. With a window extent of 1000 over a viewport of
// 500, 10 pixels are 20 units. The sign is dropped, so a mirrored axis still gives a positive
// width.
int ToLogicalWidth(const DeviceContext& dc, int width) {
    return std::abs(MulDivRound(width, dc.a.windowExt.cx, dc.a.viewportExt.cx));
}

int ToLogicalHeight(const DeviceContext& dc, int height) {
    return std::abs(MulDivRound(height, dc.a.windowExt.cy, dc.a.viewportExt.cy));
}

QColor DrawColor(DeviceContext& dc, COLORREF color) {
    std::uint32_t pixel = ToPixel(color);
    // On a monochrome target the colour is reduced before painting, so the text and its background
    // are drawn in colours that image can hold.
    if (TargetIsMono(dc))
        pixel = ToMonoPixel(pixel);
    return QColor::fromRgb(pixel);
}

// A painter on the DC's image in device pixels, clipped to what the DC may
// touch (and to `limit`, device pixels, when given). On a printer's page
// what it draws is kept as the page's drawing as well (print_page.h).
class DcPainter {
public:
    DcPainter(DeviceContext& dc, QImage* image, const QRect* limit)
        : mPainter(image), mPage(dc.printPage) {
        mPainter.setRenderHint(QPainter::Antialiasing, false);
        mPainter.setRenderHint(QPainter::TextAntialiasing, false);
        // The origin is moved before the clip is set, because QPainter reads a clip region in its
        // current coordinates. Clip, fills and text then share the same device coordinates.
        mPainter.translate(dc.baseOrigin);
        mClip = EffectiveClip(dc, *image);
        if (limit)
            mClip &= QRegion(*limit);
        mPainter.setClipRegion(mClip);
    }
    void FillRect(const QRect& rect, const QColor& color) {
        mPainter.fillRect(rect, color);
        // The page gets the clipped area rather than the whole rectangle, so its drawing matches
        // what reached the image.
        if (mPage)
            mPage->Fill(mClip & QRegion(rect), color.rgb());
    }
    // The text with the left end of its baseline at `origin`, each
    // character `advances` apart when they are given.
    void DrawText(QPoint origin, const QString& text, const std::vector<int>& advances,
                  const QFont& font, const QColor& color) {
        mPainter.setFont(font);
        mPainter.setPen(color);
        if (advances.empty()) {
            mPainter.drawText(origin, text);
        } else {
            int x = origin.x();
            // With advances each character is drawn alone at its own x, so the font's own spacing
            // plays no part. Advances 10, 12, 9 from x = 5 put the characters at 5, 15 and 27.
            // Characters past the end of the list add nothing to x.
            for (int i = 0; i < text.size(); ++i) {
                mPainter.drawText(QPoint(x, origin.y()), QString(text[i]));
                x += i < static_cast<int>(advances.size()) ? advances[static_cast<std::size_t>(i)]
                                                           : 0;
            }
        }
        if (mPage)
            mPage->Text(origin, text, advances, font, color, mClip);
    }

private:
    QPainter mPainter;
    PrintPage* mPage;
    QRegion mClip;
};

// Draws a run of text with its cell's top-left at `cell` (device pixels).
// `advances` (device pixels, may be empty) place each character; `width` is
// the run's advance when the caller has measured it already (else -1).
void DrawRun(DeviceContext& dc, QImage* image, const QString& text, QPoint cell,
             const FontDrawing& drawing, const QRect* limit, bool opaque,
             const std::vector<int>& advances, int underlineIndex = -1, int width = -1) {
    const QFontMetrics& metrics = drawing.metrics;
    DcPainter painter(dc, image, limit);
    // Given advances decide the width, even over a width passed in. Without them the text is
    // measured only when its background has to be filled, as nothing else here uses the width.
    if (!advances.empty()) {
        width = 0;
        for (int a : advances)
            width += a;
    } else if (opaque && width < 0) {
        width = metrics.horizontalAdvance(text);
    }
    // The background goes down before the text, or it would cover it.
    if (opaque)
        painter.FillRect(QRect(cell, QSize(width, metrics.height())), DrawColor(dc, dc.a.bkColor));
    QColor ink = DrawColor(dc, dc.a.textColor);
    int baseline = cell.y() + metrics.ascent();
    painter.DrawText(QPoint(cell.x(), baseline), text, advances, drawing.font, ink);
    // The mnemonic's place is measured from the text and not from advances, so a caller that
    // passes an underline index should leave the advances empty. The line is at least one pixel
    // wide and lies at least one pixel below the baseline.
    if (underlineIndex >= 0 && underlineIndex < text.size()) {
        int x0 = cell.x() + metrics.horizontalAdvance(text.left(underlineIndex));
        int x1 = x0 + metrics.horizontalAdvance(text[underlineIndex]);
        int y = baseline + std::max(1, metrics.underlinePos());
        painter.FillRect(QRect(x0, y, std::max(1, x1 - x0), 1), ink);
    }
}

// The cell's top-left for a reference point under the text alignment.
QPoint AlignCell(UINT align, QPoint reference, int width, const QFontMetrics& metrics) {
    int x = reference.x(), y = reference.y();
    // TA_CENTER contains the bit of TA_RIGHT, so the field is masked and compared as a whole;
    // testing the TA_RIGHT bit alone would also match centred text.
    switch (align & TA_CENTER) {
    case TA_RIGHT:
        x -= width;
        break;
    case TA_CENTER:
        x -= width / 2;
        break;
    default:
        break;
    }
    // TA_BASELINE contains the bit of TA_BOTTOM as well, so it must be compared in full and before
    // TA_BOTTOM. Otherwise baseline text would be lifted by the whole cell.
    if ((align & TA_BASELINE) == TA_BASELINE)
        y -= metrics.ascent();
    else if (align & TA_BOTTOM)
        y -= metrics.height();
    return QPoint(x, y);
}

// A negative count means the text ends at its zero byte; other counts are taken as given.
int Length(LPCSTR text, int count) {
    if (!text)
        return 0;
    if (count < 0)
        return static_cast<int>(std::strlen(text));
    return count;
}

} // namespace

// ---- metrics ------------------------------------------------------------------------

BOOL GetTextMetrics(HDC handle, TEXTMETRIC* tm) {
    DeviceContext* dc = FindDc(handle);
    if (!dc || !EnsureApplication() || !tm)
        return FALSE;
    const LOGFONT& lf = SelectedFont(*dc);
    const FontDrawing drawing = DrawingFont(*dc);
    const QFont& font = drawing.font;
    const QFontMetrics& m = drawing.metrics;
    *tm = TEXTMETRIC{};
    tm->tmAscent = ToLogicalHeight(*dc, m.ascent());
    tm->tmDescent = ToLogicalHeight(*dc, m.descent());
    tm->tmHeight = ToLogicalHeight(*dc, m.ascent() + m.descent());
    // The part of the cell that is not the em: a cell of 19 with a pixel size of 16 leaves 3. It
    // is held at 0 for fonts whose em is the taller one.
    tm->tmInternalLeading =
        std::max(0, tm->tmHeight - ToLogicalHeight(*dc, std::max(1, font.pixelSize())));
    tm->tmExternalLeading = ToLogicalHeight(*dc, std::max(0, m.leading()));
    tm->tmAveCharWidth = ToLogicalWidth(*dc, m.averageCharWidth());
    tm->tmMaxCharWidth = ToLogicalWidth(*dc, m.maxWidth());
    tm->tmWeight = lf.lfWeight <= 0 ? FW_NORMAL : lf.lfWeight;
    tm->tmItalic = lf.lfItalic ? 1 : 0;
    tm->tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm->tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = 0x80;
    tm->tmBreakChar = 0x20;
    bool fixed = QFontInfo(font).fixedPitch();
    // The TMPF_FIXED_PITCH bit means the opposite of its name: Windows sets it for fonts of
    // variable pitch. The family bits come from the LOGFONT, the pitch from the font Qt really
    // chose.
    tm->tmPitchAndFamily =
        static_cast<BYTE>((lf.lfPitchAndFamily & 0xF0) | (fixed ? 0 : TMPF_FIXED_PITCH));
    tm->tmCharSet = ANSI_CHARSET;
    tm->tmOverhang = 0;
    tm->tmDigitizedAspectX = 96;
    tm->tmDigitizedAspectY = 96;
    return TRUE;
}

// A count of 0 is valid, even with a null text, and gives a width of 0 with the full line height.
// Negative counts are refused.
BOOL GetTextExtentPoint(HDC handle, LPCSTR text, int count, SIZE* size) {
    DeviceContext* dc = FindDc(handle);
    if (!dc || !EnsureApplication() || !size || count < 0 || (!text && count > 0))
        return FALSE;
    const QFontMetrics m = DrawingFont(*dc).metrics;
    QString s = ToQString(text, count);
    size->cx = ToLogicalWidth(*dc, m.horizontalAdvance(s));
    size->cy = ToLogicalHeight(*dc, m.height());
    return TRUE;
}

// Packs the width into the low word and the height into the high word, each cut to 16 bits. A
// failure gives 0.
DWORD GetTextExtent(HDC dc, LPCSTR text, int count) {
    SIZE size{0, 0};
    if (!GetTextExtentPoint(dc, text, count, &size))
        return 0;
    return MAKELONG(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy));
}

int GetTextFace(HDC handle, int count, LPSTR face) {
    DeviceContext* dc = FindDc(handle);
    if (!dc || !EnsureApplication())
        return 0;
    // The face the text is really drawn with.
    std::string name =
        win::Utf16ToCp1252(QFontInfo(DrawingFont(*dc).font).family().toStdU16String());
    // With no buffer the answer is the size needed, terminator included; with one it is the number
    // of characters copied, without it. "DejaVu Sans" has 11 characters, so the first answer is
    // 12.
    if (!face)
        return static_cast<int>(name.size()) + 1;
    if (count <= 0)
        return 0;
    // One place is held back for the terminator, so a longer name is cut: a count of 8 copies 7
    // characters and returns 7.
    std::size_t n = std::min<std::size_t>(name.size(), static_cast<std::size_t>(count - 1));
    std::memcpy(face, name.data(), n);
    face[n] = '\0';
    return static_cast<int>(n);
}

// Fills last - first + 1 entries, so widths must have room for that many. Codes above 0xFF are
// refused, as one byte holds a character here. Each byte goes through code page 1252 before it is
// measured.
BOOL GetCharWidth(HDC handle, UINT first, UINT last, int* widths) {
    DeviceContext* dc = FindDc(handle);
    if (!dc || !EnsureApplication() || !widths || last < first || last > 0xFF)
        return FALSE;
    const QFontMetrics m = DrawingFont(*dc).metrics;
    for (UINT c = first; c <= last; ++c) {
        QChar ch(win::Cp1252CharToUtf16(static_cast<unsigned char>(c)));
        widths[c - first] = ToLogicalWidth(*dc, m.horizontalAdvance(ch));
    }
    return TRUE;
}

// ---- drawing text ------------------------------------------------------------------

namespace {

// A text as a metafile's ExtTextOut record: its place, options, the
// rectangle when the options use one, the bytes and the advances.
BOOL RecordExtTextOut(MetafileRecording& recording, int x, int y, UINT options, const RECT* rect,
                      LPCSTR text, UINT count, const int* widths) {
    // Only the opaque and clipped options need the rectangle; without them a rectangle passed in
    // is left out of the record.
    const UINT rectOptions = options & (ETO_OPAQUE | ETO_CLIPPED);
    // The record stores 16-bit words, so a value that does not fit makes the call fail instead of
    // being cut. The words are collected first and handed over at the end, so a failure on the way
    // records nothing.
    if (!FitsWord(x) || !FitsWord(y) || count > 0x7FFF || (rectOptions && !rect))
        return FALSE;
    // The record holds y before x, then the count and the options. The rectangle, the text and the
    // advances follow in that order, the first and last only when present.
    std::vector<WORD> words = {static_cast<WORD>(y), static_cast<WORD>(x), static_cast<WORD>(count),
                               static_cast<WORD>(rectOptions)};
    if (rectOptions) {
        for (LONG v : {rect->left, rect->top, rect->right, rect->bottom}) {
            if (!FitsWord(v))
                return FALSE;
            words.push_back(static_cast<WORD>(v));
        }
    }
    AppendText(words, text, count);
    if (widths) {
        for (UINT i = 0; i < count; ++i) {
            if (!FitsWord(widths[i]))
                return FALSE;
            words.push_back(static_cast<WORD>(widths[i]));
        }
    }
    return recording.RecordWords(win::kMetaExtTextOut, words) ? TRUE : FALSE;
}

} // namespace

BOOL ExtTextOut(HDC handle, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                const int* widths) {
    DeviceContext* dc = FindDc(handle);
    if (!dc || !EnsureApplication() || (!text && count > 0))
        return FALSE;
    // A recording context stores the call with its logical values and returns here, before an
    // image is asked for or the text is measured.
    if (dc->recording)
        return RecordExtTextOut(*dc->recording, x, y, options, rect, text, count, widths);
    QImage* image = TargetImage(*dc);
    if (!image)
        return FALSE;
    const FontDrawing font = DrawingFont(*dc);
    const QFontMetrics& metrics = font.metrics;
    // Given widths belong to bytes, so the plain code page conversion is used with them: 1252 has
    // one byte per character, which keeps widths[i] with character i.
    QString s = ToQString(text, static_cast<int>(count), widths == nullptr);
    std::vector<int> advances;
    if (widths) {
        for (UINT i = 0; i < count; ++i)
            advances.push_back(ToDeviceWidth(*dc, widths[i]));
    }
    int width = 0;
    if (advances.empty()) {
        width = metrics.horizontalAdvance(s);
    } else {
        for (int a : advances)
            width += a;
    }
    bool updateCp = (dc->a.textAlign & TA_UPDATECP) != 0;
    // With TA_UPDATECP the text starts at the current position and x and y are ignored.
    QPoint reference =
        updateCp ? ToDevice(*dc, dc->a.position.x, dc->a.position.y) : ToDevice(*dc, x, y);
    QPoint cell = AlignCell(dc->a.textAlign, reference, width, metrics);
    std::optional<QRect> limit;
    if (rect) {
        QRect r = ToDeviceRect(*dc, rect->left, rect->top, rect->right, rect->bottom);
        if (options & ETO_OPAQUE) {
            // This fill has its own painter without a limit and happens even when the text is
            // empty, so a call with no text can be used to fill a rectangle.
            DcPainter painter(*dc, image, nullptr);
            painter.FillRect(r, DrawColor(*dc, dc->a.bkColor));
        }
        if (options & ETO_CLIPPED)
            limit = r;
    }
    // When the rectangle has just been filled with the background colour, the cell behind the text
    // is not filled again. Without that, an opaque background mode would also colour the cell
    // where it reaches outside the rectangle.
    bool opaqueCell = dc->a.bkMode == OPAQUE && !(rect && (options & ETO_OPAQUE));
    if (!s.isEmpty())
        DrawRun(*dc, image, s, cell, font, limit ? &*limit : nullptr, opaqueCell, advances);
    if (updateCp) {
        // The current position moves past the text (left alignment) or back
        // before it (right alignment).
        int deviceX = reference.x();
        if ((dc->a.textAlign & TA_CENTER) == TA_LEFT)
            deviceX += width;
        else if ((dc->a.textAlign & TA_CENTER) == TA_RIGHT)
            deviceX -= width;
        // Only x moves. The new place is worked out in device pixels and converted back, so it
        // matches what was drawn; centred text keeps its reference point.
        dc->a.position.x = ToLogical(*dc, deviceX, reference.y()).x();
    }
    return TRUE;
}

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count) {
    // Refused before the cast, which would turn -1 into a huge unsigned count.
    if (count < 0)
        return FALSE;
    return ExtTextOut(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

namespace {

struct TextLine {
    QString text;
    int underline = -1; // index of the mnemonic character
};

// Takes the & marks out of a line: "&x" underlines x, "&&" is one "&".
TextLine StripPrefix(const QString& line) {
    TextLine out;
    for (int i = 0; i < line.size(); ++i) {
        // An & looks at the character after it and then falls through to append that one. "&Open"
        // gives "Open" with underline 0, and "A&&B" gives "A&B" with none. If a line marks several
        // characters, the last mark wins.
        if (line[i] == QLatin1Char('&') && i + 1 < line.size()) {
            ++i;
            if (line[i] != QLatin1Char('&'))
                out.underline = static_cast<int>(out.text.size());
        } else if (line[i] == QLatin1Char('&')) {
            continue; // a lone "&" at the end draws nothing
        }
        out.text += line[i];
    }
    return out;
}

// Replaces tabs by blanks up to the next multiple of tabWidth. A width of 0 or less leaves the
// line unchanged, which also keeps the division below from dividing by 0.
QString ExpandTabs(const QString& line, int tabWidth, const QFontMetrics& metrics) {
    if (!line.contains(QLatin1Char('\t')) || tabWidth <= 0)
        return line;
    QString out;
    for (QChar c : line) {
        if (c != QLatin1Char('\t')) {
            out += c;
            continue;
        }
        int x = metrics.horizontalAdvance(out);
        // Text that already stands on a stop moves on to the next one: with stops every 40, both
        // 40 and 50 go to 80.
        int next = (x / tabWidth + 1) * tabWidth;
        int space = std::max(1, metrics.horizontalAdvance(QLatin1Char(' ')));
        // At least one blank is added, and blanks stop once the rest is under half a blank. With
        // stops at 80 and blanks of 8, text ending at 45 grows to 77 and stops, as 3 is less than
        // 4; from 50 it goes to 74 and then 82.
        do {
            out += QLatin1Char(' ');
        } while (metrics.horizontalAdvance(out) < next &&
                 (next - metrics.horizontalAdvance(out)) >= space / 2);
    }
    return out;
}

// Breaks a paragraph into lines no wider than `width` at blanks; a word
// wider than the line stands alone on its line.
std::vector<QString> WrapWords(const QString& paragraph, int width, const QFontMetrics& metrics) {
    std::vector<QString> lines;
    QString current;
    int i = 0;
    const int n = static_cast<int>(paragraph.size());
    while (i < n) {
        int start = i;
        // A word takes the blanks after it along, so joining words gives back the original
        // spacing. Blanks at the start of the paragraph form a word of their own.
        while (i < n && paragraph[i] != QLatin1Char(' '))
            ++i;
        while (i < n && paragraph[i] == QLatin1Char(' '))
            ++i;
        QString word = paragraph.mid(start, i - start);
        QString candidate = current + word;
        // The blanks at the end are left out of the measurement, so they cannot push a word that
        // fits to the next line. An empty line takes its first word whatever its width, which
        // guarantees progress.
        if (!current.isEmpty() && metrics.horizontalAdvance(candidate.trimmed()) > width) {
            while (current.endsWith(QLatin1Char(' ')))
                current.chop(1);
            lines.push_back(current);
            current = word;
        } else {
            current = candidate;
        }
    }
    while (current.endsWith(QLatin1Char(' ')))
        current.chop(1);
    // Runs for an empty paragraph too, so a blank line in the text still yields one line and takes
    // up height.
    lines.push_back(current);
    return lines;
}

} // namespace

// Works in stages: split the text into lines, cut them to the box if asked, place the block, then
// measure, record or paint. Box and lines are in device pixels, while the rectangle given and the
// painted text's returned height are in logical units. A bad context, rectangle or text gives 0.
int DrawText(HDC handle, LPCSTR text, int count, RECT* rect, UINT format) {
    DeviceContext* dc = FindDc(handle);
    if (!dc || !EnsureApplication() || !rect || !text)
        return 0;
    int length = Length(text, count);
    const FontDrawing font = DrawingFont(*dc);
    const QFontMetrics& metrics = font.metrics;
    QRect box = ToDeviceRect(*dc, rect->left, rect->top, rect->right, rect->bottom);
    QString all = ToQString(text, length);

    bool tabStop = (format & DT_TABSTOP) != 0;
    // Example: the format 0x04C0 has DT_TABSTOP and DT_EXPANDTABS set and 4 in the high byte, so
    // tabs are 4 characters wide. Without the mask below, that 4 would be read as DT_CALCRECT. A
    // format without DT_TABSTOP uses 8 characters.
    int tabChars = tabStop ? static_cast<int>((format >> 8) & 0xFF) : 8;
    // With DT_TABSTOP the high byte is the tab length, not flags.
    UINT flags = tabStop ? (format & 0xFF) : format;
    // Only expanded tabs need the tab width (measuring it is not free).
    const int tabWidth =
        (flags & DT_EXPANDTABS) ? tabChars * std::max(1, metrics.averageCharWidth()) : 0;
    bool single = (flags & DT_SINGLELINE) != 0;
    const bool ellipsis = !tabStop && (format & DT_END_ELLIPSIS) != 0;

    std::vector<TextLine> lines;
    auto addParagraph = [&](QString paragraph) {
        if (flags & DT_EXPANDTABS)
            paragraph = ExpandTabs(paragraph, tabWidth, metrics);
        // Mnemonics are taken out before wrapping so widths are the drawn ones.
        TextLine stripped =
            (flags & DT_NOPREFIX) ? TextLine{paragraph, -1} : StripPrefix(paragraph);
        const QString& source = stripped.text;
        int underline = stripped.underline;
        std::vector<QString> pieces;
        if ((flags & DT_WORDBREAK) && !single)
            pieces = WrapWords(source, box.width(), metrics);
        else
            pieces.push_back(source);
        int offset = 0;
        for (const QString& piece : pieces) {
            // Wrapping drops the blanks at a break, so a piece is looked up in the source to learn
            // where it starts. In "Save the &file", broken before the last word, the underline is
            // at 9; the second piece is also found at 9, so its own underline is 0.
            int at = static_cast<int>(source.indexOf(piece, offset));
            if (at < 0)
                at = offset;
            // A cut line says so: it ends in an ellipsis within the box.
            TextLine line{ellipsis ? metrics.elidedText(piece, Qt::ElideRight, box.width()) : piece,
                          -1};
            if (underline >= at && underline < at + line.text.size())
                line.underline = underline - at;
            lines.push_back(line);
            // The next search starts behind this piece, so a repeated word is not found at its
            // earlier place.
            offset = at + static_cast<int>(piece.size());
        }
    };
    if (single) {
        QString flat = all;
        // The pair is replaced before the single characters, so one line break becomes one blank
        // and not two; the other branch keeps the same order to avoid extra empty lines.
        flat.replace(QLatin1String("\r\n"), QLatin1String(" "));
        flat.replace(QLatin1Char('\r'), QLatin1Char(' '));
        flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
        addParagraph(flat);
    } else {
        QString normal = all;
        normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const auto paragraphs = normal.split(QLatin1Char('\n'));
        for (const QString& p : paragraphs)
            addParagraph(p);
    }

    int lineHeight =
        metrics.height() + ((flags & DT_EXTERNALLEADING) ? std::max(0, metrics.leading()) : 0);
    if (ellipsis && !single && !(flags & DT_CALCRECT)) {
        // Lines below the box are cut: the last line that shows ends in an
        // ellipsis within the box.
        const std::size_t fit =
            static_cast<std::size_t>(std::max(1, box.height() / std::max(1, lineHeight)));
        // For a box 50 high and lines of 16, three lines fit and the third carries the mark. A box
        // lower than one line still keeps one. Measuring with DT_CALCRECT skips this, as the box
        // is then the result and not a limit.
        if (lines.size() > fit) {
            const QString mark(QChar(0x2026));
            QString last = lines[fit - 1].text;
            while (!last.isEmpty() && metrics.horizontalAdvance(last + mark) > box.width())
                last.chop(1);
            while (last.endsWith(QLatin1Char(' ')))
                last.chop(1);
            lines.resize(fit);
            lines.back().text = last + mark;
            // An underline whose character was cut away is dropped, so it does not end up under
            // the ellipsis.
            if (lines.back().underline >= last.size())
                lines.back().underline = -1;
        }
    }
    int totalHeight = lineHeight * static_cast<int>(lines.size());

    int top = box.top();
    // Vertical placement applies to single lines; other text starts at the top. A line of 16 in a
    // box of 40 moves down by 12, and one taller than the box starts above it.
    if (single && (flags & DT_VCENTER))
        top = box.top() + (box.height() - lineHeight) / 2;
    else if (single && (flags & DT_BOTTOM))
        top = box.top() + box.height() - lineHeight;

    // Returns before anything is recorded or painted, so measuring needs no target image.
    if (flags & DT_CALCRECT) {
        // The rectangle grows or shrinks to the text; its top-left stays.
        int widest = 0;
        for (const TextLine& line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line.text));
        QPoint topLeft(rect->left, rect->top);
        QPoint deviceTopLeft = ToDevice(*dc, topLeft.x(), topLeft.y());
        // The far corner is found in device pixels and converted back from there, so the rectangle
        // has the size the text takes when drawn.
        QPoint end = ToLogical(*dc, deviceTopLeft.x() + widest, deviceTopLeft.y() + totalHeight);
        rect->right = end.x();
        rect->bottom = end.y();
        return ToLogicalHeight(*dc, totalHeight);
    }

    if (dc->recording) {
        // Each line a text at its top-left corner, clipped to the box.
        const UINT align = GetTextAlign(handle);
        const bool aligned = align == (TA_TOP | TA_LEFT | TA_NOUPDATECP);
        // The x worked out below is the left edge of a line, so another alignment would shift it a
        // second time. The caller's alignment is put back after the last line.
        if (!aligned)
            SetTextAlign(handle, TA_TOP | TA_LEFT | TA_NOUPDATECP);
        const RECT clip{box.left(), box.top(), box.left() + box.width(), box.top() + box.height()};
        int lineTop = top;
        bool done = true;
        for (const TextLine& line : lines) {
            int x = box.left();
            const int width = metrics.horizontalAdvance(line.text);
            if (flags & DT_CENTER)
                x = box.left() + (box.width() - width) / 2;
            else if (flags & DT_RIGHT)
                x = box.left() + box.width() - width;
            const std::string bytes = win::Utf16ToCp1252(
                std::u16string_view(reinterpret_cast<const char16_t*>(line.text.utf16()),
                                    static_cast<std::size_t>(line.text.size())));
            // The call stands before "&& done", so the remaining lines are still recorded after
            // one has failed, and the failure is kept for the answer. An empty line records
            // nothing but still moves lineTop.
            if (!bytes.empty())
                done = ExtTextOut(handle, x, lineTop, (flags & DT_NOCLIP) ? 0 : ETO_CLIPPED, &clip,
                                  bytes.data(), static_cast<UINT>(bytes.size()), nullptr) &&
                       done;
            lineTop += lineHeight;
        }
        if (!aligned)
            SetTextAlign(handle, align);
        if (!done)
            return 0;
        return std::max(1, totalHeight + (top - box.top()));
    }
    QImage* image = TargetImage(*dc);
    if (!image)
        return 0;
    bool opaque = dc->a.bkMode == OPAQUE;
    const QRect* limit = (flags & DT_NOCLIP) ? nullptr : &box;
    int y = top;
    // Left-aligned text over a transparent background is drawn unmeasured.
    const bool measure = opaque || (flags & (DT_CENTER | DT_RIGHT));
    for (const TextLine& line : lines) {
        // -1 tells DrawRun that the width is unknown. Centred and right-aligned text is measured
        // whenever it is not empty, so the -1 does not reach the position of a line that is drawn.
        int width = measure && !line.text.isEmpty() ? metrics.horizontalAdvance(line.text) : -1;
        int x = box.left();
        if (flags & DT_CENTER)
            x = box.left() + (box.width() - width) / 2;
        else if (flags & DT_RIGHT)
            x = box.left() + box.width() - width;
        if (!line.text.isEmpty())
            DrawRun(*dc, image, line.text, QPoint(x, y), font, limit, opaque, {}, line.underline,
                    width);
        y += lineHeight;
    }
    // The distance from the top of the rectangle to the bottom of the text: a centred line of 16
    // in a box of 40 gives 12 + 16 = 28. It is held to at least 1, because 0 means failure.
    int answer = totalHeight + (top - box.top());
    return std::max(1, ToLogicalHeight(*dc, answer));
}

// ---- the window half's conversions -------------------------------------------------

namespace win {

QFont FontFromHandle(HFONT handle) {
    if (!EnsureApplication())
        return QFont();
    Object* font = FindObject(handle, ObjectKind::Font);
    if (!font)
        font = FindObject(GetStockObject(SYSTEM_FONT), ObjectKind::Font);
    // Asks for the font unscaled and without extra spacing. This uses the same slot as drawing on
    // a context, so a font in use at another scale is rebuilt when it is next needed there.
    return KeptDrawing(*font, 1, 1, -1).font;
}

} // namespace win

// ---- the installed fonts --------------------------------------------------------------------

namespace win::gdi {
namespace {

// The family's name as the system holds it, or false when code page 1252
// cannot hold it or lfFaceName cannot take it whole.
bool FaceNameOf(const QString& family, std::string& name) {
    const std::u16string wide(reinterpret_cast<const char16_t*>(family.utf16()),
                              static_cast<std::size_t>(family.size()));
    name = win::Utf16ToCp1252(wide);
    // A name as long as lfFaceName would leave no room for the terminator, so it is refused rather
    // than cut; a cut name could not be matched to its family again.
    if (name.empty() || name.size() >= LF_FACESIZE)
        return false;
    // A character 1252 has no byte for came back as "?".
    return win::Cp1252ToUtf16(name) == wide;
}

// Both structures live on the caller's or this function's stack, so a callback that wants to keep
// them has to copy them. The metrics not set here are zero, and no font is measured for them.
int Enumerate(const LOGFONT& font, FONTENUMPROC proc, LPARAM data) {
    TEXTMETRIC metrics{};
    metrics.tmWeight = static_cast<int>(font.lfWeight);
    metrics.tmItalic = font.lfItalic;
    metrics.tmPitchAndFamily = font.lfPitchAndFamily;
    return proc(&font, &metrics, TRUETYPE_FONTTYPE, data);
}

} // namespace
} // namespace win::gdi

// Without a family the callback gets each usable family once, at normal weight; with one it gets
// each style of that family. The context is not used. A callback that returns 0 ends the listing,
// and the answer is its last return value, or 0 when nothing was listed.
int EnumFontFamilies(HDC, LPCSTR family, FONTENUMPROC proc, LPARAM data) {
    using namespace win::gdi;
    if (!proc || !EnsureApplication())
        return 0;
    int answer = 0;
    const QStringList families = QFontDatabase::families();
    for (const QString& each : families) {
        std::string name;
        if (!FaceNameOf(each, name))
            continue;
        LOGFONT font{};
        // The copy takes the terminator along; FaceNameOf has already made sure that it fits.
        std::memcpy(font.lfFaceName, name.c_str(), name.size() + 1);
        font.lfPitchAndFamily = QFontDatabase::isFixedPitch(each) ? FIXED_PITCH : VARIABLE_PITCH;
        font.lfWeight = FW_NORMAL;
        if (!family) {
            answer = Enumerate(font, proc, data);
            if (answer == 0)
                return 0;
            continue;
        }
        // The comparison is exact, including upper and lower case. After the first match the
        // function returns without looking at further families.
        if (name != family)
            continue;
        for (const QString& style : QFontDatabase::styles(each)) {
            font.lfWeight = QFontDatabase::weight(each, style);
            // Qt's weights already follow the 100 to 900 scale.
            font.lfItalic = QFontDatabase::italic(each, style) ? 1 : 0;
            answer = Enumerate(font, proc, data);
            if (answer == 0)
                return 0;
        }
        return answer;
    }
    return answer;
}
