// Standard metafile bytes: the bounded reader, and the metafile handles over
// blocks of global memory.

#include <gtest/gtest.h>

#include "platform/win/gdi.h"
#include "platform/win/kernel.h"
#include "platform/win/metafile_reader.h"
#include "platform/win/tests/gdi_canvas.h"
#include "platform/testkit/global_blocks.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using testkit::BlockOf;
using testkit::BytesOf;

// Stores the low byte first, the byte order of metafile words. The vector must already reach to at
// + 1, since the index is not checked. PutWord(b, 66, 0x0213) leaves 13 at byte 66 and 02 at byte
// 67.
void PutWord(std::vector<BYTE>& b, std::size_t at, WORD v) {
    b[at] = static_cast<BYTE>(v);
    b[at + 1] = static_cast<BYTE>(v >> 8);
}

// Same order for four bytes, up to at + 3: 0x40000000 at 38 becomes 00 00 00 40. Lengths of
// records and of the whole metafile are such double words, counted in 16-bit words.
void PutDword(std::vector<BYTE>& b, std::size_t at, DWORD v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<BYTE>(v >> (8 * i));
}

// A small metafile in memory: window origin and extent, a rectangle, a
// line, the end record. 68 bytes, 34 words; the largest record is 7 words.
std::vector<BYTE> SmallMetafile() {
    // The damage cases below depend on these byte offsets: the header is 0 to 17, and the records
    // start at 18, 28, 38, 52 and 62. In each record the length takes four bytes and the function
    // number follows at +4. Parameters stand in reverse order of the call, so Rectangle holds
    // bottom 80, right 60, top 10, left 5. Changing a record here means moving the offsets in the
    // tests.
    return {
        0x01, 0x00, 0x09, 0x00, 0x00, 0x03, // memory, 9 words, version 0x0300
        0x22, 0x00, 0x00, 0x00,             // 34 words in all
        0x00, 0x00,                         // no objects
        0x07, 0x00, 0x00, 0x00,             // largest record: 7 words
        0x00, 0x00,                         // no parameters
        0x05, 0x00, 0x00, 0x00, 0x0B, 0x02, 0x00, 0x00, 0x00, 0x00, // SetWindowOrg 0, 0
        0x05, 0x00, 0x00, 0x00, 0x0C, 0x02, 0x64, 0x00, 0xC8, 0x00, // SetWindowExt 100 x 200
        0x07, 0x00, 0x00, 0x00, 0x1B, 0x04, 0x50, 0x00, 0x3C, 0x00,
        0x0A, 0x00, 0x05, 0x00,                                     // Rectangle 5, 10, 60, 80
        0x05, 0x00, 0x00, 0x00, 0x13, 0x02, 0x20, 0x00, 0x10, 0x00, // LineTo 16, 32
        0x03, 0x00, 0x00, 0x00, 0x00, 0x00,                         // end
    };
}

TEST(MetafileReader, AcceptsAWholeMetafileAndListsItsRecords) {
    const std::vector<BYTE> bytes = SmallMetafile();
    win::MetafileLayout layout;
    std::string error;
    ASSERT_TRUE(win::ReadMetafileBytes(bytes.data(), bytes.size(), &layout, &error)) << error;
    EXPECT_EQ(layout.header.type, win::kMetafileInMemory);
    EXPECT_EQ(layout.header.version, 0x0300);
    EXPECT_EQ(layout.header.sizeWords, 34u);
    // The checks below index the records, so a wrong count has to end the test here.
    ASSERT_EQ(layout.records.size(), 5u);
    const WORD functions[] = {0x020B, 0x020C, 0x041B, 0x0213, 0x0000};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(layout.records[i].function, functions[i]) << i;
    // The offset is in bytes from the start of the metafile, while the size beside it is in words:
    // 18 bytes of header and two records of 10 bytes put the Rectangle at 38.
    EXPECT_EQ(layout.records[2].offset, 38u);
    EXPECT_EQ(layout.records[2].sizeWords, 7u);
}

// Each case damages a fresh copy in one respect and looks for its own piece of the error text. A
// refusal for another reason therefore fails the case as well.
TEST(MetafileReader, RefusesDamagedCopies) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*damage)(std::vector<BYTE>&);
        const char* reason; // a part of the error text
    };
    const Case cases[] = {
        {"header cut short", [](std::vector<BYTE>& b) { b.resize(10); }, "18-byte header"},
        {"wrong type", [](std::vector<BYTE>& b) { PutWord(b, 0, 5); }, "type"},
        {"wrong header size", [](std::vector<BYTE>& b) { PutWord(b, 2, 8); }, "9 words"},
        {"wrong version", [](std::vector<BYTE>& b) { PutWord(b, 4, 0x0200); }, "version"},
        {"size in header too large", [](std::vector<BYTE>& b) { PutDword(b, 6, 35); },
         "number of bytes"},
        {"size in header too small", [](std::vector<BYTE>& b) { PutDword(b, 6, 33); },
         "number of bytes"},
        {"record shorter than its header", [](std::vector<BYTE>& b) { PutDword(b, 18, 2); },
         "shorter than its own"},
        {"record of no words", [](std::vector<BYTE>& b) { PutDword(b, 18, 0); },
         "shorter than its own"},
        {"record length past the end", [](std::vector<BYTE>& b) { PutDword(b, 38, 0x40000000); },
         "passes the end"},
        {"record longer than the largest", [](std::vector<BYTE>& b) { PutDword(b, 12, 6); },
         "largest record"},
        {"no end record",
         [](std::vector<BYTE>& b) {
             // Bytes 66 and 67 are the function number of the last record. Its length of 3 words
             // stays valid, so the walk reaches the end of the bytes without having met function
             // 0.
             PutWord(b, 66, 0x0213); // the end record becomes a drawing record
         },
         "no end record"},
        {"end record of another length",
         [](std::vector<BYTE>& b) {
             // Rectangle's 7 words become an end record.
             PutWord(b, 42, 0x0000);
         },
         "not 3 words"},
        {"record after the end",
         [](std::vector<BYTE>& b) {
             // The first record starts at 18, so its function number is at 22. With a length of 3
             // words it ends at byte 24, and 44 of the 68 bytes are left behind it.
             PutWord(b, 22, 0x0000);
             PutDword(b, 18, 3); // an end record first, then the rest
         },
         "follows the end record"},
        {"bytes end inside a record header",
         [](std::vector<BYTE>& b) {
             b.resize(66); // four bytes of the end record's six
             // 66 bytes are 33 words. The header has to agree with the shortened size, or the
             // mismatch of sizes could be reported in place of the cut record header.
             PutDword(b, 6, 33);
         },
         "inside a record"},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = SmallMetafile();
        c.damage(bytes);
        std::string error;
        win::MetafileLayout layout;
        EXPECT_FALSE(win::ReadMetafileBytes(bytes.data(), bytes.size(), &layout, &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        // A refused metafile hands back no records, not even the good ones that came before the
        // damage.
        EXPECT_TRUE(layout.records.empty()) << c.name;
    }
}

// Follows one block through its owners: the caller, the handle made from it, and the caller again.
// The copy then goes the same way, to show that it stands on a block of its own.
TEST(Metafile, HandlesOwnTheirBlockAndGiveItBack) {
    const std::vector<BYTE> bytes = SmallMetafile();
    HGLOBAL block = BlockOf(bytes);
    HMETAFILE metafile = SetMetaFileBits(block);
    ASSERT_NE(metafile, nullptr);
    // One block never stands behind two metafiles.
    EXPECT_EQ(SetMetaFileBits(block), nullptr);

    HMETAFILE copy = CopyMetaFile(metafile, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, metafile);
    // A file name asks for a metafile on disk, and that is refused even though the source handle
    // is good.
    EXPECT_EQ(CopyMetaFile(metafile, "picture.wmf"), nullptr);

    // Taking the bits ends the handle; the block is the caller's again.
    EXPECT_EQ(GetMetaFileBits(metafile), block);
    // The first call ended the handle, so a second one finds nothing, and neither does the delete
    // that follows.
    EXPECT_EQ(GetMetaFileBits(metafile), nullptr);
    EXPECT_FALSE(DeleteMetaFile(metafile));
    EXPECT_EQ(BytesOf(block), bytes);
    // The block came back with GetMetaFileBits, so freeing it falls to the test.
    GlobalFree(block);

    // The copy still gives its bits after the original handle has ended and its block has been
    // freed.
    HGLOBAL copied = GetMetaFileBits(copy);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(BytesOf(copied), bytes);
    // The block passes into a new handle here. From now on DeleteMetaFile disposes of it, and the
    // test must not free it too.
    HMETAFILE again = SetMetaFileBits(copied);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, copy); // handles are not reused
    EXPECT_TRUE(DeleteMetaFile(again));
    EXPECT_FALSE(DeleteMetaFile(again));
}

TEST(Metafile, RefusedBytesStayTheCallers) {
    std::vector<BYTE> bytes = SmallMetafile();
    // Byte 38 is the length of the Rectangle record. 200 words are 400 bytes, far more than the 30
    // bytes left from there to the end.
    PutDword(bytes, 38, 200); // a record that passes the end
    HGLOBAL block = BlockOf(bytes);
    EXPECT_EQ(SetMetaFileBits(block), nullptr);
    EXPECT_EQ(BytesOf(block), bytes);
    // GlobalFree answers null on success, so this shows that the refused block is still a live one
    // and belongs to the caller.
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(SetMetaFileBits(nullptr), nullptr);
    EXPECT_EQ(CopyMetaFile(nullptr, nullptr), nullptr);
}

// ---- recording and playback ---------------------------------------------------------

// A scene of every kind of record: attributes, tools made, selected and
// deleted, lines, figures, fills, text and a bitmap transfer.
void DrawScene(HDC dc) {
    // The same calls run on a canvas and on a recorder, so the two results can be compared pixel
    // by pixel. Any state that is meant to be tested in playback has to be set here and not by one
    // of the callers.
    HPEN blue = CreatePen(PS_SOLID, 1, gditest::kBlue);
    HBRUSH red = CreateSolidBrush(gditest::kRed);
    HGDIOBJ oldPen = SelectObject(dc, blue);
    HGDIOBJ oldBrush = SelectObject(dc, red);
    Rectangle(dc, 4, 4, 30, 20);
    MoveToEx(dc, 2, 40, nullptr);
    LineTo(dc, 60, 40);
    // The pen must be out of the DC before it is deleted, so the first pen goes back in.
    SelectObject(dc, oldPen);
    DeleteObject(blue);
    // A pen made after one went takes its place in the table.
    HPEN green = CreatePen(PS_SOLID, 3, gditest::kGreen);
    // The answer is dropped on purpose: the pen replaced here is oldPen again, which is already
    // held for the end of the scene.
    SelectObject(dc, green);
    Ellipse(dc, 34, 4, 60, 30);
    const POINT triangle[] = {{4, 60}, {20, 44}, {36, 60}};
    Polygon(dc, triangle, 3);
    // The inverting mode holds for one line only. RestoreDC with -1 goes back to the latest save
    // and brings the former drawing mode with it.
    SaveDC(dc);
    SetROP2(dc, R2_NOT);
    MoveToEx(dc, 40, 50, nullptr);
    LineTo(dc, 60, 50);
    RestoreDC(dc, -1);
    RECT fill{44, 52, 60, 60};
    HBRUSH hatched = CreateHatchBrush(HS_CROSS, gditest::kBlack);
    FillRect(dc, &fill, hatched);
    SetTextColor(dc, gditest::kBlack);
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 4, 22, "Ab", 2);
    RECT box{30, 30, 64, 44};
    DrawText(dc, "Mid", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // A bitmap of two colours copied from a memory DC.
    gditest::Canvas source(4, 4);
    // Only the left two of the four columns are filled, which leaves two colours in the source. A
    // shifted or mirrored transfer would then show in the picture.
    RECT half{0, 0, 2, 4};
    HBRUSH blackBrush = CreateSolidBrush(gditest::kBlack);
    FillRect(source.dc(), &half, blackBrush);
    DeleteObject(blackBrush);
    BitBlt(dc, 50, 20, 4, 4, source.dc(), 0, 0, SRCCOPY);
    // Both tools leave the DC before they are deleted. The hatched brush was handed to FillRect
    // and never selected, so it needs no such step.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(green);
    DeleteObject(red);
    DeleteObject(hatched);
}

// Closing the recorder ends that DC and gives the metafile handle, which the caller then has to
// delete or take the bits from. The null check is an EXPECT because gtest's ASSERT macros work
// only in functions that return void.
HMETAFILE RecordScene() {
    HDC recorder = CreateMetaFile(nullptr);
    EXPECT_NE(recorder, nullptr);
    DrawScene(recorder);
    return CloseMetaFile(recorder);
}

TEST(MetafileRecording, PlaysBackAsTheDrawingItself) {
    gditest::Canvas direct(64, 64), played(64, 64);
    DrawScene(direct.dc());
    HMETAFILE metafile = RecordScene();
    ASSERT_NE(metafile, nullptr);
    ASSERT_TRUE(PlayMetaFile(played.dc(), metafile)) << win::LastErrorText();
    EXPECT_EQ(played.Picture(0, 0, 64, 64), direct.Picture(0, 0, 64, 64));
    // Playback leaves the DC as it found it.
    EXPECT_EQ(GetROP2(played.dc()), R2_COPYPEN);
    // DrawScene leaves the background mode TRANSPARENT. Finding OPAQUE here shows that playback
    // itself puts the DC's state back.
    EXPECT_EQ(GetBkMode(played.dc()), OPAQUE);

    // The bytes are a whole standard metafile, every record a drawing one.
    HGLOBAL block = GetMetaFileBits(metafile);
    // Taking the bits ended the handle, so the block is freed below and there is no
    // DeleteMetaFile.
    const std::vector<BYTE> bytes = BytesOf(block);
    win::MetafileDrawing drawing;
    std::string error;
    ASSERT_TRUE(win::ReadMetafileDrawing(bytes.data(), bytes.size(), &drawing, &error)) << error;
    EXPECT_EQ(drawing.skipped, 0u);
    // The blue pen and the red brush exist at the same time, so the table needs at least two
    // places.
    EXPECT_GE(drawing.header.objects, 2);
    GlobalFree(block);
}

// The metafile brings the window and the playing DC brings the viewport. Together they scale by 40
// / 20 = 2 and shift by 8.
TEST(MetafileRecording, PlaysIntoTheFrameItIsGiven) {
    HDC recorder = CreateMetaFile(nullptr);
    SetWindowOrgEx(recorder, 0, 0, nullptr);
    SetWindowExtEx(recorder, 20, 20, nullptr);
    HBRUSH red = CreateSolidBrush(gditest::kRed);
    SelectObject(recorder, red);
    SelectObject(recorder, GetStockObject(NULL_PEN));
    Rectangle(recorder, 10, 0, 21, 11);
    HMETAFILE metafile = CloseMetaFile(recorder);
    // The brush was selected into the recorder, so it is deleted only after CloseMetaFile has
    // ended that DC.
    DeleteObject(red);
    // Twice the size, from (8, 8): logical 10 to 21 is device 28 to 50.
    gditest::Canvas canvas(64, 64);
    // The mode comes first: in MM_TEXT, GDI ignores a new viewport extent.
    SetMapMode(canvas.dc(), MM_ANISOTROPIC);
    SetViewportOrgEx(canvas.dc(), 8, 8, nullptr);
    SetViewportExtEx(canvas.dc(), 40, 40, nullptr);
    ASSERT_TRUE(PlayMetaFile(canvas.dc(), metafile));
    // Back to one unit for each pixel with the origin at 0, so that the GetPixel calls below take
    // device coordinates.
    SetMapMode(canvas.dc(), MM_TEXT);
    SetViewportOrgEx(canvas.dc(), 0, 0, nullptr);
    EXPECT_EQ(GetPixel(canvas.dc(), 27, 9), gditest::kWhite);
    EXPECT_EQ(GetPixel(canvas.dc(), 28, 8), gditest::kRed);
    // A figure without a pen leaves out one device pixel at the right and bottom.
    EXPECT_EQ(GetPixel(canvas.dc(), 48, 28), gditest::kRed);
    // The right edge is 21 * 2 + 8 = 50 and the bottom edge 11 * 2 + 8 = 30. One pixel less for
    // the edge and one for the missing pen make column 48 and row 28 the last red ones.
    EXPECT_EQ(GetPixel(canvas.dc(), 49, 20), gditest::kWhite);
    EXPECT_EQ(GetPixel(canvas.dc(), 40, 29), gditest::kWhite);
    DeleteMetaFile(metafile);
}

TEST(MetafileRecording, RefusesWhatAMetafileCannotHold) {
    EXPECT_EQ(CreateMetaFile("picture.wmf"), nullptr) << "no metafiles on disk";
    HDC recorder = CreateMetaFile(nullptr);
    // Coordinates of 16 bits only: the call fails and nothing is written.
    EXPECT_FALSE(Rectangle(recorder, 0, 0, 70000, 10));
    // -40000 lies below -32768, the least value that a signed 16-bit parameter can hold.
    EXPECT_FALSE(LineTo(recorder, -40000, 0));
    HRGN region = CreateRectRgn(0, 0, 5, 5);
    EXPECT_EQ(SelectClipRgn(recorder, region), ERROR);
    DeleteObject(region);
    gditest::Canvas canvas(8, 8);
    // A metafile DC has no bitmap to draw on, so selecting one is refused like the region above.
    EXPECT_EQ(SelectObject(recorder, canvas.bitmap()), nullptr);
    HMETAFILE metafile = CloseMetaFile(recorder);
    ASSERT_NE(metafile, nullptr);
    HGLOBAL block = GetMetaFileBits(metafile);
    win::MetafileLayout layout;
    const std::vector<BYTE> bytes = BytesOf(block);
    ASSERT_TRUE(win::ReadMetafileBytes(bytes.data(), bytes.size(), &layout, nullptr));
    // The refused calls left no trace, and closing still wrote a whole metafile with its end
    // record.
    EXPECT_EQ(layout.records.size(), 1u) << "the end record alone";
    GlobalFree(block);
}

// A metafile of the given records (each: function and parameter words),
// with `objects` in its table.
std::vector<BYTE> MetafileOf(const std::vector<std::pair<WORD, std::vector<WORD>>>& records,
                             WORD objects = 4) {
    // The records are gathered first, because the header in front of them needs their total length
    // and the longest one.
    std::vector<WORD> words;
    // Starts at 3 words, the length of the end record, which is there even when no other record is
    // given.
    DWORD largest = 3;
    for (const auto& [function, params] : records) {
        // Three words come before the parameters: two for the length and one for the function. A
        // Rectangle with four parameters makes 7.
        const DWORD size = static_cast<DWORD>(3 + params.size());
        largest = std::max(largest, size);
        words.push_back(static_cast<WORD>(size));
        words.push_back(static_cast<WORD>(size >> 16));
        words.push_back(function);
        words.insert(words.end(), params.begin(), params.end());
    }
    words.insert(words.end(), {3, 0, 0});
    // The 9 words of the header count too. One Rectangle gives 9 + 7 + 3 = 19 words.
    const DWORD total = static_cast<DWORD>(9 + words.size());
    std::vector<WORD> all = {1,
                             9,
                             0x0300,
                             static_cast<WORD>(total),
                             static_cast<WORD>(total >> 16),
                             objects,
                             static_cast<WORD>(largest),
                             static_cast<WORD>(largest >> 16),
                             0};
    all.insert(all.end(), words.begin(), words.end());
    std::vector<BYTE> bytes;
    for (WORD w : all) {
        bytes.push_back(static_cast<BYTE>(w));
        bytes.push_back(static_cast<BYTE>(w >> 8));
    }
    return bytes;
}

// Style 0 is a solid brush, the colour's low word 0x00FF is full red with no green, its high word
// holds no blue, and the hatch is 0.
const std::pair<WORD, std::vector<WORD>> kRedBrush{win::kMetaCreateBrushIndirect, {0, 0xFF, 0, 0}};
// Objects are known by their place in the table. The first one made takes place 0, so this must
// follow kRedBrush.
const std::pair<WORD, std::vector<WORD>> kSelect0{win::kMetaSelectObject, {0}};
// Bottom, right, top, left: a square from (2, 2) to (10, 10). Pixel (5, 5), which the tests look
// at, lies inside it.
const std::pair<WORD, std::vector<WORD>> kRectangle{win::kMetaRectangle, {10, 10, 2, 2}};

TEST(MetafilePlayback, PlaysOnlyDrawingRecords) {
    // An escape, a printer record and a palette between the drawing records.
    const std::vector<BYTE> bytes = MetafileOf({kRedBrush,
                                                {0x0626, {15, 4, 0x4141, 0x4141}},
                                                {0x004F, {}},
                                                {0x00F7, {0x300, 1, 0, 0}},
                                                kSelect0,
                                                kRectangle});
    win::MetafileDrawing drawing;
    std::string error;
    ASSERT_TRUE(win::ReadMetafileDrawing(bytes.data(), bytes.size(), &drawing, &error)) << error;
    EXPECT_EQ(drawing.records.size(), 3u);
    // Six records were given, three drawn and three skipped. The end record counts in neither
    // number.
    EXPECT_EQ(drawing.skipped, 3u);
    HMETAFILE metafile = SetMetaFileBits(BlockOf(bytes));
    gditest::Canvas canvas(16, 16);
    ASSERT_TRUE(PlayMetaFile(canvas.dc(), metafile));
    EXPECT_EQ(GetPixel(canvas.dc(), 5, 5), gditest::kRed);
    DeleteMetaFile(metafile);
}

// These metafiles are well formed as a chain of records, so SetMetaFileBits takes them. The damage
// is in the parameters, and it comes to light only when the records are read for drawing.
TEST(MetafilePlayback, RefusesDamagedDrawingRecordsAndDrawsNothing) {
    using R = std::vector<std::pair<WORD, std::vector<WORD>>>;
    struct Case {
        const char* name;
        R records;
        WORD objects;
        const char* reason;
    };
    // Each count or number disagrees with its record or with the state before it. The polygon
    // claims 50 points and brings two, the text claims 40 characters and brings two, and 0xFFFE is
    // -2, a restore of two levels after one save.
    const Case cases[] = {
        {"a polygon of more points than its record",
         {{win::kMetaPolygon, {50, 1, 1, 2, 2}}},
         4,
         "do not fit"},
        {"a text longer than its record",
         {{win::kMetaTextOut, {40, 0x4141, 1, 1}}},
         4,
         "do not fit"},
        {"a rectangle of three numbers", {{win::kMetaRectangle, {1, 2, 3}}}, 4, "do not fit"},
        {"a font without its fixed part",
         {{win::kMetaCreateFontIndirect, {12, 0, 0}}},
         4,
         "do not fit"},
        {"a bitmap without its pixels",
         {{win::kMetaDibStretchBlt, {0x20, 0xCC, 2, 2, 0, 0, 2, 2, 0, 0, 40, 0, 2, 0, 2, 0, 1, 24,
                                     0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0}}},
         4,
         "do not fit"},
        {"a selected object never made", {{win::kMetaSelectObject, {1}}}, 4, "not there"},
        {"an object deleted twice",
         {{win::kMetaDeleteObject, {0}}, {win::kMetaDeleteObject, {0}}},
         4,
         "not there"},
        {"an object past the table", {kRedBrush, {win::kMetaSelectObject, {9}}}, 4, "not there"},
        {"a table too small", {kRedBrush, kRedBrush}, 1, "table full"},
        {"a restore past the saves",
         {{win::kMetaSaveDC, {}}, {win::kMetaRestoreDC, {0xFFFE}}},
         4,
         "saved states"},
        {"a restore to a level",
         {{win::kMetaSaveDC, {}}, {win::kMetaRestoreDC, {1}}},
         4,
         "saved states"},
        {"a table larger than a picture's", {}, 5000, "object table"},
    };
    for (const Case& c : cases) {
        // The records put in front fill place 0 with a brush. That is why place 1 was never made,
        // why the first of two deletes succeeds, and why a table of one place is full at the next
        // brush.
        R records = c.records;
        // What was good before the damaged record is not drawn either.
        records.insert(records.begin(), {kRedBrush, kSelect0, kRectangle});
        const std::vector<BYTE> bytes = MetafileOf(records, c.objects < 4 ? 4 : c.objects);
        std::vector<BYTE> fixed = bytes;
        // Byte 10 of the header is the size of the object table.
        if (c.objects < 4)
            PutWord(fixed, 10, c.objects);
        std::string error;
        EXPECT_FALSE(win::ReadMetafileDrawing(fixed.data(), fixed.size(), nullptr, &error))
            << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        HMETAFILE metafile = SetMetaFileBits(BlockOf(fixed));
        ASSERT_NE(metafile, nullptr) << c.name << ": the bytes are a whole metafile";
        gditest::Canvas canvas(16, 16);
        EXPECT_FALSE(PlayMetaFile(canvas.dc(), metafile)) << c.name;
        // The leading records alone would turn this pixel red. White shows that the whole list is
        // checked before the first record is drawn.
        EXPECT_EQ(GetPixel(canvas.dc(), 5, 5), gditest::kWhite) << c.name;
        DeleteMetaFile(metafile);
    }
}

TEST(MetafilePlayback, RefusesMoreRecordsThanAPictureHas) {
    // MetafileOf adds the end record, which brings the metafile to one record more than the limit.
    std::vector<std::pair<WORD, std::vector<WORD>>> records(win::kMetafilePlayMaxRecords,
                                                            {win::kMetaSetBkMode, {1}});
    const std::vector<BYTE> bytes = MetafileOf(records);
    std::string error;
    EXPECT_FALSE(win::ReadMetafileDrawing(bytes.data(), bytes.size(), nullptr, &error));
    EXPECT_NE(error.find("more records"), std::string::npos) << error;
}

} // namespace
