// The graphic list's operations on its objects: ownership as objects move
// between lists, drawing order, grouping, alignment and spacing, hit
// testing, stepping through the selection and the drag rule.

#include "layout/layout_ids.h"
#include "layout/model/graphic_list.h"
#include "layout/model/group_shape.h"
#include "layout/model/layout_view.h"
#include "layout/model/rect_shape.h"

#include "platform/ostrel/visual/window.h"
#include "platform/testkit/display.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Made before main runs, as a constant of the file, so DefaultDrawingAttributes has to work
// without anything that a test sets up.
const cDrawingAttributes kDefaults = DefaultDrawingAttributes();

// A box named by a letter: its left edge is 100 times the letter's place in
// the alphabet, so a list's order reads as a word.
cGraphicObject* AddBox(cGraphicList& list, char name, cRect frame = {}) {
    // An all-zero frame means the standard box, so 'C' without a frame gives (200, 0, 250, 50).
    // The returned pointer stays good as long as the list, or a list the box moves to, keeps it.
    if (frame == cRect{}) {
        const LONG left = 100 * (name - 'A');
        frame = cRect{left, 0, left + 50, 50};
    }
    auto box = std::make_unique<cRectShape>(&list, kDefaults, frame);
    cGraphicObject* added = box.get();
    list.Append(std::move(box));
    return added;
}

// Reads the letter back from the left edge by whole hundreds, so small shifts to the right do not
// change the name: 105 is still 'B'.
char NameOf(const cGraphicObject& o) {
    return static_cast<char>('A' + o.GetFrameRect().left / 100);
}

// Walks up to the tail sentinel, which is recognised by IsLast and not by null. A group is written
// as its members in brackets, so "AC(BD)E" has four objects at the top level.
std::string Order(const cGraphicList& list) {
    std::string order;
    for (cGraphicObject* o = list.First(); !o->IsLast(); o = o->NextObject())
        order += o->IsGroup() ? '(' + Order(*dynamic_cast<cGroupShape*>(o)->GetMembers()) + ')'
                              : std::string(1, NameOf(*o));
    return order;
}

std::string Selected(const cGraphicList& list) {
    std::string selected;
    // The test is made at the top level. A selected group appears with all its members in
    // brackets, whether or not they are selected themselves.
    for (cGraphicObject* o = list.First(); !o->IsLast(); o = o->NextObject())
        if (o->IsSelected())
            selected += o->IsGroup()
                            ? '(' + Order(*dynamic_cast<cGroupShape*>(o)->GetMembers()) + ')'
                            : std::string(1, NameOf(*o));
    return selected;
}

// A list of boxes named by `names`, those in `selected` selected and those in
// `locked` locked.
std::unique_ptr<cGraphicList> Boxes(const std::string& names, const std::string& selected = "",
                                    const std::string& locked = "") {
    // These lists have no view, which is enough for operations that change order, selection and
    // frames without a window.
    auto list = std::make_unique<cGraphicList>(nullptr);
    for (char name : names) {
        cGraphicObject* box = AddBox(*list, name);
        // Selecting comes before locking, so an object named in both strings ends up selected and
        // locked.
        if (selected.find(name) != std::string::npos)
            box->Select();
        if (locked.find(name) != std::string::npos)
            box->Lock();
    }
    return list;
}

// Every object of the list and of its groups' lists has the right owner.
void ExpectOwned(const cGraphicList& list, const cGraphicList* owner, const std::string& what) {
    for (cGraphicObject* o = list.First(); !o->IsLast(); o = o->NextObject()) {
        EXPECT_EQ(o->GetOwner(), owner) << what << ": " << NameOf(*o);
        // Members of a group belong to the layout and not to the group's own list, so the same
        // owner is passed down at each level.
        if (auto* group = dynamic_cast<cGroupShape*>(o))
            ExpectOwned(*group->GetMembers(), owner, what);
    }
}

} // namespace

TEST(ListOperations, DrawingOrder) {
    struct Case {
        const char* name;
        std::string selected;
        std::string locked;
        void (cGraphicList::*operation)();
        std::string order;
    };
    // A step back swaps each selected object with an unselected neighbour behind it: B passes A
    // and D passes C, giving BADCE. With A selected as well, A has nowhere to go, B may not pass
    // it, and D alone moves: ABDCE. Forward is the mirror image: E holds D in place while B passes
    // C. A locked object counts as not selected, so with D locked B alone goes to the front.
    const Case cases[] = {
        {"send to back", "BD", "", &cGraphicList::SendToBack, "BDACE"},
        {"bring to front", "BD", "", &cGraphicList::BringToFront, "ACEBD"},
        {"a locked object stays", "BD", "D", &cGraphicList::BringToFront, "ACDEB"},
        {"one step back", "BD", "", &cGraphicList::MoveSelectionBackward, "BADCE"},
        {"the leading run stays", "ABD", "", &cGraphicList::MoveSelectionBackward, "ABDCE"},
        {"one step forward", "BD", "", &cGraphicList::MoveSelectionForward, "ACBED"},
        {"the trailing run stays", "BDE", "", &cGraphicList::MoveSelectionForward, "ACBDE"},
        {"neighbours keep their order", "BC", "", &cGraphicList::MoveSelectionBackward, "BCADE"},
        {"nothing selected", "", "", &cGraphicList::SendToBack, "ABCDE"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<cGraphicList> list = Boxes("ABCDE", c.selected, c.locked);
        (list.get()->*c.operation)();
        EXPECT_EQ(Order(*list), c.order) << c.name;
        ExpectOwned(*list, list.get(), c.name);
        // The chain is whole both ways.
        std::string backwards;
        // Walks the previous links from the top to the head sentinel and puts each letter in
        // front, so an intact chain spells the same word as the forward walk.
        for (cGraphicObject* o = list->Last(); o != list->GetHead(); o = o->PrevObject())
            backwards.insert(backwards.begin(), NameOf(*o));
        EXPECT_EQ(backwards, c.order) << c.name;
    }
}

TEST(ListOperations, CuttingMovesOwnership) {
    std::unique_ptr<cGraphicList> list = Boxes("ABCDE", "BD");
    cGraphicObject* before = nullptr;
    std::unique_ptr<cGraphicList> cut;
    // Both arguments are filled by the call: the list that now owns the cut objects, and the
    // object after which they could be put back.
    list->CutSelection(before, cut);
    ASSERT_TRUE(cut);
    EXPECT_EQ(Order(*cut), "BD");
    EXPECT_EQ(Order(*list), "ACE");
    // The last object taken is D, and C stood before it.
    EXPECT_EQ(NameOf(*before), 'C'); // before the last object taken
    ExpectOwned(*cut, cut.get(), "cut");
    // Inserting after A, and not after the remembered C, shows that the place is the caller's
    // choice.
    list->InsertListAfter(list->First(), cut);
    EXPECT_EQ(cut, nullptr);
    EXPECT_EQ(Order(*list), "ABDCE");
    ExpectOwned(*list, list.get(), "put back");

    std::unique_ptr<cGraphicList> none = Boxes("AB");
    list->DeselectAll();
    // The variable still points to C from the first cut, so the null below shows that it is reset
    // when there is nothing to cut.
    none->CutSelection(before, cut);
    EXPECT_EQ(cut, nullptr);
    EXPECT_EQ(before, nullptr);
}

TEST(ListOperations, GroupingAndUngrouping) {
    std::unique_ptr<cGraphicList> list = Boxes("ABCDE", "BD");
    list->GroupSelection();
    // The group takes the place of the topmost grouped object, selected;
    // its members keep their order and belong to the layout.
    EXPECT_EQ(Order(*list), "AC(BD)E");
    EXPECT_EQ(Selected(*list), "(BD)");
    ExpectOwned(*list, list.get(), "grouped");
    // The third object in AC(BD)E is the group.
    auto* group = dynamic_cast<cGroupShape*>(list->First()->NextObject()->NextObject());
    ASSERT_NE(group, nullptr);
    // The frame encloses B at 100 to 150 and D at 300 to 350.
    EXPECT_EQ(group->GetFrameRect(), (cRect{100, 0, 350, 50}));
    EXPECT_EQ(Selected(*group->GetMembers()), "");

    // Groups nest.
    list->First()->Select();
    // The new group is still selected, so selecting A makes two objects to group. The result goes
    // to the place of the old group, the topmost of them, which is why C comes first.
    list->GroupSelection();
    EXPECT_EQ(Order(*list), "C(A(BD))E");

    // One call opens one level. The freed objects come out selected, so the second call finds the
    // inner group (BD) without a new selection.
    list->UngroupSelection();
    EXPECT_EQ(Order(*list), "CA(BD)E");
    EXPECT_EQ(Selected(*list), "A(BD)");
    ExpectOwned(*list, list.get(), "ungrouped");
    list->UngroupSelection();
    EXPECT_EQ(Order(*list), "CABDE");
    EXPECT_EQ(Selected(*list), "ABD");

    // A locked group is not ungrouped.
    list->DeselectAll();
    list->First()->Select();
    // C alone is enough to make a group, whose brackets then show that the lock kept it closed.
    list->GroupSelection();
    list->First()->Lock();
    list->UngroupSelection();
    EXPECT_EQ(Order(*list), "(C)ABDE");
}

TEST(ListOperations, TidyingGroups) {
    cGraphicList list(nullptr);
    // A group of one group of one box, an empty group, a group of two.
    auto inner = std::make_unique<cGroupShape>(&list, kDefaults, cRect{});
    // The boxes are added while inner can still be used, since it is null once moved into the
    // outer group.
    AddBox(*inner->GetMembers(), 'A');
    auto outer = std::make_unique<cGroupShape>(&list, kDefaults, cRect{});
    outer->GetMembers()->Append(std::move(inner));
    list.Append(std::move(outer));
    list.Append(std::make_unique<cGroupShape>(&list, kDefaults, cRect{}));
    auto pair = std::make_unique<cGroupShape>(&list, kDefaults, cRect{});
    AddBox(*pair->GetMembers(), 'B');
    AddBox(*pair->GetMembers(), 'C');
    list.Append(std::move(pair));
    AddBox(list, 'D');
    // The boxes were made with the groups' member lists as their list, so ownership is set from
    // the top before tidying.
    for (cGraphicObject* o = list.First(); !o->IsLast(); o = o->NextObject())
        o->SetOwner(&list);

    list.TidyGroups();
    // The two shells around A are gone, the empty group has vanished, and the group of two stays
    // because it still groups something.
    EXPECT_EQ(Order(list), "A(BC)D");
    ExpectOwned(list, &list, "tidied");
}

TEST(ListOperations, AligningAndSpacing) {
    struct Case {
        const char* name;
        // For each axis 1 means the near edge, 2 the middle and 3 the far edge, while 0 leaves the
        // axis alone. The measure is the selection's bounds, here (0, 0, 120, 100). Vertical
        // middles are therefore at 50: A with height 20 goes to 40 to 60, and B with height 60 to
        // 20 to 80. Sizes never change.
        WORD vertical, horizontal;
        cRect a, b;
    };
    // A at (0, 0, 50, 20), B at (100, 40, 120, 100).
    const Case cases[] = {
        {"tops", 1, 0, {0, 0, 50, 20}, {100, 0, 120, 60}},
        {"middles", 2, 0, {0, 40, 50, 60}, {100, 20, 120, 80}},
        {"bottoms", 3, 0, {0, 80, 50, 100}, {100, 40, 120, 100}},
        {"left edges", 0, 1, {0, 0, 50, 20}, {0, 40, 20, 100}},
        {"centres", 0, 2, {35, 0, 85, 20}, {50, 40, 70, 100}},
        {"right edges and tops", 1, 3, {70, 0, 120, 20}, {100, 0, 120, 60}},
        {"no code", 0, 0, {0, 0, 50, 20}, {100, 40, 120, 100}},
    };
    for (const Case& c : cases) {
        cGraphicList list(nullptr);
        cGraphicObject* a = AddBox(list, 'A', cRect{0, 0, 50, 20});
        cGraphicObject* b = AddBox(list, 'B', cRect{100, 40, 120, 100});
        list.SelectAll();
        list.AlignSelection(c.vertical, c.horizontal);
        EXPECT_EQ(a->GetFrameRect(), c.a) << c.name;
        EXPECT_EQ(b->GetFrameRect(), c.b) << c.name;
    }

    // Evenly: the gaps between the objects become equal, in the order of
    // their left edges (list order on ties).
    cGraphicList spaced(nullptr);
    // The rightmost box is first in the list, so the result shows that left edges decide the
    // order. The boxes at 30 tie and keep their list order.
    cGraphicObject* right = AddBox(spaced, 'A', cRect{200, 0, 300, 10});
    cGraphicObject* left = AddBox(spaced, 'B', cRect{0, 0, 20, 10});
    cGraphicObject* tieFirst = AddBox(spaced, 'C', cRect{30, 0, 40, 10});
    cGraphicObject* tieSecond = AddBox(spaced, 'D', cRect{30, 20, 60, 30});
    spaced.SelectAll();
    spaced.SpaceEvenly(1);
    EXPECT_EQ(left->GetFrameRect().left, 0);
    // The gap is (300 - 160) / 3 = 46.
    EXPECT_EQ(tieFirst->GetFrameRect(), (cRect{66, 0, 76, 10}));
    EXPECT_EQ(tieSecond->GetFrameRect(), (cRect{122, 20, 152, 30}));
    // From 152 the last gap leads to 198. The division drops the remainder of 2, so the right end
    // comes to 298 and not back to 300.
    EXPECT_EQ(right->GetFrameRect(), (cRect{198, 0, 298, 10}));

    // Too much to fit: nothing moves.
    cGraphicList crowded(nullptr);
    // Two boxes of 100 need 200 units, but the bounds from 0 to 150 have 150, so the gap would be
    // negative.
    cGraphicObject* wide = AddBox(crowded, 'A', cRect{0, 0, 100, 10});
    AddBox(crowded, 'B', cRect{50, 0, 150, 10});
    crowded.SelectAll();
    crowded.SpaceEvenly(1);
    EXPECT_EQ(wide->GetFrameRect(), (cRect{0, 0, 100, 10}));
}

TEST(ListOperations, LockedObjectsStayWhereTheyAre) {
    std::unique_ptr<cGraphicList> list = Boxes("AB", "AB", "B");
    cGraphicObject* b = list->Last();
    const cRect where = b->GetFrameRect();
    // Each of these calls would change B if it were unlocked: aligning left, for instance, would
    // take it from 100 to 0.
    list->AlignSelection(1, 1);
    list->MoveSelectionBy(cPoint{5, 5});
    list->ResizeSelectionTo(cRect{0, 0, 1000, 1000});
    list->SetPenColourOfSelection(StandardColor(3));
    EXPECT_EQ(b->GetFrameRect(), where);
    EXPECT_NE(b->GetPenColour(), StandardColor(3));
    // The other box did take the colour, so the calls had an effect and the lock is what held B
    // back.
    EXPECT_EQ(list->First()->GetPenColour(), StandardColor(3));
    // Locking, unlocking and frame-only reach it.
    list->UnlockSelection();
    EXPECT_FALSE(b->IsLocked());
    // Locked again on purpose, so that the frame-only call is tried on a locked object.
    list->LockSelection();
    list->SetFrameOnlyOfSelection();
    EXPECT_TRUE(b->IsFrameOnly());
}

TEST(ListOperations, ResizingTheSelection) {
    std::unique_ptr<cGraphicList> list = Boxes("AB", "AB");
    // A (0, 0, 50, 50) and B (100, 0, 150, 50): bounds 150 wide, made 300
    // wide; both axes take the width's ratio.
    list->ResizeSelectionTo(cRect{10, 10, 310, 20});
    // The ratio is 300 / 150 = 2, and the target's height of 10 is ignored. A becomes 100 by 100
    // at the new corner (10, 10), and B's offset of 100 becomes 200, so it starts at 210.
    EXPECT_EQ(list->First()->GetFrameRect(), (cRect{10, 10, 110, 110}));
    EXPECT_EQ(list->Last()->GetFrameRect(), (cRect{210, 10, 310, 110}));

    // A selection of no width is left as it is.
    cGraphicList thin(nullptr);
    cGraphicObject* box = AddBox(thin, 'A', cRect{5, 0, 5, 40});
    box->Select();
    thin.ResizeSelectionTo(cRect{0, 0, 100, 100});
    EXPECT_EQ(box->GetFrameRect(), (cRect{5, 0, 5, 40}));
}

TEST(ListOperations, HitTesting) {
    cGraphicList list(nullptr);
    cGraphicObject* bottom = AddBox(list, 'A', cRect{0, 0, 100, 100});
    cGraphicObject* top = AddBox(list, 'B', cRect{50, 50, 150, 150});
    // A value no hit should give, so that the check for kHandleNone shows the call wrote it.
    WORD handle = 99;
    // Among overlapping objects the topmost wins.
    EXPECT_EQ(list.HitTest(handle, cPoint{75, 75}), top);
    EXPECT_EQ(handle, kHandleNone);
    EXPECT_EQ(list.HitTest(handle, cPoint{25, 25}), bottom);
    EXPECT_EQ(list.HitTest(handle, cPoint{300, 300}), nullptr);
    // A selected object's handle wins over the object drawn above it.
    bottom->Select();
    // The point lies inside both boxes, and B is drawn above A. It is also at A's lower right
    // corner, and A's selection makes the handle there count first.
    EXPECT_EQ(list.HitTest(handle, cPoint{99, 99}), bottom);
    EXPECT_EQ(handle, kHandleBottomRight);
}

TEST(ListOperations, NextAndPreviousWrap) {
    struct Case {
        const char* name;
        std::string selected;
        std::string hidden;
        bool next;
        std::string result;
    };
    // The selection moves on and the old one is dropped, so each result is a single letter. With B
    // selected and C and D hidden, the step forward passes both, wraps and ends at A.
    const Case cases[] = {
        {"next", "B", "", true, "C"},
        {"the last wraps to the first", "D", "", true, "A"},
        {"hidden objects are passed over", "B", "CD", true, "A"},
        {"nothing selected: the first shown", "", "A", true, "B"},
        {"previous", "C", "", false, "B"},
        {"the first wraps to the last", "A", "", false, "D"},
        {"previous past hidden ones", "A", "D", false, "C"},
        {"nothing selected: the last shown", "", "D", false, "C"},
        {"only one shown stays selected", "B", "ACD", true, "B"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<cGraphicList> list = Boxes("ABCD", c.selected);
        // Hiding comes after the selection, and the letters are read back from the frames to find
        // the objects.
        for (cGraphicObject* o = list->First(); !o->IsLast(); o = o->NextObject())
            if (c.hidden.find(NameOf(*o)) != std::string::npos)
                o->SetHidden();
        if (c.next)
            list->SelectNext();
        else
            list->SelectPrevious();
        EXPECT_EQ(Selected(*list), c.result) << c.name;
    }
}

TEST(ListOperations, ManySelectedAreDraggedAsOneFrame) {
    struct Case {
        int selected;
        int frames;
    };
    // Past 20 selected objects only the bounds are drawn: twice while moving
    // (erase and draw), once at the end.
    const Case cases[] = {{20, 0}, {21, 2}};
    ASSERT_TRUE(win::EnsureWindowSystem());
    cWindow window(nullptr, cString("Drag"), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                   cRect{0, 0, 400, 300});
    cLayoutView view(&window, cRect{0, 0, 400, 300});
    for (const Case& c : cases) {
        cGraphicList feedback(&view);
        // The explicit frames are 5 wide and 10 apart, so the letter has no effect on where a box
        // stands.
        for (int i = 0; i < c.selected; ++i)
            AddBox(feedback, static_cast<char>('A' + i % 20), cRect{i * 10, 0, i * 10 + 5, 5});
        feedback.SelectAll();
        feedback.SetFrameOnlyOfSelection();
        EXPECT_EQ(HasManySelected(feedback), c.selected > 20 ? 1 : 0);
        int frames = 0;
        // Counts how often it is drawn and paints nothing. It is not added to the list, so the
        // test keeps it and hands a pointer to the move.
        struct Frame : cRectShape {
            Frame(cGraphicList* list, int* count)
                : cRectShape(list, kDefaults, cRect{}), count(count) {}
            void Draw(cPane&) override { ++*count; }
            int* count;
        };
        Frame frame(&feedback, &frames);
        feedback.TrackMoveTo(cPoint{7, 3}, &frame);
        // With 20 objects the frame is not used at all, and with 21 it is drawn for both halves of
        // the move.
        EXPECT_EQ(frames, c.frames) << c.selected;
        // Either way the objects moved (the drag began at the origin).
        EXPECT_EQ(feedback.First()->GetFrameRect(), (cRect{7, 3, 12, 8})) << c.selected;
    }
}

TEST(ListOperations, CloningALayout) {
    cGraphicList list(nullptr);
    AddBox(list, 'A');
    cGraphicObject* edited = AddBox(list, 'B');
    AddBox(list, 'C');
    // The tab order and the grid are set by hand, so that the clone's values can be traced to this
    // list.
    list.SetNextTabOrder(7);
    list.SetGridSettings(cGridSettings{1, 0, 1, 0, 1, 4});
    list.SetEditObject(edited);
    EXPECT_TRUE(edited->IsEditing());
    const std::unique_ptr<cGraphicList> clone = list.Clone();
    EXPECT_EQ(Order(*clone), "ABC");
    ExpectOwned(*clone, clone.get(), "clone");
    EXPECT_EQ(clone->GetNextTabOrder(), 7);
    EXPECT_EQ(clone->GetGridSettings(), (cGridSettings{1, 0, 1, 0, 1, 4}));
    // The clone's edit object is its own copy of the edited object.
    ASSERT_NE(clone->GetEditObject(), nullptr);
    EXPECT_NE(clone->GetEditObject(), edited);
    // The copy is found by place: B is second in the original and its copy second in the clone. A
    // pointer left at the original object would tie the clone to the life of the other list.
    EXPECT_EQ(clone->GetEditObject(), clone->First()->NextObject());

    // A grid of no divisions is taken as one division a unit.
    list.SetGridSettings(cGridSettings{0, 1, 1, 1, 0, 0});
    EXPECT_EQ(list.GetGridSettings().divisions, 1);
}

TEST(ListOperations, EditingInPlace) {
    cGraphicList list(nullptr);
    cGraphicObject* a = AddBox(list, 'A');
    list.SetEditObject(a);
    // With 1 the object is remembered although its editing stops, which is what lets ResumeEdit
    // start it again.
    list.SuspendEdit(1);
    EXPECT_FALSE(a->IsEditing());
    list.ResumeEdit();
    EXPECT_TRUE(a->IsEditing());
    EXPECT_EQ(list.GetEditObject(), a);
    // With 0 the object is forgotten as well, so the ResumeEdit after it has nothing to start.
    list.SuspendEdit(0);
    EXPECT_EQ(list.GetEditObject(), nullptr);
    EXPECT_FALSE(a->IsEditing());
    list.ResumeEdit();
    EXPECT_FALSE(a->IsEditing());
}

TEST(ListOperations, FeedbackListsAndViews) {
    cGraphicList list(nullptr);
    AddBox(list, 'A')->Select();
    cGraphicObject* locked = AddBox(list, 'B');
    locked->Select();
    locked->Lock();
    auto group = std::make_unique<cGroupShape>(&list, kDefaults, cRect{200, 0, 260, 50});
    AddBox(*group->GetMembers(), 'C', cRect{200, 0, 260, 50});
    group->SetOwner(&list);
    group->Select();
    // Locked and unlocked again, the group counts as unlocked and is copied, while B stays locked
    // and is left out.
    group->Lock();
    group->Unlock();
    cGroupShape* g = group.get();
    list.Append(std::move(group));

    // A copy of each selected, unlocked object; a group's is a plain
    // rectangle over its frame with its flags.
    const std::unique_ptr<cGraphicList> feedback = list.CreateFeedbackList();
    // Box A and the group make two. B is selected but locked.
    ASSERT_EQ(feedback->Count(), 2u);
    EXPECT_EQ(feedback->First()->GetClassID(), kClassIdRectShape);
    EXPECT_EQ(feedback->Last()->GetClassID(), kClassIdRectShape);
    EXPECT_EQ(feedback->Last()->GetFrameRect(), g->GetFrameRect());
    EXPECT_EQ(feedback->Last()->GetFlags(), g->GetFlags());
    // The copies belong to the feedback list and not to the layout they were made from.
    EXPECT_EQ(feedback->Last()->GetOwner(), feedback.get());

    // The view reaches the member lists of groups.
    ASSERT_TRUE(win::EnsureWindowSystem());
    cWindow window(nullptr, cString("Views"), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                   cRect{0, 0, 200, 100});
    cLayoutView view(&window, cRect{0, 0, 200, 100});
    list.SetView(&view);
    EXPECT_EQ(g->GetMembers()->GetView(), &view);
    // The view is taken off while it still exists: declared after the list, it is destroyed before
    // it.
    list.SetView(nullptr);
    EXPECT_EQ(g->GetMembers()->GetView(), nullptr);
}
