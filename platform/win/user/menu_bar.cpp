// The visible menu bar. The menu itself stays data (menu.cpp); the bar is
// made from it whenever the window's menu is set or redrawn, and each
// drop-down menu is filled again from the data just before it opens, after
// the window had WM_INITMENUPOPUP to bring its item states up to date.
#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>

#include "platform/win/user/menu_bar.h"
#include "platform/win/user/user_internal.h"
#include "platform/win/user/window_widgets.h"

#include <algorithm>
#include <map>
#include <string>

namespace win {
namespace {

constexpr int kScrollBarSize = 16;

// Watches the frame and the client area of a window with a bar: whatever
// places the client area at the top of the frame, the client area is moved
// down under the bar again.
class BarFitter : public QObject {
public:
    BarFitter(HWND window, QObject* parent) : QObject(parent), mWindow(window) {}
    void Fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HWND mWindow;
    bool mFitting = false;
};

struct BarEntry {
    QPointer<QMenuBar> bar;
    QPointer<BarFitter> fitter;
    QPointer<QWidget> frame; // the frame the bar was made in
};

std::map<HWND, BarEntry>& bars() {
    static auto* table = new std::map<HWND, BarEntry>;
    return *table;
}

// The bar of a live window, or null.
QMenuBar* BarOf(HWND window) {
    auto found = bars().find(window);
    if (found == bars().end())
        return nullptr;
    Window* w = FindWindowEntry(window);
    if (!w || !found->second.bar || found->second.frame != w->frame) {
        bars().erase(found);
        return nullptr;
    }
    return found->second.bar;
}

std::string ItemText(HMENU menu, int position) {
    const int length = GetMenuString(menu, static_cast<UINT>(position), nullptr, 0, MF_BYPOSITION);
    std::string text(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
    const int got = GetMenuString(menu, static_cast<UINT>(position), text.data(),
                                  static_cast<int>(text.size()), MF_BYPOSITION);
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    return text;
}

void PostChoice(HWND window, UINT id) {
    if (IsWindow(window))
        PostMessage(window, WM_COMMAND, id, 0);
}

void FillMenu(QMenu& qmenu, HWND window, HMENU menu);

// A drop-down menu for the pop-up `menu`, refilled each time it opens. A
// menu of the bar itself (`bar` is the bar's menu) first sends WM_INITMENU
// for the whole bar, as the bar opens: the window brings the items' states up
// to date there, before the drop-down's own WM_INITMENUPOPUP and its items
// are read.
QMenu* MakeDropDown(QWidget* parent, const QString& title, HWND window, HMENU menu, int position,
                    HMENU bar = nullptr) {
    auto* qmenu = new QMenu(title, parent);
    QObject::connect(qmenu, &QMenu::aboutToShow, qmenu, [qmenu, window, menu, position, bar] {
        if (!IsWindow(window) || !IsMenu(menu))
            return;
        if (bar)
            SendMessage(window, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
        if (!IsWindow(window) || !IsMenu(menu))
            return;
        SendMessage(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                    MAKELPARAM(position, 0));
        FillMenu(*qmenu, window, menu);
    });
    FillMenu(*qmenu, window, menu);
    return qmenu;
}

void DropSubMenus(QWidget& owner) {
    for (QMenu* sub : owner.findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
        sub->menuAction()->setVisible(false);
        sub->deleteLater();
    }
}

void FillMenu(QMenu& qmenu, HWND window, HMENU menu) {
    qmenu.clear();
    DropSubMenus(qmenu);
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        const bool enabled = !(state & (MF_GRAYED | MF_DISABLED));
        if (HMENU sub = GetSubMenu(menu, i)) {
            QMenu* dropDown = MakeDropDown(&qmenu, ToQString(ItemText(menu, i)), window, sub, i);
            qmenu.addMenu(dropDown)->setEnabled(enabled);
            continue;
        }
        if (state & MF_SEPARATOR) {
            qmenu.addSeparator();
            continue;
        }
        // The text after a tab is the key text, which the menu shows
        // right-aligned in a column of its own.
        QAction* action = qmenu.addAction(ToQString(ItemText(menu, i)));
        const UINT id = GetMenuItemID(menu, i);
        action->setData(QVariant::fromValue(id));
        action->setEnabled(enabled);
        action->setCheckable((state & MF_CHECKED) != 0);
        action->setChecked((state & MF_CHECKED) != 0);
        QObject::connect(action, &QAction::triggered, action,
                         [window, id] { PostChoice(window, id); });
    }
}

void FillBar(QMenuBar& bar, HWND window, HMENU menu) {
    bar.clear();
    DropSubMenus(bar);
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        const bool enabled = !(state & (MF_GRAYED | MF_DISABLED));
        const QString text = ToQString(ItemText(menu, i));
        if (HMENU sub = GetSubMenu(menu, i)) {
            QMenu* dropDown = MakeDropDown(&bar, text, window, sub, i, menu);
            bar.addMenu(dropDown)->setEnabled(enabled);
            continue;
        }
        if (state & MF_SEPARATOR) {
            bar.addSeparator();
            continue;
        }
        QAction* action = bar.addAction(text);
        const UINT id = GetMenuItemID(menu, i);
        action->setEnabled(enabled);
        QObject::connect(action, &QAction::triggered, action,
                         [window, id] { PostChoice(window, id); });
    }
}

void BarFitter::Fit() {
    if (mFitting)
        return;
    Window* w = FindWindowEntry(mWindow);
    if (!w || !w->frame || !w->client || w->frame == w->client)
        return;
    mFitting = true;
    const int top = MenuBarHeight(mWindow);
    QMenuBar* bar = BarOf(mWindow);
    const int frameWidth = w->frame->width();
    const int frameHeight = w->frame->height();
    if (bar)
        bar->setGeometry(0, 0, frameWidth, top);
    const bool vertical = w->vbar && w->vscroll.shown;
    const bool horizontal = w->hbar && w->hscroll.shown;
    const int width = std::max(0, frameWidth - (vertical ? kScrollBarSize : 0));
    const int height = std::max(0, frameHeight - top - (horizontal ? kScrollBarSize : 0));
    if (w->client->geometry() != QRect(0, top, width, height))
        w->client->setGeometry(0, top, width, height);
    if (w->vbar)
        w->vbar->setGeometry(width, top, kScrollBarSize, height);
    if (w->hbar)
        w->hbar->setGeometry(0, top + height, width, kScrollBarSize);
    SyncClientSize(*w);
    mFitting = false;
}

bool BarFitter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::Resize && type != QEvent::Move && type != QEvent::Show)
        return QObject::eventFilter(watched, event);
    Window* w = FindWindowEntry(mWindow);
    if (w && watched == w->frame.data() && type == QEvent::Resize) {
        // The frame lays itself out first; the bar's room is taken after.
        const bool handled = watched->event(event);
        Fit();
        return handled;
    }
    if (w && watched == w->client.data())
        Fit();
    return QObject::eventFilter(watched, event);
}

} // namespace

bool OpenMenuBarMnemonic(HWND window, char letter) {
    QMenuBar* bar = BarOf(TopLevelOf(window));

    if (!bar || bar->isHidden() || !bar->isEnabled())
        return false;
    const QString typed = ToQString(std::string(1, letter));
    if (typed.isEmpty())
        return false;
    const QChar wanted = typed.at(0).toUpper();
    for (QAction* action : bar->actions()) {
        if (!action->isVisible() || !action->isEnabled() || action->isSeparator())
            continue;
        // The mnemonic is the character after the first "&" that is not
        // itself doubled.
        const QString text = action->text();
        QChar mnemonic;
        for (int i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != QLatin1Char('&'))
                continue;
            if (text[i + 1] == QLatin1Char('&')) {
                ++i;
                continue;
            }
            mnemonic = text[i + 1].toUpper();
            break;
        }
        if (mnemonic.isNull() || mnemonic != wanted)
            continue;
        if (action->menu())
            bar->setActiveAction(action);
        else
            action->trigger();
        return true;
    }
    return false;
}

int MenuBarHeight(HWND window) {
    QMenuBar* bar = BarOf(window);
    if (!bar || bar->isHidden())
        return 0;
    return bar->sizeHint().height();
}

void ShowMenuBar(HWND window, HMENU menu) {
    Window* w = FindWindowEntry(window);
    if (!w || !w->frame || !w->client || w->frame == w->client)
        return;
    QMenuBar* bar = BarOf(window);
    if (!menu) {
        if (bar) {
            bar->hide();
            if (BarFitter* fitter = bars()[window].fitter)
                fitter->Fit();
        }
        return;
    }
    if (!bar) {
        bar = new QMenuBar(w->frame);
        // The bar belongs to the frame, never to a desktop-wide menu.
        bar->setNativeMenuBar(false);
        auto* fitter = new BarFitter(window, bar);
        w->frame->installEventFilter(fitter);
        w->client->installEventFilter(fitter);
        bars()[window] = BarEntry{bar, fitter, w->frame};
    }
    FillBar(*bar, window, menu);
    bar->show();
    bar->raise();
    if (BarFitter* fitter = bars()[window].fitter)
        fitter->Fit();
}

void RefreshMenuBar(HWND window) {
    // Also shows the bar of a menu the window was created with.
    ShowMenuBar(window, GetMenu(window));
}

} // namespace win
