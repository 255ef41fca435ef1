#pragma once
// Key names and key-code mapping of the keyboard: the scan codes and names of
// a US keyboard layout, the one layout this platform answers for.

#include "platform/win/wintypes.h"

// MapVirtualKey's mapping kinds.
#define MAPVK_VK_TO_VSC 0
#define MAPVK_VSC_TO_VK 1
#define MAPVK_VK_TO_CHAR 2

#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0
#define VK_OEM_4 0xDB
#define VK_OEM_5 0xDC
#define VK_OEM_6 0xDD
#define VK_OEM_7 0xDE

// Kind MAPVK_VK_TO_VSC: the scan code of a virtual key; MAPVK_VSC_TO_VK: the
// virtual key of a scan code; MAPVK_VK_TO_CHAR: the unshifted character of a
// virtual key (capital letters for the letter keys). 0 when there is none.
UINT MapVirtualKey(UINT code, UINT mapType);

// The name of the key whose scan code stands in bits 16 to 23 of `lParam`
// (bit 24 set for the extended keys: the navigation block, the right-hand
// Ctrl and Alt, the keypad's Enter and "/"), as a key-down message carries
// it. Copies at most size - 1 characters and a terminating zero into
// `buffer` and answers the number of characters copied; 0 for an unknown
// key or a size below 1.
int GetKeyNameText(LONG lParam, LPSTR buffer, int size);
