// The radar view task (task 52, mailbox M_RADAR 59 published under 'TRDR'): follows the radar's
// model, state and settings items, registers the full radar view (160) and the radar half of the
// chart and radar view (60) with their info layers, takes the range, cursor and exit keys in a
// radar view, copies the radar data task's picture when 'CRDR' flips and asks for a redraw. The
// drawing is t_radar_view_draw, the cursor t_radar_cursor, the readout boxes t_radar_readout.
#pragma once

#include "g_bmp.h"
#include "h_keyboard.h"
#include "l_mbox.h"
#include "u_keyboard.h"
#include "u_radar.h"
#include "u_view.h"

typedef enum : U32 { RADAR_COURSEUP = 0, RADAR_HEADUP = 1, RADAR_NORTHUP = 2 } RADAR_ORIENTATION;
typedef enum : U32 {
  SECTOR_BLANKING_STATE_NONE = 0,
  SECTOR_BLANKING_STATE_BEGIN = 1,
  SECTOR_BLANKING_STATE_END = 2,
  SECTOR_BLANKING_STATE_EXIST = 3,
} SECTOR_BLANKING_STATE;

void T_RADAR_vMain(void);
// Writes the task's own items (priority 2 for a factory reset, else 15 so that stored values stay)
// and reloads its state from the items.
void T_RADAR_vSetDefaults(BOOLEAN bSetFactoryDefaults);
void T_RADAR_vHandleNewData(const MESSAGE_NEW_DATA* pData);
// Sets up (TRUE) or takes down the radar views and the family's menus.
void T_RADAR_vUnitFound(BOOLEAN bOnOffLine);
// Screen pixels per Mercator metre at the range in 'CRRG' (the range spans 240 pixels) about the
// position 'ILTD'/'ILND' (the last valid one); 0 while no position has been had.
float T_RADAR_fCalcPixelsPerMM(void);
// The view's range as a frame draws it: the rings of 'SRRI', the scale and the ring interval at
// the range in 'CRRG' (both may change in either order); the scale.
float T_RADAR_fRefreshRange(void);

// Predicates for other tasks; UNKNOWN_VIEW / UNKNOWN_SPLIT ask about the current ones.
BOOLEAN T_RADAR_bIsMyRadarView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
BOOLEAN T_RADAR_bIsMyRadarSplitView(LAYER_ID eView);  // view 60 with the current split on the right
BOOLEAN T_RADAR_bIsMyRadarInfoView(LAYER_ID eView);
// The navigation task: AIS data appeared or vanished.
void T_RADAR_vSetAisConnected(BOOLEAN bConnected);

// ---- The task's steps, driven one by one by the tests (in the radar view task's thread) ----
// Publishes 'TRDR', registers for the followed items and sets the defaults.
void T_RADAR_vStart(void);
// One mail (the caller disposes of it).
void T_RADAR_vHandleMail(GENERIC_MESSAGE* pMail);
// The key dispatch of one MSG_KEY_CHANGE.
void T_RADAR_vHandleKey(const MSG_KEY_CHANGE* pKey);
// Registers the view's own cursor keys (and EXIT and INFO with the cursor active) again after an
// edit mode released them; nothing outside a radar pane.
void T_RADAR_vReclaimViewKeys(void);
// Tests: the task's state as before its start (no radar, nothing registered).
void T_RADAR_vResetForTest(void);

// ---- What the drawing, cursor and readout modules read of the task's state ----
U32 T_RADAR_u32ModelCode(void);
RADAR_STATE T_RADAR_eRadarState(void);
BOOLEAN T_RADAR_bChirp(void);
float T_RADAR_fRangeInNM(void);
float T_RADAR_fRingInterval(void);
U32 T_RADAR_u32Rings(void);
// The ring count of range index u32Index in the family's table (0 beyond it).
U32 T_RADAR_u32RingsOfIndex(BOOLEAN bChirp, U32 u32Index);
// The background must be rebuilt (view, window or data-box layout changed).
void T_RADAR_vMarkLayoutChanged(void);
