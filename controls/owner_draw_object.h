#pragma once
// cOwnerDrawObject: the base of the entries of owner-drawn lists. An entry
// is enabled (its enabled word 1; 0 draws it in the disabled colour), has
// an item rectangle that measuring sets (empty until then), and keeps the
// flags it was made with.
//
// cOwnerDrawStrObject: an entry with a text. With bit 0 of its flags set it
// keeps a copy of its own of the text; otherwise it keeps the caller's
// string object, which must outlive it.
//
// The lists that draw them come with the program's own list boxes; these
// are the entries those lists are given.

#include "platform/ostrel/object.h"
#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/rect.h"

#include "platform/win/wintypes.h"

#include <memory>

class cOwnerDrawObject : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    explicit cOwnerDrawObject(WORD flags) : mFlags(flags) {}
    ~cOwnerDrawObject() override;

    WORD GetEnabled() const { return mEnabled; }
    void SetEnabled(WORD enabled) { mEnabled = enabled; }
    const cRect& GetItemRect() const { return mItemRect; }
    void SetItemRect(const cRect& rect) { mItemRect = rect; }
    WORD GetFlags() const { return mFlags; }

private:
    WORD mEnabled = 1;
    cRect mItemRect{};
    WORD mFlags;
};

class cOwnerDrawStrObject : public cOwnerDrawObject {
    OSTREL_DECLARE_CLASS()
public:
    // Bit 0 of the flags: keep a copy of the text of one's own.
    static constexpr WORD kOwnCopy = 0x0001;

    cOwnerDrawStrObject(const cString& text, WORD flags);
    ~cOwnerDrawStrObject() override;

    const cString& GetText() const { return *mText; }
    // Points the entry at another string object (the caller's; the copy of
    // its own, if any, stays until the entry goes).
    void SetText(const cString& text) { mText = &text; }

private:
    std::unique_ptr<cString> mOwnCopy;
    const cString* mText;
};
