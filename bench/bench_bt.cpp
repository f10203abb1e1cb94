// Bluetooth driver and task: one 256-byte read of the hands-free link handled (an indicator event
// among the phone's other output; the goal is under 10 us), one new message's sender matched
// against a phone book of 500 contacts, the match being the last one (the goal is under 50 us),
// the phone data box drawn (the goal is under 0.5 ms), one banner text built (under 20 us) and one
// full receive of the anchor link cut into messages (under 20 us), and the model_details reply
// with 20 networked units (under 20 ms).
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "dd_bluetooth_anchor.h"
#include "dd_bluetooth_int.h"
#include "g_truetype.h"
#include "h_database.h"
#include "hp_path.h"
#include "l_mutex.h"
#include "l_options.h"
#include "l_sema.h"
#include "t_btnc_int.h"
#include "t_slp_client_devices.h"
#include "temp_dir.h"
#include "u_bluetooth_anchor.h"
#include "u_btnc_json.h"
#include "u_service_directory.h"

static void s_setUp(void)
{
  static bool done = false;
  if (done) return;
  done = true;
  MUTEX_Init();
  SEMA_Init();
  opt_nolog = TRUE;
  std::string root = test_support::MakeTempDir("bench-bt");
  HP_SetRootWithTree(root.c_str());
  std::string names, numbers;
  for (int i = 0; i < 500; ++i) {
    char n[32];
    snprintf(n, sizeof n, "(555) %03d-%04d\n", i % 1000, 1000 + i);
    numbers += n;
    names += "Contact " + std::to_string(i) + "\n";
  }
  FILE* f = fopen((root + "/usr/korvel/sbin/contact_names.txt").c_str(), "w");
  fputs(names.c_str(), f);
  fclose(f);
  f = fopen((root + "/usr/korvel/sbin/contact_numbers.txt").c_str(), "w");
  fputs(numbers.c_str(), f);
  fclose(f);
  DD_BT_bImportPhoneBook();
  DD_BT_bParseIndicatorList("+CIND: (\"service\",(0,1)),(\"call\",(0,1)),(\"callsetup\",(0-3)),(\"callheld\",(0-2)),"
                            "(\"signal\",(0-5)),(\"roam\",(0,1)),(\"battchg\",(0-5))");
}

static void BM_HandsFreeRead(benchmark::State& state)
{
  s_setUp();
  std::string read = "\r\n+CIEV: 5,3\r\n";
  read.resize(256, ' ');
  for (auto _ : state) {
    DD_Bluetooth_vHandleHfpText(read.data(), (int)read.size());
    L_SEMA_SetPending(SEMA_BT_HFP_CHANGE);
  }
}
BENCHMARK(BM_HandsFreeRead);

static void BM_PhoneBookMatch(benchmark::State& state)
{
  s_setUp();
  char name[101];
  for (auto _ : state) benchmark::DoNotOptimize(DD_BT_bPhoneBookName("15554991499", name, sizeof name));
}
BENCHMARK(BM_PhoneBookMatch);

static void BM_PhoneDataBox(benchmark::State& state)
{
  s_setUp();
  G_TRUETYPE_bInit();
  g_ddBt.hfpRunning = 1;
  g_ddBt.mapRunning = 1;
  g_btnc.u32MissedCallCnt = 3;
  g_btnc.u32NewMsg = 12;
  {
    std::lock_guard<std::mutex> hold(g_btnc.lock);
    snprintf(g_btnc.acName, sizeof g_btnc.acName, "%s", "Captain's phone");
  }
  BITMAP header;
  std::vector<U32> pixels(158 * 94 / 2);
  BITMAP* bmp = G_BUFFERS_pCreateBitmap(158, 94, &header, pixels.data());
  POINT at = {0, 0};
  for (auto _ : state) IBRF_vRenderBluetoothMobileInfoBox(bmp, &at, 0, 0);
}
BENCHMARK(BM_PhoneDataBox);

static void BM_BannerText(benchmark::State& state)
{
  s_setUp();
  char banner[BTNC_BANNER_BYTES];
  for (auto _ : state) {
    T_BTNC_vBuildBanner("Alexandra Wilson-Smith", "Dinner at 7? Bring the charts and the new lure for the lake.", banner);
    benchmark::DoNotOptimize(banner);
  }
}
BENCHMARK(BM_BannerText);

// One full 1024-byte receive of the anchor link: six state notifications cut out and handed on,
// the cut-off seventh kept for the next receive (the goal is under 20 us).
static BOOLEAN s_countMessage(char*, int, void* ctx)
{
  ++*(int*)ctx;
  return TRUE;
}

static void BM_AnchorReceiveCut(benchmark::State& state)
{
  s_setUp();
  const std::string one =
      R"({"apiver":2,"id":1001,"type":"varekMsgNotify","method":"notifyVarekState","notify":{"leftState":"varekStateDeployed","rightState":"varekStateHome"}})"
      "\n";
  std::string stream;
  while (stream.size() < DD_BT_ANCHOR_RX_BYTES) stream += one;
  stream.resize(DD_BT_ANCHOR_RX_BYTES);
  int messages = 0;
  for (auto _ : state) {
    DD_BT_ANCHOR_RX rx;
    memcpy(rx.au8Buf, stream.data(), DD_BT_ANCHOR_RX_BYTES);
    rx.nLen = DD_BT_ANCHOR_RX_BYTES;
    DD_BT_iAnchorCutMessages(&rx, U_BLUETOOTH_ANCHOR_bCompleteVarekMessage, s_countMessage, &messages);
    benchmark::DoNotOptimize(rx.nLen);
  }
  state.counters["messages"] = benchmark::Counter((double)messages / (double)state.iterations());
}
BENCHMARK(BM_AnchorReceiveCut);

// The phone app's model_details reply with 20 networked display units, each answering its
// questions at once (the goal is under 20 ms for the reply composed and handed to the link).
static void s_answerUnit(FOURCHARID fcid, U32 ip)
{
  const struct {
    FOURCHARID key;
    U32 value;
  } answers[] = {{FCC("SFVR"), 2320}, {FCC("SEDU"), 123456}, {FCC("SEIU"), 7}, {FCC("SENU"), 42}, {FCC("SAGE"), 3 * 3600},
                 {FCC("GPSC"), 2},    {FCC("IPFI"), 1},      {FCC("ITMP"), 1}, {FCC("ISTW"), 1}, {FCC("IBTR"), 0}};
  for (const auto& a : answers)
    if (a.key == fcid) T_SLP_CLIENT_vSetRemoteDeviceInfo(fcid, ip, a.value);
}

static void BM_ModelDetailsTwentyUnits(benchmark::State& state)
{
  s_setUp();
  H_DATABASE_vInit();
  ServiceDirectoryType* d = U_SERVICE_DIRECTORY_pNew();
  for (int i = 0; i < 20; i++) {
    char list[256];
    snprintf(list, sizeof list,
             "(service=client),(instance=base),(address=10.0.0.%d),(unitname=Unit %d),(unitmodel=75),(m2=76),"
             "(modelstring=ORNAX 12 MEGA),(macaddress=00:00:00:00:01:%02x)",
             i + 2, i, i + 2);
    U_SERVICE_DIRECTORY_bAddElement(d, list);
  }
  U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(d);
  T_SLP_CLIENT_vSetDevicePacingForTest(0);
  T_SLP_CLIENT_vSetDeviceRequesterForTest(s_answerUnit);
  const DEVICE_REQUEST req = {"1.1", "bench", MODEL_DETAILS};
  for (auto _ : state) benchmark::DoNotOptimize(T_BTNC_bHandleModelDetails(&req));
  state.counters["units"] = (double)T_SLP_CLIENT_u32TotalConnectedDevices();
  T_SLP_CLIENT_vSetDeviceRequesterForTest(nullptr);
  U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(nullptr);
}
BENCHMARK(BM_ModelDetailsTwentyUnits)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
