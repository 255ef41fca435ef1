/*
 * Reads strings, message group texts, custom data, bitmaps, accelerator tables and dialog
 * templates from one module instance, which is either loaded and freed here or supplied by the
 * caller. The binary loaders get their bytes through a short-lived cResourceData and copy or parse
 * them before returning. Message group texts pass through ScanGroup, which hands each item to a
 * callback that decides whether to stop. Failures surface as cResourceException, whose cause
 * separates a missing resource from a damaged one.
 */
#include "platform/ostrel/resource_module.h"

#include "platform/ostrel/resource_data.h"
#include "platform/ostrel/resource_exception.h"

#include "platform/win/codepage.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"

#include <string_view>
#include <vector>

OSTREL_DEFINE_CLASS(cResourceModule, cObject)

namespace {

constexpr const char* kMessageGroupType = "MSGGROUP";

// Built byte by byte, low byte first, so `p` needs no alignment: 34 12 gives 0x1234.
WORD ReadWord(const BYTE* p) {
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

DWORD ReadDword(const BYTE* p) {
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would not
    // fit when shifted by 24.
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
           (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24);
}

// Being noreturn, it can end a function that has a result, as in LoadAccelerators and
// LoadDialogTemplate.
[[noreturn]] void Damaged(const cResourceModule& module, const std::string& what) {
    throw cResourceException(cResourceException::Cause::Damaged,
                             what + " in " + module.GetName().Str() + " is damaged");
}

} // namespace

cResourceModule::cResourceModule(const cString& libraryName) : mName(libraryName) {
    mInstance = ::LoadLibrary(libraryName.Buffer());
    if (!mInstance) {
        std::string reason = "the resource library " + libraryName.Str() + " cannot be loaded";
        const std::string why = win::LastErrorText();
        if (!why.empty())
            reason += ": " + why;
        throw cResourceException(cResourceException::Cause::LibraryMissing, reason);
    }
    // Marks the instance as this object's to free. The constructor that is handed an instance does
    // not set this, so the caller's module is left loaded.
    mOwnsInstance = true;
}

cResourceModule::cResourceModule(HINSTANCE instance, const cString& name)
    : mInstance(instance), mName(name) {
    if (!mInstance)
        throw cResourceException(cResourceException::Cause::LibraryMissing,
                                 "no module instance for " + name.Str());
}

cResourceModule::~cResourceModule() {
    if (mOwnsInstance && mInstance)
        ::FreeLibrary(mInstance);
}

void cResourceModule::LoadString(UINT id, cString& target) const {
    // A string table entry holds at most 65,535 characters, one byte each in
    // code page 1252, so this buffer never cuts a string short.
    std::vector<char> buffer(0x10000 + 1);
    const int length =
        id > 0xFFFF ? 0
                    : ::LoadString(mInstance, id, buffer.data(), static_cast<int>(buffer.size()));
    // A length of 0 counts as not found, so an empty string is reported as missing; the target is
    // then left as it was.
    if (length <= 0)
        throw cResourceException(cResourceException::Cause::NotFound,
                                 "string " + std::to_string(id) + " is not in " + mName.Str());
    target.Assign(std::string_view(buffer.data(), static_cast<std::size_t>(length)));
}

cString cResourceModule::LoadString(UINT id) const {
    cString text;
    LoadString(id, text);
    return text;
}

// Answers true as soon as `take` does, and false when the items run out.
bool cResourceModule::ScanGroup(long group,
                                const std::function<bool(WORD, std::u16string&)>& take) const {
    // Both callers have limited the group to 0 to 0xFFFF, so the cast keeps its value.
    cResourceData data(*this, kMessageGroupType, static_cast<UINT>(group));
    const BYTE* p = data.Data();
    const std::size_t size = data.Size();
    std::size_t at = 0;
    // Items: WORD index, UTF-16 text, a zero unit; read until the bytes end.
    // The items before a damaged one are read, so a text found there is
    // answered as it stands.
    while (at < size) {
        if (size - at < 2)
            Damaged(*this, "message group " + std::to_string(group));
        // The bytes 05 00 48 00 69 00 00 00 make item 5 with the text "Hi" and leave `at` at 8.
        const WORD itemIndex = ReadWord(p + at);
        at += 2;
        std::u16string text;
        bool ended = false;
        // `at` never passes `size`, so the subtraction cannot wrap. A single leftover byte ends
        // this loop without a zero unit and the group is reported as damaged.
        while (size - at >= 2) {
            const char16_t unit = static_cast<char16_t>(ReadWord(p + at));
            at += 2;
            if (unit == 0) {
                ended = true;
                break;
            }
            text.push_back(unit);
        }
        if (!ended)
            Damaged(*this, "message group " + std::to_string(group));
        if (take(itemIndex, text))
            return true;
    }
    return false;
}

std::vector<cResourceModule::GroupEntry> cResourceModule::LoadGroupEntries(long group) const {
    if (group < 0 || group > 0xFFFF)
        throw cResourceException(cResourceException::Cause::NotFound,
                                 "message group " + std::to_string(group) + " is not in " +
                                     mName.Str());
    std::vector<GroupEntry> entries;
    ScanGroup(group, [&entries](WORD index, std::u16string& text) {
        entries.push_back(GroupEntry{index, cString(win::Utf16ToCp1252(text))});
        // Answering false keeps the scan going to the last item, so damage anywhere in the group
        // makes the whole call throw.
        return false;
    });
    return entries;
}

void cResourceModule::LoadGroupString(long group, long index, cString& target) const {
    const std::string name =
        "text " + std::to_string(index) + " of message group " + std::to_string(group);
    // Checked before the narrowing below: as a WORD, index 65537 would become 1 and match another
    // text.
    if (group < 0 || group > 0xFFFF || index < 0 || index > 0xFFFF)
        throw cResourceException(cResourceException::Cause::NotFound,
                                 name + " is not in " + mName.Str());
    // The first item with the wanted index wins, and items after it are not looked at, so damage
    // further on does not matter here.
    if (ScanGroup(group, [&](WORD itemIndex, std::u16string& text) {
            if (itemIndex != static_cast<WORD>(index))
                return false;
            target.Assign(win::Utf16ToCp1252(text));
            return true;
        }))
        return;
    throw cResourceException(cResourceException::Cause::NotFound,
                             name + " is not in " + mName.Str());
}

cString cResourceModule::LoadGroupString(long group, long index) const {
    cString text;
    LoadGroupString(group, index, text);
    return text;
}

std::string cResourceModule::LoadCustom(LPCSTR type, UINT id) const {
    cResourceData data(*this, type, id);
    // The copy lets the result outlive the module.
    return std::string(data.Bytes());
}

bool cResourceModule::HasCustom(LPCSTR type, UINT id) const {
    // Answers false for a missing resource or an oversized id, where LoadCustom would throw.
    return id <= 0xFFFF && FindResource(mInstance, MAKEINTRESOURCE(id), type) != nullptr;
}

cDibData cResourceModule::LoadBitmap(UINT id) const {
    cResourceData data(*this, RT_BITMAP, id);
    const BYTE* p = data.Data();
    const DWORD size = data.Size();
    const std::string what = "bitmap " + std::to_string(id);
    if (size < 4)
        Damaged(*this, what);
    // The header starts with its own size, which tells the two layouts apart and decides the
    // offsets and widths of the fields below.
    const DWORD headerSize = ReadDword(p);
    cDibData dib;
    if (headerSize == 12) {
        // The old core header: 16-bit width and height.
        if (size < 12)
            Damaged(*this, what);
        dib.width = ReadWord(p + 4);
        dib.height = ReadWord(p + 6);
        dib.bitCount = ReadWord(p + 10);
    } else if (headerSize >= 40 && headerSize <= size) {
        // The cast to LONG keeps the sign: height bytes 9C FF FF FF mean −100.
        dib.width = static_cast<LONG>(ReadDword(p + 4));
        dib.height = static_cast<LONG>(ReadDword(p + 8));
        dib.bitCount = ReadWord(p + 14);
    } else {
        Damaged(*this, what);
    }
    // A negative height is let through because it marks a bitmap stored top row first; only zero
    // is refused.
    if (dib.width <= 0 || dib.height == 0 || dib.bitCount == 0)
        Damaged(*this, what);
    // The whole resource is copied, header included, so the result does not depend on the module.
    dib.bytes.assign(data.Bytes());
    return dib;
}

HACCEL cResourceModule::LoadAccelerators(UINT id) const {
    // The table is the window layer's; its bytes are checked there.
    const cResourceData data(*this, RT_ACCELERATOR, id); // NotFound when it is not there
    // The resource is known to exist by now, so a null table means damage rather than NotFound.
    if (HACCEL table = ::LoadAccelerators(mInstance, MAKEINTRESOURCE(id)))
        return table;
    Damaged(*this, "accelerator table " + std::to_string(id));
}

win::DialogTemplate cResourceModule::LoadDialogTemplate(UINT id) const {
    cResourceData data(*this, RT_DIALOG, id);
    try {
        return win::ParseDialogTemplate(data.Data(), data.Size());
    } catch (const win::DialogTemplateError& e) {
        // The parser's own error is turned into the Damaged cause, with its text kept in brackets.
        Damaged(*this, "dialog template " + std::to_string(id) + " (" + e.what() + ")");
    }
}
