// The entries of owner-drawn lists: enabled and unmeasured when made, and a
// text entry that keeps its own copy of the text or the caller's string.
#include "controls/lists/owner_draw_object.h"

#include <gtest/gtest.h>

TEST(OwnerDrawObject, StartsEnabledUnmeasuredWithItsFlags) {
    cOwnerDrawObject entry(0x0006);
    EXPECT_EQ(entry.GetEnabled(), 1);
    EXPECT_EQ(entry.GetFlags(), 0x0006);
    EXPECT_TRUE(entry.GetItemRect().IsEmpty());
}

TEST(OwnerDrawStrObject, KeepsItsOwnCopyOrTheCallersString) {
    cString text("Invoices");
    cOwnerDrawStrObject own(text, cOwnerDrawStrObject::kOwnCopy);
    cOwnerDrawStrObject borrowed(text, 0);
    text = "Orders";
    EXPECT_EQ(own.GetText().Str(), "Invoices");
    EXPECT_EQ(borrowed.GetText().Str(), "Orders");
    const cString other("Customers");
    own.SetText(other);
    EXPECT_EQ(own.GetText().Str(), "Customers");
}
