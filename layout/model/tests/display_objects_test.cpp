// Display texts, field objects, labels and the picture and button objects:
// placeholders, heights that follow the text, what a field shows for the
// document that shows it, picture fitting, copies and stored forms.

#include "layout/model/display_field.h"
#include "layout/model/label_marker.h"
#include "layout/model/picture_shapes.h"
#include "layout/model/text_shape.h"

#include "layout/model/tests/layout_fixture.h"

#include "foundation/persist/tests/stream_bytes.h"

#include "platform/ostrel/visual/bitmap.h"
#include "platform/ostrel/visual/brush.h"
#include "platform/ostrel/visual/picture_recorder.h"
#include "platform/ostrel/visual/tool_selection.h"
#include "platform/testkit/png.h"

using namespace layouttest;
using namespace persisttest;

namespace {

// The tests add objects to the list mList, set what the document mDoc answers, then either read
// the objects back or call Paint and compare single pixels of the view's window. Expected heights
// are measured from the view's font instead of written as constants, so they hold whatever size
// that font has on the machine.
class DisplayObjects : public LayoutFixture {
protected:
    // Gives each object the list as its owner and default drawing attributes; the remaining
    // arguments go on to the constructor. The plain pointer has to be taken before the move, which
    // empties `object`. The list owns the object from then on, so the pointer is good only as long
    // as mList lives.
    template <class T, class... Args> T* Add(Args&&... args) {
        auto object =
            std::make_unique<T>(mList.get(), cDrawingAttributes{}, std::forward<Args>(args)...);
        T* raw = object.get();
        mList->Append(std::move(object));
        return raw;
    }
    // Reads the grid settings whole and changes one of them, so the others stay as the list had
    // them.
    void SetFitting(WORD on) {
        cGridSettings grid = mList->GetGridSettings();
        grid.fitTextHeights = on;
        mList->SetGridSettings(grid);
    }
    // Measures the font a text gets when it is given none (Arial 12, as the stored records below
    // show). The tool selection must still be alive when the height is asked.
    LONG LineHeight() {
        cFont arial(cString("Arial"), 12, 0);
        cToolSelection use(*mView, arial);
        return mView->GetLineHeight();
    }
    // The layout written as a stream and read back.
    std::unique_ptr<cGraphicList> RoundTrip() {
        // A read error is only an EXPECT here, so a null list can come back; callers have to
        // assert on it before they use it.
        const std::string bytes =
            Written([&](cObjectStream& s) { s.WriteObject(mList.get(), true); });
        ReadBack<cGraphicList> back = ReadOne<cGraphicList>(bytes);
        EXPECT_EQ(back.error, "");
        return std::move(back.object);
    }
    // A picture of a red rectangle over the whole of `frame`.
    static std::unique_ptr<cPersistentMetafile> RedPicture(const cRect& frame) {
        cPictureRecorder recorder(frame);
        recorder.FillRect(frame, RGB(255, 0, 0));
        return std::make_unique<cPersistentMetafile>(recorder.TakeMetaFile(), frame);
    }
};

// Covers cTextDrawGuard, which swaps a text pointer for one with the placeholders filled in and
// puts the old pointer back when it goes out of scope. The stored text must never change. Page 7
// and 9:05 PM are the document's own answers; only the date differs between cases.
TEST_F(DisplayObjects, PlaceholdersAreReplacedOnlyForDrawing) {
    struct Case {
        const char* what;
        const char* text;
        // Set on the document for each case, because one case needs a date that itself looks like
        // a placeholder. Searching the inserted text again would find "<<Date>>" every time and
        // never end.
        const char* date;
        const char* drawn;
    };
    const Case cases[] = {
        {"no marker: drawn as stored", "Date>> only", "12/27/26", "Date>> only"},
        {"without the marker a placeholder stays", "On <<Date>", "12/27/26", "On <<Date>"},
        {"the date twice", "<<Date>> and <<Date>>", "12/27/26", "12/27/26 and 12/27/26"},
        {"date, time and page", "<<Page>>: <<Date>> <<Time>>", "12/27/26", "7: 12/27/26 9:05 PM"},
        {"a date that holds a placeholder is put in once", "Now <<Date>>!", "<<Date>>",
         "Now <<Date>>!"},
        {"before the first marker nothing changes", "Date>> <<Time>>", "x", "Date>> 9:05 PM"},
        {"an empty text", "", "x", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mDoc->date = c.date;
        cDisplayText* text = Add<cDisplayText>(cRect{10, 10, 200, 40}, cString(c.text));
        cPersistentString* shown = text->GetText();
        {
            // The guard changes `shown` itself, so the inner block matters: the guard has to be
            // gone before the pointer is compared with the text's own.
            cTextDrawGuard guard(shown, mDoc.get());
            EXPECT_EQ(std::string(shown->View()), c.drawn);
        }
        EXPECT_EQ(shown, text->GetText()) << "its own text is back";
        EXPECT_EQ(std::string(text->GetText()->View()), c.text) << "the stored text is kept";
    }
    // Without a document nothing is replaced.
    cPersistentString own(cString("<<Page>>"));
    cPersistentString* shown = &own;
    // The text does hold a placeholder, so an unchanged pointer shows that it is the null document
    // that stops the replacing.
    cTextDrawGuard guard(shown, nullptr);
    EXPECT_EQ(shown, &own);
}

// A fitted height is a whole number of lines plus 6, the default margins of 3 above and below.
// With a line of 15, one line gives 21 and two give 36.
TEST_F(DisplayObjects, ATextsHeightFollowsItsTextAndResizingSnapsToLines) {
    SetFitting(1);
    const LONG line = LineHeight();
    // The drags below are cut to whole units, so a very small line would spoil them: with a line
    // of 1, a drag of 1.6 lines becomes 1 and no longer rounds to two.
    ASSERT_GT(line, 5);
    cDisplayText* text = Add<cDisplayText>(cRect{10, 100, 300, 110});
    text->SetText(cString("One line"));
    EXPECT_EQ(text->GetFrameRect(), (cRect{10, 100, 300, 100 + line + 6})) << "grows down";
    text->SetText(cString("Many words that wrap because the frame is narrow"));
    // Narrows the frame to 70 units but leaves it one line high, so the fitting that follows has
    // to find room for the wrapped lines.
    text->SetFrameRect(cRect{10, 100, 80, 100 + line + 6});
    // With 1 the bottom is held and the top moves. For n lines the top ends at 100 + line - n *
    // line, so the check below, a top less than 100 - line, needs at least three lines.
    text->FitHeight(1);
    EXPECT_EQ(text->GetFrameRect().bottom, 100 + line + 6) << "the bottom stays";
    EXPECT_LT(text->GetFrameRect().top, 100 - line) << "grows up by lines";

    struct Case {
        const char* what;
        double lines; // dragged below the top margin, in lines
        // Bottom minus top, so it is negative when the corner was dragged above the top and the
        // frame stands upside down.
        LONG height;  // the frame's height afterwards
    };
    const Case cases[] = {
        {"1.4 lines give one", 1.4, line + 6},
        {"1.6 lines give two", 1.6, 2 * line + 6},
        {"a tiny drag keeps one", 0.1, line + 6},
        {"above the top: upwards by whole lines", -2.8, -(3 * line + 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from the same frame, since the resize before it moved the corner.
        text->SetFrameRect(cRect{10, 100, 300, 120});
        // Downward drags are counted from below the top margin, upward ones from the top edge
        // itself. With a line of 15, 1.4 lines drag to 124 and give a height of 21, 1.6 lines drag
        // to 127 and give 36, and -2.8 lines drag to 58 and give -51.
        const LONG y = 100 + 3 + static_cast<LONG>(c.lines * line);
        text->ResizeTo(cPoint{250, c.lines < 0 ? 100 - static_cast<LONG>(-c.lines * line) : y});
        EXPECT_EQ(text->GetFrameRect().right, 250);
        EXPECT_EQ(text->GetFrameRect().bottom - text->GetFrameRect().top, c.height);
    }
    // With fitting off the corner simply follows.
    SetFitting(0);
    // Neither the drag nor the new text may round anything now: the frame keeps exactly the corner
    // it was given.
    text->ResizeTo(cPoint{123, 137});
    EXPECT_EQ(text->GetFrameRect(), (cRect{10, 100, 123, 137}));
    text->SetText(cString("no change"));
    EXPECT_EQ(text->GetFrameRect(), (cRect{10, 100, 123, 137}));

    // A field keeps whole lines of its font, whatever it shows.
    SetFitting(1);
    // The frame is two lines high with no room for margins. Fitting keeps both lines and adds the
    // 6 units, although the field's name would need just one line.
    cDisplayField* field = Add<cDisplayField>(cRect{10, 200, 200, 200 + 2 * line}, mName);
    field->FitHeight(0);
    EXPECT_EQ(field->GetFrameRect().Height(), 2 * line + 6);
}

// Margins are held in the order left, top, right, bottom, and SetMargin takes the index in that
// order. Setting the pen width sets all four again, so margins of one's own have to be set after
// it.
TEST_F(DisplayObjects, PenWidthsSetTheMarginsAndFormatBitsAnswerWhatWasSet) {
    cDisplayText* text = Add<cDisplayText>(cRect{0, 0, 100, 30});
    text->SetPenWidth(4);
    EXPECT_EQ(text->GetMargins(), (cRect{5, 5, 5, 5}));
    text->SetPenWidth(0);
    EXPECT_EQ(text->GetMargins(), (cRect{3, 3, 3, 3}));
    text->SetMargin(1, 9);
    // Index 7 names no side and is ignored; the 50 turns up nowhere in the margins below.
    text->SetMargin(7, 50);
    // Sets left and right together. A negative margin is kept as it is, not raised to zero.
    text->SetSideMargins(-2);
    EXPECT_EQ(text->GetMargins(), (cRect{-2, 9, -2, 3}));
    EXPECT_EQ(text->GetTextFormat(), kTextWordBreak);
    // The answer tells whether the bits were set before the call, not after: 0 when they are first
    // set, then 1 when kTextRight is cleared again.
    EXPECT_EQ(text->SetTextFormatBits(kTextRight | kTextCentred, 1), 0);
    EXPECT_EQ(text->SetTextFormatBits(kTextRight, 0), 1);
    EXPECT_EQ(text->GetTextFormat(), kTextWordBreak | kTextCentred);
    // A clone drops this choice, but the stored form keeps it, as the test of the stored forms
    // checks.
    text->SetTextOption(2);
    std::unique_ptr<cGraphicObject> clone = text->Clone();
    EXPECT_EQ(clone->GetTextOption(), 0) << "the alignment choice is not copied";
    EXPECT_EQ(clone->GetMargins(), text->GetMargins());
}

// What a field shows depends on the document's mode: in modes 1 and 5 the value, in the others the
// field's name or, for a derived field, its number and defining text. The tab tag appears in modes
// 2 and 4 alone. Text, hit test and painting are checked together so that they cannot drift apart.
TEST_F(DisplayObjects, AFieldShowsWhatTheShowingDocumentsModeAsks) {
    mDoc->values[mName] = "Ada Lovelace";
    cDisplayField* field = Add<cDisplayField>(cRect{10, 10, 200, 40}, mName);
    cDisplayField* unbound = Add<cDisplayField>(cRect{10, 50, 200, 80}, kNoFieldId);
    const cString sum("Amount * 2");
    // After the kind come the summary functions, the number shown before the colon (30), the extra
    // byte and the defining text.
    cDisplayField* derived =
        Add<cDisplayField>(cRect{10, 90, 200, 120}, mAmount, kFieldKindDerived, 0, 30, 0, &sum);
    struct Case {
        WORD mode;
        const char* field;
        const char* unbound;
        const char* derived;
        bool tag;
    };
    const Case cases[] = {
        {0, "Name", "(no field)", "30: Amount * 2", false},
        {1, "Ada Lovelace", "Test Values", "Test Values", false},
        {2, "Name", "(no field)", "30: Amount * 2", true},
        {3, "Name", "(no field)", "30: Amount * 2", false},
        {4, "Name", "(no field)", "30: Amount * 2", true},
        {5, "Ada Lovelace", "Test Values", "Test Values", false},
    };
    field->SetTabOrder(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        mDoc->mode = c.mode;
        EXPECT_EQ(std::string(field->GetText()->View()), c.field);
        EXPECT_EQ(std::string(unbound->GetText()->View()), c.unbound);
        EXPECT_EQ(std::string(derived->GetText()->View()), c.derived);
        const cRect tag = field->GetTabTagRect();
        // An empty rectangle on the tag's corner, as a plain click would give, has to count as a
        // hit.
        EXPECT_EQ(field->HitTabTag(cRect{tag.left, tag.top, tag.left, tag.top}), c.tag ? 1 : 0);
        EXPECT_EQ(unbound->HitTabTag(unbound->GetTabTagRect()), 0) << "an unbound field has none";
        Paint();
        // Two units in from the corner, past the tag's edge. The comparison works both ways: the
        // colour must also be absent in modes that show no tag.
        EXPECT_EQ(testkit::WindowPixel(mView->GetHandle(), tag.left + 2, tag.top + 2) ==
                      GetSysColor(4),
                  c.tag);
    }
    // A document that shows nothing for a value: nothing is drawn.
    mDoc->mode = 1;
    // GetText then answers null, not an empty text, so whoever draws or measures a field has to
    // allow for null.
    mDoc->refuseValues = 1;
    EXPECT_EQ(field->GetText(), nullptr);
}

// The document's outline setting applies to a field with no pen of its own. Three fields are
// painted under each setting: one untouched, one with a colour but style 0, and one with a solid
// pen.
TEST_F(DisplayObjects, FieldsAreOutlinedByTheDocumentUnlessTheyHaveAPenOfTheirOwn) {
    cDisplayField* plain = Add<cDisplayField>(cRect{10, 10, 110, 40}, mName);
    cDisplayField* coloured = Add<cDisplayField>(cRect{10, 60, 110, 90}, mName);
    coloured->SetPenColour(StandardColor(13));
    coloured->SetPenStyle(0);
    cDisplayField* own = Add<cDisplayField>(cRect{10, 110, 110, 140}, mName);
    own->SetPenStyle(kPenSolid);
    own->SetPenWidth(1);
    own->SetPenColour(RGB(0, 0, 255));
    // Counts pixels from x = 20 to 99, 80 in all, along a top edge that runs from 10 to 110.
    // Staying 10 units clear of the corners keeps the side edges out of the count.
    auto topEdge = [&](cDisplayField* f, COLORREF colour) {
        int n = 0;
        for (LONG x = 20; x < 100; ++x)
            n += testkit::WindowPixel(mView->GetHandle(), x, f->GetFrameRect().top) == colour;
        return n;
    };
    struct Case {
        WORD outline;
        int plainMin, plainMax; // black pixels of the plain field's top edge
    };
    // Settings 0 and 1 draw nothing, 2 draws an unbroken line that fills all 80 pixels, and 3 a
    // broken one. The broken line has a range, 20 to 60, so the test does not depend on the exact
    // pattern.
    const Case cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 80, 80}, {3, 20, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outline);
        mDoc->outline = c.outline;
        Paint();
        const int plainInk = topEdge(plain, RGB(0, 0, 0));
        EXPECT_GE(plainInk, c.plainMin);
        EXPECT_LE(plainInk, c.plainMax);
        EXPECT_EQ(topEdge(coloured, RGB(0, 0, 0)), 0) << "style 0 and a colour: never outlined";
        EXPECT_EQ(topEdge(own, RGB(0, 0, 255)), 80) << "its own pen";
    }
}

TEST_F(DisplayObjects, APictureFieldShowsItsPictureFittedAndNeverText) {
    // Builds a new picture for every request, as ownership passes to the caller. At 200 by 100 it
    // is twice as wide as it is high, while the field's frame is square, so the two fit modes look
    // different.
    mDoc->picture = [](WORD) { return RedPicture(cRect{0, 0, 200, 100}); };
    cDisplayField* photo = Add<cDisplayField>(cRect{20, 20, 120, 120}, mPhoto);
    struct Case {
        const char* what;
        WORD mode;
        WORD fit;
        // The probes are at y = 24, 70 and 116 in a frame from 20 to 120. Keeping its proportions,
        // the picture shrinks to 100 by 50 and, centred, covers y from 45 to 95, so only the
        // middle probe is red.
        bool red[3]; // at the top edge, the middle and the bottom edge
    };
    const Case cases[] = {
        {"fitted to the frame", 1, kFitToFrame, {true, true, true}},
        {"keeping its proportions", 1, kFitKeepRatio, {false, true, false}},
        {"in the designer: its name", 0, kFitToFrame, {false, false, false}},
        {"mode 5 asks for a value text", 5, kFitToFrame, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mDoc->mode = c.mode;
        photo->GetPictureFit().mFitMode = c.fit;
        photo->GetPictureFit().mVerticalAlign = kAlignCentre;
        Paint();
        const HWND h = mView->GetHandle();
        EXPECT_EQ(testkit::WindowPixel(h, 70, 24) == RGB(255, 0, 0), c.red[0]);
        EXPECT_EQ(testkit::WindowPixel(h, 70, 70) == RGB(255, 0, 0), c.red[1]);
        EXPECT_EQ(testkit::WindowPixel(h, 70, 116) == RGB(255, 0, 0), c.red[2]);
        EXPECT_NE(testkit::WindowPixel(h, 130, 70), RGB(255, 0, 0)) << "clipped to the frame";
    }
    // No picture: an empty frame.
    mDoc->mode = 1;
    // The window still shows the last case, so this also checks that painting clears what was
    // there before.
    mDoc->picture = nullptr;
    Paint();
    EXPECT_NE(testkit::WindowPixel(mView->GetHandle(), 70, 70), RGB(255, 0, 0));
}

// The originals are destroyed before the copies are looked at, so a copy that shared a picture,
// bitmap or string with its original would be left pointing at freed memory.
TEST_F(DisplayObjects, CopiesOwnTheirMembersAndKeepTheFieldsSettings) {
    cMetafileShape* picture = Add<cMetafileShape>(cRect{0, 0, 50, 50});
    picture->SetPicture(RedPicture(cRect{0, 0, 10, 10}));
    picture->GetPicture()->mFit.mFitMode = kFitKeepRatio;
    cBitmapShape* bitmap = Add<cBitmapShape>(cRect{0, 60, 50, 110});
    bitmap->SetBitmap(std::make_unique<cPersistentBitmap>(8, 4));
    cButtonShape* button = Add<cButtonShape>(cRect{0, 120, 80, 150});
    const cString script("Monthly totals");
    button->SetAttachment(&script);
    cDisplayField* field = Add<cDisplayField>(cRect{0, 160, 80, 190}, mAmount);
    field->SetFormatWord(0x8A03);
    field->SetTabOrder(3);
    // Belongs to the one object and is not copied: the clone starts again at 0, while the tab
    // order and format word go along.
    field->SetRuntimeValue(77);
    const cString program("Amount > 0");
    field->SetProgramText1(&program);

    std::unique_ptr<cGraphicObject> pictureCopy = picture->Clone();
    std::unique_ptr<cGraphicObject> bitmapCopy = bitmap->Clone();
    std::unique_ptr<cGraphicObject> buttonCopy = button->Clone();
    std::unique_ptr<cGraphicObject> fieldCopy = field->Clone();
    mList.reset(); // the originals go
    // The view still points at the list just destroyed, so it has to be cleared before anything
    // paints.
    mView->layout = nullptr;

    auto* p = static_cast<cMetafileShape*>(pictureCopy.get());
    ASSERT_NE(p->GetPicture(), nullptr);
    EXPECT_NE(p->GetPicture()->GetMetaFile(), nullptr);
    EXPECT_EQ(p->GetPicture()->mFit.mFitMode, kFitKeepRatio);
    auto* b = static_cast<cBitmapShape*>(bitmapCopy.get());
    ASSERT_NE(b->GetBitmap(), nullptr);
    EXPECT_EQ(b->GetBitmap()->GetWidth(), 8);
    EXPECT_EQ(std::string(buttonCopy->GetAttachment()->View()), "Monthly totals");
    auto* f = static_cast<cDisplayField*>(fieldCopy.get());
    EXPECT_EQ(f->GetFieldId(), mAmount);
    EXPECT_EQ(f->GetFormatWord(), 0x8A03);
    EXPECT_EQ(f->GetTabOrder(), 3);
    EXPECT_EQ(f->GetRuntimeValue(), 0u);
    EXPECT_EQ(std::string(f->GetProgramText1()->View()), "Amount > 0");
}

// Sets nearly everything an object can hold, writes the list and reads it back. What must not
// survive counts as much as what must: the derived program text and the field's picture fit are
// set here and have to come back as null and as the default.
TEST_F(DisplayObjects, StoredFormsKeepWhatIsStoredAndNothingElse) {
    cDisplayText* empty = Add<cDisplayText>(cRect{0, 0, 40, 20});
    empty->InitTextDefaults(); // a null text
    cDisplayText* text = Add<cDisplayText>(cRect{0, 30, 140, 50}, cString("Total"),
                                           cFont(cString("Courier New"), 10, kFontBold), 0x22);
    text->SetTextColour(StandardColor(13));
    text->SetTextOption(2);
    // A negative value checks that the stored margin is read back with its sign.
    text->SetMargin(0, -4);
    const cString defining("Amount * 2"), one("Amount > 0"), two("second"), zero("derived");
    cDisplayField* field = Add<cDisplayField>(cRect{0, 60, 140, 80}, mAmount, kFieldKindDerived,
                                              0x15, 40, 9, &defining);
    field->SetTabOrder(6);
    field->SetExtraWord(0x1234);
    field->SetFormatWord(0x4011);
    field->SetProgramText1(&one);
    field->SetProgramText2(&two);
    field->SetProgramText0(&zero);
    field->GetPictureFit().mFitMode = kFitKeepRatio;
    cTextShape* label = Add<cTextShape>(cRect{0, 90, 140, 110}, cString("Amount"));
    // The stream holds the linked field's identity, not a pointer, so the label has to find its
    // field again in the list it was read into.
    label->LinkToField(field);
    Add<cButtonShape>(cRect{0, 120, 80, 150});
    cMetafileShape* picture = Add<cMetafileShape>(cRect{0, 160, 40, 200});
    picture->SetPicture(RedPicture(cRect{0, 0, 10, 10}));

    std::unique_ptr<cGraphicList> back = RoundTrip();
    ASSERT_NE(back, nullptr);
    std::vector<cGraphicObject*> objects;
    // The object that answers IsLast marks the end and is not one of the six added, so the loop
    // stops before taking it.
    for (cGraphicObject* o = back->First(); !o->IsLast(); o = o->NextObject())
        objects.push_back(o);
    // Has to be an ASSERT: the checks below index the objects and cast them by position.
    ASSERT_EQ(objects.size(), 6u);
    const WORD types[] = {kTypeDisplayText, kTypeDisplayText, kTypeDisplayField,
                          kTypeText,        kTypeButton,      kTypeMetafile};
    const WORD classes[] = {kClassIdDisplayText, kClassIdDisplayText, kClassIdDisplayField,
                            kClassIdTextShape,   kClassIdButtonShape, kClassIdMetafileShape};
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(objects[i]->GetObjectType(), types[i]);
        EXPECT_EQ(objects[i]->GetClassID(), classes[i]);
        EXPECT_EQ(objects[i]->GetFrameRect(), Objects()[i]->GetFrameRect());
        EXPECT_EQ(objects[i]->GetOwner(), back.get());
    }
    EXPECT_EQ(static_cast<cDisplayText*>(objects[0])->GetText(), nullptr) << "null stays null";
    auto* t = static_cast<cDisplayText*>(objects[1]);
    EXPECT_EQ(std::string(t->GetText()->View()), "Total");
    EXPECT_EQ(t->GetTextFormat(), 0x22);
    EXPECT_EQ(t->GetTextColour(), StandardColor(13));
    EXPECT_EQ(t->GetTextOption(), 2);
    EXPECT_EQ(t->GetMargins(), (cRect{-4, 3, 3, 3}));
    std::unique_ptr<cFont> font = t->GetFontRef()->CreateFont();
    EXPECT_EQ(std::string(font->GetFace().View()), "Courier New");
    EXPECT_EQ(font->GetSize(), 10);
    EXPECT_EQ(font->GetStyle(), kFontBold);
    auto* f = static_cast<cDisplayField*>(objects[2]);
    // The identity joins the field id, the kind and the number 40. All three must come back, or
    // labels linked to the field would no longer find it.
    EXPECT_EQ(f->GetIdentity(), cFieldIdentity(mAmount, kFieldKindDerived, 40));
    EXPECT_EQ(f->GetFieldId(), mAmount);
    EXPECT_EQ(f->GetSummaryFunctions(), 0x15u);
    EXPECT_EQ(f->GetExtraByte(), 9);
    EXPECT_EQ(f->GetExtraWord(), 0x1234);
    EXPECT_EQ(f->GetFormatWord(), 0x4011);
    EXPECT_EQ(f->GetTabOrder(), 6);
    EXPECT_EQ(std::string(f->GetDefiningText()->View()), "Amount * 2");
    EXPECT_EQ(std::string(f->GetProgramText1()->View()), "Amount > 0");
    EXPECT_EQ(std::string(f->GetProgramText2()->View()), "second");
    EXPECT_EQ(f->GetProgramText0(), nullptr) << "derived by the engine, not stored";
    EXPECT_EQ(f->GetPictureFit().mFitMode, kFitToFrame) << "the fit is not stored";
    // Compares with the field from the new list, so a link that still led to the original object
    // would fail.
    EXPECT_EQ(static_cast<cTextShape*>(objects[3])->FindLinkedField(), f);
    EXPECT_EQ(objects[4]->GetAttachment(), nullptr) << "a button without a name";
    EXPECT_NE(static_cast<cMetafileShape*>(objects[5])->GetPicture(), nullptr);
}

// Reading must report an error instead of handing back a list that looks complete. Only a
// non-empty error is asked for, so its wording may change.
TEST_F(DisplayObjects, ADamagedTextRecordIsRefused) {
    Add<cDisplayText>(cRect{0, 0, 40, 20}, cString("kept"));
    const std::string good = Written([&](cObjectStream& s) { s.WriteObject(mList.get(), true); });
    // The text's record carries the class of a picture instead.
    std::string bad = good;
    const std::size_t at = bad.find(std::string{char(0xAE), char(0xF8), char(0x2D)});
    ASSERT_NE(at, std::string::npos) << Hex(good);
    // One byte changes and the stream keeps its length, so the refusal has to come from the class
    // check and not from running out of data.
    bad[at + 2] = char(0x2C);
    EXPECT_NE(ReadOne<cGraphicList>(bad).error, "");
    EXPECT_NE(ReadOne<cGraphicList>(good.substr(0, good.size() - 9)).error, "") << "cut short";
}

// Puts all the kinds in one window and saves an image for looking at. Only the title's colour and
// the button's face are checked by pixel.
TEST_F(DisplayObjects, EveryKindOfObjectDrawnInAView) {
    mDoc->mode = 2;
    cDisplayText* title = Add<cDisplayText>(cRect{20, 10, 300, 40}, cString("Customers <<Page>>"));
    title->SetTextColour(RGB(0, 0, 255));
    cTextShape* label = Add<cTextShape>(cRect{20, 50, 110, 75}, cString("Name"));
    label->SetTextFormatBits(kTextRight, 1);
    cDisplayField* field = Add<cDisplayField>(cRect{115, 50, 300, 75}, mName);
    field->SetTabOrder(1);
    label->LinkToField(field);
    cButtonShape* button = Add<cButtonShape>(cRect{20, 90, 160, 120});
    const cString script("Show overdue");
    button->SetAttachment(&script);
    cMetafileShape* picture = Add<cMetafileShape>(cRect{180, 90, 300, 150});
    picture->SetPicture(RedPicture(cRect{0, 0, 40, 20}));
    picture->GetPicture()->mFit.mFitMode = kFitKeepRatio;
    cBitmapShape* bitmap = Add<cBitmapShape>(cRect{320, 90, 400, 150});
    auto pixels = std::make_unique<cPersistentBitmap>(4, 4);
    bitmap->SetBitmap(std::move(pixels));
    Paint();
    EXPECT_FALSE(testkit::SaveWindowPng(mFrame->GetHandle(), "layout_text_objects").empty());
    int blue = 0;
    for (LONG y = 10; y < 40; ++y)
        for (LONG x = 20; x < 140; ++x)
            blue += testkit::WindowPixel(mView->GetHandle(), x, y) == RGB(0, 0, 255);
    // The count covers the title's left part. A low bound leaves room for differences in how fonts
    // are drawn.
    EXPECT_GT(blue, 20) << "the title in its own colour";
    // The button's face is the button colour, its caption on it.
    EXPECT_EQ(testkit::WindowPixel(mView->GetHandle(), 26, 95), GetSysColor(4));
}

} // namespace

namespace {

// The marker needs three things at once: a slide option on the text, a list that shows markers,
// and a marker picture. The test supplies the picture second and takes the list's setting away
// last, painting after each change.
TEST_F(DisplayObjects, ATextsSlideMarkerSitsInsideItsBottomRightCorner) {
    cDisplayText* text = Add<cDisplayText>(cRect{40, 40, 200, 100}, cString("Slides"));
    text->SetSlideOptions(1);
    const HWND h = mView->GetHandle();
    // Probes (190, 90), 10 units in from the corner at (200, 100). The later probe at (180, 80)
    // lies beyond the marker's 17 units and must stay clear.
    auto marked = [&] { return testkit::WindowPixel(h, 200 - 10, 100 - 10) == RGB(0, 0, 0); };
    mList->SetShowSlideMarkers(1);
    Paint();
    EXPECT_FALSE(marked()) << "no picture while no label designer holds one";
    SetLabelMarkerPicture(std::make_unique<cBitmap>(20, 60));
    Paint();
    EXPECT_TRUE(marked());
    EXPECT_NE(testkit::WindowPixel(h, 200 - 20, 100 - 20), RGB(0, 0, 0)) << "17 units inside";
    mList->SetShowSlideMarkers(0);
    Paint();
    EXPECT_FALSE(marked()) << "the layout shows no markers";
    // The marker picture is shared by all layouts and not held by this list, so it is taken away
    // again before other tests paint.
    SetLabelMarkerPicture(nullptr);
}

// With an empty value the rectangle has no width but keeps the frame's full height. With a text it
// shrinks to that text in both directions; the right edge must pass 13, the left edge plus the
// margin of 3.
TEST_F(DisplayObjects, AFieldsContentIsTheRectangleItsTextCovers) {
    cDisplayField* field = Add<cDisplayField>(cRect{10, 10, 300, 100}, mName);
    mDoc->mode = 1;
    mDoc->values[mName] = "";
    const cRect frame = field->GetFrameRect();
    EXPECT_EQ(field->GetContentRect(), (cRect{10, 10, 10, frame.bottom})) << "no text: no width";
    mDoc->values[mName] = "Ada";
    const cRect content = field->GetContentRect();
    EXPECT_EQ(content.left, 10);
    EXPECT_EQ(content.top, 10);
    EXPECT_GT(content.right, 13);
    EXPECT_LT(content.right, 100) << "as wide as the text";
    EXPECT_LT(content.bottom, 60) << "one line high";
}

} // namespace

namespace {

// The graphic object's record of a rectangle like `object`, as the shapes
// store it unchanged: the data of the rectangle's own record.
std::string BaseRecordOf(const cGraphicObject& object) {
    cRectShape rect(nullptr, object.GetDrawingAttributes(), object.GetFrameRect());
    // The flags are part of the stored data, so the stand-alone rectangle needs the object's own
    // or the bytes would differ.
    rect.SetFlags(object.GetFlags());
    const std::string bytes = Written([&](cObjectStream& s) { s.WriteObject(&rect, true); });
    // Cuts the 6 bytes before the rectangle's data and the single byte after it, 7 in all.
    return bytes.substr(6, bytes.size() - 7);
}

// `index` is the record's place in the stream, counted in writing order: the outer object is 1,
// its text 2, its font 3. For "Hi" the data is a byte 1, the length 2 in 16 bits, then the two
// letters.
std::string StringRecord(DWORD index, const std::string& text) {
    // An empty text has a flag word for "a text, but empty" (0).
    return Record(kClassIdPersistentString, index, true,
                  Bytes({1}) + Le16(static_cast<WORD>(text.size())) +
                      (text.empty() ? Le16(0) : text));
}

// The length of the face name takes 32 bits here, unlike the 16 bits in a string record.
std::string FontRecord(DWORD index, const std::string& face, WORD size, WORD style) {
    return Record(kClassIdRegisteredFont, index, true,
                  Bytes({1}) + Le32(static_cast<DWORD>(face.size())) + face + Le16(size) +
                      Le16(style));
}

// Compares whole streams byte by byte, so a changed order, width or default shows up even when
// writing and reading still agree with each other. The objects stand on the stack with a null
// list, as writing them needs no owner.
TEST_F(DisplayObjects, TheStoredRecordsAreTheBaseRecordThenTheOwnFields) {
    const cDrawingAttributes a;
    cDisplayText text(nullptr, a, cRect{1, 2, 30, 40}, cString("Hi"));
    text.SetTextOption(2);
    const std::string textOwn = StringRecord(2, "Hi") + Le32(0x01000008) + Bytes({2}) +
                                FontRecord(3, "Arial", 12, 0) + Le16(0x10) + Bytes({3, 3, 3, 3}) +
                                Le16(2);

    const cString defining("Qty * 2");
    cDisplayField field(nullptr, a, cRect{1, 2, 30, 40}, 7, kFieldKindDerived, 0x41, 20, 5,
                        &defining);
    field.SetTabOrder(3);
    field.SetFormatWord(0x0102);
    const cString program("Qty > 1");
    // Only the second program text is set, and its string comes before the null record in the
    // expected bytes: the second is written ahead of the first.
    field.SetProgramText2(&program);
    // A field has an empty text of its own, not a null one, so a string record is written and
    // takes index 2.
    const std::string fieldText = StringRecord(2, "") + Le32(0x01000008) + Bytes({2}) +
                                  FontRecord(3, "Arial", 12, 0) + Le16(0x10) + Bytes({3, 3, 3, 3}) +
                                  Le16(0);

    // Has the same text "Hi" as the display text above, so its expected bytes reuse that record.
    // Only the last two bytes, the text option, are replaced, because the label's option is 0.
    cTextShape label(nullptr, a, cRect{1, 2, 30, 40}, cString("Hi"));
    label.LinkToField(&field);

    cButtonShape button(nullptr, a, cRect{1, 2, 30, 40});

    struct Case {
        const char* what;
        const cGraphicObject* object;
        WORD classId;
        // Each class puts a byte 1 before the record it extends. A field and a label extend the
        // display text, which extends the base record, so theirs start with two such bytes.
        std::string data;
    };
    const Case cases[] = {
        {"a display text", &text, kClassIdDisplayText, Bytes({1}) + BaseRecordOf(text) + textOwn},
        {"a field: the display text's record, then its own", &field, kClassIdDisplayField,
         Bytes({1}) + Bytes({1}) + BaseRecordOf(field) + fieldText + Le16(7) +
             Le16(kFieldKindDerived) + Le32(0x41) + Le16(20) + Le16(3) + Bytes({5}) + Le16(0) +
             Le16(0x0102) + StringRecord(4, "Qty * 2") + StringRecord(5, "Qty > 1") + kNullRecord +
             Le32(0)},
        {"a label: the display text's record and the linked identity", &label, kClassIdTextShape,
         Bytes({1}) + Bytes({1}) + BaseRecordOf(label) + textOwn.substr(0, textOwn.size() - 2) +
             Le16(0) + Le16(7) + Le16(kFieldKindDerived) + Le16(20)},
        {"a button without a name", &button, kClassIdButtonShape,
         Bytes({1}) + BaseRecordOf(button) + kNullRecord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = Written([&](cObjectStream& s) { s.WriteObject(c.object, true); });
        // The comparison is made in hex so that a failure can be read. The outer object is always
        // record 1.
        EXPECT_EQ(Hex(bytes), Hex(Record(c.classId, 1, true, c.data)));
    }
}

} // namespace

namespace {

// Mode 4 shows the tag next to the field's name. The name is drawn in red, so a red count of zero
// also shows that it does not run into the tag.
TEST_F(DisplayObjects, ATabTagsNumberIsInWindowTextWhateverTheFieldsColour) {
    mDoc->mode = 4;
    cDisplayField* field = Add<cDisplayField>(cRect{10, 10, 200, 40}, mName);
    field->SetTextColour(RGB(255, 0, 0));
    field->SetTabOrder(8);
    Paint();
    const cRect tag = field->GetTabTagRect();
    int black = 0, red = 0;
    // Leaves out the outermost pixels on every side, so the tag's own border cannot count as part
    // of the number.
    for (LONG y = tag.top + 1; y < tag.bottom - 1; ++y)
        for (LONG x = tag.left + 1; x < tag.right - 1; ++x) {
            const COLORREF c = testkit::WindowPixel(mView->GetHandle(), x, y);
            black += c == RGB(0, 0, 0);
            red += c == RGB(255, 0, 0);
        }
    EXPECT_GT(black, 5) << "the number";
    EXPECT_EQ(red, 0);
}

} // namespace
