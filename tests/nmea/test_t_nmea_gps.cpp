// Receivers on the serial ports: a scripted u-blox and Navorb on the port queues, driven tick
// by tick; the UBX frames written during set-up checked by gpsd's ubxtool; the e-fuse guard.
#include <stdio.h>

#include <string>
#include <vector>

#include "nmea_fixture.h"
#include "t_nmea_gps.h"
#include "u_uart.h"

using namespace nmea_test;

namespace {

// The serial-port task's part while the NMEA task waits: what is queued goes out on the line,
// at the rate the line then has (each byte kept with it).
struct LineByte {
  char c;
  // The port's rate at the moment the byte was taken from the queue, or 0 if the port had no info.
  int rate;
};
// Kept outside the fixture because the sleep hook is a plain function and has no fixture to reach.
// Every case therefore has to start with them empty.
std::vector<LineByte> g_line1, g_line2;
// Installed as the task's sleep. The code under test sleeps between sending and changing the rate,
// so draining at that point tags each byte with the rate it went out at; drained only at the end,
// all bytes would carry the final rate.
void DrainLines(TICKS)
{
  U8 b;
  NMEA_PORT_INFO* in = T_NMEA_pGetPortInfo(ID_INTERNAL_GPS);
  NMEA_PORT_INFO* ext = T_NMEA_pGetPortInfo(ID_EXTERNAL_GPS);
  while (L_QUEUE_Get(Q_TRANSMIT_UART1, &b) == 0) g_line1.push_back({(char)b, in ? in->pSerialInfo->nBaudRate : 0});
  while (L_QUEUE_Get(Q_TRANSMIT_UART2, &b) == 0) g_line2.push_back({(char)b, ext ? ext->pSerialInfo->nBaudRate : 0});
}
// Everything sent on a line since the last call (rate 0: at any rate).
std::string Line(std::vector<LineByte>& line, QUEUE q, int rate = 0)
{
  // Bytes still queued since the last sleep are collected first, at the rate the port has now.
  DrainLines(0);
  (void)q;
  std::string out;
  for (const LineByte& b : line)
    if (rate == 0 || b.rate == rate) out += b.c;
  // Clears everything, including bytes at rates that were not asked for, so a second call for
  // another rate finds nothing.
  line.clear();
  return out;
}
std::string Line1(int rate = 0) { return Line(g_line1, Q_TRANSMIT_UART1, rate); }
std::string Line2(int rate = 0) { return Line(g_line2, Q_TRANSMIT_UART2, rate); }

std::string Hex(const std::string& bytes)
{
  std::string out;
  char b[4];
  // The loop variable is unsigned so that 0xB5 prints as "B5" and is not sign-extended. Two
  // digits, a space and the terminator fill the four bytes exactly.
  for (unsigned char c : bytes) snprintf(b, sizeof b, "%02X ", c), out += b;
  if (!out.empty()) out.pop_back();
  return out;
}

// Takes ints because values above 0x7F would be narrowing errors in a list of char. Zero bytes are
// kept.
std::string Bytes(std::initializer_list<int> list)
{
  std::string s;
  for (int b : list) s += (char)b;
  return s;
}

// The UBX frames in a byte stream, each as class, id, payload; FALSE in ok for a bad checksum.
struct Ubx {
  int cls, id;
  std::string payload;
  bool ok;
};
// Picks out frames from a stream that also carries text sentences. A frame with a bad checksum is
// still returned, with ok FALSE, so that a case can report it.
std::vector<Ubx> UbxFrames(const std::string& s)
{
  std::vector<Ubx> out;
  // Eight bytes is the shortest frame: two sync, class, id, two of length and two of checksum.
  for (size_t i = 0; i + 8 <= s.size(); i++) {
    if ((unsigned char)s[i] != 0xB5 || (unsigned char)s[i + 1] != 0x62) continue;
    // The length is little-endian and counts the payload only.
    const size_t n = (unsigned char)s[i + 4] | ((unsigned char)s[i + 5] << 8);
    // A frame cut off at the end of the stream stops the scan and is not reported.
    if (i + 8 + n > s.size()) break;
    unsigned a = 0, b = 0;
    // Both sums run modulo 256 from the class byte to the end of the payload. For 06 11 02 00 00
    // 00 the first ends at 19 and the second at 81, the last two bytes of that frame.
    for (size_t k = i + 2; k < i + 6 + n; k++) a = (a + (unsigned char)s[k]) & 0xFF, b = (b + a) & 0xFF;
    out.push_back({(unsigned char)s[i + 2], (unsigned char)s[i + 3], s.substr(i + 6, n),
                   a == (unsigned char)s[i + 6 + n] && b == (unsigned char)s[i + 7 + n]});
    // Together with the loop's own increment this moves past all 8 + n bytes, so sync values
    // inside a payload are not taken for a new frame.
    i += 7 + n;
  }
  return out;
}

class NmeaReceivers : public NmeaTask {
 protected:
  struct BaudMail {
    U32 port, rate;
  };
  void SetUp() override
  {
    NmeaTask::SetUp();
    uart.Start();
    T_NMEA_vSetSleepForTest(DrainLines);
    // The receiver set-up state is kept between cases and has to be reset, or a case would depend
    // on the one before it.
    T_NMEA_vResetReceiverSetupForTest();
    Drain();
  }
  void TearDown() override
  {
    T_NMEA_vSetSleepForTest(nullptr);
    Drain();
    uart.Stop();
    NmeaTask::TearDown();
  }
  // Plays the serial-port task: it answers the rate changes and records the mail for Take.
  UartTaskDouble uart;
  std::vector<BaudMail> BaudChanges()
  {
    std::vector<BaudMail> out;
    // Take hands over all recorded mail, so commands other than rate changes are dropped here.
    for (const UartMail& m : uart.Take())
      if (m.cmd == CMD_ID_CHANGE_BAUD_RATE) out.push_back({m.port, m.value});
    return out;
  }
  void Drain()
  {
    BaudChanges();
    Line1();
    Line2();
  }
  // A port the receiver has been found on, identified as a u-blox and on line.
  static NMEA_PORT_INFO* OnlineUblox(GPS_SOURCE_ID id)
  {
    NMEA_PORT_INFO* p = Port(id);
    p->eGPSType = GPS_TYPE_UBLOX;
    p->eState = NMEA_STATE_ONLINE;
    // Both counters start at zero so that the ticks of a case are counted from here.
    p->nDataTimeout = p->nStateTimeout = 0;
    return p;
  }
  static void Mail(CMD_ID cmd)
  {
    GENERIC_MESSAGE m = {};
    m.Cmd = cmd;
    T_NMEA_vHandleMail(&m);
    HandleMail();
  }
  static void Tick(int n = 1)
  {
    // Mail posted by one timer call is handled before the next, as the task would between ticks.
    for (int i = 0; i < n; i++) {
      T_NMEA_vHandleTimer();
      HandleMail();
    }
  }
};

TEST_F(NmeaReceivers, UbloxSetUpFramesAreValidForUbxtool)
{
  NMEA_PORT_INFO* p = OnlineUblox(ID_INTERNAL_GPS);
  T_NMEA_vInitializeGPS(NMEA_RESET_COLD, p);
  std::string atFive = Line1();
  // Changing the item is enough to make the task send the new rate; no further initialisation is
  // called.
  SetU32("SGPO", 1);
  std::string atTen = Line1();
  T_NMEA_vGlonassOnOff(p, TRUE);
  std::string glonassOn = Line1();

  std::vector<Ubx> five = UbxFrames(atFive), ten = UbxFrames(atTen), gnss = UbxFrames(glonassOn);
  ASSERT_FALSE(five.empty());
  std::string rate5, rate10;
  for (const Ubx& f : five) {
    EXPECT_TRUE(f.ok) << std::hex << f.cls << "/" << f.id;
    if (f.cls == 6 && f.id == 8) rate5 = Hex(f.payload);
    // The payload has a 4-byte head and 8-byte blocks with the flags in their second half: 4 + 4 x
    // 8 + 4 = 40 is the enable byte of the fifth block.
    if (f.cls == 6 && f.id == 0x3E) { EXPECT_EQ(0, f.payload[40]) << "GLONASS off while 'SGSC' is FALSE"; }
  }
  for (const Ubx& f : ten)
    if (f.cls == 6 && f.id == 8) rate10 = Hex(f.payload);
  // The period is in milliseconds, low byte first: C8 is 200 ms or 5 Hz, and 64 below is 100 ms or
  // 10 Hz.
  EXPECT_EQ("C8 00 01 00 00 00", rate5);
  EXPECT_EQ("64 00 01 00 00 00", rate10);
  ASSERT_EQ(1u, gnss.size());
  EXPECT_EQ(0x3E, gnss[0].id);
  EXPECT_EQ(1, gnss[0].payload[40]);
  EXPECT_EQ(1, gnss[0].payload[42]);
  for (const std::string& fixed : {Bytes({0xB5, 0x62, 0x06, 0x04, 0x04, 0x00, 0xFF, 0xFF, 0x02, 0x00, 0x0E, 0x61}),
                                   Bytes({0xB5, 0x62, 0x06, 0x16, 0x08, 0x00, 0x03, 0x03, 0x01, 0x00, 0x00, 0x00,
                                          0x00, 0x00, 0x2B, 0xBD})})
    EXPECT_NE(std::string::npos, atFive.find(fixed)) << Hex(fixed);
  // After a cold restart the acquisition mode waits for the fix; a hot start without fix is
  // put in normal mode.
  const std::string normal = Bytes({0xB5, 0x62, 0x06, 0x11, 0x02, 0x00, 0x00, 0x00, 0x19, 0x81});
  EXPECT_EQ(std::string::npos, atFive.find(normal));
  // The second initialisation must begin from a fresh state, not from what the cold start left
  // behind.
  T_NMEA_vResetReceiverSetupForTest();
  T_NMEA_vInitializeGPS(NMEA_RESET_HOT, p);
  const std::string hot = Line1();
  EXPECT_NE(std::string::npos, hot.find(normal));
  EXPECT_EQ(std::string::npos, hot.find(std::string((const char*)g_NMEA_UbxColdRestart, 12)));
  EXPECT_EQ(Hex(Bytes({0xB5, 0x62, 0x06, 0x11, 0x02, 0x00, 0x01, 0x00, 0x1A, 0x83})),
            Hex(std::string((const char*)g_NMEA_UbxFastMode, 10)));
  EXPECT_EQ(Hex(Bytes({0xB5, 0x62, 0x06, 0x11, 0x02, 0x00, 0x02, 0x00, 0x1B, 0x85})),
            Hex(std::string((const char*)g_NMEA_UbxHighSensitivity, 10)));
  // The 5 Hz chart set of PUBX,40 rates.
  EXPECT_NE(std::string::npos, atFive.find(Sentence("PUBX,40,RMC,0,1,0,0")));
  // The number counts fixes per sentence: every fifth at 5 Hz and every tenth at 10 Hz both give
  // one GGA a second.
  EXPECT_NE(std::string::npos, atFive.find(Sentence("PUBX,40,GGA,0,5,0,0")));
  EXPECT_NE(std::string::npos, atTen.find(Sentence("PUBX,40,GGA,0,10,0,0")));

  // gpsd's decoder reads every frame: no checksum complaint, the rates as set.
  const std::string capture = g_root + "/ubx-capture.bin";
  FILE* f = fopen(capture.c_str(), "wb");
  ASSERT_NE(nullptr, f);
  const std::string all = atFive + atTen + glonassOn + hot;
  fwrite(all.data(), 1, all.size(), f);
  fclose(f);
  // Error output is merged in, so a complaint on either stream is seen.
  FILE* pipe = popen(("ubxtool -f " + capture + " -v 2 2>&1").c_str(), "r");
  ASSERT_NE(nullptr, pipe);
  std::string out;
  char buf[512];
  while (fgets(buf, sizeof buf, pipe)) out += buf;
  pclose(pipe);
  EXPECT_EQ(std::string::npos, out.find("checksum")) << out;
  // This also fails a run in which ubxtool did not start, which the search for "checksum" alone
  // would let pass.
  EXPECT_NE(std::string::npos, out.find("CFG-RATE")) << out;
  EXPECT_NE(std::string::npos, out.find("measRate 200")) << out;
  EXPECT_NE(std::string::npos, out.find("measRate 100")) << out;
  EXPECT_NE(std::string::npos, out.find("CFG-GNSS")) << out;
}

TEST_F(NmeaReceivers, ScriptedUbloxAt9600IsFoundIdentifiedAndMovedTo38400)
{
  NMEA_PORT_INFO* p = Port(ID_INTERNAL_GPS);
  std::string sent;
  std::vector<LineByte> bytes;
  std::vector<BaudMail> rates;
  // The receiver talks only while the line is at its own rate.
  int receiverRate = 9600;
  // Forty ticks bound the search, so a receiver that is not found ends in the assertion below, not
  // in an endless loop.
  for (int i = 0; i < 40 && p->eState != NMEA_STATE_BAUDRATE; i++) {
    Tick();
    for (const BaudMail& b : BaudChanges()) rates.push_back(b);
    DrainLines(0);
    // The tagged bytes are copied before the next line, because Line1 clears them.
    bytes.insert(bytes.end(), g_line1.begin(), g_line1.end());
    sent += Line1();
    if (p->pSerialInfo->nBaudRate == receiverRate) {
      Feed(ID_INTERNAL_GPS, Sentence("GPGGA,120000.00,4530.0000,N,12230.0000,W,1,08,1.0,10.0,M,0.0,M,,"));
      // The identification answer comes only in the state that waits for it; the sentence just fed
      // may have led there.
      if (p->eState == NMEA_STATE_IDENT) Feed(ID_INTERNAL_GPS, Sentence("PUBX,00,120000.00,4530.0000,N"));
    }
  }
  ASSERT_EQ(NMEA_STATE_BAUDRATE, p->eState);
  EXPECT_NE(std::string::npos, sent.find("$PUBX,04*37\r\n"));
  EXPECT_EQ((U32)GPS_TYPE_UBLOX, U32Item("GPSI"));
  const std::string cmd = "$PUBX,41,1,0007,0003,38400,0*20\r\n";
  EXPECT_EQ(3, Count(sent, cmd));
  // The command has to go out once at each of these rates, so that the receiver understands one of
  // them whichever it is using.
  for (int rate : {4800, 9600, 38400}) {
    std::string at;
    for (const LineByte& b : bytes)
      if (b.rate == rate) at += b.c;
    EXPECT_EQ(1, Count(at, cmd)) << rate;
  }
  // The command at 4800, 9600 and 38400 in turn, the line left at 38400.
  ASSERT_GE(rates.size(), 4u);
  std::vector<U32> last4;
  for (size_t i = rates.size() - 4; i < rates.size(); i++) last4.push_back(rates[i].rate);
  EXPECT_EQ((std::vector<U32>{4800, 9600, 38400, 38400}), last4);
  receiverRate = 38400;
  Feed(ID_INTERNAL_GPS, Sentence("GPGGA,120001.00,4530.0000,N,12230.0000,W,1,08,1.0,10.0,M,0.0,M,,"));
  Tick();
  EXPECT_EQ(NMEA_STATE_ONLINE, p->eState);
  EXPECT_EQ(38400, p->pSerialInfo->nBaudRate);
  // 4530.0000 is 45 degrees and 30 minutes, hence 45.5.
  EXPECT_NEAR(45.5, Float("ILTD"), 1e-4);
}

// Each rate of the rate command is waited for: the command goes out at a rate only once the
// serial-port task has acknowledged the change; a task that never answers holds the sequence
// up for its time-out only.
TEST_F(NmeaReceivers, RateCommandWaitsForEachAcknowledgedChange)
{
  NMEA_PORT_INFO* p = Port(ID_INTERNAL_GPS);
  T_NMEA_vChangeBaudRate(38400, GPS_TYPE_UBLOX, p->pSerialInfo);
  std::vector<UartMail> mail = uart.Take();
  // Three rates for the command and a last change that settles the line at the target.
  ASSERT_EQ(4u, mail.size());
  for (const UartMail& m : mail) EXPECT_TRUE(m.waited) << m.value;
  EXPECT_EQ(38400, p->pSerialInfo->nBaudRate);
  uart.Stop();  // a task that takes its mail and never answers
  // Keeps a mailbox under "TURT", so the changes are still posted although nobody answers them.
  H_DATABASE_bUpdateEverythingU32(FCC("TURT"), M_COM1A, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
  const auto t0 = std::chrono::steady_clock::now();
  T_NMEA_vChangeBaudRate(9600, GPS_TYPE_UBLOX, p->pSerialInfo);
  // Real time is measured here, since the wait for an answer does not go through the replaced
  // sleep. The bound covers the time-outs of the whole sequence.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(30));
  // The port takes the new rate even when the change was not acknowledged.
  EXPECT_EQ(9600, p->pSerialInfo->nBaudRate);
  // Mail that nobody took is released here, before the double starts again.
  for (RTXCMSG* m; (m = L_MBOX_Receive(M_COM1A)) != nullptr;) H_MEMORY_vFree(m);  // given up on by the sender
  uart.Start();
}

TEST_F(NmeaReceivers, SilentReceiverGetsTwoInitialisationsThenAFreshStart)
{
  NMEA_PORT_INFO* p = OnlineUblox(ID_INTERNAL_GPS);
  // Eleven silent ticks pass the limit once and the count then restarts: 11 and 22 ticks each
  // bring an initialisation, 33 a new search for the receiver.
  Tick(11);
  EXPECT_EQ(1, p->nWarmStarts);
  EXPECT_NE(std::string::npos, Line1().find("$PUBX,40,"));
  Tick(11);
  EXPECT_EQ(2, p->nWarmStarts);
  EXPECT_EQ(NMEA_STATE_ONLINE, p->eState);
  Tick(11);
  EXPECT_NE(NMEA_STATE_ONLINE, p->eState);
  EXPECT_EQ(GPS_TYPE_DISCONNECTED, Port(ID_INTERNAL_GPS)->eGPSType);
}

TEST_F(NmeaReceivers, AutoAcquisitionMovesToHighSensitivityAfterTwentySecondsOfFix)
{
  const std::string high((const char*)g_NMEA_UbxHighSensitivity, 10);
  SetU32("SNAM", 3);
  SetU32("IGSM", 3);
  NMEA_PORT_INFO* p = OnlineUblox(ID_INTERNAL_GPS);
  auto tickWithFix = [&](int n, U32 pfi) {
    std::string out;
    for (int i = 0; i < n; i++) {
      SetU32("IPFI", pfi);
      // Stands for data arriving on each tick. Without it the silence limit would be reached
      // within eleven ticks and initialise the receiver again.
      p->nDataTimeout = 0;
      Tick();
      out += Line1();
    }
    return out;
  };
  EXPECT_EQ(0, Count(tickWithFix(30, 1), high));
  tickWithFix(1, 0);  // the fix is lost: the count starts again
  // If the loss of the fix had not reset the count, the 30 ticks before would make the command go
  // out during these 39.
  EXPECT_EQ(0, Count(tickWithFix(39, 1), high));
  // The fortieth tick in a row with a fix reaches twenty seconds, so a tick is half a second.
  EXPECT_EQ(1, Count(tickWithFix(1, 1), high));
  EXPECT_EQ(0, Count(tickWithFix(60, 1), high)) << "sent once";
}

TEST_F(NmeaReceivers, NavorbTalkingBinaryGetsSbasThenNmeaAndItsRates)
{
  NMEA_PORT_INFO* p = Port(ID_EXTERNAL_GPS);
  U8 frame[16] = {0xA0, 0xA2, 0x00, 0x02, 0x02, 0x00};
  // The two checksum bytes and the two end bytes go in from index 6, which makes the ten bytes fed
  // below.
  T_NMEA_vAppendNavorbChecksum(frame, 6);
  Feed(ID_EXTERNAL_GPS, std::string((const char*)frame, 10));
  Drain();
  Tick();
  EXPECT_EQ(NMEA_STATE_NAVORB_SBAS_1, p->eState);
  Tick();
  // Four bytes of head, seven of payload, two of checksum and two of end make 15. The checksum is
  // the payload's sum: 85 + 01 = 0086.
  EXPECT_EQ("A0 A2 00 07 85 01 00 00 00 00 00 00 86 B0 B3", Hex(Line2().substr(0, 15)));
  Tick();
  EXPECT_EQ(NMEA_STATE_NAVORB_SBAS_3, p->eState);
  EXPECT_EQ(Hex(std::string((const char*)g_NMEA_NavorbSwitchToNMEA, NAVORB_SWITCH_TO_NMEA_BYTES)),
            Hex(Line2()));
  // A readable sentence shows that the switch to NMEA worked; the rates are sent only after it.
  Feed(ID_EXTERNAL_GPS, Sentence("GPGGA,120000.00,4530.0000,N,12230.0000,W,1,08,1.0,10.0,M,0.0,M,,"));
  Tick();
  EXPECT_EQ(NMEA_STATE_ONLINE, p->eState);
  const std::string rates = Line2();
  EXPECT_EQ(7, Count(rates, "$PSRF103,"));
  EXPECT_NE(std::string::npos, rates.find(Sentence("PSRF103,04,00,01,01")));
}

TEST_F(NmeaReceivers, ScanQueryGoesOutOnlyWhileThePortHasHadNoSentence)
{
  const std::string query = "$PSMT,0,0,0,2,appver,0*28\r\n";
  Mail(CMD_ID_RUN_SYSTEM);
  Drain();
  Tick(3);
  EXPECT_LE(1, Count(Line2(), query));
  // A sentence without a position is enough to stop the query. The line was emptied by the check
  // above, so a query found later was sent after this.
  Feed(ID_EXTERNAL_GPS, Sentence("GPHDT,12.0,T"));
  Tick(5);
  EXPECT_EQ(0, Count(Line2(), query));
}

TEST_F(NmeaReceivers, EfuseIsProgrammedOnlyOnAnOnlineUbloxAndNeverOnAPc)
{
  GENERIC_MESSAGE m{};
  m.Cmd = CMD_ID_PROGRAM_EFUSE;
  T_NMEA_vHandleMail(&m);
  // The handler answers in the message itself by setting the command to 0, which is why it is
  // filled in again before the second try.
  EXPECT_EQ(0, (int)m.Cmd);
  EXPECT_EQ("", Line1());
  OnlineUblox(ID_INTERNAL_GPS);
  m.Cmd = CMD_ID_PROGRAM_EFUSE;
  T_NMEA_vHandleMail(&m);
  EXPECT_EQ(0, (int)m.Cmd);
  EXPECT_EQ("", Line1());
  // On line as a u-blox, the request gets as far as the refusal, and the journal entry tells this
  // case from the first one.
  EXPECT_NE(std::string::npos, Journal().find("refused u-blox e-fuse programming"));

  // The answer, as recorded from the module: acknowledgement and refusal of CFG 06 41.
  const std::string ack = Bytes({0xB5, 0x62, 0x05, 0x01, 0x02, 0x00, 0x06, 0x41, 0x4F, 0x78});
  const std::string nak = Bytes({0xB5, 0x62, 0x05, 0x00, 0x02, 0x00, 0x06, 0x41, 0x4E, 0x73});
  const std::string otherAck = Bytes({0xB5, 0x62, 0x05, 0x01, 0x02, 0x00, 0x06, 0x08, 0x16, 0x3F});
  const struct {
    std::string bytes;
    // 2 means acknowledged, -1 refused and 0 no valid answer yet. The zero rows are a frame one
    // byte short, an acknowledgement of a different message, and one whose checksum 4F 78 is
    // replaced by zeros.
    int result;
  } table[] = {{ack, 2},
               {"$GPGGA,1" + ack, 2},
               {nak, -1},
               {ack.substr(0, 9), 0},
               {otherAck, 0},
               {ack.substr(0, 8) + Bytes({0x00, 0x00}), 0}};
  for (const auto& t : table)
    EXPECT_EQ(t.result, T_NMEA_nEfuseReply((const U8*)t.bytes.data(), (int)t.bytes.size())) << Hex(t.bytes);
}

}  // namespace
