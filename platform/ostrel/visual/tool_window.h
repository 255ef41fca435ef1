#pragma once
// A tool window: the panes of a dialog template built inside a window (the
// tool bar below the main window's menus, a drawing document's tool pane),
// each control through the application's CreateControl as a dialog's are.
// The template's first item is the top-level pane, placed in the parent;
// every later item goes into the last pane before it (a pane that is no
// control: the top-level pane, a button group) whose rectangle holds its
// own, with its place made relative to that pane, and else into the
// top-level pane. The items' parameter blocks come from the template's
// CTLPARAMS resource, as for a dialog.

#include "platform/win/wintypes.h"

class cApplication;
class cDirector;
class cResourceModule;
class cVisual;

// Builds tool window `templateId` of `module` in `parent`, its commands
// going to `director` (borrowed). Answers the top-level pane, or null when
// the template has no item; like every child, it belongs to the parent,
// which destroys it with itself unless it was destroyed before. A missing or
// damaged template throws cResourceException; a failure of a control
// destroys what was built and passes on.
cVisual* BuildToolWindow(cApplication& application, cVisual* parent, cDirector* director,
                         const cResourceModule& module, WORD templateId);
