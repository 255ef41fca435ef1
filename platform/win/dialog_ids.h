#pragma once
// The control ids of the common dialogs (the file, font, print and print
// set-up dialogs), and the ids of the print dialogs' templates, for C++ code
// and for resource scripts alike: only #defines, as the resource compiler
// reads nothing else. user.h includes it. A program's own template of a
// common dialog keeps these ids, so that the dialog and the test kit's modal
// driver find its controls.

// ---- the file and font dialogs ---------------------------------------------------
// The file dialog: the file name field (edt1), the file type list (cmb1; its
// text is the chosen type's description, and setting a description chooses
// that type) and the current directory (stc1; setting it changes the
// directory).
// The font dialog: the face (cmb1, its family name), the style (cmb2:
// "Regular", "Bold", "Italic" or "Bold Italic"), the size in points (cmb3),
// the colour (cmb4, by the name of one of the sixteen colours, "Black" to
// "White"), strikeout (chx1) and underline (chx2).
#define chx1 0x0410
#define chx2 0x0411
#define stc1 0x0440
#define cmb1 0x0470
#define cmb2 0x0471
#define cmb3 0x0472
#define cmb4 0x0473
#define edt1 0x0480
#define pshHelp 0x040E

// ---- the print dialogs ----------------------------------------------------------
// The templates PrintDlg uses when the caller gives none: the print dialog
// and the print set-up dialog.
#define PRINTDLGORD 1538
#define PRNSETUPDLGORD 1539

// The print dialog (PRINTDLGORD): stc1 names the printer; the range is rad1
// (all pages), rad2 (the selection) and rad3 (the pages from edt1 to edt2,
// labelled stc2 and stc3); cmb1 the print quality (stc4 its label); edt3 the
// copies (stc5 its label); chx1 printing to a file, chx2 collating the
// copies; psh1 opens the print set-up dialog; IDOK prints, IDCANCEL cancels.
// The print set-up dialog (PRNSETUPDLGORD): rad3 the default printer (stc1
// names it) or rad4 the printer chosen in cmb1; rad1 portrait or rad2
// landscape; cmb2 the paper size (stc2 its label) and cmb3 the paper source
// (stc3 its label). grp1 to grp3 are their group boxes.
#define psh1 0x0400
#define rad1 0x0420
#define rad2 0x0421
#define rad3 0x0422
#define rad4 0x0423
#define grp1 0x0430
#define grp2 0x0431
#define grp3 0x0432
#define stc2 0x0441
#define stc3 0x0442
#define stc4 0x0443
#define stc5 0x0444
#define stc6 0x0445
#define edt2 0x0481
#define edt3 0x0482
