/*
 * Reads texts back from the Qt widgets behind the window handles, so a test sees what Qt was
 * given. A handle with no widget yields an empty answer or false. Titles and menus are looked up
 * on the top-level window, so a child's handle serves as well.
 */
#include "platform/testkit/shown_text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QWidget>

#include "platform/win/user/user_internal.h"

namespace testkit {
namespace {

std::string Utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

// Depth first: a drop-down's title comes just before its items, and separators are skipped.
void Collect(const QList<QAction*>& actions, std::vector<std::string>& texts) {
    for (QAction* action : actions) {
        if (action->isSeparator())
            continue;
        texts.push_back(Utf8(action->text()));
        if (QMenu* sub = action->menu())
            Collect(sub->actions(), texts);
    }
}

} // namespace

std::string ShownTitle(HWND window) {
    QWidget* frame = win::FrameWidget(window);
    return frame ? Utf8(frame->window()->windowTitle()) : std::string();
}

std::vector<std::string> ShownMenuTexts(HWND window) {
    std::vector<std::string> texts;
    QWidget* frame = win::FrameWidget(window);
    if (!frame)
        return texts;
    for (QMenuBar* bar : frame->window()->findChildren<QMenuBar*>())
        Collect(bar->actions(), texts);
    return texts;
}

bool ShowsWholeText(HWND control) {
    QWidget* widget = win::FrameWidget(control);
    if (!widget)
        return false;
    // The hints measure the whole widget, its margins included.
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        // A wrapped label's height depends on its width, so it is asked for the height at its
        // present width. The minimum width is checked too, since a word too long to break would be
        // cut off at the side.
        if (label->wordWrap())
            return label->heightForWidth(label->width()) <= label->height() &&
                   label->minimumSizeHint().width() <= label->width();
        return label->sizeHint().width() <= label->width() &&
               label->sizeHint().height() <= label->height();
    }
    // For buttons only the width is compared; widgets of other kinds count as showing everything.
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->sizeHint().width() <= button->width();
    return true;
}

// The first visible message box among the top-level widgets answers.
std::string ShownBoxText() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return Utf8(box->text());
    return {};
}

} // namespace testkit
