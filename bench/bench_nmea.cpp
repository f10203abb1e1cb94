// NMEA task input: a receiver's usual sentence mix taken from port 1's receive queue, framed and
// parsed into settings items, with the heap allocations counted per sentence. AIS: VDM sentences
// decoded into a table of 150 targets with their collision values (the goal is at least
// 100,000 a second). Output: one step of the NMEA 0183 output (the goal is under 1 ms).
#include <benchmark/benchmark.h>
#include <string.h>

#include <string>
#include <vector>

#include "bench_alloc_count.h"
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

}  // namespace

BENCHMARK_MAIN();
