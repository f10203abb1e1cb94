// The water temperature task: the thermistor table, publishing with its range and time-out,
// the set-point alarm with its window, re-arming, start delay and "Off", calibration across a
// units change, simulation, and the network side (requests served, readings taken by channel,
// bad user data, re-registration, lost peers and source choice by MAC address).
#include <gtest/gtest.h>

#include <math.h>

#include <vector>

#include "lsvc_fixture.h"
#include "h_database.h"
#include "h_memory.h"
#include "t_startup.h"
#include "t_temp.h"
#include "t_temp_gmsg.h"
#include "u_alarm.h"
#include "u_convert.h"
#include "u_server_monitor.h"

namespace {

U64 g_tempNowMs = 0;
U64 TempNow() { return g_tempNowMs; }

// One message the task sent: destination, message id and the two fields after the version word.
struct TempSent {
  U32 ip;
  U32 id;
  U32 word1, word2;
};
std::vector<TempSent> g_tempSent;
// What the sink returns to the sender. A failed send is still recorded, so tests can count
// attempts.
bool g_sendOk = true;

// The payload as the serializer puts it on the wire: the version word 1 and the two fields.
BOOLEAN TempSink(MBOX from, const GMSG_ADDRESS* pDest, GMSG_ID_TYPE id, const U8* p, U32 n)
{
  // Puts four bytes together, least significant first, whatever the byte order of the machine.
  auto w = [&](int i) { return (U32)p[i] | (U32)p[i + 1] << 8 | (U32)p[i + 2] << 16 | (U32)p[i + 3] << 24; };
  EXPECT_EQ(from, (MBOX)M_WTEMP);
  EXPECT_EQ(n, 12u);
  // The length is tested before the version, so a short message is not read past its end. A
  // malformed one is not recorded and so also upsets the counts in the tests.
  if (n == 12 && w(0) == 1) g_tempSent.push_back({pDest->uAddr.Socket.u32Address, id, w(4), w(8)});
  return g_sendOk;
}

// The server monitor has a clock of its own, apart from the task's, so silence can be simulated
// without moving the alarm delay.
U32 g_monitorNowMs = 0;
U32 MonitorNow() { return g_monitorNowMs; }

// Raw counts whose table entry is the given index.
U32 Counts(U32 index) { return index * 64; }

// Calls the water temperature task's handler directly on the test's thread, with readings and
// settings wrapped as the messages it expects. Results are read back from the database, from the
// alarm and service client mailboxes, and from the sink that stands in for the network. SetUp does
// not start the task: tests call Start after storing what the task should find at set-up.
class Temp : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { lsvc_test::InitServiceLayer(); }
  void SetUp() override
  {
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    // The mailboxes outlive a test, and mail left in them would be counted by the next one.
    for (MBOX m : {M_ALARM, M_SLPCLIENT}) Drain(m);
    g_tempSent.clear();
    g_sendOk = true;
    T_INFO_GMSG_vSetSinkForTest(TempSink);
    // Index 65520 / 64 = 1023, the last table entry. The time-out of 4 is the one whose double the
    // publishing test expects.
    H_DATABASE_bUpdateEverythingU32(FCC("AD02"), 65520, P_NORMAL, D_UNKNOWN, nullptr, 4);
    // The task looks up here where alarm messages go; the tests then read them from that mailbox.
    H_DATABASE_bUpdateEverythingU32(FCC("TALR"), M_ALARM, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingU32(FCC("SUTE"), U_CELSIUS, P_NVR, D_UNITS, nullptr, DB_NEVER_STALE);
    g_tempNowMs = 1000;
    T_TEMP_vSetClockForTest(TempNow);
  }
  void TearDown() override
  {
    T_TEMP_vSetClockForTest(nullptr);
    T_INFO_GMSG_vSetSinkForTest(nullptr);
  }
  // The network items are stored before the set-up, so that it finds them. The low 24 bits of the
  // address stored here are what the sensor choice test later uses to name this unit.
  void Start(bool network = false)
  {
    if (network) {
      H_DATABASE_bUpdateEverythingBoolean(FCC("SFEF"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
      H_DATABASE_bUpdateEverythingU32(FCC("SMAC"), 0x11ABCDEF, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    }
    T_TEMP_vSetup();
    // Tests that look at the delay itself call the set-up directly and do not use this helper.
    g_tempNowMs += 6000;  // past the alarm start delay
  }
  // Empties a mailbox and returns the commands with one detail: an alarm's priority or the reason
  // for a lost connection, and -1 for other commands. The detail is copied out first, because the
  // message is released straight afterwards.
  static std::vector<std::pair<CMD_ID, S32>> Drain(MBOX mbox)
  {
    std::vector<std::pair<CMD_ID, S32>> out;
    for (RTXCMSG* m = L_MBOX_Receive(mbox); m; m = L_MBOX_Receive(mbox)) {
      auto* g = (GENERIC_MESSAGE*)m;
      S32 x = -1;
      if (g->Cmd == CMD_ID_SET_ALARM) x = ((ALARM_SET_MESSAGE*)g)->Priority;
      if (g->Cmd == CMD_ID_CLEAR_ALARM) x = ((ALARM_CLEAR_MESSAGE*)g)->Priority;
      if (g->Cmd == CMD_ID_NETWORK_SERVER_CONNECTION_LOST_MESSAGE)
        x = (S32)((NETWORK_SERVER_CONNECTION_LOST_MESSAGE*)g)->eConnectionLostReason;
      out.push_back({g->Cmd, x});
      H_MEMORY_vDumpMail(m);
    }
    return out;
  }
  static void NewData(FOURCHARID key, DB_DATA_TYPE v, BOOLEAN valid = TRUE)
  {
    MESSAGE_NEW_DATA m = {};
    m.Header.Cmd = CMD_ID_NEW_DATA;
    m.FourCharId = key;
    m.dbValue = v;
    m.bValid = valid;
    T_TEMP_vHandleMail(&m.Header);
  }
  // Hands over a raw reading by message without touching the stored AD02 item, whose time-out
  // therefore stays at 4.
  static void Raw(U32 counts)
  {
    DB_DATA_TYPE v = {};
    v.u32Val = counts;
    NewData(FCC("AD02"), v);
  }
  // Stores the value before announcing it, so the task sees the same setting whether it uses the
  // message or reads the database.
  static void SetFloat(FOURCHARID key, F32 f)
  {
    H_DATABASE_bUpdateEverythingFloat(key, f, P_NORMAL, D_TEMPERATURE, nullptr, DB_NEVER_STALE);
    DB_DATA_TYPE v = {};
    v.fVal = f;
    NewData(key, v);
  }
  static void SetU32(FOURCHARID key, U32 u)
  {
    H_DATABASE_bUpdateEverythingU32(key, u, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    DB_DATA_TYPE v = {};
    v.u32Val = u;
    NewData(key, v);
  }
  // The index whose table entry is closest to the temperature wanted.
  static U32 IndexFor(F32 celsius)
  {
    // Tries all 1024 entries, since the table is flat at its hot end and rises again at the last
    // entry, which rules out a simple halving search. On a tie the lower index is kept.
    U32 best = 0;
    for (U32 i = 0; i < 1024; ++i)
      if (fabsf(T_TEMP_fTemperatureOfCounts(Counts(i)) - celsius) <
          fabsf(T_TEMP_fTemperatureOfCounts(Counts(best)) - celsius))
        best = i;
    return best;
  }
  static F32 Float(FOURCHARID key)
  {
    F32 f = NAN;
    H_DATABASE_bFetchFloat(key, &f, nullptr, nullptr);
    return f;
  }
  // A message from the unit at ip as it comes off the wire: the header image, then the
  // version word 1 and the two fields (length bytes of them).
  static void Receive(U32 ip, U32 id, U32 a, U32 b, U32 length = 12)
  {
    GMSG_HEADER h = {};
    h.u32MsgSignature = GMSG_SIGNATURE;
    h.u32MsgId = id;
    h.u32MsgSize = length;
    h.__u64ReplyToken = GMSG_TOKEN_NONE;
    GMSG_vMakeSocketAddress(&h.SrcAddress, ip, TEMP_SERVICE_PORT);
    // Room for the full payload even when a shorter length is announced, so the loop below can
    // write its 12 bytes.
    U8* wire = (U8*)H_MEMORY_pvCalloc(1, GMSG_HEADER_BYTES + 12);
    GMSG_vEncodeHeader(&h, wire);
    const U32 w[3] = {1, a, b};
    // Least significant byte first: byte 5 is the second byte of the first field, w[1] shifted
    // right by 8.
    for (int i = 0; i < 12; ++i) wire[GMSG_HEADER_BYTES + i] = (U8)(w[i / 4] >> (8 * (i % 4)));
    MSG_GMSG_RECEIVE m = {};
    m.GenericMessage.Cmd = CMD_ID_GMSG_RECEIVE;
    m.Mailbox = M_WTEMP;
    // The adapter turns the wire image into the message the task receives, so the header must be
    // accepted before the handler is called.
    ASSERT_TRUE(GMSG_bReceiveSocketAdapter(wire, GMSG_HEADER_BYTES + length, &m.MsgInfo));
    T_TEMP_vHandleMail(&m.GenericMessage);
  }
};

// The bit pattern of a float, which is how temperatures travel in a 32-bit field; a cast would
// convert the value instead.
U32 Bits(F32 f)
{
  U32 u;
  memcpy(&u, &f, 4);
  return u;
}

TEST_F(Temp, ThermistorTableThroughItsPoints)
{
  struct Case {
    U32 index;
    F32 celsius;
  } cases[] = {{0, 99.9f}, {67, 99.9f}, {116, 80.12f}, {272, 50.12f}, {511, 25.04f},
               {567, 20.06f}, {679, 10.05f}, {781, 0.03f}, {925, -19.83f}, {1022, -83.96f}, {1023, -65.0f}};
  for (const Case& c : cases) EXPECT_NEAR(T_TEMP_fTemperatureOfCounts(Counts(c.index)), c.celsius, 1e-4) << c.index;
  // Checks that the table falls strictly from index 68 to 1022. The ends are left out: 0 and 67
  // hold the same 99.9, and 1023 jumps back up to -65.
  for (U32 i = 68; i < 1022; ++i)
    ASSERT_LT(T_TEMP_fTemperatureOfCounts(Counts(i + 1)), T_TEMP_fTemperatureOfCounts(Counts(i))) << i;
  EXPECT_NEAR(T_TEMP_fTemperatureOfCounts(35200), 21.6f, 0.1f);  // the simulation's range
  EXPECT_NEAR(T_TEMP_fTemperatureOfCounts(41600), 12.7f, 0.1f);
}

TEST_F(Temp, ReadingsInsideTheOpenRangeArePublishedWithTwiceTheRawTimeOut)
{
  Start();
  EXPECT_FALSE(T_TEMP_bIsSensorPresent(SENSOR_TRANSDUCER));  // 65520: no thermistor, -65 degrees
  EXPECT_FALSE(H_DATABASE_bFetch(FCC("ITMT"), nullptr, nullptr, nullptr));
  Raw(Counts(511));
  EXPECT_NEAR(Float(FCC("ITMT")), 25.04f, 1e-4);
  EXPECT_NEAR(Float(FCC("ITMP")), 25.04f, 1e-4);
  DB_ATTRIBUTES a = {};
  H_DATABASE_bFetch(FCC("ITMT"), nullptr, nullptr, &a);
  EXPECT_EQ(a.u32TimeOut, 8u);
  EXPECT_TRUE(T_TEMP_bIsSensorPresent(SENSOR_TRANSDUCER));
  BOOLEAN found = FALSE;
  H_DATABASE_bFetchBoolean(FCC("IFTS"), &found, nullptr, nullptr);
  EXPECT_TRUE(found);
  U32 src = 0;
  H_DATABASE_bFetchU32(FCC("BTMP"), &src, nullptr, nullptr);
  EXPECT_EQ(src, (U32)FCC("ITMP"));
  // open range -20..80: 80.12 (index 116) and -20.49 (index 926) are dropped
  struct Step {
    U32 index;
    F32 shown;
  } steps[] = {{117, T_TEMP_fTemperatureOfCounts(Counts(117))}, {116, T_TEMP_fTemperatureOfCounts(Counts(117))},
               {925, -19.83f}, {926, -19.83f}};
  for (const Step& st : steps) {
    Raw(Counts(st.index));
    EXPECT_NEAR(Float(FCC("ITMT")), st.shown, 1e-3) << st.index;
  }
  // Shows that the upper limit really lies between 117 and 116; otherwise the steps above would
  // prove nothing about it.
  EXPECT_LT(T_TEMP_fTemperatureOfCounts(Counts(117)), 80.0f);
}

TEST_F(Temp, AlarmSoundsOncePerCrossingAndRearmsPastWindowPlusHysteresis)
{
  SetFloat(FCC("SATM"), 20.0f);
  Start();
  Drain(M_ALARM);
  // Returns the number of alarm messages caused by this reading alone, as the mailbox is emptied
  // each time.
  auto feed = [&](F32 c) {
    Raw(Counts(IndexFor(c)));
    return Drain(M_ALARM).size();
  };
  EXPECT_EQ(feed(15.0f), 0u);  // initial: waiting to exceed
  EXPECT_EQ(feed(19.0f), 0u);
  // Rising, the alarm sounds from 20 - 0.5 = 19.5, so 19.0 was silent and 19.6 is not.
  EXPECT_EQ(feed(19.6f), 1u);  // within the 0.5 window
  EXPECT_EQ(feed(20.4f), 0u);
  // The readings stayed between 19.0 and 21.0, so neither direction has been armed again.
  EXPECT_EQ(feed(19.6f), 0u);
  EXPECT_EQ(feed(21.2f), 0u);  // above 21.0: now waiting to drop below
  EXPECT_EQ(feed(20.4f), 1u);  // below 20.5
  EXPECT_EQ(feed(18.8f), 0u);  // below 19.0: re-armed for rising
  EXPECT_EQ(feed(19.6f), 1u);
  SetFloat(FCC("SATM"), 0.0f);  // "Off" withdraws it
  auto mail = Drain(M_ALARM);
  ASSERT_EQ(mail.size(), 1u);
  EXPECT_EQ(mail[0].first, CMD_ID_CLEAR_ALARM);
  EXPECT_EQ(mail[0].second, WATER_TEMPERATURE_ALARM);
}

TEST_F(Temp, NoAlarmInTheFirstFiveSeconds)
{
  SetFloat(FCC("SATM"), 20.0f);
  T_TEMP_vSetup();
  Raw(Counts(IndexFor(15.0f)));
  g_tempNowMs += 4000;
  // 19.8 after 15 would sound the alarm later on; at 4 seconds it must not.
  Raw(Counts(IndexFor(19.8f)));
  EXPECT_TRUE(Drain(M_ALARM).empty());
}

TEST_F(Temp, CalibrationFollowsTheUnitsAndIsLimited)
{
  Start();
  // An offset is a difference, so it converts by 9/5 without the 32: 2 becomes 3.6. 8 would become
  // 14.4 but is limited to 10, and going back gives 10 x 5/9 = 5.56, not 8.
  struct Case {
    F32 celsiusOffset, fahrenheitOffset, back;
  } cases[] = {{2.0f, 3.6f, 2.0f}, {8.0f, 10.0f, 5.555556f}};
  for (const Case& c : cases) {
    SetFloat(FCC("SCAT"), c.celsiusOffset);
    Raw(Counts(567));
    EXPECT_NEAR(Float(FCC("ITMT")), 20.06f + c.celsiusOffset, 1e-3);
    // The units change makes the task rewrite the stored offset, which the next check reads.
    SetU32(FCC("SUTE"), U_FAHRENHEIT);
    EXPECT_NEAR(Float(FCC("SCAT")), c.fahrenheitOffset, 1e-4);
    Raw(Counts(567));  // the offset in Fahrenheit counts 5/9 of a degree Celsius
    EXPECT_NEAR(Float(FCC("ITMT")), 20.06f + c.fahrenheitOffset * 0.5555556f, 1e-3);
    SetU32(FCC("SUTE"), U_CELSIUS);
    EXPECT_NEAR(Float(FCC("SCAT")), c.back, 1e-4);
  }
}

TEST_F(Temp, SimulationWalksTheTableBetweenItsEnds)
{
  Start();
  SetU32(FCC("CCST"), STATE_SIMULATION);
  F32 lo = 100, hi = -100;
  for (int i = 0; i < 480; ++i) {
    // The raw value would mean no thermistor; in simulation it merely drives one step of the walk.
    Raw(65520);
    lo = fminf(lo, Float(FCC("ITMT")));
    hi = fmaxf(hi, Float(FCC("ITMT")));
  }
  // The higher count is the colder end: 41600 is index 650 and 35200 is index 550.
  EXPECT_NEAR(lo, T_TEMP_fTemperatureOfCounts(41600), 0.05f);
  EXPECT_NEAR(hi, T_TEMP_fTemperatureOfCounts(35200), 0.05f);
}

TEST_F(Temp, ServesLocalReadingsToTheUnitsThatAsked)
{
  Start(true);
  Receive(0x0A000002, GMSG_ID_TEMP_REQUEST_DATA, 1, 64);  // channel 1 of that unit, transducer
  // User data is the channel times 64 plus the sensor: 64 is channel 1 with sensor 0, 65 the same
  // channel with sensor 1.
  Receive(0x0A000003, GMSG_ID_TEMP_REQUEST_DATA, 1, 65);  // auxiliary: not sent for the transducer
  Raw(Counts(511));
  ASSERT_EQ(g_tempSent.size(), 1u);
  EXPECT_EQ(g_tempSent[0].ip, 0x0A000002u);
  EXPECT_EQ(g_tempSent[0].id, (U32)GMSG_ID_TEMP_RECEIVE_DATA);
  // The user data goes back as it was received, so the asking unit can tell which of its channels
  // the reading is for.
  EXPECT_EQ(g_tempSent[0].word1, 64u);
  EXPECT_EQ(g_tempSent[0].word2, Bits(T_TEMP_fTemperatureOfCounts(Counts(511))));
  // The first field selects the action: 1 registers the client and 0 takes it off the list.
  Receive(0x0A000002, GMSG_ID_TEMP_REQUEST_DATA, 0, 64);  // unregistered
  g_tempSent.clear();
  Raw(Counts(511));
  EXPECT_TRUE(g_tempSent.empty());
}

TEST_F(Temp, FailedSendsDropTheClientOnlyAfterElevenInARow)
{
  Start(true);
  Receive(0x0A000002, GMSG_ID_TEMP_REQUEST_DATA, 1, 0);
  g_sendOk = false;
  for (int i = 0; i < 12; ++i) Raw(Counts(511));
  EXPECT_EQ(g_tempSent.size(), 12u);  // the twelfth failure drops it
  Raw(Counts(511));
  // The sink records failed attempts too, so an unchanged count shows that no further send was
  // tried.
  EXPECT_EQ(g_tempSent.size(), 12u);
}

TEST_F(Temp, ReadingsFromServersLandInTheirChannelAndBadUserDataIsDropped)
{
  Start(true);
  SetU32(FCC("ITMC"), 4);
  Receive(0x0A000009, GMSG_ID_TEMP_RECEIVE_DATA, 65, Bits(14.5f));
  EXPECT_TRUE(T_TEMP_bIsSensorPresent(SENSOR_TEMP2));
  EXPECT_FLOAT_EQ(Float(FCC("ITMS")), 14.5f);
  DB_ATTRIBUTES a = {};
  H_DATABASE_bFetch(FCC("ITMS"), nullptr, nullptr, &a);
  EXPECT_GE(a.u32TimeOut, 15u);
  Receive(0x0A000009, GMSG_ID_TEMP_RECEIVE_DATA, 0, Bits(11.0f));
  EXPECT_FLOAT_EQ(Float(FCC("ITMT")), 11.0f);
  EXPECT_FLOAT_EQ(Float(FCC("ITMP")), 11.0f);  // channel 2 is the unit's temperature on a network
  // 256 is 4 x 64, one past the last of four channels numbered from 0.
  Receive(0x0A000009, GMSG_ID_TEMP_RECEIVE_DATA, 256, Bits(30.0f));  // rejected, no channel touched
  Receive(0x0A000009, GMSG_ID_TEMP_RECEIVE_DATA, 0, Bits(30.0f), 7);  // short payload dropped
  // Both rejected messages carried 30 degrees, so the old values in the two channels show that
  // neither got through.
  EXPECT_FLOAT_EQ(Float(FCC("ITMT")), 11.0f);
  EXPECT_FLOAT_EQ(Float(FCC("ITMS")), 14.5f);
  U32 src = 0;
  H_DATABASE_bFetchU32(FCC("BRTX"), &src, nullptr, nullptr);
  EXPECT_EQ(src, (U32)FCC("IRTS"));
}

TEST_F(Temp, ReRegisteringFirstUnregistersAndLostServersAreReported)
{
  Start(true);
  auto reg = [](U32 ip, U32 userData) {
    NETWORK_REGISTER_4DATA_MESSAGE m = {};
    m.header.Cmd = CMD_ID_NETWORK_REGISTER_4DATA;
    m.bRegister = TRUE;
    m.ip = ip;
    m.port = TEMP_SERVICE_PORT;
    m.userData = userData;
    T_TEMP_vHandleMail(&m.header);
  };
  reg(0x0A000005, 128);
  reg(0x0A000006, 128);
  // Register with the first server, unregister from it, register with the second. Without the
  // middle message the old server would go on sending to this channel.
  ASSERT_EQ(g_tempSent.size(), 3u);
  EXPECT_EQ(g_tempSent[0].ip, 0x0A000005u);
  EXPECT_EQ(g_tempSent[0].word1, 1u);
  EXPECT_EQ(g_tempSent[1].ip, 0x0A000005u);  // leave the old server first
  EXPECT_EQ(g_tempSent[1].word1, 0u);
  EXPECT_EQ(g_tempSent[2].ip, 0x0A000006u);
  // User data 128 is 2 x 64, hence channel 2.
  EXPECT_TRUE(T_TEMP_GMSG_bMonitorActive(2));
  auto slp = Drain(M_SLPCLIENT);
  EXPECT_EQ(slp.size(), 2u);

  // A minute of silence: the server monitor's check mails the task, which hands it on.
  Drain(M_WTEMP);
  U_SERVER_MONITOR_vSetClockForTest(MonitorNow);
  g_monitorNowMs = 0;
  // Marks the server as heard at time 0, so the test clock must already be installed.
  T_TEMP_GMSG_vMonitorReceived(2);
  g_monitorNowMs = 59000;
  U_SERVER_MONITOR_vCheckForTimeouts();
  EXPECT_EQ(L_MBOX_Receive(M_WTEMP), nullptr);
  // Just over the minute, after 59 s brought no message.
  g_monitorNowMs = 60001;
  U_SERVER_MONITOR_vCheckForTimeouts();
  // Restored before the assertions below, which leave the test on failure and would otherwise keep
  // the test clock installed.
  U_SERVER_MONITOR_vSetClockForTest(nullptr);
  RTXCMSG* silent = L_MBOX_Receive(M_WTEMP);
  ASSERT_NE(silent, nullptr);
  ASSERT_EQ(((GENERIC_MESSAGE*)silent)->Cmd, CMD_ID_SERVER_MONITOR_TIMEOUT);
  GMSG_ADDRESS server;
  GMSG_vMakeSocketAddress(&server, 0x0A000006, TEMP_SERVICE_PORT);
  EXPECT_TRUE(GMSG_bAddressEqual(&((MSG_GMSG_DISCONNECT*)silent)->Address, &server));
  // Nothing runs the task's mail loop here, so the message is handed over and then released by the
  // test.
  T_TEMP_vHandleMail((GENERIC_MESSAGE*)silent);
  H_MEMORY_vDumpMail(silent);
  slp = Drain(M_SLPCLIENT);
  ASSERT_EQ(slp.size(), 1u);
  EXPECT_EQ(slp[0].second, (S32)CONNECTION_LOST_TIMEOUT);
  EXPECT_FALSE(T_TEMP_GMSG_bMonitorActive(2));
  EXPECT_TRUE(Drain(M_ALARM).empty());  // a silent server is not a lost client

  // From here sends fail, so the registration is reported lost at once, with a different reason
  // than silence.
  g_sendOk = false;
  reg(0x0A000007, 0);
  slp = Drain(M_SLPCLIENT);
  ASSERT_EQ(slp.size(), 1u);
  EXPECT_EQ(slp[0].second, (S32)CONNECTION_LOST_REG_FAILED);
}

TEST_F(Temp, DisconnectedClientIsDroppedAndRemovedFromAlarmPeers)
{
  Start(true);
  Receive(0x0A000002, GMSG_ID_TEMP_REQUEST_DATA, 1, 0);
  MSG_GMSG_DISCONNECT gone = {};
  gone.GenericMessage.Cmd = CMD_ID_GMSG_DISCONNECT;
  GMSG_vMakeSocketAddress(&gone.Address, 0x0A000002, TEMP_SERVICE_PORT);
  T_TEMP_vHandleMail(&gone.GenericMessage);
  auto mail = Drain(M_ALARM);
  ASSERT_EQ(mail.size(), 1u);
  EXPECT_EQ(mail[0].first, CMD_ID_ALARM_ADD_PEER);
  // A new reading would go to a registered client, so an empty list shows that it was dropped.
  Raw(Counts(511));
  EXPECT_TRUE(g_tempSent.empty());
}

TEST_F(Temp, ChannelFollowsTheLocalSensorNamedByThisUnitsMac)
{
  Start(true);
  SetU32(FCC("ITMC"), 1);
  SetFloat(FCC("SCAT"), 1.0f);
  // The low 24 bits name the unit and match the stored address 0x11ABCDEF; the top byte selects
  // the sensor, 0 for the transducer and 1 for the auxiliary.
  SetU32(FCC("SNT1"), 0x00ABCDEF);  // this unit, transducer
  Raw(Counts(511));
  EXPECT_NEAR(Float(FCC("ITMT")), 25.04f + 1.0f, 1e-3);
  EXPECT_NEAR(Float(FCC("ITMP")), 25.04f + 1.0f, 1e-3);
  SetU32(FCC("SNT1"), 0x01ABCDEF);  // the auxiliary: the transducer no longer feeds it
  Raw(Counts(679));
  // Index 679 plus the offset would give 11.05, so the unchanged 26.04 shows that the reading was
  // not taken for this channel.
  EXPECT_NEAR(Float(FCC("ITMT")), 25.04f + 1.0f, 1e-3);
}

}  // namespace
