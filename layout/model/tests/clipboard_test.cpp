// Copying, cutting, pasting, duplicating and deleting layout objects, on a
// real database's layout, through the program's real clipboard and the
// reader of pasted layout blocks that the layout model registers.

#include "layout/layout_ids.h"
#include "layout/model/display_field.h"
#include "layout/model/display_text.h"
#include "layout/model/picture_shapes.h"
#include "layout/model/rect_shape.h"
#include "layout/model/tests/layout_fixture.h"
#include "layout/registration.h"

#include "controls/clipboard/clip_data.h"
#include "controls/clipboard/clip_drawable.h"
#include "controls/clipboard/clipboard.h"

#include "foundation/persist/picture_fit.h"
#include "shell/app/front_end_registry.h"

#include "platform/ostrel/exception.h"
#include "platform/ostrel/stream_exception.h"
#include "platform/testkit/modal_driver.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

using layouttest::LayoutFixture;
using layouttest::PaintedView;

namespace {

// A view whose document works on the database's input form under a form
// task that refuses changes to field objects.
class InputFormView : public PaintedView {
public:
    using PaintedView::PaintedView;
    // Tests switch `restricted` off to run the same steps with and without the refusal.
    bool HoldsFieldRestriction() const override { return restricted; }
    // Binds nothing; it records the flag and the array sizes, so a test can tell how often and
    // with what the list asked for rebinding.
    void RebindFieldObjects(WORD checkSource, const std::vector<cGraphicObject*>& fields,
                            const std::vector<cGraphicObject*>& references) override {
        rebinds.push_back({checkSource, fields.size(), references.size()});
    }
    bool restricted = true;
    struct Rebind {
        WORD checkSource;
        std::size_t fields;
        std::size_t references;
    };
    std::vector<Rebind> rebinds;
};

// Something drawn into the clipboard's picture formats.
class BlueBox : public cObject, public cClipDrawable {
public:
    // The bitmap and metafile cases of the paste test expect this size of 30 by 20.
    cRect GetClipFrame() const override { return cRect{0, 0, 30, 20}; }
    void PrepareForPane(cPane&) override {}
    void DrawInFrame(cPane& pane, const cRect& frame) override {
        pane.FillRect(frame, RGB(0, 0, 255));
    }
};

// An object that cannot be copied.
class Uncopyable : public cRectShape {
public:
    using cRectShape::cRectShape;
    // Makes the copy fail while it is under way, after the list has begun its work on the
    // selection.
    std::unique_ptr<cGraphicObject> Clone() const override {
        throw cException("no memory for the copy");
    }
};

// The base of the tests below: the layout fixture with a clipboard on its frame and the layout
// classes registered. The reader of layout blocks is global, so it is installed and removed around
// each test.
class LayoutClipboard : public LayoutFixture {
protected:
    void SetUp() override {
        LayoutFixture::SetUp();
        // The program's registration gives the clipboard its reader of
        // pasted layout blocks.
        RegisterLayout(mRegistry);
        mClipboard = std::make_unique<cClipboard>(nullptr, mFrame.get());
    }
    void TearDown() override {
        // The clipboard goes first, while the fixture's frame that it was given is still there;
        // the reader is then cleared so that it does not outlast the test.
        mClipboard.reset();
        SetLayoutBlockReader(nullptr);
        LayoutFixture::TearDown();
    }

    // Adds a rectangle at the end of the list and selects it unless told otherwise. The raw
    // pointer is taken before the move, which leaves `box` null; the list owns the object from
    // then on.
    cGraphicObject* Box(cGraphicList& list, const cRect& frame, bool selected = true) {
        auto box = std::make_unique<cRectShape>(&list, DefaultDrawingAttributes(), frame);
        cGraphicObject* added = box.get();
        list.Append(std::move(box));
        if (selected)
            added->Select();
        return added;
    }
    // Like Box, but the object shows the field `id` and is always selected.
    cGraphicObject* Field(cGraphicList& list, const cRect& frame, WORD id) {
        auto field = std::make_unique<cDisplayField>(&list, DefaultDrawingAttributes(), frame, id);
        cGraphicObject* added = field.get();
        list.Append(std::move(field));
        added->Select();
        return added;
    }
    // The top-level objects in list order. The end is an object whose IsLast() is true, not a null
    // pointer, so an empty list gives an empty vector. The pointers are a snapshot: take a new one
    // after objects have been added or removed.
    std::vector<cGraphicObject*> All(const cGraphicList& list) const {
        std::vector<cGraphicObject*> out;
        for (cGraphicObject* o = list.First(); !o->IsLast(); o = o->NextObject())
            out.push_back(o);
        return out;
    }
    // Puts raw bytes on the clipboard under the layout format without going through cClipboard, so
    // that a test can offer blocks the program would not write itself.
    void PutLayoutBlock(const std::string& bytes) {
        // The clipboard requires movable global memory.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
        if (!bytes.empty()) {
            std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
            GlobalUnlock(block);
        }
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        // Once this call succeeds the system owns the block, so it is not freed here.
        SetClipboardData(mClipboard->GetLayoutFormat(), block);
        CloseClipboard();
    }

    cFrontEndRegistry mRegistry;
    std::unique_ptr<cClipboard> mClipboard;
};

} // namespace

TEST_F(LayoutClipboard, CopyThenPasteGivesSelectedCopiesAtTheOriginOnTop) {
    // The two selected boxes start at x = 100 and y = 50, so pasting moves both by (-100, -50):
    // {200, 60, 260, 90} arrives as {100, 10, 160, 40}. Their distance from each other is kept,
    // and the unselected box at the origin plays no part.
    Box(*mList, cRect{100, 50, 150, 80});
    cGraphicObject* locked = Box(*mList, cRect{200, 60, 260, 90});
    locked->Lock();
    Box(*mList, cRect{0, 0, 10, 10}, false);
    mList->CopySelectionToClipboard(*mClipboard);
    // The copy leaves the layout's lock word as it was.
    EXPECT_EQ(mList->GetIgnoreLocks(), 0);
    EXPECT_TRUE(locked->IsLocked());

    mList->Paste(*mClipboard);
    const auto objects = All(*mList);
    // Three objects from before and two copies: the locked box is copied as well, the unselected
    // one is not.
    ASSERT_EQ(objects.size(), 5u);
    // The objects copied from are deselected; the copies come last, moved so
    // that they start at the origin, selected; the locked one is unlocked.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(objects[i]->IsSelected()) << i;
    EXPECT_EQ(objects[3]->GetFrameRect(), (cRect{0, 0, 50, 30}));
    EXPECT_EQ(objects[4]->GetFrameRect(), (cRect{100, 10, 160, 40}));
    EXPECT_TRUE(objects[3]->IsSelected());
    EXPECT_TRUE(objects[4]->IsSelected());
    EXPECT_FALSE(objects[4]->IsLocked());
    EXPECT_EQ(objects[4]->GetOwner(), mList.get());

    // Pasted again into another layout, the same copies arrive there.
    cGraphicList other(mView.get());
    // Pasting does not use up the clipboard's data, so a second list gets both copies again.
    other.Paste(*mClipboard);
    EXPECT_EQ(All(other).size(), 2u);
}

TEST_F(LayoutClipboard, AFailedCopyGivesTheLockWordBack) {
    auto object =
        std::make_unique<Uncopyable>(mList.get(), DefaultDrawingAttributes(), cRect{0, 0, 10, 10});
    object->Select();
    // The object is locked so that the test can also see its lock still in force after Clone has
    // thrown.
    object->Lock();
    mList->Append(std::move(object));
    EXPECT_THROW(mList->CopySelectionToClipboard(*mClipboard), cException);
    EXPECT_EQ(mList->GetIgnoreLocks(), 0);
    EXPECT_TRUE(mList->First()->IsLocked());
}

TEST_F(LayoutClipboard, CutIsCopyThenDelete) {
    Box(*mList, cRect{10, 10, 20, 20});
    // Not selected, so neither the copy nor the deletion may touch it.
    cGraphicObject* kept = Box(*mList, cRect{30, 10, 40, 20}, false);
    mList->CopySelectionToClipboard(*mClipboard);
    mList->DeleteSelection();
    ASSERT_EQ(All(*mList).size(), 1u);
    EXPECT_EQ(mList->First(), kept);
    // The original is already deleted here, so the clipboard must hold data of its own.
    mList->Paste(*mClipboard);
    ASSERT_EQ(All(*mList).size(), 2u);
    EXPECT_EQ(mList->Last()->GetFrameRect(), (cRect{0, 0, 10, 10}));
}

// Duplicates move by (10, 10) from their originals rather than to the origin: {30, 10, 40, 20}
// gives {40, 20, 50, 30}. A selected locked object is duplicated too.
TEST_F(LayoutClipboard, DuplicateMovesCopiesAndSelectsOnlyThem) {
    cGraphicObject* a = Box(*mList, cRect{10, 10, 20, 20});
    cGraphicObject* locked = Box(*mList, cRect{30, 10, 40, 20});
    locked->Lock();
    mList->DuplicateSelection();
    const auto objects = All(*mList);
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_FALSE(a->IsSelected());
    EXPECT_FALSE(locked->IsSelected());
    EXPECT_EQ(objects[2]->GetFrameRect(), (cRect{20, 20, 30, 30}));
    EXPECT_EQ(objects[3]->GetFrameRect(), (cRect{40, 20, 50, 30}));
    EXPECT_TRUE(objects[2]->IsSelected());
    EXPECT_TRUE(objects[3]->IsSelected());
}

// One list goes through all the steps, so each count builds on the one before: 3 objects, 5 after
// duplicating, 5 after the refused deletion, 6 and 8 after the two pastes, 10 after the last
// duplication and still 10 at the end. Adding or removing a step shifts the later numbers.
TEST_F(LayoutClipboard, TheInputFormKeepsItsFieldObjects) {
    InputFormView view(mFrame.get(), cRect{0, 0, 300, 200}, mDoc.get());
    cGraphicList list(&view);
    Box(list, cRect{10, 10, 20, 20});
    Box(list, cRect{30, 10, 40, 20});
    Field(list, cRect{50, 10, 150, 30}, mName);
    std::vector<std::string> shown;
    // Answers each message box with OK and keeps its text; the size of `shown` is therefore the
    // number of messages so far.
    testkit::ModalDriver driver([&shown](testkit::Modal& m) {
        shown.push_back(m.text());
        EXPECT_EQ(m.style() & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
        m.press(IDOK);
    });

    // Duplicating: message 208, and only the two rectangles are duplicated.
    list.DuplicateSelection();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("cannot be duplicated or pasted"), std::string::npos) << shown[0];
    auto objects = All(list);
    ASSERT_EQ(objects.size(), 5u);
    EXPECT_EQ(objects[3]->GetObjectType(), kTypeRect);
    EXPECT_EQ(objects[4]->GetObjectType(), kTypeRect);
    // Only rectangles were duplicated, so there was nothing to bind.
    EXPECT_TRUE(view.rebinds.empty());

    // Deleting a selection with a bound field object: message 207, nothing
    // goes.
    list.SelectAll();
    // The refusal covers the whole selection: the four rectangles stay as well, not just the field
    // object.
    list.DeleteSelection();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[1].find("cannot be deleted"), std::string::npos) << shown[1];
    EXPECT_EQ(All(list).size(), 5u);

    // Pasting field objects: message 208, the rest is pasted.
    mList->DeselectAll();
    // The source is the fixture's own list, so the field object reaches the clipboard and is held
    // back only when pasted into the restricted list.
    Box(*mList, cRect{0, 0, 5, 5});
    Field(*mList, cRect{0, 10, 50, 30}, mCity);
    mList->CopySelectionToClipboard(*mClipboard);
    list.Paste(*mClipboard);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(All(list).size(), 6u);
    EXPECT_EQ(list.Last()->GetObjectType(), kTypeRect);

    // Without the restriction fields are duplicated and pasted, and the
    // document binds them to the layout's fields.
    view.restricted = false;
    list.DeselectAll();
    // The clipboard still holds the rectangle and the field object from the copy above; the
    // earlier paste dropped the field object only from its result.
    list.Paste(*mClipboard);
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_EQ(All(list).size(), 8u);
    ASSERT_EQ(view.rebinds.size(), 1u);
    // A paste asks for the source to be checked, while the duplication below passes 0.
    EXPECT_EQ(view.rebinds[0].checkSource, 1);
    EXPECT_EQ(view.rebinds[0].fields, 1u);
    EXPECT_EQ(view.rebinds[0].references, 1u);
    // The copies keep their order, rectangle first, so the field object is the last in the list.
    auto* pasted = dynamic_cast<cDisplayField*>(list.Last());
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->GetFieldSource(), 0u) << "a pasted field forgets where it came from";
    list.DuplicateSelection();
    ASSERT_EQ(view.rebinds.size(), 2u);
    EXPECT_EQ(view.rebinds[1].checkSource, 0);

    // Only locked objects selected: nothing is deleted and nothing said.
    view.restricted = true;
    list.DeselectAll();
    // The third object is the field object added at the start, still there because its deletion
    // was refused.
    cGraphicObject* lockedField = list.First()->NextObject()->NextObject();
    lockedField->Select();
    lockedField->Lock();
    // The restriction is on and the object is a field object, yet no message comes: a locked
    // object does not count as part of the selection to delete.
    list.DeleteSelection();
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_EQ(All(list).size(), 10u);
}

TEST_F(LayoutClipboard, TextBitmapsAndPicturesPasteAsObjects) {
    struct Case {
        const char* name;
        UINT format;
        WORD type;
        cRect frame;
    };
    // The text case expects the fixed size given to pasted text; the other two expect the size of
    // BlueBox.
    const Case cases[] = {
        {"text", CF_TEXT, kTypeDisplayText, {0, 0, 200, 20}},
        {"bitmap", CF_BITMAP, kTypeBitmap, {0, 0, 30, 20}},
        {"metafile", CF_METAFILEPICT, kTypeMetafile, {0, 0, 30, 20}},
    };
    for (const Case& c : cases) {
        // Offering a single format leaves Paste no other one to choose.
        const UINT formats[] = {c.format};
        if (c.format == CF_TEXT) {
            const cString text("From another program");
            mClipboard->Put(&text, formats);
        } else {
            const BlueBox box;
            mClipboard->Put(&box, formats);
        }
        cGraphicList list(mView.get());
        // Selected and away from the origin, this box shows that pasting deselects what was there
        // and that its place does not affect the new object.
        Box(list, cRect{50, 50, 60, 60});
        list.Paste(*mClipboard);
        const auto objects = All(list);
        ASSERT_EQ(objects.size(), 2u) << c.name;
        EXPECT_FALSE(objects[0]->IsSelected()) << c.name;
        EXPECT_TRUE(objects[1]->IsSelected()) << c.name;
        EXPECT_EQ(objects[1]->GetObjectType(), c.type) << c.name;
        // A metafile's size comes back from hundredths of a millimetre.
        const cRect frame = objects[1]->GetFrameRect();
        EXPECT_EQ(frame.left, 0) << c.name;
        EXPECT_EQ(frame.top, 0) << c.name;
        EXPECT_NEAR(frame.right, c.frame.right, 1) << c.name;
        EXPECT_NEAR(frame.bottom, c.frame.bottom, 1) << c.name;
        if (auto* text = dynamic_cast<cDisplayText*>(objects[1])) {
            // Text is held to its exact frame, since its size comes from constants and not from a
            // unit conversion.
            EXPECT_EQ(frame, c.frame);
            ASSERT_NE(text->GetText(), nullptr);
            EXPECT_EQ(text->GetText()->Str(), "From another program");
        }
        if (auto* bitmap = dynamic_cast<cBitmapShape*>(objects[1])) {
            EXPECT_NE(bitmap->GetBitmap(), nullptr);
        }
        if (auto* picture = dynamic_cast<cMetafileShape*>(objects[1])) {
            EXPECT_NE(picture->GetPicture(), nullptr);
        }
    }
}

TEST_F(LayoutClipboard, AForeignOrDamagedLayoutBlockPastesNothing) {
    Box(*mList, cRect{10, 10, 20, 20});
    mList->CopySelectionToClipboard(*mClipboard);
    std::string good;
    {
        ASSERT_TRUE(OpenClipboard(nullptr));
        HANDLE block = GetClipboardData(mClipboard->GetLayoutFormat());
        // The bytes are copied while the block is locked and the clipboard open. The handle stays
        // the clipboard's, so it is unlocked but not freed, unlike `foreign` below, which never
        // goes to the clipboard and is freed here.
        good.assign(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
        GlobalUnlock(block);
        CloseClipboard();
    }
    // A layout block of another kind of object, of the value class a layout
    // may hold in its objects but not as a block.
    cLayoutClipData kind(mClipboard->GetLayoutFormat());
    cPictureFit fit;
    HANDLE foreign = kind.MakeClipboardData(&fit);
    const std::string foreignBytes(static_cast<const char*>(GlobalLock(foreign)),
                                   GlobalSize(foreign));
    GlobalUnlock(foreign);
    GlobalFree(foreign);

    // The cases are a good block cut short by 5 bytes, a well-formed block of the wrong class,
    // plain text and a single byte.
    const std::vector<std::string> blocks = {good.substr(0, good.size() - 5), foreignBytes,
                                             "not a layout", std::string(1, '\xAE')};
    for (const std::string& bytes : blocks) {
        PutLayoutBlock(bytes);
        cGraphicList list(mView.get());
        Box(list, cRect{50, 50, 60, 60});
        // The exception must come before anything is added: the list keeps just the box it had.
        EXPECT_THROW(list.Paste(*mClipboard), cStreamException) << bytes.size();
        EXPECT_EQ(All(list).size(), 1u);
    }
    // The good block pastes.
    PutLayoutBlock(good);
    // The same reader takes a good block after the failures, and the one box that was copied
    // arrives.
    cGraphicList list(mView.get());
    list.Paste(*mClipboard);
    EXPECT_EQ(All(list).size(), 1u);
}

// Replacements go into the places of the selected objects in order, so the unselected box keeps
// its index 1 between them. Moving the copies by (0, 100) tells them from the originals: {40, 0,
// 50, 10} becomes {40, 100, 50, 110}.
TEST_F(LayoutClipboard, ReplacingTheSelection) {
    cGraphicObject* a = Box(*mList, cRect{0, 0, 10, 10});
    Box(*mList, cRect{20, 0, 30, 10}, false);
    Box(*mList, cRect{40, 0, 50, 10});
    // The replacements come from a copy of the selection, changed.
    std::unique_ptr<cGraphicList> replacement = mList->CopySelection();
    replacement->SelectAll();
    replacement->MoveSelectionBy(cPoint{0, 100});
    mList->ReplaceSelection(replacement);
    // The list takes the replacement over and leaves the caller's pointer null.
    EXPECT_EQ(replacement, nullptr);
    auto objects = All(*mList);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0]->GetFrameRect(), (cRect{0, 100, 10, 110}));
    EXPECT_EQ(objects[1]->GetFrameRect(), (cRect{20, 0, 30, 10}));
    EXPECT_EQ(objects[2]->GetFrameRect(), (cRect{40, 100, 50, 110}));
    // Only the address is compared; `a` has been replaced and must not be dereferenced. The copies
    // were made while it still existed, so the addresses differ.
    EXPECT_NE(objects[0], a);
    EXPECT_EQ(objects[0]->GetOwner(), mList.get());

    // One object in place of the first selected one.
    std::unique_ptr<cGraphicObject> one =
        std::make_unique<cEllipseShape>(mList.get(), DefaultDrawingAttributes(), cRect{1, 2, 3, 4});
    // Works on the first object because the replacements came in still selected from SelectAll
    // above.
    mList->ReplaceSelected(one);
    EXPECT_EQ(one, nullptr);
    EXPECT_EQ(mList->First()->GetObjectType(), kTypeEllipse);
    // Nothing selected: the object stays the caller's.
    mList->DeselectAll();
    std::unique_ptr<cGraphicObject> unused =
        std::make_unique<cEllipseShape>(mList.get(), DefaultDrawingAttributes(), cRect{});
    mList->ReplaceSelected(unused);
    // The pointer is emptied only when the object is really used, so a caller can test it to see
    // whether a replacement took place.
    EXPECT_NE(unused, nullptr);
    EXPECT_EQ(All(*mList).size(), 3u);
}
