#include "platform/testkit/shown_text.h"

#include <QApplication>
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

std::string ShownBoxText() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return Utf8(box->text());
    return {};
}

} // namespace testkit
