// Bluetooth driver and task: one 256-byte read of the hands-free link handled (an indicator event
// among the phone's other output; the goal is under 10 us), one new message's sender matched
// against a phone book of 500 contacts, the match being the last one (the goal is under 50 us),
// the phone data box drawn (the goal is under 0.5 ms), one banner text built (under 20 us), the
// downriggers' line-out info box for four downriggers drawn (under 0.3 ms) and one periodic
// downrigger check, the four divider ticks before it included (under 50 us).
// The phone app's upload: a 4 MB software file received in 4108-byte chunks, checked and renamed
// (the goal is 2 MB/s or more); the SHA-1 of 10 MB by the unit's own code (under 1 s) and, for
// comparison, by OpenSSL's.
// One full receive of the anchor link cut into messages (under 20 us), and the model_details
// reply with 20 networked units (under 20 ms).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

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
#include "lsvc_fixture.h"
#include "t_btnc_int.h"
#include "t_btnc_quandel_int.h"
#include "t_slp_client_devices.h"
#include "temp_dir.h"
#include "u_bluetooth_anchor.h"
#include "u_bluetooth_json.h"
#include "u_btnc_json.h"
#include "u_btnc_upload.h"
#include "u_convert.h"
#include "u_service_directory.h"
#include "u_sha1.h"

static void s_setUp(void)
{
  static bool done = false;
  if (done) return;
  done = true;
  lsvc_test::InitServiceLayer();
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

// Four connected downriggers labelled 1..4 in client mode, their line out stored.
static std::vector<QuandelEvent> s_events;
static void s_setUpDownriggers(void)
{
  static bool done = false;
  if (done) return;
  done = true;
  s_setUp();
  U_CONVERT_vInitialiseConversionUtility();
  U_QUANDEL_CONTROL_PROFILE_nInit(nullptr, "Head", "SER", 100, [](QuandelEvent e, QuandelEventParams*) { s_events.push_back(e); });
  auto pump = [] {
    while (!s_events.empty()) {
      const QuandelEvent e = s_events.front();
      s_events.erase(s_events.begin());
      U_QUANDEL_CONTROL_PROFILE_vHandleEvent(e, nullptr);
    }
  };
  pump();
  U_QUANDEL_CONTROL_PROFILE_vConnectNetworkClient();
  pump();
  jsonDbItemArray labels = {};
  for (int n = 1; n <= 4; n++) {
    jsonDeviceInfo info = {};
    info.bdAddress = BD_ADDR_t{(U8)n, 2, 3, 4, 5, 6};
    info.eDeviceId = (jsonDeviceId)n;
    info.bConnected = TRUE;
    U_QUANDEL_CONTROL_PROFILE_nSetDeviceInfo(&info);
    labels.aDbItems[labels.nSize++] = {jsonDeviceIdDownriggerAll, FOURCC('S', 'B', 'L', '0' + n), (U32)('0' + n)};
    H_DATABASE_bUpdateValueFloat(FOURCC('O', 'L', 'C', '0' + n), 12.34f * (F32)n, P_NORMAL);
  }
  U_QUANDEL_CONTROL_PROFILE_nDbItemsCallback(nullptr, 1, jsonMsgNotify, jsonMethodNotifyDbItems, jsonResultOk, &labels, nullptr);
  pump();
  T_BTNC_vRefreshQuandelDeviceTable();
}

static void BM_QuandelLineOutBox(benchmark::State& state)
{
  s_setUpDownriggers();
  G_TRUETYPE_bInit();
  H_DATABASE_bUpdateValueU32(FCC("SFMT"), 1, P_NORMAL);
  BITMAP header;
  std::vector<U32> pixels(158 * 94 / 2);
  BITMAP* bmp = G_BUFFERS_pCreateBitmap(158, 94, &header, pixels.data());
  POINT at = {0, 0};
  for (auto _ : state) IBRF_vRenderPellorLineOutInfoBox(bmp, &at, 0, 0);
}
BENCHMARK(BM_QuandelLineOutBox);

// The menu's data box of downrigger 1 pausing in cycle mode (the countdown running), 420 pixels wide.
static void BM_QuandelMenuDatabox(benchmark::State& state)
{
  s_setUpDownriggers();
  G_TRUETYPE_bInit();
  H_DATABASE_bUpdateValueU32(FCC("SFMT"), 1, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("OBCR"), 1, P_NORMAL);
  T_BTNC_vHandleNewData(FCC("OTDR"), '1');
  jsonDbItemArray items = {};
  items.aDbItems[items.nSize++] = {jsonDeviceIdDownrigger1, FCC("RDRM"), 8};
  items.aDbItems[items.nSize++] = {jsonDeviceIdDownrigger1, FCC("SDCT"), 60};
  U_QUANDEL_CONTROL_PROFILE_nDbItemsCallback(nullptr, 1, jsonMsgNotify, jsonMethodNotifyDbItems, jsonResultOk, &items, nullptr);
  BITMAP header;
  std::vector<U32> pixels(420 * 172 / 2);
  BITMAP* bmp = G_BUFFERS_pCreateBitmap(420, 172, &header, pixels.data());
  for (auto _ : state) T_BTNC_vDrawMenuDatabox(bmp, POINT{0, 171}, 420, 0);
}
BENCHMARK(BM_QuandelMenuDatabox);

static void BM_QuandelPeriodicCheck(benchmark::State& state)
{
  s_setUpDownriggers();
  for (auto _ : state)
    for (int tick = 0; tick < 5; tick++) T_BTNC_vHandleQuandelTimer();
}
BENCHMARK(BM_QuandelPeriodicCheck);

static std::string s_bytes(size_t n)
{
  std::string s(n, 0);
  for (size_t i = 0; i < n; ++i) s[i] = (char)((i * 131 + (i >> 9)) & 0xFF);
  return s;
}

static std::string s_hex(const U8* d, size_t n)
{
  std::string h;
  char b[3];
  for (size_t i = 0; i < n; ++i) {
    snprintf(b, sizeof b, "%02x", d[i]);
    h += b;
  }
  return h;
}

static void BM_UploadSoftwareFile(benchmark::State& state)
{
  s_setUp();
  const std::string file = s_bytes(4 * 1024 * 1024);
  U8 digest[20];
  unsigned n = 0;
  EVP_Digest(file.data(), file.size(), digest, &n, EVP_sha1(), nullptr);
  const std::string request = "{\"request_type\":\"upload_file\",\"id\":\"b\",\"storage_name\":\"internal\","
                              "\"type\":\"software_update\",\"file\":\"bench.bin\",\"file_info\":{\"size\":" +
                              std::to_string(file.size()) + ",\"timeout\":60000},\"transfer_info\":{\"sha1\":\"" +
                              s_hex(digest, n) + "\",\"size\":" + std::to_string(file.size()) + ",\"model\":\"Bench\"}}";
  const std::string final = HP_Path("/usr/korvel/download/bench.bin");
  for (auto _ : state) {
    JSON_decoder root = new_JSON_decoder(request.c_str());
    DEVICE_REQUEST req = {"1.1", "b", UPLOAD_FILE};
    T_BTNC_bHandleUploadFileRequest(root, &req);
    JSON_decoder_done(root);
    for (size_t at = 0; at < file.size(); at += 4108) {
      BT_DATA_MSG msg = {(int)std::min<size_t>(4108, file.size() - at), (U8*)file.data() + at};
      T_BTNC_vUploadFile(&msg);
    }
    if (T_BTNC_bFileXferStarted() || access(final.c_str(), F_OK) != 0) state.SkipWithError("the upload did not complete");
    unlink(final.c_str());
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)file.size());
}
BENCHMARK(BM_UploadSoftwareFile)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Sha1TenMegabytes(benchmark::State& state)
{
  const std::string data = s_bytes(10 * 1024 * 1024);
  for (auto _ : state) {
    SHA1_CTX ctx;
    U_SHA1_vReset(&ctx);
    U_SHA1_vInput(&ctx, data.data(), (U32)data.size());
    U_SHA1_bFinal(&ctx);
    benchmark::DoNotOptimize(ctx.H);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)data.size());
}
BENCHMARK(BM_Sha1TenMegabytes)->Unit(benchmark::kMillisecond);

static void BM_Sha1TenMegabytesOpenSSL(benchmark::State& state)
{
  const std::string data = s_bytes(10 * 1024 * 1024);
  for (auto _ : state) {
    U8 digest[EVP_MAX_MD_SIZE];
    unsigned n = 0;
    EVP_Digest(data.data(), data.size(), digest, &n, EVP_sha1(), nullptr);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)data.size());
}
BENCHMARK(BM_Sha1TenMegabytesOpenSSL)->Unit(benchmark::kMillisecond);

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
