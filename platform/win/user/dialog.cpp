// Dialogs from templates: the dialog window (class "#32770"), its controls
// placed in dialog units of the dialog face, the default dialog procedure,
// keyboard handling (Enter, Escape, mnemonics) and the modal loop.
//
// Faces: every face a template names is drawn with DejaVu Sans (the pinned
// face, the same on every machine) at the template's point size, so dialog
// units and pictures do not depend on the fonts installed.
#include <QAbstractButton>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>

#include "platform/win/user/modal_hook.h"
#include "platform/win/user/user_internal.h"
#include "platform/win/user/window_widgets.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace win {

namespace {

// Turns a dialog template into a live window with controls and runs it either modally or under the
// caller's own message loop. Template sizes are scaled by base units measured from the dialog
// font, and a DialogState attached to the window keeps those units, the font handle, the default
// button id, the procedure and the ended flag with its result. MakeDialog builds the window and
// sends WM_INITDIALOG; DefDlgProc offers messages to the procedure before its own defaults.
// RunModal then loops until EndDialog sets the flag or the window is gone, and destroys the
// dialog. Modeless dialogs get their keyboard handling when the caller's loop passes messages to
// IsDialogMessage.
QFont DialogFont(int pointSize) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(pointSize > 0 ? pointSize : 8);
    return font;
}

// The horizontal unit is the average letter width, rounded to nearest: the advance of all 52
// letters is divided by 26 to get twice the average, then halved with 1 added. An advance of 340
// gives 13, then 14 / 2 = 7, where the true average is about 6.5. The vertical unit is the full
// font height.
void BaseUnits(const QFont& font, int* x, int* y) {
    const QFontMetrics metrics(font);
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    *x = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
    *y = metrics.height();
}

const char* ClassOfAtom(WORD atom) {
    switch (atom) {
    case kButtonAtom:
        return "BUTTON";
    case kEditAtom:
        return "EDIT";
    case kStaticAtom:
        return "STATIC";
    case kListBoxAtom:
        return "LISTBOX";
    case kScrollBarAtom:
        return "SCROLLBAR";
    case kComboBoxAtom:
        return "COMBOBOX";
    default:
        return nullptr;
    }
}

// The font as a font handle of the same face and pixel size, so that text
// measured with it is as wide as the controls show it.
HFONT FontHandleOf(const QFont& font) {
    LOGFONT face{};
    // A negative height asks for the character height instead of the cell height, which is what a
    // pixel size means.
    face.lfHeight = -QFontInfo(font).pixelSize();
    face.lfWeight = FW_NORMAL;
    face.lfCharSet = ANSI_CHARSET;
    const QByteArray name = font.family().toLatin1();
    // The struct starts zeroed and at most LF_FACESIZE - 1 bytes are copied, so a long name is cut
    // but stays terminated.
    std::strncpy(face.lfFaceName, name.constData(), LF_FACESIZE - 1);
    return CreateFontIndirect(&face);
}

// Gives null for an unknown handle and also for a window that was not built by MakeDialog, so
// callers have to check even when the window exists. The pointer belongs to the window entry; look
// it up again after anything that can destroy the dialog.
DialogState* StateOf(HWND dialog) {
    Window* w = FindWindowEntry(dialog);
    return w ? w->dialog.get() : nullptr;
}

// The button type is a number in the low four bits of the style, not a set of flags, so it is
// compared whole.
int ButtonType(HWND control) {
    return static_cast<int>(GetWindowLong(control, GWL_STYLE) & 0x0F);
}

bool IsPushButton(HWND control) {
    Window* w = FindWindowEntry(control);
    if (!w || w->kind != ControlKind::Button)
        return false;
    const int type = ButtonType(control);
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW ||
           type == BS_USERBUTTON;
}

// The letter after a single "&" of a control's text, upper-cased, or 0.
char Mnemonic(const std::string& text) {
    // Stopping one short of the end leaves a trailing "&" without effect. A doubled "&&" is a
    // literal ampersand and is skipped as a pair: "Save && E&xit" passes over the pair and yields
    // 'X'.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

bool IsControlParent(const Window& w) {
    return (w.exStyle & WS_EX_CONTROLPARENT) != 0;
}

// Walks the children depth first and appends to the list, so tab order follows the child order.
// The control parent itself is not added, which keeps a pane from taking focus or matching an id.
void CollectItems(const Window& parent, std::vector<HWND>* out) {
    for (HWND child : parent.children) {
        Window* c = FindWindowEntry(child);
        if (!c)
            continue;
        // A control parent's controls are the dialog's own, in its place in
        // the order; a hidden or disabled one holds none that count.
        if (IsControlParent(*c)) {
            if ((c->style & WS_VISIBLE) && IsWindowEnabled(child))
                CollectItems(*c, out);
            continue;
        }
        out->push_back(child);
    }
}

// The dialog's controls in their order: its children, with the controls of
// a child that has WS_EX_CONTROLPARENT (a pane of a page) in its place.
std::vector<HWND> DialogItems(HWND dialog) {
    // The list is a snapshot of handles. Code that sends messages while walking it must look each
    // entry up again, as a handler may have destroyed a control. An unknown dialog gives an empty
    // list.
    std::vector<HWND> items;
    if (Window* d = FindWindowEntry(dialog))
        CollectItems(*d, &items);
    return items;
}

// The control with the id among the dialog's controls (DialogItems), or null.
HWND FindDialogItem(HWND dialog, int id) {
    // Ids are compared in 16 bits, so -1 finds a control stored as 65535. With duplicate ids the
    // first in dialog order wins. Unlike GetDlgItem, this also reaches controls inside panes.
    for (HWND item : DialogItems(dialog))
        if (GetDlgCtrlID(item) == (id & 0xFFFF))
            return item;
    return nullptr;
}

// Sends the click command for an id, as Enter and Escape need it. A disabled control suppresses
// the command, but an id without a control is still sent with a null handle, so Escape reaches the
// procedure of a dialog that has no Cancel button.
void Command(HWND dialog, int id) {
    const HWND control = FindDialogItem(dialog, id);
    if (control && !IsWindowEnabled(control))
        return;
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// Tells whether a control can hold the keyboard focus at all. WS_TABSTOP is left out on purpose:
// mnemonics and group moves may land on controls that Tab skips, and GetNextDlgTabItem adds that
// test itself.
bool TakesFocus(HWND control) {
    Window* w = FindWindowEntry(control);
    // The style, not the widget: a dialog's controls count before it is shown.
    return w && w->kind != ControlKind::Static && (w->style & WS_VISIBLE) &&
           IsWindowEnabled(control) &&
           !(w->kind == ControlKind::Button && ButtonType(control) == BS_GROUPBOX) &&
           !RefusesFocus(control, 0);
}

// Acts on the first visible, enabled label or button whose mnemonic is the letter; a later control
// with the same letter is not reached. The letter must be upper case, since Mnemonic returns it
// so. True means the key is used up and must not be dispatched.
bool RunMnemonic(HWND dialog, char letter) {
    const std::vector<HWND> children = DialogItems(dialog);
    for (std::size_t i = 0; i < children.size(); ++i) {
        Window* c = FindWindowEntry(children[i]);
        if (!c || !IsWindowEnabled(children[i]) || !(c->style & WS_VISIBLE))
            continue;
        const bool isStatic = c->kind == ControlKind::Static && !(c->style & SS_NOPREFIX);
        const bool isGroup =
            c->kind == ControlKind::Button && ButtonType(children[i]) == BS_GROUPBOX;
        if (!isStatic && c->kind != ControlKind::Button)
            continue;
        if (Mnemonic(c->text) != letter)
            continue;
        if (isStatic || isGroup) {
            // A label's mnemonic belongs to the control after it.
            for (std::size_t j = i + 1; j < children.size(); ++j) {
                if (TakesFocus(children[j])) {
                    SetFocus(children[j]);
                    // An edit reached through its label has its whole text selected, so typing
                    // replaces it.
                    if (Window* e = FindWindowEntry(children[j]); e && e->kind == ControlKind::Edit)
                        SendMessage(children[j], EM_SETSEL, 0, -1);
                    return true;
                }
            }
            // The letter matched a label with nothing focusable after it; the key still counts as
            // used.
            return true;
        }
        // Focus moves before the click, so the click handler already sees this button as the
        // focused one.
        if (!RefusesFocus(children[i], 0))
            SetFocus(children[i]);
        SendMessage(children[i], BM_CLICK, 0, 0);
        return true;
    }
    return false;
}

// What the modal machinery sees of a running dialog box. It holds just the handle and looks the
// window up on each call, because handlers may destroy the dialog while the loop is running.
class DialogLoop : public ModalLoop {
public:
    explicit DialogLoop(HWND dialog) : mDialog(dialog) {}
    Kind kind() const override { return Kind::DialogBox; }
    HWND window() const override { return mDialog; }
    std::string caption() const override {
        Window* w = FindWindowEntry(mDialog);
        return w ? w->text : std::string();
    }
    void press(int id) override {
        if (!IsWindow(mDialog))
            return;
        const HWND control = GetDlgItem(mDialog, id);
        // A button gets a real click, so a check box or radio button can change its state as well
        // as report; any other id is sent as a plain command.
        if (control && FindWindowEntry(control)->kind == ControlKind::Button) {
            SendMessage(control, BM_CLICK, 0, 0);
            return;
        }
        Command(mDialog, id);
    }
    // A destroyed dialog counts as ended; otherwise the modal loop would wait for a flag that
    // nobody can set any more.
    bool ended() const override {
        DialogState* d = StateOf(mDialog);
        return !d || d->ended;
    }
    // The procedure first gets the chance to handle Cancel in its own way. If it does not end the
    // dialog, the flag and result are set here, so the loop is sure to finish.
    void cancel() override {
        press(IDCANCEL);
        if (DialogState* d = StateOf(mDialog); d && !d->ended) {
            d->ended = true;
            d->result = IDCANCEL;
        }
    }

private:
    HWND mDialog;
};

// Builds the window, then its controls, then runs WM_INITDIALOG, and shows the result last.
// Returns null if the window or a control cannot be made, or if the procedure destroys the dialog
// during WM_INITDIALOG.
HWND MakeDialog(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param,
                bool modal) {
    if (!EnsureWindowSystem())
        return nullptr;
    const QFont font = DialogFont(t.hasFont ? t.pointSize : 8);
    int baseX = 6, baseY = 13;
    BaseUnits(font, &baseX, &baseY);
    // Horizontal dialog units are quarters of the base width and vertical ones eighths of the base
    // height, rounded down. With a 7 by 15 base, 50 across is 350 / 4 = 87 pixels and 14 down is
    // 210 / 8 = 26.
    auto px = [baseX](int x) { return x * baseX / 4; };
    auto py = [baseY](int y) { return y * baseY / 8; };
    // The dialog is created hidden so that it does not appear before its controls exist and
    // WM_INITDIALOG has filled them. A modal one also loses WS_CHILD, as it has to be a top-level
    // window.
    DWORD style = t.style & ~static_cast<DWORD>(WS_VISIBLE);
    if (modal)
        style &= ~static_cast<DWORD>(WS_CHILD);
    if (owner && !FindWindowEntry(owner))
        owner = nullptr;
    int x = px(t.x), y = py(t.y);
    // A child dialog skips this step, because its position is already relative to its parent.
    if (owner && !(style & WS_CHILD)) {
        // Template positions are relative to the owner's client area.
        POINT origin{0, 0};
        ClientToScreen(owner, &origin);
        x += origin.x;
        y += origin.y;
    }
    const HWND dialog = CreateWindowEx(t.exStyle, "#32770", t.caption.c_str(), style, x, y,
                                       px(t.cx), py(t.cy), owner, nullptr, instance, nullptr);
    Window* w = FindWindowEntry(dialog);
    if (!w)
        return nullptr;
    w->helpContext = t.helpId;
    // The state is attached after CreateWindowEx returns, so messages sent during creation reach
    // DefDlgProc without one; its null checks on the state matter.
    w->dialog = std::make_unique<DialogState>();
    w->dialog->modal = modal;
    w->dialog->baseX = baseX;
    w->dialog->baseY = baseY;
    // The state owns this handle and deletes it in its destructor. The window's own font field
    // below merely shares it.
    w->dialog->font = FontHandleOf(font);
    w->font = w->dialog->font;
    w->client->setFont(font);
    SetWindowFocusPolicy(w->client, Qt::NoFocus);
    for (const DialogItemTemplate& item : t.items) {
        std::string className;
        if (item.windowClass.isOrdinal()) {
            // An ordinal that names no known class skips that one item, while a control that fails
            // to be created below gives up the whole dialog.
            const char* known = ClassOfAtom(item.windowClass.ordinal);
            if (!known)
                continue;
            className = known;
        } else {
            className = item.windowClass.text;
        }
        // A title given as a resource ordinal has no text, so the control starts with an empty
        // one.
        const std::string title = item.title.isText() ? item.title.text : std::string();
        // Ids are kept in 16 bits, so an item numbered -1 is stored as 65535; lookups mask the id
        // they search for in the same way.
        const int id = static_cast<int>(item.id & 0xFFFF);
        const HWND control = CreateWindowEx(
            item.exStyle, className.c_str(), title.c_str(), item.style | WS_CHILD, px(item.x),
            py(item.y), px(item.cx), py(item.cy), dialog,
            reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), instance, nullptr);
        if (!control) {
            // Destroying the dialog first and setting the error text afterwards keeps the cleanup
            // from replacing the message.
            DestroyWindow(dialog);
            SetLastErrorText("dialog control of class \"" + className + "\" could not be made");
            return nullptr;
        }
        if (Window* c = FindWindowEntry(control)) {
            c->frame->setFont(font);
            // With several default buttons in a template, the last one becomes the default id.
            if (c->kind == ControlKind::Button && ButtonType(control) == BS_DEFPUSHBUTTON)
                w->dialog->defId = id;
        }
    }
    // DefDlgProc calls the procedure only once it is set here, so its WM_INITDIALOG finds every
    // control in place.
    w->dialog->proc = proc;
    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    // A nonzero answer asks for the default focus on the first tab stop; zero means the procedure
    // has placed the focus itself.
    const LRESULT focusDefault =
        SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    // The procedure may have destroyed the dialog, so the window pointer from above must not be
    // used past this send.
    if (!IsWindow(dialog))
        return nullptr;
    if (focusDefault && first && IsWindow(first))
        SetFocus(first);
    // The template's own style is tested, since the local copy has lost WS_VISIBLE. A modal dialog
    // is shown even without that bit, or nobody could answer it.
    if ((t.style & WS_VISIBLE) || modal)
        ShowWindow(dialog, SW_SHOWNORMAL);
    // The focus is given again once the dialog is shown, with a new check of the handle because
    // showing can run handlers.
    if (focusDefault && first && IsWindow(first))
        SetFocus(first);
    return dialog;
}

// Finds, loads and parses a template resource. Each failure leaves an error text and returns false
// with the output untouched; a parse error is turned into such a text here so that the exception
// does not reach API callers.
bool LoadTemplate(HINSTANCE instance, LPCSTR name, DialogTemplate* out) {
    HRSRC resource = FindResource(instance, name, RT_DIALOG);
    if (!resource) {
        SetLastErrorText("the dialog template is not among the module's resources");
        return false;
    }
    HGLOBAL loaded = LoadResource(instance, resource);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) {
        SetLastErrorText("the dialog template could not be loaded");
        return false;
    }
    try {
        *out = ParseDialogTemplate(bytes, SizeofResource(instance, resource));
    } catch (const DialogTemplateError& error) {
        SetLastErrorText(std::string("damaged dialog template: ") + error.what());
        return false;
    }
    return true;
}

// Returns the value given to EndDialog, or -1 if the dialog could not be shown or went away
// without being ended. A procedure that ends with -1 cannot be told apart from a failure.
int RunModal(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param) {
    if (!EnsureWindowSystem())
        return -1;
    if (RefusesUnattendedModal()) {
        std::fprintf(stderr, "dialog \"%s\" not shown: nobody can answer it here\n",
                     t.caption.c_str());
        return -1;
    }
    const HWND ownerTop = TopLevelOf(owner);
    // An owner that was already disabled is left so afterwards. When dialog B opens over a window
    // that dialog A has disabled, closing B must not enable that window while A is still running.
    const bool ownerWasEnabled = ownerTop && IsWindowEnabled(ownerTop);
    if (ownerWasEnabled)
        EnableWindow(ownerTop, FALSE);
    const HWND dialog = MakeDialog(instance, t, ownerTop, proc, param, true);
    if (!dialog) {
        if (ownerWasEnabled)
            EnableWindow(ownerTop, TRUE);
        return -1;
    }
    if (QWidget* frame = FrameWidget(dialog))
        frame->setWindowModality(Qt::ApplicationModal);
    DialogLoop loop(dialog);
    // The loop object lives on this stack frame, so whoever is notified may use it only until this
    // function returns.
    NotifyModalStart(loop);
    RunModalLoop([&loop] { return loop.ended(); }, dialog);
    // The state is looked up anew because the dialog may have been destroyed in the loop, and the
    // result is copied out before DestroyWindow frees the state.
    DialogState* d = StateOf(dialog);
    const int result = d && d->ended ? d->result : -1;
    // The owner is enabled before the dialog is destroyed, so that it can take the activation
    // back; a disabled owner would let another window come to the front.
    if (ownerWasEnabled && IsWindow(ownerTop))
        EnableWindow(ownerTop, TRUE);
    DestroyWindow(dialog);
    if (ownerTop && IsWindow(ownerTop))
        SetActiveWindow(ownerTop);
    return result;
}

} // namespace

DialogState::~DialogState() {
    if (font)
        DeleteObject(font);
}

// A dialog made from a template answers with the unit its controls were placed by. Any other
// handle, null included, gets the unit of the 8 point dialog font.
int DialogBaseUnitX(HWND dialog) {
    DialogState* d = StateOf(dialog);
    if (d)
        return d->baseX;
    int x = 6, y = 13;
    BaseUnits(DialogFont(8), &x, &y);
    return x;
}

int DialogBaseUnitY(HWND dialog) {
    DialogState* d = StateOf(dialog);
    if (d)
        return d->baseY;
    int x = 6, y = 13;
    BaseUnits(DialogFont(8), &x, &y);
    return y;
}

} // namespace win

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
    return DialogBoxParam(instance, templateName, owner, proc, 0);
}

int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                   LPARAM param) {
    win::DialogTemplate t;
    if (!win::LoadTemplate(instance, templateName, &t))
        return -1;
    return win::RunModal(instance, t, owner, proc, param);
}

int DialogBoxIndirectParam(HINSTANCE instance, const win::DialogTemplate& dialog, HWND owner,
                           DLGPROC proc, LPARAM param) {
    return win::RunModal(instance, dialog, owner, proc, param);
}

HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
    return CreateDialogParam(instance, templateName, owner, proc, 0);
}

// Makes a modeless dialog and returns at once. The owner is passed on as given, not raised to its
// top-level window as for a modal dialog, so a WS_CHILD template becomes a child of exactly that
// window.
HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                       LPARAM param) {
    win::DialogTemplate t;
    if (!win::LoadTemplate(instance, templateName, &t))
        return nullptr;
    return win::MakeDialog(instance, t, owner, proc, param, false);
}

HWND CreateDialogIndirectParam(HINSTANCE instance, const win::DialogTemplate& dialog, HWND owner,
                               DLGPROC proc, LPARAM param) {
    return win::MakeDialog(instance, dialog, owner, proc, param, false);
}

// Only records the result; the window lives on after the call. A modal dialog is destroyed by
// RunModal when its loop sees the flag, while a modeless one is just hidden and its creator still
// has to destroy it. Returns FALSE for a window without dialog state.
BOOL EndDialog(HWND dialog, int result) {
    win::DialogState* d = win::StateOf(dialog);
    if (!d)
        return FALSE;
    d->ended = true;
    d->result = result;
    if (!d->modal)
        ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    using namespace win;
    Window* w = FindWindowEntry(dialog);
    if (!w)
        return 0;
    DialogState* d = w->dialog.get();
    if (d && d->proc) {
        // Cleared before each call so that a procedure which handles a message without setting a
        // result returns 0 and not the value of an earlier message.
        SetWindowLong(dialog, DWL_MSGRESULT, 0);
        const BOOL handled = d->proc(dialog, message, wParam, lParam);
        // The procedure may have destroyed the dialog; from then on neither the window nor its
        // state may be touched.
        if (!IsWindow(dialog))
            return handled;
        if (handled) {
            // For these messages the procedure's return value is itself the answer. For others it
            // says merely "handled", and the answer is read from DWL_MSGRESULT.
            switch (message) {
            case WM_INITDIALOG:
            case WM_CTLCOLOR:
            case WM_QUERYENDSESSION:
                return handled;
            default:
                return GetWindowLong(dialog, DWL_MSGRESULT);
            }
        }
        // Zero here means the procedure has set the focus, so it must not fall through to the
        // default below, which answers TRUE.
        if (message == WM_INITDIALOG)
            return FALSE;
    }
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    // The command is posted, not sent, so it runs after the close message has returned.
    case WM_CLOSE:
        // The close box and Alt+F4 are Cancel, as for Escape.
        PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return 0;
    case DM_GETDEFID:
        return d ? MAKELRESULT(d->defId, DC_HASDEFID) : 0;
    // The old default button is turned back into a plain one before the id changes, so two buttons
    // do not both look like the default. The new id is stored even if no push button has it.
    case DM_SETDEFID:
        if (d) {
            const HWND old = FindDialogItem(dialog, d->defId);
            if (old && IsPushButton(old))
                SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
            d->defId = static_cast<int>(wParam);
            const HWND fresh = FindDialogItem(dialog, d->defId);
            if (fresh && IsPushButton(fresh))
                SendMessage(fresh, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        }
        return TRUE;
    // A nonzero lParam means wParam is the control to focus. Otherwise wParam gives the direction
    // from the current focus: zero for the next tab stop, nonzero for the previous.
    case WM_NEXTDLGCTL: {
        HWND next = lParam ? reinterpret_cast<HWND>(wParam)
                           : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
        if (next)
            SetFocus(next);
        return 0;
    }
    default:
        return DefWindowProc(dialog, message, wParam, lParam);
    }
}

// Returns TRUE once the message has been dealt with, which includes dispatching it here, so the
// caller must not dispatch it a second time. Messages for windows outside the dialog are left to
// the caller with FALSE.
BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    using namespace win;
    if (!msg || !FindWindowEntry(dialog))
        return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))
        return FALSE;
    const HWND focus = GetFocus();
    // The focused control says which keys it wants for itself. With DLGC_WANTALLKEYS, Enter,
    // Escape and Tab all go to the control; with DLGC_WANTTAB, Tab does.
    const LRESULT code =
        focus && IsChild(dialog, focus) ? SendMessage(focus, WM_GETDLGCODE, 0, 0) : 0;
    if (msg->message == WM_KEYDOWN && !(code & DLGC_WANTALLKEYS)) {
        switch (msg->wParam) {
        case VK_RETURN: {
            if (focus && IsChild(dialog, focus) && IsPushButton(focus)) {
                // The focused push button is pressed: its parent hears of it
                // as of a click (a button of a pane tells the pane).
                if (IsWindowEnabled(focus))
                    SendMessage(GetParent(focus), WM_COMMAND,
                                MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED),
                                reinterpret_cast<LPARAM>(focus));
                return TRUE;
            }
            int id = IDOK;
            // The default id is asked for by message, so the dialog procedure may supply its own.
            // Without one, Enter means IDOK.
            if (const LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
                HIWORD(def) == DC_HASDEFID)
                id = LOWORD(def);
            Command(dialog, id);
            return TRUE;
        }
        case VK_ESCAPE:
            Command(dialog, IDCANCEL);
            return TRUE;
        case VK_TAB:
            if (!(code & DLGC_WANTTAB)) {
                // A negative key state means Shift is held, which reverses the direction.
                if (HWND next = GetNextDlgTabItem(dialog, focus, GetKeyState(VK_SHIFT) < 0))
                    SetFocus(next);
                return TRUE;
            }
            break;
        default:
            break;
        }
    }
    // Virtual key codes of letters and digits equal their upper-case characters, so the code can
    // be compared with Mnemonic's result directly. A letter that no control claims goes on to
    // normal dispatch.
    if (msg->message == WM_SYSKEYDOWN && msg->wParam != VK_F4 && msg->wParam != VK_SPACE &&
        ((msg->wParam >= 'A' && msg->wParam <= 'Z') ||
         (msg->wParam >= '0' && msg->wParam <= '9'))) {
        if (RunMnemonic(dialog, static_cast<char>(msg->wParam)))
            return TRUE;
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}

// Searches direct children only, so a control inside a pane is found through the pane's handle,
// not the dialog's. The first child with the id wins.
HWND GetDlgItem(HWND dialog, int id) {
    win::Window* w = win::FindWindowEntry(dialog);
    if (!w)
        return nullptr;
    for (HWND child : w->children)
        if (win::Window* c = win::FindWindowEntry(child); c && c->id == (id & 0xFFFF))
            return child;
    return nullptr;
}

int GetDlgCtrlID(HWND window) {
    win::Window* w = win::FindWindowEntry(window);
    return w ? w->id : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
    const HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowText(item, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int maxCount) {
    const HWND item = GetDlgItem(dialog, id);
    if (!item) {
        // The buffer is emptied even on failure; GetDlgItemInt parses it without looking at the
        // returned length.
        if (buffer && maxCount > 0)
            buffer[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowText(item, buffer, maxCount));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The same bits are printed by either reading: 0xFFFFFFFF becomes "-1" when signed and
    // "4294967295" when not.
    const std::string text =
        isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    return SetDlgItemText(dialog, id, text.c_str());
}

// Accepts spaces, an optional minus when signed, digits, and spaces up to the end; anything else
// gives 0. Since 0 is also a valid number, only the translated flag tells the two apart. " -12 "
// read as signed gives 0xFFFFFFF4, the bits of -12.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    if (translated)
        *translated = FALSE;
    char buffer[64];
    GetDlgItemText(dialog, id, buffer, sizeof buffer);
    const char* p = buffer;
    while (*p == ' ')
        ++p;
    bool negative = false;
    if (isSigned && *p == '-') {
        negative = true;
        ++p;
    }
    if (*p < '0' || *p > '9')
        return 0;
    unsigned long long value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + static_cast<unsigned>(*p - '0');
        // Checking after each digit keeps the 64-bit value from overflowing however many digits
        // follow. The signed limit is one above the largest positive number so that -2147483648
        // passes; the test after the loop rejects 2147483648 without a minus.
        if (value > (isSigned ? 0x80000000ull : 0xFFFFFFFFull))
            return 0; // out of range: not translated
        ++p;
    }
    while (*p == ' ')
        ++p;
    if (*p != '\0' || (isSigned && !negative && value > 0x7FFFFFFFull))
        return 0;
    if (translated)
        *translated = TRUE;
    return negative ? static_cast<UINT>(-static_cast<long long>(value)) : static_cast<UINT>(value);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    const HWND item = GetDlgItem(dialog, id);
    if (!item)
        return FALSE;
    SendMessage(item, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    const HWND item = GetDlgItem(dialog, id);
    return item ? static_cast<UINT>(SendMessage(item, BM_GETCHECK, 0, 0)) : 0;
}

// Both ends of the id range are included and ids without a control are skipped. A checkId outside
// the range leaves the whole group unchecked.
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    if (!IsWindow(dialog))
        return FALSE;
    for (int id = firstId; id <= lastId; ++id)
        if (const HWND item = GetDlgItem(dialog, id))
            SendMessage(item, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND item = GetDlgItem(dialog, id);
    return item ? SendMessage(item, message, wParam, lParam) : 0;
}

// Uses the same scaling and rounding as MakeDialog, so a mapped rectangle lines up with controls
// placed from a template.
BOOL MapDialogRect(HWND dialog, RECT* rect) {
    if (!rect || !win::FindWindowEntry(dialog))
        return FALSE;
    const int x = win::DialogBaseUnitX(dialog);
    const int y = win::DialogBaseUnitY(dialog);
    rect->left = rect->left * x / 4;
    rect->right = rect->right * x / 4;
    rect->top = rect->top * y / 8;
    rect->bottom = rect->bottom * y / 8;
    return TRUE;
}

LONG GetDialogBaseUnits() {
    // Measuring the font needs the window system; without it a fixed 6 by 13 is reported.
    if (!win::EnsureWindowSystem())
        return MAKELONG(6, 13);
    return MAKELONG(win::DialogBaseUnitX(nullptr), win::DialogBaseUnitY(nullptr));
}

// Tries each control once, beginning next to the given one and wrapping around. The given control
// comes last, so it is returned if it is the sole tab stop. Null means that nothing can take the
// focus.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    using namespace win;
    const std::vector<HWND> list = DialogItems(dialog);
    if (list.empty())
        return nullptr;
    const int n = static_cast<int>(list.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (list[static_cast<std::size_t>(i)] == control)
            at = i;
    for (int step = 1; step <= n; ++step) {
        int i = previous ? at - step : at + step;
        // A control that is null or not in the list starts the search at the first item, or at the
        // last when going backwards.
        if (at < 0)
            i = previous ? n - step : step - 1;
        // Adding n before the second remainder handles negative indexes: with four items, going
        // back from item 0 gives -1, then 3.
        i = ((i % n) + n) % n;
        const HWND candidate = list[static_cast<std::size_t>(i)];
        Window* c = FindWindowEntry(candidate);
        if (c && (c->style & WS_TABSTOP) && TakesFocus(candidate))
            return candidate;
    }
    return nullptr;
}

// Moves within a group and wraps at its ends, as arrow keys do among radio buttons. With A, B, C,
// D where A and D have WS_GROUP, the group of C is A to C, so the next after C is A. If no other
// control can take focus, the given one is returned; null means it is not among the dialog's
// controls.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    using namespace win;
    const std::vector<HWND> list = DialogItems(dialog);
    auto at = std::find(list.begin(), list.end(), control);
    if (at == list.end())
        return nullptr;
    // The group: from the WS_GROUP control at or before `control` to the next one.
    auto first = at;
    while (first != list.begin() && !(FindWindowEntry(*first)->style & WS_GROUP))
        --first;
    auto last = at + 1;
    while (last != list.end() && !(FindWindowEntry(*last)->style & WS_GROUP))
        ++last;
    const std::vector<HWND> group(first, last);
    const int n = static_cast<int>(group.size());
    const int index = static_cast<int>(at - first);
    for (int step = 1; step <= n; ++step) {
        const int i = (((previous ? index - step : index + step) % n) + n) % n;
        if (TakesFocus(group[static_cast<std::size_t>(i)]))
            return group[static_cast<std::size_t>(i)];
    }
    return control;
}
