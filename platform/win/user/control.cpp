// The standard control classes as Qt widgets that answer their Windows
// messages and tell their parent what happens through WM_COMMAND
// (wParam: id and notification code, lParam: the control).
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>

#include "platform/win/gdi/gdi_internal.h"
#include "platform/win/user/owner_draw.h"
#include "platform/win/user/user_internal.h"
#include "platform/win/user/window_widgets.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string.h>

namespace win {

// Sends a notification, unless the control is still being created or `settingText` says that the
// program itself is making the change. The id goes in the low word and the code in the high one:
// id 100 with EN_CHANGE (0x0300) gives 0x03000064. The window must be a control, since its
// ControlState is read without a check.
void NotifyParent(HWND control, int code) {
    Window* w = FindWindowEntry(control);
    if (!w || !w->created || w->control->settingText)
        return;
    Window* parent = FindWindowEntry(w->parent);
    if (!parent)
        return;
    SendMessage(w->parent, WM_COMMAND, MAKEWPARAM(w->id, code), reinterpret_cast<LPARAM>(control));
}

namespace {

void Notify(HWND control, int code) {
    NotifyParent(control, code);
}

// The type is the low four bits of the style. It is read at each use because BM_SETSTYLE can
// change it while the button lives.
int ButtonType(const Window& w) {
    return static_cast<int>(w.style & 0x0F);
}

QString MnemonicText(const std::string& text) {
    return ToQString(text);
}

// A button shows its "&" letter underlined, but the letter is the dialog
// manager's to act on (IsDialogMessage walks the dialog's controls, panes
// included), not a shortcut of Qt's that would click the button on its own.
void SetButtonText(QAbstractButton* button, const std::string& text) {
    button->setText(MnemonicText(text));
    // This has to come after setText, which makes a shortcut of the "&" letter each time it is
    // called.
    button->setShortcut(QKeySequence());
}

// A static's text as it shows: an "&" underlines the character after it
// (the mnemonic, which the dialog manager acts on), "&&" shows one "&"; a
// static with SS_NOPREFIX shows its text as it stands. Line breaks and runs
// of blanks show as written.
void SetLabelText(QLabel* label, const std::string& text, bool noPrefix) {
    const QString plain = ToQString(text);
    QString shown;
    // Builds the text one character at a time as HTML: "Save &As" becomes "Save <u>A</u>s", and
    // "R&&D" shows as R&D. The index moves past the marking "&" here, so the character after it is
    // read once.
    for (qsizetype i = 0; i < plain.size(); ++i) {
        QChar c = plain[i];
        bool underlined = false;
        if (c == QLatin1Char('&') && !noPrefix) {
            // A last lone "&" marks nothing and shows nothing.
            if (++i == plain.size())
                break;
            c = plain[i];
            underlined = c != QLatin1Char('&');
        }
        // The LF of a CR LF makes the line break, so the CR is dropped.
        if (c == QLatin1Char('\r'))
            continue;
        // Since the label is set to rich text, a "<" or "&" of the program's has to be escaped, or
        // it would be read as markup.
        const QString one =
            c == QLatin1Char('\n') ? QStringLiteral("<br>") : QString(c).toHtmlEscaped();
        shown += underlined ? QStringLiteral("<u>") + one + QStringLiteral("</u>") : one;
    }
    label->setTextFormat(Qt::RichText);
    label->setText(QStringLiteral("<span style=\"white-space: pre-wrap\">") + shown +
                   QStringLiteral("</span>"));
}

// Copies a 1252 text to a caller's buffer of `max` bytes, with its zero.
LRESULT CopyOut(const std::string& text, WPARAM max, LPARAM buffer) {
    // The answer counts the characters without the zero: "Hello" into 5 bytes gives "Hell" and 4.
    // The test for a zero `max` keeps max - 1 from wrapping to a huge size.
    char* out = reinterpret_cast<char*>(buffer);
    if (!out || max == 0)
        return 0;
    const std::size_t n = std::min<std::size_t>(text.size(), max - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<LRESULT>(n);
}

// A null pointer reads as an empty text, so messages that carry a text can be sent without one.
std::string In(LPARAM text) {
    const char* p = reinterpret_cast<const char*>(text);
    return p ? p : "";
}

bool StartsWithNoCase(const QString& item, const QString& prefix) {
    return item.startsWith(prefix, Qt::CaseInsensitive);
}

// Radio buttons: the group runs from the last WS_GROUP control before this
// one up to the next WS_GROUP control.
std::vector<HWND> RadioGroup(HWND control) {
    // With the children A (WS_GROUP), B, C and D (WS_GROUP), asking for C walks back to A and then
    // forward until D, so A, B and C are looked at and the radio buttons among them returned. The
    // result is empty when the control has no parent or isn't in its list.
    std::vector<HWND> group;
    Window* w = FindWindowEntry(control);
    Window* parent = w ? FindWindowEntry(w->parent) : nullptr;
    if (!parent)
        return group;
    const auto& list = parent->children;
    auto at = std::find(list.begin(), list.end(), control);
    if (at == list.end())
        return group;
    auto first = at;
    while (first != list.begin()) {
        Window* c = FindWindowEntry(*first);
        if (c && (c->style & WS_GROUP))
            break;
        --first;
    }
    for (auto it = first; it != list.end(); ++it) {
        Window* c = FindWindowEntry(*it);
        // The first control is left out of this test: it usually carries WS_GROUP itself and would
        // end the group before it began.
        if (it != first && c && (c->style & WS_GROUP))
            break;
        if (c && c->kind == ControlKind::Button &&
            (ButtonType(*c) == BS_RADIOBUTTON || ButtonType(*c) == BS_AUTORADIOBUTTON))
            group.push_back(*it);
    }
    return group;
}

// `checked` is the state that BM_GETCHECK answers, and the widget is made to follow it. The
// widget's signals are blocked, so a state set by the program looks like no click or change. A
// radio button has no third state and shows anything but BST_CHECKED as off.
void SetCheck(Window& w, int state) {
    w.control->checked = state;
    if (auto* box = qobject_cast<QCheckBox*>(w.frame.data())) {
        const QSignalBlocker block(box);
        box->setCheckState(state == BST_CHECKED         ? Qt::Checked
                           : state == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                        : Qt::Unchecked);
    } else if (auto* radio = qobject_cast<QRadioButton*>(w.frame.data())) {
        const QSignalBlocker block(radio);
        radio->setChecked(state == BST_CHECKED);
    }
}

// A click as the user makes it: auto buttons change their state first.
void Clicked(HWND handle) {
    Window* w = FindWindowEntry(handle);
    if (!w)
        return;
    // By the time Qt reports a click it has already changed the widget's own state. Every branch
    // therefore sets the state again through SetCheck, working from `checked` and not from the
    // widget.
    switch (ButtonType(*w)) {
    case BS_AUTOCHECKBOX:
        SetCheck(*w, w->control->checked == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        break;
    case BS_AUTO3STATE:
        // Goes round the three states: unchecked 0, checked 1, indeterminate 2, then 0 again.
        SetCheck(*w, (w->control->checked + 1) % 3);
        break;
    case BS_AUTORADIOBUTTON:
        for (HWND other : RadioGroup(handle))
            if (Window* o = FindWindowEntry(other))
                SetCheck(*o, other == handle ? BST_CHECKED : BST_UNCHECKED);
        break;
    default:
        // Plain check boxes and radio buttons keep their state: the owner sets it.
        SetCheck(*w, w->control->checked);
        break;
    }
    // The parent is told last, so that a BM_GETCHECK it sends from its handler finds the new
    // state.
    Notify(handle, BN_CLICKED);
}

// Line of a multi-line edit (0-based), as 1252 text.
std::string EditLine(QPlainTextEdit* edit, int line) {
    // A line is a block of the document, which ends at a line break. A wrapped line is therefore
    // still one line, and a number out of range gives an empty text.
    const QTextBlock block = edit->document()->findBlockByNumber(line);
    return block.isValid() ? FromQString(block.text()) : std::string();
}

// Keeps the layer's focus with the control Qt focuses (Tab, clicks).
class FocusWatcher : public QObject {
public:
    explicit FocusWatcher(HWND handle, QObject* parent) : QObject(parent), mHandle(handle) {}

protected:
    // Only watches: the answer is false so that the widget goes on to take the focus itself. The
    // handle is looked up at each event because the window entry may be gone before the widget is.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            EventScope scope;
            if (FindWindowEntry(mHandle))
                MoveFocusTo(mHandle);
        }
        return false;
    }

private:
    HWND mHandle;
};

// A window whose procedure is not its class's own: a program subclassed it
// to see its messages.
bool IsSubclassed(const Window& w) {
    return w.cls && w.proc != w.cls->proc;
}

// An Alt chord is a system key (WM_SYSKEYDOWN, a mnemonic for the dialog
// manager), never text that an edit types.
bool IsSystemKey(QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const Qt::KeyboardModifiers mods = static_cast<QKeyEvent*>(event)->modifiers();
    // Ctrl with Alt is left out, since Windows treats AltGr as that pair and AltGr types
    // characters on many keyboards.
    return (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier);
}

// The input of a subclassed edit or list goes through the window procedure,
// as on Windows, and so do the system keys of every edit and list: the
// widget's key events (an edit's mouse events too) become queued messages,
// and the control's own procedure hands back to the widget what the
// program's procedure passes on (ReplayInput). The widget takes input
// directly while it is being given it back and while nobody subclassed the
// control.
class InputRouter : public QObject {
public:
    // With Keys, the widget keeps its mouse events and only its key events become messages.
    enum class Routes { KeysAndMouse, Keys };
    InputRouter(HWND handle, QObject* parent, Routes routes = Routes::KeysAndMouse)
        : QObject(parent), mHandle(handle), mRoutes(routes) {}

protected:
    // Answering true takes the event from the widget. It then comes back as a message, through the
    // window procedure and ControlProc to ReplayInput, if the program's procedure passes it on.
    bool eventFilter(QObject*, QEvent* event) override {
        Window* w = FindWindowEntry(mHandle);
        // `replaying` is what ends the round trip. Without this test the event that ReplayInput
        // sends to the widget would be caught here and queued again, without end.
        if (!w || !w->control || w->control->replaying)
            return false;
        // A multi-line edit's limit is kept as its input is replayed.
        const bool limited =
            w->control->limit > 0 && qobject_cast<QPlainTextEdit*>(parent()) != nullptr;
        // An edit or list that nobody subclassed, with no limit to keep, handles its input
        // straight away, apart from the system keys.
        if (!IsSubclassed(*w) && !IsSystemKey(event) && !limited)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            EventScope scope;
            return QueueKeyEvent(mHandle, static_cast<QKeyEvent*>(event),
                                 event->type() == QEvent::KeyPress);
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            if (mRoutes == Routes::Keys)
                return false;
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Plain hovering makes no messages: a move counts only while a button is held.
            if (event->type() == QEvent::MouseMove && mouse->buttons() == Qt::NoButton)
                return false;
            // Presses and releases of the other buttons stay with the widget, since ReplayInput
            // only knows the left button's messages.
            if (event->type() != QEvent::MouseMove && mouse->button() != Qt::LeftButton)
                return false;
            EventScope scope;
            const UINT message = event->type() == QEvent::MouseButtonPress      ? WM_LBUTTONDOWN
                                 : event->type() == QEvent::MouseButtonRelease  ? WM_LBUTTONUP
                                 : event->type() == QEvent::MouseButtonDblClick ? WM_LBUTTONDBLCLK
                                                                                : WM_MOUSEMOVE;
            // The cast relies on the filter being made with the watched widget as its parent, as
            // MakeControl does.
            QueueMouseEvent(mHandle, static_cast<QWidget*>(parent()), mouse, message);
            return true;
        }
        default:
            return false;
        }
    }

private:
    HWND mHandle;
    Routes mRoutes;
};

// The input messages that are replayed don't carry all the modifiers, so they are read from the
// key state at the time of the replay.
Qt::KeyboardModifiers HeldModifiers() {
    Qt::KeyboardModifiers modifiers;
    if (GetKeyState(VK_SHIFT) < 0)
        modifiers |= Qt::ShiftModifier;
    if (GetKeyState(VK_CONTROL) < 0)
        modifiers |= Qt::ControlModifier;
    if (GetKeyState(VK_MENU) < 0)
        modifiers |= Qt::AltModifier;
    return modifiers;
}

// Lengths as a Windows edit counts them: a line break is its two
// characters.
int WindowsLength(const QString& text) {
    // "ab\ncd" has 5 characters in Qt and counts 6 here. The paragraph separator is counted as
    // well because QTextCursor::selectedText uses it in place of the line feed.
    return static_cast<int>(text.size() + text.count(QChar('\n')) +
                            text.count(QChar::ParagraphSeparator));
}

// A multi-line edit's positions as Windows counts them, a line break two
// characters (CR LF), and back: an offset inside a line break is taken as
// the place before it.
int WindowsOffset(const QPlainTextEdit& edit, int position) {
    // The text before the position is measured, so in "ab\ncd" position 3, the "c", is offset 4.
    return WindowsLength(edit.toPlainText().left(position));
}

// The reverse of WindowsOffset: in "ab\ncd" offset 4 gives position 3, and offset 3, between CR
// and LF, gives 2. An offset past the end gives the end of the text.
int DocumentPosition(const QPlainTextEdit& edit, int offset) {
    const QString text = edit.toPlainText();
    int counted = 0;
    int position = 0;
    while (position < text.size()) {
        const int cost = text[position] == QChar('\n') ? 2 : 1;
        if (counted + cost > offset)
            break;
        counted += cost;
        ++position;
    }
    return position;
}

// How many characters a multi-line edit under its EM_LIMITTEXT still takes
// in place of its selection; no limit, as many as can be.
int RoomInEdit(const ControlState& state, const QPlainTextEdit& edit) {
    // The selection counts as room because the new text replaces it: with a limit of 10, a length
    // of 8 and 3 selected, 5 characters fit. The result is held at zero because a text set by the
    // program may be longer than the limit.
    if (state.limit <= 0)
        return std::numeric_limits<int>::max();
    const int length = WindowsLength(edit.toPlainText());
    const int selected = WindowsLength(edit.textCursor().selectedText());
    return std::max(0, state.limit - (length - selected));
}

// `text` put in place of a multi-line edit's selection, as much of it as
// the limit leaves room for (the rest is dropped and the parent told, as
// when a Windows edit is full); a line break is kept whole or not at all.
void InsertUpToLimit(HWND handle, const ControlState& state, QPlainTextEdit& edit, QString text) {
    // Line breaks are brought to a single LF first, so that each is counted once, as two
    // characters. With room for 3, "ab\ncd" puts in "ab": the break needs 2 and only 1 is left.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    int room = RoomInEdit(state, edit);
    qsizetype fits = 0;
    while (fits < text.size()) {
        const int cost = text[fits] == QChar('\n') ? 2 : 1;
        if (cost > room)
            break;
        room -= cost;
        ++fits;
    }
    QTextCursor cursor = edit.textCursor();
    // insertText removes the selection even when nothing fits. The change is reported through
    // textChanged, so EN_CHANGE reaches the parent before EN_MAXTEXT does.
    cursor.insertText(text.left(fits));
    edit.setTextCursor(cursor);
    if (fits < text.size())
        Notify(handle, EN_MAXTEXT);
}

// An edit's or a list's own handling of the input messages: the widget is
// given the input. Keys move and select (WM_KEYDOWN, a list notifying its
// new selection); characters are typed, a backspace deletes (WM_CHAR), as
// in a Windows edit; a list looks the character up among its rows.
bool ReplayInput(Window& w, QWidget* widget, UINT message, WPARAM wParam, LPARAM lParam) {
    // Sets `replaying` for as long as this call runs and clears it on every way out. sendEvent
    // delivers at once, so the flag covers all the widget does with the event, and InputRouter
    // lets it through.
    struct Replaying {
        explicit Replaying(ControlState& s) : state(s) { state.replaying = true; }
        ~Replaying() { state.replaying = false; }
        ControlState& state;
    } replaying(*w.control);
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP: {
        if (wParam == VK_BACK)
            return true; // WM_CHAR deletes
        // A full multi-line edit takes no more line breaks.
        auto* multi = qobject_cast<QPlainTextEdit*>(widget);
        // A line break counts as two characters, so Enter needs room for two. It is stopped at the
        // key press because that is where the widget breaks the line; the CR that follows as
        // WM_CHAR does nothing below.
        if (multi && wParam == VK_RETURN && message == WM_KEYDOWN &&
            RoomInEdit(*w.control, *multi) < 2) {
            Notify(w.handle, EN_MAXTEXT);
            return true;
        }
        const int key = QtKeyFromVirtualKey(static_cast<int>(wParam));
        // A key with no counterpart in Qt is taken as handled and has no effect.
        if (key == 0)
            return true;
        // The event carries no text. The character comes with WM_CHAR, and would be typed twice if
        // it were given here too.
        QKeyEvent event(message == WM_KEYDOWN ? QEvent::KeyPress : QEvent::KeyRelease, key,
                        HeldModifiers());
        QCoreApplication::sendEvent(widget, &event);
        return true;
    }
    case WM_CHAR: {
        const auto byte = static_cast<unsigned char>(wParam);
        if (byte == 8) {
            QKeyEvent event(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            QCoreApplication::sendEvent(widget, &event);
        } else if (byte >= 0x20 && byte != 0x7F) {
            // A full multi-line edit takes no more characters.
            auto* multi = qobject_cast<QPlainTextEdit*>(widget);
            if (multi && RoomInEdit(*w.control, *multi) < 1) {
                Notify(w.handle, EN_MAXTEXT);
                return true;
            }
            // The byte goes through ToQString as a text of one character, so that it is converted
            // as the control's other texts are. The event has key 0, as only its text matters.
            const char text[2] = {static_cast<char>(byte), 0};
            QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, ToQString(text));
            QCoreApplication::sendEvent(widget, &event);
        }
        return true;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE: {
        // The coordinates are signed 16-bit values: a drag past the left edge sends 0xFFFF, which
        // must be read as -1 and not as 65535.
        const QPointF at(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
        const QEvent::Type type = message == WM_LBUTTONDOWN     ? QEvent::MouseButtonPress
                                  : message == WM_LBUTTONUP     ? QEvent::MouseButtonRelease
                                  : message == WM_LBUTTONDBLCLK ? QEvent::MouseButtonDblClick
                                                                : QEvent::MouseMove;
        // Qt wants a move to name no button, while the buttons held during it are given apart,
        // from MK_LBUTTON. For a press the left button is counted as held even if wParam doesn't
        // say so.
        const Qt::MouseButton button = message == WM_MOUSEMOVE ? Qt::NoButton : Qt::LeftButton;
        Qt::MouseButtons buttons = (wParam & MK_LBUTTON) ? Qt::LeftButton : Qt::NoButton;
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK)
            buttons |= Qt::LeftButton;
        QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, HeldModifiers());
        QCoreApplication::sendEvent(widget, &event);
        return true;
    }
    default:
        // Not an input message: ControlProc goes on to look at it.
        return false;
    }
}

class ListBoxWidget : public QListWidget {
public:
    using QListWidget::QListWidget;
};

// A multi-line edit whose text keeps inside a formatting rectangle: the
// margins from its area's edges to the rectangle's.
class MultiLineEditWidget : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    // Opens up setViewportMargins, which is protected in QAbstractScrollArea, for the EM_SETRECT
    // handling in ControlProc.
    void SetTextMargins(int left, int top, int right, int bottom) {
        setViewportMargins(left, top, right, bottom);
    }
};

// A single-line edit whose text is masked: its text is a secret.
bool IsPasswordEdit(const Window& w) {
    // Goes by the present style and not the one the edit was made with, so EM_SETPASSWORDCHAR
    // turns the treatment on and off.
    return w.kind == ControlKind::Edit && (w.style & ES_PASSWORD) && !(w.style & ES_MULTILINE);
}

void WipeBytes(std::string& text) {
    // The string is stretched to its capacity, which allocates nothing, so that characters left
    // behind by an earlier, longer text are overwritten too. explicit_bzero is used because an
    // ordinary memset just before clear() may be optimized away.
    text.resize(text.capacity());
    explicit_bzero(text.data(), text.size());
    text.clear();
}

// Takes the copy and cut keys from a password edit: Qt refuses to copy a
// masked text but would still delete the selection for a cut.
class PasswordKeys : public QObject {
public:
    PasswordKeys(HWND handle, QObject* parent) : QObject(parent), mHandle(handle) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Qt offers a key as ShortcutOverride before it sends it as KeyPress. Both have to be
        // caught, or a shortcut elsewhere in the window could still act on it.
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        const Window* w = FindWindowEntry(mHandle);
        if (!w || !IsPasswordEdit(*w))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->matches(QKeySequence::Copy) && !key->matches(QKeySequence::Cut))
            return false;
        // Accepted, the key overrides any shortcut of the same keys too.
        event->accept();
        return true;
    }

private:
    HWND mHandle;
};

} // namespace

// Clears both places that can hold the text: the window's own copy and the widget's buffer. Does
// nothing for other controls, so it can be called for any window.
void WipePasswordEdit(Window& w) {
    if (!IsPasswordEdit(w))
        return;
    WipeBytes(w.text);
    auto* line = qobject_cast<QLineEdit*>(w.frame.data());
    if (!line)
        return;
    // The copy shares the widget's own buffer: zeros written through it
    // reach the characters the widget holds, and those a shortening left
    // behind in the room after them.
    QString text = line->text();
    if (!text.isEmpty()) {
        // data_ptr() gives the shared buffer without detaching. The usual non-const access would
        // first make a private copy, and the zeros would go there. The length covers the unused
        // room as well: 6 characters with 10 free are 32 bytes.
        auto& data = text.data_ptr();
        explicit_bzero(data.data(), static_cast<std::size_t>(text.size() + data.freeSpaceAtEnd()) *
                                        sizeof(char16_t));
    }
    text = QString();
    // Nobody hears of it: the window and its parent are going.
    const QSignalBlocker quiet(line);
    line->setText(QString());
}

// Makes the Qt widget for a class name, which must come in upper case, and ties its signals to the
// window. On success `frame` and `client` are the same widget. For a class it doesn't know the
// answer is false, with `control` set but no widget.
bool MakeControl(Window& w, const std::string& upper, QWidget* parentWidget) {
    w.control = std::make_unique<ControlState>();
    // The signal handlers below keep the handle and not the Window, and look it up when they run,
    // because the window may be gone by then.
    const HWND handle = w.handle;
    QWidget* widget = nullptr;
    if (upper == "BUTTON") {
        const int type = static_cast<int>(w.style & 0x0F);
        if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
            type == BS_AUTO3STATE) {
            auto* box = new QCheckBox(parentWidget);
            SetButtonText(box, w.text);
            box->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
            QObject::connect(box, &QAbstractButton::clicked, box, [handle] {
                EventScope scope;
                Clicked(handle);
            });
            widget = box;
        } else if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
            auto* radio = new QRadioButton(parentWidget);
            SetButtonText(radio, w.text);
            // Qt would otherwise group all radio buttons of one parent. Here the group is set by
            // WS_GROUP and kept by Clicked, and a plain BS_RADIOBUTTON must not change unless its
            // owner says so.
            radio->setAutoExclusive(false);
            QObject::connect(radio, &QAbstractButton::clicked, radio, [handle] {
                EventScope scope;
                Clicked(handle);
            });
            widget = radio;
        } else if (type == BS_OWNERDRAW) {
            // The widget is made elsewhere and left in w.client, from where it is taken up for the
            // common steps at the end.
            MakeOwnerDrawnButton(w, parentWidget);
            widget = w.client;
        } else if (type == BS_GROUPBOX) {
            auto* group = new QGroupBox(MnemonicText(w.text), parentWidget);
            group->setFocusPolicy(Qt::NoFocus);
            widget = group;
        } else {
            auto* button = new QPushButton(parentWidget);
            SetButtonText(button, w.text);
            // Otherwise Qt could make the button with the focus the default one in a dialog, while
            // here that is set by the button's style.
            button->setAutoDefault(false);
            button->setDefault(type == BS_DEFPUSHBUTTON);
            QObject::connect(button, &QAbstractButton::clicked, button, [handle] {
                EventScope scope;
                Clicked(handle);
            });
            widget = button;
        }
    } else if (upper == "EDIT") {
        if (w.style & ES_MULTILINE) {
            auto* edit = new MultiLineEditWidget(parentWidget);
            // The text is set before the signal is connected, so the first text neither marks the
            // edit as modified nor sends EN_CHANGE.
            edit->setPlainText(ToQString(w.text));
            edit->setReadOnly(w.style & ES_READONLY);
            edit->setTabChangesFocus(true);
            QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [handle] {
                EventScope scope;
                if (Window* me = FindWindowEntry(handle)) {
                    // This is set for the program's own changes too. WM_SETTEXT therefore clears
                    // it again once the new text is in place.
                    me->control->modified = true;
                    Notify(handle, EN_CHANGE);
                }
            });
            widget = edit;
        } else {
            auto* edit = new QLineEdit(ToQString(w.text), parentWidget);
            edit->setReadOnly(w.style & ES_READONLY);
            if (w.style & ES_PASSWORD)
                edit->setEchoMode(QLineEdit::Password);
            if (w.style & ES_RIGHT)
                edit->setAlignment(Qt::AlignRight);
            else if (w.style & ES_CENTER)
                edit->setAlignment(Qt::AlignHCenter);
            QObject::connect(
                edit, &QLineEdit::textChanged, edit, [handle, edit](const QString& text) {
                    EventScope scope;
                    Window* me = FindWindowEntry(handle);
                    if (!me)
                        return;
                    // For an edit that keeps one case, the corrected text is set and this handler
                    // runs again inside setText. The inner call finds nothing to correct, marks
                    // the change and notifies; the outer one returns, so "aB" turned to "AB" sends
                    // a single EN_CHANGE. If both styles are set, upper case wins.
                    if (me->style & (ES_UPPERCASE | ES_LOWERCASE)) {
                        const QString cased =
                            (me->style & ES_UPPERCASE) ? text.toUpper() : text.toLower();
                        if (cased != text) {
                            // setText moves the cursor to the end, which would upset typing in the
                            // middle of a text.
                            const int cursor = edit->cursorPosition();
                            edit->setText(cased);
                            edit->setCursorPosition(cursor);
                            return;
                        }
                    }
                    me->control->modified = true;
                    Notify(handle, EN_CHANGE);
                });
            widget = edit;
        }
    } else if (upper == "LISTBOX") {
        QListWidget* list = IsOwnerDrawnList(w.style) ? MakeOwnerDrawnList(handle, parentWidget)
                                                      : new ListBoxWidget(parentWidget);
        // The extended style wins when both multiple-selection styles are set.
        list->setSelectionMode((w.style & LBS_EXTENDEDSEL)   ? QAbstractItemView::ExtendedSelection
                               : (w.style & LBS_MULTIPLESEL) ? QAbstractItemView::MultiSelection
                                                             : QAbstractItemView::SingleSelection);
        if (w.style & LBS_SORT)
            list->setSortingEnabled(true);
        QObject::connect(list, &QListWidget::itemSelectionChanged, list, [handle] {
            EventScope scope;
            // A list only speaks to its parent when it has LBS_NOTIFY. The style is read when the
            // signal comes, and changes made under `settingText` are silenced later, in
            // NotifyParent.
            if (Window* me = FindWindowEntry(handle); me && (me->style & LBS_NOTIFY))
                Notify(handle, LBN_SELCHANGE);
        });
        QObject::connect(list, &QListWidget::itemDoubleClicked, list, [handle] {
            EventScope scope;
            if (Window* me = FindWindowEntry(handle); me && (me->style & LBS_NOTIFY))
                Notify(handle, LBN_DBLCLK);
        });
        widget = list;
    } else if (upper == "COMBOBOX") {
        auto* combo = new QComboBox(parentWidget);
        // The low two bits hold the kind of combo box. Only a drop-down list has no edit field, so
        // the other kinds are editable.
        combo->setEditable((w.style & 0x03) != CBS_DROPDOWNLIST);
        // Qt would by default add the typed text to the list on Enter.
        combo->setInsertPolicy(QComboBox::NoInsert);
        QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [handle] {
            EventScope scope;
            Notify(handle, CBN_SELCHANGE);
        });
        if (combo->isEditable())
            QObject::connect(combo, &QComboBox::editTextChanged, combo, [handle] {
                EventScope scope;
                Notify(handle, CBN_EDITCHANGE);
            });
        widget = combo;
    } else if (upper == "STATIC") {
        auto* label = new QLabel(parentWidget);
        const int type = static_cast<int>(w.style & 0x1F);
        // The six rectangle and frame styles follow one another, and the table is in the same
        // order: SS_BLACKFRAME is the fourth and takes index 3, the black border. These statics
        // show no text.
        if (type >= SS_BLACKRECT && type <= SS_WHITEFRAME) {
            static const char* const kStyles[] = {
                "background: black;",       "background: gray;",       "background: white;",
                "border: 1px solid black;", "border: 1px solid gray;", "border: 1px solid white;"};
            label->setStyleSheet(QString::fromLatin1(kStyles[type - SS_BLACKRECT]));
        } else {
            // A static's "&" marks the mnemonic of the control after it.
            SetLabelText(label, w.text, (w.style & SS_NOPREFIX) != 0);
            label->setWordWrap(type != SS_LEFTNOWORDWRAP && type != SS_SIMPLE);
            label->setAlignment((type == SS_CENTER  ? Qt::AlignHCenter
                                 : type == SS_RIGHT ? Qt::AlignRight
                                                    : Qt::AlignLeft) |
                                Qt::AlignTop);
        }
        widget = label;
    } else if (upper == "SCROLLBAR") {
        auto* bar =
            new QScrollBar((w.style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parentWidget);
        bar->setRange(0, 100);
        const UINT message = (w.style & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
        // Qt gives this signal when the slider's position has moved but its value has not. The
        // wanted position is read and the slider put back to `sbPos`, so the bar moves only if the
        // parent answers with SBM_SETPOS. With sbPos 10, a click on the arrow asks for 11, the
        // slider returns to 10 and the parent gets the scroll message.
        QObject::connect(bar, &QScrollBar::actionTriggered, bar,
                         [handle, bar, message](int action) {
                             EventScope scope;
                             Window* me = FindWindowEntry(handle);
                             if (!me)
                                 return;
                             const int code = ScrollCodeOfSliderAction(action);
                             const int target = bar->sliderPosition();
                             bar->setSliderPosition(me->control->sbPos);
                             // A negative code stands for an action with no scroll message. Only
                             // SB_THUMBTRACK carries the position, which has to fit the 16 bits of
                             // the high word.
                             if (code >= 0 && FindWindowEntry(me->parent))
                                 SendMessage(me->parent, message,
                                             MAKEWPARAM(code, code == SB_THUMBTRACK ? target : 0),
                                             reinterpret_cast<LPARAM>(handle));
                         });
        widget = bar;
    } else {
        return false;
    }
    // Tab stops: only WS_TABSTOP controls take the focus by Tab; a click may
    // still focus an edit or a list.
    if (!(w.style & WS_TABSTOP) && widget->focusPolicy() != Qt::NoFocus)
        SetWindowFocusPolicy(widget, upper == "STATIC" ? Qt::NoFocus : Qt::ClickFocus);
    else if (w.style & WS_TABSTOP)
        SetWindowFocusPolicy(widget, Qt::StrongFocus);
    // The filters have the widget as their parent, so they are deleted with it.
    widget->installEventFilter(new FocusWatcher(handle, widget));
    if (qobject_cast<QLineEdit*>(widget)) {
        widget->installEventFilter(new InputRouter(handle, widget));
        // Qt asks the filter installed last first. PasswordKeys must therefore come after
        // InputRouter: it then takes the copy and cut keys before they can be queued as messages,
        // and it sees the replayed ones as well.
        widget->installEventFilter(new PasswordKeys(handle, widget));
    } else if (qobject_cast<QPlainTextEdit*>(widget)) {
        // A multi-line edit's keys reach the program's procedure too; its
        // mouse goes to the viewport, which keeps it.
        widget->installEventFilter(new InputRouter(handle, widget));
    } else if (qobject_cast<QListWidget*>(widget)) {
        // A list's keys reach the program's procedure; its mouse stays the
        // list's own (an owner-drawn list gives it as messages itself).
        widget->installEventFilter(new InputRouter(handle, widget, InputRouter::Routes::Keys));
    }
    // In an editable combo box it is the inner line edit that gets the focus, so it is watched
    // too, under the combo's own handle.
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(new FocusWatcher(handle, combo));
    w.frame = widget;
    w.client = widget;
    return true;
}

// A message passes through these steps in order: an owner-drawn button's own handling, the
// messages all controls share, then those of the control's kind. What none of them answers goes to
// DefWindowProc. Until MakeControl has made the widget, everything goes there directly.
LRESULT ControlProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = FindWindowEntry(handle);
    if (!w || !w->control || !w->frame)
        return DefWindowProc(handle, message, wParam, lParam);
    ControlState& state = *w->control;
    QWidget* widget = w->frame;
    if (w->ownerDrawn) {
        LRESULT result = 0;
        if (OwnerDrawnButtonMessage(*w, message, wParam, lParam, &result))
            return result;
    }

    // Texts common to all controls.
    switch (message) {
    case WM_SETTEXT: {
        std::string text = In(lParam);
        // A password edit keeps its text in its widget alone.
        const bool secret = IsPasswordEdit(*w);
        w->text = secret ? std::string() : text;
        // Keeps the widget's change signals from notifying the parent while the text is replaced.
        // An edit's EN_CHANGE is sent once, by hand, below.
        state.settingText = true;
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            SetButtonText(button, text);
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            group->setTitle(ToQString(text));
        else if (auto* line = qobject_cast<QLineEdit*>(widget))
            line->setText(ToQString(text));
        else if (auto* edit = qobject_cast<QPlainTextEdit*>(widget))
            edit->setPlainText(
                ToQString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        else if (auto* label = qobject_cast<QLabel*>(widget))
            SetLabelText(label, text, (w->style & SS_NOPREFIX) != 0);
        else if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->isEditable())
            combo->setEditText(ToQString(text));
        state.settingText = false;
        // This must come after the text is set, as the textChanged handlers have just set it to
        // true.
        state.modified = false;
        if (secret)
            WipeBytes(text);
        // An edit tells its parent that the text changed, even from SetWindowText.
        if (w->kind == ControlKind::Edit)
            Notify(handle, EN_CHANGE);
        return TRUE;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        // Buttons, groups and statics answer from the window's own text. An edit or combo box is
        // asked itself, because the user may have changed it.
        std::string text = w->text;
        if (auto* line = qobject_cast<QLineEdit*>(widget))
            text = FromQString(line->text());
        else if (auto* edit = qobject_cast<QPlainTextEdit*>(widget))
            text = FromQString(edit->toPlainText().replace('\n', QStringLiteral("\r\n")));
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            text = FromQString(combo->currentText());
        // The length counts a multi-line edit's breaks as CR LF, just as the text is copied out:
        // two lines "a" and "b" give 4. It leaves out the closing zero, so a buffer needs one byte
        // more.
        if (message == WM_GETTEXTLENGTH)
            return static_cast<LRESULT>(text.size());
        const LRESULT copied = CopyOut(text, wParam, lParam);
        if (IsPasswordEdit(*w))
            WipeBytes(text);
        return copied;
    }
    case WM_SETFONT:
        w->font = reinterpret_cast<HFONT>(wParam);
        // The control writes its text in the font it was given from now on
        // (without one, in the font it was made with).
        if (w->font)
            widget->setFont(FontFromHandle(w->font));
        if (LOWORD(lParam))
            widget->update();
        return 0;
    case WM_ENABLE:
        return 0;
    default:
        break;
    }

    switch (w->kind) {
    case ControlKind::Button:
        switch (message) {
        case BM_GETCHECK:
            return state.checked;
        case BM_SETCHECK:
            // A value above 2 is taken as plain checked: 5 sets 1.
            SetCheck(*w, static_cast<int>(wParam) > 2 ? BST_CHECKED : static_cast<int>(wParam));
            return 0;
        case BM_GETSTATE:
            // The check state is in the low bits, and 0x0008 is the bit that says the button has
            // the focus.
            return state.checked | (widget->hasFocus() ? 0x0008 : 0);
        case BM_SETSTATE:
            return 0;
        case BM_SETSTYLE: {
            // Only the low word belongs to the button's own styles. The high word, with
            // WS_TABSTOP, WS_GROUP and the like, is kept.
            w->style = (w->style & ~0xFFFFu) | static_cast<DWORD>(wParam & 0xFFFF);
            if (auto* push = qobject_cast<QPushButton*>(widget))
                push->setDefault((wParam & 0x0F) == BS_DEFPUSHBUTTON);
            return 0;
        }
        case BM_CLICK:
            // click() emits the same signal as the user's click, so the state changes and
            // BN_CLICKED goes out through Clicked. A disabled button ignores it.
            if (auto* button = qobject_cast<QAbstractButton*>(widget))
                button->click();
            return 0;
        case WM_GETDLGCODE: {
            // The answer follows the present style, so after a BM_SETSTYLE the dialog manager sees
            // which button is the default one.
            const int type = ButtonType(*w);
            if (type == BS_DEFPUSHBUTTON)
                return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
            if (type == BS_PUSHBUTTON)
                return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
            if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)
                return DLGC_BUTTON | DLGC_RADIOBUTTON;
            if (type == BS_GROUPBOX)
                return DLGC_STATIC;
            return DLGC_BUTTON;
        }
        default:
            break;
        }
        break;
    case ControlKind::Edit: {
        // Exactly one of these is set, depending on ES_MULTILINE when the edit was made. The
        // branches below that test `line` and then use `multi` rely on it.
        auto* line = qobject_cast<QLineEdit*>(widget);
        auto* multi = qobject_cast<QPlainTextEdit*>(widget);
        const bool keyInput = message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR;
        // A single-line edit is given its key and mouse messages back. For a multi-line one only
        // the keys are, because its mouse events go straight to the viewport and never became
        // messages.
        if ((line || (multi && keyInput)) && ReplayInput(*w, widget, message, wParam, lParam))
            return 0;
        switch (message) {
        case EM_LIMITTEXT:
            // A single-line edit keeps the limit itself, through its maximum length. For a
            // multi-line one the number is only stored, and RoomInEdit works from it; there zero
            // means no limit.
            state.limit = static_cast<int>(wParam);
            if (line)
                line->setMaxLength(wParam ? static_cast<int>(wParam) : 32767);
            return 0;
        case EM_SETRECT:
        case EM_SETRECTNP: {
            // The text keeps inside the rectangle: margins from the client
            // area's edges to it. A null rectangle gives the whole area back.
            const auto* rect = reinterpret_cast<const RECT*>(lParam);
            // The rectangle is stored as given, so that EM_GETRECT answers the same one even where
            // a margin was cut to zero.
            state.hasFormatRect = rect != nullptr;
            if (rect)
                state.formatRect = *rect;
            // A rectangle reaching past an edge (a single-line edit's right
            // edge, a multi-line one's bottom) leaves no margin there.
            const QRect client = widget->contentsRect();
            // QRect's right and bottom are the last pixel inside, hence the + 1. In an area 200
            // wide, a rectangle ending at 190 leaves a margin of 10, and one ending at 250 would
            // give -50, which becomes 0.
            const QMargins margins =
                rect ? QMargins(std::max<int>(rect->left - client.left(), 0),
                                std::max<int>(rect->top - client.top(), 0),
                                std::max<int>(client.right() + 1 - rect->right, 0),
                                std::max<int>(client.bottom() + 1 - rect->bottom, 0))
                     : QMargins();
            if (line)
                line->setTextMargins(margins);
            else if (auto* lines = dynamic_cast<MultiLineEditWidget*>(widget))
                lines->SetTextMargins(margins.left(), margins.top(), margins.right(),
                                      margins.bottom());
            if (message == EM_SETRECT)
                widget->update();
            return 0;
        }
        case EM_GETRECT: {
            auto* out = reinterpret_cast<RECT*>(lParam);
            if (!out)
                return 0;
            if (state.hasFormatRect) {
                *out = state.formatRect;
            } else {
                const QRect client = widget->contentsRect();
                *out = RECT{client.left(), client.top(), client.right() + 1, client.bottom() + 1};
            }
            return 0;
        }
        case EM_GETSEL: {
            // Without a selection both ends are the caret's place. A multi-line edit's positions
            // are turned into Windows offsets, the form in which EM_SETSEL takes them back.
            int start = 0, end = 0;
            if (line) {
                start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
                end = line->hasSelectedText() ? line->selectionEnd() : start;
            } else if (multi) {
                start = WindowsOffset(*multi, multi->textCursor().selectionStart());
                end = WindowsOffset(*multi, multi->textCursor().selectionEnd());
            }
            if (wParam)
                *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
            if (lParam)
                *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
            // Each end has only 16 bits here: a selection from 3 to 7 gives 0x00070003. For longer
            // texts the two pointers carry the full values.
            return MAKELRESULT(start, end);
        }
        case EM_SETSEL: {
            // Win32 form: wParam start, lParam end; -1 as start removes the
            // selection, -1 as end means the end of the text.
            int start = static_cast<int>(static_cast<LONG>(wParam));
            int end = static_cast<int>(static_cast<LONG>(lParam));
            if (line) {
                const int length = static_cast<int>(line->text().size());
                if (start < 0) {
                    line->deselect();
                    return TRUE;
                }
                if (end < 0 || end > length)
                    end = length;
                start = std::min(start, length);
                // setSelection wants a start and a length, so ends given in reverse order are
                // swapped: 8 and 3 select 5 characters from 3.
                line->setSelection(std::min(start, end), std::abs(end - start));
            } else if (multi) {
                QTextCursor cursor = multi->textCursor();
                // characterCount includes the separator that closes the last paragraph, which is
                // no place a cursor can be put after.
                const int length = multi->document()->characterCount() - 1;
                if (start < 0) {
                    cursor.clearSelection();
                } else {
                    end = end < 0 ? length : std::min(DocumentPosition(*multi, end), length);
                    // The first call sets anchor and caret at the start, and the second moves the
                    // caret alone. In the other order nothing would be selected up to `end`.
                    cursor.setPosition(std::min(DocumentPosition(*multi, start), length));
                    cursor.setPosition(end, QTextCursor::KeepAnchor);
                }
                multi->setTextCursor(cursor);
            }
            return TRUE;
        }
        // The text replaces the selection, or goes in at the caret without one. A null text counts
        // as empty and so just deletes the selection. The limit is kept by the line edit itself,
        // or by InsertUpToLimit.
        case EM_REPLACESEL:
            if (line)
                line->insert(ToQString(In(lParam)));
            else if (multi)
                InsertUpToLimit(handle, state, *multi, ToQString(In(lParam)));
            return 0;
        case EM_GETMODIFY:
            return state.modified ? TRUE : FALSE;
        case EM_SETMODIFY:
            state.modified = wParam != 0;
            return 0;
        case EM_GETLINECOUNT:
            return multi ? multi->document()->blockCount() : 1;
        case EM_LINEINDEX: {
            if (!multi)
                return 0;
            // -1 asks for the line the caret is in. A line past the last one answers -1.
            int lineNo = static_cast<int>(static_cast<LONG>(wParam));
            if (lineNo < 0)
                lineNo = multi->textCursor().blockNumber();
            const QTextBlock block = multi->document()->findBlockByNumber(lineNo);
            return block.isValid() ? block.position() : -1;
        }
        case EM_LINEFROMCHAR: {
            if (!multi)
                return 0;
            const int at = static_cast<int>(static_cast<LONG>(wParam));
            const QTextBlock block =
                at < 0 ? multi->textCursor().block() : multi->document()->findBlock(at);
            return block.isValid() ? block.blockNumber() : 0;
        }
        case EM_LINELENGTH: {
            if (line)
                return line->text().size();
            const int at = static_cast<int>(static_cast<LONG>(wParam));
            const QTextBlock block = multi->document()->findBlock(std::max(at, 0));
            // A block's length includes its separator: the line "abc" has length 4 and answers 3.
            return block.isValid() ? block.length() - 1 : 0;
        }
        case EM_GETLINE: {
            // The buffer's first word holds its size; the line is not ended
            // with a zero, as on Windows.
            char* buffer = reinterpret_cast<char*>(lParam);
            if (!buffer)
                return 0;
            // The size has to be read before the text is copied, since the text overwrites it. It
            // is copied with memcpy because a character buffer need not be aligned for a WORD.
            WORD size;
            std::memcpy(&size, buffer, sizeof size);
            const std::string text =
                line ? FromQString(line->text()) : EditLine(multi, static_cast<int>(wParam));
            const std::size_t n = std::min<std::size_t>(text.size(), size);
            std::memcpy(buffer, text.data(), n);
            return static_cast<LRESULT>(n);
        }
        case EM_GETFIRSTVISIBLELINE:
            return multi ? multi->cursorForPosition(QPoint(0, 0)).blockNumber() : 0;
        // The style bit is changed along with the widget, so that whoever reads the window's style
        // finds the present state.
        case EM_SETREADONLY:
            if (line)
                line->setReadOnly(wParam != 0);
            else if (multi)
                multi->setReadOnly(wParam != 0);
            if (wParam)
                w->style |= ES_READONLY;
            else
                w->style &= ~static_cast<DWORD>(ES_READONLY);
            return TRUE;
        case EM_SETPASSWORDCHAR:
            // A single-line edit only; the style follows, so that copying
            // and cutting are refused exactly while the text is masked.
            if (line) {
                line->setEchoMode(wParam ? QLineEdit::Password : QLineEdit::Normal);
                if (wParam)
                    w->style |= ES_PASSWORD;
                else
                    w->style &= ~static_cast<DWORD>(ES_PASSWORD);
            }
            return 0;
        case EM_CANUNDO:
            return line ? line->isUndoAvailable() : multi->document()->isUndoAvailable();
        case EM_UNDO:
        case WM_UNDO:
            if (line)
                line->undo();
            else
                multi->undo();
            return TRUE;
        case EM_EMPTYUNDOBUFFER:
            if (multi)
                multi->document()->clearUndoRedoStacks();
            return 0;
        case EM_SCROLLCARET:
            if (multi)
                multi->ensureCursorVisible();
            return TRUE;
        case WM_CUT:
            // A password never reaches the clipboard.
            if (IsPasswordEdit(*w))
                return 0;
            if (line)
                line->cut();
            else
                multi->cut();
            return 0;
        case WM_COPY:
            if (IsPasswordEdit(*w))
                return 0;
            if (line)
                line->copy();
            else
                multi->copy();
            return 0;
        // QPlainTextEdit has no maximum length of its own, so with a limit set the text is fetched
        // here and put in by InsertUpToLimit. Without one the widget pastes by itself.
        case WM_PASTE:
            if (line)
                line->paste();
            else if (state.limit > 0) {
                // An empty clipboard pastes nothing, the selection kept.
                const QString text = QApplication::clipboard()->text();
                if (!text.isEmpty())
                    InsertUpToLimit(handle, state, *multi, text);
            } else
                multi->paste();
            return 0;
        case WM_CLEAR:
            if (line)
                line->del();
            else
                multi->textCursor().removeSelectedText();
            return 0;
        case WM_GETDLGCODE:
            // Asks the dialog manager to leave characters and arrow keys to the edit.
            // DLGC_HASSETSEL tells it that the text can be selected with EM_SETSEL when the focus
            // arrives.
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        default:
            break;
        }
        break;
    }
    case ControlKind::ListBox: {
        auto* list = static_cast<QListWidget*>(widget);
        const int count = list->count();
        // wParam as a signed number, for the messages that carry a row in it. Some use it
        // otherwise: LB_GETSELITEMS passes the size of its buffer.
        const int index = static_cast<int>(static_cast<LONG>(wParam));
        const bool ownerDrawn = IsOwnerDrawnList(w->style);
        // The keys come back to the widget here, which selects and notifies as for the user's own
        // input. This comes before the owner-drawn handling, so that such lists take keys in the
        // same way.
        if ((message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR) &&
            ReplayInput(*w, widget, message, wParam, lParam))
            return 0;
        // An owner-drawn list without texts keeps only each item's data.
        const bool texts = OwnerDrawnListKeepsTexts(w->style);
        if (ownerDrawn) {
            LRESULT result = 0;
            if (OwnerDrawnListMessage(*w, message, wParam, lParam, &result))
                return result;
        }
        switch (message) {
        case LB_ADDSTRING:
        case LB_INSERTSTRING: {
            int at = count;
            // An index of -1 adds at the end, and the row count itself is allowed and means the
            // same.
            if (message == LB_INSERTSTRING && index >= 0) {
                if (index > count)
                    return LB_ERR;
                at = index;
            }
            const QString text = texts ? ToQString(In(lParam)) : QString();
            if (message == LB_ADDSTRING && (w->style & LBS_SORT)) {
                if (texts) {
                    at = 0;
                    // The new row goes after those equal to it, case ignored: "bob" added to
                    // "Ann", "Bob", "Carl" gets row 2.
                    while (at < count &&
                           QString::compare(list->item(at)->text(), text, Qt::CaseInsensitive) <= 0)
                        ++at;
                } else {
                    at = SortedPositionOf(*w, lParam);
                    // The parent may have changed the list while it compared.
                    if (!(w = FindWindowEntry(handle)) || at > list->count())
                        return LB_ERR;
                }
            }
            // Taken from the window again and not from `state`, because `w` may have been looked
            // up anew after the parent's comparing.
            ControlState& items = *w->control;
            items.settingText = true;
            const bool sorting = list->isSortingEnabled();
            // With sorting on, Qt would pick the row itself, and `itemData` and `itemHeights`,
            // which run parallel to the rows, would no longer match. After an LB_INSERTSTRING it
            // stays off, so that the row keeps its place; later additions are still sorted, by the
            // LBS_SORT branch above.
            list->setSortingEnabled(false);
            // The data goes in before the row, so no row is ever without it. In a list without
            // texts the data is lParam itself; otherwise it is 0 until LB_SETITEMDATA.
            items.itemData.insert(items.itemData.begin() + at, texts ? 0 : lParam);
            if (ownerDrawn)
                items.itemHeights.insert(items.itemHeights.begin() + at, 0);
            list->insertItem(at, new QListWidgetItem(text));
            list->setSortingEnabled(sorting && message == LB_ADDSTRING && texts);
            items.settingText = false;
            if (ownerDrawn)
                MeasureOwnerDrawnItem(*w, at);
            return at;
        }
        case LB_DELETESTRING:
            if (index < 0 || index >= count)
                return LB_ERR;
            state.settingText = true;
            // takeItem only takes the row out and leaves it to the caller, hence the delete. The
            // entries of the parallel lists go with it; the heights are tested because only
            // owner-drawn lists fill them.
            delete list->takeItem(index);
            state.itemData.erase(state.itemData.begin() + index);
            if (static_cast<std::size_t>(index) < state.itemHeights.size())
                state.itemHeights.erase(state.itemHeights.begin() + index);
            state.settingText = false;
            return list->count();
        case LB_RESETCONTENT:
            state.settingText = true;
            list->clear();
            state.itemData.clear();
            state.itemHeights.clear();
            state.settingText = false;
            return 0;
        case LB_GETCOUNT:
            return count;
        case LB_GETCURSEL: {
            const int row = list->currentRow();
            // A current row need not be selected, for instance after a selection was cleared, and
            // Windows only counts a selected one.
            if (row < 0 || !list->item(row)->isSelected())
                return LB_ERR;
            return row;
        }
        case LB_SETCURSEL:
            state.settingText = true;
            // Any row out of range, usually -1, takes the selection away. The current row is reset
            // too, so that nothing is left for the keyboard to go on from.
            if (index < 0 || index >= count) {
                list->clearSelection();
                list->setCurrentRow(-1);
                state.settingText = false;
                return index == -1 ? LB_ERR : LB_ERR;
            }
            list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
            state.settingText = false;
            return index;
        case LB_SETSEL: {
            // wParam: select or not; lParam: the item, -1 for all.
            const int item = static_cast<int>(lParam);
            state.settingText = true;
            if (item == -1) {
                for (int i = 0; i < count; ++i)
                    list->item(i)->setSelected(wParam != 0);
            } else if (item >= 0 && item < count) {
                list->item(item)->setSelected(wParam != 0);
            } else {
                state.settingText = false;
                return LB_ERR;
            }
            state.settingText = false;
            return 0;
        }
        case LB_GETSEL:
            if (index < 0 || index >= count)
                return LB_ERR;
            return list->item(index)->isSelected() ? 1 : 0;
        case LB_GETSELCOUNT:
            return list->selectedItems().size();
        case LB_GETSELITEMS: {
            int* out = reinterpret_cast<int*>(lParam);
            int n = 0;
            // `index` holds wParam, which here is how many entries the buffer has room for. With
            // rows 1, 4 and 6 selected and room for 2, it writes 1 and 4 and answers 2. A null
            // buffer gives 0.
            for (int i = 0; i < count && n < index; ++i)
                if (list->item(i)->isSelected() && out)
                    out[n++] = i;
            return n;
        }
        case LB_GETTEXT:
            if (index < 0 || index >= count)
                return LB_ERR;
            {
                char* out = reinterpret_cast<char*>(lParam);
                if (!out)
                    return LB_ERR;
                // Without texts the caller gets the item's data in place of a string,
                // sizeof(LONG_PTR) bytes with no zero after them. LB_GETTEXTLEN answers the same
                // size.
                if (!texts) {
                    const LONG_PTR data = state.itemData[static_cast<std::size_t>(index)];
                    std::memcpy(out, &data, sizeof data);
                    return static_cast<LRESULT>(sizeof data);
                }
                const std::string text = FromQString(list->item(index)->text());
                // The message carries no buffer size. The caller must have room for the length
                // LB_GETTEXTLEN gives and one byte for the zero.
                std::memcpy(out, text.c_str(), text.size() + 1);
                return static_cast<LRESULT>(text.size());
            }
        case LB_GETTEXTLEN:
            if (index < 0 || index >= count)
                return LB_ERR;
            if (!texts)
                return static_cast<LRESULT>(sizeof(LONG_PTR));
            return static_cast<LRESULT>(FromQString(list->item(index)->text()).size());
        case LB_GETITEMDATA:
            if (index < 0 || index >= count)
                return LB_ERR;
            return state.itemData[static_cast<std::size_t>(index)];
        case LB_SETITEMDATA:
            if (index < 0 || index >= count)
                return LB_ERR;
            state.itemData[static_cast<std::size_t>(index)] = lParam;
            return 0;
        case LB_FINDSTRING:
        case LB_FINDSTRINGEXACT:
        case LB_SELECTSTRING: {
            // The search starts after wParam and wraps around.
            const QString wanted = texts ? ToQString(In(lParam)) : QString();
            for (int step = 1; step <= count; ++step) {
                // With 5 rows and a start of 3 the order is 4, 0, 1, 2, 3: the starting row is
                // tried last. A start of -1 begins at row 0. An empty list never gets here, so
                // there is no division by zero.
                const int i = ((index < 0 ? -1 : index) + step) % count;
                const QString text = list->item(i)->text();
                // A list without texts is searched for equal item data. Otherwise
                // LB_FINDSTRINGEXACT wants the whole text and the other two a beginning, both
                // without regard to case.
                const bool hit = !texts ? state.itemData[static_cast<std::size_t>(i)] == lParam
                                 : message == LB_FINDSTRINGEXACT
                                     ? QString::compare(text, wanted, Qt::CaseInsensitive) == 0
                                     : StartsWithNoCase(text, wanted);
                if (hit) {
                    if (message == LB_SELECTSTRING) {
                        state.settingText = true;
                        list->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
                        state.settingText = false;
                    }
                    return i;
                }
            }
            return LB_ERR;
        }
        case LB_GETITEMRECT: {
            // In client coordinates: the rows scrolled above the top have
            // negative ones, as on Windows.
            auto* out = reinterpret_cast<RECT*>(lParam);
            if (index < 0 || index >= count || !out)
                return LB_ERR;
            const QRect r = list->visualItemRect(list->item(index));
            *out = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
            return 1;
        }
        case LB_GETITEMHEIGHT:
            // A plain list's rows are all one height, the face's line and
            // the style's margins.
            return count > 0 ? list->visualItemRect(list->item(0)).height()
                             : QFontMetrics(list->font()).height();
        case LB_GETTOPINDEX:
            // The row one pixel inside the corner is the top one. An empty list has none there and
            // gives -1, which is raised to 0.
            return std::max(0, list->indexAt(QPoint(1, 1)).row());
        case LB_SETTOPINDEX:
            if (index < 0 || index >= count)
                return LB_ERR;
            list->scrollToItem(list->item(index), QAbstractItemView::PositionAtTop);
            return 0;
        case WM_SETREDRAW:
            // Off, the list keeps what it shows while its rows change; on,
            // it shows them again when it is next painted.
            list->setUpdatesEnabled(wParam != 0);
            list->viewport()->setUpdatesEnabled(wParam != 0);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        default:
            break;
        }
        break;
    }
    case ControlKind::ComboBox: {
        auto* combo = static_cast<QComboBox*>(widget);
        const int count = combo->count();
        const int index = static_cast<int>(static_cast<LONG>(wParam));
        switch (message) {
        case CB_ADDSTRING:
        case CB_INSERTSTRING: {
            const QString text = ToQString(In(lParam));
            int at = count;
            if (message == CB_INSERTSTRING && index >= 0) {
                if (index > count)
                    return CB_ERR;
                at = index;
            } else if (message == CB_ADDSTRING && (w->style & CBS_SORT)) {
                at = 0;
                while (at < count &&
                       QString::compare(combo->itemText(at), text, Qt::CaseInsensitive) <= 0)
                    ++at;
            }
            // The signals are blocked since Qt would report CBN_SELCHANGE and CBN_EDITCHANGE for
            // changes the program makes itself.
            const QSignalBlocker block(combo);
            // Qt selects the first item put into an empty combo box, so the old selection is noted
            // and set again. It stays on the same text: with item 2 selected, an insertion at 1
            // makes it 3, while one at 3 leaves it at 2.
            const int current = combo->currentIndex();
            combo->insertItem(at, text);
            // Windows leaves a new list with no selection.
            combo->setCurrentIndex(current < 0 ? -1 : (current >= at ? current + 1 : current));
            state.itemData.insert(state.itemData.begin() + at, 0);
            return at;
        }
        case CB_DELETESTRING: {
            if (index < 0 || index >= count)
                return CB_ERR;
            const QSignalBlocker block(combo);
            combo->removeItem(index);
            // `itemData` runs parallel to the items, so each insertion, deletion and reset has to
            // change both.
            state.itemData.erase(state.itemData.begin() + index);
            return combo->count();
        }
        case CB_RESETCONTENT: {
            const QSignalBlocker block(combo);
            combo->clear();
            state.itemData.clear();
            return 0;
        }
        case CB_GETCOUNT:
            return count;
        case CB_GETCURSEL:
            return combo->currentIndex() < 0 ? CB_ERR : combo->currentIndex();
        case CB_SETCURSEL: {
            // A selection made by the program sends no CBN_SELCHANGE; only the user's does.
            const QSignalBlocker block(combo);
            if (index < 0 || index >= count) {
                combo->setCurrentIndex(-1);
                return CB_ERR;
            }
            combo->setCurrentIndex(index);
            return index;
        }
        case CB_GETLBTEXT: {
            if (index < 0 || index >= count || !lParam)
                return CB_ERR;
            const std::string text = FromQString(combo->itemText(index));
            // As with a list's text, the caller must have room for CB_GETLBTEXTLEN's answer and a
            // zero.
            std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
            return static_cast<LRESULT>(text.size());
        }
        case CB_GETLBTEXTLEN:
            if (index < 0 || index >= count)
                return CB_ERR;
            return static_cast<LRESULT>(FromQString(combo->itemText(index)).size());
        case CB_GETITEMDATA:
            if (index < 0 || index >= count)
                return CB_ERR;
            return state.itemData[static_cast<std::size_t>(index)];
        case CB_SETITEMDATA:
            if (index < 0 || index >= count)
                return CB_ERR;
            state.itemData[static_cast<std::size_t>(index)] = lParam;
            return 0;
        case CB_FINDSTRING:
        case CB_FINDSTRINGEXACT:
        case CB_SELECTSTRING: {
            const QString wanted = ToQString(In(lParam));
            for (int step = 1; step <= count; ++step) {
                // Goes round as the list box's search does: from the item after the start to the
                // end, then from the top, with the start itself last.
                const int i = ((index < 0 ? -1 : index) + step) % count;
                const QString text = combo->itemText(i);
                const bool hit = message == CB_FINDSTRINGEXACT
                                     ? QString::compare(text, wanted, Qt::CaseInsensitive) == 0
                                     : StartsWithNoCase(text, wanted);
                if (hit) {
                    if (message == CB_SELECTSTRING) {
                        const QSignalBlocker block(combo);
                        combo->setCurrentIndex(i);
                    }
                    return i;
                }
            }
            return CB_ERR;
        }
        case CB_LIMITTEXT:
            if (combo->lineEdit())
                combo->lineEdit()->setMaxLength(wParam ? static_cast<int>(wParam) : 32767);
            return TRUE;
        case CB_SHOWDROPDOWN:
            if (wParam)
                combo->showPopup();
            else
                combo->hidePopup();
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return combo->view() && combo->view()->isVisible() ? TRUE : FALSE;
        case CB_GETEDITSEL:
            if (QLineEdit* edit = combo->lineEdit()) {
                // Without a selection both ends are the caret. A drop-down list has no edit field
                // and answers CB_ERR.
                const int start =
                    edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
                const int end = edit->hasSelectedText() ? edit->selectionEnd() : start;
                return MAKELRESULT(start, end);
            }
            return CB_ERR;
        case CB_SETEDITSEL:
            if (QLineEdit* edit = combo->lineEdit()) {
                // Both ends come in lParam as signed 16-bit values. 0xFFFF0002 means from 2 to -1,
                // the end of the text, so a text of 9 characters gets 7 selected. A start of -1
                // removes the selection.
                const int start = static_cast<SHORT>(LOWORD(lParam));
                const int end = static_cast<SHORT>(HIWORD(lParam));
                if (start < 0)
                    edit->deselect();
                else
                    edit->setSelection(
                        start, (end < 0 ? static_cast<int>(edit->text().size()) : end) - start);
                return TRUE;
            }
            return CB_ERR;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        default:
            break;
        }
        break;
    }
    case ControlKind::Static:
        switch (message) {
        case STM_SETICON:
        case STM_GETICON:
            return 0;
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        default:
            break;
        }
        break;
    case ControlKind::ScrollBar: {
        auto* bar = static_cast<QScrollBar*>(widget);
        switch (message) {
        case SBM_SETPOS: {
            const int old = state.sbPos;
            // `sbPos` is where the bar's action handler puts the slider back to, so it is this
            // message that makes a scroll last. In a range from 0 to 50, a position of 80 is
            // stored as 50.
            state.sbPos = std::clamp(static_cast<int>(static_cast<LONG>(wParam)), state.sbMin,
                                     std::max(state.sbMin, state.sbMax));
            const QSignalBlocker block(bar);
            bar->setValue(state.sbPos);
            return old;
        }
        case SBM_GETPOS:
            return state.sbPos;
        case SBM_SETRANGE: {
            state.sbMin = static_cast<int>(static_cast<LONG>(wParam));
            state.sbMax = static_cast<int>(lParam);
            // The ends may come in reverse order, while clamp and setRange need the smaller first.
            // They are stored as given, for SBM_GETRANGE to answer. A position outside the new
            // range moves to its nearer end: 80 becomes 50 in 0 to 50.
            state.sbPos = std::clamp(state.sbPos, std::min(state.sbMin, state.sbMax),
                                     std::max(state.sbMin, state.sbMax));
            const QSignalBlocker block(bar);
            bar->setRange(std::min(state.sbMin, state.sbMax), std::max(state.sbMin, state.sbMax));
            bar->setValue(state.sbPos);
            return state.sbPos;
        }
        case SBM_GETRANGE:
            if (wParam)
                *reinterpret_cast<int*>(wParam) = state.sbMin;
            if (lParam)
                *reinterpret_cast<int*>(lParam) = state.sbMax;
            return 0;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    return DefWindowProc(handle, message, wParam, lParam);
}

} // namespace win
