// Test support for the chart overlay: a zeroed 800 x 480 pane (rows counted upward) with its view
// record, a fresh settings database and store, the stand-ins' answers back to none, and a few
// helpers that place waypoints, routes and tracks in chart metres about the pane centre.
#pragma once

#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <set>
#include <utility>

#include "canvas.h"
#include "g_color.h"
#include "g_truetype.h"
#include "golden.h"
#include "nav_fixture.h"
#include "t_nav_chart_nbr.h"
#include "t_nav_overlay_nbr.h"
#include "t_nav_route.h"
#include "t_nav_gps_detect.h"
#include "t_nav_lines.h"
#include "t_nav_nvram_movinand.h"
#include "t_nav_overlay.h"
#include "t_nav_settings.h"
#include "t_nav_task.h"
#include "t_nav_view.h"
#include "t_nav_twr_track.h"
#include "t_startup.h"
#include "vendor_palette.h"

namespace overlay_test {

// The position the overlay tests' panes are centred on.
inline const POINT kCentre{-9000000, 5600000};

// A 16-bit colour of 8-bit red, green and blue.
constexpr COLOR C565(unsigned r, unsigned g, unsigned b) { return (COLOR)((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)); }

// The water colour the tests' charts are filled with.
inline constexpr COLOR kWater = 0x6D7F;

// A stored track in flash, where the overlay loads it from, and its header in the store, which
// the visible-track scan reads.
inline void StoreTrack(const TRACK_V3* pTrack, int n, U32 u32Style, U32 u32Color)
{
  T_NAV_NVRAM_vInit();
  T_NAV_NVRAM_vSaveTrack(pTrack, (U32)n, TRUE);
  *T_NAV_pGetTrackHeader((U32)n) = pTrack->tHeader;
  T_NAV_bSetTrackStyle((U32)n, u32Style);
  T_NAV_bSetTrackColor((U32)n, u32Color);
}

using namespace nav_test;

// A plan chart pane: north up unless turned, the centre at pixel (400, 240).
struct Pane {
  Canvas canvas{SCREEN_WIDTH, SCREEN_HEIGHT};
  NAV_VIEW_INFO v{};
  explicit Pane(S32 level, POINT centre, S32 rotation = 0)
  {
    v.pBitmap = canvas.bmp;
    gr_InitGC(&v.GrContext, PIXELDIM{SCREEN_WIDTH, SCREEN_HEIGHT}, (VSCREENPTR)canvas.bmp->pBuffer);
    gr_ResetRotationContext(&v.RotContext);
    if (rotation) gr_SetRotationAngle(&v.RotContext, rotation);
    v.nChartRotation = rotation;
    v.ptBoatMM = v.ptCenterMM = v.ptOffsetCenterMM = centre;
    v.CenterOffset = v.ptCenterRel = POINT{400, 240};
    v.nWindowWidth = SCREEN_WIDTH, v.nWindowHeight = SCREEN_HEIGHT;
    v.nChartScale = level;
    v.nPixelsPerMMM = 1 << (32 - level);
    v.u32VerticalExaggeration = 1;
  }
  POINT At(S32 eastMM, S32 northMM) const { return POINT{v.ptCenterMM.x + eastMM, v.ptCenterMM.y + northMM}; }
  void Draw(BOOLEAN bCursorItems = TRUE) { T_NAV_vDrawChartOverlay(&v, bCursorItems, TRUE); }
  // The pictures are drawn over water, as on a chart.
  void Water() { G_BMP_vSet(canvas.bmp, 0x6D7F); }
  std::set<std::pair<int, int>> Changed() const { return canvas.changed(0); }
  int Count(COLOR c) const { return canvas.count(c); }
};

// Bounding box of a set of pixels: left, bottom, right, top.
struct Box {
  int l = 1 << 30, b = 1 << 30, r = -(1 << 30), t = -(1 << 30);
  bool empty() const { return l > r; }
};
inline Box BoxOf(const std::set<std::pair<int, int>>& s)
{
  Box x;
  for (auto [px, py] : s) x.l = std::min(x.l, px), x.r = std::max(x.r, px), x.b = std::min(x.b, py), x.t = std::max(x.t, py);
  return x;
}

inline U16 Waypoint(POINT p, const char* name = "", U8 icon = 2, U8 status = 1)
{
  WAYPOINT w = {};
  w.u8Status = status;
  w.u8Icon = icon;
  w.pt = p;
  strncpy(w.sName, name, sizeof w.sName);
  const U16 index = T_NAV_nAddWaypoint(&w, FALSE);
  // The store names an unnamed waypoint; these pictures want one without a label.
  WAYPOINT* stored = index == 0xFFFF ? nullptr : T_NAV_pGetWaypoint(index);
  if (stored && !*name) memset(stored->sName, 0, sizeof stored->sName);
  T_NAV_GROUP_vSetWaypointVisible(index);  // shown as a marked one is, in a visible group
  return index;
}

inline ROUTE* StoredRoute(U32 slot, std::initializer_list<U16> points, const char* name, U32 date = 1)
{
  ROUTE* r = T_NAV_pGetRoute(slot);
  *r = ROUTE{};
  for (U16 p : points) r->anWaypoint[r->nCount++] = p;
  strncpy(r->sName, name, sizeof r->sName);
  r->u32DateTime = date;
  return r;
}

// The route as navigated, as a start of navigation leaves it: the current route's waypoints in
// order, the target at entry `target`.
inline void Navigating(S32 target)
{
  T_NAV_ROUTE_vResetState();
  for (U32 i = 0; i < g_NAV_CurrentRoute.nCount && i < NAV_ROUTE_POINTS; i++) {
    const WAYPOINT* w = T_NAV_pGetWaypoint(g_NAV_CurrentRoute.anWaypoint[i]);
    T_NAV_ROUTE_vAppendPoint(w ? w->pt : POINT{});
  }
  g_NAV_Route.nRoutePointTarget = target;
}

class Overlay : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    lsvc_test::InitServiceLayer();
    UseOwnRoot();
    static const bool s_fonts = G_TRUETYPE_bInit();
    ASSERT_TRUE(s_fonts);
  }
  void SetUp() override
  {
    EmptyDatabase();
    VENDOR_PALETTE_vInstall();  // as the platform set-up does
    T_NAV_vInitVendorTables();  // as the navigation task's start does
    U_CONVERT_vInitialiseConversionUtility();
    COLOR_vResetTable();
    T_NAV_NVRAM_vErase();  // an empty store: nothing in flash from an earlier case
    T_NAV_vInitTracksWaypointsRoutes();
    g_NAV_CurrentRoute = ROUTE{};
    T_NAV_ROUTE_vResetState();
    U_NAV_vClearTrack(&g_NAV_CurrentTrack.tHeader);
    g_NAV_u16MOBWaypoint.store(NAV_NO_MOB);
    g_NAV_bInIceMode.store(false);
    g_NAV_bRecalculate = FALSE;
    g_NAV_eCurrentState.store(STATE_NORMAL_RUN);
    g_NAV_tMoveCopyTrlx = TRAILIX{};
    g_NAV_tNavTrlxData = NAV_TRAILIX_FOLLOW{nullptr, FALSE, NAV_NO_WAYPOINT, 0, 0, FALSE, {0, 0}};
    g_NAV_CurrentFTCType = 0;
    g_NAV_bFTCNavOn = FALSE;
    // The live map's settings copies and show flag an earlier case's navigation start or mail left:
    // without them no live-map colour bar or layer is drawn.
    T_NAV_SETTINGS_vResetForTest();
    T_NAV_vSetShowDPLData(FALSE);
  }
};

}  // namespace overlay_test
