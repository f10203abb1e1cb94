// The numbered hardware tests of the "t" command, and the key and timer rules that finish the
// interactive ones.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "h_backlight.h"
#include "h_coproc.h"
#include "h_database.h"
#include "h_memory.h"
#include "hp_bt.h"
#include "hp_udp.h"
#include "l_mbox.h"
#include "l_mutex.h"
#include "l_queue.h"
#include "l_sema.h"
#include "l_utils.h"
#include "s_coproc.h"
#include "s_demultiplex.h"
#include "t_inlinetest.h"
#include "t_inlinetest_int.h"
#include "u_uart.h"

// Runs one numbered test per "t" command and leaves the reply in the caller's buffer, then carries
// the interactive tests on from key presses and timer ticks. T_INLINETEST_bRunTest splits the
// argument and either brings a test to its verdict at once or starts the update timer and returns;
// T_INLINETEST_vTimerRule and T_INLINETEST_vHandleKeys then act by s_eCurrentTest and send further
// lines themselves. A sonar run pings on each tick, judges the samples against s_testParams and
// reports once. s_eTestResult and s_u32DisplayValue carry outcomes to the screen, and s_finish
// stores s_testParams at the end of a PC-driven run.
const BEAM_ORDER aBeamOrder[BEAM_ROWS] = {
    {1, " KHz ", "Switch #2 ", 0},      {0, " KHz ", "Switch #2 ", 0},       {2, " KHz Down ", "Switch #2 ", 1},
    {2, " KHz Left ", "Switch #3 ", 1}, {3, " KHz Right ", "Switch #4 ", 2}, {4, " KHz DI ", "Switch #6 ", 2},
};

// Filled piece by piece from the limits in the test commands, so what s_finish stores is what the
// station last asked for.
V3_TEST_PARAMETERS s_testParams;
std::atomic<S32> s_s32DisplayNextColor{0};
// The last reading for the screen, but the slot number during the card tests.
std::atomic<U32> s_u32DisplayValue{0};
std::atomic<int> s_eCurrentKey{TESTING_KEY_VIEW_DOWN};
// Light levels still to be shown; Menu is refused while it is above zero.
S32 s_s32backlightLevelCount;
std::atomic<U8> s_CurrentBeam{0};
SONAR_DISPLAY_DATA s_sonarCurrentDisplayData;

static U8 s_au8RawSonarData[SONAR_SAMPLES];
static U8 s_au8RawNoiseData[NOISE_SAMPLES];
static S32 s_s32BeamTimeoutms;
// True while a sonar command still owes the station its result line; clearing it keeps later ticks
// from repeating that line.
static bool s_bReturnPingResults;
// Evaluations since the sonar test began. Multiplied by the ping interval it stands for the
// elapsed time.
static S32 timeoutCnt;

enum { FIELDS = 16 };

// Up to 16 comma-separated integers (a field beginning with F counts as 1, missing ones 0);
// the commas become NULs, so the buffer then reads as its first field.
static void scan_ints(char* text, S32* out)
{
  // Clearing first lets the tests read a field by number without knowing how many arrived.
  for (int i = 0; i < FIELDS; i++) out[i] = 0;
  char* p = text;
  for (int i = 0; i < FIELDS && p; i++) {
    char* comma = strchr(p, ',');
    if (comma) *comma = 0;
    // "7,1,,F" gives 7, 1, 0, 1 and then zeros: an empty field converts to 0. Fields after the
    // sixteenth are ignored.
    out[i] = p[0] == 'F' ? 1 : (S32)strtol(p, nullptr, 10);
    p = comma ? comma + 1 : nullptr;
  }
}

// The same split into text fields; missing ones are empty.
static void scan_strs(char* text, const char** out)
{
  for (int i = 0; i < FIELDS; i++) out[i] = "";
  char* p = text;
  for (int i = 0; i < FIELDS && p; i++) {
    char* comma = strchr(p, ',');
    if (comma) *comma = 0;
    // These pointers lead into the command buffer itself, where the reply is also written. A field
    // must be used or copied before the reply is composed.
    out[i] = p;
    p = comma ? comma + 1 : nullptr;
  }
}

static void s_redraw(void) { L_SEMA_Signal(SEMA_VIEW_UPDATE); }

static void s_stopTimer(void)
{
  // No timer exists until a test has first started one.
  if (s_pUpdateTimer) L_TIMER_Stop(s_pUpdateTimer);
}

static void s_startTimer(TICKS first, TICKS period)
{
  // The old handle is passed back in and the returned one kept, so the tests share a single timer
  // and a new test takes over the previous one's.
  s_pUpdateTimer = L_TIMER_Start(s_pUpdateTimer, first, period, SEMA_TIMER_SONAR_TEST);
}

// Cuts to whole tens: 1234 becomes 1230. Anything below 10, negative values included, gives 0,
// which s_poll takes as no time-out.
static TICKS s_timeout(S32 ms) { return ms > 0 ? (TICKS)(ms / 10 * 10) : 0; }

// Polls a reading until it passes or the time-out has passed (once without a time-out).
template <typename F>
static TEST_RESULT s_poll(S32 timeoutMs, F read)
{
  const TICKS limit = s_timeout(timeoutMs);
  TICKS since = 0;
  // This first call, its result unused, gives since its starting mark for the loop below.
  L_TIMER_GetElapsed(&since);
  // FAIL and PENDING are both tried again, so the last reading decides. The task stays in this
  // loop until a pass or the limit, and its key and timer events wait meanwhile.
  TEST_RESULT r = read();
  while (r != PASS && limit && L_TIMER_GetElapsed(&since) < limit) r = read();
  return r;
}

// The trailing blank is part of the replies: a battery pass at 12 reads "Battery Test Pass , 12".
static const char* s_passFail(TEST_RESULT r) { return r == PASS ? "Pass " : "Fail "; }

// ---- sonar

static void T_INLINETEST_vPingForSonarTestData(U8 beam)
{
  // Cleared before anything can fail, so each early return leaves zeros and the evaluation sees no
  // signal instead of the previous ping's echo.
  memset(s_au8RawSonarData, 0, sizeof s_au8RawSonarData);
  memset(s_au8RawNoiseData, 0, sizeof s_au8RawNoiseData);
  if (!gpu8NonCachedDataBlock) return;  // the coprocessor's transfer block is not set up
  const V3_BEAM_DATA& b = s_testParams.aBeamData[s_CurrentBeam.load() % BEAMS];
  const U16 f = (U16)b.s16TransmitFrequency;
  const U8 cycles = (U8)s_s32TxCycles;
  const TXPOWER power = (TXPOWER)s_s32TxPower;
  // Stays 0 if the setting cannot be fetched.
  U32 noiseFilter = 0;
  H_DATABASE_bFetchU32(FCC("SSNF"), &noiseFilter, nullptr, nullptr);
  // Just the chosen beam gets a sample count, the others get 0. Row 0 of aBeamOrder holds beam 1
  // and so sets hf to 4096. Beam 4 would set none, which is why s_beamPingable keeps its row out.
  const U32 lf = beam == 0 ? SONAR_SAMPLES : 0, hf = beam == 1 ? SONAR_SAMPLES : 0;
  const U32 side = beam == 2 || beam == 3 ? SONAR_SAMPLES : 0;
  S_COPROC_vBuildTxSequenceForAllBeamsSingleTx(gpu8NonCachedDataBlock, cycles, hf, f, f, power, cycles, lf, f, f, power,
                                               cycles, side, f, f, power, cycles, 0, f, f, power, BOTH, 0, 1,
                                               (U8)noiseFilter);
  H_COPROC_s32Transfer(gpu8NonCachedDataBlock, MULTI_TX_BYTES, SEND_TO_COPROC);
  const S32 got = H_COPROC_s32Transfer(gpu8NonCachedDataBlock, COPROC_TRANSFER_BYTES, RECEIVE_FROM_COPROC);
  // Has to come before the unsigned subtraction below, where a short or negative count would wrap
  // to a huge room.
  if (got < COPROC_BLOCK_DATA_OFFSET) return;  // nothing came back: the samples stay zero
  TX_SEQUENCE echo;
  U8* pData = nullptr;
  if (!S_DEMULTIPLEX_bExtractTxSequence(gpu8NonCachedDataBlock, &echo, &pData) || !pData) return;
  // never past what was read
  const U32 room = (U32)got - COPROC_BLOCK_DATA_OFFSET;
  // The noise samples are served first and the echo gets the rest. With 1000 bytes after the
  // header, noise takes 50 and samples 950; the remaining 3146 echo samples stay zero.
  const U32 noise = room < (U32)NOISE_SAMPLES ? room : (U32)NOISE_SAMPLES;
  const U32 samples = room - noise < (U32)SONAR_SAMPLES ? room - noise : (U32)SONAR_SAMPLES;
  S_DEMULTIPLEX_vGetExtractRxData(pData, (U8)b.s16RecieverNumber, (U16)noise, samples, s_au8RawNoiseData,
                                  s_au8RawSonarData);
}

// The largest sample from index 50 on (the first of equal maxima), and its index.
static U32 s_peak(U32* pIndex)
{
  // If every sample is zero the index stays 0, so a missing echo evaluates as signal 0 at depth 0.
  U32 best = 0, at = 0;
  for (U32 i = 50; i < SONAR_SAMPLES; i++)
    if (s_au8RawSonarData[i] > best) best = s_au8RawSonarData[i], at = i;
  *pIndex = at;
  return best;
}

enum { SAMPLE_PERIOD_US = 26 };

static void T_INLINETEST_vCheckSonarTestResults(void)
{
  SONAR_DISPLAY_DATA& d = s_sonarCurrentDisplayData;
  d.u16Signal = d.u16Depth = d.u16Noise = 0;
  // Counts each evaluation, including those fed by the test support.
  timeoutCnt++;
  U32 at = 0;
  d.u16Signal = (U16)s_peak(&at);
  // Works out to index / 16: index 1600 is 41,600 us and gives 100. The last index, 4095, is
  // 106,470 us and gives 255, hence the need for 32 bits.
  d.u16Depth = (U16)(at * SAMPLE_PERIOD_US / 416);  // in 32 bits: no wrap at 65,536 us
  U32 sum = 0;
  for (U8 n : s_au8RawNoiseData) sum += n;
  // The whole-number mean of 50 bytes cannot exceed 255, so the cast loses nothing.
  d.u16Noise = (U8)(sum / NOISE_SAMPLES);
  const V3_BEAM_DATA& b = s_testParams.aBeamData[s_CurrentBeam.load() % BEAMS];
  // Both ends of a range count as a pass. The operands are promoted to int, so a negative limit
  // compares as negative against the unsigned reading.
  d.bSignalPass = b.s16MinSignalLevel <= d.u16Signal && d.u16Signal <= b.s16MaxSignalLevel;
  d.bDepthPass = b.s16MinDepth <= d.u16Depth && d.u16Depth <= b.s16MaxDepth;
  d.bNoisePass = d.u16Noise <= b.s16NoiseFloor;
  // The three checks must pass on the same ping. Otherwise the result stays PENDING until the
  // evaluations times the interval reach the time-out: at 100 ms and a limit of 1000 the tenth
  // miss gives FAIL. With a time-out of 0 the first miss does.
  if (d.bSignalPass && d.bDepthPass && d.bNoisePass) {
    s_eTestResult = PASS;
    timeoutCnt = 0;
  } else if (timeoutCnt * s_s32timeBetweenPingsMs >= s_s32BeamTimeoutms) {
    s_eTestResult = FAIL;
    timeoutCnt = 0;
  }
}

// Replaces the ping with given samples and then takes the normal evaluation, so repeated calls
// also advance the time-out count.
void T_INLINETEST_vEvaluateSonarForTest(const U8* pu8Sonar, const U8* pu8Noise)
{
  memcpy(s_au8RawSonarData, pu8Sonar, sizeof s_au8RawSonarData);
  memcpy(s_au8RawNoiseData, pu8Noise, sizeof s_au8RawNoiseData);
  T_INLINETEST_vCheckSonarTestResults();
}

// The beam index without a transmit set-up (the DI row) and indexes past the table fail
// instead of resetting the unit.
static bool s_beamPingable(void) { return s_CurrentBeam.load() < BEAM_ROWS - 1; }

// One tick of the sonar test. A beam that cannot be pinged is reported as failed once; later ticks
// just redraw.
static void T_INLINETEST_HandleTestSonarBeam(void)
{
  if (!s_beamPingable()) {
    if (s_bReturnPingResults) {
      s_eTestResult = FAIL;
      T_INLINETEST_vSendString("Sonar Test Fail,0,0,0");
      s_bReturnPingResults = false;
    }
    s_redraw();
    return;
  }
  T_INLINETEST_vPingForSonarTestData(aBeamOrder[s_CurrentBeam.load()].sonarBeamEnum);
  // The result line goes out on the tick after the one that reached the verdict. That tick has
  // pinged again, but its samples are not evaluated, so the figures sent are those of the deciding
  // ping.
  if (s_eTestResult == PENDING) {
    T_INLINETEST_vCheckSonarTestResults();
  } else if (s_bReturnPingResults) {
    const SONAR_DISPLAY_DATA& d = s_sonarCurrentDisplayData;
    char line[64];
    snprintf(line, sizeof line, s_eTestResult == PASS ? "Sonar Test Pass,%d,%d,%d" : "Sonar Test Fail,%d,%d,%d",
             d.u16Signal, d.u16Depth, d.u16Noise);
    T_INLINETEST_vSendString(line);
    // Counts reported beams, passed or failed; refused beams return earlier and are not counted.
    // s_finish stores the number with the limits.
    s_testParams.u8NumberSonarBeams++;
    s_bReturnPingResults = false;
  }
  s_redraw();
}

static void s_sonarTest(const S32* v)
{
  // Stops the previous run's ticks before its beam and limits are replaced.
  s_stopTimer();
  s_eTestResult = PENDING;
  const U8 beam = (U8)v[1];
  s_CurrentBeam = beam;
  V3_BEAM_DATA& b = s_testParams.aBeamData[beam % BEAMS];
  // Listed in the order of the command's fields 2 to 9, so this order is part of the protocol and
  // must not follow a rearranged struct.
  S16* fields[] = {&b.s16TransmitFrequency, &b.s16RecieverNumber, &b.s16Bandwidth, &b.s16MinSignalLevel,
                   &b.s16MaxSignalLevel,    &b.s16MinDepth,       &b.s16MaxDepth,  &b.s16NoiseFloor};
  for (int i = 0; i < 8; i++) *fields[i] = (S16)v[2 + i];
  s_s32BeamTimeoutms = v[10];
  // Power, interval and cycles are optional and nested: each is taken only if the ones before it
  // are at least 1. Fields 11 to 13 of "0,50,4" change nothing, and the values of the earlier
  // command stay in force.
  if (v[11] >= 1) {
    s_s32TxPower = v[11];
    if (v[12] >= 1) {
      s_s32timeBetweenPingsMs = v[12];
      if (v[13] >= 1) s_s32TxCycles = v[13];
    }
  }
  SONAR_DISPLAY_DATA& d = s_sonarCurrentDisplayData;
  d.bDepthPass = d.bSignalPass = d.bNoisePass = FALSE;
  // Set before the timer starts, so the run it begins will deliver its line.
  s_bReturnPingResults = true;
  timeoutCnt = 0;
  s_startTimer(15, s_s32BeamTimeoutms != 0 ? (TICKS)s_s32timeBetweenPingsMs : 0);
}

// One ping answered directly in the reply, without timer or verdict. It overwrites the beam's
// frequency, receiver and bandwidth but leaves its limits alone.
static void s_sonarTuning(const S32* v, char* reply)
{
  const U8 beam = (U8)v[1];
  s_CurrentBeam = beam;
  V3_BEAM_DATA& b = s_testParams.aBeamData[beam % BEAMS];
  b.s16TransmitFrequency = (S16)v[2];
  b.s16RecieverNumber = (S16)v[3];
  b.s16Bandwidth = (S16)v[4];
  s_eTestResult = PENDING;
  if (!s_beamPingable()) {
    snprintf(reply, COMMAND_BUFFER, "0");
    return;
  }
  T_INLINETEST_vPingForSonarTestData(aBeamOrder[beam].sonarBeamEnum);
  U32 at = 0;
  const U32 peak = s_peak(&at);
  // Field 6 selects the answer: below 100 the peak value alone, otherwise the samples around the
  // depth in field 5.
  if (v[6] < 100) {
    snprintf(reply, COMMAND_BUFFER, "%u", (unsigned)peak);
    return;
  }
  // The inverse of the depth formula in the evaluation: depth 100 gives 100 * 416 / 26 = sample
  // 1600, and the reply covers samples 1591 to 1609.
  const S64 centre = (S64)v[5] * 416 / SAMPLE_PERIOD_US;  // the station's depth may pass 32 bits
  std::string out;
  char one[32];
  for (S64 i = centre - 9; i <= centre + 9; i++) {
    // Near the ends the list simply gets shorter: around sample 3 it runs from 0 to 12. A depth
    // beyond the record leaves it empty.
    if (i < 0 || i >= SONAR_SAMPLES) continue;
    if (i == centre) snprintf(one, sizeof one, ">> %d << ", s_au8RawSonarData[i]);
    else snprintf(one, sizeof one, "%d, ", s_au8RawSonarData[i]);
    out += one;
  }
  snprintf(reply, COMMAND_BUFFER, "%s", out.c_str());
}

// ---- other tests

static void s_nmeaLoop(char* reply)
{
  static const char sent[] = "%TEST PASSED\n";
  U_UART_bTransmitData(2, sent, (S32)strlen(sent));
  // Room for the 14 characters the loop may take, and the terminator.
  char got[15] = "";
  size_t n = 0;
  U8 raw[4] = {};
  // each character awaited as long as the first
  while (n < 14 && L_QUEUE_GetWaitTicks(Q_RECEIVE_UART2, raw, 250) == 0) {
    got[n++] = (char)raw[0];
    // The line end finishes the wait, so a good echo does not have to sit out the 250 ticks of a
    // silent port.
    if (raw[0] == '\n') break;
  }
  got[n] = 0;
  // The text has 13 characters, so comparing 14 takes in the terminator as well and a partial echo
  // cannot pass.
  const TEST_RESULT r = strncmp(got, sent, 14) == 0 ? PASS : FAIL;
  s_eTestResult = r;
  snprintf(reply, COMMAND_BUFFER, "External NMEA Test %s%s", r == PASS ? "Pass " : "Fail", got);
}

// The unit's own address on eth0 as the network seam gives it (none where the network is not
// the unit's to use).
static bool s_eth0(char* address, size_t room)
{
  struct in_addr a;
  a.s_addr = HP_UDP_u32OwnAddress();
  if (a.s_addr == 0) return false;
  inet_ntop(AF_INET, &a, address, (socklen_t)room);
  return true;
}

// Receives the argument unsplit, since T_INLINETEST_bRunTest leaves the buffer of test 20 alone.
// The address therefore starts at text + 3, after "20,".
static void s_ethernet(char* text)
{
  s_eTestResult = PENDING;
  char addressString[20] = "";
  char ErrorString[256] = "";
  char own[INET_ADDRSTRLEN] = "";
  if (!s_eth0(own, sizeof own)) {
    log_me("\033[31m%s\033[0m", "Fail--Error--No ethernet address");
    snprintf(text, COMMAND_BUFFER, "Ethernet Test Fail--Error--No ethernet address");
    return;
  }
  log_me("\033[32mEthernet Address %s\033[0m", own);
  // Without an address nothing is tried; the result stays PENDING, which the reply words as a
  // failure.
  if (strlen(text) > 3) {
    log_me("unit address:  %s", text + 3);
    snprintf(addressString, sizeof addressString, "%s", text + 3);
    // The buffer goes in holding the address, and what the test leaves there ends the reply.
    snprintf(ErrorString, sizeof ErrorString, "%s", addressString);
    s_eTestResult = H_INLINETEST_eEthernetTest(ErrorString);
  }
  // Composed from the two copies because text, which held the address, is being overwritten here.
  snprintf(text, COMMAND_BUFFER, "Ethernet Test %sping address %s %s", s_eTestResult == PASS ? "Pass--" : "Fail--",
           addressString, ErrorString);
}

// The link to a test device on RFCOMM channel 1: its signal strength and an echo of
// "Hello World". Every failure fails the test with its reply; the unit runs on.
static void T_INLINETEST_vBluetoothTest(const char* pcAddress, char* text)
{
  s_eTestResult = PENDING;
  if (!pcAddress[0]) {
    strcpy(text, "#NAK");
    return;
  }
  char dest[18];
  // Copied before any reply is written, since pcAddress points into the same buffer as text. The
  // 17 characters of a colon-separated Bluetooth address just fit.
  snprintf(dest, sizeof dest, "%s", pcAddress);
  char line[300];
  snprintf(line, sizeof line, "dest = %s", dest);
  log_me("%s", line);
  T_INLINETEST_vSendString(line);
  snprintf(line, sizeof line, "Connecting to %s ...", dest);
  log_me("%s", line);
  T_INLINETEST_vSendString(line);
  // Remains in the reply when no signal strength could be read.
  int rssi = 9999;
  bool pass = false;
  const int sock = HP_BT_iRfcommConnect(dest, 1);
  if (sock < 0) {
    snprintf(line, sizeof line, "Error connecting %s\n", strerror(errno));
    T_INLINETEST_vSendString(line);
    printf("Error connecting\n");
  } else {
    snprintf(line, sizeof line, "Connection established, sock = %d\n", sock);
    T_INLINETEST_vSendString(line);
    T_INLINETEST_vSendString("Starting btrssi");
    bool read = true;
    // Reads until the first negative value, at most 100 times. Running out of tries is not a
    // failure and the echo test still follows; a failed read skips it.
    for (int i = 0; i < 100; i++) {
      if (HP_BT_iReadRssi(dest, &rssi) != 0) {
        T_INLINETEST_vSendString("Not connected.");
        read = false;
        break;
      }
      snprintf(line, sizeof line, "RSSI return value: %d\n", rssi);
      T_INLINETEST_vSendString(line);
      if (rssi < 0) break;
    }
    static const char hello[] = "Hello World";
    if (read && write(sock, hello, 11) != 11) {
      snprintf(line, sizeof line, "Write failed: %s\n", strerror(errno));
      T_INLINETEST_vSendString(line);
      printf("Write failed:\n");
    } else if (read) {
      char got[12];
      memset(got, 'X', sizeof got);
      // Waits up to a second for the echo, so a silent device cannot hold the task in the read.
      struct pollfd p = {sock, POLLIN, 0};
      const ssize_t n = poll(&p, 1, 1000) > 0 ? ::read(sock, got, 11) : -1;
      if (n <= 0) {
        snprintf(line, sizeof line, "Read failed: %s\n", n == 0 ? "no data" : strerror(errno));
        T_INLINETEST_vSendString(line);
        printf("Read failed:\n");
      } else {
        // At most 11 bytes were read into 12, so the terminator fits.
        got[n] = 0;
        snprintf(line, sizeof line, "we read: %s", got);
        log_me("%s", line);
        T_INLINETEST_vSendString(line);
        // The echo must arrive complete in this one read; a shorter piece fails the test.
        pass = n == 11 && memcmp(got, hello, 11) == 0;
      }
    }
    // Reached from every outcome after a successful connect, so the socket does not outlive the
    // test.
    close(sock);
  }
  s_eTestResult = pass ? PASS : FAIL;
  log_me("RSSI value: %d\r\n", rssi);
  snprintf(text, COMMAND_BUFFER, "Bluetooth Test--%sRSSI value: %d", pass ? "Pass--" : "Fail--", rssi);
}

static void s_finish(bool passed, char* text)
{
  s_eCurrentTest = passed ? TESTING_FINISHED_PASS : TESTING_FINISHED_FAIL;
  // In a user run just the finished screen changes: nothing is stored, and the buffer keeps the
  // command's own text as the reply.
  if (s_eTestControl != PC_DRIVEN_TEST) return;
  if (passed) {
    U32 p = 0;
    H_DATABASE_bFetchU32(FCC("STTP"), &p, nullptr, nullptr);
    // Adds the overall-pass bit to those already recorded. If the fetch fails p is 0 and this bit
    // stands alone.
    s_u32PassedTests = p | (1u << 30);
    H_DATABASE_bUpdateEverythingU32(FCC("STTP"), s_u32PassedTests, P_TESTMODE, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  }
  L_SEMA_Signal(SEMA_NVRAM_UPDATE);
  SONAR_DATA_BLOCK block;
  // The record may be shorter than the block, so the rest goes to storage as zeros. The limits are
  // stored after a failed run too.
  memset(&block, 0, sizeof block);
  memcpy(block.au8Data, &s_testParams, sizeof s_testParams);
  U_INLINETEST_bWriteSonarData(&block);
  strcpy(text, passed ? "#ACK" : "#NAK");
}

BOOLEAN T_INLINETEST_bRunTest(U8* pu8Buffer)
{
  char* text = (char*)pu8Buffer;
  // Read before any splitting, while the buffer still holds the whole argument.
  const S32 number = (S32)strtol(text, nullptr, 10);
  S32 v[FIELDS];
  const char* s[FIELDS];
  // Tests 3, 20, 31, 32 and 46 belong to neither group: their text stays whole, s_eCurrentTest is
  // not set here, and v and s stay uninitialised. A case that reads v or s must therefore be in
  // the matching group.
  const bool parsesInts = !(number == 3 || number == 20 || number == 46 || number == 31 || number == 32 ||
                            number == 13 || number == 14 || number == 47);
  if (parsesInts) {
    scan_ints(text, v);
    s_eCurrentTest = v[0];
  } else if (number == 13 || number == 14 || number == 47) {
    scan_strs(text, s);
    s_eCurrentTest = number;
  }
  // Starts from the last value, so a check that reports no number leaves the shown one as it was.
  U32 shown = s_u32DisplayValue;
  switch (number) {
    case TESTING_KEYPAD:
      s_eTestResult = PENDING;
      s_stopTimer();
      s_eCurrentKey = TESTING_KEY_VIEW_DOWN;
      // This single event is the key test's time-out, 2000 ticks unless field 1 gives another.
      s_startTimer(v[1] > 0 ? s_timeout(v[1]) : 2000, 0);
      text[0] = 0;
      s_redraw();
      break;
    case TESTING_DISPLAY:
      s_eTestResult = PENDING;
      s_stopTimer();
      // Already above the 4 that the key handler asks for, so Menu is accepted from the start.
      s_s32DisplayNextColor = 5;
      // Mode 0 cycles colours on the timer, 1 shows the splash screen, 2 a fixed colour. Other
      // modes keep the previous picture settings.
      if (v[1] == 0) {
        s_s32DisplaySplash = 0;
        s_s32DisplayColor = -1;
        s_startTimer(500, 500);
      } else if (v[1] == 1) {
        s_s32DisplaySplash = 1;
        s_s32DisplayColor = -1;
      } else if (v[1] == 2) {
        s_s32DisplaySplash = 0;
        // Packs 8-bit red, green and blue into 5, 6 and 5 bits by dropping the low ones: 255, 128,
        // 0 gives 0xF800 + 0x0400 + 0 = 0xFC00.
        s_s32DisplayColor = (S32)((((U32)v[2] & 0xF8) << 8) + (((U32)v[3] & 0xFC) << 3) + (((U32)v[4] & 0xFF) >> 3)) & 0xFFFF;
      }
      text[0] = 0;
      s_redraw();
      break;
    case TESTING_CONTRAST:
      text[0] = 0;
      s_redraw();
      break;
    case TESTING_BACK_LIGHT:
      s_eTestResult = PENDING;
      s_stopTimer();
      s_s32backlightLevelCount = v[1] != 0 ? v[1] : 3;
      // Field 2 is the level plus one, because 0 also means the field was missing: 1 sets level 0.
      if (v[2] >= 1) {
        H_BACKLIGHT_vChangeIntensity((U32)(v[2] - 1));
        snprintf(text, COMMAND_BUFFER, "Backlight is now level %d\n", v[2] - 1);
      } else {
        s_startTimer(500, 500);
        text[0] = 0;
      }
      break;
    case TESTING_BUZZER:
      s_eTestResult = PENDING;
      s_stopTimer();
      s_startTimer(500, 500);
      break;  // the buffer reads as its first field
    case TESTING_SONAR:
      s_sonarTest(v);
      text[0] = 0;
      break;
    case TESTING_SPEED: {
      s_eTestResult = PENDING;
      s_testParams.s16MaxSpeed = (S16)v[1];
      s_testParams.s16MinSpeed = (S16)v[2];
      // The command gives the maximum first and the minimum second, while the check takes them the
      // other way round. The temperature tests swap them too; the battery check takes the
      // command's order.
      const TEST_RESULT r = s_poll(v[3], [&] { return H_INLINETEST_eTestSpeed(&shown, (S16)v[2], (S16)v[1]); });
      s_u32DisplayValue = shown;
      s_eTestResult = r;
      if (r == PENDING) snprintf(text, COMMAND_BUFFER, "Paddle Wheel Test --No speed detected");
      else snprintf(text, COMMAND_BUFFER, "%s, %d", r == PASS ? "Paddle Wheel Test Pass " : "Paddle Wheel Test Fail ", (int)shown);
      // Leaving the test on a pass returns the screen to the status text; a failure keeps showing
      // its reading.
      if (r == PASS) s_eCurrentTest = WAITING_FOR_TEST;
      s_redraw();
      break;
    }
    case TESTING_TRANSDUCER_WATER_TEMPERATURE:
    case TESTING_SPEED_WATER_TEMPERATURE: {
      s_eTestResult = PENDING;
      H_COPROC_vReadAdcInputs();
      const bool transducer = number == TESTING_TRANSDUCER_WATER_TEMPERATURE;
      const TEST_RESULT r = s_poll(v[3], [&] {
        return transducer ? H_INLINETEST_eTestTransducerWaterTemperatue(&shown, (S16)v[2], (S16)v[1])
                          : H_INLINETEST_eTestSpeedWaterTemperatue(&shown, (S16)v[2], (S16)v[1]);
      });
      s_u32DisplayValue = shown;
      s_eTestResult = r;
      // The temperature limits are kept only after a pass, unlike the speed, battery and GPS
      // limits, which are stored before measuring.
      if (r == PASS) {
        (transducer ? s_testParams.s16MaxTransducerTemp : s_testParams.s16MaxPaddleWheelTemp) = (S16)v[1];
        (transducer ? s_testParams.s16MinTransducerTemp : s_testParams.s16MinPaddleWheelTemp) = (S16)v[2];
        s_eCurrentTest = WAITING_FOR_TEST;
      }
      if (r == PENDING) strcpy(text, "#NAK");
      else
        snprintf(text, COMMAND_BUFFER, "%s%s, %d", transducer ? "Transducer Water Test " : "Speed Water Test ",
                 s_passFail(r), (int)shown);
      s_redraw();
      break;
    }
    case TESTING_BATTERY_VOLTAGE: {
      s_eTestResult = PENDING;
      H_COPROC_vReadAdcInputs();
      s_testParams.s16MaxVoltage = (S16)v[1];
      s_testParams.s16MinVoltage = (S16)v[2];
      const TEST_RESULT r = s_poll(v[3], [&] { return H_INLINETEST_eBatteryVoltage(&shown, v[1], v[2]); });
      s_u32DisplayValue = shown;
      s_eTestResult = r;
      if (r == PASS) s_eCurrentTest = WAITING_FOR_TEST;
      snprintf(text, COMMAND_BUFFER, "Battery Test %s, %d", s_passFail(r), (int)shown);
      s_redraw();
      break;
    }
    case TESTING_NAND_MAP:
    case TESTING_NAND_SIM: {
      s_eTestResult = PENDING;
      // Missing names are passed as null. The names lie in the command buffer, so the check has to
      // run before the reply is written.
      const TEST_RESULT r = H_INLINETEST_eCheckNand(s[1][0] ? s[1] : nullptr, s[2][0] ? s[2] : nullptr,
                                                    strcmp(s[3], "1") == 0 ? TRUE : FALSE);
      s_eTestResult = r;
      if (r == PASS) s_eCurrentTest = WAITING_FOR_TEST;
      snprintf(text, COMMAND_BUFFER, "%s%s", number == TESTING_NAND_MAP ? "NAND Map Test " : "NAND Simulator Test ",
               s_passFail(r));
      s_redraw();
      break;
    }
    case TESTING_INTERNAL_GPS: {
      s_eTestResult = PENDING;
      s_testParams.s16SatelliteNo = (S16)v[1];
      s_testParams.s16MinCNOvalue = (S16)v[2];
      s_testParams.s16MaxCNOvalue = (S16)v[3];
      // A single reading without a time-out. The command's order is satellites, minimum, maximum,
      // and the check takes the reverse.
      const TEST_RESULT r = H_INLINETEST_eTestGPS(&shown, (S16)v[3], (S16)v[2], (S16)v[1]);
      s_u32DisplayValue = shown;
      s_eTestResult = r;
      if (r == PASS) s_eCurrentTest = WAITING_FOR_TEST;
      snprintf(text, COMMAND_BUFFER, "GPS Test %s, %d", s_passFail(r), (int)shown);
      s_redraw();
      break;
    }
    case TESTING_MMC:
    case TESTING_IF_MMC_CARD_PRESENT: {
      s_eTestResult = PENDING;
      // Refused before the slot number is stored, so the last shown value survives; the result
      // stays PENDING.
      if (v[1] != 0 && v[1] != 1) {  // no slot of that number
        strcpy(text, "#NAK");
        break;
      }
      s_u32DisplayValue = (U32)v[1];
      const char* slot = v[1] == 0 ? "Left " : "Right ";
      if (number == TESTING_MMC) {
        const U32 r = H_INLINETEST_eTestMMC((U32)v[1]);
        s_eTestResult = (int)r;
        const char* what = r == PASS                    ? "Pass"
                           : r == MMC_TEST_NO_CARD      ? "Fail Card not Found"
                           : r == MMC_TEST_WRITE_FAILED ? "Fail on write"
                                                        : "Fail on read";
        if (r == PASS) s_eCurrentTest = WAITING_FOR_TEST;
        snprintf(text, COMMAND_BUFFER, "MMC Test %s in %sslot", what, slot);
      } else {
        // Unlike the test above, a pass does not return to WAITING_FOR_TEST, so the screen goes on
        // showing the card result.
        const TEST_RESULT r = H_INLINETEST_eTestMMCCardPresent((U32)v[1]);
        s_eTestResult = r;
        snprintf(text, COMMAND_BUFFER, "MMC Test %s in %sslot", r == PASS ? "Pass" : "Fail Card Still in Unit", slot);
      }
      s_redraw();
      break;
    }
    case TESTING_EXTERNAL_NMEA:
      s_eTestResult = PENDING;
      s_nmeaLoop(text);
      if (s_eTestResult == PASS) s_eCurrentTest = WAITING_FOR_TEST;
      s_redraw();
      break;
    case TESTING_ETHERNET: s_ethernet(text); break;
    case TEST_SONAR_TUNING: s_sonarTuning(v, text); break;
    case TESTING_FINISHED_PASS: s_finish(true, text); break;
    case TESTING_FINISHED_FAIL: s_finish(false, text); break;
    case TESTING_MFI:
      // no I2C bus on this platform's seams: the chip cannot be reached
      log_me("can't open %s\r\n", "/dev/i2c-1");
      strcpy(text, "MFI Chip--FAIL--cant open i2c bus");
      s_eTestResult = FAIL;
      s_eCurrentTest = WAITING_FOR_TEST;
      break;
    case TESTING_BLUETOOTH:
      T_INLINETEST_vBluetoothTest(s[1], text);
      s_eCurrentTest = WAITING_FOR_TEST;
      break;
    default: break;  // no such test: the reply is the argument (its first field)
  }
  // Says nothing about the verdict, which is in the reply text and s_eTestResult.
  return TRUE;
}

// ---- keys and timer

static void s_verdict(bool pass)
{
  // The timer is not stopped here; with no test current, its further ticks fall to the default
  // rule and cause just a redraw.
  s_eCurrentTest = WAITING_FOR_TEST;
  T_INLINETEST_vSendString(pass ? "Pass" : "Fail");
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

void T_INLINETEST_vHandleKeys(const MSG_KEY_CHANGE* pKey)
{
  // Protects the key-action texts, which the view task draws under the same mutex.
  L_MUTEX_LockWait(RES_INLINETEST);
  const int test = s_eCurrentTest;
  if (test == TESTING_KEYPAD) {
    // The keypad check advances a plain variable, so the atomic step is copied out and stored
    // back.
    TESTING_KEY step = (TESTING_KEY)s_eCurrentKey.load();
    H_INLINETEST_vHandleKeypadTest(pKey, &step, s_strLastKeyAction, s_strPrevKeyAction);
    s_eCurrentKey = step;
    T_INLINETEST_vSendString(s_strLastKeyAction);
    // The step now equals LAST_KEY, which the painter does not draw. The texts are emptied so that
    // the next keypad run starts without old actions.
    if (step >= LAST_KEY) {
      s_strLastKeyAction[0] = s_strPrevKeyAction[0] = 0;
      s_eCurrentTest = WAITING_FOR_TEST;
      T_INLINETEST_vSendString("Pass");
    }
  } else if (pKey->state == KEY_DOWN && (pKey->key == KEY_BIT_MENU || pKey->key == KEY_BIT_EXIT)) {
    // Menu means the operator saw a good result, Exit a bad one. Exit is accepted at once, while
    // Menu may be refused until enough has been shown.
    const bool menu = pKey->key == KEY_BIT_MENU;
    switch (test) {
      case TESTING_DISPLAY:
        if (menu && s_s32DisplayNextColor <= 4) {
          L_SEMA_Signal(SEMA_KEYCLICK_BAD);
          break;
        }
        s_s32DisplaySplash = 0;
        s_s32DisplayColor = -1;
        s_verdict(menu);
        break;
      case TESTING_BACK_LIGHT:
        // With the default count of 3, Menu is accepted after the third tick.
        if (menu && s_s32backlightLevelCount > 0) {
          L_SEMA_Signal(SEMA_KEYCLICK_BAD);
          break;
        }
        // Ticks go on after the last level and take the count below zero, so it is set back.
        if (menu) s_s32backlightLevelCount = 0;
        s_verdict(menu);
        break;
      case TESTING_BUZZER:
      case TEST_SONAR_TUNING: s_verdict(menu); break;
      default:
        if (menu) L_SEMA_Signal(SEMA_KEYCLICK_BAD);
        break;
    }
  } else if (pKey->state == KEY_DOWN && (test == TESTING_DISPLAY || test == TESTING_BACK_LIGHT ||
                                         test == TESTING_BUZZER || test == TEST_SONAR_TUNING)) {
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
  }
  L_MUTEX_Unlock(RES_INLINETEST);
  // Signalled after the unlock, so the view task does not wake just to wait for the mutex.
  s_redraw();
}

void T_INLINETEST_vTimerRule(void)
{
  switch (s_eCurrentTest.load()) {
    // Reports the time-out but changes neither test nor step, so later keys are still handled.
    case TESTING_KEYPAD: T_INLINETEST_vSendString("Fail--Timeout occured"); break;
    case TESTING_DISPLAY:
      s_s32DisplayNextColor++;
      s_redraw();
      break;
    case TESTING_BACK_LIGHT:
      H_INLINETEST_eTestBackLight();
      s_s32backlightLevelCount--;
      break;
    case TESTING_BUZZER: L_SEMA_Signal(SEMA_FISH_ALARM_LARGE); break;
    case TESTING_SONAR: T_INLINETEST_HandleTestSonarBeam(); break;
    default: break;
  }
  // During the keypad test this also sends the current prompt again, because the painter does the
  // sending.
  s_redraw();
}

// Leaves the ping power, interval, cycles, beam time-out and raw samples as they were; a test that
// depends on them must set them itself.
void T_INLINETEST_vResetTestsForTest(void)
{
  memset(&s_testParams, 0, sizeof s_testParams);
  memset(&s_sonarCurrentDisplayData, 0, sizeof s_sonarCurrentDisplayData);
  s_s32DisplayNextColor = 0;
  s_u32DisplayValue = 0;
  s_eCurrentKey = TESTING_KEY_VIEW_DOWN;
  s_s32backlightLevelCount = 0;
  s_CurrentBeam = 0;
  s_bReturnPingResults = false;
  timeoutCnt = 0;
  H_INLINETEST_vResetForTest();
}
