// The chirp radar: its message senders byte by byte, the membership report frame, and the
// chirp-radar server task in its own table task: finding the radar, its status turned into the
// radar items, the user's changes into control messages, the loss of the radar on a clock of the
// test's, the spokes to the radar data task and the playback of a recording. The messages are
// caught instead of sent; each case runs in a process of its own (the server's state is the task's).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "child_exec.h"
#include "empty_database.h"
#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "lsvc_fixture.h"
#include "net_bridge.h"
#include "net_namespace.h"
#include "radar_capture.h"
#include "radar_recording.h"
#include "t_radar_server_chirp.h"
#include "t_startup.h"
#include "temp_dir.h"
#include "test_wait.h"
#include "u_radar_server_chirp.h"

// Named, not anonymous: the radar tests are compiled as one unit.
namespace chirp_test {


using Sent = std::vector<std::string>;

std::vector<std::string> g_chirpSent;
void CatchChirp(BOOLEAN bWiredAdaptor, U32, U16, const U8* p, U32 n)
{
  g_chirpSent.push_back((bWiredAdaptor ? "WA " : "") + radar_test::Hex(p, n));
}
Sent TakeSent()
{
  Sent out;
  out.swap(g_chirpSent);
  return out;
}

void PutLe(std::vector<U8>& b, size_t at, U32 v, int bytes)
{
  if (b.size() < at + bytes) b.resize(at + bytes);
  for (int i = 0; i < bytes; ++i) b[at + i] = (U8)(v >> (8 * i));
}

const U32 kControl = 0xC0A8010A;  // 192.168.1.10
const U32 kGroup = 0xEF00000A;    // 239.0.0.10

std::vector<U8> ServiceInfo(U32 service, U32 dataGroup, U16 dataPort, U32 control, U16 controlPort)
{
  std::vector<U8> b(36, 0);
  PutLe(b, 8, service, 4);
  PutLe(b, 18, 16, 2);
  PutLe(b, 20, dataGroup, 4);
  PutLe(b, 24, dataPort, 2);
  PutLe(b, 28, control, 4);
  PutLe(b, 32, controlPort, 2);
  return b;
}

void Endpoints()
{
  U_RADAR_SERVER_CHIRP_vUpdateQarvelControlInfo(kControl, 6000);
  U_RADAR_SERVER_CHIRP_vUpdateQarvelWiredAdaptorInfo(0xC0A81F02, 6100);
}

struct SenderCase {
  const char* name;
  std::function<void()> send;
  Sent bytes;
};


TEST(ChirpProtocol, SendersBuildTheRadarsBytes)
{
  U_RADAR_SERVER_CHIRP_vResetForTest();
  U_RADAR_SERVER_CHIRP_vSetSendForTest(CatchChirp);
  // Before any endpoint is known nothing leaves.
  U_RADAR_SERVER_CHIRP_vSendQarvelHeartBeat();
  U_RADAR_SERVER_CHIRP_vSendTelnetToWA(TRUE);
  EXPECT_EQ(TakeSent(), Sent{});
  Endpoints();
  const SenderCase cases[] = {
      {"heartbeat", [] { U_RADAR_SERVER_CHIRP_vSendQarvelHeartBeat(); }, {"00 00 28 00 52 61 64 61 72 00 00 00"}},
      {"transmit", [] { U_RADAR_SERVER_CHIRP_vSendQarvelMode(QARVEL_MODE_TRANSMITTING); }, {"10 00 28 00 01"}},
      {"timed", [] { U_RADAR_SERVER_CHIRP_vSendQarvelMode(QARVEL_MODE_TIMED_TX); }, {"10 00 28 00 04"}},
      {"range", [] { U_RADAR_SERVER_CHIRP_vSendQarvelRadarRange(0, 5); }, {"01 01 28 00 00 05"}},
      {"bearing", [] { U_RADAR_SERVER_CHIRP_vSendQarvelBearingAlignment(-15); }, {"01 04 28 00 F1 FF"}},
      {"timed parameters", [] { U_RADAR_SERVER_CHIRP_vSendQarvelTimedTransmitParameters(3, 30); },
       {"11 00 28 00 03 1E"}},
      {"interference", [] { U_RADAR_SERVER_CHIRP_vSendQarvelInterferenceRejection(2); }, {"11 03 28 00 02"}},
      {"gain mode", [] { U_RADAR_SERVER_CHIRP_vSendQarvelGainMode(0, 1); }, {"01 03 28 00 00 01"}},
      {"gain value", [] { U_RADAR_SERVER_CHIRP_vSendQarvelGainValue(0, 40); }, {"02 03 28 00 00 28"}},
      {"colour gain", [] { U_RADAR_SERVER_CHIRP_vSendQarvelColorGainValue(0, 7); }, {"04 03 28 00 00 07"}},
      {"sea", [] { U_RADAR_SERVER_CHIRP_vSendQarvelSeaValue(0, 9); }, {"06 03 28 00 00 09"}},
      {"rain", [] { U_RADAR_SERVER_CHIRP_vSendQarvelRainMode(0, 1); }, {"0B 03 28 00 00 01"}},
      {"preset", [] { U_RADAR_SERVER_CHIRP_vSendQarvelPresetMode(0, 2); }, {"14 03 28 00 00 02"}},
      {"scanner", [] { U_RADAR_SERVER_CHIRP_vSendQarvelScannerCommand(3); }, {"04 04 28 00 03"}},
      {"telnet on", [] { U_RADAR_SERVER_CHIRP_vSendTelnetToWA(TRUE); }, {"WA 0A 10 29 00"}},
      {"telnet off", [] { U_RADAR_SERVER_CHIRP_vSendTelnetToWA(FALSE); }, {"WA 0B 10 29 00"}},
      {"static ip", [] { U_RADAR_SERVER_CHIRP_vSendSetIP(FALSE); },
       {"WA 09 10 29 00 11 00 00 28 00 00 00 00 08 00 00 00 C0 A8 1F 01 FF FF FF 00"}},
      {"dhcp", [] { U_RADAR_SERVER_CHIRP_vSendSetIP(TRUE); },
       {"WA 09 10 29 00 11 00 00 28 00 00 00 00 08 00 00 00 FF FF FF FF FF FF FF FF"}},
      {"nvm write", [] { U_RADAR_SERVER_CHIRP_vSendWriteToWA_NVM(FALSE); },
       {"05 07 28 00 00 00 00 00 10 00 00 88 00 08 45 37 30 32 31 30 20 00",
        "05 07 28 00 01 00 00 00 0E 00 00 48 00 08 45 37 30 32 31 30 20 00"}},
      {"nvm read", [] { U_RADAR_SERVER_CHIRP_vSendReadToWA_NVM(); },
       {"06 07 28 00 00 00 00 00 10 00 00 88 00", "06 07 28 00 01 00 00 00 0E 00 00 48 00"}},
  };
  for (const SenderCase& c : cases) {
    c.send();
    EXPECT_EQ(TakeSent(), c.bytes) << c.name;
  }
  // In simulation nothing leaves.
  U_RADAR_SERVER_CHIRP_vUpdateSimulationMode(TRUE);
  U_RADAR_SERVER_CHIRP_vSendQarvelHeartBeat();
  U_RADAR_SERVER_CHIRP_vSendSetIP(TRUE);
  EXPECT_EQ(TakeSent(), Sent{});
  U_RADAR_SERVER_CHIRP_vSetSendForTest(nullptr);
}

TEST(ChirpProtocol, AddressBookAndRanges)
{
  U_RADAR_SERVER_CHIRP_vResetForTest();
  U_RADAR_SERVER_CHIRP_vUpdateQarvelControlInfo(kControl, 6000);
  const U8 mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
  U_RADAR_SERVER_CHIRP_vUpdateMacAddress(mac);
  char ip[16], text[18];
  U_RADAR_SERVER_CHIRP_vRadarIpAndMac(ip, text);
  EXPECT_STREQ(ip, "192.168.1.10");
  EXPECT_STREQ(text, "00:1a:2b:3c:4d:5e");
  EXPECT_TRUE(U_RADAR_bRadarIpAndMacAddress(RADAR_MODEL_CHIRP, ip, text));
  EXPECT_STREQ(ip, "192.168.1.10");

  U8 serial[16];
  memset(serial, 0xAA, sizeof serial);
  EXPECT_FALSE(U_RADAR_SERVER_CHIRP_bGetRadarInfo(serial));
  EXPECT_EQ(std::vector<U8>(serial, serial + 16), std::vector<U8>(16, 0));
  const U8 sn[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  U_RADAR_SERVER_CHIRP_vUpdateSerialNumber(sn);
  U_RADAR_SERVER_CHIRP_vUpdateModelCode(RADAR_MODEL_CHIRP);
  EXPECT_TRUE(U_RADAR_SERVER_CHIRP_bGetRadarInfo(serial));
  EXPECT_EQ(memcmp(serial, sn, 16), 0);

  EXPECT_EQ(U_RADAR_SERVER_CHIRP_u8ConvertRangeToIdx(0.0625f), 0);
  EXPECT_EQ(U_RADAR_SERVER_CHIRP_u8ConvertRangeToIdx(1.5f), 7);
  EXPECT_EQ(U_RADAR_SERVER_CHIRP_u8ConvertRangeToIdx(24.0f), 15);
  EXPECT_EQ(U_RADAR_SERVER_CHIRP_u8ConvertRangeToIdx(13.0f), 17);
  EXPECT_EQ(U_RADAR_SERVER_CHIRP_u8ConvertRangeToIdx(48.0f), 17);
}

TEST(ChirpProtocol, MembershipReportFrame)
{
  const U8 mac[6] = {0x02, 0x00, 0x00, 0x00, 0x00, 0x07};
  U8 f[128];
  ASSERT_EQ(U_RADAR_SERVER_CHIRP_u32BuildJoinFrame(mac, 0x0100A8C0 /* 192.168.0.1 */, f), 60u);
  EXPECT_EQ(radar_test::Hex(f, 60),
            "01 00 5E 00 00 01 02 00 00 00 00 07 08 00 46 C0 00 28 00 00 40 00 01 02 " +
                radar_test::Hex(f + 24, 2) +
                " C0 A8 00 01 E0 00 00 16 94 04 00 00 22 00 F9 FC 00 00 00 01 04 00 00 00 E0 00 00 01 00 00 00 00 00 00");
  // Both checksums sum to all ones over their parts (RFC 791, RFC 3376).
  auto sum = [](const U8* p, int n) {
    U32 s = 0;
    for (int i = 0; i < n; i += 2) s += (U32)p[i] << 8 | p[i + 1];
    while (s >> 16) s = (s & 0xFFFF) + (s >> 16);
    return s;
  };
  EXPECT_EQ(sum(f + 14, 24), 0xFFFFu);
  EXPECT_EQ(sum(f + 38, 16), 0xFFFFu);
}


U32 g_nowMs = 1000000;
U32 Now() { return g_nowMs; }

U32 FetchU32(FOURCHARID k)
{
  U32 v = 0xDEAD;
  H_DATABASE_bFetchU32(k, &v, nullptr, nullptr);
  return v;
}
F32 FetchFloat(FOURCHARID k)
{
  F32 v = -1;
  H_DATABASE_bFetchFloat(k, &v, nullptr, nullptr);
  return v;
}
BOOLEAN FetchBool(FOURCHARID k)
{
  BOOLEAN v = 2;
  H_DATABASE_bFetchBoolean(k, &v, nullptr, nullptr);
  return v;
}

void Pump()
{
  while (RTXCMSG* m = L_MBOX_Receive(M_CHIRP_RADAR_SERVER)) {
    T_RADAR_SERVER_CHIRP_vHandleMail(M_CHIRP_RADAR_SERVER, (GENERIC_MESSAGE*)m);
    H_MEMORY_vDumpMail(m);
  }
}

void Mail(CMD_ID cmd)
{
  GENERIC_MESSAGE g = {};
  g.Cmd = cmd;
  T_RADAR_SERVER_CHIRP_vHandleMail(M_CHIRP_RADAR_SERVER, &g);
}

void Datagram(std::vector<U8> bytes, MBOX box = M_CHIRP_RADAR_SERVER)
{
  // A buffer of exactly the datagram's length, so that a read past it is seen.
  U8* copy = new U8[bytes.size() ? bytes.size() : 1];
  memcpy(copy, bytes.data(), bytes.size());
  T_RADAR_SERVER_CHIRP_vHandleDatagram(box, copy, (U32)bytes.size());
  delete[] copy;
}

std::vector<MSG_RADAR_DATA_CHIRP> TakeSpokes()
{
  std::vector<MSG_RADAR_DATA_CHIRP> out;
  while (RTXCMSG* m = L_MBOX_Receive(M_RADAR_DATA)) {
    if (((const GENERIC_MESSAGE*)m)->Cmd == CMD_ID_RADAR_DATA_CHIRP) out.push_back(*(const MSG_RADAR_DATA_CHIRP*)m);
    H_MEMORY_vDumpMail(m);
  }
  return out;
}

// The values each write of the key gave, while watched.
struct Watch {
  explicit Watch(FOURCHARID k) : key(k) { H_DATABASE_bRegisterForDataWithConditions(k, M_RADAR, TRUE, FALSE, TRUE); }
  ~Watch() { H_DATABASE_vUnregisterMailbox(key, M_RADAR); }
  std::vector<U32> Take()
  {
    std::vector<U32> out;
    while (RTXCMSG* m = L_MBOX_Receive(M_RADAR)) {
      const MESSAGE_NEW_DATA* d = (const MESSAGE_NEW_DATA*)m;
      if (d->FourCharId == key) out.push_back(d->dbValue.u32Val & (key == FCC("CRXM") ? 0xFFu : 0xFFFFFFFFu));
      H_MEMORY_vDumpMail(m);
    }
    return out;
  }
  FOURCHARID key;
};

void InChirpTask(U32 u32State, std::function<void()> body)
{
  lsvc_test::InitServiceLayer();
  db_test::EmptyDatabase();
  U_RADAR_SERVER_CHIRP_vResetForTest();
  U_RADAR_SERVER_CHIRP_vSetSendForTest(CatchChirp);
  T_RADAR_SERVER_CHIRP_vSetClockForTest(Now);
  T_RADAR_SERVER_CHIRP_vSetNoNetworkForTest(TRUE);
  ASSERT_EQ(lsvc_test::StartTask(CHIRPRADARSERVERTASK, [&] {
              T_RADAR_SERVER_CHIRP_vStart();
              H_DATABASE_bUpdateValueU32(FCC("CCST"), u32State, P_NORMAL);
              Mail(CMD_ID_RUN_SYSTEM);
              Pump();
              body();
            }),
            0);
  ASSERT_TRUE(lsvc_test::WaitFinished(CHIRPRADARSERVERTASK));
}

// A radar found from its service info, standing by.
void FoundRadar()
{
  Datagram(ServiceInfo(QARVEL_SERVICE_RADAR, kGroup, 6002, kControl, 6001));
  Pump();
  TakeSent();
}

// A status message: mode, range index, preset mode, that preset's eight bytes.
std::vector<U8> Status(U8 mode, U8 rangeIdx, U8 preset, std::vector<U8> presetData, U8 leftMins = 0, U8 leftSecs = 0)
{
  std::vector<U8> b(224, 0);
  PutLe(b, 0, QARVEL_MSG_STATUS, 4);
  U8* s = b.data() + 4;
  s[0] = mode;
  s[2] = leftMins;
  s[3] = leftSecs;
  s[4] = 3;
  s[5] = 30;
  s[16] = rangeIdx;
  s[17] = preset;
  if (preset < 4) memcpy(s + 18 + 8 * preset, presetData.data(), 8);
  return b;
}

std::vector<U8> Spoke(U16 bearing, U8 compression, std::vector<U8> data, U16 statedLength)
{
  std::vector<U8> b(20, 0);
  PutLe(b, 0, QARVEL_MSG_SPOKE, 4);
  b[6] = compression;
  b[7] = 1;
  PutLe(b, 8, 256, 2);
  PutLe(b, 10, 250, 2);
  b[12] = 8;
  PutLe(b, 14, 200, 2);
  PutLe(b, 16, bearing, 2);
  PutLe(b, 18, statedLength, 2);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}


TEST(ChirpServerTask, ServiceInfoFindsTheRadar)
{
  InChirpTask(STATE_NORMAL_RUN, [] {
    // Before any service info the radar hears nothing.
    T_RADAR_SERVER_CHIRP_vOnTimer(SEMA_TIMER_RADAR_CHIRP_HRTBEAT);
    EXPECT_EQ(TakeSent(), Sent{});
    // Other services, other unit types and short messages are ignored.
    Datagram(ServiceInfo(0x30, kGroup, 6002, kControl, 6001));
    std::vector<U8> unit(56, 0);
    PutLe(unit, 0, QARVEL_MSG_UNIT_INFO, 4);
    PutLe(unit, 4, 6, 4);
    Datagram(unit);
    std::vector<U8> cut = ServiceInfo(QARVEL_SERVICE_RADAR, kGroup, 6002, kControl, 6001);
    cut.resize(35);
    Datagram(cut);
    Datagram({0x77, 0x77, 0x28, 0x00, 1, 2, 3});
    EXPECT_EQ(T_RADAR_SERVER_CHIRP_eRadarMode(), QARVEL_MODE_POWER_DOWN);

    Watch crse(FCC("CRSE"));
    Datagram(ServiceInfo(QARVEL_SERVICE_RADAR, kGroup, 6002, kControl, 6001));
    EXPECT_EQ(crse.Take(), std::vector<U32>{QARVEL_MODE_STANDBY});
    EXPECT_EQ(FetchU32(FCC("SRMC")), 83u);
    EXPECT_EQ(FetchBool(FCC("IRDR")), TRUE);
    EXPECT_EQ(FetchBool(FCC("CRXM")), FALSE);
    U32 group = 0;
    U16 port = 0;
    BOOLEAN reg = FALSE;
    T_RADAR_SERVER_CHIRP_vDataGroup(&group, &port, &reg);
    EXPECT_EQ(group, kGroup);
    EXPECT_EQ(port, 6002);
    EXPECT_TRUE(reg);
    // The same again changes nothing.
    Datagram(ServiceInfo(QARVEL_SERVICE_RADAR, kGroup, 6002, kControl, 6001));
    EXPECT_EQ(crse.Take(), std::vector<U32>{});
    // A new data group is taken.
    Datagram(ServiceInfo(QARVEL_SERVICE_RADAR, kGroup + 1, 6003, kControl, 6001));
    T_RADAR_SERVER_CHIRP_vDataGroup(&group, &port, &reg);
    EXPECT_EQ(group, kGroup + 1);
    EXPECT_EQ(port, 6003);
    Pump();
    TakeSent();
    // Every heartbeat tick sends the heartbeat.
    for (int i = 0; i < 3; ++i) {
      g_nowMs += 1000;
      T_RADAR_SERVER_CHIRP_vOnTimer(SEMA_TIMER_RADAR_CHIRP_HRTBEAT);
      Datagram({0x00, 0x00, 0x28, 0x00});
    }
    EXPECT_EQ(TakeSent(), Sent(3, "00 00 28 00 52 61 64 61 72 00 00 00"));
    // The wired adaptor's endpoint from its own service info.
    Datagram(ServiceInfo(QARVEL_SERVICE_WIRED_ADAPTOR, 0, 0, 0xC0A81F02, 6100));
    U_RADAR_SERVER_CHIRP_vSendTelnetToWA(TRUE);
    EXPECT_EQ(TakeSent(), Sent{"WA 0A 10 29 00"});
  });
}

TEST(ChirpServerTask, SettingsBecomeControlMessages)
{
  InChirpTask(STATE_NORMAL_RUN, [] {
    FoundRadar();
    H_DATABASE_bUpdateValueBoolean(FCC("CRXM"), TRUE, P_NORMAL);
    Pump();
    EXPECT_EQ(TakeSent(), Sent{"10 00 28 00 01"});
    Datagram({0x05, 0x00, 0x28, 0x00, QARVEL_MODE_TRANSMITTING});
    Pump();
    EXPECT_EQ(TakeSent(), Sent{});  // the radar's echo of 'CRXM' sends nothing

    H_DATABASE_bUpdateValueFloat(FCC("CRRG"), 1.5f, P_NORMAL);
    Pump();
    EXPECT_EQ(TakeSent(), Sent{"01 01 28 00 00 08"});
    EXPECT_EQ(FetchU32(FCC("SRRI")), 7u);
    // None of the chirp ranges: nothing sent, the range in use stays.
    H_DATABASE_bUpdateValueFloat(FCC("CRRG"), 48.0f, P_NORMAL);
    Pump();
    EXPECT_EQ(TakeSent(), Sent{});
    EXPECT_EQ(FetchU32(FCC("SRRI")), 7u);
    EXPECT_EQ(FetchFloat(FCC("CRRG")), 1.5f);

    H_DATABASE_bUpdateValueU32(FCC("CRGN"), 40, P_NORMAL);
    Pump();
    EXPECT_EQ(TakeSent(), (Sent{"01 03 28 00 00 00", "02 03 28 00 00 28"}));
    H_DATABASE_bUpdateValueU32(FCC("CRSC"), 12, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SRFC"), 5, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SRIR"), 2, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SRMO"), 1, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("CRHA"), -15, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SRTP"), 5, P_NORMAL);
    Pump();
    EXPECT_EQ(TakeSent(), (Sent{"05 03 28 00 00 00", "06 03 28 00 00 0C", "0B 03 28 00 00 01", "0C 03 28 00 00 05",
                                "11 03 28 00 02", "14 03 28 00 00 01", "01 04 28 00 F1 FF", "11 00 28 00 05 1E"}));

    H_DATABASE_bUpdateValueU32(FCC("SRXT"), 1, P_NORMAL);
    Pump();
    EXPECT_EQ(TakeSent(), (Sent{"10 00 28 00 00", "10 00 28 00 04"}));
    // 'CRXM' on while already transmitting: nothing.
    H_DATABASE_bUpdateValueBoolean(FCC("CRXM"), FALSE, P_NORMAL);
    Pump();
    TakeSent();
    Datagram({0x05, 0x00, 0x28, 0x00, QARVEL_MODE_TRANSMITTING});
    Pump();
    H_DATABASE_bUpdateValueBoolean(FCC("CRXM"), TRUE, P_NORMAL);
    Pump();
    EXPECT_EQ(TakeSent(), Sent{});
  });
}

TEST(ChirpServerTask, CrxmFromStandbyAndAutomaticGain)
{
  InChirpTask(STATE_NORMAL_RUN, [] {
    FoundRadar();
    // The radar's status reports a manual gain first, so that 0 is a change.
    Datagram(Status(QARVEL_MODE_STANDBY, 8, 0, {0, 30, 0, 0, 0, 0, 0, 0}));
    Pump();
    TakeSent();
    H_DATABASE_bUpdateValueU32(FCC("CRGN"), 0, P_NORMAL);
    Pump();
    EXPECT_EQ(TakeSent(), Sent{"01 03 28 00 00 01"});
  });
}

TEST(ChirpServerTask, StatusBecomesTheRadarItems)
{
  InChirpTask(STATE_NORMAL_RUN, [] {
    FoundRadar();
    // Preset 2 with automatic gain, sea 11 manual, rain off.
    Datagram(Status(QARVEL_MODE_STANDBY, 8, 2, {1, 99, 0, 6, 0, 11, 0, 44}));
    EXPECT_EQ(FetchU32(FCC("CRGN")), 0u);
    EXPECT_EQ(FetchU32(FCC("CRSC")), 11u);
    EXPECT_EQ(FetchU32(FCC("CRCO")), 6u);
    EXPECT_EQ(FetchU32(FCC("SRFC")), 0u);
    EXPECT_EQ(FetchU32(FCC("SRMO")), 2u);
    EXPECT_EQ(FetchFloat(FCC("CRRG")), 1.5f);
    EXPECT_EQ(FetchU32(FCC("SRTP")), 3u);
    EXPECT_EQ(FetchU32(FCC("SRTR")), 30u);
    // The echo of the status sends nothing again.
    Pump();
    EXPECT_EQ(TakeSent(), Sent{});
    // Rain on with a value; a preset mode past the table and a short status read nothing.
    Datagram(Status(QARVEL_MODE_STANDBY, 8, 2, {0, 50, 0, 6, 0, 11, 1, 44}));
    EXPECT_EQ(FetchU32(FCC("SRFC")), 44u);
    EXPECT_EQ(FetchU32(FCC("CRGN")), 50u);
    Datagram(Status(QARVEL_MODE_STANDBY, 8, 200, {}));
    EXPECT_EQ(FetchU32(FCC("CRGN")), 50u);
    std::vector<U8> cut = Status(QARVEL_MODE_STANDBY, 3, 0, {0, 1, 0, 0, 0, 0, 0, 0});
    cut.resize(223);
    Datagram(cut);
    EXPECT_EQ(FetchFloat(FCC("CRRG")), 1.5f);
    // Timed transmission running: the standby time left.
    Datagram({0x05, 0x00, 0x28, 0x00, QARVEL_MODE_TIMED_TX});
    EXPECT_EQ(FetchBool(FCC("SRXT")), TRUE);
    Datagram(Status(QARVEL_MODE_TIMED_TX, 8, 2, {0, 50, 0, 6, 0, 11, 1, 44}, 2, 15));
    EXPECT_EQ(FetchU32(FCC("CRTP")), 135u);
    Pump();
    TakeSent();
  });
}

TEST(ChirpServerTask, SilenceDeclaresTheRadarGoneOnce)
{
  InChirpTask(STATE_NORMAL_RUN, [] {
    FoundRadar();
    H_DATABASE_bUpdateValueBoolean(FCC("CRXM"), TRUE, P_NORMAL);
    Pump();
    Datagram({0x05, 0x00, 0x28, 0x00, QARVEL_MODE_TRANSMITTING});
    Pump();
    TakeSent();
    Watch crse(FCC("CRSE"));
    const U32 heard = g_nowMs;
    for (U32 t = 1000; t <= 5000; t += 1000) {
      g_nowMs = heard + t;
      T_RADAR_SERVER_CHIRP_vOnTimer(SEMA_TIMER_RADAR_CHIRP_HRTBEAT);
    }
    EXPECT_EQ(crse.Take(), std::vector<U32>{});
    EXPECT_EQ(T_RADAR_SERVER_CHIRP_eRadarMode(), QARVEL_MODE_TRANSMITTING);
    TakeSent();
    g_nowMs = heard + 6000;
    T_RADAR_SERVER_CHIRP_vOnTimer(SEMA_TIMER_RADAR_CHIRP_HRTBEAT);
    EXPECT_EQ(crse.Take(), std::vector<U32>{QARVEL_MODE_POWER_DOWN});
    EXPECT_EQ(FetchBool(FCC("CRXM")), FALSE);
    EXPECT_EQ(FetchBool(FCC("IRDR")), FALSE);
    EXPECT_EQ(TakeSent(), (Sent{"00 00 28 00 52 61 64 61 72 00 00 00", "10 00 28 00 00"}));
    Pump();
    g_nowMs += 1000;
    T_RADAR_SERVER_CHIRP_vOnTimer(SEMA_TIMER_RADAR_CHIRP_HRTBEAT);
    EXPECT_EQ(crse.Take(), std::vector<U32>{});
    // It speaks again: found again.
    Datagram(ServiceInfo(QARVEL_SERVICE_RADAR, kGroup, 6002, kControl, 6001));
    EXPECT_EQ(crse.Take(), std::vector<U32>{QARVEL_MODE_STANDBY});
    Pump();
  });
}

TEST(ChirpServerTask, SpokesGoToTheRadarDataTask)
{
  InChirpTask(STATE_NORMAL_RUN, [] {
    FoundRadar();
    std::vector<U8> samples(256);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = (U8)i;
    Datagram(Spoke(17, 0, samples, 256), M_DATA_CHIRP_RADAR_SERVER);
    Datagram(Spoke(18, 1, {0x5C, 10, 200, 7}, 4), M_DATA_CHIRP_RADAR_SERVER);
    // Stated longer than the datagram, or than the mail: cut to what is there.
    Datagram(Spoke(19, 0, samples, 2000), M_DATA_CHIRP_RADAR_SERVER);
    std::vector<U8> big(1600, 9);
    Datagram(Spoke(20, 0, big, 1600), M_DATA_CHIRP_RADAR_SERVER);
    const std::vector<MSG_RADAR_DATA_CHIRP> s = TakeSpokes();
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].u32SweepPosition, 17u);
    EXPECT_EQ(s[0].u32DataLen, 256u);
    EXPECT_EQ(s[0].u32SweepsPerRevolution, 250u);
    EXPECT_EQ(s[0].u32SamplesPerSweep, 256u);
    EXPECT_EQ(s[0].u32SamplesForRange, 200u);
    EXPECT_EQ(s[0].u8BitsPerSample, 8);
    EXPECT_EQ(s[0].u32RangeIdx, 1u);
    EXPECT_EQ(memcmp(s[0].u8Data, samples.data(), 256), 0);
    EXPECT_EQ(s[1].u8CompressionFormat, 1);
    EXPECT_EQ(s[1].u32DataLen, 4u);
    EXPECT_EQ(s[1].u8Data[0], 0x5C);
    EXPECT_EQ(s[2].u32DataLen, 256u);
    EXPECT_EQ(s[3].u32DataLen, 1500u);
  });
}

// A recording of two records ("CRDR", length, the mail's 32-bit layout) with junk between them,
// as "ChirpRadarRecording" of `dir`.
void WriteTwoRecords(const std::string& dir)
{
  // Two records ("CRDR", length, the mail's 32-bit layout) and junk between them.
  std::vector<U8> file;
  for (U32 bearing : {5u, 6u}) {
    std::vector<U8> r(RADAR_CHIRP_HEAD_BYTES + 8, 0);
    PutLe(r, 16, CMD_ID_RADAR_DATA_CHIRP, 4);
    PutLe(r, 20, bearing, 4);
    PutLe(r, 24, 8, 4);
    PutLe(r, 28, 250, 4);
    PutLe(r, 32, 1, 4);
    PutLe(r, 36, 7, 4);   // range index 7: 1.5 nm
    PutLe(r, 40, 33, 4);  // gain
    for (int i = 0; i < 8; ++i) r[57 + i] = (U8)(bearing * 10 + i);
    const U8 head[8] = {'C', 'R', 'D', 'R', (U8)r.size(), 0, 0, 0};
    file.insert(file.end(), head, head + 8);
    file.insert(file.end(), r.begin(), r.end());
    if (bearing == 5) file.insert(file.end(), {'J', 'U', 'N', 'K', 0, 0, 0, 0});
  }
  FILE* f = fopen((dir + "/ChirpRadarRecording").c_str(), "wb");
  ASSERT_TRUE(f);
  fwrite(file.data(), 1, file.size(), f);
  fclose(f);
}

TEST(ChirpServerTask, SimulationPlaysTheRecordingAndIgnoresTheRadar)
{
  test_support::TempDir dir("chirp");
  WriteTwoRecords(dir.path());
  T_RADAR_SERVER_CHIRP_vSetRecordingDirectory(dir.path().c_str());
  InChirpTask(STATE_SIMULATION, [] {
    Pump();
    EXPECT_EQ(FetchU32(FCC("SRMC")), 83u);
    // The played radar starts transmitting at once ('CRXM' written by the radar view task's call).
    EXPECT_TRUE(FetchU32(FCC("CRXM")) & 1);
    EXPECT_EQ(T_RADAR_SERVER_CHIRP_eRadarMode(), QARVEL_MODE_TRANSMITTING);
    EXPECT_TRUE(T_RADAR_SERVER_CHIRP_bPlaybackTimerForTest());
    std::vector<U32> bearings;
    for (int i = 0; i < 6; ++i) {
      T_RADAR_SERVER_CHIRP_vOnTimer(SEMA_TIMER_RADAR_CHIRP_PLAYBK);
      for (const MSG_RADAR_DATA_CHIRP& m : TakeSpokes()) bearings.push_back(m.u32SweepPosition);
    }
    // Record, junk, record, the end (rewinds), record, junk.
    EXPECT_EQ(bearings, (std::vector<U32>{5, 6, 5}));
    EXPECT_EQ(FetchFloat(FCC("CRRG")), 1.5f);
    EXPECT_EQ(FetchU32(FCC("CRGN")), 33u);
    // Radar datagrams are ignored and nothing leaves.
    Datagram(ServiceInfo(QARVEL_SERVICE_RADAR, kGroup, 6002, kControl, 6001));
    Datagram(Spoke(17, 0, {1, 2, 3}, 3), M_DATA_CHIRP_RADAR_SERVER);
    EXPECT_EQ(TakeSpokes().size(), 0u);
    H_DATABASE_bUpdateValueU32(FCC("CRGN"), 40, P_NORMAL);
    Pump();
    EXPECT_EQ(TakeSent(), Sent{});
  });
}

// The simulation's recording as ornax-gen-sonarsim writes it, in the data directory (no directory
// set: wherever the unit runs): it plays as 'SRMC' 83 at 1.5 nm, its first scan spoke by spoke the
// scene's, from astern clockwise; after the last record it starts again.
TEST(ChirpServerTask, TheGeneratedRecordingPlaysFromTheDataDirectoryAndLoops)
{
  test_support::TempDir root("chirp-root");
  const std::string before = HP_Root();
  HP_SetRoot(root.path().c_str());
  const std::string bytes = radar_recording::Chirp();
  FILE* f = fopen((std::string(HP_DataDir()) + "/ChirpRadarRecording").c_str(), "wb");
  ASSERT_TRUE(f);
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
  T_RADAR_SERVER_CHIRP_vSetRecordingDirectory(nullptr);
  InChirpTask(STATE_SIMULATION, [] {
    Pump();
    EXPECT_EQ(FetchU32(FCC("SRMC")), 83u);
    EXPECT_TRUE(T_RADAR_SERVER_CHIRP_bPlaybackTimerForTest());
    namespace rec = radar_recording;
    const unsigned kSpokes = rec::kSpokes, kScans = rec::kScans, kSamples = rec::kSamples;
    std::vector<U8> want(kSamples);
    size_t echoes = 0;
    const auto play = [] {
      T_RADAR_SERVER_CHIRP_vOnTimer(SEMA_TIMER_RADAR_CHIRP_PLAYBK);
      Pump();
      return TakeSpokes();
    };
    for (unsigned i = 0; i < kSpokes * kScans + 1; ++i) {
      // the tick at the end rewinds
      if (i == kSpokes * kScans) {
        ASSERT_EQ(play().size(), 0u) << "the end";
      }
      const std::vector<MSG_RADAR_DATA_CHIRP> spokes = play();
      ASSERT_EQ(spokes.size(), 1u) << "record " << i;
      const MSG_RADAR_DATA_CHIRP& m = spokes[0];
      const unsigned spoke = i % kSpokes, scan = (i / kSpokes) % kScans;
      ASSERT_EQ(m.u32SweepPosition, spoke) << "record " << i;
      if (i >= kSpokes && i < kSpokes * kScans) continue;  // the first scan and the first record again
      EXPECT_EQ(m.u32SweepsPerRevolution, kSpokes);
      EXPECT_EQ(m.u32DataLen, kSamples);
      EXPECT_EQ(m.u32SamplesPerSweep, kSamples);
      EXPECT_EQ(m.u32SamplesForRange, rec::kSamplesForRange);
      EXPECT_EQ(m.u8BitsPerSample, 8);
      EXPECT_EQ(m.u8CompressionFormat, 0);
      radar_scene::ChirpSpoke(spoke, kSpokes, kSamples, rec::kSamplesForRange, rec::kRangeMetres, rec::Time(scan, spoke),
                              want.data());
      ASSERT_EQ(std::vector<U8>(m.u8Data, m.u8Data + kSamples), want) << "record " << i;
      echoes += (size_t)std::count_if(want.begin(), want.end(), [](U8 v) { return v != 0; });
    }
    EXPECT_EQ(FetchFloat(FCC("CRRG")), 1.5f);
    EXPECT_EQ(FetchU32(FCC("SRRI")), rec::kRangeIndex);
    EXPECT_GT(echoes, 1000u) << "the scene's coast, rain and targets";
  });
  T_RADAR_SERVER_CHIRP_vSetRecordingDirectory(nullptr);
  HP_SetRoot(before.c_str());
}

TEST(ChirpServerTask, SimulationWithoutARecordingTransmitsWithNoPlaybackTimer)
{
  test_support::TempDir dir("chirp");
  T_RADAR_SERVER_CHIRP_vSetRecordingDirectory(dir.path().c_str());
  InChirpTask(STATE_SIMULATION, [] {
    Pump();
    EXPECT_TRUE(FetchU32(FCC("CRXM")) & 1);
    EXPECT_EQ(T_RADAR_SERVER_CHIRP_eRadarMode(), QARVEL_MODE_TRANSMITTING);
    EXPECT_FALSE(T_RADAR_SERVER_CHIRP_bPlaybackTimerForTest());
    T_RADAR_SERVER_CHIRP_vOnTimer(SEMA_TIMER_RADAR_CHIRP_PLAYBK);
    EXPECT_EQ(TakeSpokes().size(), 0u);
  });
}

}  // namespace chirp_test

namespace chirp_test {

// tshark on the unit's bridge port v0 (the whole frame, before the bridge could trim it). A
// probe frame of the unit's namespace, sent until tshark has it, shows that it records; one more
// after the unit's frames shows that they are in the file.
class PortCapture {
 public:
  PortCapture(const net_bridge::Bridge& b, const std::string& dir) : bridge_(b), file_(dir + "/v0.pcap")
  {
    const std::string log = dir + "/tshark.log", hub = "/proc/" + std::to_string(b.Hub()) + "/ns/net";
    const ChildExec exec({"nsenter", "--net=" + hub, "tshark", "-n", "-i", "v0", "-f",
                          "ether dst 01:00:5e:00:00:01 or ether proto 0x88b5", "-w", file_, "-q"});
    pid_ = fork();
    if (pid_ == 0) {
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 1);
      dup2(fd, 2);
      exec.Exec();
    }
  }
  ~PortCapture() { Stop(); }
  PortCapture(const PortCapture&) = delete;
  PortCapture& operator=(const PortCapture&) = delete;
  // A probe sent until the file holds one more than before.
  bool Probe()
  {
    const size_t before = Count("eth.type == 0x88b5");
    const std::string probe =
        "nsenter --net=" + bridge_.NetPath(0) +
        " /usr/bin/python3 -c \"import socket; s = socket.socket(socket.AF_PACKET, socket.SOCK_RAW); "
        "s.bind(('eth0', 0)); s.send(bytes([255] * 6 + [2, 0, 0, 0, 0, 1, 0x88, 0xb5]) + bytes(46))\" 2>&1";
    return test_support::Eventually(
        [&] {
          net_bridge::Run(probe);
          return Count("eth.type == 0x88b5") > before;
        },
        60000);
  }
  void Stop()
  {
    if (pid_ <= 0) return;
    kill(pid_, SIGINT);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  std::string Fields(const std::string& filter, std::initializer_list<const char*> fields) const
  {
    std::string cmd = "tshark -n -o ip.check_checksum:TRUE -r '" + file_ + "' -Y '" + filter +
                      "' -T fields -E separator='|' -E occurrence=a";
    for (const char* f : fields) cmd += std::string(" -e ") + f;
    return net_bridge::Run(cmd + " 2>/dev/null");
  }
  size_t Count(const std::string& filter) const
  {
    const std::string out = Fields(filter, {"frame.number"});
    return (size_t)std::count(out.begin(), out.end(), '\n');
  }

 private:
  const net_bridge::Bridge& bridge_;
  std::string file_;
  pid_t pid_ = -1;
};

// The membership report as it leaves the unit for the bridge, read by tshark: at run-system and
// at the join tick.
TEST(ChirpServerNetwork, MembershipReportOnTheBridge)
{
  if (!net_bridge::Available()) GTEST_SKIP() << "no network namespaces or tshark here";
  net_bridge::Bridge bridge(1);
  ASSERT_TRUE(bridge.Up());
  test_support::TempDir dir("chirp-join");
  PortCapture capture(bridge, dir.path());
  ASSERT_TRUE(capture.Probe());
  ASSERT_TRUE(bridge.Enter(0));
  lsvc_test::InitServiceLayer();
  db_test::EmptyDatabase();
  U_RADAR_SERVER_CHIRP_vSetSendForTest(CatchChirp);
  T_RADAR_SERVER_CHIRP_vSetJoinOnlyForTest(TRUE);
  ASSERT_EQ(lsvc_test::StartTask(CHIRPRADARSERVERTASK, [&] {
              T_RADAR_SERVER_CHIRP_vStart();
              H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
              Mail(CMD_ID_RUN_SYSTEM);
              Pump();
              T_RADAR_SERVER_CHIRP_vOnTimer(SEMA_TIMER_RADAR_CHIRP_JOIN);
              Mail(CMD_ID_SHUTDOWN);
            }),
            0);
  ASSERT_TRUE(lsvc_test::WaitFinished(CHIRPRADARSERVERTASK));
  ASSERT_TRUE(capture.Probe());
  capture.Stop();
  // Checksum status 1: good.
  const std::string one = "60|01:00:5e:00:00:01|127.82.0.1|224.0.0.22|1|2|148|1|3|0x22|0xf9fc|1|1|4|224.0.0.1\n";
  EXPECT_EQ(capture.Fields("igmp", {"frame.len", "eth.dst", "ip.src", "ip.dst", "ip.ttl", "ip.proto", "ip.opt.type",
                                    "ip.checksum.status", "igmp.version", "igmp.type", "igmp.checksum",
                                    "igmp.checksum.status", "igmp.num_grp_recs", "igmp.record_type", "igmp.maddr"}),
            one + one);
}

// The raw packet sockets this program has opened (counted by the socket() below).
std::atomic<int> g_packetSockets{0};

// What the program writes on its standard output and error while it is held, in a file.
class HeldOutput {
 public:
  explicit HeldOutput(const std::string& path) : path_(path)
  {
    fflush(stdout), fflush(stderr);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    out_ = dup(1), err_ = dup(2);
    dup2(fd, 1), dup2(fd, 2);
    close(fd);
  }
  ~HeldOutput() { Release(); }
  // The lines written, given back to the program's own outputs.
  std::vector<std::string> Release()
  {
    if (out_ >= 0) {
      fflush(stdout), fflush(stderr);
      dup2(out_, 1), dup2(err_, 2);
      close(out_), close(err_);
      out_ = err_ = -1;
    }
    std::vector<std::string> lines;
    if (FILE* f = fopen(path_.c_str(), "r")) {
      char line[1024];
      while (fgets(line, sizeof line, f)) lines.push_back(line);
      fclose(f);
    }
    return lines;
  }

 private:
  std::string path_;
  int out_ = -1, err_ = -1;
};

size_t LinesWith(const std::vector<std::string>& lines, const char* text)
{
  return (size_t)std::count_if(lines.begin(), lines.end(),
                               [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// Without its interface the membership report waits for it, asking on the platform's query
// socket: no raw socket a try, and the failure logged once however long it lasts. Once eth0
// has come, one socket, its end logged once, and nothing at the ticks after the report.
TEST(ChirpServerNetwork, TheReportWaitsForItsInterfaceWithoutASocketOrALineATry)
{
  if (!net_test::LeavePcsNamespace()) GTEST_SKIP() << "no network namespace here";
  lsvc_test::InitServiceLayer();
  db_test::EmptyDatabase();
  U_RADAR_SERVER_CHIRP_vSetSendForTest(CatchChirp);
  T_RADAR_SERVER_CHIRP_vSetJoinOnlyForTest(TRUE);
  test_support::TempDir dir("chirp-join-log");
  enum { TICKS = 60 };
  int without = -1, with = -1;
  U32 failures = 0, failuresAfter = 99;
  bool made = false;
  std::vector<std::string> waiting, joined;
  ASSERT_EQ(lsvc_test::StartTask(CHIRPRADARSERVERTASK, [&] {
              T_RADAR_SERVER_CHIRP_vStart();
              H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
              HeldOutput held(dir.path() + "/waiting.log");
              Mail(CMD_ID_RUN_SYSTEM);
              Pump();
              for (int i = 0; i < TICKS; ++i) T_RADAR_SERVER_CHIRP_vOnTimer(SEMA_TIMER_RADAR_CHIRP_HRTBEAT);
              failures = T_RADAR_SERVER_CHIRP_u32JoinFailuresForTest();
              waiting = held.Release();
              without = g_packetSockets.load();
              made = system("ip link add eth0 type veth peer name eth0p && ip addr add 127.77.0.1/24 dev eth0 && "
                            "ip link set eth0 up && ip link set eth0p up") == 0;
              HeldOutput after(dir.path() + "/joined.log");
              for (int i = 0; i < 5; ++i) T_RADAR_SERVER_CHIRP_vOnTimer(SEMA_TIMER_RADAR_CHIRP_HRTBEAT);
              failuresAfter = T_RADAR_SERVER_CHIRP_u32JoinFailuresForTest();
              joined = after.Release();
              with = g_packetSockets.load();
              Mail(CMD_ID_SHUTDOWN);
            }),
            0);
  ASSERT_TRUE(lsvc_test::WaitFinished(CHIRPRADARSERVERTASK));
  EXPECT_EQ(failures, (U32)TICKS + 1) << "the run-system set-up and every tick's tried again";
  EXPECT_EQ(LinesWith(waiting, "SIOCGIF"), 1u);
  EXPECT_EQ(LinesWith(waiting, "Packet creation failed"), 1u);
  EXPECT_EQ(without, 0) << "raw sockets in the set-ups without the interface";
  ASSERT_TRUE(made);
  EXPECT_EQ(with, 1);
  EXPECT_EQ(failuresAfter, 0u);
  EXPECT_EQ(LinesWith(joined, "eth0 ready after 61 failed set-ups"), 1u);
  EXPECT_EQ(LinesWith(joined, "SIOCGIF") + LinesWith(joined, "Packet creation failed"), 0u);
}

}  // namespace chirp_test

// Every socket() of the program's own code passes here on its way to the kernel, so that a case
// can count the raw packet sockets.
extern "C" int socket(int domain, int type, int protocol)
{
  if (domain == AF_PACKET) ++chirp_test::g_packetSockets;
  return (int)syscall(SYS_socket, domain, type, protocol);
}
