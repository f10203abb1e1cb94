// The NMEA task: the run start by system state, the wait list and pass-through mode, the
// 20-second checks of its tick, the calls of other tasks and the port records.
#include <algorithm>
#include <functional>

#include "nmea_fixture.h"
#include "u_uart.h"

using namespace nmea_test;

namespace {

// Calls the NMEA task's mail, semaphore and timer handlers directly, so each test decides what
// happens and in what order. Input goes in as bytes in the receive queues or as mail; results come
// out in the transmit queues, the data items and the mails a double of the serial-port task
// records. The handlers ignore queued input until CMD_ID_RUN_SYSTEM has been handled, so a test
// that expects a receive queue to be read mails that first. The sleep is replaced by this empty
// function while a test runs.
void NoSleep(TICKS) {}

class NmeaTaskLoop : public NmeaTask {
 protected:
  void SetUp() override
  {
    NmeaTask::SetUp();
    uart.Start();  // what the task asks of the serial-port task
    T_NMEA_vSetSleepForTest(NoSleep);
    // Takes and drops what starting up has mailed, so a test sees only the mails it causes itself.
    UartMails();
  }
  void TearDown() override
  {
    T_NMEA_vSetSleepForTest(nullptr);
    uart.Stop();
    NmeaTask::TearDown();
  }
  UartTaskDouble uart;
  std::vector<UartMail> UartMails() { return uart.Take(); }
  // The message lives on the stack and goes straight to the handler, so there is no mail to dump;
  // HandleMail then runs whatever the handler posted.
  static void Mail(CMD_ID cmd)
  {
    GENERIC_MESSAGE m = {};
    m.Cmd = cmd;
    T_NMEA_vHandleMail(&m);
    HandleMail();
  }
  static void PutRx(QUEUE q, const std::string& bytes) { Put(q, bytes); }
  static std::vector<UartMail> Disconnects(const std::vector<UartMail>& all)
  {
    std::vector<UartMail> out;
    for (const UartMail& m : all)
      if (m.cmd == CMD_ID_DISCONNECT) out.push_back(m);
    return out;
  }
};

// The length is given because a constructor from a plain C string would stop at the first zero
// byte of the frame.
const std::string kSwitch((const char*)g_NMEA_NavorbSwitchToNMEA, NAVORB_SWITCH_TO_NMEA_BYTES);

TEST_F(NmeaTaskLoop, InputBeforeRunStartIsEmptiedUnread)
{
  PutRx(Q_RECEIVE_UART1, Sentence("GPHDT,10.0,T"));
  T_NMEA_vHandleSemaphore(SEMA_QUEUE_RX1);
  // No item means the sentence was not parsed; the empty queue means it was discarded, not kept
  // for after the run start.
  EXPECT_FALSE(Exists("IHDT"));
  EXPECT_EQ(0, L_QUEUE_Inquire(Q_RECEIVE_UART1));
}

TEST_F(NmeaTaskLoop, RunStartSwitchesNavorbReceiversToNmeaAndOpensTheInput)
{
  Mail(CMD_ID_RUN_SYSTEM);
  EXPECT_EQ(kSwitch, Transmitted(Q_TRANSMIT_UART1)) << "port 1 hears the switch-to-NMEA frame first";
  EXPECT_EQ(kSwitch, Transmitted(Q_TRANSMIT_UART2));
  bool port2Taken = false;
  for (const UartMail& m : UartMails())
    if (m.cmd == CMD_ID_CAPTURE_CHANNEL && m.port == 2 && m.value == 0) port2Taken = true;
  EXPECT_TRUE(port2Taken) << "the watch on port 2 is ended by taking the port";
  PutRx(Q_RECEIVE_UART1, Sentence("GPHDT,11.0,T"));
  T_NMEA_vHandleSemaphore(SEMA_QUEUE_RX1);
  EXPECT_FLOAT_EQ(11.0f, Float("IHDT"));
  // Port 2 is read once something was seen on it.
  T_NMEA_vHandleSemaphore(SEMA_NMEA_DETECTED);
  // Both ports write the same item, so the change from 11 to 12 proves that this sentence came
  // through port 2.
  PutRx(Q_RECEIVE_UART2, Sentence("GPHDT,12.0,T"));
  T_NMEA_vHandleSemaphore(SEMA_QUEUE_RX2);
  EXPECT_FLOAT_EQ(12.0f, Float("IHDT"));
}

TEST_F(NmeaTaskLoop, PointOfSaleRunsEverySerialPortAt4800WithoutScanning)
{
  SetState(STATE_POINT_OF_SALE);
  Mail(CMD_ID_RUN_SYSTEM);
  EXPECT_EQ("", Transmitted(Q_TRANSMIT_UART1)) << "no switch frame in point of sale";
  std::vector<U32> at4800;
  for (const UartMail& m : UartMails())
    if (m.cmd == CMD_ID_CHANGE_BAUD_RATE && m.value == 4800) at4800.push_back(m.port);
  for (U32 port : {0u, 1u, 2u}) EXPECT_NE(at4800.end(), std::find(at4800.begin(), at4800.end(), port)) << port;
  EXPECT_EQ(4800, Port(ID_INTERNAL_GPS)->pSerialInfo->nBaudRate);
  EXPECT_EQ(4800, Port(ID_EXTERNAL_GPS)->pSerialInfo->nBaudRate);
  // Input stays ignored; no output once the acquisition period has passed.
  PutRx(Q_RECEIVE_UART1, Sentence("GPHDT,13.0,T"));
  T_NMEA_vHandleSemaphore(SEMA_QUEUE_RX1);
  EXPECT_FALSE(Exists("IHDT"));
}

TEST_F(NmeaTaskLoop, SilentExternalPortIsGivenBackAfterTwentySeconds)
{
  Mail(CMD_ID_RUN_SYSTEM);
  UartMails();
  // Twenty seconds are 40 ticks of half a second: after 39 nothing may be given back, and the 40th
  // must do it.
  for (int i = 0; i < 39; i++) T_NMEA_vHandleTimer();
  EXPECT_TRUE(Disconnects(UartMails()).empty());  // (the rate scan mails its rate changes)
  T_NMEA_vHandleTimer();
  std::vector<UartMail> mails = Disconnects(UartMails());
  ASSERT_EQ(1u, mails.size());
  EXPECT_EQ(2u, mails[0].port);
}

TEST_F(NmeaTaskLoop, ExternalPortThatSpokeIsKept)
{
  Mail(CMD_ID_RUN_SYSTEM);
  T_NMEA_vHandleSemaphore(SEMA_NMEA_DETECTED);
  PutRx(Q_RECEIVE_UART2, Sentence("GPHDT,12.0,T"));
  T_NMEA_vHandleSemaphore(SEMA_QUEUE_RX2);
  UartMails();
  // The same 40 ticks that give a silent port back.
  for (int i = 0; i < 40; i++) T_NMEA_vHandleTimer();
  EXPECT_TRUE(Disconnects(UartMails()).empty());
}

TEST_F(NmeaTaskLoop, EqualsSignOnPort2PassesBytesStraightToTheInternalModule)
{
  Mail(CMD_ID_RUN_SYSTEM);
  // Empties both transmit queues of the run-start switch frames, since the comparisons below are
  // exact.
  Transmitted(Q_TRANSMIT_UART1);
  Transmitted(Q_TRANSMIT_UART2);
  PutRx(Q_RECEIVE_UART2, "=");
  T_NMEA_vHandleSemaphore(SEMA_OPEN_GPS_CHANNEL);
  PutRx(Q_RECEIVE_UART2, "$PUBX,00*33\r\n");
  T_NMEA_vHandleSemaphore(SEMA_QUEUE_RX2);
  EXPECT_EQ("$PUBX,00*33\r\n", Transmitted(Q_TRANSMIT_UART1));
  std::string fromModule = Sentence("GPHDT,14.0,T");
  PutRx(Q_RECEIVE_UART1, fromModule);
  T_NMEA_vHandleSemaphore(SEMA_QUEUE_RX1);
  EXPECT_EQ(fromModule, Transmitted(Q_TRANSMIT_UART2)) << "the module's output is seen on port 2";
  // Passing the module's bytes on does not stop the task from parsing them as well.
  EXPECT_FLOAT_EQ(14.0f, Float("IHDT"));
}

TEST_F(NmeaTaskLoop, CallsOfOtherTasksPostTheirMail)
{
  // Each call only posts to M_NMEA, and the task does the work when it handles the mail. The first
  // argument of T_NMEA_vSetCompassMsgRate picks the command: 0 gives the HDG rate, 1 the PNR rate.
  struct Case {
    std::function<void()> call;
    CMD_ID cmd;
  } cases[] = {
      {[] { T_NMEA_vResetGPS(NMEA_RESET_COLD, ID_INTERNAL_GPS); }, CMD_ID_NMEA_GPS_RESET},
      {[] { T_NMEA_vGPSDetectedByID(ID_EXTERNAL_GPS); }, CMD_ID_NMEA_GPS_DETECT},
      {[] { T_NMEA_vConfigureGPS(NMEA_CURRENT_VIEW); }, CMD_ID_NMEA_GPS_RATE},
      {[] { T_NMEA_vSetCompassMode(1); }, CMD_ID_COMPASS_MODE_CMD},
      {[] { T_NMEA_vSetCompassBaudRate(1); }, CMD_ID_COMPASS_BAUD_RATE},
      {[] { T_NMEA_vSetCompassMsgRate(0, 5); }, CMD_ID_COMPASS_HDG_RATE},
      {[] { T_NMEA_vSetCompassMsgRate(1, 5); }, CMD_ID_COMPASS_PNR_RATE},
      {[] { T_NMEA_vRunCompassTest(2); }, CMD_ID_COMPASS_TEST_CMD},
  };
  for (const Case& c : cases) {
    c.call();
    RTXCMSG* m = L_MBOX_Receive(M_NMEA);
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(c.cmd, ((GENERIC_MESSAGE*)m)->Cmd);
    T_NMEA_vHandleMail((GENERIC_MESSAGE*)m);
    // The test took this mail from the box itself, so it also has to dump it, and only after the
    // handler has read it.
    H_MEMORY_vDumpMail(m);
    HandleMail();  // what handling it posted in turn
  }
  EXPECT_TRUE(Port(ID_EXTERNAL_GPS)->bSentenceReceived) << "a detection by id marks the port";
}

TEST_F(NmeaTaskLoop, PortRecordsFollowTheTable)
{
  EXPECT_EQ(nullptr, T_NMEA_pInitPortInfo(ID_CORVIO_GPS));
  EXPECT_EQ(nullptr, T_NMEA_pInitPortInfo(ID_EXTERNAL_AIS2));
  EXPECT_EQ(PORT_INDEX_INVALID, T_NMEA_eGetPortIndex(ID_CORVIO_GPS));
  NMEA_PORT_INFO* ais = Port(ID_EXTERNAL_AIS);
  ASSERT_NE(nullptr, ais);
  EXPECT_EQ(P_HIGHEST, ais->GPSWritePriority);
  EXPECT_EQ(3, ais->pSerialInfo->u8Port);
  EXPECT_EQ(4800, ais->pSerialInfo->nBaudRate);
  NMEA_PORT_INFO* internal = Port(ID_INTERNAL_GPS);
  // Values unlike those of a fresh record make the reset visible: the 2 must be back at 0 after
  // the second initialisation, while the record and its serial info keep their addresses.
  internal->u32PFI = 2;
  internal->eGPSType = GPS_TYPE_UBLOX;
  EXPECT_EQ(2u, T_NMEA_u32GetInternalIPFI());
  EXPECT_EQ((U32)GPS_TYPE_UBLOX, T_NMEA_u32GetGPSType(FALSE));
  // Re-initialisation returns the port to offline with the same records.
  NMEA_SERIAL_INFO* serial = internal->pSerialInfo;
  EXPECT_EQ(internal, T_NMEA_pInitPortInfo(ID_INTERNAL_GPS));
  EXPECT_EQ(serial, internal->pSerialInfo);
  EXPECT_EQ(NMEA_STATE_OFFLINE, internal->eState);
  EXPECT_EQ(0u, T_NMEA_u32GetInternalIPFI());
  EXPECT_EQ(P_INTERNAL_GPS, internal->GPSWritePriority);
}

TEST_F(NmeaTaskLoop, NetworkSentencesAreParsedAsTheNetworkGps)
{
  auto* m = (NMEA_NETWORK_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof(NMEA_NETWORK_MESSAGE));
  m->Header.Cmd = CMD_ID_NETWORK_NMEA_MESSAGE;
  // Leaves out the "$" and the line end: 12 characters of body plus the "*" and two checksum
  // digits make 15. The terminating zero is copied too, hence the size plus 1 below.
  std::string s = Sentence("GPHDT,21.0,T").substr(1, 15);
  m->cpMessage = (char*)H_MEMORY_pvMalloc(s.size() + 1);
  memcpy(m->cpMessage, s.c_str(), s.size() + 1);
  L_MBOX_Send(M_NMEA, &m->Header.msghdr, 3, 0);
  HandleMail();
  EXPECT_FLOAT_EQ(21.0f, Float("IHDT"));
}

}  // namespace
