// The anchor control profile on the receive path: a state notification from its frame to both
// settings items. Counter: the items written, so that a benchmark whose work vanished shows it.
#include <benchmark/benchmark.h>

#include <string>

#include "h_database.h"
#include "u_anchor_control_profile.h"
#include "u_bluetooth_anchor.h"

namespace {

int NoSend(varekMessage*, void*) { return 1; }

void BM_AnchorStateFrameToItems(benchmark::State& state)
{
  H_DATABASE_vInit();
  U_BLUETOOTH_ANCHOR_vResetForTest();
  U_BLUETOOTH_ANCHOR_nSetVarekControlMsgCallback(NoSend, nullptr);
  const char addr[6] = {1, 2, 3, 4, 5, 6};
  U_ANCHOR_CONTROL_PROFILE_vInit(addr, -1, 1);  // subscribes: the state notification's id is 1001
  const std::string frame = R"({"apiver":2,"id":1001,"type":"varekMsgNotify","method":"notifyVarekState",)"
                            R"("notify":{"leftState":"varekStateDeployed","rightState":"varekStateRetracting"}})";
  for (auto _ : state) {
    int start = 0, size = 0;
    U_BLUETOOTH_ANCHOR_bCompleteVarekMessage((const U8*)frame.data(), (int)frame.size(), &start, &size);
    varekMessage msg;
    U_BLUETOOTH_ANCHOR_vInitVarekMessage(&msg);
    if (U_BLUETOOTH_ANCHOR_nParseVarekMessage(U_ANCHOR_CONTROL_PROFILE_pGetVarekAddress(), (const U8*)frame.c_str() + start,
                                              size, &msg) == 0)
      U_BLUETOOTH_ANCHOR_nExecuteVarekMessage(&msg);
  }
  U32 left = 0, right = 0;
  H_DATABASE_bFetchU32(FCC("CBTL"), &left, nullptr, nullptr);
  H_DATABASE_bFetchU32(FCC("CBTR"), &right, nullptr, nullptr);
  state.counters["items_ok"] = (left == varekStateDeployed) + (right == varekStateRetracting);
  U_BLUETOOTH_ANCHOR_vResetForTest();
}
BENCHMARK(BM_AnchorStateFrameToItems);

}  // namespace

BENCHMARK_MAIN();
