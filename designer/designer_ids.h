#pragma once
// The numbers of the layout designer: dialog templates and their controls.

#include "platform/win/wintypes.h"

// ---- the new-layout field chooser ---------------------------------------------------
// The template of a new form's chooser.
inline constexpr WORD kTemplateNewForm = 31625;
// Its controls: the fields offered and the fields chosen (lists of several
// choices), the four buttons between them and the optional check box.
inline constexpr WORD kChooserFieldList = 100;
inline constexpr WORD kChooserChosenList = 110;
inline constexpr WORD kChooserAdd = 120;
inline constexpr WORD kChooserRemove = 130;
inline constexpr WORD kChooserAddAll = 140;
inline constexpr WORD kChooserRemoveAll = 144;
inline constexpr WORD kChooserOption = 150;
// The field mask of every field (the fields the chooser and the field list offer).
inline constexpr WORD kEveryFieldMask = 0xFFFF;
// GetChoice: no check box in the template, checked, not checked.
inline constexpr WORD kChoiceNone = 0;
inline constexpr WORD kChoiceChecked = 1;
inline constexpr WORD kChoiceUnchecked = 2;

// ---- the on-record-entry and rulers-and-grids dialogs ------------------------------
inline constexpr WORD kTemplateOnRecordEntry = 30640;
inline constexpr WORD kOnRecordEntryValue = 101;
inline constexpr WORD kTemplateRulersAndGrids = 30630;
inline constexpr WORD kRulersFitTextHeights = 100;
inline constexpr WORD kRulersShowGrid = 101;
inline constexpr WORD kRulersSnapToGrid = 102;
inline constexpr WORD kRulersShowRulers = 106;
inline constexpr WORD kRulersDivisions = 107;
// The divisions per unit a ruler and the grid can be drawn with.
inline constexpr long kFewestDivisions = 1;
inline constexpr long kMostDivisions = 32767;
// The on-record-entry value: a 16-bit word.
inline constexpr long kMostOnRecordEntryValue = 65535;

// ---- the field list dialog ----------------------------------------------------------
// Placing a new field with the field tool, and changing the field of the
// selected field object.
inline constexpr WORD kTemplateFieldListNew = 30750;
inline constexpr WORD kTemplateFieldListChange = 30755;
inline constexpr WORD kFieldListNames = 300;
// A new field object's label: its field's name placed beside it.
inline constexpr WORD kFieldListLabel = 301;
// The current field of a change of field: none.
inline constexpr WORD kNoCurrentField = 0x8000;

// ---- the designer's texts in the layout's message group (kLayoutMessageGroup,
// captioned kLayoutMessageCaption) ----------------------------------------------------
// The refusals of a divisions value and an on-record-entry value.
inline constexpr WORD kTextBadDivisions = 230;
inline constexpr WORD kTextBadOnRecordEntry = 231;

// ---- the rulers -----------------------------------------------------------------------
// The rulers' thickness, and the line along their inner edge.
inline constexpr LONG kRulerThickness = 18;
inline constexpr LONG kRulerEdge = 17;
// The length of the rulers' content, and their scroll step.
inline constexpr LONG kRulerWidth = 3672;
inline constexpr LONG kRulerHeight = 7920;
inline constexpr LONG kRulerScrollStep = 72;
// Where a tick starts across the ruler: a whole unit, a half, a quarter, an
// eighth, a sixteenth; any division of a unit not halved down (10 divisions,
// centimetres) starts where an eighth does.
inline constexpr LONG kTickUnit = 0;
inline constexpr LONG kTickHalf = 5;
inline constexpr LONG kTickQuarter = 8;
inline constexpr LONG kTickEighth = 11;
inline constexpr LONG kTickSixteenth = 14;
// The unit numbers: the font (family 2, 8 points), their box 100 wide and
// 14 high, its bottom edge 13 below a vertical ruler's tick and at 12 on
// the horizontal one, and the text format (DT_BOTTOM).
inline constexpr WORD kRulerFontFamily = 2;
inline constexpr WORD kRulerFontSize = 8;
inline constexpr LONG kRulerLabelWidth = 100;
inline constexpr LONG kRulerLabelHeight = 14;
inline constexpr LONG kRulerLabelBelowTick = 13;
inline constexpr LONG kRulerLabelBottom = 12;
inline constexpr UINT kRulerLabelFormat = 8;
// The colours: ticks, numbers and mark in system colour 8, the background
// in system colour 4.
inline constexpr WORD kRulerInkColour = 8;
inline constexpr WORD kRulerBackColour = 4;
// Where every repaint leaves the pointer's mark.
inline constexpr LONG kRulerMarkStart = 1;

// ---- the design view ------------------------------------------------------------------
// The design page in layout units, and the view's scroll step.
inline constexpr LONG kDesignPageWidth = 3672;
inline constexpr LONG kDesignPageHeight = 7920;
inline constexpr LONG kDesignScrollStep = 72;
// The grid's dots: system colour 8.
inline constexpr WORD kGridDotColour = 8;

// ---- the designer's commands ----------------------------------------------------------
inline constexpr WORD kCmdNewForm = 0x2201;
inline constexpr WORD kCmdSaveForm = 0x2202;
inline constexpr WORD kCmdSaveFormAs = 0x2203;
inline constexpr WORD kCmdRulersAndGrids = 0x2C10;
inline constexpr WORD kCmdOnRecordEntry = 0x2C18;

// ---- the drawing tools: the tool pane (template 100) and its selector's codes --------
inline constexpr WORD kTemplateToolPane = 100;
inline constexpr WORD kToolSelectorControl = 0x5400;
inline constexpr WORD kToolSelection = 0x5401;
inline constexpr WORD kToolText = 0x5402;
inline constexpr WORD kToolButton = 0x5403;
inline constexpr WORD kToolField = 0x5404;
inline constexpr WORD kToolLine = 0x5405;
inline constexpr WORD kToolRect = 0x5406;
inline constexpr WORD kToolEllipse = 0x5407;
inline constexpr WORD kToolRoundRect = 0x5408;
// The cursors of the design view: standard cursors (the pointer, a line's
// end, a corner falling or rising to the right) and the tools' own.
inline constexpr WORD kCursorPointer = 1;
inline constexpr WORD kCursorLineEnd = 2;
inline constexpr WORD kCursorRising = 5;
inline constexpr WORD kCursorFalling = 7;
inline constexpr WORD kCursorField = 600;
inline constexpr WORD kCursorRect = 601;
inline constexpr WORD kCursorRoundRect = 602;
inline constexpr WORD kCursorEllipse = 603;
inline constexpr WORD kCursorText = 604;
inline constexpr WORD kCursorLine = 605;
inline constexpr WORD kCursorButton = 606;
// The database's input form: the stored form of item number 1, made with
// every field at the database's first open.
inline constexpr WORD kInputFormNumber = 1;
// A field tool's click narrower than this gets a field frame of the
// default size at the click point.
inline constexpr LONG kFieldClickWidth = 10;
inline constexpr LONG kDefaultFieldWidth = 100;
inline constexpr LONG kDefaultFieldHeight = 25;
// Keep Tool: the tool stays current after it made an object.
inline constexpr WORD kCmdKeepTool = 0x634E;

// ---- the mouse actions of the design view, from a press to its release ------------------
inline constexpr WORD kActionNone = 0;
// A press on an object's body: selects it, and becomes a move when the
// mouse moves.
inline constexpr WORD kActionSelect = 1;
// A band drawn over empty space: selects what it holds, or with Shift
// toggles it.
inline constexpr WORD kActionBand = 2;
inline constexpr WORD kActionBandToggle = 3;
// A press on a locked object: nothing follows.
inline constexpr WORD kActionLocked = 4;
inline constexpr WORD kActionCreate = 5;
inline constexpr WORD kActionMove = 7;
inline constexpr WORD kActionResize = 10;

// ---- the designer's editing and arranging commands -----------------------------------
inline constexpr WORD kCmdDuplicate = 0x2111;
inline constexpr WORD kCmdBringToFront = 0x2401;
inline constexpr WORD kCmdSendToBack = 0x2402;
inline constexpr WORD kCmdBringForward = 0x2403;
inline constexpr WORD kCmdSendBackward = 0x2404;
inline constexpr WORD kCmdSnapToGrid = 0x2407;
inline constexpr WORD kCmdGroup = 0x2408;
inline constexpr WORD kCmdUngroup = 0x2409;
inline constexpr WORD kCmdLock = 0x240A;
inline constexpr WORD kCmdUnlock = 0x240B;
// The alignment of the selected texts: general, left, centred, right.
inline constexpr WORD kCmdTextGeneral = 0x2C0B;
inline constexpr WORD kCmdTextLeft = 0x2C0C;
inline constexpr WORD kCmdTextCentred = 0x2C0D;
inline constexpr WORD kCmdTextRight = 0x2C0E;
// The texts' alignment choice of general alignment.
inline constexpr WORD kTextAlignmentGeneral = 0xFFFF;
// Pastes after the first land this far right and down of the one before.
inline constexpr LONG kPasteStep = 10;
// The commands of form design's menus it does not carry out: greyed.
inline constexpr WORD kDesignCommandsOff[] = {0x2405, 0x2406, 0x240C, 0x2C12, 0x2C13,
                                              0x2C16, 0x2C17, 0x2C19, 0x2C1A, 0x6000};
