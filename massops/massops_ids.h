#pragma once
// The numbers of the mass operations: dialog templates, control ids, menu
// commands, resource strings and string groups.

#include "platform/win/wintypes.h"

// ---- dialog templates ------------------------------------------------------------------
// The progress of a mass delete.
inline constexpr WORD kTemplateDeleteProgress = 30256;

// ---- controls ------------------------------------------------------------------------------
// The progress text of the counted progress dialogs: "%%1" the record done,
// "%%2" the total.
inline constexpr WORD kProgressText = 18512; // 0x4850

// ---- menus ---------------------------------------------------------------------------------
// The command group of mass delete's own menu, and its Run Deletion.
inline constexpr WORD kMenuMassDelete = 0x4400;
inline constexpr WORD kCmdRunDeletion = 0x4305;

// ---- strings -------------------------------------------------------------------------------
// Group 1580: the mass operations' shared texts.
inline constexpr long kGroupMassTexts = 1580;
inline constexpr long kTextNoMatch = 30; // no record matches the retrieve spec

// Group 7501: mass delete.
inline constexpr long kGroupMassDeleteTexts = 7501;
inline constexpr long kTextMassDeleted = 1;        // %%1 records deleted
inline constexpr long kTextMassDeleteQuestion = 2; // delete the %%1 records that match?
inline constexpr long kTextMassDeleteCaption = 3;
inline constexpr long kTextMassDeletedOne = 5; // one record deleted
// Records the engine refused to delete (another user holds them): %%1.
inline constexpr long kTextMassNotDeleted = 6;
