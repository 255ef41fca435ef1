#pragma once
// Owner-drawn controls inside the window layer: buttons with BS_OWNERDRAW and
// list boxes with LBS_OWNERDRAWFIXED or LBS_OWNERDRAWVARIABLE, drawn by their
// parent through WM_DRAWITEM and measured through WM_MEASUREITEM.
//
// An owner-drawn button is a window with a backing image (like a window of a
// registered class): its mouse and keys come as messages, and the button's
// default procedure keeps the press, captures the mouse while it is held and
// sends BN_CLICKED when it is released over the button. An owner-drawn list
// is the layer's list widget whose items are painted through WM_DRAWITEM into
// a device context over the item; its mouse comes as messages too, and the
// default procedure selects the item under the pointer while the button is
// held, so a window procedure in front of it can keep the selection where it is.

#include "platform/win/user/user_internal.h"

class QListWidget;

namespace win {

// Whether a list of this style draws its items through its parent, and
// whether it keeps texts (LBS_HASSTRINGS) or only the item data.
bool IsOwnerDrawnList(DWORD style);
bool OwnerDrawnListKeepsTexts(DWORD style);

// Makes the widgets of an owner-drawn button (its client area is the frame).
void MakeOwnerDrawnButton(Window& window, QWidget* parentWidget);
// The owner-drawn button's own messages (paint, mouse, Space, focus, state);
// answers false for a message it leaves to the common control handling.
bool OwnerDrawnButtonMessage(Window& window, UINT message, WPARAM wParam, LPARAM lParam,
                             LRESULT* result);

// Makes the list widget of an owner-drawn list box.
QListWidget* MakeOwnerDrawnList(HWND handle, QWidget* parentWidget);
// The owner-drawn list's mouse messages and its item heights (LB_SETITEMHEIGHT,
// LB_GETITEMHEIGHT); answers false for other messages.
bool OwnerDrawnListMessage(Window& window, UINT message, WPARAM wParam, LPARAM lParam,
                           LRESULT* result);
// Asks the parent for the height of item `index` (a variable list) or of
// every item (a fixed list, once); called when an item has been added.
void MeasureOwnerDrawnItem(Window& window, int index);
// Where item `index` of a sorted owner-drawn list without texts goes, asked
// of the parent item by item with WM_COMPAREITEM.
int SortedPositionOf(Window& window, LPARAM itemData);

} // namespace win
