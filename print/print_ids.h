#pragma once
// The numbers of printing and preview: the persistable classes of the print
// information, the resources of the print dialogs, the status window and
// the preview, and the preview's commands.

#include "controls/controls_ids.h"

#include "platform/win/wintypes.h"

// Persistable classes.
inline constexpr WORD kClassIdPrinterInfo = 0xD11F;   // cPrinterInfo
inline constexpr WORD kClassIdPageSetupInfo = 0xD120; // cPageSetupInfo

// The caption of the print information's and the printer description's
// messages.
inline constexpr const char* kPrintCaption = "Zevra";

// Dialog templates.
inline constexpr WORD kPrintDialogTemplate = 1538;  // the print dialog
inline constexpr WORD kPrinterSetupTemplate = 1539; // the printer set-up dialog
inline constexpr WORD kPrintStatusTemplate = 33000; // the printing status window
inline constexpr WORD kPageSetupTemplate = 33010;   // the page set-up dialog

// Controls of the print dialog that its hook works on.
inline constexpr WORD kPrintChoiceList = 1145;
inline constexpr WORD kPrintChoiceLabel = 1097;
inline constexpr WORD kPrintPreviewButton = 1033;
inline constexpr WORD kPrintSetupButton = 1024;

// Controls of the status window.
inline constexpr WORD kStatusPageText = 100;
inline constexpr WORD kStatusDocumentText = 101;

// Controls and commands of the page set-up dialog.
inline constexpr WORD kPageSampleFrame = 100;
inline constexpr WORD kOrientationGroup = 105;
inline constexpr WORD kPortraitButton = 110;
inline constexpr WORD kLandscapeButton = 120;
inline constexpr WORD kPaperSizeList = 130;
inline constexpr WORD kPaperSourceList = 140;
inline constexpr WORD kLeftMarginEdit = 150;
inline constexpr WORD kRightMarginEdit = 160;
inline constexpr WORD kTopMarginEdit = 170;
inline constexpr WORD kBottomMarginEdit = 180;
inline constexpr WORD kPortraitIcon = 1010;
inline constexpr WORD kLandscapeIcon = 1020;
// The margins do not fit on the paper: text 10 of message group 8020.
inline constexpr long kPageSetupMessageGroup = 8020;
inline constexpr long kMarginsTooWide = 10;

// Code tables: the names of the paper sources (bins) and of the papers.
inline constexpr WORD kBinNames = 8000;
inline constexpr WORD kPaperNames = 8010;

// The dialog results of the print dialogs (the class library's numbering).
inline constexpr WORD kPrintResultFailed = 0;
inline constexpr WORD kPrintResultOk = 2;
inline constexpr WORD kPrintResultCancel = 3;
inline constexpr WORD kPrintResultPreview = 100;

// The print choice when none was chosen.
inline constexpr WORD kNoPrintChoice = 0xFFFF;
// The page range "every page".
inline constexpr WORD kFirstPageOfAll = 1;
inline constexpr WORD kLastPageOfAll = 0xFFFF;

// The preview's commands.
inline constexpr WORD kCmdPreviewPreviousPage = 0x4101;
inline constexpr WORD kCmdPreviewNextPage = 0x4102;
inline constexpr WORD kCmdPreviewOnePage = 0x4103;
inline constexpr WORD kCmdPreviewTwoPages = 0x4104;
inline constexpr WORD kCmdPreviewZoomIn = 0x4105;
inline constexpr WORD kCmdPreviewZoomOut = 0x4106;
inline constexpr WORD kCmdPreviewFitInWindow = 0x4107;
inline constexpr WORD kCmdPreviewClose = 0x4108;
inline constexpr WORD kCmdPreviewPrint = 0x4109;
// The document command Print, and the application's command that stays on.
inline constexpr WORD kCmdDocumentPrint = 0x2012;
inline constexpr WORD kCmdApplicationStaysOn = 0x1F0;
// The preview's menu group, and the groups it switches off.
inline constexpr WORD kPreviewMenuGroup = 0x4100;
inline constexpr WORD kFileMenuGroup = 0x2000;
inline constexpr WORD kViewMenuGroup = 0x2100;
inline constexpr WORD kEditMenuGroup = 0x3200;
// The preview's tool bar: the zoom modes, the pages shown (the list of what
// is previewed, kPreviewListPane, is the controls'), and its layout.
inline constexpr WORD kPreviewZoomGroup = 0x4837;
inline constexpr WORD kPreviewPagesGroup = 0x4836;
inline constexpr WORD kPreviewToolLayout = 720;
// The preview's mode number and the cursors of its zoom modes.
inline constexpr WORD kPreviewMode = 900;
inline constexpr WORD kZoomInCursor = 510;
inline constexpr WORD kZoomOutCursor = 520;
