// libFuzzer target of the waypoint, Trailix, route and query bodies the trolling motor sends: the first
// byte chooses the message (its top bit: a route runs), the second is the token's remote id, the third its item index; the
// rest is the body, rebuilt with the map's descriptor (a Trailix body as the clear bytes the
// cipher wraps) and handed to the autopilot task's handler over a store that holds a few
// waypoints and Trailixs. Every answer is composed. Nothing may read or write out of bounds.
#include <stdint.h>
#include <stdio.h>

#include <vector>

#include "corvio_fuzz.h"
#include "gp_navig.h"
#include "l_utils.h"
#include "t_corvio_route.h"
#include "t_corvio_state.h"
#include "t_corvio_trailix.h"
#include "t_corvio_waypt.h"
#include "t_nav_corvio.h"
#include "t_nav_nvram_movinand.h"
#include "t_nav_twr.h"
#include "u_convert.h"

using namespace corvio_fuzz;


static void s_fillStore(void)
{
  const POSITION here = {45.0, -84.0};
  POINT at = {};
  nv_DegrToMeter(&here, &at);
  for (int i = 0; i < 8; i++) {
    WAYPOINT w = {};
    w.u8Status = NAV_STATUS_WAYPOINT;
    w.u8Icon = i % 2 ? CORVIO_ANCHORIX_ICON : 3;
    w.pt = {at.x + 40 * i, at.y - 25 * i};
    w.u32DateTime = 1000 + (U32)i;
    snprintf(w.sName, sizeof w.sName, "W%d", 7 - i);
    T_NAV_nAddWaypoint(&w, FALSE);
  }
  for (U32 t = 0; t < 3; t++) {
    TRAILIX* r = T_NAV_pGetTrailix(t);
    r->tHeader.nCount = 4;
    snprintf(r->tHeader.sName, sizeof r->tHeader.sName, "T%u", 3 - t);
    for (U32 i = 0; i < 4; i++) r->aTrackPoints[i] = {at.x + (S32)(i * 30 + t * 500), at.y + (S32)(i * 20)};
  }
}

static void s_setUpData(void)
{
  InitServices("fuzz-corvio-data");
  L_UTILS_vResetForTest();
  H_DATABASE_vInit();
  U_CONVERT_vInitialiseConversionUtility();
  T_NAV_NVRAM_vInit();
  T_NAV_vInitTracksWaypointsRoutes();
  Start<true>();
  Register<true>();
  s_fillStore();
  DrainAllMail();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool s_ready = (s_setUpData(), true);
  (void)s_ready;
  static const GMSG_ID_TYPE ids[] = {
      GMSG_ID_CORVIO_QUERY_WAYPOINTS, GMSG_ID_CORVIO_GET_WAYPOINTS,   GMSG_ID_CORVIO_GET_WAYPOINT_DATA,
      GMSG_ID_CRVO_U_STORE_WAYPOINT,  GMSG_ID_CRVO_U_UPLOAD_WAYPT,    GMSG_ID_CRVO_U_UPDATE_WAYPOINT,
      GMSG_ID_CRVO_U_DELETE_WAYPOINT, GMSG_ID_CRVO_U_NAME_CHANGE,     GMSG_ID_CORVIO_QUERY_TRAILIXS,
      GMSG_ID_CORVIO_GET_TRAILIX_DATA, GMSG_ID_CRVO_U_STORE_TRAILIX,  GMSG_ID_CORVIO_UPLOAD_TRAILIX,
      GMSG_ID_CRVO_U_DELETE_TRAILIX,  GMSG_ID_CRVO_U_START_RECORDING, GMSG_ID_CRVO_U_UPDATE_ROUTE,
  };
  if (size < 3) return 0;
  T_CORVIO_pMode()->bRouteActive = data[0] & 0x80 ? TRUE : FALSE;  // an update merged, or a route start
  std::vector<U8> body(data + 3, data + size);
  const U64 token = (U64)data[1] | (U64)data[2] << 16;
  Deliver<true>(ids[data[0] % (sizeof ids / sizeof ids[0])], kMotor, token, body);
  DrainAllMail();
  T_CORVIO_CALLS_Take();
  return 0;
}
