// The calls of the nav data manager's bulk operations into parts not built yet: the
// autopilot's recording and preset-data commands.
// Weak least forms in t_nav_group_bulk_nbr.cpp.
#pragma once

#include "l_types.h"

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
