// Accelerator tables: read from a module's RT_ACCELERATOR resource into a
// table of handles, and the translation of a key message through one.
//
// The compiled form of a table is a run of 8-byte entries, little-endian:
// flags (2; bit 0x80 marks the last entry), key (2), command (2), padding (2).
#include "platform/win/windows.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr std::size_t kEntrySize = 8;
constexpr WORD kEndMark = 0x80;
constexpr BYTE kKnownFlags = FVIRTKEY | FNOINVERT | FSHIFT | FCONTROL | FALT;

struct AcceleratorTables {
    std::map<std::uintptr_t, std::vector<ACCEL>> tables;
    std::uintptr_t next = 0x4100;
};

AcceleratorTables& tables() {
    static auto* instance = new AcceleratorTables;
    return *instance;
}

const std::vector<ACCEL>* Find(HACCEL table) {
    auto found = tables().tables.find(reinterpret_cast<std::uintptr_t>(table));
    return found == tables().tables.end() ? nullptr : &found->second;
}

WORD ReadWord(const BYTE* p) {
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

// The entries of a compiled table, or false when the bytes are not a whole
// table: a size that is no whole number of entries, no end mark, or entries
// after it.
bool Parse(const BYTE* bytes, DWORD size, std::vector<ACCEL>& out) {
    if (!bytes || size == 0 || size % kEntrySize != 0)
        return false;
    for (DWORD at = 0; at < size; at += kEntrySize) {
        const WORD flags = ReadWord(bytes + at);
        out.push_back(ACCEL{static_cast<BYTE>(flags & kKnownFlags), ReadWord(bytes + at + 2),
                            ReadWord(bytes + at + 4)});
        if (flags & kEndMark)
            return at + kEntrySize == size;
    }
    return false;
}

BYTE HeldModifiers() {
    BYTE held = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        held |= FSHIFT;
    if (GetKeyState(VK_CONTROL) < 0)
        held |= FCONTROL;
    if (GetKeyState(VK_MENU) < 0)
        held |= FALT;
    return held;
}

} // namespace

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name) {
    HRSRC resource = FindResource(instance, name, RT_ACCELERATOR);
    if (!resource)
        return nullptr;
    HGLOBAL loaded = LoadResource(instance, resource);
    const auto* bytes = static_cast<const BYTE*>(LockResource(loaded));
    std::vector<ACCEL> entries;
    if (!Parse(bytes, SizeofResource(instance, resource), entries))
        return nullptr;
    const std::uintptr_t handle = tables().next++;
    tables().tables[handle] = std::move(entries);
    return reinterpret_cast<HACCEL>(handle);
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    return tables().tables.erase(reinterpret_cast<std::uintptr_t>(table)) ? TRUE : FALSE;
}

int CopyAcceleratorTable(HACCEL table, ACCEL* entries, int count) {
    const std::vector<ACCEL>* found = Find(table);
    if (!found)
        return 0;
    if (!entries)
        return static_cast<int>(found->size());
    int copied = 0;
    for (const ACCEL& entry : *found) {
        if (copied >= count)
            break;
        entries[copied++] = entry;
    }
    return copied;
}

int TranslateAccelerator(HWND window, HACCEL table, const MSG* msg) {
    const std::vector<ACCEL>* entries = Find(table);
    if (!entries || !msg || !window || !IsWindow(window))
        return 0;
    const bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    const bool character = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    if (!keyDown && !character)
        return 0;
    const BYTE held = HeldModifiers();
    for (const ACCEL& entry : *entries) {
        if (entry.key != static_cast<WORD>(msg->wParam))
            continue;
        if (keyDown) {
            if (!(entry.fVirt & FVIRTKEY) || (entry.fVirt & (FSHIFT | FCONTROL | FALT)) != held)
                continue;
        } else {
            // A character entry names the character itself; Alt is the one
            // modifier it can ask for (WM_SYSCHAR comes with Alt held).
            const BYTE wantAlt = entry.fVirt & FALT;
            if ((entry.fVirt & FVIRTKEY) || (wantAlt != 0) != (msg->message == WM_SYSCHAR))
                continue;
        }
        // A command its menu shows greyed is not sent: the key does what
        // choosing the item would, which is nothing. The menu is brought up
        // to date first, as it is before it opens.
        if (HMENU menu = GetMenu(window)) {
            SendMessage(window, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
            const UINT state = GetMenuState(GetMenu(window), entry.cmd, MF_BYCOMMAND);
            if (state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)))
                return 1;
        }
        SendMessage(window, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
        return 1;
    }
    return 0;
}
