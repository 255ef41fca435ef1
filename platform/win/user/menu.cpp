// Menus: a table of menu handles holding items (id or pop-up, text, state).
// A window's menu bar is shown by menu_bar.cpp from this data; TrackPopupMenu
// shows a menu as a Qt pop-up in a modal loop.
#include <QAction>
#include <QMenu>

#include "platform/win/user/menu_bar.h"
#include "platform/win/user/modal_hook.h"
#include "platform/win/user/user_internal.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>

namespace win {
namespace {

// Keeps menus as plain data behind integer handles and carries out the menu calls on that data.
// Calls that name an item go through Locate, which turns a position or a command id into the
// stored item. A pop-up item holds just the handle of its submenu, so going down a level is a new
// lookup in the one shared table. Changes to items touch the data alone: SetMenu and DrawMenuBar
// bring them to the visible bar, and TrackPopupMenu builds a new Qt menu on each call. Pointers to
// items last only until the list holding them changes.
struct MenuItem {
    UINT flags = 0;
    UINT_PTR id = 0; // command id, or the pop-up's HMENU
    std::string text;
};

struct Menu {
    std::vector<MenuItem> items;
};

struct MenuTable {
    std::map<std::uintptr_t, std::unique_ptr<Menu>> menus;
    // Counts up and is never wound back, so the handle of a destroyed menu is not given out again
    // and a null handle finds nothing.
    std::uintptr_t next = 0x100;
    std::map<HWND, HMENU> windowMenus;
    // Filled by GetSystemMenu on first request. An entry can outlive its menu if the program
    // destroys that handle itself.
    std::map<HWND, HMENU> systemMenus;
};

MenuTable& menus() {
    // Allocated once and never deleted, so the table can still be used while static objects are
    // being destroyed at exit.
    static MenuTable* table = new MenuTable;
    return *table;
}

Menu* Find(HMENU menu) {
    auto found = menus().menus.find(reinterpret_cast<std::uintptr_t>(menu));
    return found == menus().menus.end() ? nullptr : found->second.get();
}

HMENU Make() {
    const std::uintptr_t value = menus().next++;
    menus().menus[value] = std::make_unique<Menu>();
    return reinterpret_cast<HMENU>(value);
}

// The item an (item, flags) pair names, searching pop-ups for a command id;
// answers the menu that holds it too.
MenuItem* Locate(HMENU menu, UINT item, UINT flags, Menu** holder = nullptr, int* index = nullptr) {
    Menu* m = Find(menu);
    if (!m)
        return nullptr;
    // A position counts in this menu alone and does not descend into pop-ups; it can name a pop-up
    // or a separator, which a command id cannot.
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size())
            return nullptr;
        if (holder)
            *holder = m;
        if (index)
            *index = static_cast<int>(item);
        return &m->items[item];
    }
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        MenuItem& it = m->items[i];
        // Depth first: the contents of a pop-up are searched before the items after it, and the
        // first match wins. The pop-up's own id is a handle, so it is not compared with the
        // command.
        if (it.flags & MF_POPUP) {
            if (MenuItem* inner =
                    Locate(reinterpret_cast<HMENU>(it.id), item, flags, holder, index))
                return inner;
        } else if (!(it.flags & MF_SEPARATOR) && it.id == item) {
            if (holder)
                *holder = m;
            if (index)
                *index = static_cast<int>(i);
            return &it;
        }
    }
    return nullptr;
}

MenuItem MakeItem(UINT flags, UINT_PTR id, LPCSTR text) {
    MenuItem item;
    // These bits say how a call addresses or changes an item and are not part of its state, so
    // they are not stored.
    item.flags =
        flags & ~static_cast<UINT>(MF_BYPOSITION | MF_APPEND | MF_DELETE | MF_REMOVE | MF_CHANGE);
    item.id = id;
    // For bitmap and owner-drawn items the text argument need not point to a string, so it is not
    // read.
    if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && text)
        item.text = text;
    return item;
}

// Copies the menu and its pop-ups into Qt menus. All levels share one ids map, so a choice at any
// depth can be traced back to its command.
void Fill(QMenu& qmenu, HMENU menu, std::map<QAction*, UINT>& ids) {
    Menu* m = Find(menu);
    if (!m)
        return;
    for (const MenuItem& item : m->items) {
        if (item.flags & MF_SEPARATOR) {
            qmenu.addSeparator();
            continue;
        }
        if (item.flags & MF_POPUP) {
            QMenu* sub = qmenu.addMenu(ToQString(item.text));
            Fill(*sub, reinterpret_cast<HMENU>(item.id), ids);
            continue;
        }
        QAction* action = qmenu.addAction(ToQString(item.text).replace('\t', ' '));
        action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
        // An action has to be checkable to show a check mark, so this comes before setChecked.
        action->setCheckable(item.flags & MF_CHECKED);
        action->setChecked(item.flags & MF_CHECKED);
        ids[action] = static_cast<UINT>(item.id);
    }
}

// Lets the modal loop be answered from outside: press takes an item's command id and acts as if it
// had been chosen, cancel chooses 0, meaning nothing. Both go through the callback, which is
// expected to call end.
class MenuLoop : public ModalLoop {
public:
    MenuLoop(HWND owner, std::function<void(UINT)> choose)
        : mOwner(owner), mChoose(std::move(choose)) {}
    Kind kind() const override { return Kind::PopupMenu; }
    HWND window() const override { return mOwner; }
    std::string caption() const override { return {}; }
    void press(int id) override { mChoose(static_cast<UINT>(id)); }
    bool ended() const override { return mEnded; }
    void cancel() override { mChoose(0); }
    void end() { mEnded = true; }

private:
    HWND mOwner;
    std::function<void(UINT)> mChoose;
    bool mEnded = false;
};

} // namespace
} // namespace win

HMENU CreateMenu() {
    return win::Make();
}
HMENU CreatePopupMenu() {
    return win::Make();
}

BOOL DestroyMenu(HMENU menu) {
    using namespace win;
    Menu* m = Find(menu);
    if (!m)
        return FALSE;
    // The submenu handles are copied out first, because erasing the entry frees the items. Erasing
    // before the recursion also ends it if a menu is reached a second time, as its handle is then
    // unknown.
    std::vector<HMENU> subs;
    for (const MenuItem& item : m->items)
        if (item.flags & MF_POPUP)
            subs.push_back(reinterpret_cast<HMENU>(item.id));
    menus().menus.erase(reinterpret_cast<std::uintptr_t>(menu));
    for (HMENU sub : subs)
        DestroyMenu(sub);
    return TRUE;
}

BOOL IsMenu(HMENU menu) {
    return win::Find(menu) ? TRUE : FALSE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    win::Menu* m = win::Find(menu);
    if (!m)
        return FALSE;
    m->items.push_back(win::MakeItem(flags, idOrPopup, text));
    return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    using namespace win;
    Menu* holder = nullptr;
    int index = 0;
    // Locate sets the holder, so an insert by command id can land inside a pop-up, just before the
    // item named. A position past the end appends: with three items, position 3 adds a fourth. An
    // unknown command id fails instead.
    if (position == 0xFFFFFFFFu || !Locate(menu, position, flags, &holder, &index)) {
        if ((flags & MF_BYPOSITION) || position == 0xFFFFFFFFu)
            return AppendMenu(menu, flags, idOrPopup, text);
        return FALSE;
    }
    holder->items.insert(holder->items.begin() + index, MakeItem(flags, idOrPopup, text));
    return TRUE;
}

// Replaces the whole item, so check and grey states not given in the flags are lost.
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    win::MenuItem* item = win::Locate(menu, position, flags);
    if (!item)
        return FALSE;
    *item = win::MakeItem(flags, idOrPopup, text);
    return TRUE;
}

// Takes the item out but leaves a pop-up's menu alive under its handle, so it can be used again;
// DeleteMenu destroys it too.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
    using namespace win;
    Menu* holder = nullptr;
    int index = 0;
    if (!Locate(menu, position, flags, &holder, &index))
        return FALSE;
    holder->items.erase(holder->items.begin() + index);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    using namespace win;
    MenuItem* item = Locate(menu, position, flags);
    if (!item)
        return FALSE;
    // Read before RemoveMenu, whose erase leaves the item pointer invalid.
    const bool popup = item->flags & MF_POPUP;
    const HMENU sub = reinterpret_cast<HMENU>(item->id);
    RemoveMenu(menu, position, flags);
    if (popup)
        DestroyMenu(sub);
    return TRUE;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    win::MenuItem* it = win::Locate(menu, item, flags);
    if (!it)
        return 0xFFFFFFFFu;
    const UINT old = it->flags & (MF_GRAYED | MF_DISABLED);
    // Both bits are replaced together, so flags with neither of them enable the item. The answer
    // is the state before the call, or 0xFFFFFFFF without such an item.
    it->flags = (it->flags & ~static_cast<UINT>(MF_GRAYED | MF_DISABLED)) |
                (flags & (MF_GRAYED | MF_DISABLED));
    return old;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    win::MenuItem* it = win::Locate(menu, item, flags);
    if (!it)
        return 0xFFFFFFFFu;
    const DWORD old = it->flags & MF_CHECKED;
    it->flags = (it->flags & ~static_cast<UINT>(MF_CHECKED)) | (flags & MF_CHECKED);
    return old;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    win::MenuItem* it = win::Locate(menu, item, flags);
    if (!it)
        return 0xFFFFFFFFu;
    if (it->flags & MF_POPUP) {
        const int count = GetMenuItemCount(reinterpret_cast<HMENU>(it->id));
        // For a pop-up the item count sits above the low byte: MF_POPUP (0x10) with three items
        // gives 0x310.
        return (static_cast<UINT>(count) << 8) | (it->flags & 0xFF);
    }
    return it->flags;
}

int GetMenuItemCount(HMENU menu) {
    win::Menu* m = win::Find(menu);
    // An unknown handle gives -1, not 0; loops that count up to the answer then simply do not run.
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    win::Menu* m = win::Find(menu);
    if (!m || position < 0 || position >= static_cast<int>(m->items.size()))
        return 0xFFFFFFFFu;
    const win::MenuItem& item = m->items[static_cast<std::size_t>(position)];
    // A pop-up has a handle in place of a command id, so it answers like a missing item.
    if (item.flags & MF_POPUP)
        return 0xFFFFFFFFu;
    return static_cast<UINT>(item.id);
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int maxCount, UINT flags) {
    win::MenuItem* it = win::Locate(menu, item, flags);
    if (!it)
        return 0;
    // Without a buffer the answer is the full length, which ItemText in menu_bar.cpp uses to size
    // its buffer. With one, maxCount includes the terminator: "&Restore" with 5 is stored as
    // "&Res" and gives 4.
    if (!buffer || maxCount <= 0)
        return static_cast<int>(it->text.size());
    const int n = std::min<int>(static_cast<int>(it->text.size()), maxCount - 1);
    std::memcpy(buffer, it->text.data(), static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return n;
}

HMENU GetSubMenu(HMENU menu, int position) {
    win::Menu* m = win::Find(menu);
    if (!m || position < 0 || position >= static_cast<int>(m->items.size()))
        return nullptr;
    const win::MenuItem& item = m->items[static_cast<std::size_t>(position)];
    return (item.flags & MF_POPUP) ? reinterpret_cast<HMENU>(item.id) : nullptr;
}

HMENU GetMenu(HWND window) {
    win::Window* w = win::FindWindowEntry(window);
    return w && !(w->style & WS_CHILD) ? w->menu : nullptr;
}

BOOL SetMenu(HWND window, HMENU menu) {
    win::Window* w = win::FindWindowEntry(window);
    // A null menu is accepted and hides the bar; a handle that is not in the table is refused. The
    // previous menu is not destroyed.
    if (!w || (w->style & WS_CHILD) || (menu && !win::Find(menu)))
        return FALSE;
    w->menu = menu;
    win::ShowMenuBar(window, menu);
    return TRUE;
}

BOOL DrawMenuBar(HWND window) {
    if (!IsWindow(window))
        return FALSE;
    win::RefreshMenuBar(window);
    return TRUE;
}

HMENU GetSystemMenu(HWND window, BOOL revert) {
    using namespace win;
    if (!FindWindowEntry(window))
        return nullptr;
    auto& system = menus().systemMenus;
    auto found = system.find(window);
    // Reverting drops the changed menu and answers null; the next call without revert builds the
    // default one again.
    if (revert) {
        if (found != system.end()) {
            DestroyMenu(found->second);
            system.erase(found);
        }
        return nullptr;
    }
    // The remembered handle is checked, since DestroyMenu does not clear it here; a dead one is
    // replaced below.
    if (found != system.end() && Find(found->second))
        return found->second;
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenu(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenu(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    system[window] = menu;
    return menu;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    using namespace win;
    if (!Find(menu) || !EnsureWindowSystem())
        return FALSE;
    if (RefusesUnattendedModal()) {
        std::fprintf(stderr, "pop-up menu not shown: nobody can answer it here\n");
        return FALSE;
    }
    QMenu qmenu;
    std::map<QAction*, UINT> ids;
    Fill(qmenu, menu, ids);
    UINT chosen = 0;
    bool done = false;
    // The callback is made before the loop object that holds a copy of it. It captures this
    // pointer by reference, so the copy sees the value set afterwards.
    MenuLoop* loopPtr = nullptr;
    auto choose = [&](UINT id) {
        chosen = id;
        done = true;
        qmenu.hide();
        if (loopPtr)
            loopPtr->end();
    };
    MenuLoop loop(owner, choose);
    loopPtr = &loop;
    // Qt also reports choices made in submenus through the top menu, so one connection is enough.
    QObject::connect(&qmenu, &QMenu::triggered, &qmenu, [&](QAction* action) {
        auto found = ids.find(action);
        choose(found == ids.end() ? 0 : found->second);
    });
    // Also covers a menu dismissed without a choice: the wait ends and chosen stays 0.
    QObject::connect(&qmenu, &QMenu::aboutToHide, &qmenu, [&] {
        done = true;
        loop.end();
    });
    if (owner)
        SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    qmenu.popup(QPoint(x, y));
    NotifyModalStart(loop);
    RunModalLoop([&] { return done; });
    // With this flag the id is returned and nothing is posted; 0 means no choice.
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(chosen);
    // The owner may have been destroyed while the loop ran, so it is checked again. The command is
    // posted, so its handler runs after this call has returned.
    if (chosen && owner && IsWindow(owner))
        PostMessage(owner, WM_COMMAND, chosen, 0);
    return TRUE;
}
