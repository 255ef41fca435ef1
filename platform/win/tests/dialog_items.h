#pragma once
// What the tests of dialogs from templates build their templates with.

#include "platform/win/windows.h"

namespace dialogtest {

// A visible child item of a standard class (given by its atom).
inline win::DialogItemTemplate Item(WORD atom, const char* text, int id, DWORD style, int x, int y,
                                    int cx, int cy) {
    win::DialogItemTemplate item;
    item.windowClass.kind = win::NameOrOrdinal::Kind::Ordinal;
    item.windowClass.ordinal = atom;
    item.title.kind = win::NameOrOrdinal::Kind::Text;
    item.title.text = text;
    item.id = static_cast<DWORD>(id & 0xFFFF);
    item.style = style | WS_CHILD | WS_VISIBLE;
    item.x = static_cast<SHORT>(x);
    item.y = static_cast<SHORT>(y);
    item.cx = static_cast<SHORT>(cx);
    item.cy = static_cast<SHORT>(cy);
    return item;
}

// The same of a registered class, given by its name.
inline win::DialogItemTemplate ClassItem(const char* className, const char* text, int id,
                                         DWORD style, int x, int y, int cx, int cy) {
    win::DialogItemTemplate item = Item(0, text, id, style, x, y, cx, cy);
    item.windowClass.kind = win::NameOrOrdinal::Kind::Text;
    item.windowClass.text = className;
    return item;
}

// An empty modal dialog with a caption, `cx` by `cy` dialog units, in the
// 8-point dialog font.
inline win::DialogTemplate Dialog(const char* caption, int cx, int cy) {
    win::DialogTemplate t;
    t.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | DS_SETFONT;
    t.cx = static_cast<SHORT>(cx);
    t.cy = static_cast<SHORT>(cy);
    t.caption = caption;
    t.hasFont = true;
    t.pointSize = 8;
    return t;
}

} // namespace dialogtest
