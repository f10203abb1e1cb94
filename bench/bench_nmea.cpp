// NMEA task input: a receiver's usual sentence mix taken from port 1's receive queue, framed and
// parsed into settings items, with the heap allocations counted per sentence. AIS: VDM sentences
// decoded into a table of 150 targets with their collision values (the goal is at least
// 100,000 a second). Output: one step of the NMEA 0183 output (the goal is under 1 ms). Gateway:
// NMEA 2000 datagrams checked and stored by task 57 with 2,000 values already stored (the goal is
// at least 10,000 a second), and its CRC over the 86 bytes beside zlib's crc32 over the same.
// Gauge pages: the 50 items of the NMEA 2000 data table converted into their display units with
// their unit texts (the goal is under 50 us), and one tick body with the four pages made (the
// goal is under 0.2 ms). The four pages drawn with a full set of readings (each under 10 ms), and
// the data view's frame over its kept static part beside pixman_blt of the same 800 x 480 page.
#include <benchmark/benchmark.h>
#include <string.h>

#include <zlib.h>

#include <string>
#include <vector>

#include "bench_alloc_count.h"
#include "bench_drawn.h"
#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "l_mbox.h"
#include "l_mem.h"
#include "l_mutex.h"
#include "l_queue.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_timer.h"
#include "ais_encoder.h"
#include "chart_metres.h"
#include "datamgr.h"
#include "n2k_datagram.h"
#include "nmea2k_data.h"
#include "nmea2k_gui.h"
#include "nmea2k_pages.h"
#include "g_color.h"
#include "g_truetype.h"
#include "g_bmp.h"
#include <pixman.h>
#include "nmea2k_seam.h"
#include "nmea2ksource.h"
#include "t_ethbcast.h"
#include "u_crc16.h"
#include "u_dataid.h"
#include "t_nmea.h"
#include "t_nmea_ais.h"
#include "t_nmea_out.h"
#include "t_startup.h"
#include "u_convert.h"

namespace {

TASK_PARAM g_tasks[NUM_TASKS];

std::string Sentence(const std::string& body)
{
  unsigned x = 0;
  for (char c : body) x ^= (unsigned char)c;
  char tail[8];
  snprintf(tail, sizeof tail, "*%02X\r\n", x);
  return "$" + body + tail;
}

void Setup()
{
  static bool done = [] {
    MUTEX_Init();
    SEMA_Init();
    MEM_Init();
    TIMER_Init();
    MBOX_Init();
    QUEUE_Init();
    TASK_Init(g_tasks);
    char tmpl[] = "/tmp/bench-nmea-XXXXXX";
    HP_SetRoot(mkdtemp(tmpl));
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    H_DATABASE_bUpdateEverythingS32(FCC("SDTM"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    L_QUEUE_Define(Q_RECEIVE_UART1, 1, 65536, nullptr, 0);
    T_NMEA_vInit();
    MESSAGE_NEW_DATA m = {};
    m.Header.Cmd = CMD_ID_NEW_DATA, m.FourCharId = FCC("CCST"), m.dbValue.u32Val = STATE_NORMAL_RUN;
    T_NMEA_vHandleMail(&m.Header);
    while (RTXCMSG* mail = L_MBOX_Receive(M_NMEA)) H_MEMORY_vDumpMail(mail);
    return true;
  }();
  (void)done;
}

// The settings notifications the steps mail to subscribers that no task reads here: freed before
// each benchmark, so that repetitions do not run the program allocator dry.
void DrainAllMail()
{
  for (MBOX m = 1; m <= NUM_MBOXES; m++)
    while (RTXCMSG* mail = L_MBOX_Receive(m)) H_MEMORY_vDumpMail(mail);
}

// One second of a receiver at 1 Hz: 9 sentences.
const std::vector<std::string>& Cycle()
{
  static const std::vector<std::string> c = {
      Sentence("GPRMC,123010.00,A,0930.1234,N,01342.5678,W,5.000,90.00,151226,,,A"),
      Sentence("GPGGA,123010.00,0930.1234,N,01342.5678,W,1,08,0.92,12.3,M,20.1,M,,"),
      Sentence("GPGSA,A,3,04,05,09,12,17,20,25,29,,,,,1.80,0.92,1.50"),
      Sentence("GPGSV,3,1,10,04,40,083,46,05,25,300,40,09,10,045,38,12,62,120,44"),
      Sentence("GPGSV,3,2,10,17,33,210,42,20,51,015,45,25,18,270,36,29,70,180,47"),
      Sentence("GPGSV,3,3,10,31,05,330,20,32,08,150,22"),
      Sentence("HCHDG,85.0,0.0,E,6.9,W"),
      Sentence("HEHDT,88.1,T"),
      Sentence("HEROT,0.5,A"),
  };
  return c;
}

void BM_FrameAndParse(benchmark::State& state)
{
  Setup();
  DrainAllMail();
  NMEA_PORT_INFO* port = T_NMEA_pGetPortInfo(ID_INTERNAL_GPS);
  std::string bytes;
  for (const std::string& s : Cycle()) bytes += s;
  long sentences = 0, newsBefore = g_news.load();
  for (auto _ : state) {
    // Filling the queue is the serial-port task's work, not the NMEA task's.
    state.PauseTiming();
    for (char c : bytes) L_QUEUE_Put(Q_RECEIVE_UART1, &c);
    state.ResumeTiming();
    T_NMEA_vHandleReceive(FALSE, port);
    sentences += (long)Cycle().size();
  }
  state.counters["sentences_per_s"] = benchmark::Counter((double)sentences, benchmark::Counter::kIsRate);
  state.counters["allocs_per_sentence"] = (double)(g_news.load() - newsBefore) / (double)std::max(1L, sentences);
}
BENCHMARK(BM_FrameAndParse);

void SetItem(FOURCHARID key, U32 raw, DATA_TYPE type = D_UNKNOWN)
{
  H_DATABASE_bUpdateEverythingU32(key, raw, P_NORMAL, type, nullptr, DB_NEVER_STALE);
}

U32 Raw(float f)
{
  U32 u;
  memcpy(&u, &f, sizeof u);
  return u;
}

// Own vessel at 37 N 122 W, 8 knots north.
void OwnVessel()
{
  POINT pt = {};
  DegreesToMM(37.0, -122.0, &pt);
  H_DATABASE_bUpdateEverythingS32(FCC("ILAT"), pt.y, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingS32(FCC("ILON"), pt.x, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingFloat(FCC("ISOG"), 4.1f, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingFloat(FCC("IHDG"), 0.0f, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingBoolean(FCC("SAIS"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  SetItem(FCC("IDTM"), 1700000000);
}

// Position reports of 150 vessels around the own one (the text after "!", as the port hands it).
std::vector<std::string> AisBodies(int round)
{
  std::vector<std::string> out;
  for (int i = 0; i < AIS_MAX_TARGETS; i++) {
    ais_test::Position m{.mmsi = 366000000 + i, .sog10 = 50 + i, .acc = 1,
                         .lon = (long long)((-122.0 + (i % 15 - 7) * 0.01) * 600000) + round,
                         .lat = (long long)((37.0 + (i / 15 - 5) * 0.01) * 600000), .cog10 = (i * 24) % 3600,
                         .heading = 511, .ts = 30};
    out.push_back(ais_test::Sentences(ais_test::Encode(m))[0].substr(1));
  }
  return out;
}

void BM_VdmWithCollisionValues(benchmark::State& state)
{
  Setup();
  DrainAllMail();
  OwnVessel();
  U32 taken = 0, dropped = 0;
  for (const std::string& s : AisBodies(0)) T_NMEA_vAisDecodeSentence(s.c_str(), &taken, &dropped);
  const std::vector<std::string> moved = AisBodies(1);
  size_t next = 0;
  long sentences = 0;
  for (auto _ : state) {
    T_NMEA_vAisDecodeSentence(moved[next].c_str(), &taken, &dropped);
    next = (next + 1) % moved.size();
    sentences++;
  }
  if (T_NMEA_u32GetAisNumOfTargets() != AIS_MAX_TARGETS || dropped) state.SkipWithError("the table is not full");
  state.counters["sentences_per_s"] = benchmark::Counter((double)sentences, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VdmWithCollisionValues);

void BM_OutputStep(benchmark::State& state)
{
  Setup();
  DrainAllMail();
  OwnVessel();
  L_QUEUE_Define(Q_TRANSMIT_UART2, 1, 65536, nullptr, 0);
  H_DATABASE_bUpdateEverythingBoolean(FCC("SNOE"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  SetItem(FCC("SDST"), 0);
  SetItem(FCC("SLTZ"), 0);
  for (const char* k : {"IPFI", "INIP", "IOWP", "IDWP", "ISAN"}) SetItem(FOURCC(k[0], k[1], k[2], k[3]), 1);
  for (const char* k : {"ISPD", "IMGV", "IHDC", "IHDM", "TRLX", "IBRG", "IXTE", "IDTG", "IDCV", "IDEP", "YDPO",
                        "ITMP", "IHDP", "IALT"})
    SetItem(FOURCC(k[0], k[1], k[2], k[3]), Raw(2.5f));
  for (auto _ : state) {
    T_NMEA_vHandleTransmit();
    state.PauseTiming();
    U8 b;
    while (L_QUEUE_Get(Q_TRANSMIT_UART2, &b) == 0) {
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OutputStep)->Unit(benchmark::kMicrosecond);

// A second of a busy bus: two engines, a speed sensor, a sounder and a weather station, through
// the whole handling of the task (checks, heartbeat test, sources, offsets, the store).
void BM_GatewayDatagrams(benchmark::State& state)
{
  Setup();
  DrainAllMail();
  NMEA2kSource_vRemoveAllSouceList();
  DataMgr_vRemoveAllData();
  NMEA2kSource_bInit();
  // 2,000 values stored first, of keys the datagrams below do not use.
  DB_DATA_TYPE v = {};
  for (U32 i = 0; DataMgr_u32Count() < 2000; i++) DataMgr_bSaveData(0x100000u + i, D_FLOAT, &v);
  const std::string engine0 = "GW\nKVR,ENG2000,Instance 0\n1011020067", engine1 = "GW\nKVR,ENG2000,Instance 1\n1011020067";
  const std::string speed = "GW\nKVR,SPD2000,Instance 0\n1011020060", depth = "GW\nKVR,DEP2000,Instance 0\n1011020061";
  const std::string weather = "GW\nKVR,ENV2000,Instance 0\n1011020063";
  std::vector<std::vector<U8>> mix;
  for (U32 id : {DI_ENGINE0_RPM, DI_ENGINE0_OIL_PRESSURE, DI_COOLANT_TEMPERATURE, DI_FUEL_RATE_GAL_PER_HR, DI_ENGINE_HOURS})
    for (const std::string* b : {&engine0, &engine1}) mix.push_back(n2k_datagram::Datagram(id, n2k_datagram::Raw(1234.5f), *b));
  mix.push_back(n2k_datagram::Datagram(DI_SPEED_THROUGH_WATER, n2k_datagram::Raw(12.5f), speed));
  mix.push_back(n2k_datagram::Datagram(DI_DEPTH, n2k_datagram::Raw(8.25f), depth));
  mix.push_back(n2k_datagram::Datagram(DI_SEA_TEMPERATURE, n2k_datagram::Raw(18.0f), weather));
  mix.push_back(n2k_datagram::Datagram(DI_BAROMETRIC_PRESSURE, n2k_datagram::Raw(1013.0f), weather));
  size_t n = 0;
  for (auto _ : state) {
    const std::vector<U8>& d = mix[n++ % mix.size()];
    benchmark::DoNotOptimize(T_ETHBCAST_bHandleDatagram(d.data(), (U32)d.size()));
  }
  state.SetItemsProcessed((int64_t)state.iterations());
  state.counters["stored"] = (double)DataMgr_u32Count();
  DrainAllMail();
}
BENCHMARK(BM_GatewayDatagrams);

// The checksum step alone: the unit's CRC over the 86 bytes a datagram's length covers, and
// zlib's crc32 over the same bytes as the peer.
void BM_GatewayCrc(benchmark::State& state)
{
  const std::vector<U8> d = n2k_datagram::Datagram(DI_ENGINE0_RPM, n2k_datagram::Raw(1500.0f), "GW\nKVR,ENG2000,Instance 0\n1");
  for (auto _ : state) {
    U16 crc = 0;
    U_CRC16_vCrc16(&crc, d.data() + 6, ETHBCAST_CRC_BYTES, TRUE);
    benchmark::DoNotOptimize(crc);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * ETHBCAST_CRC_BYTES);
}
BENCHMARK(BM_GatewayCrc);

void BM_GatewayCrcZlibPeer(benchmark::State& state)
{
  const std::vector<U8> d = n2k_datagram::Datagram(DI_ENGINE0_RPM, n2k_datagram::Raw(1500.0f), "GW\nKVR,ENG2000,Instance 0\n1");
  for (auto _ : state) benchmark::DoNotOptimize(crc32(0, d.data() + 6, ETHBCAST_CRC_BYTES));
  state.SetBytesProcessed((int64_t)state.iterations() * ETHBCAST_CRC_BYTES);
}
BENCHMARK(BM_GatewayCrcZlibPeer);

// Every item of the gauge pages' data table: a stored value converted into the user's unit (the
// temperatures in Fahrenheit, distances in statute miles, pressures in PSI) and its unit text.
void BM_GaugeTableConvert(benchmark::State& state)
{
  Setup();
  CNMEA2kData* d = CNMEA2kData::pGetInstance();
  d->vInitiaze();
  d->vHandleUnitChanged(D_TEMPERATURE, U_FAHRENHEIT);
  d->vHandleUnitChanged(D_DISTANCE, U_STAT_MILES);
  d->vHandleUnitChanged(D_PRESSURE, U_PSI);
  std::vector<U32> ids;
  for (U32 id = 1; id < NUMBER_OF_DATA_IDS; id++)
    if (d->pInfo(id) != nullptr) ids.push_back(id);
  char text[N2K_TEXT_BYTES];
  for (auto _ : state) {
    for (U32 id : ids) {
      float v = 21.5f;
      benchmark::DoNotOptimize(d->bGetValue(id, &v));
      benchmark::DoNotOptimize(v);
      benchmark::DoNotOptimize(d->bGetUnit(id, text));
    }
  }
  state.counters["items"] = (double)ids.size();
  state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)ids.size());
}
BENCHMARK(BM_GaugeTableConvert)->Unit(benchmark::kMicrosecond);

U32 g_gaugeNow = 100000;
U32 GaugeNow() { return g_gaugeNow; }

// One tick body of the gauge pages with the four pages made, two engines and a tank heard: the
// connection test, the engine count, the source-lost tests and the value-limit alarms.
void BM_GaugeTick(benchmark::State& state)
{
  Setup();
  DrainAllMail();
  NMEA2K_vSetClockForTest(GaugeNow);
  NMEA2kSource_vRemoveAllSouceList();
  DataMgr_vRemoveAllData();
  NMEA2kSource_bInit();
  for (U32 id : {DI_ENGINE0_RPM, DI_ENGINE1_RPM, DI_TANK_FUEL0_LEVEL, DI_DEPTH}) {
    const std::string block = id == DI_ENGINE1_RPM ? "GW\nKVR,ENG2000,Instance 1\n1011020067"
                              : id == DI_TANK_FUEL0_LEVEL ? "GW\nKVR,FLU2000,Instance 0\n1011020068"
                              : id == DI_DEPTH ? "GW\nKVR,DEP2000,Instance 0\n1011020061"
                                               : "GW\nKVR,ENG2000,Instance 0\n1011020067";
    const std::vector<U8> dg = n2k_datagram::Datagram(id, n2k_datagram::Raw(0.5f), block);
    T_ETHBCAST_bHandleDatagram(dg.data(), (U32)dg.size());
  }
  GUI_vResetForTest();
  GUI_bStart();
  GUI_bRunStart();
  DrainAllMail();
  for (auto _ : state) {
    g_gaugeNow += 1000;
    GUI_OnTick();
    state.PauseTiming();
    DrainAllMail();
    state.ResumeTiming();
  }
  GUI_vResetForTest();
  DrainAllMail();
  NMEA2K_vSetClockForTest(nullptr);
}
BENCHMARK(BM_GaugeTick)->Unit(benchmark::kMicrosecond);

// A scene of readings for the pages, the slots at their defaults.
void PageScene()
{
  static bool done = [] {
    G_TRUETYPE_bInit();
    COLOR_vSetStandardPalette();
    return true;
  }();
  (void)done;
  DrainAllMail();
  NMEA2kSource_vRemoveAllSouceList();
  DataMgr_vRemoveAllData();
  NMEA2kSource_bInit();
  CNMEA2kData::pGetInstance()->vInitiaze();
  for (const N2K_PAGE& page : g_aN2kPages)
    for (U32 k = 0; k < page.count; k++)
      if (page.slots[k].item)
        H_DATABASE_bUpdateEverythingU32(page.slots[k].item, page.slots[k].def, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  const std::string engine0 = "GW\nKVR,ENG2000,Instance 0\n67", engine1 = "GW\nKVR,ENG2000,Instance 1\n68";
  const std::string gps = "GW\nKVR,GPS2000,Instance 0\n2000", other = "GW\nKVR,DEP2000,Instance 0\n61";
  const struct {
    U32 id;
    float v;
    const std::string* block;
  } values[] = {{DI_ENGINE0_RPM, 2450, &engine0}, {DI_ENGINE0_TEMPERATURE, 82, &engine0}, {DI_ENGINE0_RPM, 3120, &engine1},
                {DI_SPEED_OVER_GROUND_GPS_SPEED, 6.2f, &gps}, {DI_SPEED_OVER_GROUND_GPS_SPEED, 6.2f, &gps},
                {DI_COURSE_OVER_GROUND_TRUE, 212, &gps}, {DI_DEPTH, 12.4f, &other}, {DI_SEA_TEMPERATURE, 19.3f, &other},
                {DI_AIR_TEMPERATURE_OUTSIDE, 24.6f, &other}, {DI_SPEED_THROUGH_WATER, 5.8f, &other},
                {DI_TANK_FUEL0_LEVEL, 0.42f, &other}, {DI_HEADING_TRUE, 90, &other}};
  for (const auto& v : values) {
    const std::vector<U8> d = n2k_datagram::Datagram(v.id, n2k_datagram::Raw(v.v), *v.block);
    T_ETHBCAST_bHandleDatagram(d.data(), (U32)d.size());
  }
}

template <class PAGE>
void BM_PageDraw(benchmark::State& state, U32 layer)
{
  Setup();
  PageScene();
  PAGE page(layer);
  if (layer == NMEA2K_ENGINE_VIEW) page.SetSource(DI_ENGINE0_RPM, 6), page.SetSource(DI_ENGINE1_RPM, 7);
  if (layer == NMEA2K_ONEENGINE_VIEW) page.SetSource(DI_ENGINE0_RPM, 6);
  BITMAP* b = G_BUFFERS_pCreateFullScreenBitmap();
  for (auto _ : state) {
    page.Draw(b, 0, 0);
    benchmark::ClobberMemory();
  }
  state.counters["pixels"] =
      (double)BenchPixelsDrawn16(b->pBuffer, (size_t)b->__u32PixelWidthOfBuffer * b->pixels_high_full_screen, [&] { page.Draw(b, 0, 0); });
  G_BUFFERS_vFreeFullScreenBitmap(b);
  DrainAllMail();
}
void BM_GaugeViewDraw(benchmark::State& state) { BM_PageDraw<Q500NMEA2KGaugeView>(state, NMEA2K_GAGUE_VIEW); }
void BM_OneEngineViewDraw(benchmark::State& state) { BM_PageDraw<Q500NMEA2KOneEngineView>(state, NMEA2K_ONEENGINE_VIEW); }
void BM_TwoEngineViewDraw(benchmark::State& state) { BM_PageDraw<Q500NMEA2KEngineView>(state, NMEA2K_ENGINE_VIEW); }
void BM_DataViewDraw(benchmark::State& state) { BM_PageDraw<Q500NMEA2KDataView>(state, NMEA2K_DATA_VIEW); }
BENCHMARK(BM_GaugeViewDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneEngineViewDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoEngineViewDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataViewDraw)->Unit(benchmark::kMillisecond);

// The copy of the data view's frame alone, beside pixman's blit of the same 16-bit page.
void BM_DataViewCopy(benchmark::State& state)
{
  Setup();
  PageScene();
  Q500NMEA2KDataView page(NMEA2K_DATA_VIEW);
  BITMAP* b = G_BUFFERS_pCreateFullScreenBitmap();
  page.Draw(b, 0, 0);
  CDigitalWnd wnd;  // the shared picture's copy, as every frame makes it
  for (auto _ : state) {
    wnd.CopyBitmap(b, 800, 480);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * 768000);
  G_BUFFERS_vFreeFullScreenBitmap(b);
}
BENCHMARK(BM_DataViewCopy)->Unit(benchmark::kMicrosecond);

void BM_DataViewCopyPixmanPeer(benchmark::State& state)
{
  Setup();
  BITMAP* src = G_BUFFERS_pCreateFullScreenBitmap();
  BITMAP* dst = G_BUFFERS_pCreateFullScreenBitmap();
  const int stride = (int)src->__u32PixelWidthOfBuffer / 2;  // in 32-bit words
  for (auto _ : state) {
    pixman_blt(src->pBuffer, dst->pBuffer, stride, stride, 16, 16, 0, 0, 0, 0, 800, 480);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * 768000);
  G_BUFFERS_vFreeFullScreenBitmap(src);
  G_BUFFERS_vFreeFullScreenBitmap(dst);
}
BENCHMARK(BM_DataViewCopyPixmanPeer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
