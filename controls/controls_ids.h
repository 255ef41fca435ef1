#pragma once
// The numbers of the program's own controls that the rest of the front end
// and the resource library share.

#include "platform/win/wintypes.h"

// Commands of 0x2000 and above are the application's: controls, tool
// directors and tool panes pass them up to their owner or target document.
inline constexpr WORD kFirstApplicationCommand = 0x2000;

// The edit commands of field editors and documents.
inline constexpr WORD kEditUndo = 0x200;
inline constexpr WORD kEditCut = 0x201;
inline constexpr WORD kEditCopy = 0x202;
inline constexpr WORD kEditPaste = 0x203;
inline constexpr WORD kEditClear = 0x204;
inline constexpr WORD kEditSelectAll = 0x2110;
// A field edit control's text keeps 3 pixels inside each edge of its area;
// its formatting rectangle runs on to 32,000 across a single-line control
// (the text never wraps sideways) and down a multi-line one.
inline constexpr LONG kFieldEditMargin = 3;
inline constexpr LONG kFieldEditUnbounded = 32000;
// The characters of the keys an edit acts on itself (Ctrl+C, Ctrl+V, Ctrl+X,
// Ctrl+Z), which an edit that filters what is typed lets through.
inline constexpr char kCtrlC = 0x03;
inline constexpr char kCtrlV = 0x16;
inline constexpr char kCtrlX = 0x18;
inline constexpr char kCtrlZ = 0x1A;

// ---- the tool bar
// Its dialog template, and its window's child id in the main window (the one
// child that the application's window disabling leaves out).
inline constexpr WORD kToolWindowId = 10000;
// The layout shown when a document asks for none, and when no database is
// open.
inline constexpr WORD kDefaultToolBarLayout = 100;
// The group of the mode buttons (add and edit, design, reports: the
// commands 0x3201 to 0x3203) and that of the view buttons (form 0x2917,
// table 0x2918).
inline constexpr WORD kModeButtonGroup = 0x4832;
inline constexpr WORD kViewButtonGroup = 0x4833;
// The form list and the two panes beside it, which take the tool bar's font:
// the report list of the report mode and the print preview's list of what
// it shows.
inline constexpr WORD kFormListPane = 0x4846;
inline constexpr WORD kReportListPane = 0x4848;
inline constexpr WORD kPreviewListPane = 0x4849;

// ---- the tool panes of the drawing documents
inline constexpr WORD kToolPaneTemplate = 100;
// The tool selector in a tool pane and its eight tools, 0x5401 to 0x5408.
inline constexpr WORD kToolSelectorId = 0x5400;
inline constexpr WORD kFirstToolCode = 0x5401;
inline constexpr WORD kToolCount = 8;
// The tool pane's fill and line icons.
inline constexpr WORD kFillIconBitmap = 0x5411;
inline constexpr WORD kLineIconBitmap = 0x5412;

// The divider drawn between a name and its value in a list's lines: between
// a field's name and its value in the structure editor's pages, and between
// a target field and its source in the field mapping.
inline constexpr UINT kBitmapListDivider = 721;

// The colour list (type 1024) and the pattern list (type 1025) of the
// resource library that the application's pattern palette, and the
// palettes built without the application's, are made from.
inline constexpr UINT kPaletteListId = 128;

// ---- the application's palettes, which the controls ask the application
// for through its service objects (cEventHandler::GetProvider): the
// cPatternPalette and the cColorPalette the drawing attributes name their
// patterns and colours by.
inline constexpr WORD kProviderPatternPalette = 600;
inline constexpr WORD kProviderColorPalette = 601;

// ---- the font chooser
// The help topic its Help button shows.
inline constexpr DWORD kFontChooserHelpContext = 0;
