// The 360 sweep picture: a polar colour image with one row per motor position (sector) and one
// colour per display pixel of distance from the centre, filled ping by ping in the processing
// task and rebuilt from the processing task's stored 360 columns; and the 360 display that puts
// it on screen in the view task. Sector 0 points straight up, numbers grow clockwise.
// Locks: RES_S_INFO before RES_MSS; RES_MSS guards the image rows and the raw columns.
#pragma once

#include "g_bmp.h"
#include "g_icon.h"
#include "h_ping.h"
#include "l_types.h"
#include "u_view.h"

enum {
  PPI_MAX_SECTORS = 3200,
  PPI_MAX_SAMPLES = 1426,   // radial samples of an image row
  PPI_AVERAGE_ROWS = 16,    // sectors one ping can fill
  PPI_SECTOR_UNSET = -3200, // an area edge that is not set
};

// ---- 360 sweep control state (kept by the sweep control; the least the picture reads) ----
typedef enum {
  SWEEP_SETTING_OFF = 0,
  QUICK_SWEEP_SETTING = 1,
  QUICK_SWEEP_ON = 2,
  ISOLATE_SWEEP_SETTING = 3,
  ISOLATE_SWEEP_ON = 4,
  QUICK_SWEEP_IN_ISOLATE_SETTING = 5,
  QUICK_SWEEP_IN_ISOLATE_ON = 6,
  SWEEP_NUM_ITEMS = 7,
} SWEEPING_SETTING_STATUS;

typedef enum {
  SWEEP_NO_PINGING = 0,
  FULL_SWEEP = 1,
  SIDE_SWEEP = 2,
  SWEEP_IN_AREA = 3,
  SWEEP_STATUS_NUM_ITEMS = 4,
} SWEEP_STATUS;

typedef struct {
  SWEEP_STATUS SweepStatus;
  BOOLEAN bMSSEnabled;
  U8 u8CurrentTransducer;
  U32 u8LocalTransducer;
  BOOLEAN bSweep_Navigation;
  SWEEPING_SETTING_STATUS SweepingSetting;
  S32 bIsLastSweepFull;
  S32 s32SweepStart;  // clockwise end sector of the area; the area runs anticlockwise
  S32 s32SweepRange;
  S32 s32QuickSweepRangeInIsolate;
  S32 s32SweepDisplayStart, s32SweepDisplayRange;  // the quick area inside an isolated one
  S32 s32SweepStartSaved, s32SweepRangeSaved;      // the isolated area during such a quick sweep
  BOOLEAN bPassedZero, bMSSDeployed;
  U32 u32PPISectorStepFactor;
  S32 s32PPISector;
  U32 u32PPIViewOffset, u32PPIViewOffsetSaved;
  BOOLEAN bLastSonarIsSweepingView;
} MSS_STATUS_DESCRIPTOR;

extern MSS_STATUS_DESCRIPTOR s_MSSObject;
extern BOOLEAN s_bMSSConnected;
extern BOOLEAN s_bClearMSSBuffer;        // the drawing empties the raw store and rebuilds
extern BOOLEAN s_bMSSTransducerChanged;  // the drawing rebuilds its pixel map
extern U32 s_u32PPISectorStepFactor;     // sectors the motor advances per ping
extern S32 s_s32QuickSweepLeftEdge;      // PPI_SECTOR_UNSET when unset
extern BOOLEAN s_bQuickSweepLeftEdgeSet;
extern U32 s_u32360HeadingOffsetEnabled;  // the heading offset is being adjusted
extern S32 s_s32HeadingOffsetDegrees;
extern BOOLEAN s_bNavInMSS;  // 'SNIM'
extern U8 s_u8Source360;     // 0: the 360 element is this unit's own head
// The cursor freeze: while the cursor is active the picture keeps its colours.
extern BOOLEAN s_bMSSDataLocked, s_bLockedPosValid;
extern float s_fLockedHeading, s_fLockedLat, s_fLockedLon;
extern POINT s_ptLockedPosition;  // x 'ILON', y 'ILAT'

// ---- the image (t_n_history_ppi.cpp) ----
extern COLOR s_aPPIColorData[PPI_MAX_SECTORS][PPI_MAX_SAMPLES];
extern float s_fMssDepth[PPI_MAX_SECTORS];           // bottom depth when each sector was filled
extern U8 s_u8PPIAlphaBlending[PPI_MAX_SECTORS];     // 0 shown, 1 dimmed, 2 hidden
extern S32 s_s32PPISector;     // where the sweep line is drawn
extern BOOLEAN s_bClockwise;   // direction of the previous ping
extern BOOLEAN s_bMSSSweepLineHide;  // the latest ping lay outside the swept area

// Sectors per turn of the transducer in the 360 slot ('YST4'): 1600 for id 16, else 3200; and
// the degrees-to-sectors factor of the heading offset (4.45 or 8.89).
U32 T_N_HISTORY_u32PPISectors(void);
float T_N_HISTORY_fPPIHeadingOffsetToSector(void);

// One 360 ping of element Beam (2 left, 3 right) at the motor position, with the number of
// sectors the motor advanced (the step factor: at most 16 are filled) and its direction.
// The processing task calls it after the ping's processing.
void T_N_HISTORY_vProcessPPISonar(S32 s32CurrentPosition, BEAM Beam, U32 u32TargetFactor, BOOLEAN bClockwise);
// Rebuilds the whole image from the stored columns (only while deployed and connected).
void T_N_HISTORY_vRecalculateMSSData(void);
// Whether a ping at this position is drawn while only a sector is swept.
BOOLEAN bIsSectorInSweepArea(S32 S32CurrentPos, BOOLEAN bClockwise, U32 u32TargetFactor);
// Tests only: forget the insertion's history (expected sectors, averaging, filter, area test).
void T_N_HISTORY_vResetPPIForTest(void);

// ---- the display (t_n_history_ppidraw.cpp) ----
typedef struct {
  PIXEL CenterX, CenterY;
  PIXEL IsolateCenterX, IsolateCenterY;
  U16 u32CenterRadius;  // the empty disc at the centre
  U16 u32Width;         // radius of the picture outside the centre disc
  U16 u32MaxSamples;    // radial samples per image row: u32Width + 11
  POINT s32CursorOffset;
  POINT s32IsolateCursorOffset;
  S32 u8ZoomLevel;
  const ICON* pIcon;
} PPI_DISPLAY_DESCRIPTOR;

extern PPI_DISPLAY_DESCRIPTOR s_PPIDisplayDescriptor;
extern U8 s_u8IsolateSweepSetuped;
extern POINT s_ptCenterNoOffset;
extern const ICON sweep_boat_icon, n360_offset_icon;

// The draw function of every 360 view layer (25, 65, 31, 59, 32, 33).
void T_N_HISTORY_vDrawPPIDisplay(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
// The circle's centre and size in the window; caller holds RES_S_INFO.
void vInitPPIDisplayDescriptor(WINDOW_SPECIFICATION_POINTER psWindowSpec);
// The blend code of every sector for the current sweeping setting.
void T_N_HISTORY_vComputePPIBlendCodes(void);
void T_N_HISTORY_vDrawPPISweepLine(BITMAP* pBitmap, S32 SweepPosition, COLOR LineColor);
void T_N_HISTORY_vDrawSweepZoomInfoBox(BITMAP* pBitmap);
void T_N_HISTORY_vDrawQuickSweepInfoBox(BITMAP* pBitmap);
void T_N_HISTORY_vDrawOverlayCursorActionBox(BITMAP* pBitmap, const WINDOW_LOCATION* pLocation);
void T_N_HISTORY_vDrawIsolateActionBox(BITMAP* pBitmap, const WINDOW_LOCATION* pLocation);
// In the isolate settings: the point less the cursor offset, TRUE; else unchanged, FALSE.
BOOLEAN T_N_HISTORY_bMSSCursorOffset(POINT* pPoint);
BOOLEAN T_N_HISTORY_bMSSCursorOffset(S32* ps32X, S32* ps32Y);  // the readouts' form
BOOLEAN T_N_HISTORY_bCursoredWaypointInMSS(void);
void T_N_HISTORY_vUpdateMSSCurosrWaypoint(S32 x, S32 y);
