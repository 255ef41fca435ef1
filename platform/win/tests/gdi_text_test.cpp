// Text: the pinned face, metrics, TextOut and DrawText placement.

#include "platform/win/tests/gdi_canvas.h"

#include "platform/win/file_names.h"

#include <cstring>
#include <string>

using namespace gditest;

namespace {

// The bounding box of the pixels of one colour; empty (right < left) when none.
RECT InkBox(const Canvas& canvas, COLORREF ink, int width, int height) {
    // The box starts inverted, so the first match sets all four sides. Right and bottom are
    // exclusive: a lone pixel at 10,5 gives {10, 5, 11, 6}. With no match, left stays at width and
    // right at -1, so a check such as right <= 20 passes on an empty box and needs a second check
    // that there is ink.
    RECT box{width, height, -1, -1};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (GetPixel(canvas.dc(), x, y) != ink)
                continue;
            box.left = std::min<LONG>(box.left, x);
            box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x + 1);
            box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    }
    return box;
}

// The caller owns the font and must select it out of every DC before deleting it. The copy stops
// at LF_FACESIZE - 1 characters, so the last byte of the zeroed structure still ends a name that
// is cut short.
HFONT MakeFont(int height, const char* face, int weight = FW_NORMAL) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

} // namespace

TEST(GdiText, TextIsDrawnWithThePinnedFace) {
    Canvas canvas(120, 30);
    // Different requested names must all resolve to the one proportional face; the fixed-pitch
    // request further down gets the mono one.
    for (const char* face : {"MS Sans Serif", "Arial", "Helv", ""}) {
        SCOPED_TRACE(face);
        HFONT font = MakeFont(-12, face);
        HGDIOBJ old = SelectObject(canvas.dc(), font);
        char name[LF_FACESIZE] = {};
        GetTextFace(canvas.dc(), LF_FACESIZE, name);
        EXPECT_STREQ(name, "DejaVu Sans");
        // GDI objects must not be deleted while selected, so the previous font goes back in first.
        SelectObject(canvas.dc(), old);
        DeleteObject(font);
    }
    HFONT fixed = MakeFont(-12, "Courier");
    SelectObject(canvas.dc(), fixed);
    char name[LF_FACESIZE] = {};
    GetTextFace(canvas.dc(), LF_FACESIZE, name);
    EXPECT_STREQ(name, "DejaVu Sans Mono");
    SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(fixed);

    // Ink in exactly the text colour, no blended edge pixels.
    SetTextColor(canvas.dc(), kRed);
    // With an opaque background the text cell would be filled too, and the sum of red and white
    // below would no longer tell about the glyphs alone.
    SetBkMode(canvas.dc(), TRANSPARENT);
    ASSERT_TRUE(TextOut(canvas.dc(), 2, 2, "Hamburg", 7));
    int ink = canvas.Count(kRed, 0, 0, 120, 30);
    // Without this minimum the next check would also pass on a blank canvas, where 0 red and 3600
    // white pixels add up as well.
    EXPECT_GT(ink, 40);
    EXPECT_EQ(canvas.Count(kWhite, 0, 0, 120, 30) + ink, 120 * 30);
}

TEST(GdiText, MetricsFollowTheLogicalFontHeight) {
    Canvas canvas(10, 10);
    HFONT charHeight = MakeFont(-20, "Arial");
    HFONT cellHeight = MakeFont(20, "Arial");
    TEXTMETRIC a{}, b{};
    SelectObject(canvas.dc(), charHeight);
    ASSERT_TRUE(GetTextMetrics(canvas.dc(), &a));
    SelectObject(canvas.dc(), cellHeight);
    ASSERT_TRUE(GetTextMetrics(canvas.dc(), &b));
    SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
    // A negative height is the character height, a positive one the cell.
    EXPECT_EQ(a.tmHeight - a.tmInternalLeading, 20);
    // The cell height asked for is an upper limit: the chosen size may fall up to two units short
    // of 20 but not exceed it.
    EXPECT_LE(b.tmHeight, 20);
    EXPECT_GE(b.tmHeight, 18);
    EXPECT_EQ(a.tmAscent + a.tmDescent, a.tmHeight);
    EXPECT_GT(a.tmAveCharWidth, 0);
    // The flag's name is the reverse of its meaning: in GDI a set TMPF_FIXED_PITCH bit marks a
    // variable pitch font.
    EXPECT_TRUE(a.tmPitchAndFamily & TMPF_FIXED_PITCH) << "variable pitch";

    SIZE size{};
    // The font of metrics a is selected again, since size.cy is compared with a.tmHeight and the
    // stock font was put back above.
    SelectObject(canvas.dc(), charHeight);
    ASSERT_TRUE(GetTextExtentPoint(canvas.dc(), "iiii", 4, &size));
    SIZE wide{};
    GetTextExtentPoint(canvas.dc(), "WWWW", 4, &wide);
    EXPECT_GT(wide.cx, size.cx);
    EXPECT_EQ(size.cy, a.tmHeight);
    // GetCharWidth takes an inclusive range, so 'W' to 'X' fills two entries. Four times the first
    // must equal the extent of "WWWW", which means string widths are plain sums of character
    // widths.
    int widths[2] = {};
    ASSERT_TRUE(GetCharWidth(canvas.dc(), 'W', 'X', widths));
    EXPECT_EQ(widths[0] * 4, wide.cx);
    SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(charHeight);
    DeleteObject(cellHeight);
}

TEST(GdiText, OpaqueBackgroundAndAlignment) {
    Canvas canvas(100, 30);
    HFONT font = MakeFont(-12, "Arial");
    SelectObject(canvas.dc(), font);
    // No call before this sets the background mode, so the blue fill relies on the DC being
    // OPAQUE, which is GDI's default.
    SetBkColor(canvas.dc(), kBlue);
    SetTextColor(canvas.dc(), kBlack);
    SIZE size{};
    GetTextExtentPoint(canvas.dc(), "Text", 4, &size);
    TextOut(canvas.dc(), 10, 5, "Text", 4);
    // Searching for the background colour finds the whole text cell, not the glyphs, so its edges
    // can be compared exactly with the drawing point and the measured extent.
    RECT cell = InkBox(canvas, kBlue, 100, 30);
    EXPECT_EQ(cell.left, 10);
    EXPECT_EQ(cell.top, 5);
    EXPECT_EQ(cell.bottom - cell.top, size.cy);

    // TA_RIGHT | TA_BOTTOM puts the cell's right-bottom at the point.
    canvas.Clear(kWhite);
    SetTextAlign(canvas.dc(), TA_RIGHT | TA_BOTTOM);
    TextOut(canvas.dc(), 90, 28, "Text", 4);
    cell = InkBox(canvas, kBlue, 100, 30);
    EXPECT_EQ(cell.right, 90);
    EXPECT_EQ(cell.bottom, 28);

    // TA_UPDATECP draws at the current position and moves it past the text.
    canvas.Clear(kWhite);
    SetTextAlign(canvas.dc(), TA_UPDATECP);
    MoveToEx(canvas.dc(), 3, 3, nullptr);
    // Under TA_UPDATECP the coordinates given to TextOut are ignored: the text starts at 3,3 from
    // MoveToEx, not at 0,0.
    TextOut(canvas.dc(), 0, 0, "Text", 4);
    POINT at{};
    GetCurrentPositionEx(canvas.dc(), &at);
    EXPECT_EQ(at.x, 3 + size.cx);
    EXPECT_EQ(InkBox(canvas, kBlue, 100, 30).left, 3);
    // Back to the default alignment, or the ExtTextOut below would start at the current position
    // instead of at 8,6.
    SetTextAlign(canvas.dc(), TA_LEFT | TA_TOP);

    // ExtTextOut: ETO_OPAQUE fills the rectangle, ETO_CLIPPED keeps the text in it.
    canvas.Clear(kWhite);
    RECT r{5, 5, 20, 20};
    // With the cell background off, any blue must come from the ETO_OPAQUE fill. The text starts 3
    // pixels right of and 1 below the rectangle's corner, so the left column and top row stay blue
    // and show its true bounds.
    SetBkMode(canvas.dc(), TRANSPARENT);
    ExtTextOut(canvas.dc(), 8, 6, ETO_OPAQUE | ETO_CLIPPED, &r, "Wide text", 9, nullptr);
    cell = InkBox(canvas, kBlue, 100, 30);
    EXPECT_EQ(cell.left, 5);
    EXPECT_EQ(cell.right, 20);
    RECT ink = InkBox(canvas, kBlack, 100, 30);
    EXPECT_LE(ink.right, 20);
    // Rules out the empty box, whose right of -1 would satisfy the clipping check above.
    EXPECT_GT(ink.right, ink.left);
    SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST(GdiText, DrawTextPlacesTextByItsFlags) {
    Canvas canvas(200, 60);
    HFONT font = MakeFont(-12, "MS Sans Serif");
    SelectObject(canvas.dc(), font);
    SetBkMode(canvas.dc(), TRANSPARENT);
    SIZE size{};
    GetTextExtentPoint(canvas.dc(), "Middle", 6, &size);
    TEXTMETRIC tm{};
    GetTextMetrics(canvas.dc(), &tm);
    RECT r{10, 10, 190, 50};

    struct Case {
        const char* name;
        UINT flags;
        int left; // expected cell left
        int top;  // expected cell top
    };
    const int width = static_cast<int>(size.cx);
    // The rectangle is 180 wide and 40 high, and the expected positions follow from the measured
    // text. A width of 40 would centre at 10 + (180 - 40) / 2 = 80, and a height of 14 would put
    // the vertical centre's top at 10 + (40 - 14) / 2 = 23. Integer division leaves an odd pixel
    // on the right or at the bottom.
    const Case cases[] = {
        {"left top", DT_LEFT | DT_SINGLELINE, 10, 10},
        {"centre", DT_CENTER | DT_SINGLELINE, 10 + (180 - width) / 2, 10},
        {"right", DT_RIGHT | DT_SINGLELINE, 190 - width, 10},
        {"vcentre", DT_VCENTER | DT_SINGLELINE, 10, 10 + (40 - tm.tmHeight) / 2},
        {"bottom", DT_BOTTOM | DT_SINGLELINE, 10, 50 - tm.tmHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas.Clear(kWhite);
        // The opaque blue background makes the text cell visible to InkBox, since glyph ink alone
        // need not reach the cell's edges.
        SetBkMode(canvas.dc(), OPAQUE);
        SetBkColor(canvas.dc(), kBlue);
        // DrawText takes a writable rectangle, so each case gets its own copy and r stays as it
        // was.
        RECT box = r;
        EXPECT_GT(DrawText(canvas.dc(), "Middle", -1, &box, c.flags), 0);
        RECT cell = InkBox(canvas, kBlue, 200, 60);
        EXPECT_EQ(cell.left, c.left);
        EXPECT_EQ(cell.top, c.top);
        EXPECT_EQ(cell.right - cell.left, width);
    }
    SetBkMode(canvas.dc(), TRANSPARENT);

    // DT_CALCRECT measures without drawing.
    canvas.Clear(kWhite);
    // The rectangle starts larger than the text, so the checks show that right and bottom are
    // pulled in to the text while the corner at 10,10 stays the origin.
    RECT calc{10, 10, 190, 50};
    int height = DrawText(canvas.dc(), "Middle", -1, &calc, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(height, tm.tmHeight);
    EXPECT_EQ(calc.right, 10 + width);
    EXPECT_EQ(calc.bottom, 10 + tm.tmHeight);
    EXPECT_EQ(canvas.Count(kWhite, 0, 0, 200, 60), 200 * 60);

    // Word breaks: a narrow rectangle gives one line a word.
    RECT narrow{0, 0, width + 4, 10};
    height = DrawText(canvas.dc(), "Middle Middle Middle", -1, &narrow, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(height, 3 * tm.tmHeight);
    EXPECT_EQ(narrow.bottom, 3 * tm.tmHeight);
    EXPECT_EQ(narrow.right, width);
    // Without DT_SINGLELINE line breaks count, and the pair \r\n is one break: two lines, not
    // three.
    RECT lines{0, 0, 200, 10};
    EXPECT_EQ(DrawText(canvas.dc(), "one\r\ntwo", -1, &lines, DT_CALCRECT), 2 * tm.tmHeight);
    SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST(GdiText, DrawTextUnderlinesTheMnemonicAndClips) {
    // Three canvases take the same word without a mnemonic, with one, and with prefix handling
    // switched off, so that the pictures can be compared with each other.
    Canvas plain(100, 30), marked(100, 30), raw(100, 30);
    for (Canvas* c : {&plain, &marked, &raw})
        SetBkMode(c->dc(), TRANSPARENT);
    RECT r{2, 2, 98, 28};
    RECT a = r, b = r, c = r;
    DrawText(plain.dc(), "File", -1, &a, DT_SINGLELINE);
    DrawText(marked.dc(), "&File", -1, &b, DT_SINGLELINE);
    DrawText(raw.dc(), "&File", -1, &c, DT_SINGLELINE | DT_NOPREFIX);
    RECT plainInk = InkBox(plain, kBlack, 100, 30);
    RECT markedInk = InkBox(marked, kBlack, 100, 30);
    // The same glyphs, plus a line under the F only.
    EXPECT_GT(markedInk.bottom, plainInk.bottom);
    // "File" has no descenders, so the picture splits at the plain text's bottom: above it both
    // must match pixel for pixel, and whatever is black below it is the underline.
    EXPECT_EQ(marked.Picture(0, 0, 100, plainInk.bottom),
              plain.Picture(0, 0, 100, plainInk.bottom));
    int underline = marked.Count(kBlack, 0, plainInk.bottom, 100, 30);
    // The bounds admit 3 to 19 pixels, a short line under one letter.
    EXPECT_GT(underline, 2);
    EXPECT_LT(underline, 20);
    EXPECT_GT(InkBox(raw, kBlack, 100, 30).right, plainInk.right) << "the & itself is drawn";

    // Text is clipped to the rectangle unless DT_NOCLIP.
    Canvas clipped(100, 30), free(100, 30);
    // The rectangle is only 12 wide but as high as the canvas, so just the right edge can cut the
    // text.
    RECT small{0, 0, 12, 30};
    RECT small2 = small;
    DrawText(clipped.dc(), "Wide words", -1, &small, DT_SINGLELINE);
    DrawText(free.dc(), "Wide words", -1, &small2, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_LE(InkBox(clipped, kBlack, 100, 30).right, 12);
    EXPECT_GT(InkBox(free, kBlack, 100, 30).right, 12);
}

TEST(GdiText, ExpandTabsMovesToTheNextStop) {
    Canvas canvas(10, 10);
    TEXTMETRIC tm{};
    GetTextMetrics(canvas.dc(), &tm);
    RECT r{0, 0, 1000, 100};
    RECT tabbed = r;
    DrawText(canvas.dc(), "a\tb", -1, &tabbed, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
    SIZE b{};
    GetTextExtentPoint(canvas.dc(), "b", 1, &b);
    // By default DrawText sets tab stops 8 average character widths apart, so "b" begins at the
    // first stop and the right edge lies one "b" further. With an average width and a "b" of 7
    // each, that is 56 + 7 = 63, and the test accepts 61 to 70 to allow for rounding.
    EXPECT_GE(tabbed.right, 8 * tm.tmAveCharWidth + b.cx - 2);
    EXPECT_LE(tabbed.right, 8 * tm.tmAveCharWidth + b.cx + tm.tmAveCharWidth);
}

// A file name's alias is drawn as the real name: the real name "a", U+0081,
// "b" (its alias is a token of its own) draws as the same three characters
// written with 1252's byte for U+0081, which alone is no alias.
TEST(GdiText, AnAliasIsDrawnAsTheRealName) {
    // The literal is split because a hex escape takes every hex digit that follows it, and the
    // letter b would be read as part of \x81. The bytes C2 81 are U+0081 in UTF-8.
    const std::string alias = win::SystemFileName("a\xc2\x81"
                                                  "b");
    // These two conditions give the test its meaning: the name must really have become an alias,
    // and one that differs from the string it is compared with, or equal pictures would prove
    // nothing.
    ASSERT_TRUE(win::HoldsAlias(alias));
    ASSERT_NE(alias, "a\x81"
                     "b");
    Canvas real(80, 24);
    Canvas shown(80, 24);
    RECT box{0, 0, 80, 24};
    for (Canvas* canvas : {&real, &shown}) {
        SetTextColor(canvas->dc(), kBlack);
        SetBkMode(canvas->dc(), TRANSPARENT);
    }
    DrawText(real.dc(),
             "a\x81"
             "b",
             -1, &box, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    DrawText(shown.dc(), alias.c_str(), -1, &box, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(shown.Pixels(80, 24), real.Pixels(80, 24));
    SIZE a{}, b{};
    GetTextExtentPoint(real.dc(),
                       "a\x81"
                       "b",
                       3, &a);
    // The length passed is the alias's own byte count, whereas the real name has 3 bytes; the
    // measured widths must agree all the same.
    GetTextExtentPoint(shown.dc(), alias.c_str(), static_cast<int>(alias.size()), &b);
    EXPECT_EQ(a.cx, b.cx);
}

namespace {

// One set of font attributes for the table-driven tests. The name only labels failures and has no
// effect on the font.
struct FontCase {
    const char* name;
    int height;
    const char* face;
    int weight;
    BYTE italic;
};

// This overload differs from the one above by also setting the italic flag. Ownership is the same:
// the caller deletes the font, after it has been selected out.
HFONT MakeFont(const FontCase& f) {
    LOGFONT lf{};
    lf.lfHeight = f.height;
    lf.lfWeight = f.weight;
    lf.lfItalic = f.italic;
    std::strncpy(lf.lfFaceName, f.face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

// The pixels and extent of a text drawn with a font on a fresh canvas.
struct Drawn {
    std::vector<COLORREF> pixels;
    SIZE extent{0, 0};
    TEXTMETRIC metrics{};
};

constexpr int kTextWidth = 160;
constexpr int kTextHeight = 40;
constexpr char kSample[] = "Weg 17, Hamburg";

// Each call uses a new canvas, so no DC state carries over from one drawing to the next, and
// whatever two results share can only come through the font. The text goes through both TextOut
// and DrawText, so both paths are compared. The font is selected out before returning, which
// leaves the caller free to delete it.
Drawn DrawWith(HFONT font, int charExtra = 0, int scale = 1) {
    Canvas canvas(kTextWidth, kTextHeight);
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    if (scale != 1) {
        // The mapping mode has to come first, because GDI ignores the extent calls in MM_TEXT. A
        // window of 1 on a viewport of 2 makes each logical unit two device pixels, so text placed
        // at 1,1 starts at pixel 2,2.
        SetMapMode(canvas.dc(), MM_ANISOTROPIC);
        SetWindowExtEx(canvas.dc(), 1, 1, nullptr);
        SetViewportExtEx(canvas.dc(), scale, scale, nullptr);
    }
    // Letter spacing belongs to the DC, not to the font, and must be set before both drawing and
    // measuring.
    SetTextCharacterExtra(canvas.dc(), charExtra);
    SetBkMode(canvas.dc(), TRANSPARENT);
    Drawn out;
    TextOut(canvas.dc(), 1, 1, kSample, static_cast<int>(std::strlen(kSample)));
    // At scale 1 this is the lower half of the canvas, rows 20 to 39, apart from the TextOut line
    // that starts in row 1.
    RECT box{0, kTextHeight / 2, kTextWidth, kTextHeight};
    DrawText(canvas.dc(), kSample, -1, &box, DT_RIGHT | DT_SINGLELINE);
    // Extent and metrics describe the font now selected under the current mapping, so they are
    // read before the old font returns.
    GetTextExtentPoint(canvas.dc(), kSample, static_cast<int>(std::strlen(kSample)), &out.extent);
    GetTextMetrics(canvas.dc(), &out.metrics);
    out.pixels = canvas.Pixels(kTextWidth, kTextHeight);
    SelectObject(canvas.dc(), old);
    return out;
}

// The checks are EXPECT rather than ASSERT, so one run reports every property that differs.
void ExpectSame(const Drawn& got, const Drawn& want) {
    EXPECT_EQ(got.pixels, want.pixels);
    EXPECT_EQ(got.extent.cx, want.extent.cx);
    EXPECT_EQ(got.extent.cy, want.extent.cy);
    EXPECT_EQ(got.metrics.tmHeight, want.metrics.tmHeight);
    EXPECT_EQ(got.metrics.tmAveCharWidth, want.metrics.tmAveCharWidth);
}

} // namespace

// Text drawn with a font made after another was drawn with and deleted
// shows the new font's attributes, never what was kept for the old one.
TEST(GdiText, AFontMadeAfterAnotherIsDeletedDrawsWithItsOwnAttributes) {
    // Within each pair only one attribute changes: size, weight, italic or face. A mix-up between
    // the fonts can then be traced to that attribute.
    const struct {
        FontCase first, second;
    } cases[] = {
        {{"small", -11, "Arial", FW_NORMAL, 0}, {"large", -20, "Arial", FW_NORMAL, 0}},
        {{"normal", -14, "Arial", FW_NORMAL, 0}, {"bold", -14, "Arial", FW_BOLD, 0}},
        {{"upright", -14, "Times New Roman", FW_NORMAL, 0},
         {"italic", -14, "Times New Roman", FW_NORMAL, 1}},
        {{"proportional", 16, "Arial", FW_NORMAL, 0}, {"fixed", 16, "Courier", FW_NORMAL, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first.name) + " then " + c.second.name);
        // The reference comes from a font with the second set of attributes, drawn and deleted
        // before the first font exists.
        HFONT alone = MakeFont(c.second);
        const Drawn want = DrawWith(alone);
        DeleteObject(alone);

        HFONT first = MakeFont(c.first);
        const Drawn before = DrawWith(first);
        DeleteObject(first);
        EXPECT_NE(before.pixels, want.pixels) << "the two fonts must draw differently";

        // Created straight after the first font was deleted, this one may be given the same handle
        // value. Anything still kept under that handle would show up here as the first font's
        // pixels or metrics.
        HFONT second = MakeFont(c.second);
        ExpectSame(DrawWith(second), want);
        DeleteObject(second);
    }
}

// One font drawn at another scale or letter spacing, then as before, draws
// each time as a font used only that way does.
TEST(GdiText, AFontDrawsAlikeAcrossScalesAndSpacings) {
    const FontCase face{"face", -12, "Arial", FW_NORMAL, 0};
    const struct {
        const char* name;
        // The order matters: the last entry repeats the first, to show that spacing and scaling in
        // between left no trace on the shared font.
        int charExtra, scale;
    } uses[] = {{"plain", 0, 1}, {"spaced", 3, 1}, {"doubled", 0, 2}, {"plain again", 0, 1}};
    HFONT shared = MakeFont(face);
    for (const auto& use : uses) {
        SCOPED_TRACE(use.name);
        // The reference font is new for each use and is drawn with just once, while the shared one
        // goes through all four uses.
        HFONT alone = MakeFont(face);
        const Drawn want = DrawWith(alone, use.charExtra, use.scale);
        DeleteObject(alone);
        ExpectSame(DrawWith(shared, use.charExtra, use.scale), want);
    }
    DeleteObject(shared);
}

namespace {

// Filled by Collect. The two vectors grow together, so the same index in both describes the same
// call.
struct Enumerated {
    std::vector<std::string> faces;
    std::vector<LONG> weights;
    int stopAfter = -1; // answer 0 after this many calls
};

// The LPARAM carries a pointer to the caller's Enumerated, which must outlive the enumeration.
// Returning 0 stops it and 1 continues: with stopAfter at 1 the first call leaves one face, 1 >= 1
// holds and the answer is 0, while the default of -1 never stops. The checks are EXPECT because
// ASSERT needs a function returning void.
int CALLBACK Collect(const LOGFONT* font, const TEXTMETRIC* metrics, DWORD type, LPARAM data) {
    auto* seen = reinterpret_cast<Enumerated*>(data);
    EXPECT_EQ(type, static_cast<DWORD>(TRUETYPE_FONTTYPE));
    EXPECT_EQ(metrics->tmWeight, font->lfWeight);
    seen->faces.emplace_back(font->lfFaceName);
    seen->weights.push_back(font->lfWeight);
    return seen->stopAfter >= 0 && static_cast<int>(seen->faces.size()) >= seen->stopAfter ? 0 : 1;
}

} // namespace

TEST(GdiText, TheInstalledFamiliesAreEnumeratedOnceEach) {
    Enumerated all;
    // EnumFontFamilies returns the callback's last answer, so 1 means that it ran to the end.
    EXPECT_EQ(EnumFontFamilies(nullptr, nullptr, Collect, reinterpret_cast<LPARAM>(&all)), 1);
    ASSERT_FALSE(all.faces.empty()) << "the machine has fonts";
    // Sorting brings equal names together for adjacent_find. It works on a copy, as all.faces is
    // used again below in the order reported.
    std::vector<std::string> sorted = all.faces;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "each family once";
    for (const std::string& face : all.faces) {
        EXPECT_FALSE(face.empty());
        // Strictly less, so that the name and its terminating zero fit in lfFaceName.
        EXPECT_LT(face.size(), static_cast<std::size_t>(LF_FACESIZE));
    }

    // A family's styles, each with its weight.
    Enumerated styles;
    // Given a family name instead of null, the enumeration calls back for each style of that
    // family, so the same face name is expected every time.
    EnumFontFamilies(nullptr, all.faces.front().c_str(), Collect,
                     reinterpret_cast<LPARAM>(&styles));
    // An empty list would pass the loop below without checking anything.
    ASSERT_FALSE(styles.faces.empty());
    for (std::size_t i = 0; i < styles.faces.size(); ++i) {
        EXPECT_EQ(styles.faces[i], all.faces.front());
        EXPECT_GE(styles.weights[i], 100);
        EXPECT_LE(styles.weights[i], 1000);
    }

    // Answering 0 stops it; an unknown family and no procedure call nothing.
    Enumerated first;
    first.stopAfter = 1;
    EXPECT_EQ(EnumFontFamilies(nullptr, nullptr, Collect, reinterpret_cast<LPARAM>(&first)), 0);
    EXPECT_EQ(first.faces.size(), 1u);
    // Its stopAfter is -1, so Collect would answer 1 if it were called; a result of 0 together
    // with an empty list shows that it was not.
    Enumerated none;
    EXPECT_EQ(
        EnumFontFamilies(nullptr, "No Such Family 123", Collect, reinterpret_cast<LPARAM>(&none)),
        0);
    EXPECT_TRUE(none.faces.empty());
    EXPECT_EQ(EnumFontFamilies(nullptr, nullptr, nullptr, 0), 0);
}
