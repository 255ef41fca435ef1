// The persistable value types and picture-fit settings, written and read
// back through the object stream: their bytes, and stored pictures refused
// when their data does not hold together.
#include <gtest/gtest.h>

#include "foundation/persist/object_stream.h"
#include "foundation/persist/picture_fit.h"
#include "foundation/persist/tests/stream_bytes.h"
#include "foundation/persist/value_types.h"
#include "foundation/units/layout_geometry.h"
#include "foundation/units/tests/units_at.h"

#include "platform/ostrel/memory_stream.h"
#include "platform/ostrel/stream_exception.h"
#include "platform/win/gdi.h"
#include "platform/win/kernel.h"

#include <cstring>
#include <string>
#include <vector>

using namespace persisttest;
using foundationtest::UnitsAt;

namespace {

// SetUp runs before every test, and ReadOne can make an object only if a factory is filed for the
// class ID in its record. The two startup calls are therefore repeated test after test in one
// process and have to bear that.
class ValueTypesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ValueTypesStartup();
        PictureFitStartup();
    }
};

// The record of one object with its data.
template <class T> std::string WrittenObject(const T& object) {
    // Written opens a new stream for each call, so the object is the first one met and gets index
    // 1. The expected records in this file all rely on that index.
    return Written([&](cObjectStream& s) { s.WriteObject(&object, true); });
}

// Numbers are stored low byte first, negative ones in two's complement: -3 becomes FD FF FF FF,
// and 300, which is 0x012C, becomes 2C 01 00 00.
TEST_F(ValueTypesTest, PointRectangleAndStringBytes) {
    struct Case {
        const char* name;
        std::string written;
        WORD classID;
        std::string data;
    };
    // A string can have a text of no characters or have no text at all, and both store length 0. A
    // further word then tells them apart, 0 with a text and 1 without; the record of abc, whose
    // length is 3, carries no such word.
    cPersistentString withText;
    withText.AssignText("");
    const Case cases[] = {
        {"point (10, -3)", WrittenObject(cPersistentPoint(10, -3)), kClassIdPersistentPoint,
         Bytes({0x01, 0x0A, 0x00, 0x00, 0x00, 0xFD, 0xFF, 0xFF, 0xFF})},
        {"rectangle", WrittenObject(cPersistentRect(1, -2, 300, 0x01020304)),
         kClassIdPersistentRect,
         Bytes({0x01, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0x2C, 1, 0, 0, 4, 3, 2, 1})},
        {"an empty string with a text", WrittenObject(withText), kClassIdPersistentString,
         Bytes({0x01, 0x00, 0x00, 0x00, 0x00})},
        {"a string without a text", WrittenObject(cPersistentString()), kClassIdPersistentString,
         Bytes({0x01, 0x00, 0x00, 0x01, 0x00})},
        {"abc", WrittenObject(cPersistentString("abc")), kClassIdPersistentString,
         Bytes({0x01, 0x03, 0x00, 0x61, 0x62, 0x63})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hex(c.written), Hex(Record(c.classID, 1, true, c.data))) << c.name;
        // Read back and written again, the bytes are the same.
        auto read = ReadOne<cPersistent>(c.written);
        // The object is asked for only as a cPersistent, so the class ID in the record decides
        // what is made. GetClassID below shows that the right factory was used.
        ASSERT_TRUE(read.object) << c.name << ": " << read.error;
        EXPECT_EQ(read.object->GetClassID(), c.classID);
        EXPECT_EQ(Hex(Written([&](cObjectStream& s) { s.WriteObject(read.object.get(), true); })),
                  Hex(c.written))
            << c.name;
    }
    // The cases are picked by position from here on, so a case added or moved in the table above
    // means changing these subscripts too.
    auto point = ReadOne<cPersistentPoint>(cases[0].written);
    EXPECT_EQ(static_cast<const cPoint&>(*point.object), (cPoint{10, -3}));
    auto rect = ReadOne<cPersistentRect>(cases[1].written);
    EXPECT_EQ(static_cast<const cRect&>(*rect.object), (cRect{1, -2, 300, 0x01020304}));
    auto abc = ReadOne<cPersistentString>(cases[4].written);
    EXPECT_EQ(abc.object->Str(), "abc");
    // Both strings have length 0, so comparing their characters could not tell them apart; HasText
    // has to come back from the stored word.
    EXPECT_TRUE(ReadOne<cPersistentString>(cases[2].written).object->HasText());
    EXPECT_FALSE(ReadOne<cPersistentString>(cases[3].written).object->HasText());
}

TEST_F(ValueTypesTest, StringsOfEveryByteAndTheirLimits) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    // The cString is made from a std::string, which knows its length, so the zero byte at the
    // front does not end the text. Reading goes by the stored length in the same way.
    auto read = ReadOne<cPersistentString>(WrittenObject(cPersistentString(cString(all))));
    ASSERT_TRUE(read.object) << read.error;
    EXPECT_EQ(read.object->Str(), all);

    // 65,535 characters are the most a stored string holds; one more is
    // refused instead of cut.
    cPersistentString longest(cString(std::string(0xFFFF, 'x')));
    // The length is stored in two bytes, so 0xFFFF is the largest it can express; 0x10000 would
    // leave 0 in them.
    EXPECT_EQ(ReadOne<cPersistentString>(WrittenObject(longest)).object->Length(), 0xFFFFu);
    cPersistentString tooLong(cString(std::string(0x10000, 'x')));
    cMemoryStream bytes;
    cObjectStream stream(&bytes);
    try {
        // Write is called directly instead of through WriteObject, which would put the record's
        // own bytes around the data. The stream then shows only what the string itself wrote.
        tooLong.Write(stream);
        ADD_FAILURE() << "written";
    } catch (const cStreamException& e) {
        EXPECT_EQ(e.GetCause(), cStreamException::Cause::TooLarge);
    }
    // The length has to be checked before the first byte goes out. Not even the leading 1 may be
    // in the stream after the refusal.
    EXPECT_EQ(bytes.GetLength(), 0u);

    // A stored length beyond the bytes there is refused before anything is made.
    const std::string shortText =
        Record(kClassIdPersistentString, 1, true, Bytes({0x01, 0xFF, 0xFF, 0x61}));
    // The data claims 65,535 characters, but only one and the record's end byte follow. ReadOne
    // drops the object after any refusal, so the error text is what shows that the length check
    // caught it.
    auto refused = ReadOne<cPersistentString>(shortText);
    EXPECT_FALSE(refused.object);
    EXPECT_NE(refused.error.find("passes the end"), std::string::npos) << refused.error;
}

TEST_F(ValueTypesTest, PictureFitSettings) {
    const cPictureFit fresh;
    // The data is a leading 1 and four words, and a new object has 2 in the first word and 0 in
    // the other three.
    EXPECT_EQ(Hex(WrittenObject(fresh)),
              Hex(Record(kClassIdPictureFit, 1, true,
                         Bytes({0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}))));
    // A stored fit mode that no setting names is read back as it is.
    const std::string stored = Record(
        kClassIdPictureFit, 1, true, Bytes({0x01, 0x05, 0x00, 0x01, 0x00, 0x02, 0x00, 0x01, 0x00}));
    auto read = ReadOne<cPictureFit>(stored);
    ASSERT_TRUE(read.object) << read.error;
    // The words 5, 1, 2 and 1 are taken in stored order: fit mode, horizontal alignment, vertical
    // alignment, fourth setting. The last three values are not all different, so the written bytes
    // are compared as well.
    EXPECT_EQ(read.object->mFitMode, 5);
    EXPECT_EQ(read.object->mHorizontalAlign, kAlignCentre);
    EXPECT_EQ(read.object->mVerticalAlign, kAlignEnd);
    EXPECT_EQ(read.object->mFourthSetting, 1);
    EXPECT_EQ(WrittenObject(*read.object), stored);
    cPictureFit copy;
    copy = *read.object;
    // Comparing the written bytes covers all four settings at once, so an assignment that left one
    // out would show here.
    EXPECT_EQ(WrittenObject(copy), stored);
}

// ---- metafiles ------------------------------------------------------------------

// A small standard metafile: a rectangle and the end record.
std::string MetafileBits() {
    // DamagedStoredMetafilesAreRefused changes single bytes of this by offset: byte 2 is the low
    // byte of the header length in words, and byte 18, right after the 18-byte header, that of the
    // first record's length. Changed bytes here must keep those places and the total of 38.
    return Bytes({0x01, 0x00, 0x09, 0x00, 0x00, 0x03, 0x13, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07,
                  0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x1B, 0x04, 0x50, 0x00,
                  0x3C, 0x00, 0x0A, 0x00, 0x05, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00});
}

HMETAFILE MetafileOf(const std::string& bits) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bits.size()));
    std::memcpy(GlobalLock(block), bits.data(), bits.size());
    GlobalUnlock(block);
    HMETAFILE metafile = SetMetaFileBits(block);
    // On success the metafile takes over the block, so freeing it then would pull the bits from
    // under the handle. Only a refused block still belongs to this function.
    if (!metafile)
        GlobalFree(block);
    return metafile;
}

std::string BitsOf(HMETAFILE metafile) {
    HMETAFILE copy = CopyMetaFile(metafile, nullptr);
    // GetMetaFileBits turns the metafile it is given into a plain memory block and ends its
    // handle. Working on a copy keeps the caller's metafile usable, and freeing the block also
    // disposes of the copy.
    HGLOBAL block = GetMetaFileBits(copy);
    std::string bits(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
    GlobalUnlock(block);
    GlobalFree(block);
    return bits;
}

// The data starts with a byte 1 and four edges of 4 bytes, so the size S stands at offset 17 and
// the bits at 21. The damaged cases cut at 17 to put in another S. The frame is given in layout
// units, not pixels.
std::string MetafileData(const cRect& layoutFrame, const std::string& bits) {
    return Bytes({1}) + Le32(layoutFrame.left) + Le32(layoutFrame.top) + Le32(layoutFrame.right) +
           Le32(layoutFrame.bottom) + Le32(static_cast<DWORD>(bits.size())) + bits;
}

TEST_F(ValueTypesTest, AMetafileSurvivesAWriteAndRead) {
    ASSERT_EQ(MetafileBits().size(), 38u);
    struct Case {
        int dpi;
        cRect frame;
        cRect layout;
        cRect back;
    };
    // At 96 pixels per inch a pixel is 32 layout units, so 100 becomes 3200. At 120 it is 25.6,
    // and the expected edges are the nearest multiples of 32: 2 gives 51.2 and is stored as 64, 7
    // gives 179.2 and is stored as 192. Back in pixels these are 2.5 and 7.5, rounded up to 3 and
    // 8.
    const Case cases[] = {
        {96, {0, 0, 100, 50}, {0, 0, 3200, 1600}, {0, 0, 100, 50}},
        {120, {2, 3, 7, 120}, {64, 64, 192, 3072}, {3, 3, 8, 120}},
    };
    for (const Case& c : cases) {
        // The expected numbers hold for this resolution only, so units comes before the picture
        // and lives until both the write and the read are done.
        UnitsAt units(c.dpi);
        cPersistentMetafile picture(MetafileOf(MetafileBits()), c.frame);
        ASSERT_NE(picture.GetMetaFile(), nullptr);
        const std::string written = WrittenObject(picture);
        EXPECT_EQ(Hex(written), Hex(Record(kClassIdPersistentMetafile, 1, true,
                                           MetafileData(c.layout, MetafileBits()))))
            << c.dpi;
        // Writing took nothing from the picture.
        EXPECT_EQ(BitsOf(picture.GetMetaFile()), MetafileBits());

        auto read = ReadOne<cPersistentMetafile>(written);
        ASSERT_TRUE(read.object) << read.error;
        EXPECT_EQ(read.object->GetFrame(), c.back) << c.dpi;
        EXPECT_EQ(BitsOf(read.object->GetMetaFile()), MetafileBits());
        // The read picture writes the bytes it was read from, once its frame
        // has settled on this display.
        const std::string again = WrittenObject(*read.object);
        // After one round trip the edges no longer move. At 120 the left edge 2 came back as 3; 3
        // is 76.8 layout units, stored as 64 again, which reads back as 3.
        EXPECT_EQ(Hex(WrittenObject(*ReadOne<cPersistentMetafile>(again).object)), Hex(again));
    }
}

TEST_F(ValueTypesTest, MetafilePicturesCopyAndStoreNothingWhenEmpty) {
    UnitsAt units(96);
    cPersistentMetafile picture(MetafileOf(MetafileBits()), cRect{0, 0, 10, 10});
    picture.mFirstRect = cRect{1, 2, 3, 4};
    picture.mFit.mFitMode = kFitKeepRatio;
    const cPersistentMetafile copy(picture);
    // The copy must have a metafile of its own with equal bits. With one shared handle, the two
    // pictures would depend on each other's lifetime.
    EXPECT_NE(copy.GetMetaFile(), picture.GetMetaFile());
    EXPECT_EQ(BitsOf(copy.GetMetaFile()), MetafileBits());
    EXPECT_EQ(copy.mFirstRect, picture.mFirstRect);
    EXPECT_EQ(copy.mFit.mFitMode, kFitKeepRatio);

    const cPersistentMetafile empty;
    const std::string written = WrittenObject(empty);
    // Without a metafile S is 0 and no bits follow. The reader has to take S = 0 as no picture
    // before it looks for a metafile header, since it refuses other data too short for one, such
    // as the 3 bytes in the next test.
    EXPECT_EQ(Hex(written), Hex(Record(kClassIdPersistentMetafile, 1, true,
                                       MetafileData(cRect{}, std::string()))));
    auto read = ReadOne<cPersistentMetafile>(written);
    ASSERT_TRUE(read.object) << read.error;
    EXPECT_EQ(read.object->GetMetaFile(), nullptr);
}

TEST_F(ValueTypesTest, DamagedStoredMetafilesAreRefused) {
    UnitsAt units(96);
    const cRect frame{0, 0, 320, 320};
    struct Case {
        const char* name;
        std::string data;
        const char* reason;
    };
    // These three strings are changed in place and stay 38 bytes long, so S still agrees with the
    // data. The refusal has to come from checking the metafile's own header and records.
    std::string shortRecord = MetafileBits();
    shortRecord[18] = 2; // a record of 2 words, shorter than its header
    std::string pastTheEnd = MetafileBits();
    pastTheEnd[18] = 0x40; // a record of 64 words in 38 bytes
    std::string wrongHeader = MetafileBits();
    wrongHeader[2] = 8; // a header of 8 words
    std::string data = MetafileData(frame, MetafileBits());
    // In the fourth case the first 17 bytes are kept and S is replaced by 138, which is 100 more
    // than the 38 bytes of bits that follow.
    const Case cases[] = {
        {"a short record", MetafileData(frame, shortRecord), "shorter than its own"},
        {"a record length past the end", MetafileData(frame, pastTheEnd), "passes the end"},
        {"a wrong header", MetafileData(frame, wrongHeader), "9 words"},
        {"S beyond the bytes there", data.substr(0, 17) + Le32(138) + MetafileBits(),
         "passes the end of the data"},
        {"S of bytes that are no metafile", MetafileData(frame, "xyz"), "18-byte header"},
    };
    for (const Case& c : cases) {
        auto read =
            ReadOne<cPersistentMetafile>(Record(kClassIdPersistentMetafile, 1, true, c.data));
        EXPECT_FALSE(read.object) << c.name;
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.name << ": " << read.error;
    }
}

// ---- bitmaps ----------------------------------------------------------------------

// W x H pixels of a pattern, bottom row first, rows not padded.
std::string Pixels(LONG width, LONG height) {
    // The steps of 7 wrap at 256 without repeating a value within 256 bytes, so in the small
    // bitmaps here a lost, moved or swapped byte shows. The bytes depend only on their position,
    // so a shorter run is the beginning of a longer one.
    std::string bits;
    for (LONG i = 0; i < width * height * 3; ++i)
        bits.push_back(static_cast<char>(i * 7 + 1));
    return bits;
}

std::string BitmapData(const cRect& first, const cRect& second, const std::string& pixels) {
    // The byte 1 and two rectangles of 16 bytes put S at offset 33, where the case past the fixed
    // limit cuts the data. No width or height is stored.
    return Bytes({1}) + Le32(first.left) + Le32(first.top) + Le32(first.right) +
           Le32(first.bottom) + Le32(second.left) + Le32(second.top) + Le32(second.right) +
           Le32(second.bottom) + Le32(static_cast<DWORD>(pixels.size())) + pixels;
}

std::string PixelsOf(const cBitmap& bitmap, LONG width, LONG height) {
    std::string bits(static_cast<std::size_t>(width * height * 3), '\0');
    // An EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns a string.
    EXPECT_TRUE(win::GetUnpaddedDIBits(bitmap.GetHandle(), win::UnpaddedDIBHeader(width, height),
                                       bits.data(), static_cast<DWORD>(bits.size())));
    return bits;
}

TEST_F(ValueTypesTest, ABitmapSurvivesAWriteAndRead) {
    struct Case {
        int dpi;
        cRect first;
        cRect second;
        cRect firstLayout;
        cRect secondLayout;
        cRect firstBack;
    };
    // The second rectangle is converted edge by edge like the first but has no say in the pixel
    // count. In the 120 case it is 5 by 117, while the 60 bytes of pixels belong to the first, 5
    // by 4.
    const Case cases[] = {
        // 3 by 2 pixels: rows of 9 bytes, not padded to 12.
        {96,
         {10, 20, 13, 22},
         {0, 0, 1, 1},
         {320, 640, 416, 704},
         {0, 0, 32, 32},
         {10, 20, 13, 22}},
        // At 120 the place moves as its edges convert; its size stays 5 by 4.
        {120, {2, 0, 7, 4}, {2, 3, 7, 120}, {64, 0, 192, 96}, {64, 64, 192, 3072}, {3, 0, 8, 4}},
    };
    for (const Case& c : cases) {
        UnitsAt units(c.dpi);
        const LONG w = c.first.Width();
        const LONG h = c.first.Height();
        cPersistentBitmap bitmap(w, h);
        const std::string pixels = Pixels(w, h);
        ASSERT_TRUE(win::SetUnpaddedDIBits(bitmap.GetHandle(), win::UnpaddedDIBHeader(w, h),
                                           pixels.data(), static_cast<DWORD>(pixels.size())));
        bitmap.mFirstRect = c.first;
        bitmap.mSecondRect = c.second;
        const std::string written = WrittenObject(bitmap);
        EXPECT_EQ(Hex(written), Hex(Record(kClassIdPersistentBitmap, 1, true,
                                           BitmapData(c.firstLayout, c.secondLayout, pixels))))
            << c.dpi;

        auto read = ReadOne<cPersistentBitmap>(written);
        ASSERT_TRUE(read.object) << read.error;
        EXPECT_EQ(read.object->mFirstRect, c.firstBack) << c.dpi;
        // The width and height can only come from the first rectangle as it reads back. At 120 the
        // edges 2 and 7 return as 3 and 8, still 5 apart, so S = 5 x 4 x 3 = 60 holds.
        EXPECT_EQ(read.object->GetWidth(), w);
        EXPECT_EQ(read.object->GetHeight(), h);
        EXPECT_EQ(PixelsOf(*read.object, w, h), pixels);
        const std::string again = WrittenObject(*read.object);
        EXPECT_EQ(Hex(WrittenObject(*ReadOne<cPersistentBitmap>(again).object)), Hex(again));
    }
}

TEST_F(ValueTypesTest, ABitmapIsStoredAtTheSizeItsPlaceReadsBackAt) {
    // At 120 pixels per inch the place 2..6 (4 wide) reads back as 3..6 (3
    // wide): the pixels are stored 3 wide, so the reader finds S = W x H x 3.
    UnitsAt units(120);
    cPersistentBitmap bitmap(4, 1);
    const std::string pixels = Pixels(4, 1);
    win::SetUnpaddedDIBits(bitmap.GetHandle(), win::UnpaddedDIBHeader(4, 1), pixels.data(), 12);
    // The left edge 2 is 51.2 layout units, stored as 64, and returns as 2.5, rounded to 3. The
    // right edge 6 is 153.6, stored as 160, and returns as 6.25, rounded to 6.
    bitmap.mFirstRect = cRect{2, 0, 6, 1};
    const std::string written = WrittenObject(bitmap);
    auto read = ReadOne<cPersistentBitmap>(written);
    ASSERT_TRUE(read.object) << read.error;
    EXPECT_EQ(read.object->mFirstRect, (cRect{3, 0, 6, 1}));
    EXPECT_EQ(read.object->GetWidth(), 3);
    // One row of four pixels is 12 bytes. The first 9 are kept, so it is the rightmost pixel that
    // goes and the others are not scaled.
    EXPECT_EQ(PixelsOf(*read.object, 3, 1), pixels.substr(0, 9));
}

TEST_F(ValueTypesTest, BitmapsWithoutPixels) {
    UnitsAt units(96);
    struct Case {
        const char* name;
        cRect first;
    };
    // The last place is -10 wide and -10 high, and the product of the two is a positive 100. Each
    // side has to be checked by itself, or the place would seem to need 300 bytes instead of none.
    const Case cases[] = {
        {"0 by 0", {5, 5, 5, 5}},
        {"no height", {0, 0, 10, 0}},
        {"turned inside out", {10, 10, 0, 0}},
    };
    for (const Case& c : cases) {
        cPersistentBitmap bitmap;
        bitmap.mFirstRect = c.first;
        const std::string written = WrittenObject(bitmap);
        EXPECT_EQ(Hex(written), Hex(Record(kClassIdPersistentBitmap, 1, true,
                                           BitmapData(cLayoutRect(c.first), cRect{}, ""))))
            << c.name;
        auto read = ReadOne<cPersistentBitmap>(written);
        ASSERT_TRUE(read.object) << c.name << ": " << read.error;
        EXPECT_EQ(read.object->GetHandle(), nullptr);
    }
    // A bitmap that has no pixels of its own stores black ones for its place.
    cPersistentBitmap blank;
    // The place is 2 by 1 pixels, so a reader wants S = 6. Storing S = 0 for the missing pixels
    // would give a record that its own reader refuses.
    blank.mFirstRect = cRect{0, 0, 2, 1};
    EXPECT_EQ(Hex(WrittenObject(blank)),
              Hex(Record(kClassIdPersistentBitmap, 1, true,
                         BitmapData(cRect{0, 0, 64, 32}, cRect{}, std::string(6, '\0')))));
}

TEST_F(ValueTypesTest, StoredBitmapsWhoseSizeDoesNotHoldAreRefused) {
    UnitsAt units(96);
    const cRect place{0, 0, 64, 64}; // 2 by 2 pixels: S must be 12
    // At 96 pixels per inch this is 8192 by 8192 pixels.
    const cRect vast{0, 0, 32 * 8192, 32 * 8192};
    struct Case {
        const char* name;
        std::string data;
        const char* reason;
    };
    // The data is 33 bytes, S and 12 bytes of pixels. Cutting 7 from the end leaves S = 12, which
    // suits the place, so only the check against the bytes there can refuse it.
    std::string whole = BitmapData(place, cRect{}, Pixels(2, 2));
    // Rows of 2 pixels take 6 bytes, and padding them to 8 gives 16 in place of 12. In the last
    // case S is exactly what the vast place needs and no pixels follow, so the limit has to be
    // tested before the bytes there are counted.
    const Case cases[] = {
        {"padded rows", BitmapData(place, cRect{}, Pixels(2, 2) + std::string(4, '\0')),
         "needs 12"},
        {"one byte short", BitmapData(place, cRect{}, Pixels(2, 2).substr(1)), "needs 12"},
        {"pixels for an empty place", BitmapData(cRect{}, cRect{}, Pixels(1, 1)), "needs 0"},
        {"S beyond the bytes there", whole.substr(0, whole.size() - 7), "passes the end"},
        {"S past the fixed limit",
         BitmapData(vast, cRect{}, "").substr(0, 33) + Le32(8192u * 8192u * 3u), "larger than"},
    };
    for (const Case& c : cases) {
        auto read = ReadOne<cPersistentBitmap>(Record(kClassIdPersistentBitmap, 1, true, c.data));
        EXPECT_FALSE(read.object) << c.name;
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.name << ": " << read.error;
    }
    // Nor is a bitmap past the limit written.
    cPersistentBitmap big;
    big.mFirstRect = cRect{0, 0, 8192, 8192};
    cMemoryStream bytes;
    cObjectStream stream(&bytes);
    // The bitmap has no pixels of its own, so the size comes from its place alone. The refusal
    // must come before the first byte is written, as the empty stream below shows.
    EXPECT_THROW(big.Write(stream), cStreamException);
    EXPECT_EQ(bytes.GetLength(), 0u);
}

} // namespace
