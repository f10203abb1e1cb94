// The 360 pane's navigation view record (see the header).
#include "t_n_history_nvi.h"

#include <math.h>

#include "gp_navig.h"
#include "t_n_history_fetch.h"
#include "t_n_history_int.h"
#include "t_n_history_ppi.h"
#include "t_n_history_task.h"
#include "t_startup.h"
#include "t_view_split.h"

enum {
  PPI_WINDOW = 4,
  HEADING_AVERAGE_LENGTH = 40,  // past this many headings the average keeps a fixed weight
  FULL_VIEW_SHIFT = 80,         // half the data-box column
  DATA_BOX_COLUMN = 160,
  TRANSPARENT_COLOR = 15,
};

static const float HEADING_RESTART_DEGREES = 3.0f;
// Turns a range in metres into degrees of latitude, one minute of latitude being one nautical
// mile: 1000 m gives 0.53997 minutes, or about 0.009 degrees.
static const double NM_PER_METRE = 0.00053997;
static const float MMM_PER_MM = 1048576.0f;

NAV_VIEW_INFO s_MSS_NVI;
float s_fPixelsPerMM = 0;
BOOLEAN s_bCompassReady = FALSE;
float s_fHeadingCompass = 0;

// Heading average carried from one set-up to the next. A count of 0 needs no special case: a first
// heading within 3 degrees of 0 gets weight 1/1 and so becomes the average itself.
static float AverageHeading = 0;
static U8 CurrentHeadingCount = 0;
static BOOLEAN AverageFull = FALSE;

// Measures the scale instead of computing it: the boat and a point one displayed range due north
// are both projected, and the picture's radius in pixels is divided by their distance in projected
// y. The projection's stretch at that latitude is thereby included.
float T_N_HISTORY_fCalcPixelsPerMM(void)
{
  bool okLat = false, okLon = false;
  double lat = T_N_HISTORY_fFetchValid(FCC("ILTD"), 0, &okLat);
  double lon = T_N_HISTORY_fFetchValid(FCC("ILND"), 0, &okLon);
  // The frozen position overrides the live one. With neither available the scale is taken at
  // latitude 0, so the picture still gets a usable value.
  if (s_bLockedPosValid) lat = s_fLockedLat, lon = s_fLockedLon;
  else if (!okLat || !okLon) lat = lon = 0;
  const double range = SonarViewInfo.Window[PPI_WINDOW].fLowerDisplayedMetres;
  POINT p0 = {0, 0}, p1 = {0, 0};
  const POSITION here{lat, lon}, ahead{lat + range * NM_PER_METRE / 60.0, lon};
  if (!gp_Accepted(nv_DegrToMeter(&here, &p0)) || !gp_Accepted(nv_DegrToMeter(&ahead, &p1)))
    return 0;
  // Guards the division below; the two y values are equal when the range is 0 or too short to move
  // the projected point.
  if (p0.y == p1.y) return 0;
  const PPI_DISPLAY_DESCRIPTOR& d = s_PPIDisplayDescriptor;
  return fabsf((float)(d.u32CenterRadius + d.u32Width) / (float)(p0.y - p1.y));
}

// The screen pixel of the picture's centre: the window's middle (less the full view's data-box
// shift) moved as the picture is by the cursor, the isolate zoom and the boat's placement.
static POINT s_tCenterOffset(const WINDOW_LOCATION& c, LAYER_ID view, S32 w, S32 h)
{
  const PPI_DISPLAY_DESCRIPTOR& d = s_PPIDisplayDescriptor;
  // In a full view 800 wide starting at pixel 0, the middle is 400. With data boxes on, the last
  // shift moves it to 480, the middle of what the 160-pixel column leaves free; with them off,
  // this 80 cancels that shift and the centre stays at 400.
  const S32 off = view == SONAR_PPI_DISPLAY_VIEW_PRIORITY && s_eDataBoxOption != DATA_BOXES_ON ? FULL_VIEW_SHIFT : 0;
  const S32 dx = d.CenterX - s_ptCenterNoOffset.x, dy = d.CenterY - s_ptCenterNoOffset.y;
  POINT p;
  if (s_MSSObject.SweepingSetting <= ISOLATE_SWEEP_SETTING)
    p = {c.s32ClipLeft + w / 2 - off + d.s32CursorOffset.x, c.s32ClipBottom + h / 2 + d.s32CursorOffset.y};
  else
    p = {c.s32ClipLeft + w / 2 - off + dx, c.s32ClipBottom + h / 2 + d.s32IsolateCursorOffset.y};
  if (T_N_HISTORY_tTask.u32PPIViewOffset != 1) p.x += dx, p.y += dy;
  if (c.s32ClipLeft < DATA_BOX_COLUMN) p.x += FULL_VIEW_SHIFT;
  return p;
}

static void s_vInitContexts(NAV_VIEW_INFO& nvi, BITMAP* pBitmap)
{
  gr_ResetRotationContext(&nvi.RotContext);
  gr_InitGC(&nvi.GrContext, PIXELDIM{pBitmap->pixels_wide, pBitmap->pixels_high}, (VSCREENPTR)pBitmap->pBuffer);
  gr_SetPatternStatus(&nvi.GrContext, FALSE);
  gr_SetBitmapZoom(&nvi.GrContext, 1, 1);
  gr_SetBitmapDirection(&nvi.GrContext, 0);
  gr_SetTranspAttr(&nvi.GrContext, 0, TRANSPARENT_COLOR);
}

// A GPS heading joins the running average, which restarts at a heading 3 degrees or more away.
static float s_fAverageHeading(float fHeading)
{
  // The difference is taken without wrapping, so a turn across north, 359.5 to 0.5, counts as 359
  // degrees and restarts the average instead of blending the two into a heading near south.
  if (fabsf(fHeading - AverageHeading) >= HEADING_RESTART_DEGREES) {
    AverageHeading = fHeading;
    CurrentHeadingCount = 1;
  } else {
    AverageHeading = (fHeading + CurrentHeadingCount * AverageHeading) / (CurrentHeadingCount + 1);
    // The count stops at 40, so from then on a new heading weighs 1/41 and the average keeps
    // following slow turns.
    if (CurrentHeadingCount < HEADING_AVERAGE_LENGTH) CurrentHeadingCount++;
  }
  AverageFull = CurrentHeadingCount >= HEADING_AVERAGE_LENGTH;
  return AverageHeading;
}

static BOOLEAN s_bNoFix(void)
{
  s_MSS_NVI.ptCenterMM = {0, 0};
  s_MSS_NVI.fHeading = 0;
  gr_SetRotationAngle(&s_MSS_NVI.RotContext, 0);
  s_bCompassReady = FALSE;
  return FALSE;
}

// Record, compass heading and rotation angle are set together so that overlay and compass agree.
// Must run after s_vInitContexts, which resets the rotation context.
static BOOLEAN s_bFix(POINT ptPosition, float fHeading)
{
  s_MSS_NVI.ptCenterMM = ptPosition;
  s_MSS_NVI.fHeading = fHeading;
  s_fHeadingCompass = fHeading;
  gr_SetRotationAngle(&s_MSS_NVI.RotContext, fHeading);
  s_bCompassReady = TRUE;
  return TRUE;
}

BOOLEAN T_N_HISTORY_bSetupNVI(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec)
{
  NAV_VIEW_INFO& nvi = s_MSS_NVI;
  const WINDOW_LOCATION& c = psWindowSpec->drawWindow;
  nvi.pBitmap = pBitmap;
  nvi.nWindowWidth = c.s32ClipRight - c.s32ClipLeft;  // as the picture's own geometry counts it
  nvi.nWindowHeight = c.s32ClipTop - c.s32ClipBottom + 1;
  nvi.CenterOffset = s_tCenterOffset(c, psWindowSpec->currentLayer, nvi.nWindowWidth, nvi.nWindowHeight);
  nvi.fPixelsPerMM = s_fPixelsPerMM;
  const float mmm = s_fPixelsPerMM * MMM_PER_MM;
  // Fixed-point copy of the scale with 20 fractional bits: 0.5 becomes 524288. The limit is the
  // largest float below 2^31, so the cast cannot overflow.
  nvi.nPixelsPerMMM = mmm < 2147483520.0f ? (S32)mmm : 2147483520;
  s_vInitContexts(nvi, pBitmap);
  // A frozen picture keeps the boat's position and heading from when it froze.
  if (s_bLockedPosValid) return s_bFix(s_ptLockedPosition, s_fLockedHeading);
  bool okLat = false, okLon = false;
  const S32 lat = T_N_HISTORY_s32FetchValid(FCC("ILAT"), 0, &okLat);
  const S32 lon = T_N_HISTORY_s32FetchValid(FCC("ILON"), 0, &okLon);
  if (!okLat || !okLon) return s_bNoFix();
  if (s_u32SystemState == STATE_SIMULATION || s_u32SystemState == STATE_POINT_OF_SALE)
    return s_bFix({lon, lat}, T_N_HISTORY_fFetch(FCC("IHDG")));
  bool okHeading = false;
  const float heading = T_N_HISTORY_fFetchValid(FCC("IHDC"), 0, &okHeading);
  // A NaN must not reach the average: its comparison with the 3-degree limit is false, so it would
  // be blended in, and every later heading would then fail the same comparison and leave the
  // average NaN.
  if (!okHeading || !isfinite(heading)) return s_bNoFix();
  return s_bFix({lon, lat}, s_fAverageHeading(heading));
}

void T_N_HISTORY_vResetNVIForTest(void)
{
  AverageHeading = 0;
  CurrentHeadingCount = 0;
  AverageFull = FALSE;
}
