/*
 * Reads a flat list of menu entries from a binary definition and nests them into menus by
 * comparing their levels. Switching states only marks the entries; the visible bar follows when
 * Rebuild empties it and appends the nodes that Layout works out from the marks. The entry list
 * holds the texts, shortcuts and states, while the enabled and checked marks live in the menu
 * itself. Items are appended greyed and stay so until UpdateItems or ApplyGroup enables them,
 * which is why the search for a shortcut first updates the items.
 */
#include "shell/menus/menu_table.h"

#include "controls/key_text.h"

#include "platform/ostrel/resource_data.h"
#include "platform/ostrel/resource_exception.h"
#include "platform/ostrel/resource_module.h"
#include "platform/ostrel/visual/event_handler.h"

#include "platform/win/windows.h"

#include <string>

namespace {

constexpr std::size_t kRecordHeader = 11; // five words and the text length

// Low byte first: the bytes 2C 01 give 0x2C + 0x100 = 300. The casts to unsigned char keep a byte
// of 0x80 or more from being sign-extended over the high byte. The caller must have checked that
// two bytes are left.
WORD ReadWord(std::string_view bytes, std::size_t at) {
    return static_cast<WORD>(static_cast<unsigned char>(bytes[at]) |
                             (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// The callers pass the start of the record that failed, so the byte named in the message is the
// record's, not that of the faulty field.
[[noreturn]] void ThrowDamaged(WORD resourceId, std::size_t offset, const char* what) {
    throw cResourceException(
        cResourceException::Cause::Damaged,
        "The menu definition (" +
            cResourceData::Describe(MAKEINTRESOURCE(cMenuTable::kDefinitionType), resourceId) +
            ") is damaged: " + what + " at byte " + std::to_string(offset) + ".");
}

} // namespace

cMenuTable::cMenuTable(cObject* owner, const cResourceModule* resourceModule,
                       const cString& fileName, WORD resourceId)
    : cMenu(false), mOwner(owner), mResourceModule(resourceModule), mFileName(fileName),
      mResourceId(resourceId) {}

cMenuTable::~cMenuTable() = default;

int cMenuTable::Load() {
    // Thrown with the same cause as a missing resource, so a caller can handle both alike.
    if (!mResourceModule)
        throw cResourceException(cResourceException::Cause::NotFound,
                                 "The menu definition has no resource module to come from.");
    const cResourceData data(*mResourceModule, MAKEINTRESOURCE(kDefinitionType), mResourceId);
    LoadDefinition(data.Bytes());
    return 0;
}

// Clearing the list makes pointers from FindEntry invalid. The bar still shows the old items until
// Rebuild.
void cMenuTable::LoadDefinition(std::string_view bytes) {
    mEntries.clear();
    std::size_t at = 0;
    while (at < bytes.size()) {
        // The level is checked apart from the rest of the header because the closing 0 level is
        // only two bytes long; asking for all 11 bytes here would reject a properly ended
        // definition.
        if (bytes.size() - at < 2)
            ThrowDamaged(mResourceId, at, "the data ends inside an entry's level");
        cMenuEntry entry;
        entry.level = static_cast<SHORT>(ReadWord(bytes, at));
        if (entry.level == 0)
            return;
        // A negative level would end every menu it stands in and hide what
        // follows; it is no definition the table can show.
        if (entry.level < 0)
            ThrowDamaged(mResourceId, at, "an entry has a negative level");
        if (bytes.size() - at < kRecordHeader)
            ThrowDamaged(mResourceId, at, "the data ends inside an entry");
        entry.group = ReadWord(bytes, at + 2);
        entry.command = ReadWord(bytes, at + 4);
        entry.modifiers = ReadWord(bytes, at + 6);
        entry.key = ReadWord(bytes, at + 8);
        const std::size_t length = static_cast<unsigned char>(bytes[at + 10]);
        // The header check above keeps this subtraction from going below zero, where an unsigned
        // size would wrap to a huge value and let the text through.
        if (bytes.size() - at - kRecordHeader < length)
            ThrowDamaged(mResourceId, at, "an entry's text runs past the end of the data");
        // The text is taken whole, whatever its length up to 255.
        entry.text.Assign(bytes.substr(at + kRecordHeader, length));
        entry.state = 1;
        mEntries.push_back(std::move(entry));
        at += kRecordHeader + length;
    }
}

// Looks at levels only, not at states: a parent whose children are all switched off is still no
// leaf and becomes an empty drop-down menu.
bool cMenuTable::IsLeaf(std::size_t index) const {
    return index + 1 >= mEntries.size() || mEntries[index + 1].level <= mEntries[index].level;
}

// Lays out one menu from the entries deeper than `parentLevel` and returns the index of the first
// entry that is not, where the caller goes on. Levels 1, 2, 2, 1 with parent level 0 give a
// drop-down menu with two items, whose inner call returns 3, and then a plain item.
std::size_t cMenuTable::BuildMenu(std::size_t start, SHORT parentLevel,
                                  std::vector<cMenuNode>& menu) const {
    std::size_t index = start;
    bool separatorPending = false;
    while (index < mEntries.size() && mEntries[index].level > parentLevel) {
        const cMenuEntry& e = mEntries[index];
        if (e.command == cMenuEntry::kHidden) {
            ++index;
        } else if (e.state == 0) {
            ++index;
            // The entries below must be skipped with their parent: they are deeper than
            // `parentLevel` too, so the loop would otherwise put them into this menu.
            while (index < mEntries.size() && mEntries[index].level > e.level)
                ++index;
        } else if (!IsLeaf(index)) {
            cMenuNode dropDown;
            dropDown.kind = cMenuNode::Kind::DropDown;
            dropDown.text = ItemText(e);
            index = BuildMenu(index + 1, e.level, dropDown.items);
            menu.push_back(std::move(dropDown));
        } else if (e.command == cMenuEntry::kSeparator) {
            // Only noted here and written with the next plain item. The flag belongs to this call,
            // so a separator never moves into another menu; one at the head of a menu is still
            // written.
            separatorPending = true;
            ++index;
        } else {
            if (separatorPending) {
                menu.push_back(cMenuNode{cMenuNode::Kind::Separator, {}, 0, {}});
                separatorPending = false;
            }
            menu.push_back(cMenuNode{cMenuNode::Kind::Item, ItemText(e), e.command, {}});
            ++index;
        }
    }
    return index;
}

std::vector<cMenuNode> cMenuTable::Layout() const {
    std::vector<cMenuNode> bar;
    // Loaded entries have level 1 or more, so parent level 0 takes in the whole table.
    BuildMenu(0, 0, bar);
    return bar;
}

// Counts down because deleting an item moves the later ones up one place; counting up would skip
// every second item.
void cMenuTable::ClearMenu() {
    // Every item of the bar was made by the table, and so was every
    // drop-down menu under it: all of them go (last to first), and a
    // drop-down menu is destroyed with its item.
    for (int position = GetMenuItemCount(GetHandle()) - 1; position >= 0; --position)
        DeleteMenu(GetHandle(), static_cast<UINT>(position), MF_BYPOSITION);
}

void cMenuTable::AppendNodes(HMENU menu, const std::vector<cMenuNode>& nodes) {
    for (const cMenuNode& node : nodes) {
        switch (node.kind) {
        case cMenuNode::Kind::Separator:
            AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
            break;
        case cMenuNode::Kind::Item:
            AppendMenu(menu, MF_STRING | MF_GRAYED, node.command, node.text.Buffer());
            break;
        case cMenuNode::Kind::DropDown: {
            HMENU dropDown = CreatePopupMenu();
            AppendNodes(dropDown, node.items);
            // Once appended, the popup belongs to its parent menu, so its handle is neither kept
            // nor destroyed here.
            AppendMenu(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(dropDown),
                       node.text.Buffer());
            break;
        }
        }
    }
}

void cMenuTable::Rebuild() {
    ClearMenu();
    AppendNodes(GetHandle(), Layout());
}

void cMenuTable::ResetItems(HMENU menu) {
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        // A drop-down's own item is not greyed, so the menu can still be opened when all its items
        // are grey.
        if (HMENU dropDown = GetSubMenu(menu, position)) {
            ResetItems(dropDown);
            continue;
        }
        const UINT at = static_cast<UINT>(position);
        if (GetMenuState(menu, at, MF_BYPOSITION) & MF_SEPARATOR)
            continue;
        EnableMenuItem(menu, at, MF_BYPOSITION | MF_GRAYED);
        CheckMenuItem(menu, at, MF_BYPOSITION | MF_UNCHECKED);
    }
}

void cMenuTable::UpdateItems(cEventHandler* target) {
    // Without the reset, a command the new target does not answer for would stay enabled or
    // checked from the previous target.
    ResetItems(GetHandle());
    if (target)
        target->UpdateMenus(this, 1);
}

// The three state setters leave the bar as it is until Rebuild, but FindCommandByKey sees the new
// states at once. Use 0 or 1: another value keeps the entry in the menu, yet its shortcut is no
// longer matched.
void cMenuTable::SetAllStates(WORD state) {
    for (cMenuEntry& e : mEntries)
        e.state = state;
}

// Separators and hidden entries of the group change too, unlike in ApplyGroup.
void cMenuTable::SetStateByGroup(WORD group, WORD state) {
    for (cMenuEntry& e : mEntries)
        if (e.group == group)
            e.state = state;
}

void cMenuTable::SetStateByCommand(WORD command, WORD state) {
    for (cMenuEntry& e : mEntries)
        if (e.command == command)
            e.state = state;
}

void cMenuTable::ApplyGroup(WORD group, WORD enable) {
    for (const cMenuEntry& e : mEntries) {
        // Commands 0 and 0xFFFF are marks shared by many entries and name no item to enable.
        if (e.group != group || e.command == cMenuEntry::kSeparator ||
            e.command == cMenuEntry::kHidden)
            continue;
        SetEnabled(e.command, enable ? 1 : 0);
    }
}

cMenuEntry* cMenuTable::FindEntry(WORD command) {
    for (cMenuEntry& e : mEntries)
        if (e.command == command)
            return &e;
    return nullptr;
}

const cMenuEntry* cMenuTable::FindEntry(WORD command) const {
    // The non-const search changes nothing, and its result becomes const again on return, so one
    // loop serves both.
    return const_cast<cMenuTable*>(this)->FindEntry(command);
}

void cMenuTable::SetItemText(WORD command, int offset) {
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        if (mEntries[i].command != command)
            continue;
        // Signed arithmetic lets a negative offset be caught: entry 2 with offset -3 gives -1 and
        // is refused instead of wrapping to a huge index.
        const long long target = static_cast<long long>(i) + offset;
        if (target < 0 || target >= static_cast<long long>(mEntries.size()))
            return;
        // GetMenuState answers 0xFFFFFFFF when the bar has no such item, for example because its
        // entry was in state 0 at the last Rebuild.
        const UINT state = GetMenuState(GetHandle(), command, MF_BYCOMMAND);
        if (state == 0xFFFFFFFFu)
            return;
        // Changing the text keeps the item's greyed and checked states.
        const UINT keep = state & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        // The shortcut shown is that of the entry the text comes from, not that of `command`.
        const cString text = ItemText(mEntries[static_cast<std::size_t>(target)]);
        ModifyMenu(GetHandle(), command, MF_BYCOMMAND | MF_STRING | keep, command, text.Buffer());
        return;
    }
}

WORD cMenuTable::IsChecked(WORD command) const {
    return cMenu::IsChecked(command) ? 1 : 0;
}

WORD cMenuTable::FindCommandByKey(cEventHandler* target, WORD modifiers, WORD key) {
    // Every entry without a shortcut has key 0: matching it would run the
    // first of them (File > Close) for any key the window layer gives no
    // virtual key.
    if (key == 0)
        return 0;
    UpdateItems(target);
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        const cMenuEntry& e = mEntries[i];
        if (!IsLeaf(i) || e.modifiers != modifiers || e.key != key || e.state != 1)
            continue;
        // A greyed match does not end the search, so entries may share a key and the first enabled
        // one wins.
        if (IsEnabled(e.command))
            return e.command;
    }
    return 0;
}

cString cMenuTable::ItemText(const cMenuEntry& entry) const {
    cString text = entry.text;
    if (entry.key != 0) {
        text.Append(entry.level == 1 ? "=" : "\t");
        cString combo;
        KeyComboToText(entry.modifiers, entry.key, combo);
        text.Append(combo.View());
    }
    return text;
}
