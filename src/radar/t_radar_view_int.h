// Shared by the radar view's modules (task, drawing, cursor, readout boxes): the presentation
// state the task keeps from the items and reads of the items themselves. The state is written in
// the radar view task and read in the view, info, navigation and menu tasks: every word is an
// atomic.
#pragma once

#include <atomic>

#include "h_database.h"
#include "t_radar_view.h"
#include "t_view_split.h"  // DATA_BOXES_OPTION

typedef struct {
  std::atomic<BOOLEAN> bRangeRingOverlayOn{TRUE};  // 'SRRR'
  std::atomic<BOOLEAN> bBearingScaleOn{TRUE};      // 'SRBS'
  std::atomic<BOOLEAN> bAisOverlayOn{TRUE};        // 'SRAO'
  std::atomic<BOOLEAN> bHeadingVectorOn{TRUE};     // 'SRHV'
  std::atomic<BOOLEAN> bGainGaugeOn{TRUE};         // 'SRGG'
  std::atomic<BOOLEAN> bNavigationOverlayOn{FALSE};  // 'SRWO'
  std::atomic<U32> u32Palette{1};                  // 'SRRC'
  std::atomic<U32> eOrientation{RADAR_HEADUP};     // 'SRRO'
  std::atomic<U32> eDataBoxOption{DATA_BOXES_OFF}; // 'SDBO'
  std::atomic<float> fEbl[2]{999.0f, 999.0f};      // bearing lines, degrees; 999 = none
  std::atomic<float> fVrm[2]{999.0f, 999.0f};      // range circles, nautical miles; 999 = none
  std::atomic<U32> u8EblVrm{0};                    // the marker being edited (1, 2), 0 = none
  std::atomic<U32> u32SectorBlankingStart{0}, u32SectorBlankingEnd{0};  // 1/1024 of a turn
  std::atomic<BOOLEAN> bSectorBlankingInProgress{FALSE};
  std::atomic<U32> u32TimedTransmitPauseRemaining{0};  // 'CRTP'
  std::atomic<BOOLEAN> bAisConnected{FALSE};           // AIS data present (the navigation task)
  std::atomic<U32> u32AutoTune{0};                     // an auto tune runs ('CRAT')
  std::atomic<U32> u32ManualTune{0};                   // manual tuning on ('CRMT')
  std::atomic<BOOLEAN> bRemoteStartedAutoTune{FALSE};  // the running auto tune came from another unit
} RADAR_VIEW_STATE;

RADAR_VIEW_STATE* T_RADAR_pViewState(void);

// ---- Items ----
static inline FOURCHARID RADAR_fcc(const char* k) { return FOURCC(k[0], k[1], k[2], k[3]); }
static inline bool RADAR_bFetchU32(const char* k, U32* p) { return H_DATABASE_bFetchValidU32(RADAR_fcc(k), p) != FALSE; }
static inline bool RADAR_bFetchS32(const char* k, S32* p) { return H_DATABASE_bFetchValidS32(RADAR_fcc(k), p) != FALSE; }
static inline bool RADAR_bFetchFloat(const char* k, float* p) { return H_DATABASE_bFetchValidFloat(RADAR_fcc(k), p) != FALSE; }
static inline U32 RADAR_u32(const char* k, U32 dflt)
{
  U32 v = dflt;
  return RADAR_bFetchU32(k, &v) ? v : dflt;
}
// A Boolean item read as such: its low byte 1.
static inline bool RADAR_bTrue(const char* k) { return (RADAR_u32(k, 0) & 0xFF) == 1; }

// ---- Drawing state the cursor reads (t_radar_view_draw.cpp) ----
// The clip rectangle of the last radar window drawn.
WINDOW_LOCATION T_RADAR_tCursorWindow(void);
// The picture's centre in that window as the drawing placed it.
POINT T_RADAR_tPictureCentre(void);
// The drawing's centre of window w: left + W / 2 (+ 80 beside the data boxes), bottom + H / 2;
// *pbBesideDataBoxes TRUE when moved beside them.
POINT T_RADAR_tCentreOfWindow(const WINDOW_LOCATION* w, BOOLEAN* pbBesideDataBoxes);
