/* Window and dialog styles for the filters' resource scripts (the resource
   compiler has no system headers here). Values as the window layer reads them. */
#pragma once

#define WS_POPUP 0x80000000L
#define WS_CAPTION 0x00C00000L
#define WS_SYSMENU 0x00080000L
#define WS_TABSTOP 0x00010000L
#define WS_GROUP 0x00020000L
#define DS_MODALFRAME 0x0080L
#define DS_SETFONT 0x0040L
