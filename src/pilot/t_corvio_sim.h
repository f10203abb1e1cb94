// The simulated trolling motor: in the simulator and point-of-sale states without a real motor,
// every message the unit would send to the motor reaches it instead; it answers as the motor
// would, by the same status changes and mode mirrors, and sends itself its follow-up commands.
// The autopilot task's tick moves the simulated boat's target along the followed Trailix,
// contour or route. Autopilot task only; the simulation state is not locked.
#pragma once

#include "gmsg.h"
#include "gp_types.h"
#include "l_types.h"
#include "t_nav_twr.h"

// The simulated motor's reception of one message (the id and body as sent to the motor).
void T_CORVIO_vSimulateGmsg(GMSG_ID_TYPE eMsgID, const G_DATA_TYPE* pDataType, void* pMsg);
// The simulated navigation step of the 1-second tick.
void T_CORVIO_vSimNavTick(void);
// Resume of a navigation an anchorix paused; an anchorix started at the boat's position.
void T_CORVIO_vResumeSimNav(void);
void T_CORVIO_vStartSimAnchorix(void);
// After every status change: a hold that ran the motor at its own thrust and has ended (by its own
// cancel, a resume or a new navigation) gives the thrust before it back.
void T_CORVIO_vSimModeChanged(void);

// The Trailix or contour the simulated motor follows: a copy is kept (at most 352 points), the
// target at u16TargetIndex; the navigation-mode mirrors hand it over while simulating.
void T_CORVIO_vHoldSimCopy(const TRAILIX* pTrailix, U16 u16TargetIndex, BOOLEAN bReversed);
// The copy goes when the mode ends (status change, disconnection).
void T_CORVIO_vReleaseSimCopy(void);
// The simulation state as at the start.
void T_CORVIO_vResetSim(void);

// Tests only: the simulated followed path and sums.
typedef struct {
  U32 u32Count;
  BOOLEAN bReversed, bUpdateNav;
  F32 fDistRemaining, fDistTraveled, fInterceptDist;
  const F32* pafSegments;
  U8 u8PrevThrust;
  U32 u32HSBon;
} T_CORVIO_SIM_VIEW;
T_CORVIO_SIM_VIEW T_CORVIO_SIM_tView(void);
