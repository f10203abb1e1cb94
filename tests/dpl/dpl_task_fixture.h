// Test support of the live-mapping task and the live-map manager: the store of the sounding
// tests, a GPS that is found or not, and the task's state as after its start-up.
#pragma once

#include <string.h>

#include <atomic>

#include "dpl_fixture.h"
#include "h_database.h"
#include "t_depthora_live.h"
#include "t_depthora_live_int.h"
#include "u_livemapper.h"
#include "u_mapgenerator.h"

namespace dpl_test {

inline std::atomic<bool>& Gps()
{
  static std::atomic<bool> found{true};
  return found;
}

class LiveTask : public Store {
 protected:
  void SetUp() override
  {
    Store::SetUp();
    static const DEPTHORA_LIVE_NAV_CALLS calls = {.pfnGPSDetected = [] { return Gps().load() ? (BOOLEAN)TRUE : (BOOLEAN)FALSE; }};
    Gps() = true;
    T_DEPTHORA_LIVE_vSetNavCalls(&calls);
    T_DEPTHORA_LIVE_vResetForTest();
    T_DEPTHORA_LIVE_vRemoveMessage();
  }
  void TearDown() override
  {
    T_DEPTHORA_LIVE_vRemoveMessage();
    T_DEPTHORA_LIVE_vResetForTest();
    T_DEPTHORA_LIVE_vSetNavCalls(nullptr);
    Store::TearDown();
  }
  static void SetF(const char* key, float f)
  {
    H_DATABASE_bUpdateEverythingFloat(Id(key), f, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  }
  static FOURCHARID Id(const char* k) { return FOURCC(k[0], k[1], k[2], k[3]); }
  static void Notify(const char* key, U32 v) { T_DEPTHORA_LIVE_vHandleNewData(Id(key), v, TRUE); }
  static void NotifyF(const char* key, float f)
  {
    U32 v;
    memcpy(&v, &f, 4);
    Notify(key, v);
  }
  static void Ticks(int n)
  {
    for (int i = 0; i < n; i++) T_DEPTHORA_LIVE_vHandleTimer();
  }
  // The sensors of one sounding.
  static void Sensors(double lat, double lon, float depth, float hard = -1.0f, float weed = -1.0f)
  {
    SetF("ILTD", (float)lat), SetF("ILND", (float)lon), SetF("IDEP", depth), SetF("ITWE", hard), SetF("ITVE", weed);
  }
  // Recording on, and the tick that takes up the trigger it sets.
  static void RecordOn()
  {
    Notify("CDPL", 1);
    Ticks(1);
  }
  static S32 Logged() { return DataFileMng.s32ActiveLogIndex; }
};

}  // namespace dpl_test
