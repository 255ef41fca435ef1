#pragma once
// The Windows API as the system's code calls it, on this platform. Include
// this header, never the parts one by one.

#include "platform/win/wintypes.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "platform/win/gdi.h"
#include "platform/win/print.h"
