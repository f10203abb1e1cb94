// Pulse-radar server: one image packet of 4 sweeps of 512 samples read, checked, copied to the
// radar multicast group for a registered client and mailed to the radar data task (goal: under
// 20 us), and the 54 setting changes that bring a new client up to date (goal: under 5 ms). The
// network sends are replaced by catches that free or drop what they get, so the figures are the
// server's own work. The radar data task: the pulse and chirp pictures (goals: under 5 ms and,
// for two octants and the axes, 8 ms), the picture's copy-out beside memcpy (goal: under 1 ms)
// and one spoke mail of either family (goal: under 20 us). The radar frame: background and
// picture through the palette (goal: under 3 ms), beside pixman; the view's background rebuilt
// (goal: under 5 ms). Radar client: one data datagram of the master's group (4 sweeps of 512
// samples) from the UDP input task's mail to the sweep mail for the radar data task (goal: under
// 20 us), the input mail and its body made and freed as that task and the client do.
// Chirp-radar server: one spoke datagram of 256 raw samples to the spoke mail (goal: under
// 20 us) and one 224-byte status to the radar items (goal: under 50 us), control messages caught.
// The radar view: every radar menu rebuilt for a model change (goal: under 2 ms).
#include <benchmark/benchmark.h>

#include <pixman.h>
#include <string.h>

#include <memory>
#include <vector>

#include "bench_setup.h"
#include "h_database.h"
#include "h_memory.h"
#include "lsvc_fixture.h"
#include "t_radar_adjust.h"
#include "t_radar_data.h"
#include "t_radar_markers.h"
#include "t_radar_ppi.h"
#include "t_radar_client.h"
#include "t_radar_server.h"
#include "t_radar_server_chirp.h"
#include "t_startup.h"
#include "t_sudp_in.h"
#include "t_radar_view.h"
#include "t_radar_view_draw.h"
#include "u_radar_server.h"
#include "u_view.h"

static BOOLEAN s_dropCommand(const U8*, U32) { return TRUE; }
static BOOLEAN s_dropCopy(void* block, U32)
{
  H_MEMORY_vFree(block);
  return TRUE;
}
static BOOLEAN s_dropClient(const GMSG_ADDRESS*, const RADAR_SETTING_CHANGE*) { return TRUE; }

static void s_drain(MBOX m)
{
  while (RTXCMSG* mail = L_MBOX_Receive(m)) {
    if (m == M_RADAR_SERVER) T_RADAR_SERVER_vHandleMail(m, (GENERIC_MESSAGE*)mail);
    H_MEMORY_vDumpMail(mail);
  }
}

// A server with a radar view shown and one client registered.
static void s_setUp(void)
{
  static bool done = false;
  if (done) return;
  done = true;
  bench_setup::ServiceLayer();
  U_RADAR_SERVER_vSetSendForTest(s_dropCommand);
  T_RADAR_SERVER_vSetMulticastForTest(s_dropCopy);
  T_RADAR_SERVER_vSetClientSendForTest(s_dropClient);
  T_RADAR_SERVER_vStart();
  T_RADAR_SERVER_vRunAsMasterForTest(1 /* start-up: no radar timers */);
  H_DATABASE_bUpdateValueU32(FCC("CVEW"), RADAR_VIEW_PRIORITY, P_NORMAL);
  s_drain(M_RADAR_SERVER);
  static GMSG_HEADER header;
  GMSG_vMakeSocketAddress(&header.SrcAddress, 0x0500A8C0, 40000);
  radarRequestDataType q = {1, 0x1234};
  GMSG_INFO info = {};
  info.pMsgHeader = &header;
  info.pStructMsg = &q;
  T_RADAR_SERVER_bHandleNewRegisterRequest(M_RADAR_SERVER_TCP, &info, nullptr, nullptr);
}

static void BM_ImagePacket(benchmark::State& state)
{
  s_setUp();
  std::vector<U8> p(44 + 4 * 256);
  p[0] = '{';
  p[37] = 4;
  p[38] = 0x00, p[39] = 0x02;
  p[40] = 0x00, p[41] = 0x04;
  for (size_t i = 44; i < p.size(); ++i) p[i] = (U8)(i * 13);
  U32 sweep = 0;
  for (auto _ : state) {
    p[42] = (U8)sweep, p[43] = (U8)(sweep >> 8);
    sweep = (sweep + 4) % 1024;
    T_RADAR_SERVER_vHandleDatagram(p.data(), (U32)p.size(), 0);
    s_drain(M_RADAR_DATA);
  }
}
BENCHMARK(BM_ImagePacket)->Unit(benchmark::kMicrosecond);

static void BM_ClientSync(benchmark::State& state)
{
  s_setUp();
  GMSG_ADDRESS client;
  GMSG_vMakeSocketAddress(&client, 0x0600A8C0, 40000);
  for (auto _ : state) benchmark::DoNotOptimize(T_RADAR_SERVER_bSynchronizeNewClientControls(&client));
}
BENCHMARK(BM_ClientSync)->Unit(benchmark::kMicrosecond);

// ---- The radar data task: pictures, the copy-out, spoke mail ----
namespace {

// A store of both families with echoes everywhere (every sample drawn costs the same).
RADAR_RAW_DATA_STRUCT* s_filledStore(void)
{
  static RADAR_RAW_DATA_STRUCT* s = [] {
    RADAR_RAW_DATA_STRUCT* p = new RADAR_RAW_DATA_STRUCT();
    for (U32 i = 0; i < RADAR_PULSE_SWEEPS; ++i)
      for (U32 j = 0; j < RADAR_PULSE_SAMPLES; ++j) p->u8Data[i][j] = (U8)((i + j) & 15);
    for (U32 i = 0; i < RADAR_CHIRP_SPOKES; ++i)
      for (U32 j = 0; j < RADAR_CHIRP_SAMPLES; ++j) p->u8ChirpData[i][j] = (U8)(i * 3 + j);
    p->u32SpokesPerRev = 250, p->u32SamplesForRange = 128, p->s32BytesInLine = 256;  // 480 pixels of radius
    return p;
  }();
  return s;
}

RADAR_IMAGE_DATA_STRUCT* s_picture(void)
{
  static RADAR_IMAGE_DATA_STRUCT* p = new RADAR_IMAGE_DATA_STRUCT();
  return p;
}

void s_newData(FOURCHARID key, U32 v)
{
  MESSAGE_NEW_DATA d = {};
  d.Header.Cmd = CMD_ID_NEW_DATA;
  d.FourCharId = key;
  d.dbValue.u32Val = v;
  d.bValid = TRUE;
  T_RADAR_DATA_vHandleMail(&d.Header);
}

// The data task started in a radar view with the pulse radar connected.
void s_dataTaskUp(void)
{
  static bool done = false;
  if (done) return;
  done = true;
  s_setUp();
  T_RADAR_DATA_vStart();
  s_newData(FCC("CVEW"), RADAR_VIEW_PRIORITY);
  s_newData(FCC("SRMC"), 6);
}

}  // namespace

// 1024 sweeps of 512 samples into the 1024 x 1024 picture (goal: under 5 ms).
static void BM_PulsePicture(benchmark::State& state)
{
  for (auto _ : state) T_RADAR_DATA_vBuildPulsePicture(s_filledStore(), s_picture());
  benchmark::DoNotOptimize(s_picture()->Data.u8ImageLayout[511][600]);
}
BENCHMARK(BM_PulsePicture)->Unit(benchmark::kMillisecond);

// Two octants and the four axes of the 1280 x 1280 chirp picture at 480 pixels of radius
// (goal: under 8 ms).
static void BM_ChirpPicture(benchmark::State& state)
{
  for (auto _ : state) T_RADAR_DATA_vBuildChirpPicture(s_filledStore(), 0, 40, s_picture());
  benchmark::DoNotOptimize(s_picture()->Data.u8ChirpImageLayout[500][600]);
}
BENCHMARK(BM_ChirpPicture)->Unit(benchmark::kMillisecond);

// The radar view's copy of the whole picture under the mutex (goal: under 1 ms), and a plain
// memcpy of the same 1,638,404 bytes beside it.
static void BM_CopyOut(benchmark::State& state)
{
  s_dataTaskUp();
  std::unique_ptr<RADAR_IMAGE_DATA_STRUCT> to(new RADAR_IMAGE_DATA_STRUCT());
  for (auto _ : state) benchmark::DoNotOptimize(T_RADAR_DATA_bCopyRadarData(to.get()));
}
BENCHMARK(BM_CopyOut)->Unit(benchmark::kMicrosecond);

static void BM_CopyOutMemcpy(benchmark::State& state)
{
  std::unique_ptr<RADAR_IMAGE_DATA_STRUCT> to(new RADAR_IMAGE_DATA_STRUCT());
  for (auto _ : state) {
    memcpy(to.get(), s_picture(), sizeof *to);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyOutMemcpy)->Unit(benchmark::kMicrosecond);

// One pulse mail of 4 sweeps of 512 samples into the control buffer, with the unpacking of the
// buffer at every 256th (when it is full, as a picture cycle would), shared out over the mails
// (goal: under 20 us a mail).
static void BM_PulseSpokeMail(benchmark::State& state)
{
  s_dataTaskUp();
  static MSG_RADAR_DATA m;
  m.header.Cmd = CMD_ID_RADAR_DATA;
  m.u32Step = 4, m.u32DataLen = 44 + 4 * 256, m.u32SweepsPerRevolution = 1024, m.u32SweepsPerPacket = 4;
  for (U32 i = 0; i < m.u32DataLen; ++i) m.u32Data[i] = (U8)(i * 13);
  U32 n = 0;
  for (auto _ : state) {
    m.u32SweepPosition = (n * 4) % 1024;
    T_RADAR_DATA_vHandleMail(&m.header);
    if (++n % 256 == 0) T_RADAR_DATA_vGenerateRadarImageData();
  }
}
BENCHMARK(BM_PulseSpokeMail)->Unit(benchmark::kMicrosecond);

// One chirp spoke of 256 run-length coded samples into the store (goal: under 20 us).
static void BM_ChirpSpokeMail(benchmark::State& state)
{
  s_dataTaskUp();
  static MSG_RADAR_DATA_CHIRP m;
  m.header.Cmd = CMD_ID_RADAR_DATA_CHIRP;
  m.u32SweepsPerRevolution = 250, m.u32SweepsPerPacket = 1, m.u32SamplesPerSweep = 256;
  m.u8BitsPerSample = 8, m.u32SamplesForRange = 128, m.u8CompressionFormat = 1;
  U32 len = 0;
  for (U32 d = 0; d < 256; d += 4) {  // a run of two in every four samples
    m.u8Data[len++] = (U8)d, m.u8Data[len++] = (U8)(d + 1);
    m.u8Data[len++] = 0x5C, m.u8Data[len++] = 2, m.u8Data[len++] = (U8)(d + 2);
  }
  m.u32DataLen = len;
  U32 n = 0;
  for (auto _ : state) {
    m.u32SweepPosition = n++ % 250;
    T_RADAR_DATA_vHandleMail(&m.header);
  }
}
BENCHMARK(BM_ChirpSpokeMail)->Unit(benchmark::kMicrosecond);

// ---- The radar picture on screen ----
// The background copied into the 800 x 480 frame and the whole window's picture over it through
// the palette (goal: under 3 ms), for both families; pixman compositing the same indexed picture
// (its chirp layout, row by row) over the same background into r5g6b5 beside them.
static void s_radarFrame(benchmark::State& state, BOOLEAN bChirp)
{
  static std::vector<U32> frameWords(SCREEN_WIDTH * SCREEN_HEIGHT / 2), backWords(SCREEN_WIDTH * SCREEN_HEIGHT / 2);
  static BITMAP frameHeader, backHeader;
  BITMAP* frame = G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, &frameHeader, frameWords.data());
  BITMAP* back = G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, &backHeader, backWords.data());
  G_BMP_vSet(back, 0x0700);
  RADAR_IMAGE_DATA_STRUCT* picture = s_picture();
  for (size_t i = 0; i < sizeof picture->Data; ++i) ((U8*)&picture->Data)[i] = (U8)(i % 7 == 0 ? 0 : i % (bChirp ? 251 : 16));
  RADAR_PPI_PLACE place = {};
  place.s32Width = SCREEN_WIDTH, place.s32Height = SCREEN_HEIGHT;
  place.s32CentreX = SCREEN_WIDTH / 2, place.s32CentreY = SCREEN_HEIGHT / 2;
  for (auto _ : state) {
    T_RADAR_vCopyBackground(frame, back, 0, SCREEN_WIDTH - 1);
    T_RADAR_vDrawPicture(frame, &place, picture, bChirp, 1);
    benchmark::ClobberMemory();
  }
}
static void BM_RadarFramePulse(benchmark::State& state) { s_radarFrame(state, FALSE); }
BENCHMARK(BM_RadarFramePulse)->Unit(benchmark::kMicrosecond);
static void BM_RadarFrameChirp(benchmark::State& state) { s_radarFrame(state, TRUE); }
BENCHMARK(BM_RadarFrameChirp)->Unit(benchmark::kMicrosecond);

static void BM_RadarFramePixman(benchmark::State& state)
{
  static std::vector<U16> frame(SCREEN_WIDTH * SCREEN_HEIGHT), back(SCREEN_WIDTH * SCREEN_HEIGHT, 0x0700);
  RADAR_IMAGE_DATA_STRUCT* picture = s_picture();
  for (size_t i = 0; i < sizeof picture->Data; ++i) ((U8*)&picture->Data)[i] = (U8)(i % 7 == 0 ? 0 : i % 251);
  static pixman_indexed_t palette;
  palette.color = FALSE;
  const COLOR* row = T_RADAR_pChirpPalette(1);
  for (int s = 1; s < 256; ++s)  // index 0 transparent: no echo leaves the background
    palette.rgba[s] = 0xFF000000u | (U32)(row[s] >> 11) << 19 | (U32)(row[s] >> 5 & 63) << 10 | (U32)(row[s] & 31) << 3;
  U8* first = &picture->Data.u8ChirpImageLayout[639 - SCREEN_HEIGHT / 2][639 - SCREEN_WIDTH / 2];
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_c8, SCREEN_WIDTH, SCREEN_HEIGHT, (uint32_t*)first, RADAR_CHIRP_PICTURE);
  pixman_image_set_indexed(src, &palette);
  pixman_image_t* bg = pixman_image_create_bits(PIXMAN_r5g6b5, SCREEN_WIDTH, SCREEN_HEIGHT, (uint32_t*)back.data(), SCREEN_WIDTH * 2);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_r5g6b5, SCREEN_WIDTH, SCREEN_HEIGHT, (uint32_t*)frame.data(), SCREEN_WIDTH * 2);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, bg, nullptr, dst, 0, 0, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(bg);
  pixman_image_unref(dst);
}
BENCHMARK(BM_RadarFramePixman)->Unit(benchmark::kMicrosecond);
static BOOLEAN s_noAddress(void) { return FALSE; }
static const T_RADAR_CLIENT_NET s_noNetwork = {s_noAddress, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

static void BM_ClientDataDatagram(benchmark::State& state)
{
  s_setUp();
  H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
  T_RADAR_CLIENT_vSetNetForTest(&s_noNetwork);
  T_RADAR_CLIENT_vStart();
  GENERIC_MESSAGE run = {};
  run.Cmd = CMD_ID_RUN_SYSTEM;
  T_RADAR_CLIENT_vHandleMail(&run);  // normal run in the radar view, no network
  std::vector<U8> p(44 + 4 * 256);
  p[0] = '{';
  p[37] = 4;
  p[38] = 0x00, p[39] = 0x02;
  p[40] = 0x00, p[41] = 0x04;
  for (size_t i = 44; i < p.size(); ++i) p[i] = (U8)(i * 13);
  U32 sweep = 0, mailed = 0;
  for (auto _ : state) {
    p[42] = (U8)sweep, p[43] = (U8)(sweep >> 8);
    sweep = (sweep + 4) % 1024;
    MSG_SUDP_IN_RECEIVE* m = (MSG_SUDP_IN_RECEIVE*)H_MEMORY_pvMalloc(sizeof *m);
    memset(m, 0, sizeof *m);
    m->GenericMessage.Cmd = CMD_ID_SUDP_IN_RECEIVE;
    m->cpMessageBody = (U8*)H_MEMORY_pvMalloc(p.size());
    memcpy(m->cpMessageBody, p.data(), p.size());
    m->u32MessageLength = (U32)p.size();
    T_RADAR_CLIENT_vHandleMail(&m->GenericMessage);
    H_MEMORY_vDumpMail(&m->GenericMessage.msghdr);
    while (RTXCMSG* mail = L_MBOX_Receive(M_RADAR_DATA)) {
      ++mailed;
      H_MEMORY_vDumpMail(mail);
    }
  }
  state.counters["mailed"] = benchmark::Counter((double)mailed, benchmark::Counter::kAvgIterations);
  s_drain(M_RADAR_CLIENT);
}
BENCHMARK(BM_ClientDataDatagram)->Unit(benchmark::kMicrosecond);

// ---- The radar view ----
// A pulse radar at 3 nm with 6 rings and the bearing scale, transmitting, the full radar view.
static void s_viewSetUp(void)
{
  s_setUp();
  static bool done = false;
  if (done) return;
  done = true;
  H_DATABASE_bUpdateValueU32(FCC("SRMC"), 6, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("SRRI"), 7, P_NORMAL);
  H_DATABASE_bUpdateValueFloat(FCC("CRRG"), 3.0f, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("CVEW"), RADAR_VIEW_PRIORITY, P_NORMAL);
  T_RADAR_vSetDefaults(FALSE);
  RADAR_IMAGE_DATA_STRUCT* shown = T_RADAR_pShownPictureForTest();
  for (size_t i = 0; i < sizeof shown->Data; ++i) ((U8*)&shown->Data)[i] = (U8)(i % 7 == 0 ? 0 : i % 16);
}

// The full radar view's frame and window, the view set up as above.
static BITMAP* s_viewFrame(WINDOW_SPECIFICATION* w)
{
  s_viewSetUp();
  static std::vector<U32> words(SCREEN_WIDTH * SCREEN_HEIGHT / 2);
  static BITMAP header;
  *w = {};
  w->currentLayer = RADAR_VIEW_PRIORITY, w->drawWindowType = SPLIT_FULL_WINDOW, w->drawWindow = {0, 479, 799, 0};
  return G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, &header, words.data());
}

// The background rebuilt: rings, heading line and the bearing scale's picture (goal: under 5 ms).
static void BM_RadarBackground(benchmark::State& state)
{
  WINDOW_SPECIFICATION w;
  BITMAP* frame = s_viewFrame(&w);
  T_RADAR_vDrawView(frame, &w);  // the background's first frame makes it
  for (auto _ : state) {
    T_RADAR_vPreDrawView();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RadarBackground)->Unit(benchmark::kMicrosecond);

// A 90 degree sector being edited: its edges and its shaded 57,600-pixel disc quarter over the
// frame (goal: under 5 ms).
static void BM_RadarSectorShading(benchmark::State& state)
{
  WINDOW_SPECIFICATION w;
  BITMAP* frame = s_viewFrame(&w);
  T_RADAR_vDrawView(frame, &w);
  T_RADAR_vHandleSectorBlanking();
  MSG_KEY_CHANGE k = {};
  k.header.Cmd = CMD_ID_KEY_CHANGE, k.state = KEY_DOWN, k.key = 0x200, k.cursor = CURSOR_UP;
  T_RADAR_vHandleKey(&k);  // INFO: now the end
  k.key = 0x10, k.cursor = CURSOR_EAST, k.count = 256;
  T_RADAR_vHandleKey(&k);
  for (auto _ : state) {
    T_RADAR_vDrawRadarOverlayLayer(frame, &w);
    benchmark::ClobberMemory();
  }
  k.key = 0x8, k.count = 0;
  T_RADAR_vHandleKey(&k);  // EXIT
}
BENCHMARK(BM_RadarSectorShading)->Unit(benchmark::kMicrosecond);

// A model change of the pulse radar, 10 to 6 and back: every radar menu removed and registered
// again (the hot menus of both panes, the Radar sub-menu and its model's groups), the mail to the
// menu task taken out of its mailbox as the menu task would (goal: under 2 ms).
static void BM_RadarMenusModelChange(benchmark::State& state)
{
  s_viewSetUp();
  H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
  U32 model = 10;
  U32 mails = 0;
  for (auto _ : state) {
    MESSAGE_NEW_DATA d = {};
    d.Header.Cmd = CMD_ID_NEW_DATA, d.FourCharId = FCC("SRMC"), d.dbValue.u32Val = model, d.bValid = TRUE;
    T_RADAR_vHandleNewData(&d);
    while (RTXCMSG* mail = L_MBOX_Receive(M_MENU)) {
      H_MEMORY_vDumpMail(mail);
      ++mails;
    }
    model = model == 10 ? 6 : 10;
  }
  state.counters["mails"] = benchmark::Counter((double)mails, benchmark::Counter::kAvgIterations);
  H_DATABASE_bUpdateValueU32(FCC("SRMC"), 6, P_NORMAL);
}
BENCHMARK(BM_RadarMenusModelChange)->Unit(benchmark::kMicrosecond);
static void s_dropChirp(BOOLEAN, U32, U16, const U8*, U32) {}

static void s_drainChirp(void)
{
  while (RTXCMSG* mail = L_MBOX_Receive(M_CHIRP_RADAR_SERVER)) {
    T_RADAR_SERVER_CHIRP_vHandleMail(M_CHIRP_RADAR_SERVER, (GENERIC_MESSAGE*)mail);
    H_MEMORY_vDumpMail(mail);
  }
}

// A chirp server in normal running that has found its radar.
static void s_setUpChirp(void)
{
  static bool done = false;
  if (done) return;
  done = true;
  s_setUp();
  U_RADAR_SERVER_CHIRP_vSetSendForTest(s_dropChirp);
  T_RADAR_SERVER_CHIRP_vSetNoNetworkForTest(TRUE);
  T_RADAR_SERVER_CHIRP_vStart();
  T_RADAR_SERVER_CHIRP_vRunForTest(STATE_NORMAL_RUN);
  std::vector<U8> info(36, 0);
  info[8] = 0x2A;
  info[20] = 10, info[23] = 0xEF, info[24] = 0x72, info[25] = 0x17;
  info[28] = 10, info[31] = 0xC0, info[32] = 0x71, info[33] = 0x17;
  T_RADAR_SERVER_CHIRP_vHandleDatagram(M_CHIRP_RADAR_SERVER, info.data(), (U32)info.size());
  s_drainChirp();
}

static void BM_ChirpSpoke(benchmark::State& state)
{
  s_setUpChirp();
  std::vector<U8> p(20 + 256);
  const U8 head[20] = {0x03, 0x00, 0x28, 0x00, 0, 0, 0, 1, 0x00, 0x01, 250, 0, 8, 0, 200, 0, 0, 0, 0x00, 0x01};
  memcpy(p.data(), head, sizeof head);
  for (size_t i = 20; i < p.size(); ++i) p[i] = (U8)(i * 7);
  U32 bearing = 0;
  for (auto _ : state) {
    p[16] = (U8)bearing;
    bearing = (bearing + 1) % 250;
    T_RADAR_SERVER_CHIRP_vHandleDatagram(M_DATA_CHIRP_RADAR_SERVER, p.data(), (U32)p.size());
    s_drain(M_RADAR_DATA);
  }
}
BENCHMARK(BM_ChirpSpoke)->Unit(benchmark::kMicrosecond);

static void BM_ChirpStatus(benchmark::State& state)
{
  s_setUpChirp();
  std::vector<U8> p(224, 0);
  p[0] = 0x02, p[2] = 0x28;
  p[4] = 0, p[8] = 3, p[9] = 30;
  p[20] = 8, p[21] = 1;
  const U8 preset[8] = {0, 40, 1, 0, 0, 11, 1, 5};
  memcpy(p.data() + 22 + 8, preset, sizeof preset);
  U8 gain = 40;
  for (auto _ : state) {
    p[22 + 8 + 1] = gain;
    gain = gain == 40 ? 41 : 40;  // a change each time: the items are written and notified
    T_RADAR_SERVER_CHIRP_vHandleDatagram(M_CHIRP_RADAR_SERVER, p.data(), (U32)p.size());
    s_drainChirp();
    while (RTXCMSG* mail = L_MBOX_Receive(M_RADAR_SERVER)) H_MEMORY_vDumpMail(mail);  // the pulse server's copies
  }
}
BENCHMARK(BM_ChirpStatus)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
