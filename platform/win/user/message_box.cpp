// MessageBox: a Qt message box with the Windows buttons, icon and default
// button, run as a modal loop of the layer (posted messages keep flowing,
// the modal driver sees it).
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/win/user/modal_hook.h"
#include "platform/win/user/user_internal.h"
#include "platform/win/user/window_widgets.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace win {
namespace {

struct ButtonSpec {
    int id;
    const char* text;
};

std::vector<ButtonSpec> ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL:
        return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default:
        return {{IDOK, "OK"}};
    }
}

QMessageBox::Icon IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

class BoxLoop : public ModalLoop {
public:
    BoxLoop(QMessageBox& box, std::string caption, std::string text, UINT style)
        : mBox(box), mCaption(std::move(caption)), mText(std::move(text)), mStyle(style) {}

    Kind kind() const override { return Kind::MessageBox; }
    HWND window() const override { return nullptr; }
    RECT frame() const override {
        const QRect r = mBox.frameGeometry();
        return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
    std::string caption() const override { return mCaption; }
    std::string text() const override { return mText; }
    UINT style() const override { return mStyle; }
    std::string itemText(int id) const override {
        if (QAbstractButton* button = find(id))
            return FromQString(button->text());
        return {};
    }
    void setItemText(int, std::string_view) override {}
    bool isChecked(int) const override { return false; }
    void setChecked(int, bool) override {}
    void press(int id) override {
        if (QAbstractButton* button = find(id))
            button->click();
    }
    bool ended() const override { return mAnswer != 0; }
    void cancel() override {
        if (QAbstractButton* escape = mBox.escapeButton()) {
            escape->click();
            return;
        }
        const QList<QAbstractButton*> buttons = mBox.buttons();
        if (!buttons.isEmpty())
            buttons.back()->click();
    }
    int answer() const { return mAnswer; }
    void answer(int id) { mAnswer = id; }

private:
    QAbstractButton* find(int id) const {
        for (QAbstractButton* button : mBox.buttons())
            if (button->property("zvId").toInt() == id)
                return button;
        return nullptr;
    }

    QMessageBox& mBox;
    std::string mCaption;
    std::string mText;
    UINT mStyle;
    int mAnswer = 0;
};

// Puts the shown box in the middle of the window it belongs to, inside the
// screen, as every dialog of the layer stands.
void CentreOn(QWidget& box, HWND anchor) {
    const QSize size = box.frameGeometry().size();
    const RECT place = CentredFrame(anchor, size.width(), size.height());
    box.move(QPoint(place.left, place.top));
}

} // namespace
} // namespace win

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    using namespace win;
    if (!EnsureWindowSystem())
        return 0;
    const std::string body = text ? text : "";
    const std::string title = caption ? caption : "Error";
    if (RefusesUnattendedModal()) {
        std::fprintf(stderr, "MessageBox \"%s\" not shown: nobody can answer it here\n",
                     title.c_str());
        return 0;
    }
    QWidget* parent = nullptr;
    if (QWidget* frame = FrameWidget(owner))
        parent = frame->window();
    // The window the box belongs to: centred on it, and active again when
    // the box has gone. A box without an owner belongs to the program's
    // active window.
    const ActivationKeeper activation(owner);
    QMessageBox box(parent);
    box.setWindowTitle(ToQString(title));
    box.setTextFormat(Qt::PlainText);
    box.setText(ToQString(body));
    box.setIcon(IconOf(type));
    box.setWindowModality(Qt::ApplicationModal);
    const std::vector<ButtonSpec> specs = ButtonsOf(type);
    std::vector<QPushButton*> buttons;
    for (const ButtonSpec& spec : specs) {
        // ActionRole everywhere: Qt must not guess an Escape button that
        // Windows would not have (Yes/No boxes cannot be escaped).
        QPushButton* button =
            box.addButton(QString::fromLatin1(spec.text), QMessageBox::ActionRole);
        button->setProperty("zvId", spec.id);
        buttons.push_back(button);
    }
    const std::size_t defaultIndex = ((type & MB_DEFMASK) >> 8);
    box.setDefaultButton(buttons[defaultIndex < buttons.size() ? defaultIndex : 0]);
    for (std::size_t i = 0; i < specs.size(); ++i)
        if (specs[i].id == IDCANCEL || (specs.size() == 1 && specs[i].id == IDOK))
            box.setEscapeButton(buttons[i]);

    BoxLoop loop(box, title, body, type);
    QObject::connect(&box, &QMessageBox::buttonClicked, &box, [&loop](QAbstractButton* button) {
        loop.answer(button->property("zvId").toInt());
    });
    box.show();
    CentreOn(box, activation.window());
    NotifyModalStart(loop);
    if (!RunModalLoop([&loop] { return loop.ended(); })) {
        // WM_QUIT ended the loop: the box answers as Escape would.
        QAbstractButton* escape = box.escapeButton();
        return escape ? escape->property("zvId").toInt() : 0;
    }
    box.hide();
    return loop.answer();
}

namespace {
unsigned long gBeeps = 0;
} // namespace

unsigned long win::BeepCount() {
    return gBeeps;
}

BOOL MessageBeep(UINT) {
    ++gBeeps;
    if (QApplication::instance())
        QApplication::beep();
    return TRUE;
}
