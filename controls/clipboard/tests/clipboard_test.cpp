// The clipboard's four data kinds through the real clipboard: text blocks,
// layout objects read back equal and distinct (and damaged blocks refused),
// metafile pictures with their extents and pasted sizes, and bitmaps.
#include "controls/clipboard/clip_data.h"
#include "controls/clipboard/clip_drawable.h"
#include "controls/clipboard/clipboard.h"

#include "foundation/persist/persistent_bitmap.h"
#include "foundation/persist/persistent_metafile.h"
#include "foundation/persist/picture_fit.h"

#include "platform/ostrel/coded_exception.h"
#include "platform/ostrel/stream_exception.h"
#include "platform/ostrel/visual/pane.h"
#include "platform/ostrel/visual/window.h"
#include "platform/testkit/display.h"
#include "platform/testkit/global_blocks.h"
#include "platform/win/windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using testkit::BlockOf;
using testkit::BytesOf;

// A drawable object: a red rectangle filling its frame.
class RedBox : public cObject, public cClipDrawable {
public:
    explicit RedBox(const cRect& frame) : mFrame(frame) {}
    cRect GetClipFrame() const override { return mFrame; }
    void PrepareForPane(cPane&) override { ++prepared; }
    void DrawInFrame(cPane& pane, const cRect& frame) override {
        pane.FillRect(frame, RGB(255, 0, 0));
    }
    // Counts the calls of PrepareForPane, so that a test can check that one copy prepares the
    // object exactly once.
    int prepared = 0;

private:
    cRect mFrame;
};

// Plays the metafile into a white bitmap of the frame's size and returns one pixel of the result.
// Because the ground is white, a red pixel can only come from the metafile's own records. Only the
// frame's width and height count; its left and top are not used.
COLORREF PlayedPixel(HMETAFILE metafile, const cRect& frame, int x, int y) {
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(frame.Width(), frame.Height(), 1, 24, nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    PatBlt(memory, 0, 0, frame.Width(), frame.Height(), WHITENESS);
    // The viewport extents take effect only in a scalable mapping mode, so the mode has to be set
    // before them. Window extents that the metafile sets are then stretched over the whole bitmap.
    SetMapMode(memory, MM_ANISOTROPIC);
    SetViewportExtEx(memory, frame.Width(), frame.Height(), nullptr);
    PlayMetaFile(memory, metafile);
    // GetPixel takes logical coordinates, so the mapping goes back to one unit a pixel before x
    // and y are used.
    SetMapMode(memory, MM_TEXT);
    const COLORREF c = GetPixel(memory, x, y);
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return c;
}

class Clipboard : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::EnsureWindowSystem());
        PictureFitStartup();
    }
    // The window stands before the clipboard, which borrows its address: members are made in this
    // order and destroyed in the reverse one, so the window outlives its borrower.
    cWindow frame{nullptr, cString("Clipboard"), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                  cRect{0, 0, 300, 200}};
    cClipboard clipboard{nullptr, &frame};
};

TEST_F(Clipboard, HasTheFourKindsInOrder) {
    const auto& kinds = clipboard.GetDataKinds();
    ASSERT_EQ(kinds.size(), 4u);
    EXPECT_EQ(kinds[0]->GetFormat(), static_cast<UINT>(CF_TEXT));
    // Registering a name again gives the number it already has, and names are compared without
    // regard to case. That is why the capital spelling further down must give the layout format
    // too.
    EXPECT_EQ(kinds[1]->GetFormat(), RegisterClipboardFormat("&Zevra Layout"));
    EXPECT_EQ(kinds[2]->GetFormat(), static_cast<UINT>(CF_METAFILEPICT));
    EXPECT_EQ(kinds[3]->GetFormat(), static_cast<UINT>(CF_BITMAP));
    EXPECT_EQ(clipboard.GetLayoutFormat(), RegisterClipboardFormat("&ZEVRA LAYOUT"));
    EXPECT_EQ(clipboard.FindDataKind(CF_METAFILEPICT), kinds[2].get());
    EXPECT_EQ(clipboard.FindDataKind(CF_DIB), nullptr);
}

// The texts cover the empty one (a block of 1 byte), a single character, 255 characters (256
// bytes) and bytes above 0x7F, which must come through unchanged.
TEST_F(Clipboard, ATextOfNCharactersIsABlockOfNPlusOneBytes) {
    cClipboardFormat& kind = *clipboard.FindDataKind(CF_TEXT);
    for (const std::string& text :
         {std::string(), std::string("a"), std::string(255, 'x'), std::string("Caf\xe9 \x80")}) {
        const cString string(text);
        HANDLE block = kind.MakeClipboardData(&string);
        const std::vector<BYTE> bytes = BytesOf(block);
        ASSERT_EQ(bytes.size(), text.size() + 1) << text;
        EXPECT_EQ(bytes.back(), 0) << text;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end() - 1), text);
        // This block was never handed to the clipboard, so the test still owns it and frees it.
        GlobalFree(block);
        // Through the clipboard and back.
        const UINT formats[] = {CF_TEXT};
        clipboard.Put(&string, formats);
        std::unique_ptr<cObject> pasted = clipboard.Get(CF_TEXT);
        auto* back = ObjectCast<cString>(pasted.get());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->Str(), text);
    }
    // A block without a zero gives its whole text, never more.
    HGLOBAL raw = BlockOf({'a', 'b', 'c'});
    // The pasted object is a temporary that lives until the whole comparison is done, so the
    // pointer taken from it is still good when Str is called.
    EXPECT_EQ(ObjectCast<cString>(kind.MakeObject(raw).get())->Str(), "abc");
    GlobalFree(raw);
    // An empty block is an empty text.
    HGLOBAL empty = BlockOf({});
    EXPECT_EQ(ObjectCast<cString>(kind.MakeObject(empty).get())->Str(), "");
    GlobalFree(empty);
}

TEST_F(Clipboard, ALayoutObjectComesBackEqualAndDistinct) {
    cPictureFit fit;
    fit.mFitMode = kFitKeepRatio;
    fit.mHorizontalAlign = kAlignEnd;
    fit.mVerticalAlign = kAlignCentre;
    fit.mFourthSetting = 1;
    const UINT formats[] = {clipboard.GetLayoutFormat()};
    clipboard.Put(&fit, formats);
    EXPECT_TRUE(IsClipboardFormatAvailable(clipboard.GetLayoutFormat()));
    // CF_TEXT is asked for first but was not put on the clipboard, so the search has to go on to
    // the second format.
    const UINT wanted[] = {CF_TEXT, clipboard.GetLayoutFormat()};
    EXPECT_EQ(clipboard.FirstAvailable(wanted), clipboard.GetLayoutFormat());
    std::unique_ptr<cObject> pasted = clipboard.Get(clipboard.GetLayoutFormat());
    auto* back = ObjectCast<cPictureFit>(pasted.get());
    ASSERT_NE(back, nullptr);
    // Another address shows that the object was rebuilt from the block and is not the one that was
    // copied.
    EXPECT_NE(back, &fit);
    EXPECT_EQ(back->mFitMode, kFitKeepRatio);
    EXPECT_EQ(back->mHorizontalAlign, kAlignEnd);
    EXPECT_EQ(back->mVerticalAlign, kAlignCentre);
    EXPECT_EQ(back->mFourthSetting, 1);
}

TEST_F(Clipboard, ADamagedLayoutBlockIsRefusedAndPastesNothing) {
    cClipboardFormat& kind = *clipboard.FindDataKind(clipboard.GetLayoutFormat());
    cPictureFit fit;
    HANDLE block = kind.MakeClipboardData(&fit);
    const std::vector<BYTE> whole = BytesOf(block);
    GlobalFree(block);
    // The steps below overwrite bytes 1 and 2 and cut off the last two, so the record must be long
    // enough for both.
    ASSERT_GT(whole.size(), 6u);
    // Every cut short of the whole record is refused.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        // The first block is empty and the last lacks one byte; the loop stops short of the whole
        // record, which would be accepted.
        HGLOBAL cut = BlockOf(std::vector<BYTE>(whole.begin(), whole.begin() + size));
        try {
            // Reaching the line after this call means that nothing was thrown, which is the
            // failure. The catch inside the loop lets the block be freed and the next size be
            // tried.
            kind.MakeObject(cut);
            ADD_FAILURE() << "a block of " << size << " bytes was pasted";
        } catch (const cStreamException& e) {
            EXPECT_EQ(e.GetCause(), cStreamException::Cause::Damaged) << size;
            EXPECT_NE(e.Reason().find("damaged"), std::string::npos) << e.Reason();
        }
        GlobalFree(cut);
    }
    // A class the program does not know, and a count beyond the block.
    std::vector<BYTE> unknown = whole;
    // The block keeps its full length, so here the refusal comes from what the bytes say and not
    // from a missing end.
    unknown[1] = 0x7E;
    unknown[2] = 0x55;
    HGLOBAL strange = BlockOf(unknown);
    EXPECT_THROW(kind.MakeObject(strange), cStreamException);
    GlobalFree(strange);
    // Through the clipboard: nothing is pasted and the failure says so.
    HGLOBAL cut = BlockOf(std::vector<BYTE>(whole.begin(), whole.end() - 2));
    // The block is placed by hand because Put would write a whole record. The clipboard has to be
    // open and emptied before data is set, and closed again before Get opens it.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // The clipboard owns a block it has taken, so this one is not freed here as the earlier ones
    // are.
    SetClipboardData(clipboard.GetLayoutFormat(), cut);
    CloseClipboard();
    std::unique_ptr<cObject> pasted;
    // Get throws before the assignment happens, so the pointer declared outside must still be null
    // afterwards.
    EXPECT_THROW(pasted = clipboard.Get(clipboard.GetLayoutFormat()), cStreamException);
    EXPECT_EQ(pasted, nullptr);
}

TEST_F(Clipboard, AnObjectCopiedAsAPictureKeepsItsSizeInItsExtents) {
    RedBox box(cRect{10, 20, 110, 70}); // 100 x 50
    cClipboardFormat& kind = *clipboard.FindDataKind(CF_METAFILEPICT);
    HANDLE block = kind.MakeClipboardData(&box);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(box.prepared, 1);
    METAFILEPICT picture{};
    // The structure is copied out so that the block can be unlocked at once; the copy still names
    // the metafile, which is played and deleted below.
    std::memcpy(&picture, GlobalLock(block), sizeof picture);
    GlobalUnlock(block);
    EXPECT_EQ(picture.mm, MM_ANISOTROPIC);
    // 100 pixels are 100 * 2540 / 96 = 2645.8 hundredths of a millimetre, and 50 pixels are
    // 1322.9. Both lose their fraction, so rounding would fail here.
    EXPECT_EQ(picture.xExt, 2645);
    EXPECT_EQ(picture.yExt, 1322);
    EXPECT_EQ(PlayedPixel(picture.hMF, cRect{0, 0, 100, 50}, 50, 25), RGB(255, 0, 0));
    // On the clipboard and back: a picture of its own metafile.
    const UINT formats[] = {CF_METAFILEPICT};
    clipboard.Put(&box, formats);
    std::unique_ptr<cObject> pasted = clipboard.Get(CF_METAFILEPICT);
    auto* back = dynamic_cast<cPersistentMetafile*>(pasted.get());
    ASSERT_NE(back, nullptr);
    // The pasted picture must hold a metafile of its own, not the one in the block made above.
    EXPECT_NE(back->GetMetaFile(), picture.hMF);
    EXPECT_EQ(back->GetXExtent(), 2645);
    EXPECT_EQ(PlayedPixel(back->GetMetaFile(), cRect{0, 0, 100, 50}, 50, 25), RGB(255, 0, 0));
    // Freeing the block releases only the METAFILEPICT structure, so the metafile it names is
    // deleted separately.
    DeleteMetaFile(picture.hMF);
    GlobalFree(block);
    // Only an object that can draw itself is copied as a picture.
    cString text("not drawable");
    EXPECT_THROW(kind.MakeClipboardData(&text), cException);
}

TEST_F(Clipboard, PastedPicturesAreSizedByTheScreensMeasures) {
    testkit::ScopedScreenMeasures screen(1024, 768, 320, 240);
    // GetPictureSize is not part of the base class. The cast holds because the kind found for
    // CF_METAFILEPICT is the cMetafileClipData that the clipboard added.
    auto& kind = static_cast<cMetafileClipData&>(*clipboard.FindDataKind(CF_METAFILEPICT));
    struct Case {
        LONG mm, x, y;
        LONG width, height;
    };
    // With 1024 pixels on 320 mm, 2540 hundredths are 2540 * 1024 / 32000 = 81.28, so 81 pixels;
    // 768 on 240 mm gives the same downwards. For -2000 by -1000 the sizes are 64 and 32 pixels,
    // and the largest whole factor that fits 200 is 3, giving 192 by 96. The row of -500 and 0
    // shows that a zero extent decides even when the other is negative.
    const Case cases[] = {
        {MM_ANISOTROPIC, -2000, -1000, 192, 96}, // the aspect only: m = 3
        {MM_ANISOTROPIC, 2540, 2540, 81, 81},    // 0.01 mm
        {MM_ISOTROPIC, 2540, -2540, 81, 81},     // absolute values
        {MM_ANISOTROPIC, 0, 500, 200, 200},      {MM_ANISOTROPIC, 500, 0, 200, 200},
        {MM_ANISOTROPIC, -500, 0, 200, 200},     {MM_TEXT, 2540, 2540, 200, 200},
    };
    for (const Case& c : cases) {
        // The size depends on the mode and the extents alone, so no metafile is needed.
        const cPoint size = kind.GetPictureSize(METAFILEPICT{c.mm, c.x, c.y, nullptr});
        EXPECT_EQ(size.x, c.width) << c.x << " x " << c.y;
        EXPECT_EQ(size.y, c.height) << c.x << " x " << c.y;
    }
    // A pasted picture takes that size as its frame.
    RedBox box(cRect{0, 0, 10, 10});
    HANDLE block = clipboard.FindDataKind(CF_METAFILEPICT)->MakeClipboardData(&box);
    auto* picture = static_cast<METAFILEPICT*>(GlobalLock(block));
    // The extents in the block are overwritten with those of the first case, so the frame must
    // come out as 192 by 96 whatever the box measured.
    picture->xExt = -2000;
    picture->yExt = -1000;
    GlobalUnlock(block);
    std::unique_ptr<cObject> pasted = kind.MakeObject(block);
    auto* back = dynamic_cast<cPersistentMetafile*>(pasted.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetFrame(), (cRect{0, 0, 192, 96}));
    METAFILEPICT copy{};
    // The metafile's handle has to be read out before the block is freed, or nothing would be left
    // to delete it by.
    std::memcpy(&copy, GlobalLock(block), sizeof copy);
    GlobalUnlock(block);
    DeleteMetaFile(copy.hMF);
    GlobalFree(block);
    // A measure of 0 cannot size a picture.
    testkit::ScopedScreenMeasures broken(1024, 768, 0, 240);
    EXPECT_THROW(kind.GetPictureSize(METAFILEPICT{MM_ANISOTROPIC, 2540, 2540, nullptr}),
                 cCodedException);
}

TEST_F(Clipboard, APictureWhoseDrawingRecordsAreDamagedIsRefused) {
    // A metafile whose rectangle record has three numbers: whole as a
    // metafile, refused by the drawing records' reader.
    const std::vector<BYTE> bytes = {1, 0, 9, 0, 0,    3, 18, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0,
                                     6, 0, 0, 0, 0x1B, 4, 1,  0, 2, 0, 3, 0, 3, 0, 0, 0, 0, 0};
    HMETAFILE metafile = SetMetaFileBits(BlockOf(bytes));
    // A handle here shows that the system itself accepts the bytes, so the exception below comes
    // from the drawing records' reader.
    ASSERT_NE(metafile, nullptr);
    auto& kind = static_cast<cMetafileClipData&>(*clipboard.FindDataKind(CF_METAFILEPICT));
    EXPECT_THROW(kind.MakeStorableMetafile(METAFILEPICT{MM_ANISOTROPIC, 100, 100, metafile}),
                 cStreamException);
    // The refused call took nothing over, so the metafile is still the test's to delete.
    DeleteMetaFile(metafile);
    // Three bytes are fewer than a METAFILEPICT, so the block must be refused before any field of
    // it is used.
    HGLOBAL shortBlock = BlockOf({1, 2, 3});
    EXPECT_THROW(kind.MakeObject(shortBlock), cStreamException);
    GlobalFree(shortBlock);
}

TEST_F(Clipboard, AnObjectCopiedAsABitmapComesBackAsItsPixels) {
    // The frame is 40 by 20 pixels and starts away from the origin; the bitmap must have the
    // frame's size and not reach to its right and bottom edges, 45 and 25.
    RedBox box(cRect{5, 5, 45, 25});
    const UINT formats[] = {CF_BITMAP};
    clipboard.Put(&box, formats);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    std::unique_ptr<cObject> pasted = clipboard.Get(CF_BITMAP);
    auto* back = dynamic_cast<cPersistentBitmap*>(pasted.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetWidth(), 40);
    EXPECT_EQ(back->GetHeight(), 20);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, back->GetHandle());
    // The first and the last pixel, (0, 0) and (39, 19), are both red only if the drawing was
    // moved to the bitmap's origin and fills it to the far corner.
    EXPECT_EQ(GetPixel(memory, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(memory, 39, 19), RGB(255, 0, 0));
    // The bitmap belongs to the pasted object, so it is only taken out of the device context and
    // not deleted.
    SelectObject(memory, old);
    DeleteDC(memory);
}

} // namespace
