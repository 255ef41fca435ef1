// The open menus, read from Qt's pop-up stack; clicks go through Qt's own
// mouse handling of the bar and the menus.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "platform/testkit/menus.h"
#include "platform/testkit/pump.h"
#include "platform/win/user/user_internal.h"
#include "platform/win/user/window_widgets.h"

namespace testkit {
namespace {

QMenu* OpenQMenu() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Compares the whole text, including "&" and any key text after a tab, so "Records" does not match
// "&Records". The first visible match wins; null when there is none.
QAction* ActionWithText(const QList<QAction*>& actions, std::string_view text) {
    for (QAction* action : actions)
        if (!action->isSeparator() && action->isVisible() && action->text().toStdString() == text)
            return action;
    return nullptr;
}

} // namespace

bool OpenMenu(HWND window, std::string_view title) {
    QWidget* frame = win::FrameWidget(win::TopLevelOf(window));
    QMenuBar* bar = frame ? frame->findChild<QMenuBar*>() : nullptr;
    if (!bar || !bar->isVisible())
        return false;
    QAction* action = ActionWithText(bar->actions(), title);
    if (!action)
        return false;
    // The title is looked up first, so an unknown one leaves the open menus alone. Closing comes
    // before the click because a click on the title of a menu that is already open would close it.
    CloseMenus();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(action).center());
    Pump();
    return true;
}

std::string OpenMenuTitle() {
    QMenu* menu = OpenQMenu();
    return menu ? menu->title().toStdString() : std::string();
}

std::vector<MenuItem> OpenMenuItems() {
    std::vector<MenuItem> items;
    QMenu* menu = OpenQMenu();
    if (!menu)
        return items;
    for (QAction* action : menu->actions()) {
        if (!action->isVisible())
            continue;
        MenuItem item;
        item.separator = action->isSeparator();
        item.submenu = action->menu() != nullptr;
        item.text = action->text().toStdString();
        // An action that carries no data also gives 0, as an empty QVariant converts to 0.
        item.command = item.separator || item.submenu ? 0 : action->data().toUInt();
        item.enabled = action->isEnabled();
        item.checked = action->isChecked();
        items.push_back(item);
    }
    return items;
}

bool ClickMenuItem(std::string_view text) {
    QMenu* menu = OpenQMenu();
    QAction* action = menu ? ActionWithText(menu->actions(), text) : nullptr;
    if (!action)
        return false;
    const QPoint at = menu->actionGeometry(action).center();
    if (action->menu()) {
        // A submenu opens as the pointer rests on its item.
        menu->setActiveAction(action);
        // Opened directly at the item's top right corner, so no hover delay has to pass. popup()
        // returns at once, unlike exec(), which lets Pump() run next.
        action->menu()->popup(menu->mapToGlobal(menu->actionGeometry(action).topRight()));
    } else {
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at);
    }
    Pump();
    return true;
}

// Asks for the active pop-up anew each round, since closing a submenu leaves its parent as the
// active one. The limit of 16 rounds keeps a pop-up that refuses to close from looping forever.
void CloseMenus() {
    for (int guard = 0; guard < 16 && QApplication::activePopupWidget(); ++guard)
        QApplication::activePopupWidget()->close();
    Pump();
}

MenuItem MenuItemOf(HWND window, std::string_view title, unsigned command) {
    MenuItem found;
    if (!OpenMenu(window, title))
        return found;
    // The items are copies, so the one found stays usable after CloseMenus().
    for (const MenuItem& item : OpenMenuItems())
        if (item.command == command)
            found = item;
    CloseMenus();
    return found;
}

bool ChooseMenuCommand(HWND window, std::string_view title, unsigned command) {
    const MenuItem item = MenuItemOf(window, title, command);
    // A failed lookup comes back with command 0, so asking for command 0 would pass the first
    // comparison; the second test rules that out. Greyed items are refused here because
    // ClickMenuItem answers true for them as well.
    if (item.command != command || command == 0 || !item.enabled)
        return false;
    // MenuItemOf closed the menu again, so it is opened a second time and the item is clicked by
    // the text just read.
    if (!OpenMenu(window, title) || !ClickMenuItem(item.text)) {
        CloseMenus();
        return false;
    }
    return true;
}

} // namespace testkit
