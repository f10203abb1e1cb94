// The calls of the nav data manager's bulk operations into parts not built yet: the copies
// between shared and locked data, and the autopilot's recording and preset-data commands.
// Weak least forms in t_nav_group_bulk_nbr.cpp.
#pragma once

#include "l_types.h"

// ---- Navigation screens (21): copies between shared and locked data ----
// A new group of kind bNotShared under u16ToParentGroup holding copies of u16FromGroup's
// content; its link word, 0xFFFF when none was made.
U16 T_NAV_GROUP_u16CopySelectedGroupContent(U16 u16FromGroup, U16 u16ToParentGroup, BOOLEAN bNotShared);
// The item linked in u16ParentGroup made of kind bDestNotShared: 1, -1 when the store is full.
S32 T_NAV_GROUP_s32HandleShareLockSelectedItem(U16 uId, U16 uParentGpIndex, BOOLEAN bDestNotShared);

// ---- Autopilot (27) ----
void U_CORVIO_vRecord(BOOLEAN bStart);
// Takes ownership of both lists (H_MEMORY blocks).
void U_CORVIO_vExportToCorvio(U32 u32Waypoints, U16* pu16Waypoints, U32 u32Trailixs, U16* pu16Trailixs);

// Tests: what the least form of the preset-data command last received (up to 16 of each).
typedef struct {
  U32 u32Waypoints, u32Trailixs;
  U16 au16Waypoints[16], au16Trailixs[16];
} NAV_GROUP_CORVIO_EXPORT;
NAV_GROUP_CORVIO_EXPORT* T_NAV_GROUP_pCorvioExportForTest(void);
