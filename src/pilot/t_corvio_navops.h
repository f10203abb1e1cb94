// The display side of the motor's navigation modes: the go-to, Trailix, route and contour starts
// sent to the trolling motor, the anchorix, resume, reverse and cancel commands, and the active
// target name. The unit enters a mode only when the motor reports it back (t_corvio_nav.cpp).
// Menu and key actions may call these from the menu task; each only composes link messages.
#pragma once

#include "l_types.h"
#include "t_nav_twr.h"

// A waypoint (not a free slot or a group's record) is stored at the index.
BOOLEAN T_CORVIO_bIsStoredWaypoint(U32 u32Index);
// Contour records arrive in millionths of a degree; sent as they are, times 6.
void T_CORVIO_vStartFollowContourData(TRAILIX* pRecord);
// Anchorix at the boat; the boolean form does nothing and answers FALSE while anchorix runs.
void T_CORVIO_vStartAnchorix(void);
BOOLEAN T_CORVIO_bStartAnchorix(void);
// The Bluetooth remote's mark-hold key: anchorix off while it runs, else on.
void T_CORVIO_vBluetoothRemoteAnchorix(void);
// Anchorix at the cursor's waypoint, or at a new "AX###" mark.
void T_CORVIO_vAnchorixHere(void);
// The Mark menu's anchorix entry: a new "AX###" mark here, or the motor's anchorix position.
void T_CORVIO_vMarkAnchorix(void);
// Keeps the temporary anchorix waypoint.
void T_CORVIO_vSaveAnchorix(void);
void T_CORVIO_vResumeNavigation(void);
BOOLEAN T_CORVIO_bResumeNavigation(void);
void T_CORVIO_vReverseNavigation(void);
BOOLEAN T_CORVIO_bCancelNavigation(void);
// A backtrack of the boat's current track (a point every 10 metres) for the motor to follow, or,
// while a Trailix is recorded, the recording question first; clicks. Any task: the store builds
// the Trailix and hands it to the autopilot task by mail. The remote panel's form answers TRUE.
void T_CORVIO_vStartBackTrack(void);
BOOLEAN T_CORVIO_bStartBackTrack(void);
// The active name (at most 12 characters) here and on the motor.
void T_CORVIO_vSetActiveStrAndTell(const char* pacName);
