#pragma once
// cMenuTable: the program's menu bar, built at run time from a flat,
// level-numbered list of entries read from the menu definition (custom
// resource type 300 of the resource library). Documents switch command
// groups on and off (the entries' states) and rebuild the bar; the same
// table tells the main frame which command a key combination stands for, so
// shortcuts follow the definition and the current mode.
//
// The model (the entries, their states and the layout of the bar they give,
// Layout) knows no window; the bar itself is the class library's menu this
// table is (GetHandle), which Rebuild fills from the layout and the main
// frame installs.
//
// The menu definition, all numbers little-endian, is a run of records:
//   level (2; 0 ends the definition), group (2), command (2), modifiers (2),
//   virtual key (2), text length n (1), n bytes of text (code page 1252).
// Data that ends without the 0 level ends the definition.

#include "shell/menus/menu_entry.h"

#include "platform/ostrel/string.h"
#include "platform/ostrel/visual/menu.h"

#include "platform/win/wintypes.h"

#include <cstddef>
#include <string_view>
#include <vector>

class cEventHandler;
class cObject;
class cResourceModule;

// One item of the bar as the entries in state 1 give it: a plain item, a
// separator, or a drop-down menu with its own items.
struct cMenuNode {
    enum class Kind { Item, Separator, DropDown };
    Kind kind = Kind::Item;
    cString text;                 // ItemText of the entry (items and drop-down menus)
    WORD command = 0;             // items only
    std::vector<cMenuNode> items; // drop-down menus only
};

class cMenuTable : public cMenu {
public:
    static constexpr WORD kDefinitionType = 300;
    static constexpr WORD kDefinitionId = 10000;

    // Keeps the four values and makes an empty menu bar and entry list. The
    // owner and the module are not owned; the module must outlive Load.
    cMenuTable(cObject* owner, const cResourceModule* resourceModule, const cString& fileName,
               WORD resourceId);
    cMenuTable(const cMenuTable&) = delete;
    cMenuTable& operator=(const cMenuTable&) = delete;
    // Deletes the entries; the library menu destroys the bar with its
    // drop-down menus (unless a window holds it).
    ~cMenuTable() override;

    // Loads the entries from the resource of type 300 with the table's
    // resourceId in the resource module; answers 0. A missing resource
    // throws cResourceException (NotFound); a damaged definition throws it
    // (Damaged) after keeping the entries read before the damage.
    int Load();
    // The same from the bytes of a definition.
    void LoadDefinition(std::string_view bytes);

    // Empties the menu bar and builds it again from the entries in state 1.
    // Every item is built greyed: it is enabled only when the current target
    // enables it (UpdateItems).
    void Rebuild();
    // Brings the items' states up to date for `target` (may be null): every
    // item of the bar goes back to greyed and unchecked, then the target's
    // UpdateMenus (with this menu and 1) enables and checks what the
    // handlers of its chain answer.
    void UpdateItems(cEventHandler* target);
    // The bar as Rebuild builds it, without touching the menu: hidden entries
    // left out, an entry in state 0 left out with every entry below it,
    // consecutive separators as one, a separator after the last item of a
    // menu dropped, a pending separator put before the next plain item (not
    // before a drop-down menu).
    std::vector<cMenuNode> Layout() const;

    void SetAllStates(WORD state);
    void SetStateByGroup(WORD group, WORD state);
    void SetStateByCommand(WORD command, WORD state);

    // Enables (enable nonzero) or greys every command of the group in the
    // current menu, without rebuilding it.
    void ApplyGroup(WORD group, WORD enable);

    // The first entry, in definition order, with that command; null if none.
    cMenuEntry* FindEntry(WORD command);
    const cMenuEntry* FindEntry(WORD command) const;

    // Gives the menu item of `command` the text of the entry `offset` places
    // after the command's first entry (0: its own text). Nothing happens when
    // the command is not in the table or the offset leaves the table.
    void SetItemText(WORD command, int offset);

    // 1 when the command's item in the menu is checked, else 0.
    WORD IsChecked(WORD command) const;

    // The command the key combination stands for in the current mode, or 0:
    // the items are brought up to date for the target (the main frame's
    // current target; may be null, UpdateItems); then the first leaf entry
    // with these modifiers and key, in state 1, whose command is enabled in
    // the menu, gives its command. Key 0 is an entry's "no shortcut", never
    // a key: a key-down without a virtual key (the Linefeed key, whose
    // character has none) finds no command.
    WORD FindCommandByKey(cEventHandler* target, WORD modifiers, WORD key);

    // The text shown for an entry: its text, and when it has a shortcut, "="
    // (level 1) or a tab (deeper levels) and the key-combination text.
    cString ItemText(const cMenuEntry& entry) const;

    cObject* GetOwner() const { return mOwner; }
    const cResourceModule* GetResourceModule() const { return mResourceModule; }
    const cString& GetFileName() const { return mFileName; }
    WORD GetResourceId() const { return mResourceId; }

    std::size_t EntryCount() const { return mEntries.size(); }
    cMenuEntry& EntryAt(std::size_t index) { return mEntries.at(index); }
    const cMenuEntry& EntryAt(std::size_t index) const { return mEntries.at(index); }

private:
    bool IsLeaf(std::size_t index) const;
    std::size_t BuildMenu(std::size_t start, SHORT parentLevel, std::vector<cMenuNode>& menu) const;
    void ClearMenu();
    void AppendNodes(HMENU menu, const std::vector<cMenuNode>& nodes);
    static void ResetItems(HMENU menu);

    cObject* mOwner;
    const cResourceModule* mResourceModule;
    cString mFileName;
    WORD mResourceId;
    std::vector<cMenuEntry> mEntries;
};
