// Test support of the autopilot's data exchange: the link task over a real navigation store
// (emptied for each case, its files under the case's root), every reply kept as its bytes on
// the link (a Trailix body as the clear bytes the cipher wraps).
#pragma once

#include <string.h>

#include <string>
#include <vector>

#include "corvio_fixture.h"
#include "l_utils.h"
#include "t_corvio_waypt.h"
#include "t_nav_nvram_movinand.h"
#include "t_nav_twr.h"

namespace corvio_test {

// Each reply as its bytes on the link.
struct Wire {
  GMSG_ID_TYPE id;
  U64 token;
  Bytes bytes;
};
inline std::vector<Wire> g_wire;

inline BOOLEAN CatchWire(const GMSG_ADDRESS* pTo, GMSG_ID_TYPE id, const G_DATA_TYPE* d, void* body, U64 token)
{
  Wire w{id, token, {}};
  if (d == &DT_CRVO_U_TRAILIX) d = &uDT_CRVO_U_TRAILIX;  // kept in the clear the cipher wraps
  const int len = d && body ? d->pfLength(body, d) : 0;
  if (len > 0) {
    w.bytes.resize((size_t)len);
    void* p = w.bytes.data();
    int remaining = len, size = 0;
    EXPECT_GE(d->pfSerialize(body, &p, &remaining, &size, d), 0);
  }
  g_wire.push_back(w);
  return CatchSend(pTo, id, d, body, token);
}

inline U32 Get32(const Bytes& b, size_t at) { return (U32)b[at] | (U32)b[at + 1] << 8 | (U32)b[at + 2] << 16 | (U32)b[at + 3] << 24; }
inline U16 Get16(const Bytes& b, size_t at) { return (U16)(b[at] | b[at + 1] << 8); }
inline std::string Name16(const Bytes& b, size_t at)
{
  std::string s;
  for (int i = 0; i < 12 && Get16(b, at + 2 * i); i++) s += (char)Get16(b, at + 2 * i);
  return s;
}
inline Bytes Name16Bytes(const std::string& name)
{
  Bytes b;
  for (size_t i = 0; i < 12; i++) b = Cat({b, Le16(i < name.size() ? (U16)name[i] : 0)});
  return b;
}

inline U64 Token(U8 remote, U16 index = 0) { return (U64)remote | (U64)index << 16; }

class CorvioStore : public CorvioLink {
 protected:
  void SetUp() override
  {
    CorvioLink::SetUp();
    H_DATABASE_bUpdateEverythingU32(FCC("CCST"), 3, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    L_UTILS_vResetForTest();  // the store's files under this case's root
    T_NAV_NVRAM_vErase();
    T_NAV_NVRAM_vInit();
    T_NAV_NVRAM_vResetForTest();
    Clear();
    T_NAV_vInitTracksWaypointsRoutes();  // from the empty flash: the group tree alone
    T_CORVIO_vSetLinkForTest(CatchWire, CatchDisconnect);
    FindMotor();
    g_wire.clear();
  }
  void TearDown() override
  {
    T_CORVIO_vFreeQuerySlots();
    Clear();
    T_NAV_NVRAM_vErase();
    CorvioLink::TearDown();
  }
  static void Clear()
  {
    for (U32 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++) *T_NAV_pGetWaypoint(s) = {};
    for (U32 t = 0; t < NAV_MAX_TRAILIX; t++) memset(T_NAV_pGetTrailix(t), 0, sizeof(TRAILIX));
  }
};

}  // namespace corvio_test
