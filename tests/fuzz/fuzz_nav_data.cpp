// libFuzzer target of the navigation-data records of cards and of the PC-connect stream: the
// input is one card file, named by the kind of its first record as an export names it (kind 1
// a track file, kind 4 "DATA.VIT", any other "DATA.VWR"), so that a card file found in the
// field is an input as it stands; the card is imported into the store (read and merged), and
// the same bytes are streamed in, in pieces whose size the last byte picks.
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "h_database.h"
#include "t_nav_data.h"
#include "t_nav_twr.h"
#include "t_nav_twr_seam.h"

static std::string s_korvel;

// The unit finds a card waypoint it already holds by its content (the navigation screens' finder):
// a merge then links the stored one instead of adding a copy.
static U16 s_findWaypoint(const WAYPOINT* p)
{
  for (U16 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++) {
    const WAYPOINT* w = T_NAV_pGetWaypoint(s);
    if (w->u8Status == p->u8Status && w->bWpNotShared == p->bWpNotShared && T_NAV_bWaypointCompare(w, p)) return s;
  }
  return NAV_NO_WAYPOINT;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  fuzz_support::InitServices();
  s_korvel = fuzz_support::MakeRoot("nav_data") + "/mnt/mmc0/KORVEL";
  std::filesystem::create_directories(s_korvel);
  H_DATABASE_vInit();
  T_NAV_vInitTracksWaypointsRoutes();
  NAV_TWR_CALLS calls = {};
  calls.pfnFindWaypoint = s_findWaypoint;
  T_NAV_TWR_vRegisterCalls(&calls);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < 1) return 0;
  const char* name = data[0] == 1 ? "001.VT" : data[0] == 4 ? "DATA.VIT" : "DATA.VWR";
  std::filesystem::remove_all(s_korvel);
  std::filesystem::create_directories(s_korvel);
  {
    std::ofstream f(s_korvel + "/" + name, std::ios::binary);
    f.write((const char*)data, (std::streamsize)size);
  }
  T_NAV_DATA_vDoImportFromMMC();
  // the same bytes as a stream, in pieces of 1 to 1,021 bytes
  const size_t piece = 1 + (size_t)data[size - 1] * 4;
  T_NAV_DATA_vSaveBufferInit();
  for (size_t at = 0; at < size; at += piece) {
    U8 segment[NAV_DATA_SEGMENT] = {};
    const size_t n = std::min(std::min(piece, (size_t)NAV_DATA_SEGMENT), size - at);
    memcpy(segment, data + at, n);
    T_NAV_DATA_vSaveBufferSegment((U32)n, segment, nullptr);
  }
  T_NAV_DATA_vSaveBufferFree();
  return 0;
}
