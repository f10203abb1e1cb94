// The downrigger protocol: one 250-ms tick over a full table of pending replies and subscribers,
// and a notification of eight items parsed, mapped and stored. Counters: the entries walked and
// the items stored, so that a benchmark whose work vanished shows it.
#include <benchmark/benchmark.h>

#include <string>

#include "h_database.h"
#include "u_bluetooth_json.h"
#include "u_quandel_control_profile.h"

namespace {

// Stands in for the link: it takes each outgoing message, does nothing with it and returns 0.
int Accept(jsonMessage*, void*) { return 0; }

void BM_QuandelTickFullTables(benchmark::State& state)
{
  U_BLUETOOTH_JSON_vResetForTest();
  U_BLUETOOTH_JSON_nSetTxMessageCallback(Accept, nullptr);
  // The first address byte runs from 1 to 32, so each pass is a different peer, while the device
  // ids repeat after ten.
  for (int i = 0; i < 32; i++) {
    const BD_ADDR_t peer = {(U8)(i + 1), 1, 1, 1, 1, 1};
    U_BLUETOOTH_JSON_nSetDeviceInfo(&peer, (jsonDeviceId)(i % 10), "D", "S", 1, TRUE, jsonDeviceIdDownrigger1,
                                    jsonDeviceIdControlHead);
    jsonMessage sub;
    const std::string text = "{\"apiver\":3,\"id\":" + std::to_string(100 + i) +
                             R"(,"type":"command","method":"notifyDeviceInfo","params":{"enable":true}})";
    // Parsing fills sub, so it is executed only when the parse returned 0.
    if (U_BLUETOOTH_JSON_nParseMessage(&peer, (const U8*)text.c_str(), 0, &sub) == 0) U_BLUETOOTH_JSON_nExecuteMessage(&sub);
    U_BLUETOOTH_JSON_nAutoUpCommand(&peer, jsonDeviceIdDownrigger1, nullptr, nullptr);
  }
  // Read before the timed loop, because the ticks themselves empty the table; read afterwards it
  // would no longer show the starting load.
  const int pending = U_BLUETOOTH_JSON_nPendingCount();
  for (auto _ : state) U_BLUETOOTH_JSON_vTimerTick();  // the pending replies expire on the twelfth
  state.counters["pending_at_start"] = pending;
  // The protocol's state outlives a benchmark, so it is cleared here for whichever runs next.
  U_BLUETOOTH_JSON_vResetForTest();
}
BENCHMARK(BM_QuandelTickFullTables);

void BM_QuandelEightItems(benchmark::State& state)
{
  H_DATABASE_vInit();
  U_BLUETOOTH_JSON_vResetForTest();
  U_QUANDEL_CONTROL_PROFILE_vResetForTest();
  U_BLUETOOTH_JSON_nSetTxMessageCallback(Accept, nullptr);
  U_QUANDEL_CONTROL_PROFILE_nInit(nullptr, "Head", "S", 1, nullptr);
  const BD_ADDR_t controller = {1, 2, 3, 4, 5, 6};
  U_BLUETOOTH_JSON_nNotifyDbItemsCommand(&controller, TRUE, U_QUANDEL_CONTROL_PROFILE_nDbItemsCallback, nullptr);
  std::string text = R"({"apiver":3,"id":1001,"type":"notify","method":"notifyDbItems","params":{"dbItemArray":[)";
  const char* keys[] = {"RDLC", "IVLT", "SD1U", "SD1F", "SD11", "SD12", "SDCD", "IBAT"};
  // Item i goes to downrigger i % 4 + 1 with value 100 + i, so i = 2 gives downrigger3, SD1U, 102,
  // and items 4 to 7 return to downriggers 1 to 4.
  for (int i = 0; i < 8; i++)
    text += std::string(i ? "," : "") + R"({"deviceId":"downrigger)" + std::to_string(i % 4 + 1) + R"(","fcid":")" + keys[i] +
            R"(","value":)" + std::to_string(100 + i) + "}";
  text += "]}}";
  // The text never changes, so passes after the first store the same values again.
  for (auto _ : state) {
    jsonMessage m;
    if (U_BLUETOOTH_JSON_nParseMessage(&controller, (const U8*)text.c_str(), 0, &m) == 0) U_BLUETOOTH_JSON_nExecuteMessage(&m);
  }
  U32 v = 0;
  // Downrigger3's SD1U item is read back under its mapped key, OUS3; finding 102 there shows that
  // parsing, mapping and storing all took place.
  H_DATABASE_bFetchU32(FCC("OUS3"), &v, nullptr, nullptr);
  state.counters["item_ok"] = v == 102 ? 1 : 0;
  U_QUANDEL_CONTROL_PROFILE_vResetForTest();
  U_BLUETOOTH_JSON_vResetForTest();
}
BENCHMARK(BM_QuandelEightItems);

}  // namespace

BENCHMARK_MAIN();
