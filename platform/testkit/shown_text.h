#pragma once
// What the user reads on the screen, in UTF-8: the texts as the window layer
// handed them to Qt (file names by their real names, not their aliases).

#include "platform/win/windows.h"

#include <string>
#include <vector>

namespace testkit {

// The caption of the top-level window that holds `window`.
std::string ShownTitle(HWND window);

// The texts of the window's menu bar, titles and items of every drop-down,
// in order, as the menus show them.
std::vector<std::string> ShownMenuTexts(HWND window);

// Whether the control shows its whole text: the lines its widget lays the
// text out in fit in it, none cut off at its right edge or its bottom.
bool ShowsWholeText(HWND control);

// The text of the message box now shown (the one a modal handler is
// answering); empty when none is.
std::string ShownBoxText();

} // namespace testkit
