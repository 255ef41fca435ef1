/*
 * Keeps each font of a registry as a pair of a counted entry, which carries the identifier, and
 * the font itself; the default font stands apart and has no entry. References look for an equal
 * font when they are set and go by identifier afterwards. Identifiers come from a counter that
 * only rises as fonts are added, so a removed font's number is not given out again. The counter
 * and the use counts are stored with the fonts, and reading refuses entries that contradict them.
 */
#include "foundation/persist/font_registry.h"

#include "foundation/persist/object_stream.h"

#include "platform/ostrel/stream_exception.h"

#include <string>

OSTREL_DEFINE_CLASS(cFontRegistry, cDictionary)

// ---- the registry ---------------------------------------------------------------

cFontRegistry::cFontRegistry() : cDictionary(1, true, true) {
    SetDefaultFont(DefaultRegistryFont());
}

cFontRegistry::cFontRegistry(const cFontRegistry& source)
    : cDictionary(17, true, true), cPersistent(), mNextIdentifier(source.mNextIdentifier) {
    SetDefaultFont(DefaultRegistryFont());
    for (std::size_t i = 0; i < source.Count(); ++i) {
        const Pair& pair = source.PairAt(i);
        const auto* font = static_cast<const cRegisteredFont*>(pair.value);
        const auto* entry = static_cast<const cFontEntry*>(pair.key);
        // The identifiers stay the same, but the counts start at 0: the existing references still
        // point to the source registry, and none uses the copy yet.
        AddPair(std::make_unique<cFontEntry>(this, entry->GetIdentifier(), 0),
                std::make_unique<cRegisteredFont>(*font));
    }
}

// Leaves the default font null until Read supplies it as its last step.
cFontRegistry::cFontRegistry(cStreamInit) : cDictionary(17, true, true) {}

cFontRegistry::~cFontRegistry() = default;

// The previous default font is destroyed, so pointers to it obtained earlier must not be used
// afterwards.
void cFontRegistry::SetDefaultFont(const cFont& font) {
    mDefaultFont = std::make_unique<cRegisteredFont>(font);
}

void cFontRegistry::AddPair(std::unique_ptr<cFontEntry> entry,
                            std::unique_ptr<cRegisteredFont> font) {
    // Add takes the pair only when it succeeds; until then the guards own it.
    Add(entry.get(), font.get());
    entry.release();
    font.release();
}

// The dictionary is keyed by identifier, so a search by font has to compare the pairs one by one.
cFontEntry* cFontRegistry::FindEntry(const cFont& font) const {
    for (std::size_t i = 0; i < Count(); ++i) {
        const Pair& pair = PairAt(i);
        if (static_cast<const cRegisteredFont*>(pair.value)->CompareFont(font) == 0)
            return static_cast<cFontEntry*>(pair.key);
    }
    return nullptr;
}

cFontEntry* cFontRegistry::EntryOf(DWORD identifier) const {
    return static_cast<cFontEntry*>(FindKey(cKeyedObject(identifier)));
}

const cRegisteredFont* cFontRegistry::FontOf(DWORD identifier) const {
    return static_cast<const cRegisteredFont*>(Find(cKeyedObject(identifier)));
}

cFontEntry& cFontRegistry::AddEntry(const cFont& font) {
    // The default key 0x80000000 must never name an entry, so 0x7FFFFFFF is the last identifier
    // given out.
    if (mNextIdentifier >= kDefaultFontKey)
        throw cStreamException(cStreamException::Cause::TooLarge,
                               "a font registry has given out every identifier");
    auto entry = std::make_unique<cFontEntry>(this, mNextIdentifier, 0);
    cFontEntry& added = *entry;
    AddPair(std::move(entry), std::make_unique<cRegisteredFont>(font));
    // Raised only after the pair is in, so a failed add uses up no identifier.
    ++mNextIdentifier;
    return added;
}

void cFontRegistry::RemoveEntry(const cFontEntry& entry) {
    Remove(cKeyedObject(entry.GetIdentifier()));
}

void cFontRegistry::Write(cObjectStream& stream) const {
    stream.WriteByte(1);
    stream.WriteDword(mNextIdentifier);
    // Reserves the place of the entry count; PatchLong fills it in once the entries are written.
    const DWORD countAt = stream.BeginCount(0);
    for (std::size_t i = 0; i < Count(); ++i) {
        const Pair& pair = PairAt(i);
        stream.WriteObject(static_cast<const cRegisteredFont*>(pair.value), true);
        const auto* entry = static_cast<const cFontEntry*>(pair.key);
        stream.WriteDword(entry->GetIdentifier());
        stream.WriteWord(entry->mUseCount);
    }
    stream.PatchLong(countAt, static_cast<DWORD>(Count()));
    stream.WriteObject(mDefaultFont.get(), true);
}

void cFontRegistry::Read(cObjectStream& stream) {
    stream.ReadByte(); // the version
    mNextIdentifier = stream.ReadDword();
    const DWORD count = stream.ReadDword();
    // Checked before the loop, so a damaged count is refused at once. Dividing the bytes left,
    // instead of multiplying the count, keeps a huge count from overflowing the test.
    if (count > stream.BytesLeft() / kMinStoredEntryBytes)
        stream.Refuse("a font registry counts " + std::to_string(count) +
                      " entries, more than its data can hold");
    for (DWORD i = 0; i < count; ++i) {
        std::unique_ptr<cRegisteredFont> font;
        stream.ReadObject(font);
        if (!font)
            stream.Refuse("a font registry's entry has no font");
        const DWORD identifier = stream.ReadDword();
        const WORD useCount = stream.ReadWord();
        // A new font must never receive an identifier that is in use.
        if (identifier == kDefaultFontKey || identifier >= mNextIdentifier)
            stream.Refuse("a font registry's entry has the identifier " +
                          std::to_string(identifier) + ", not below its next identifier");
        // Two entries under one identifier would leave references unable to tell their fonts
        // apart.
        if (EntryOf(identifier))
            stream.Refuse("a font registry has the identifier " + std::to_string(identifier) +
                          " twice");
        AddPair(std::make_unique<cFontEntry>(this, identifier, useCount), std::move(font));
    }
    stream.ReadObject(mDefaultFont);
}

void FontRegistryStartup() {
    // The static is initialised once, so further calls register nothing again.
    static const bool registered = [] {
        RegisterClassFactory(kClassIdFontRegistry, &MakeForReading<cFontRegistry>);
        RegisterClassFactory(kClassIdFontRef, &MakeForReading<cFontRef>);
        RegisterClassFactory(kClassIdRegisteredFont, &MakeForReading<cRegisteredFont>);
        return true;
    }();
    (void)registered;
}
