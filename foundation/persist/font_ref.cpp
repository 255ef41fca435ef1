/*
 * Lets many texts share the fonts of a registry by counting the references to each one. A
 * reference holds a key, not a font: setting, copying or assigning it raises the count of the
 * entry under that key, and Release lowers it or removes the entry with the last use. The default
 * key stands for the registry's default font and is not counted.
 */
#include "foundation/persist/font_ref.h"

#include "foundation/persist/font_registry.h"
#include "foundation/persist/object_stream.h"

OSTREL_DEFINE_CLASS(cFontRef, cKeyedObject)
OSTREL_DEFINE_CLASS(cFontEntry, cFontRef)

const cFont& DefaultRegistryFont() {
    static const cFont font(cString(kDefaultFontFace), kDefaultFontSize, 0);
    return font;
}

cFontRef::cFontRef(cFontRegistry* registry) : cKeyedObject(kDefaultFontKey), mRegistry(registry) {}

cFontRef::cFontRef(cFontRegistry* registry, const cFont& font) : cFontRef(registry) {
    SetFont(font);
}

cFontRef::cFontRef(cFontRegistry* registry, DWORD key) : cKeyedObject(key), mRegistry(registry) {}

cFontRef::cFontRef(const cFontRef& other)
    : cKeyedObject(other.mKey), cPersistent(), mRegistry(other.mRegistry), mColor(other.mColor) {
    if (mKey != kDefaultFontKey && mRegistry)
        if (cFontEntry* entry = mRegistry->EntryOf(mKey))
            ++entry->mUseCount;
}

cFontRef::cFontRef(cStreamInit) : cKeyedObject(kDefaultFontKey) {}

cFontRef::~cFontRef() {
    Release();
    mRegistry = nullptr;
}

WORD cFontRef::GetClassID() const {
    return kClassIdFontRef;
}

void cFontRef::Release() {
    if (mKey != kDefaultFontKey && mRegistry) {
        if (cFontEntry* entry = mRegistry->EntryOf(mKey)) {
            // A count already at 0 (a copied registry's entry) goes as well.
            if (entry->mUseCount <= 1)
                mRegistry->RemoveEntry(*entry);
            else
                --entry->mUseCount;
        }
    }
    // With the key reset, a second Release, such as the destructor's, changes no count.
    mKey = kDefaultFontKey;
}

cFontRef& cFontRef::Assign(const cFontRef& source) {
    mColor = source.mColor;
    // Releasing first would be wrong here: with a count of 1 the entry would be removed, and the
    // same key would then find no font.
    if (mKey == source.mKey && mRegistry == source.mRegistry)
        return *this;
    // Taken first: the source may be an entry of the registry the release changes.
    cFontRegistry* registry = source.mRegistry;
    const DWORD key = source.mKey;
    Release();
    mRegistry = registry;
    mKey = key;
    if (mKey != kDefaultFontKey && mRegistry)
        if (cFontEntry* entry = mRegistry->EntryOf(mKey))
            ++entry->mUseCount;
    return *this;
}

cFontRef& cFontRef::SetFont(const cFont& font) {
    if (!mRegistry)
        return *this;
    const cRegisteredFont* defaultFont = mRegistry->GetDefaultFont();
    if (defaultFont && defaultFont->CompareFont(font) == 0) {
        Release();
        return *this;
    }
    if (cFontEntry* entry = mRegistry->FindEntry(font))
        return Assign(*entry);
    // The new entry starts with count 0, and Assign raises it to 1 for this reference.
    return Assign(mRegistry->AddEntry(font));
}

void cFontRef::SetRegistry(cFontRegistry* registry) {
    if (registry == mRegistry)
        return;
    const cRegisteredFont* font = GetFont();
    if (mKey == kDefaultFontKey || !font || !registry) {
        Release();
        mRegistry = registry;
        return;
    }
    // The colour is the reference's own: a move keeps it.
    const DWORD color = mColor;
    // Made while the old registry still holds the font, which Assign may remove. The new entry
    // goes to 1 for this temporary and to 2 in Assign, then back to 1 when the temporary ends.
    const cFontRef moved(registry, *font);
    Assign(moved);
    mColor = color;
}

const cRegisteredFont* cFontRef::GetFont() const {
    if (!mRegistry)
        return nullptr;
    return mKey == kDefaultFontKey ? mRegistry->GetDefaultFont() : mRegistry->FontOf(mKey);
}

std::unique_ptr<cFont> cFontRef::CreateFont() const {
    const cFont* font = GetFont();
    if (!font)
        font = &DefaultRegistryFont();
    return std::make_unique<cFont>(font->GetFace(), font->GetSize(), font->GetStyle());
}

void cFontRef::Write(cObjectStream& stream) const {
    stream.WriteByte(2);
    stream.WriteDword(mKey);
    stream.WriteDword(mColor);
    stream.WriteObject(mRegistry, false);
}

void cFontRef::Read(cObjectStream& stream) {
    const BYTE version = stream.ReadByte();
    mKey = stream.ReadDword();
    mColor = version > 1 ? stream.ReadDword() : kColorWindowText;
    stream.ReadReference(mRegistry);
}

// Runs before the base destructor, whose Release then sees the default key and does not look up or
// remove the entry being destroyed.
cFontEntry::~cFontEntry() {
    mKey = kDefaultFontKey;
}
