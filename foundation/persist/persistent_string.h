#pragma once
// cPersistentString: the class library's string with a stored form: version
// 1, the length L (16-bit), then, for L = 0, a 16-bit flag (1: the string has
// no text at all, 0: it has an empty text), else the L characters.
//
// A string made empty has no text until a text is given to it (by Assign,
// Append, AssignText, a constructor with a text, or a read of an empty text).

#include "foundation/persist/persistent.h"

#include "platform/ostrel/string.h"

#include <cstddef>
#include <string_view>

class cResourceModule;

class cPersistentString : public cString, public cPersistent {
public:
    // The longest text the stored form holds.
    static constexpr std::size_t kMaxLength = 0xFFFF;

    cPersistentString() = default;
    explicit cPersistentString(const cString& other) : cString(other), mHasText(true) {}
    explicit cPersistentString(const char* text)
        : cString(text ? text : ""), mHasText(text != nullptr) {}
    // String `id` of the module's string resources.
    cPersistentString(const cResourceModule& module, UINT id);
    // String `index` of message group `group` of the module.
    cPersistentString(const cResourceModule& module, int group, int index);
    explicit cPersistentString(cStreamInit) {}
    ~cPersistentString() override;

    void Assign(const cString& other);
    void Append(const cString& other);
    void AssignText(const char* text);
    // Whether the string has a text (an empty one counts).
    bool HasText() const { return mHasText || !IsEmpty(); }

    WORD GetClassID() const override { return kClassIdPersistentString; }
    void Read(cObjectStream& stream) override;
    // A text longer than kMaxLength is refused (cStreamException TooLarge)
    // before anything is written, rather than cut.
    void Write(cObjectStream& stream) const override;

private:
    bool mHasText = false;
};
