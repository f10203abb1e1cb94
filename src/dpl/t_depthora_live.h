// The live-mapping task (task 65): the recording switch, one sample of position, depth, bottom
// hardness and vegetation a second while recording, the manager's update cycle every 100 ms,
// the live-mapping settings, the built-in simulation track, ice-fishing marks and the
// live-mapping warnings with their message layer and boxes.
#pragma once

#include "g_bmp.h"
#include "l_types.h"
#include "u_view.h"

// The live-mapping warnings; the value is also the index of their one-shot flags.
typedef enum {
  NO_MESSAGE = 0,
  DPL_CARD_LOCKED = 1,
  DPL_CARD_REMOVED = 2,
  DPL_OVERWRITE_CONFIRM = 3,
  DPL_INTERNAL_LIMIT_REACHED = 4,
  DPL_SAVE_LOCATION_CHANGE = 5,
} DPL_MESSAGES;

// The navigation task's answer whether a GPS position source was found, installed at start-up
// (none: no GPS, so nothing is sampled and no warning shown).
typedef struct {
  BOOLEAN (*pfnGPSDetected)(void);
} DEPTHORA_LIVE_NAV_CALLS;
// The table stays the caller's and must outlive every call; null takes it away.
void T_DEPTHORA_LIVE_vSetNavCalls(const DEPTHORA_LIVE_NAV_CALLS* pCalls);

void T_DEPTHORA_LIVE_vMain(void);
// Any task: the simulation start position (degrees), taken up on the task's next tick.
void T_DEPTHORA_LIVE_vSetDPLSimulationPosition(double dLat, double dLon);
void T_DEPTHORA_LIVE_vSetDPLSimulationMode(BOOLEAN bSimulation);
BOOLEAN T_DEPTHORA_LIVE_bIsIceModeRecording(void);
// Any task: an ice-fishing mark; one sample is taken 200 ms after the task takes it up.
void T_DEPTHORA_LIVE_vIceModeRecord(void);
// Any task: shows a warning (a DPL_MESSAGES value).
void T_DEPTHORA_LIVE_vAddMessage(U32 u32Message);
void T_DEPTHORA_LIVE_vDrawMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION* pWindow);
void T_DEPTHORA_LIVE_vRemoveMessage(void);
// Answers of the message boxes (message-box task).
void T_DEPTHORA_LIVE_vPause(void);
void T_DEPTHORA_LIVE_vDeleteFull(void);
void T_DEPTHORA_LIVE_vDeleteCancel(void);
void T_DEPTHORA_LIVE_vSaveNewLocation(void);
// The warning the message layer shows.
DPL_MESSAGES T_DEPTHORA_LIVE_eShownMessage(void);
// While the layer shows a timed warning (card locked, card removed): TRUE and its text in the
// narrow form in pcOut (u32Size bytes with the end); the others are message boxes.
BOOLEAN T_DEPTHORA_LIVE_bShownWarningText(char* pcOut, U32 u32Size);
