// The live depth map on a chart pane (see the header).
#include "t_nav_livemap.h"

#include <math.h>
#include <string.h>

#include <atomic>
#include <mutex>

#include "h_database.h"
#include "l_utils.h"
#include "gp_navig.h"
#include "t_menu.h"
#include "t_nav_gps_detect.h"
#include "t_nav_livemap_blit.h"
#include "t_nav_livemap_colors.h"
#include "t_nav_livemap_menus.h"
#include "t_nav_settings.h"
#include "t_nav_vessel.h"
#include "t_nav_views_nbr.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_nav.h"
#include "u_wstring.h"
#include "t_nav_texts.h"

// Draws the live map's depth and bottom layers on the two chart panes, each with its own overlay
// records and rasters. A call to T_NAV_vRenderDPL collects the pane's settings, places the map's
// box on the image, and writes geometry and display settings into the records. Only then does it
// have the generator update the rasters and draw those that were updated. The records must be
// initialised before that, which the first call does. The same pass keeps the menu's delete item
// in step with the cursor; its spot is guarded by a mutex because the menu task reads it.
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
static const ARRAY_OF_STRING_PTRS& s_txtDelete = T_NAV_TEXT_Delete;
enum { MARK_ON_IMAGE = 15, EDGE_MARGIN = 50, GRID_CELLS = 1024, SPAN_PIXELS = 800 };
static const double DELETE_SPAN_M = 1000.0;

// One pane's records and render buffers; the buffers live for the life of the process.
struct Pane {
  DPL_OVERLAY dpl;
  BT_OVERLAY bt;
  U8 depth[DPL_RASTER_SIZE * DPL_RASTER_SIZE];
  U8 bottom[BT_RASTER_SIZE * BT_RASTER_SIZE];
  // Set when the depth layer is processed for an image. Atomic, so the colour bar test and the
  // accessor read it without a lock.
  std::atomic<S32> mark;
};
static Pane s_panes[2];  // 0 the main pane, 1 the right pane
static bool s_bInitialised;

static const U8 s_iconMask = 1;
// Both panes share these two descriptors. That works because s_updateAndDraw points them at the
// pane's own raster just before drawing it.
static IMAGE32 s_dplIcon, s_btIcon;

// The menu throttle: two frames in three reuse the rasters while a menu is open.
static S32 s_s32MenuOnCount;
static BOOLEAN s_bMenuActive;
static S32 s_s32BTDisplayMinRange;

// The delete item, read by the menu task when "Delete" is chosen.
static std::mutex s_deleteLock;
static DPL_DELETE_SPOT s_deleteSpot;
// Whether the menu entries are registered at present; s_deleteItem compares against it on each
// call.
static std::atomic<bool> s_bDeleteRegistered;

static FOURCHARID s_id(const char* k) { return FOURCC(k[0], k[1], k[2], k[3]); }

static U32 s_u32(const char* k, U32 otherwise)
{
  U32 v = otherwise;
  // The fallback is assigned again after a failure, so the result does not depend on what a failed
  // fetch left in v.
  if (!H_DATABASE_bFetchU32(s_id(k), &v, nullptr, nullptr)) v = otherwise;
  return v;
}
static BOOLEAN s_bool(FOURCHARID id, BOOLEAN otherwise)
{
  BOOLEAN v = otherwise;
  if (!H_DATABASE_bFetchBoolean(id, &v, nullptr, nullptr)) v = otherwise;
  return v;
}
static F32 s_float(const char* k, F32 otherwise)
{
  F32 v = otherwise;
  if (!H_DATABASE_bFetchFloat(s_id(k), &v, nullptr, nullptr)) v = otherwise;
  return v;
}

// ---- conversions ----

void U_NAV_vConvertMMToPixelDPL(POINT* pPoint, S32 nPixelsPerMMM, S32 offsetX, S32 offsetY)
{
  U_NAV_vConvertMMToPixelDPLRotation(pPoint, nullptr, nPixelsPerMMM, offsetX, offsetY);
}

// The scale is in pixels per 2^20 metres, so the product is shifted right by 20; adding 1 << 19
// first rounds to the nearest pixel, for negative values too. At n = 100000, x = 10 gives 1 and x
// = -10 gives -1 before the offset is added.
void U_NAV_vConvertMMToPixelDPLRotation(POINT* pPoint, const GP_ROTCONTEXT* pRotContext, S32 nPixelsPerMMM,
                                        S32 offsetX, S32 offsetY)
{
  if (!pPoint) return;
  S64 n = nPixelsPerMMM;
  POINT p = *pPoint;
  // At large scales the integer rotation would lose visible fractions of a metre. The point is
  // therefore enlarged 16 times and the scale divided by 16, which leaves the product nearly
  // unchanged. At n = 1048576, x = 10 becomes 160 and n 65536, and the result is still 10 pixels.
  if (n > 65536) p.x *= 16, p.y *= 16, n >>= 4;
  if (pRotContext) {
    // Rotation reads the original point while it writes the new one, so it gets a copy.
    const POINT before = p;
    U_NAV_vRotatePoint(pRotContext, &before, &p);
  }
  pPoint->x = (S32)((((S64)p.x * n + (1 << 19)) >> 20) + offsetX);
  pPoint->y = (S32)((((S64)p.y * n + (1 << 19)) >> 20) + offsetY);
}

// ---- the pane's settings ----

static bool s_vectorChart(void)
{
  const U32 sel = s_u32("SCSL", 0);
  // Selection 4 is enough by itself; 0 counts only when a vector card is available, and any other
  // selection is not a vector chart.
  return sel == 4 || (sel == 0 && T_CHART_bQZVectorCardAvailable());
}

// What a pane shows.
struct Layers {
  // The final decision for each layer, with opacity taken into account; bottomLayer below is only
  // the setting.
  bool depth, bottom;
  U32 depthOpacity, hardnessOpacity, vegetationOpacity;
  BOOLEAN contours, shading, bottomLayer;
  U32 contourColor, btType;
  double contourSpacing;
};

static BOOLEAN s_showFlag(bool main)
{
  // Without a vector chart each pane has one fixed key.
  if (!s_vectorChart()) return s_bool(s_id(main ? "SACH" : "SARO"), FALSE);
  const U32 preset = s_u32(main ? "SCCS" : "SCCR", 0);
  // With a vector chart the flag belongs to a preset, whose last digit completes the key: preset 3
  // reads 'SDz3' for the main pane and 'SDU3' for the right one.
  return s_bool(FOURCC('S', 'D', main ? 'z' : 'U', (char)('0' + preset % 10)), FALSE);
}

static Layers s_layers(bool main)
{
  const NAV_SETTINGS& s = *T_NAV_pSettings();
  Layers l{};
  const BOOLEAN show = s_showFlag(main);
  // Done for the main pane only, and before any decision to skip drawing, so the published flag
  // follows the setting even when nothing is drawn.
  if (main) T_NAV_vSetShowDPLData(show);
  l.depthOpacity = main ? s.u32DPLTransparency : s.u32DPLRightPaneTransparency;
  l.hardnessOpacity = main ? s.u32BTBHTransparency : s.u32BTRightPaneBHTransparency;
  l.vegetationOpacity = main ? s.u32BTVegTransparency : s.u32BTRightPaneVegTransparency;
  l.contours = main ? s.bDPLContourLinesOn : s.bDPLRightPaneContourLinesOn;
  l.shading = main ? s.bDPLDepthShading : s.bDPLRightPaneDepthShading;
  l.contourColor = main ? s.u32DPLContourColor : s.u32DPLRightPaneContourColor;
  l.contourSpacing = T_NAV_fDPLContourIntervalValue(main ? s.u32DPLContourIntervalIndex : s.u32DPLRightPaneContourIntervalIndex);
  l.bottomLayer = main ? s.bBottomLayer : s.bRighPaneBottomLayer;
  l.btType = s_u32("SABT", 1);
  // Depth needs both the show flag and a non-zero opacity. The bottom layer below does not look at
  // the show flag.
  l.depth = l.depthOpacity != 0 && show;
  // Type 1 depends on the hardness opacity, type 2 on the vegetation opacity, and any other type
  // is drawn whatever they are. With the setting off, bottom keeps the false it got from the
  // zeroed struct.
  if (l.bottomLayer)
    l.bottom = l.btType == 1 ? l.hardnessOpacity != 0 : l.btType == 2 ? l.vegetationOpacity != 0 : true;
  return l;
}

// ---- first call ----

static void s_initialise(void)
{
  // No pixels and no size until an update succeeds and a raster is attached.
  s_dplIcon = IMAGE32{nullptr, &s_iconMask, 0, 0, 5, 0};
  s_btIcon = IMAGE32{nullptr, &s_iconMask, 0, 0, 5, 0};
  U_MAPGENERATOR_vInitDepthoraRendering();
  // The rasters start zero (static storage) and a reset empties them: not cleared here, so that
  // the pages of a pane no live map is drawn on are never touched and cost no memory.
  U_MAPGENERATOR_bInitDplOverlay(&s_panes[0].dpl, s_panes[0].depth);
  U_MAPGENERATOR_bInitDplOverlay(&s_panes[1].dpl, s_panes[1].depth);
  U_MAPGENERATOR_bInitBtOverlay(&s_panes[0].bt, s_panes[0].bottom);
  U_MAPGENERATOR_bInitBtOverlay(&s_panes[1].bt, s_panes[1].bottom);
  // Last, after both panes' records have been given their rasters.
  s_bInitialised = true;
}

// ---- the "Delete" item ----

static void s_deleteItem(bool bOn)
{
  // This is called for each drawn frame, so the comparison keeps the entries from being registered
  // twice or removed when absent.
  if (bOn == s_bDeleteRegistered.load()) return;
  if (bOn) {
    // The same action is offered in the submenu and in the floating menu; the removal below has to
    // name both as well.
    U_MENU_bRegisterSubMenuActionMenu(s_txtDelete, Depthora, nullptr, MENU_DEPTHORA_DELETE, T_NAV_vDeleteDPLData, FALSE, M_BASIC);
    U_MENU_bRegisterFloatingActionMenu(Depthora, s_txtDelete, nullptr, MENU_DEPTHORA_DELETE, T_NAV_vDeleteDPLData, FALSE, M_BASIC);
  } else {
    U_MENU_bUnregisterSubMenuItem(Depthora, s_txtDelete);
    U_MENU_bUnregisterFloatingMenuItem(Depthora, s_txtDelete);
  }
  s_bDeleteRegistered.store(bOn);
}

// Offered while the cursor rests on raw data at a scale where 800 pixels span under 1000 m;
// at coarser scales an offered item stays.
static void s_updateDeleteItem(const NAV_VIEW_INFO* pNVI)
{
  if (!pNVI->bCursorActive) return s_deleteItem(false);
  const S64 meters = T_NAV_pGetScaleBarLengths(pNVI->nChartScale)->nMeters;
  const S64 s = U_NAV_u16ScalingMMPerKm(pNVI->ptCenterMM.y);
  // The length of the scale bar in pixels, times 2^20. With a 100 m bar, a scaling of 1024 and
  // nPixelsPerMMM = 1048576, q is 104857600, or 100 pixels.
  const S32 q = (S32)((S64)pNVI->nPixelsPerMMM * ((meters * s) >> 10));
  // Protects the divisions below; the item stays as it was.
  if (q <= 0) return;
  // Metres across 800 pixels: the 100 m bar of 100 pixels gives 800 m, which is under the limit.
  const double span = (double)(meters * SPAN_PIXELS) * (1 << 20) / q;
  if (span >= DELETE_SPAN_M) return;
  // 1 << 26 is 64 << 20, so this is the ground distance across 64 pixels, 64 m in the same
  // example.
  const double diameter = (double)meters * (double)(1 << 26) / q;
  const double lat = s_float("ICTD", 0), lon = s_float("ICND", 0);
  const bool close = U_LIVEMAPPER_bRawDataCloseToCursor(lat, lon, diameter) == 1;
  // The spot is stored before the item is registered, so the menu action finds a filled one. It
  // changes only while data is close, so the last such spot stays in place afterwards.
  if (close) {
    std::lock_guard<std::mutex> g(s_deleteLock);
    s_deleteSpot = DPL_DELETE_SPOT{lat, lon, diameter};
  }
  s_deleteItem(close);
}

// ---- placement ----

// The map's box in chart metres and in pixels of the image; the middle longitude of its degrees,
// which run on past 180 for a map across the date line.
struct MapBox {
  // Left-bottom and right-top corners, first in chart metres and then in image pixels.
  POINT lbMM, rtMM, lb, rt;
  double midLon;
};
// The caller treats the two failures differently: with NO_GRID it still clears the pane's database
// flag, with OFF_IMAGE it returns before that.
enum class Placed { NO_GRID, OFF_IMAGE, ON_IMAGE };

// Off the image also when the box is inverted or without size, or its corners have no chart metres.
static Placed s_mapBox(const BITMAP* b, S32 crx, S32 cry, S32 n, MapBox* m)
{
  double left = 0, bottom = 0, right = 0, top = 0;
  if (!U_MAPGENERATOR_bGetDepthoraBoundary(&left, &bottom, &right, &top)) return Placed::NO_GRID;
  m->lbMM = m->rtMM = POINT{0, 0};
  m->midLon = (left + right) / 2;
  // Chart metres exist for -180 to 180 only: a corner past the date line is taken on the other
  // side, and the x differences below wrap round.
  const POSITION lb{bottom, nv_Coangle(left)}, rt{top, nv_Coangle(right)};
  if (!gp_Accepted(nv_DegrToMeter(&lb, &m->lbMM)) || !gp_Accepted(nv_DegrToMeter(&rt, &m->rtMM))) return Placed::OFF_IMAGE;
  for (auto [mm, px] : {std::pair{&m->lbMM, &m->lb}, std::pair{&m->rtMM, &m->rt}}) {
    *px = POINT{NAV_s32WrapX((S64)mm->x - crx), (S32)((S64)mm->y - cry)};
    // Converted without the view's rotation, so the box stays upright and its width can serve as
    // the measure of scale.
    U_NAV_vConvertMMToPixelDPL(px, n, b->pixels_wide / 2, b->pixels_high / 2);
  }
  const S32 w = b->pixels_wide, h = b->pixels_high;
  // Rejected only when both edges lie in the border on the same side. On an image 800 wide that
  // means both below 50 or both at 751 or more; a box from -300 to 1200 covers the image and
  // passes.
  if ((m->lb.x < EDGE_MARGIN && m->rt.x < EDGE_MARGIN) || (m->lb.x >= w - 49 && m->rt.x >= w - 49)) return Placed::OFF_IMAGE;
  if ((m->lb.y < EDGE_MARGIN && m->rt.y < EDGE_MARGIN) || (m->lb.y >= h - 49 && m->rt.y >= h - 49)) return Placed::OFF_IMAGE;
  // An empty box would divide by zero below.
  const bool sized = m->rt.x > m->lb.x && m->rt.y > m->lb.y && NAV_s32WrapX((S64)m->rtMM.x - m->lbMM.x) > 0 &&
                     m->rtMM.y != m->lbMM.y;
  return sized ? Placed::ON_IMAGE : Placed::OFF_IMAGE;
}

// The view geometry handed to the map generator.
static void s_geometry(Pane& p, const NAV_VIEW_INFO* v, const BITMAP* b, S32 crx, S32 cry, const S32 clip[4],
                       const MapBox& m, double dScale)
{
  // dScale is pixels per grid cell; the records take the inverse, cells per pixel.
  p.dpl.dScale = p.dpl.dScale2 = p.bt.dScale = 1.0 / dScale;
  // The offset in pixels from the middle of the full screen to the middle of the clip window,
  // since the generator needs the centre of the part really drawn.
  const double dx = clip[0] - b->pixels_wide_full_screen / 2 + clip[2] / 2;
  const double dy = clip[1] - b->pixels_high_full_screen / 2 + clip[3] / 2;
  // k is pixels per metre. The offset is turned back by the view's angle and divided by k, which
  // makes it chart metres to add to the chart centre.
  const double c = cos(v->RotContext.AngleRad), s = sin(v->RotContext.AngleRad), k = v->nPixelsPerMMM / (double)(1 << 20);
  const S64 cx = crx + (S64)trunc((c * dx + s * dy) / k + 0.5);
  const POINT centre{NAV_s32WrapX(cx), cry + (S32)trunc((c * dy - s * dx) / k + 0.5)};
  POSITION pos{};
  nv_MeterToDegr(&centre, &pos);
  // The centre's longitude on the map's side of the date line.
  const double lat = pos.lat, lon = m.midLon + nv_Coangle(pos.lon - m.midLon);
  p.dpl.dChartRot = v->RotContext.AngleRad;
  p.dpl.dChartCenterLat = lat, p.dpl.dChartCenterLong = lon;
  p.dpl.s32ScreenW = clip[2], p.dpl.s32ScreenH = clip[3];
  const double wMM = NAV_s32WrapX((S64)m.rtMM.x - m.lbMM.x), hMM = (double)m.rtMM.y - m.lbMM.y;
  // Places the centre on a scale of 0 to 1023 across the map's box; a centre in the middle gives
  // 511.5.
  p.bt.dScrCenterPixX = NAV_s32WrapX((S64)centre.x - m.lbMM.x) * 1023.0 / wMM;
  p.bt.dScrCenterPixY = ((double)centre.y - m.lbMM.y) * 1023 / hMM;
  // Raster steps per screen pixel: a box 2046 m high at one pixel per metre gives 0.5.
  p.bt.dPixRelScale = 1023.0 * (1 << 20) / (hMM * v->nPixelsPerMMM);
}

static BOOLEAN s_throttle(void)
{
  const NAV_SETTINGS& s = *T_NAV_pSettings();
  if (s.eCurrentMenu == NO_MENU) {
    s_s32MenuOnCount = 0, s_bMenuActive = FALSE;
  } else {
    s_s32MenuOnCount++;
    // While a menu is open, calls 1 and 2 give TRUE and call 3 gives FALSE, then the cycle
    // repeats. A changed setting gives FALSE at once, so that its effect can be seen behind the
    // menu.
    s_bMenuActive = s_s32MenuOnCount % 3 != 0 && !s.bDPLSettingUpdated ? TRUE : FALSE;
  }
  // Cleared after it has been read, so one change forces one full update and not a series of them.
  T_NAV_SETTINGS_vSetDPLSettingUpdated(FALSE);
  return s_bMenuActive;
}

// The display settings of the pane's records.
static void T_NAV_vApplyDplSettings(Pane& p, const Layers& l)
{
  const NAV_SETTINGS& s = *T_NAV_pSettings();
  // 'SDH0' is a master switch for vector charts only. Both highlights below need it together with
  // their own switch.
  const BOOLEAN highlight = s_vectorChart() ? s_bool(s_id("SDH0"), TRUE) : TRUE;
  DPL_OVERLAY& d = p.dpl;
  d.m_dRangeMax = s.fDPLMaxRange, d.m_dRangeMin = s.fDPLMinRange;
  d.m_s32DPLColorPalette = (S32)s.u32DPLColorPalette;
  d.m_s32HighlightColor = (S32)s.u32DPLHighLightDepthColor, d.m_s32ShallowWaterColor = (S32)s.u32DPLShallowDepthColor;
  d.m_bHighlightDepth = highlight && s_bool(s_id("SH10"), TRUE) ? TRUE : FALSE;
  d.m_dHighlightDepthMin = s_float("SM10", 0.0f), d.m_dHighlightDepthMax = s_float("SX10", 10.0f);
  d.m_bShallowWaterHighlight = highlight && s_bool(s_id("SHP0"), TRUE) ? TRUE : FALSE;
  d.m_dShallowWaterHighlightMax = s_float("SWH0", 10.0f);
  d.m_dWaterLevelOffset = s.fTKWaterLevelOffset;
  // Offsets smaller than 0.01 either way count as none, which avoids comparing a float with exact
  // zero.
  d.m_bWaterLevelOffsetOn = fabs(s.fTKWaterLevelOffset) < 0.01f ? FALSE : TRUE;
  d.u32CurrentDepthUnit = s.u32CurrentDepthUnit;
  d.m_bContours = l.contours, d.m_s32ContourLineColor = (S32)l.contourColor;
  d.m_s32DPLDepthShadingOn = l.shading, d.m_dContourSpacing = l.contourSpacing;
  // The settings hold percent and the records a fraction: 40 becomes 0.4.
  d.m_dTransparency = l.depthOpacity * 0.01;
  BT_OVERLAY& b = p.bt;
  b.s32BtType = (S32)l.btType;
  b.m_s32BTBHMinRange = (S32)s.u32BTBHMinRange, b.m_s32BTBHMaxRange = (S32)s.u32BTBHMaxRange;
  b.m_s32BTBHColorPalette = (S32)s.u32BTBHColorPalette;
  b.m_s32BTVegMinRange = (S32)s.u32BTVegMinRange, b.m_s32BTVegMaxRange = (S32)s.u32BTVegMaxRange;
  b.m_s32BTVegColorPalette = (S32)s.u32BTVegColorPalette;
  b.m_dBTBHTransparency = l.hardnessOpacity * 0.01, b.m_dBTVegTransparency = l.vegetationOpacity * 0.01;
}

// What one call needs for drawing, gathered once so that both layers use the same clip, scale and
// angle.
struct Frame {
  NAV_VIEW_INFO* v;
  BITMAP* b;
  S32 crx, cry;
  // Left, bottom, width, height, in that order.
  S32 clip[4];
  double dScale, angle;
};

static void s_drawDepth(Pane& p, const Frame& f)
{
  // The palette has to be ready before the raster is painted with it; the labels follow, so they
  // lie on top.
  T_NAV_vUpdateDPLNeonColorPaletteVector(p.dpl.m_DepthoraColor, p.dpl.s32DepthoraActiveColorNumber);
  vPutRotatedDPL_V2(f.b, &s_dplIcon, f.angle, f.clip[0], f.clip[1], f.clip[2], f.clip[3], &p.dpl);
  T_NAV_vRenderDPLLabel(f.v, f.b, &p.dpl, f.crx, f.cry, f.clip[0], f.clip[1], f.clip[2], f.clip[3], f.dScale);
}

static void s_drawBottom(Pane& p, const Frame& f)
{
  vPutRotatedBT(f.b, &s_btIcon, f.angle, f.clip[0], f.clip[1], f.clip[2], f.clip[3], &p.bt);
}

// Updates the rasters and draws the layers that updated, in the main pane's shading order.
static void s_updateAndDraw(Pane& p, Layers l, const Frame& f, BOOLEAN bFrequent)
{
  if (l.depth) {
    // l is a copy, so a failed update switches the layer off for this call only and no raster is
    // drawn for it.
    l.depth = U_MAPGENERATOR_bUpdateDPLBufferResample_V2(&p.dpl, bFrequent) != FALSE;
    if (l.depth) s_dplIcon = IMAGE32{p.depth, &s_iconMask, DPL_RASTER_SIZE, DPL_RASTER_SIZE, 5, 0};
    p.mark.store(MARK_ON_IMAGE);
  }
  if (l.bottom) {
    l.bottom = U_MAPGENERATOR_bUpdateBTBuffer(&p.bt, bFrequent) != FALSE;
    if (l.bottom) {
      s_btIcon = IMAGE32{p.bottom, &s_iconMask, BT_RASTER_SIZE, BT_RASTER_SIZE, 5, 0};
      s_s32BTDisplayMinRange = p.bt.m_s32RangeMin;
    }
  }
  // With shading on, depth goes down first and the bottom layer covers it; with shading off the
  // order is reversed.
  const bool depthFirst = T_NAV_pSettings()->bDPLDepthShading;
  if (depthFirst && l.depth) s_drawDepth(p, f);
  if (l.bottom) s_drawBottom(p, f);
  if (!depthFirst && l.depth) s_drawDepth(p, f);
}

// bLeftPane selects the main pane's records and settings, otherwise the right pane's are used. The
// throttle and the delete item are common to both.
void T_NAV_vRenderDPL(NAV_VIEW_INFO* pNVI, BITMAP* pBitmap, S32 ChartRelativeCenterX, S32 ChartRelativeCenterY,
                      S32 s32ScreenClipXLeft, S32 s32ScreenClipYBottom, S32 s32ScreenClipWidth,
                      S32 s32ScreenClipHeight, BOOLEAN bLeftPane)
{
  if (!pBitmap || !pNVI) {
    log_me("[%d]%s: DPL will fail because pBitmap is NULL", __LINE__, __func__);
    return;
  }
  const bool main = bLeftPane != FALSE;
  Pane& p = s_panes[main ? 0 : 1];
  // Read before the early returns, because this also publishes the main pane's show flag.
  const Layers l = s_layers(main);
  if (!s_bInitialised) s_initialise();
  if (!l.depth && !l.bottom) return;
  s_updateDeleteItem(pNVI);
  MapBox m{};
  const Placed placed = s_mapBox(pBitmap, ChartRelativeCenterX, ChartRelativeCenterY, pNVI->nPixelsPerMMM, &m);
  if (placed == Placed::OFF_IMAGE) return;
  if (placed == Placed::ON_IMAGE) {
    // The scale is the box's width in pixels over 1024 cells: 2048 pixels give 2.0. It cannot be
    // zero, since ON_IMAGE guarantees a box with size.
    const Frame f{pNVI, pBitmap, ChartRelativeCenterX, ChartRelativeCenterY,
                  {s32ScreenClipXLeft, s32ScreenClipYBottom, s32ScreenClipWidth, s32ScreenClipHeight},
                  (m.rt.x - m.lb.x) / (double)GRID_CELLS, (double)(float)pNVI->RotContext.AngleRad};
    // Geometry and settings must both be in the records before the update, which receives nothing
    // but the record and the throttle flag.
    s_geometry(p, pNVI, pBitmap, f.crx, f.cry, f.clip, m, f.dScale);
    const BOOLEAN frequent = s_throttle();
    T_NAV_vApplyDplSettings(p, l);
    s_updateAndDraw(p, l, f, frequent);
  }
  // Reached after drawing and also when the generator has no boundary yet.
  H_DATABASE_bUpdateValueBoolean(s_id(main ? "CALL" : "CACD"), FALSE, P_NORMAL);
}

BOOLEAN T_NAV_bWillRenderDPLColorBar(void)
{
  // A mark on either pane is enough, but opacity and show flag are those of the main pane.
  const bool marked = s_panes[0].mark.load() >= 1 || s_panes[1].mark.load() >= 1;
  return marked && T_NAV_pSettings()->u32DPLTransparency != 0 && T_NAV_bShowDPLData() ? TRUE : FALSE;
}

// The pointer stays valid for the life of the process, while the contents change with the pane's
// next drawing.
const DPL_OVERLAY* T_NAV_pDplOverlay(BOOLEAN bLeftPane) { return &s_panes[bLeftPane ? 0 : 1].dpl; }
const BT_OVERLAY* T_NAV_pBtOverlay(BOOLEAN bLeftPane) { return &s_panes[bLeftPane ? 0 : 1].bt; }
S32 T_NAV_s32HasDepthoraOnChartImage(BOOLEAN bLeftPane) { return s_panes[bLeftPane ? 0 : 1].mark.load(); }

void T_NAV_vResetDPLSequences(void)
{
  // Covers both layers of both panes, whether or not a pane is being drawn.
  for (Pane& p : s_panes) p.dpl.u32SequencyNoLast = 0, p.bt.u32SequencyNoLast = 0;
}

DPL_DELETE_SPOT T_NAV_tDPLDeleteSpot(void)
{
  // Returned as a copy made under the lock, so position and diameter belong to the same moment.
  std::lock_guard<std::mutex> g(s_deleteLock);
  return s_deleteSpot;
}
BOOLEAN T_NAV_bDPLDeleteMenuRegistered(void) { return s_bDeleteRegistered.load() ? TRUE : FALSE; }

void T_NAV_LIVEMAP_vResetForTest(void)
{
  // memset: a record holds megabytes, too many for a temporary on the stack.
  for (Pane& p : s_panes) {
    memset(&p.dpl, 0, sizeof p.dpl), memset(&p.bt, 0, sizeof p.bt), p.mark.store(0);
    memset(p.depth, 0, sizeof p.depth), memset(p.bottom, 0, sizeof p.bottom);
  }
  // Makes the next drawing initialise the cleared records again before it uses them.
  s_bInitialised = false;
  s_s32MenuOnCount = 0, s_bMenuActive = FALSE, s_s32BTDisplayMinRange = 0;
  s_deleteSpot = DPL_DELETE_SPOT{};
  s_bDeleteRegistered.store(false);
}
