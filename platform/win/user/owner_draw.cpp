// Owner-drawn buttons and list boxes: their painting through the parent's
// WM_DRAWITEM, the list's WM_MEASUREITEM and WM_COMPAREITEM, and their mouse.
#include <QEvent>
#include <QFontMetrics>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include "platform/win/gdi/gdi_internal.h"
#include "platform/win/user/owner_draw.h"
#include "platform/win/user/window_widgets.h"

#include <algorithm>

namespace win {

// In control.cpp: a control's notification to its parent.
void NotifyParent(HWND control, int code);

namespace {

// The rectangle stays all zero if GetClientRect does not fill it.
RECT ClientRectOf(HWND handle) {
    RECT r{};
    GetClientRect(handle, &r);
    return r;
}

// ---- buttons ---------------------------------------------------------------------------

UINT ButtonState(const Window& w) {
    UINT state = 0;
    if (w.control->highlighted)
        state |= ODS_SELECTED;
    if (!IsWindowEnabled(w.handle))
        state |= ODS_DISABLED;
    if (GetFocus() == w.handle)
        state |= ODS_FOCUS;
    if (w.control->checked == BST_CHECKED)
        state |= ODS_CHECKED;
    return state;
}

// Repaints only on a real change; a drag sends many WM_MOUSEMOVE messages that leave the highlight
// as it is.
void SetHighlight(Window& w, bool on) {
    if (w.control->highlighted == on)
        return;
    w.control->highlighted = on;
    InvalidateRect(w.handle, nullptr, FALSE);
}

// The button's face: the dialog's colour, then whatever the parent draws.
void PaintButton(HWND handle) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(handle, &paint);
    if (!dc)
        return;
    Window* w = FindWindowEntry(handle);
    const RECT client = ClientRectOf(handle);
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRect(dc, &client, face);
    DeleteObject(face);
    // A button whose parent is gone still gets its plain face. After the message w is not used
    // again, as the parent's drawing code may have destroyed the button; EndPaint needs only the
    // handle.
    if (w && FindWindowEntry(w->parent)) {
        DRAWITEMSTRUCT item{ODT_BUTTON,
                            static_cast<UINT>(w->id),
                            0,
                            ODA_DRAWENTIRE,
                            ButtonState(*w),
                            handle,
                            dc,
                            client,
                            0};
        SendMessage(w->parent, WM_DRAWITEM, static_cast<WPARAM>(w->id),
                    reinterpret_cast<LPARAM>(&item));
    }
    EndPaint(handle, &paint);
}

// ---- lists ------------------------------------------------------------------------------

int DefaultLineHeight(QWidget* widget) {
    return QFontMetrics(widget->font()).height();
}

// The height of a row by the list's style. With variable heights it is the row's own measured one,
// otherwise the one height all rows share. Until a height above 0 is stored, or for a row out of
// range, it is the line height of the font.
int HeightOfItem(const Window& w, int row) {
    const ControlState& state = *w.control;
    if (w.style & LBS_OWNERDRAWVARIABLE) {
        if (row >= 0 && static_cast<std::size_t>(row) < state.itemHeights.size() &&
            state.itemHeights[static_cast<std::size_t>(row)] > 0)
            return state.itemHeights[static_cast<std::size_t>(row)];
    } else if (state.fixedHeight > 0) {
        return state.fixedHeight;
    }
    return DefaultLineHeight(w.frame);
}

// Paints each item into a device context over it, through the parent.
class ItemPainter : public QStyledItemDelegate {
public:
    // Keeps the handle and not the Window, since Qt may ask for painting or a size when the
    // window's entry is already gone.
    ItemPainter(HWND handle, QObject* parent) : QStyledItemDelegate(parent), mHandle(handle) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        EventScope scope;
        Window* w = FindWindowEntry(mHandle);
        const QRect r = option.rect;
        if (!w || !w->control || r.isEmpty())
            return;
        // The parent draws into an image of the item's size, filled with the window colour first
        // so that places it leaves out are not garbage.
        QImage image(r.size(), QImage::Format_RGB32);
        image.fill(ColorFromCOLORREF(GetSysColor(COLOR_WINDOW)));
        HDC dc = CreateDeviceContextForImage(&image, mHandle);
        if (!dc)
            return;
        // The parent draws in the list's coordinates, while the image starts at the item's corner.
        // For an item at 0,40 the origin is 0,-40, so a pixel drawn at 5,45 lands at 5,5 of the
        // image.
        SetDeviceContextBaseOrigin(dc, -r.x(), -r.y());
        UINT state = 0;
        if (option.state & QStyle::State_Selected)
            state |= ODS_SELECTED;
        if (!(option.state & QStyle::State_Enabled) || !IsWindowEnabled(mHandle))
            state |= ODS_DISABLED;
        if (option.state & QStyle::State_HasFocus)
            state |= ODS_FOCUS;
        const int row = index.row();
        const std::size_t at = static_cast<std::size_t>(row);
        // A row without stored data yet gets 0 instead of a read past the end.
        const std::uintptr_t data = at < w->control->itemData.size()
                                        ? static_cast<std::uintptr_t>(w->control->itemData[at])
                                        : 0;
        // QRect's right and bottom are the last pixels inside, a RECT's lie one past them. An item
        // at 0,40 of 100 by 20 has right 99 and bottom 59 in Qt and becomes 0, 40, 100, 60 here.
        DRAWITEMSTRUCT item{ODT_LISTBOX,
                            static_cast<UINT>(w->id),
                            static_cast<UINT>(row),
                            ODA_DRAWENTIRE,
                            state,
                            mHandle,
                            dc,
                            RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1},
                            data};
        // The identifiers are taken before sending, and w is not used afterwards, because the
        // parent's handler may change or destroy windows.
        const HWND parent = w->parent;
        if (FindWindowEntry(parent))
            SendMessage(parent, WM_DRAWITEM, static_cast<WPARAM>(item.CtlID),
                        reinterpret_cast<LPARAM>(&item));
        ReleaseDeviceContext(dc);
        painter->drawImage(r.topLeft(), image);
    }

    // The row height comes from HeightOfItem, so a changed height shows only once the list is laid
    // out again; the code that stores heights calls doItemsLayout for that. The width is at least
    // 1, even for a viewport of no width.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        Window* w = FindWindowEntry(mHandle);
        if (!w || !w->control)
            return QSize(1, 16);
        auto* list = qobject_cast<QListWidget*>(w->frame.data());
        const int width = list ? list->viewport()->width() : 1;
        return QSize(std::max(width, 1), HeightOfItem(*w, index.row()));
    }

private:
    HWND mHandle;
};

// The list widget: its mouse becomes the list's messages.
class OwnerDrawnListWidget : public QListWidget {
public:
    OwnerDrawnListWidget(HWND handle, QWidget* parent) : QListWidget(parent), mHandle(handle) {
        // The mouse events of an item view arrive at its viewport, so the filter has to sit there
        // and not on the list itself.
        viewport()->installEventFilter(this);
        viewport()->setMouseTracking(true);
    }

protected:
    // Turns the viewport's mouse events into queued messages and swallows them, so Qt's own
    // selection by mouse does not run as well. OwnerDrawnListMessage then does the selecting.
    // Events of other kinds go on to Qt.
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object != viewport())
            return QListWidget::eventFilter(object, event);
        UINT message = 0;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            message = WM_LBUTTONDOWN;
            break;
        case QEvent::MouseButtonRelease:
            message = WM_LBUTTONUP;
            break;
        case QEvent::MouseButtonDblClick:
            message = WM_LBUTTONDBLCLK;
            break;
        case QEvent::MouseMove:
            message = WM_MOUSEMOVE;
            break;
        default:
            return QListWidget::eventFilter(object, event);
        }
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Presses and releases of the other buttons are swallowed without a message. A move is let
        // through whatever the button, since it reports none.
        if (message != WM_MOUSEMOVE && mouse->button() != Qt::LeftButton)
            return true;
        EventScope scope;
        if (FindWindowEntry(mHandle))
            QueueMouseEvent(mHandle, viewport(), mouse, message);
        return true;
    }

private:
    HWND mHandle;
};

// The row under a mouse message's point, or -1 where there is none.
int RowAt(QListWidget* list, LPARAM lParam) {
    // The halves are signed: during a captured drag the mouse may be above or left of the list,
    // and 0xFFFB must be read as -5, not 65531.
    const QPoint p(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
    const QModelIndex index = list->indexAt(p);
    return index.isValid() ? index.row() : -1;
}

// Selects the row as the user's click does: the list tells its parent.
void SelectRow(QListWidget* list, int row) {
    // A row that is already the only selected one is left alone, so dragging within it does not
    // notify the parent again. A row out of range, such as the -1 of RowAt, keeps the selection as
    // it was.
    if (row < 0 || row >= list->count() ||
        (list->currentRow() == row && list->item(row)->isSelected() &&
         list->selectedItems().size() == 1))
        return;
    list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

// A press on the row of a list of several choices: in one of multiple
// selection a click toggles the row; in one of extended selection Ctrl
// toggles it and Shift selects the rows from the current one to it, a plain
// click selects it alone. Answers false for a list of one choice.
bool PressInMultipleList(const Window& w, QListWidget* list, int row, WPARAM keys) {
    // A press below the last row changes nothing, but a list of several choices still answers true
    // so that the caller does not start a drag in it.
    if (row < 0 || row >= list->count())
        return (w.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
    // Tested before the extended style, so a list with both styles toggles on a plain click.
    if (w.style & LBS_MULTIPLESEL) {
        list->setCurrentRow(row, QItemSelectionModel::Toggle);
        return true;
    }
    if (!(w.style & LBS_EXTENDEDSEL))
        return false;
    if (keys & MK_CONTROL) {
        list->setCurrentRow(row, QItemSelectionModel::Toggle);
    } else if ((keys & MK_SHIFT) && list->currentRow() >= 0) {
        // The range runs either way: with row 5 current and row 2 pressed, rows 2 to 5 are
        // selected.
        const int from = std::min(list->currentRow(), row);
        const int to = std::max(list->currentRow(), row);
        {
            // Clearing and selecting row by row would emit a signal at each step. The list is kept
            // quiet meanwhile, and the one signal after the block reports the finished selection.
            const QSignalBlocker quiet(list);
            list->clearSelection();
            for (int i = from; i <= to; ++i)
                list->item(i)->setSelected(true);
            // Moves only the current row to the pressed one; the rows selected above stay
            // selected.
            list->setCurrentRow(row, QItemSelectionModel::Current);
        }
        emit list->itemSelectionChanged();
    } else {
        SelectRow(list, row);
    }
    return true;
}

} // namespace

bool IsOwnerDrawnList(DWORD style) {
    return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

bool OwnerDrawnListKeepsTexts(DWORD style) {
    // An ordinary list keeps its texts in any case; an owner-drawn one only if it was made with
    // LBS_HASSTRINGS, and otherwise has just the item data.
    return !IsOwnerDrawnList(style) || (style & LBS_HASSTRINGS) != 0;
}

// Frame and client are the same widget, as the button has no border or inner part of its own;
// ownerDrawn marks the window for the rest of the layer.
void MakeOwnerDrawnButton(Window& w, QWidget* parentWidget) {
    auto* client = new ClientArea(w.handle, parentWidget);
    w.ownerDrawn = true;
    w.frame = client;
    w.client = client;
}

// Handles the messages that make up a button. True means the message is done and result holds its
// answer; false leaves it to the caller with result at 0. A press sets tracking and the highlight,
// moves adjust the highlight, and the release decides whether it was a click.
bool OwnerDrawnButtonMessage(Window& w, UINT message, WPARAM wParam, LPARAM lParam,
                             LRESULT* result) {
    const HWND handle = w.handle;
    ControlState& state = *w.control;
    *result = 0;
    switch (message) {
    case WM_PAINT:
        PaintButton(handle);
        return true;
    case WM_ERASEBKGND:
        // The face is painted with the rest.
        *result = 1;
        return true;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click; treating it as a press makes two
    // quick clicks count as two.
    case WM_LBUTTONDBLCLK:
        if ((w.style & WS_TABSTOP) && !RefusesFocus(handle, message))
            SetFocus(handle);
        // Taking the focus runs the handlers of both windows, which may destroy this button; w and
        // state must not be touched then.
        if (!FindWindowEntry(handle))
            return true;
        state.tracking = true;
        SetCapture(handle);
        SetHighlight(w, true);
        return true;
    case WM_MOUSEMOVE:
        if (state.tracking) {
            const RECT client = ClientRectOf(handle);
            const POINT p{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
            // Dragging off the button lifts the highlight and dragging back restores it, so the
            // release needs only the highlight to know whether the mouse is still on the button.
            SetHighlight(w, PtInRect(&client, p) != 0);
        }
        return true;
    case WM_LBUTTONUP: {
        // A release without a press on this button, say after a drag begun elsewhere, is no click.
        if (!state.tracking)
            return true;
        state.tracking = false;
        // Another window may have taken the capture since the press; it is not released on that
        // window's behalf.
        if (GetCapture() == handle)
            ReleaseCapture();
        // Read before the highlight is cleared, which would otherwise lose the answer.
        const bool click = state.highlighted;
        SetHighlight(w, false);
        // Comes last because the parent may destroy the button in its handler; nothing of w or
        // state is used after it.
        if (click)
            NotifyParent(handle, BN_CLICKED);
        return true;
    }
    case WM_KEYDOWN:
        // The space bar works like a press without capture. It is ignored while the mouse holds
        // the button, and the repeats of a held key change nothing, as SetHighlight sees no
        // difference.
        if (wParam == VK_SPACE && !state.tracking)
            SetHighlight(w, true);
        return true;
    case WM_KEYUP:
        // Requires the highlight, so a space pressed here but let go after the focus was lost and
        // came back does not click.
        if (wParam == VK_SPACE && !state.tracking && state.highlighted) {
            SetHighlight(w, false);
            NotifyParent(handle, BN_CLICKED);
        }
        return true;
    case WM_SETFOCUS:
        InvalidateRect(handle, nullptr, FALSE);
        return true;
    case WM_KILLFOCUS:
        // Losing the focus calls off a press by the space bar. A press by the mouse goes on, since
        // its release still arrives through the capture.
        if (!state.tracking)
            state.highlighted = false;
        InvalidateRect(handle, nullptr, FALSE);
        return true;
    case WM_ENABLE:
        // The parent draws a disabled button differently by ODS_DISABLED, so it has to be asked
        // again.
        InvalidateRect(handle, nullptr, FALSE);
        return true;
    case WM_SETTEXT:
        // A null text counts as an empty one, since a string cannot be built from a null pointer.
        w.text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        InvalidateRect(handle, nullptr, FALSE);
        *result = TRUE;
        return true;
    case BM_SETCHECK:
        // 0, 1 and 2 are stored as they are; a larger value counts as checked, so 5 is stored as
        // BST_CHECKED.
        state.checked = static_cast<int>(wParam) > 2 ? BST_CHECKED : static_cast<int>(wParam);
        InvalidateRect(handle, nullptr, FALSE);
        return true;
    case BM_GETSTATE:
        *result =
            state.checked | (state.highlighted ? 0x0004 : 0) | (GetFocus() == handle ? 0x0008 : 0);
        return true;
    case BM_SETSTATE:
        SetHighlight(w, wParam != 0);
        return true;
    case BM_CLICK: {
        // A press and a release at the centre, as the mouse gives them: the
        // button's own handling of both runs (a subclass's too), and the
        // release notifies BN_CLICKED.
        const RECT client = ClientRectOf(handle);
        // The point must lie inside, or a WM_MOUSEMOVE or subclass testing it would see a miss. A
        // client area of 75 by 23 gives 37,11.
        const LPARAM centre =
            MAKELPARAM((client.left + client.right) / 2, (client.top + client.bottom) / 2);
        SendMessage(handle, WM_LBUTTONDOWN, MK_LBUTTON, centre);
        // The press may have run code that destroyed the button.
        if (IsWindow(handle))
            SendMessage(handle, WM_LBUTTONUP, 0, centre);
        return true;
    }
    case WM_GETDLGCODE:
        *result = DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        return true;
    default:
        return false;
    }
}

QListWidget* MakeOwnerDrawnList(HWND handle, QWidget* parentWidget) {
    auto* list = new OwnerDrawnListWidget(handle, parentWidget);
    // The delegate has the list as its parent and is deleted with it; a view does not take
    // ownership of its delegate.
    list->setItemDelegate(new ItemPainter(handle, list));
    return list;
}

// The list's counterpart of OwnerDrawnButtonMessage, with the same meaning of the answer. It is
// also false when the frame is not a list widget. The mouse messages are those the widget's event
// filter queued.
bool OwnerDrawnListMessage(Window& w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* list = qobject_cast<QListWidget*>(w.frame.data());
    if (!list)
        return false;
    const HWND handle = w.handle;
    ControlState& state = *w.control;
    *result = 0;
    switch (message) {
    case WM_LBUTTONDOWN:
        SetFocus(handle);
        // The change of focus may have destroyed the list, and with it w, state and the widget.
        if (!FindWindowEntry(handle))
            return true;
        // Lists of several choices are finished after the press: without tracking and capture, a
        // drag does not alter their selection.
        if (PressInMultipleList(w, list, RowAt(list, lParam), wParam))
            return true;
        state.tracking = true;
        SetCapture(handle);
        SelectRow(list, RowAt(list, lParam));
        return true;
    case WM_MOUSEMOVE:
        // Dragging moves the selection along with the mouse. Where there is no row under it,
        // SelectRow gets -1 and the last row reached stays selected.
        if (state.tracking && (wParam & MK_LBUTTON))
            SelectRow(list, RowAt(list, lParam));
        return true;
    case WM_LBUTTONUP:
        if (state.tracking) {
            state.tracking = false;
            if (GetCapture() == handle)
                ReleaseCapture();
        }
        return true;
    case WM_LBUTTONDBLCLK: {
        const int row = RowAt(list, lParam);
        SelectRow(list, row);
        // Only a double click on a row is reported, and only by a list that asked for
        // notifications.
        if (row >= 0 && (w.style & LBS_NOTIFY))
            NotifyParent(handle, LBN_DBLCLK);
        return true;
    }
    case LB_GETITEMHEIGHT: {
        const int index = static_cast<int>(static_cast<LONG>(wParam));
        // Only variable heights belong to a row; in a list of one height the index is not looked
        // at, so any value is accepted.
        if ((w.style & LBS_OWNERDRAWVARIABLE) && (index < 0 || index >= list->count())) {
            *result = LB_ERR;
            return true;
        }
        *result = HeightOfItem(w, index);
        return true;
    }
    case LB_SETITEMHEIGHT: {
        const int index = static_cast<int>(static_cast<LONG>(wParam));
        const int height = LOWORD(lParam);
        // Heights run from 1 to 255 here, the same range MeasureOwnerDrawnItem clamps to. A bad
        // one is refused and the old height stays.
        if (height <= 0 || height > 255) {
            *result = LB_ERR;
            return true;
        }
        if (w.style & LBS_OWNERDRAWVARIABLE) {
            // Checked against the stored heights, since that is the vector written to.
            if (index < 0 || static_cast<std::size_t>(index) >= state.itemHeights.size()) {
                *result = LB_ERR;
                return true;
            }
            state.itemHeights[static_cast<std::size_t>(index)] = height;
        } else {
            state.fixedHeight = height;
        }
        // Makes the view ask sizeHint again; without it the rows would keep their old places.
        list->doItemsLayout();
        return true;
    }
    default:
        return false;
    }
}

// Asks the parent for an item's height and stores it where HeightOfItem looks. In a variable list
// the slot for the index must already be in itemHeights, or the answer is dropped.
void MeasureOwnerDrawnItem(Window& w, int index) {
    ControlState& state = *w.control;
    const bool variable = (w.style & LBS_OWNERDRAWVARIABLE) != 0;
    // A list of one height is measured once; after that the stored height serves every row,
    // including one set by LB_SETITEMHEIGHT.
    if (!variable && state.fixedHeight > 0)
        return;
    auto* list = qobject_cast<QListWidget*>(w.frame.data());
    const std::size_t at = static_cast<std::size_t>(index);
    // The height is filled in beforehand with the font's line height, so a parent that does not
    // handle the message leaves a usable value. In a list of one height the item number is given
    // as 0.
    MEASUREITEMSTRUCT measure{
        ODT_LISTBOX,
        static_cast<UINT>(w.id),
        variable ? static_cast<UINT>(index) : 0,
        static_cast<UINT>(list ? list->viewport()->width() : 0),
        static_cast<UINT>(DefaultLineHeight(w.frame)),
        at < state.itemData.size() ? static_cast<std::uintptr_t>(state.itemData[at]) : 0};
    // Kept because w may be gone once the parent has handled the message; the entry is looked up
    // again before anything is stored.
    const HWND handle = w.handle;
    if (FindWindowEntry(w.parent))
        SendMessage(w.parent, WM_MEASUREITEM, static_cast<WPARAM>(w.id),
                    reinterpret_cast<LPARAM>(&measure));
    Window* again = FindWindowEntry(handle);
    if (!again)
        return;
    // Heights the old lists could not keep are not kept here either.
    const int height = static_cast<int>(std::clamp<UINT>(measure.itemHeight, 1, 255));
    // The size is checked again here, as the parent may have removed items while it was measuring.
    if (variable) {
        if (at < again->control->itemHeights.size())
            again->control->itemHeights[at] = height;
    } else {
        again->control->fixedHeight = height;
    }
    if (list)
        list->doItemsLayout();
}

// Finds where a new item belongs by letting the parent compare it with each item from the top. It
// goes before the first one it sorts ahead of: into 10, 20, 20, 30 a new 20 compares 1, 0, 0, -1
// and gets position 3, after its equals. If no comparison is negative, it goes to the end.
int SortedPositionOf(Window& w, LPARAM itemData) {
    const HWND handle = w.handle;
    const HWND parent = w.parent;
    const int id = w.id;
    // A copy, as the parent's handler may add or remove items during the comparisons; the loop
    // then still runs over a steady list, and w is not used again.
    const std::vector<LONG_PTR> items = w.control->itemData;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The new item is not in the list yet, so its index is given as -1 and the parent has to
        // go by its data.
        COMPAREITEMSTRUCT compare{ODT_LISTBOX,
                                  static_cast<UINT>(id),
                                  handle,
                                  static_cast<UINT>(-1),
                                  static_cast<std::uintptr_t>(itemData),
                                  static_cast<UINT>(i),
                                  static_cast<std::uintptr_t>(items[i])};
        // With the parent gone nobody can compare, and the item goes to the end.
        if (!FindWindowEntry(parent))
            break;
        const LRESULT order = SendMessage(parent, WM_COMPAREITEM, static_cast<WPARAM>(id),
                                          reinterpret_cast<LPARAM>(&compare));
        if (static_cast<int>(order) < 0)
            return static_cast<int>(i);
    }
    return static_cast<int>(items.size());
}

} // namespace win
