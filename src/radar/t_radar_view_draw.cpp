// The radar view's drawing (see the header). The view task draws from a full-screen background
// and the shown copy of the radar picture; the radar view task copies each new picture into the
// spare copy and swaps it in, and rebuilds the background, each under its own lock, so that a
// frame never sees a half-copied picture or a half-drawn background.
#include "t_radar_view_draw.h"

#include <math.h>
#include <stdio.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "g_arc.h"
#include "g_box.h"
#include "g_color.h"
#include "g_fonts.h"
#include "g_icon.h"
#include "g_line.h"
#include "g_truetype.h"
#include "gp_gl.h"
#include "t_chart_nvi.h"
#include "t_info.h"
#include "t_info_nbr.h"
#include "t_nav_ais_draw.h"
#include "t_radar_data.h"
#include "t_radar_ppi.h"
#include "t_radar_message.h"
#include "t_radar_readout.h"
#include "t_radar_view_int.h"
#include "t_messagebox.h"
#include "u_dialog.h"
#include "u_wstring.h"

// Draws a radar frame in layers: the copied background first, then the picture, rings or sector
// edges, cursor line, AIS targets, markers and last the boxes. A frame rebuilds the background
// itself when the view, the window's left edge or the centre has changed, or when another task has
// set the layout flag. The centre and window it settles on are kept in atomics, which the cursor
// module reads without a lock. Pulse and chirp radars take different paths: the pulse rings and
// bearing scale are part of the background, while the chirp ones are drawn over the picture in
// each frame.
extern const ICON Bearing_Scale_NUP, QZ_Radar_Power_Icon, QZ_Radar_Gain_Background_Active,
    QZ_Radar_Gain_Background_Inactive, QZ_Radar_Gain_Value_1, QZ_Radar_Gain_Value_2, QZ_Radar_Gain_Value_3,
    QZ_Radar_Gain_Value_4, QZ_Radar_Gain_Value_5, QZ_Radar_Gain_Value_6, QZ_Radar_Gain_Value_7, QZ_Radar_Gain_Value_8,
    QZ_Radar_Gain_Value_9, QZ_Radar_Gain_Value_10;

enum : S32 {
  DATA_BOX_SHIFT = 80,
  // Pixels from the centre. The line may run past the pane, as the bitmap's clip rectangle cuts it
  // there.
  EBL_LENGTH = 466,
  SECTOR_LINE_LENGTH = 500,
  SECTOR_LINE_COLOUR_ENTRY = 36,
  CURSOR_LINE_VENDOR_COLOUR = 21,
};
static const COLOR s_au32EblVrmColor[2] = {0x6E7E, 0x3317};
// Pixels along the circle, by marker: the first draws 14 and leaves 4, the second draws 5 and
// leaves 5.
static const S32 s_as32Dash[2] = {14, 5}, s_as32Period[2] = {18, 10};

// Makes a table with one string per language, which the drawing indexes with nCurrentLanguage().
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(s_txtRadar, "Radar");
T27(s_txtNoConnection, "No Connection");
T27(s_txtConnecting, "Connecting");
T27(s_txtStandbyTime, "Standby Time");
T27(s_txtGain, "Gain");
T27(s_txtSea, "Sea");
T27(s_txtRain, "Rain");
T27(s_txtAuto, "Auto");
T27(s_txtOff, "Off");

// ---- The picture: shown and spare copies ----
static std::mutex s_pictureLock;
static std::unique_ptr<RADAR_IMAGE_DATA_STRUCT> s_apPicture[2];
static int s_iShown = 0;  // under s_pictureLock

// Creates a copy on first use, so the caller must hold s_pictureLock: both tasks come here. A
// frame drawn before the first copy has arrived gets a newly created picture.
static RADAR_IMAGE_DATA_STRUCT* s_picture(int i)
{
  if (!s_apPicture[i]) s_apPicture[i].reset(new RADAR_IMAGE_DATA_STRUCT());
  return s_apPicture[i].get();
}

// Holds the lock only to pick the spare and to swap, so a frame need not wait for the long copy.
// With s_iShown 0 the copy goes into 1 and s_iShown becomes 1; the next call then writes 0. After
// a failed copy s_iShown stays, and the next call writes the same spare again.
BOOLEAN T_RADAR_bTakePicture(void)
{
  int spare;
  {
    std::lock_guard<std::mutex> hold(s_pictureLock);
    spare = 1 - s_iShown;
    s_picture(spare);
  }
  // Only this task writes the spare, and no frame reads it.
  if (!T_RADAR_DATA_bCopyRadarData(s_apPicture[spare].get())) return FALSE;
  // Waits for a frame that is still drawing the shown copy. Without this the next call could write
  // into a picture that is still being read.
  std::lock_guard<std::mutex> hold(s_pictureLock);
  s_iShown = spare;
  return TRUE;
}

// ---- The background ----
static std::mutex s_backgroundLock;
// Half a word per pixel, that is 16 bits each.
static U32 s_au32Background[SCREEN_WIDTH * SCREEN_HEIGHT / 2];
static BITMAP s_PreDrawnBitmap;
static bool s_bBackgroundExists = false, s_bBackgroundDrawn = false;  // under s_backgroundLock
static LAYER_ID s_eBackgroundView = NO_VIEW_PRIORITY;
// A frame's left edge is clamped to 0 or more, so -1 matches none and the first frame builds the
// background.
static S32 s_s32BackgroundLeft = -1;
// Set by other tasks without the background lock; the frame that sees it clears it and rebuilds.
static std::atomic<bool> s_bLayoutChanged{true};
// Where the background was last built. Written under s_backgroundLock, but atomic because the
// cursor reads the centre without it.
static std::atomic<S32> s_s32CentreX{SCREEN_WIDTH / 2}, s_s32CentreY{SCREEN_HEIGHT / 2}, s_s32Top{SCREEN_HEIGHT - 1};

// ---- The window of the last frame ----
static std::atomic<S32> s_aWindow[4] = {0, SCREEN_HEIGHT - 1, SCREEN_WIDTH - 1, 0};  // left, top, right, bottom

WINDOW_LOCATION T_RADAR_tCursorWindow(void)
{
  return {s_aWindow[0].load(), s_aWindow[1].load(), s_aWindow[2].load(), s_aWindow[3].load()};
}

// The edges are inclusive, hence the + 1. A window from 0 to 799 by 0 to 479 gives W 800, H 480
// and the centre (400, 240), or (480, 240) beside the data boxes. A window that starts at or right
// of the info origin is not shifted.
POINT T_RADAR_tCentreOfWindow(const WINDOW_LOCATION* w, BOOLEAN* pbBesideDataBoxes)
{
  const S32 W = w->s32ClipRight - w->s32ClipLeft + 1, H = w->s32ClipTop - w->s32ClipBottom + 1;
  const bool beside = T_RADAR_pViewState()->eDataBoxOption.load() == DATA_BOXES_ON &&
                      w->s32ClipLeft < (S32)T_INFO_u32XOrigin();
  if (pbBesideDataBoxes) *pbBesideDataBoxes = beside ? TRUE : FALSE;
  return POINT{w->s32ClipLeft + W / 2 + (beside ? DATA_BOX_SHIFT : 0), w->s32ClipBottom + H / 2};
}

// This is the centre of the last background build, so it agrees with the rings and the heading
// line on the screen.
POINT T_RADAR_tPictureCentre(void) { return POINT{s_s32CentreX.load(), s_s32CentreY.load()}; }

void T_RADAR_vMarkLayoutChanged(void) { s_bLayoutChanged.store(true); }

static void s_drawBearingScale(BITMAP* b, POINT c)
{
  const POINT at = {c.x - Bearing_Scale_NUP.nWidth / 2, c.y - Bearing_Scale_NUP.nHeight / 2};
  G_ICON_vPut(b, &Bearing_Scale_NUP, &at);
}

// The background's content about the stored centre; the caller holds s_backgroundLock.
static void s_drawBackground(void)
{
  const RADAR_VIEW_STATE* st = T_RADAR_pViewState();
  RADAR_BACKGROUND bg = {};
  bg.Centre = T_RADAR_tPictureCentre();
  bg.s32Top = s_s32Top.load();
  bg.bChirp = T_RADAR_bChirp();
  bg.bRangeRingsOn = st->bRangeRingOverlayOn.load();
  bg.u32Rings = T_RADAR_u32RingsOfIndex(bg.bChirp, RADAR_u32("SRRI", 0));
  bg.bHeadingVectorOn = st->bHeadingVectorOn.load();
  T_RADAR_vDrawBackground(&s_PreDrawnBitmap, &bg);
  // Only the pulse radar's scale goes under the picture. The chirp radar's is drawn late in each
  // frame and would otherwise appear twice.
  if (!bg.bChirp && st->bBearingScaleOn.load()) s_drawBearingScale(&s_PreDrawnBitmap, bg.Centre);
  s_bBackgroundDrawn = true;
}

// Does nothing until a frame has created the bitmap. It keeps the last centre and leaves
// s_bLayoutChanged alone, so a pending move is still handled by the next frame.
void T_RADAR_vPreDrawView(void)
{
  std::lock_guard<std::mutex> hold(s_backgroundLock);
  if (s_bBackgroundExists) s_drawBackground();
}

// ---- One frame ----
static void s_rings(BITMAP* b, POINT c)
{
  // Only the chirp path calls this, hence the fixed TRUE for the ring table below.
  if (!T_RADAR_pViewState()->bRangeRingOverlayOn.load()) return;
  T_RADAR_vDrawRangeRings(b, &c, T_RADAR_u32RingsOfIndex(TRUE, RADAR_u32("SRRI", 0)));
}

// Degrees run clockwise from straight up and y grows upwards: 0 adds the length to y, and 90 with
// length 466 gives (c.x + 466, c.y).
static POINT s_along(POINT c, double degrees, double length)
{
  const double a = degrees * M_PI / 180.0;
  return POINT{c.x + (S32)lround(length * sin(a)), c.y + (S32)lround(length * cos(a))};
}

static void s_sectorLines(BITMAP* b, POINT c)
{
  const RADAR_VIEW_STATE* st = T_RADAR_pViewState();
  const U32 start = st->u32SectorBlankingStart.load(), end = st->u32SectorBlankingEnd.load();
  // Equal edges mean that no sector is blanked. The lines are also left out until the radar is
  // past the ready state and while the sector is being set.
  if (start == end || T_RADAR_eRadarState() <= RADAR_STATE_READY || st->bSectorBlankingInProgress.load()) return;
  for (U32 v : {start, end}) {
    // The edges are in 1/1024 of a turn, so 256 becomes 90 degrees.
    const POINT to = s_along(c, v * 360.0 / 1024.0, SECTOR_LINE_LENGTH);
    G_LINE_vDraw(b, gCOLOR_pcolColorTable[SECTOR_LINE_COLOUR_ENTRY], &c, &to);
  }
}

static void s_cursorLine(NAV_VIEW_INFO* v, POINT c)
{
  S32 x = 0, y = 0;
  if (!RADAR_bTrue("ICAC") || !T_RADAR_bIsMyRadarView(UNKNOWN_VIEW, UNKNOWN_SPLIT)) return;
  // Both coordinates must be valid; with only one the line would end at a made-up 0. They are
  // screen pixels, not offsets from the centre.
  if (!RADAR_bFetchS32("ICPX", &x) || !RADAR_bFetchS32("ICPY", &y)) return;
  gr_SetColor(&v->GrContext, CURSOR_LINE_VENDOR_COLOUR);
  gr_SetAbsPenPos(&v->GrContext, c.x, c.y);
  gr_DrawAbsLine(&v->GrContext, x, y);
}

void T_RADAR_vDrawVrmCircle(BITMAP* b, POINT c, int i, float vrm, float range)
{
  if (vrm == 0.0f || vrm == 999.0f || !isfinite(vrm) || range <= 0.0f || i < 0 || i > 1) return;
  // The range spans 240 pixels, so this is the diameter: 3 nm on a 6 nm picture gives 240 and a
  // radius of 120.
  const double scaled = (double)vrm * 480.0 / (double)range;
  // Keeps the value well inside S32 for the cast and bounds the number of dashes in the loop.
  if (scaled > 4.0e6) return;
  const S32 r = (S32)scaled / 2;
  // Also keeps r above 0, so L, the divisor below, is never 0.
  if (r < s_as32Period[i]) return;
  const COLOR colour = s_au32EblVrmColor[i];
  const double L = 2.0 * M_PI * r;
  // Converts pixels along the circle to degrees. At radius 120 L is about 754, so the first marker
  // steps about 8.6 degrees and draws about 6.7 of them.
  for (double a = 0; a < 360.0; a += 360.0 * s_as32Period[i] / L) {
    const float from = (float)a, to = (float)(a + 360.0 * s_as32Dash[i] / L);
    G_ARC_vDraw(b, colour, &c, (U32)r, from, to);
    // The second arc, one pixel further out, makes the circle two pixels wide.
    G_ARC_vDraw(b, colour, &c, (U32)r + 1, from, to);
  }
}

static void s_markers(BITMAP* b, POINT c)
{
  const RADAR_VIEW_STATE* st = T_RADAR_pViewState();
  const float range = T_RADAR_fRangeInNM();
  for (int i = 0; i < 2; ++i) {
    // u8EblVrm counts from 1 while i counts from 0: the value 2 skips marker 1, both its line and
    // its circle.
    if (st->u8EblVrm.load() == (U32)i + 1) continue;  // drawn by its editing overlay
    const COLOR colour = s_au32EblVrmColor[i];
    const float ebl = st->fEbl[i].load(), vrm = st->fVrm[i].load();
    if (ebl != 999.0f && isfinite(ebl)) {
      const POINT to = s_along(c, ebl, EBL_LENGTH);
      G_LINE_vDraw(b, colour, &c, &to);
      // The line is doubled one pixel to the side. A horizontal line is doubled upwards, since a
      // shift to the right would fall on the line itself.
      const bool horizontal = to.y == c.y;
      const POINT c2 = {c.x + (horizontal ? 0 : 1), c.y + (horizontal ? 1 : 0)};
      const POINT to2 = {to.x + (horizontal ? 0 : 1), to.y + (horizontal ? 1 : 0)};
      G_LINE_vDraw(b, colour, &c2, &to2);
    }
    T_RADAR_vDrawVrmCircle(b, c, i, vrm, range);
  }
}

static const FONT_DEF* s_font17(void)
{
  return U_WSTRING_bIsUnicodeLanguage() ? arialuni_size17_font_def_ptr : myriad_pro_bold_size17_font_def_ptr;
}

// A dialog "Radar" in the radar pane: one text, or two sentences.
static void s_paneDialog(BITMAP* b, const WINDOW_LOCATION* w, const char* pcText, const char* pcSecond = nullptr)
{
  const int lang = nCurrentLanguage();
  // The further right of the pane's edge and the info origin, so that the dialog stays clear of
  // the data boxes in the full view.
  const S32 left = w->s32ClipLeft > (S32)T_INFO_u32XOrigin() ? w->s32ClipLeft : (S32)T_INFO_u32XOrigin();
  if (pcSecond)
    U_DIALOG_vDraw2SentenceLocalDialogWithConfirm(b, s_txtRadar[lang], pcText, pcSecond, s_font17(), nullptr, nullptr,
                                                  JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, FALSE, FALSE, FALSE, 0,
                                                  left);
  else
    U_DIALOG_vDrawLocalDialogWithConfirm(b, s_txtRadar[lang], pcText, s_font17(), nullptr, nullptr,
                                         JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, FALSE, FALSE, FALSE, 0, left,
                                         w->s32ClipRight + 1, nullptr, nullptr, nullptr);
}

static void s_noConnection(BITMAP* b, const WINDOW_LOCATION* w) { s_paneDialog(b, w, s_txtNoConnection[nCurrentLanguage()]); }

// The chirp radar's dialog in its pane: the pause of a timed transmission, the connection being
// made (40 s), or no connection.
static void s_chirpPaneDialog(BITMAP* b, const WINDOW_LOCATION* w)
{
  const U32 pause = T_RADAR_pViewState()->u32TimedTransmitPauseRemaining.load();
  const RADAR_STATE state = T_RADAR_eRadarState();
  const int lang = nCurrentLanguage();
  // A pause takes precedence over the connection dialogs, whatever the radar's state.
  if (pause != 0) {
    char t[16];
    // Minutes and seconds: 125 becomes 02:05. The minutes wrap at 100, which keeps the text to
    // five characters.
    snprintf(t, sizeof t, "%02u:%02u", (unsigned)(pause / 60) % 100, (unsigned)(pause % 60));
    return s_paneDialog(b, w, s_txtStandbyTime[lang], t);
  }
  const U32 asked = T_RADAR_u32WaitingToConnect();
  if (state == RADAR_STATE_STANDBY && asked != 0) {
    // The unsigned difference stays right even if the seconds counter wraps. The 40th second still
    // counts as connecting.
    if (T_RADAR_u32Seconds() - asked <= 40) {
      // Takes away message boxes with the power icon, so that they do not stand together with this
      // dialog.
      T_MESSAGEBOX_vRemoveAllMatchingIcon(&QZ_Radar_Power_Icon);
      return s_paneDialog(b, w, s_txtConnecting[lang]);
    }
    // The 40 seconds have passed while the radar is still in standby.
    return s_noConnection(b, w);
  }
  if (state == RADAR_STATE_NOT_PRESENT || state == RADAR_STATE_WARMING_UP) s_noConnection(b, w);
}

// The chirp radar's gain, sea and rain gauges down the right of the full view.
static void s_gainGauges(BITMAP* b, const WINDOW_LOCATION* w)
{
  static const ICON* const levels[10] = {&QZ_Radar_Gain_Value_1, &QZ_Radar_Gain_Value_2, &QZ_Radar_Gain_Value_3,
                                         &QZ_Radar_Gain_Value_4, &QZ_Radar_Gain_Value_5, &QZ_Radar_Gain_Value_6,
                                         &QZ_Radar_Gain_Value_7, &QZ_Radar_Gain_Value_8, &QZ_Radar_Gain_Value_9,
                                         &QZ_Radar_Gain_Value_10};
  static const struct {
    DB_TEXT_TABLE label, zero;
    const char* key;
    S32 y;
  } gauges[3] = {{s_txtRain, s_txtOff, "SRFC", 134}, {s_txtSea, s_txtAuto, "CRSC", 235}, {s_txtGain, s_txtAuto, "CRGN", 336}};
  const int lang = nCurrentLanguage();
  const S32 x = w->s32ClipRight - 114;
  const S32 iw = QZ_Radar_Gain_Background_Active.nWidth, ih = QZ_Radar_Gain_Background_Active.nHeight;
  for (const auto& g : gauges) {
    const S32 label = w->s32ClipBottom + g.y;
    const U32 v = RADAR_u32(g.key, 0);
    // The gauge's 101 pixels: the picture, the value, the rule and the label from the bottom up.
    const POINT box = {x, label - 84};
    // The three boxes stack without a gap or overlap: with labels at 134, 235 and 336 they cover
    // 50 to 150, 151 to 251 and 252 to 352 above the window's bottom.
    G_BOX_vDrawFilledAlpha(b, 0x0000, &box, (U32)iw, 101, 51);
    POINT at = {x, label};
    G_STRING_vPut(b, gCOLOR_pcolColorTable[35], &at, s_font17(), g.label[lang]);
    const POINT rule = {x, label - 3};
    G_BOX_vDrawFilled(b, gCOLOR_pcolColorTable[237], &rule, (U32)(w->s32ClipRight - 17 - x), 2);
    char t[16];
    snprintf(t, sizeof t, "%u", (unsigned)v);
    POINT val = {x, label - 18};
    // Zero is shown as a word, Off for rain and Auto for sea and gain, with the inactive picture
    // and no level on it.
    G_STRING_vPut(b, gCOLOR_pcolColorTable[35], &val, s_font17(), v == 0 ? g.zero[lang] : t);
    POINT pic = {x, label - 24 - ih};
    G_ICON_vPut(b, v == 0 ? &QZ_Radar_Gain_Background_Inactive : &QZ_Radar_Gain_Background_Active, &pic);
    // Ten steps of ten: 1 to 10 use the first icon, 11 to 20 the second, and 91 or more the last.
    // The test for 0 comes first because v - 1 would wrap.
    if (v > 0) G_ICON_vPut(b, levels[std::min<U32>((v - 1) / 10, 9)], &pic);
  }
}

// The vessel's position and heading; FALSE (and a zero position and heading) when unknown.
static bool s_vessel(POINT* pPos, float* pHeading)
{
  S32 x = 0, y = 0;
  float h = 0;
  // All three items must be valid; a position without a heading counts as unknown too.
  if (!RADAR_bFetchS32("ILAT", &y) || !RADAR_bFetchS32("ILON", &x) || !RADAR_bFetchFloat("IHDG", &h)) {
    *pPos = POINT{0, 0}, *pHeading = 0;
    return false;
  }
  // A valid 'IHDC' replaces the heading from 'IHDG'. The result is not tested, as the vessel is
  // known without it.
  RADAR_bFetchFloat("IHDC", &h);
  *pPos = POINT{x, y}, *pHeading = h;
  return true;
}

void T_RADAR_vDrawView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  if (!pBitmap || !pWindow || !pBitmap->pBuffer) return;
  // A copy, so the clamping below does not alter the caller's window.
  WINDOW_LOCATION w = pWindow->drawWindow;
  // Never outside the frame.
  if (w.s32ClipLeft < 0) w.s32ClipLeft = 0;
  if (w.s32ClipBottom < 0) w.s32ClipBottom = 0;
  if (w.s32ClipRight > pBitmap->pixels_wide - 1) w.s32ClipRight = pBitmap->pixels_wide - 1;
  if (w.s32ClipTop > pBitmap->pixels_high - 1) w.s32ClipTop = pBitmap->pixels_high - 1;
  // Nothing of the window is left inside the bitmap. The window kept for the cursor stays that of
  // the last real frame.
  if (w.s32ClipRight < w.s32ClipLeft || w.s32ClipTop < w.s32ClipBottom) return;
  s_aWindow[0].store(w.s32ClipLeft), s_aWindow[1].store(w.s32ClipTop);
  s_aWindow[2].store(w.s32ClipRight), s_aWindow[3].store(w.s32ClipBottom);
  const bool timed = RADAR_bTrue("CRXT");
  const RADAR_VIEW_STATE* st = T_RADAR_pViewState();
  const BOOLEAN chirp = T_RADAR_bChirp();

  BOOLEAN beside = FALSE;
  const POINT c = T_RADAR_tCentreOfWindow(&w, &beside);
  // Switching the data boxes moves the centre by 80 while the view and the left edge stay the
  // same, so the test further down would not notice it.
  if (c.x != s_s32CentreX.load()) s_bLayoutChanged.store(true);
  const S32 W = w.s32ClipRight - w.s32ClipLeft + 1, H = w.s32ClipTop - w.s32ClipBottom + 1;

  NAV_VIEW_INFO nvi = {};
  nvi.pBitmap = pBitmap;
  nvi.nWindowWidth = W, nvi.nWindowHeight = H;
  nvi.CenterOffset = c;
  nvi.nPixelsPerMMM = 0;
  nvi.fPixelsPerMM = T_RADAR_fRefreshRange();
  gr_ResetRotationContext(&nvi.RotContext);
  gr_InitGC(&nvi.GrContext, PIXELDIM{pBitmap->pixels_wide, pBitmap->pixels_high}, (VSCREENPTR)pBitmap->pBuffer);
  gr_SetPatternStatus(&nvi.GrContext, FALSE);
  gr_SetBitmapZoom(&nvi.GrContext, 1, 1);
  gr_SetBitmapDirection(&nvi.GrContext, 0);
  gr_SetTranspAttr(&nvi.GrContext, 0, 15);
  // The gr_ calls have their own clip area, separate from the bitmap's, so the window has to be
  // set in both.
  gr_SetClipArea(&nvi.GrContext, w.s32ClipLeft, w.s32ClipBottom, W, H);
  POINT pos;
  float heading;
  const bool vessel = s_vessel(&pos, &heading);
  // The boat is the centre of the view, so both positions are the same.
  nvi.ptCenterMM = nvi.ptBoatMM = pos;
  nvi.fHeading = nvi.fBoatHeading = heading;
  const bool northUp = st->eOrientation.load() == RADAR_NORTHUP;
  // North-up needs no turn. Without a known vessel there is no heading to turn by.
  gr_SetRotationAngle(&nvi.RotContext, vessel && !northUp ? heading : 0.0);

  {
    // Held over the rebuild and the copy, so that T_RADAR_vPreDrawView cannot redraw the bitmap in
    // between.
    std::lock_guard<std::mutex> hold(s_backgroundLock);
    if (!s_bBackgroundExists) {
      G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, &s_PreDrawnBitmap, s_au32Background);
      s_bBackgroundExists = true;
      s_bLayoutChanged.store(true);
    }
    if (s_eBackgroundView != pWindow->currentLayer || s_s32BackgroundLeft != w.s32ClipLeft ||
        s_bLayoutChanged.exchange(false)) {
      // Must come before s_drawBackground, which draws about these stored values.
      s_s32CentreX.store(c.x), s_s32CentreY.store(c.y), s_s32Top.store(w.s32ClipTop);
      s_eBackgroundView = pWindow->currentLayer;
      s_s32BackgroundLeft = w.s32ClipLeft;
      s_drawBackground();
    }
    if (!s_bBackgroundDrawn) return;
    T_RADAR_vCopyBackground(pBitmap, &s_PreDrawnBitmap, w.s32ClipLeft, w.s32ClipRight);
  }

  // Everything below stays inside the window.
  const PIXEL clip[4] = {pBitmap->s32ClipLeft, pBitmap->s32ClipTop, pBitmap->s32ClipRight, pBitmap->s32ClipBottom};
  // The bitmap belongs to the caller, so its clip rectangle is saved above and put back at the
  // end. A return added in between would leave the narrowed one behind.
  pBitmap->s32ClipLeft = w.s32ClipLeft, pBitmap->s32ClipTop = w.s32ClipTop;
  pBitmap->s32ClipRight = w.s32ClipRight, pBitmap->s32ClipBottom = w.s32ClipBottom;

  // With 'CRXT' on the picture is drawn in any radar state.
  if (T_RADAR_eRadarState() > RADAR_STATE_READY || timed) {
    RADAR_PPI_PLACE place = {w.s32ClipLeft, w.s32ClipBottom, W, H, c.x, c.y, beside};
    // Held until the picture is drawn, so that the copies cannot be swapped meanwhile.
    std::lock_guard<std::mutex> hold(s_pictureLock);
    T_RADAR_vDrawPicture(pBitmap, &place, s_picture(s_iShown), chirp, st->u32Palette.load());
  }
  if (chirp) s_rings(pBitmap, c);
  else s_sectorLines(pBitmap, c);
  s_cursorLine(&nvi, c);
  // The targets are placed relative to the boat, so they need a known position.
  if (st->bAisOverlayOn.load() && vessel) T_NAV_vDrawRadarAisOverlay(&nvi);
  s_markers(pBitmap, c);
  if (chirp && st->bBearingScaleOn.load()) s_drawBearingScale(pBitmap, c);
  // A TRUE answer leaves out the readout box, the gauges and the pane dialogs of this frame.
  if (!T_RADAR_bTakeReadoutBoxDrawing()) {
    T_RADAR_vDrawReadoutInfoBox(pBitmap, 0, w.s32ClipBottom);
    if (chirp) {
      if (st->bGainGaugeOn.load() && pWindow->currentLayer == RADAR_VIEW_PRIORITY) s_gainGauges(pBitmap, &w);
      s_chirpPaneDialog(pBitmap, &w);
    }
    if (!chirp && (T_RADAR_eRadarState() == RADAR_STATE_NOT_PRESENT || T_RADAR_eRadarState() == RADAR_STATE_WARMING_UP) &&
        U_RADAR_SERVER_bIsKorvanRadar(T_RADAR_u32ModelCode()))
      s_noConnection(pBitmap, &w);
  }
  pBitmap->s32ClipLeft = clip[0], pBitmap->s32ClipTop = clip[1];
  pBitmap->s32ClipRight = clip[2], pBitmap->s32ClipBottom = clip[3];
}

void T_RADAR_vDrawRadarInfoLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView(pBitmap, pWindow);
  // The same condition as for the cursor line, so the cursor's info and the line come and go
  // together.
  if (RADAR_bTrue("ICAC") && T_RADAR_bIsMyRadarView(UNKNOWN_VIEW, UNKNOWN_SPLIT))
    T_INFO_vDrawInfoLayer_ActiveCursor(pBitmap, pWindow, POINT{-2, 421});
}

// The pointer stays valid after the lock is released, because the copies are swapped but never
// freed.
RADAR_IMAGE_DATA_STRUCT* T_RADAR_pShownPictureForTest(void)
{
  std::lock_guard<std::mutex> hold(s_pictureLock);
  return s_picture(s_iShown);
}
