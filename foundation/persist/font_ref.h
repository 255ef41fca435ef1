#pragma once
// cFontRef: a text's font as a reference into a font registry: the
// registry's identifier of the font (kDefaultFontKey for the registry's
// default font), the registry, and the text colour. Stored form: version 2,
// the key (32-bit), the colour (32-bit), then a reference record to the
// registry, which its owner writes in full before any reference to it; a
// version 1 form has no colour. Reading changes no use count: the counts are
// the registry's own record.
//
// cFontEntry: a registry's own record of one font: its identifier and the
// number of references that use it.
//
// A reference must go before its registry does.

#include "foundation/persist/persistent.h"

#include "platform/ostrel/keyed_object.h"
#include "platform/ostrel/visual/color.h"
#include "platform/ostrel/visual/font.h"

#include <memory>

class cFontRegistry;
class cRegisteredFont;

inline constexpr DWORD kDefaultFontKey = 0x80000000;

class cFontRef : public cKeyedObject, public cPersistent {
    OSTREL_DECLARE_CLASS()
public:
    // The registry's default font, in the default colour (window text).
    explicit cFontRef(cFontRegistry* registry);
    // The same, then SetFont(font).
    cFontRef(cFontRegistry* registry, const cFont& font);
    // The same registry, key and colour; the font's use count grows by one.
    cFontRef(const cFontRef& other);
    cFontRef& operator=(const cFontRef& other) { return Assign(other); }
    explicit cFontRef(cStreamInit);
    // Lets go of the font (Release) and of the registry.
    ~cFontRef() override;

    cFontRegistry* GetRegistry() const { return mRegistry; }
    DWORD GetColor() const { return mColor; }
    void SetColor(DWORD color) { mColor = color; }

    // Makes the reference refer to `font` in its registry: the default key
    // for a font equal to the registry's default (the colour is kept), else
    // the entry of an equal font, made when there is none (the colour becomes
    // the entry's, the default colour).
    cFontRef& SetFont(const cFont& font);
    // Takes the source's colour, registry and key, letting go of the font it
    // had and counting one more use of the new one.
    cFontRef& Assign(const cFontRef& source);
    // Moves the reference to `registry`, keeping its font (found or added
    // there) and its colour; a reference to the default font now means the
    // other registry's default.
    void SetRegistry(cFontRegistry* registry);

    // The shared font: the registry's default for the default key, else the
    // registry's font for the key; null when there is none. Not the caller's.
    const cRegisteredFont* GetFont() const;
    const cRegisteredFont* LookupFont() const { return GetFont(); }
    // A new font with the face, size and style of GetFont (Arial 12 regular
    // when there is none); the caller's.
    std::unique_ptr<cFont> CreateFont() const;

    WORD GetClassID() const override;
    void Write(cObjectStream& stream) const override;
    void Read(cObjectStream& stream) override;

protected:
    // A reference that counts nothing: for the registry's own entries.
    cFontRef(cFontRegistry* registry, DWORD key);

    // Lets go of the font: one use fewer for its entry, which goes with its
    // font after the last; the key becomes kDefaultFontKey.
    void Release();

    cFontRegistry* mRegistry = nullptr;
    DWORD mColor = kColorWindowText;
};

class cFontEntry : public cFontRef {
    OSTREL_DECLARE_CLASS()
public:
    cFontEntry(cFontRegistry* registry, DWORD identifier, WORD useCount)
        : cFontRef(registry, identifier), mUseCount(useCount) {}
    cFontEntry(const cFontEntry&) = delete;
    cFontEntry& operator=(const cFontEntry&) = delete;
    // An entry that goes releases nothing.
    ~cFontEntry() override;

    DWORD GetIdentifier() const { return GetKey(); }
    WORD mUseCount;
};

// The default font of a new registry: Arial 12 regular.
inline constexpr const char* kDefaultFontFace = "Arial";
inline constexpr WORD kDefaultFontSize = 12;
const cFont& DefaultRegistryFont();
