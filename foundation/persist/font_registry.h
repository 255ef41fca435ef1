#pragma once
// cFontRegistry: the fonts of one document structure (a layout, a table
// view, a report's columns), each kept once as a cRegisteredFont under a
// 32-bit identifier with the number of references that use it, in a
// dictionary whose pairs are (cFontEntry, cRegisteredFont), walked in the
// order they were added. Identifiers are never reused. Every registry has a
// default font, Arial 12 regular when it is new; references to it hold no
// identifier.
//
// Stored form: version 1, the next identifier (32-bit), the number of
// entries (32-bit, written as 0 and filled in after them), for each entry its
// font's full record, its identifier (32-bit) and its use count (16-bit),
// then the default font's full record (the null record when there is none).

#include "foundation/persist/font_ref.h"
#include "foundation/persist/persistent.h"
#include "foundation/persist/registered_font.h"

#include "platform/ostrel/dictionary.h"

#include <memory>

class cFontRegistry : public cDictionary, public cPersistent {
    OSTREL_DECLARE_CLASS()
public:
    // The least bytes an entry takes in the stored form.
    static constexpr DWORD kMinStoredEntryBytes = 22;

    // Empty, next identifier 0, default font Arial 12 regular.
    cFontRegistry();
    // A copy: a new default font Arial 12 regular (the source's is not
    // copied), the source's next identifier, and a copy of every entry's font
    // under the same identifier in the same order, each used by none.
    cFontRegistry(const cFontRegistry& source);
    cFontRegistry& operator=(const cFontRegistry&) = delete;
    // Empty and without a default font, for Read.
    explicit cFontRegistry(cStreamInit);
    ~cFontRegistry() override;

    // Destroys the default font and keeps a copy of `font` instead.
    void SetDefaultFont(const cFont& font);
    const cRegisteredFont* GetDefaultFont() const { return mDefaultFont.get(); }
    DWORD GetNextIdentifier() const { return mNextIdentifier; }

    // The first entry, in the dictionary's order, whose font compares equal
    // to `font`, or null.
    cFontEntry* FindEntry(const cFont& font) const;
    // The entry and the font of an identifier, or null.
    cFontEntry* EntryOf(DWORD identifier) const;
    const cRegisteredFont* FontOf(DWORD identifier) const;
    // A new entry, used by none, for a copy of `font` under the next
    // identifier. A registry whose identifiers have run out throws
    // cStreamException (TooLarge).
    cFontEntry& AddEntry(const cFont& font);
    // Removes the entry and destroys it with its font.
    void RemoveEntry(const cFontEntry& entry);

    WORD GetClassID() const override { return kClassIdFontRegistry; }
    void Write(cObjectStream& stream) const override;
    // Refuses (cStreamException Damaged) a count beyond the bytes left, an
    // entry without a font, an identifier that is the default key, not below
    // the next identifier or met twice.
    void Read(cObjectStream& stream) override;

private:
    // Files a pair; the registry owns both from then on, also when filing fails.
    void AddPair(std::unique_ptr<cFontEntry> entry, std::unique_ptr<cRegisteredFont> font);

    DWORD mNextIdentifier = 0;
    std::unique_ptr<cRegisteredFont> mDefaultFont;
};

// Registers the registry, the reference and the registered font; a second
// call registers nothing again.
void FontRegistryStartup();
