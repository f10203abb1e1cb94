#include "h_inlinetest.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <string>

#include "dd_sd.h"
#include "h_backlight.h"
#include "h_database.h"
#include "hp_path.h"
#include "hp_udp.h"
#include "l_bytes.h"
#include "l_sema.h"
#include "l_utils.h"
#include "t_nmea_diag.h"

// ---- sensor readings

static bool s_float(const char (&key)[5], F32* pf, bool needValid)
{
  BOOLEAN valid = FALSE;
  if (!H_DATABASE_bFetchFloat(FCC(key), pf, &valid, nullptr)) return false;
  return !needValid || valid;
}

TEST_RESULT H_INLINETEST_eTestSpeed(U32* pu32Shown, S16 s16Min, S16 s16Max)
{
  F32 f = 0;
  if (!s_float("ISTW", &f, false)) return PENDING;
  *pu32Shown = (U32)(f + 0.5f);
  return (F32)s16Min <= f && f <= (F32)s16Max ? PASS : FAIL;
}

static TEST_RESULT s_temperature(const char (&key)[5], bool needValid, U32* pu32Shown, S16 s16Min, S16 s16Max)
{
  F32 f = 0;
  if (!s_float(key, &f, needValid)) return PENDING;
  *pu32Shown = (U32)((double)f + 0.5);
  return s16Min <= f && f <= s16Max ? PASS : FAIL;
}

TEST_RESULT H_INLINETEST_eTestSpeedWaterTemperatue(U32* pu32Shown, S16 s16Min, S16 s16Max)
{
  return s_temperature("ITMS", true, pu32Shown, s16Min, s16Max);
}

TEST_RESULT H_INLINETEST_eTestTransducerWaterTemperatue(U32* pu32Shown, S16 s16Min, S16 s16Max)
{
  return s_temperature("ITMT", false, pu32Shown, s16Min, s16Max);
}

TEST_RESULT H_INLINETEST_eBatteryVoltage(U32* pu32Shown, S32 s32Max, S32 s32Min)
{
  F32 f = 0;
  if (!s_float("IVLT", &f, true)) return PENDING;
  const U32 v = (U32)(f + 0.5f);
  *pu32Shown = v;
  if (v < (U32)s32Min) return FAIL;
  return v <= (U32)s32Max ? PASS : FAIL;
}

TEST_RESULT H_INLINETEST_eAccessoryPort(void)
{
  BOOLEAN b = FALSE, valid = FALSE;
  if (!H_DATABASE_bFetchBoolean(FCC("AC01"), &b, &valid, nullptr) || !valid) return PENDING;
  return b ? PASS : FAIL;
}

TEST_RESULT H_INLINETEST_eTestGPS(U32* pu32Shown, S16 s16Max, S16 s16Min, S16 s16SatelliteNo)
{
  const U32 v = T_NMEA_u32GetAvgCnoValues((U8)s16SatelliteNo);
  *pu32Shown = v;
  if ((S32)v < s16Min) return FAIL;
  return (S32)v <= s16Max ? PASS : FAIL;
}

// ---- Ethernet

// The one's-complement sum does not depend on the byte order of its words but for a swap of
// the two halves of the result: it is taken over native 32-bit words (eight bytes a step) and
// turned into the wire's order at the end, so the result goes into a header with htons. An odd
// last byte is the high half of its wire word, as if a zero byte followed it.
U16 in_cksum(const U8* p, size_t len)
{
  uint64_t sum = 0;
  for (; len >= 8; p += 8, len -= 8) {
    uint64_t w;
    memcpy(&w, p, 8);
    sum += (w & 0xFFFFFFFFu) + (w >> 32);
  }
  for (; len >= 2; p += 2, len -= 2) {
    uint16_t w;
    memcpy(&w, p, 2);
    sum += w;
  }
  if (len) {
    const U8 last[2] = {p[0], 0};
    uint16_t w;
    memcpy(&w, last, 2);
    sum += w;
  }
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return (U16)~ntohs((uint16_t)sum);
}

enum { PING_BYTES = 64, PING_REPLY_BYTES = 192, PING_SEQUENCE = 12345, MESSAGE_ROOM = 64 };

static int s_pingFail(char* pcAddress, const char* message)
{
  snprintf(pcAddress, MESSAGE_ROOM, "%s", message);
  return -1;
}

int H_INLINETEST_iPing(char* pcAddress)
{
  struct in_addr to;
  if (inet_pton(AF_INET, pcAddress, &to) != 1) {
    printf("Bad ip address\n");
    return s_pingFail(pcAddress, "Error--Bad ip address");
  }
  // never the PC's own network: only where the unit's network seam allows the address
  if (!HP_UDP_bNetworkAllowed() || !HP_UDP_bAddressAllowed(to.s_addr)) return s_pingFail(pcAddress, "Error--socket error");
  const int fd = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (fd < 0) {
    perror("socket");
    return s_pingFail(pcAddress, "Error--socket error");
  }
  U8 out[PING_BYTES] = {};
  const U16 id = (U16)getpid();
  out[0] = ICMP_ECHO;
  memcpy(out + 4, &id, 2);
  const U16 seq = htons(PING_SEQUENCE);
  memcpy(out + 6, &seq, 2);
  const U16 sum = htons(in_cksum(out, sizeof out));
  memcpy(out + 2, &sum, 2);
  struct sockaddr_in dest = {};
  dest.sin_family = AF_INET;
  dest.sin_addr = to;
  struct timeval sent, now;
  gettimeofday(&sent, nullptr);
  const ssize_t n = sendto(fd, out, sizeof out, 0, (struct sockaddr*)&dest, sizeof dest);
  if (n < 0) {
    perror("sendto error");
    close(fd);
    return s_pingFail(pcAddress, "Error--sendto error");
  }
  if (n != (ssize_t)sizeof out) log_me("wrote %s %d chars, ret= %d\n", pcAddress, (int)sizeof out, (int)n);
  // one second for the whole exchange, whatever arrives meanwhile
  struct timeval end = sent;
  end.tv_sec += 1;
  for (;;) {
    gettimeofday(&now, nullptr);
    struct timeval left;
    timersub(&end, &now, &left);
    if (left.tv_sec < 0) left = {0, 0};
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd, &set);
    const int ready = select(fd + 1, &set, nullptr, nullptr, &left);
    if (ready < 0) {
      perror("select()");
      close(fd);
      return s_pingFail(pcAddress, "select error");
    }
    if (ready == 0) {
      log_me("No data within one second");
      close(fd);
      return s_pingFail(pcAddress, "No data within one second");
    }
    U8 in[PING_REPLY_BYTES];
    struct sockaddr_in from = {};
    socklen_t fromLen = sizeof from;
    const ssize_t got = recvfrom(fd, in, sizeof in, 0, (struct sockaddr*)&from, &fromLen);
    gettimeofday(&now, nullptr);
    if (got < 0) {
      perror("recvfrom error");
      close(fd);
      return s_pingFail(pcAddress, "recvfrom error");
    }
    if (got < 28) {
      char a[INET_ADDRSTRLEN] = "";
      inet_ntop(AF_INET, &from.sin_addr, a, sizeof a);
      log_me("packet too short (%d bytes) from %s", (int)got, a);
      close(fd);
      return s_pingFail(pcAddress, "packet too short");
    }
    const U8* icmp = in + 20;
    if (icmp[0] != ICMP_ECHOREPLY) {
      log_me("Recv: not an echo reply \n");
      continue;
    }
    log_me("Recv: echo reply\n");
    const U16 rseq = L_BYTES_u16GetBE(icmp + 6);
    U16 rid;
    memcpy(&rid, icmp + 4, 2);
    if (rseq != PING_SEQUENCE) {
      log_me("received sequence # %d\n", rseq);
      continue;
    }
    if (rid != id) {
      log_me("received id  %d\n", rid);
      continue;
    }
    const long us = (now.tv_sec - sent.tv_sec) * 1000000L + (now.tv_usec - sent.tv_usec);
    snprintf(pcAddress, MESSAGE_ROOM, "Elapsed time = %0.3f ms\n", us > 0 ? us * 0.001 : 0.001);
    log_me("%s", pcAddress);
    close(fd);
    return 0;
  }
}

TEST_RESULT H_INLINETEST_eEthernetTest(char* pcAddress) { return H_INLINETEST_iPing(pcAddress) == 0 ? PASS : FAIL; }

// ---- cards and flash

U32 H_INLINETEST_eTestMMC(U32 u32Slot)
{
  DD_SD_vUmount((U8)u32Slot);
  if (!DD_SD_bInitCard((U8)u32Slot)) return MMC_TEST_NO_CARD;
  char name[64];
  snprintf(name, sizeof name, "/mnt/mmc%u/test%04d.txt", (unsigned)u32Slot, rand() % 1000);
  const std::string path = HP_Path(name);
  log_me("Opening %s", name);
  // a card mounted read-only takes no file (the host's mount stand-in cannot refuse it itself)
  FILE* f = DD_SD_bIsHardwareWriteEnabled((U8)u32Slot) ? fopen(path.c_str(), "w") : nullptr;
  if (!f) {
    log_me("Failed opening %s for write, result = %d", name, MMC_TEST_WRITE_FAILED);
    return MMC_TEST_WRITE_FAILED;
  }
  log_me("%s opened", name);
  static const char text[] = "Testing SD write\n";
  const bool wrote = fputs(text, f) >= 0 && fflush(f) == 0 && fsync(fileno(f)) == 0;
  const bool closed = fclose(f) == 0;
  if (!wrote || !closed) {
    log_me("fprintf(fp, testStr ) == -1, result = %d", MMC_TEST_WRITE_FAILED);
    log_me("Success on write? result = %d", MMC_TEST_WRITE_FAILED);
    remove(path.c_str());
    return MMC_TEST_WRITE_FAILED;
  }
  log_me("Success on write? result = %d", 0);
  log_me("Write succeeded if we are here, result = %d", 0);
  U32 result = PASS;
  f = fopen(path.c_str(), "r");
  char line[100] = "";
  if (!f) {
    log_me("Failed opening %s for read, result = %d", name, MMC_TEST_READ_FAILED);
    result = MMC_TEST_READ_FAILED;
  } else {
    if (!fgets(line, sizeof line, f)) {
      log_me("Failed reading line from %s, result = %d", name, MMC_TEST_READ_FAILED);
      result = MMC_TEST_READ_FAILED;
    } else {
      log_me("wrote: %s read: %s", text, line);
      if (strncmp(text, line, 18) != 0) {
        log_me("strncmp failed, result = %d", MMC_TEST_READ_FAILED);
        result = MMC_TEST_READ_FAILED;
      } else {
        log_me("Strings Match--Pass!");
      }
    }
    fclose(f);
  }
  remove(path.c_str());
  return result;
}

TEST_RESULT H_INLINETEST_eTestMMCCardPresent(U32 u32Slot)
{
  sync();
  return DD_SD_bIsCardPresent((U8)u32Slot) ? PENDING : PASS;
}

static bool s_present(const char* pc)
{
  if (!pc || !*pc) return false;
  FILE* f = fopen(HP_Path(pc).c_str(), "r");
  if (!f) return false;
  fclose(f);
  return true;
}

TEST_RESULT H_INLINETEST_eCheckNand(const char* pcFile1, const char* pcFile2, BOOLEAN bRequireBoth)
{
  const bool one = s_present(pcFile1), two = s_present(pcFile2);
  if (bRequireBoth) return one && two ? PASS : FAIL;
  return one || two ? PASS : FAIL;
}

// ---- backlight

static const U32 s_au32Levels[] = {3, 6, 10};
static U32 s_u32Sequence;

TEST_RESULT H_INLINETEST_eTestBackLight(void)
{
  const U32 level = s_au32Levels[s_u32Sequence];
  H_DATABASE_bUpdateValueU32(FCC("SBAK"), level, P_TESTMODE);
  H_BACKLIGHT_vChangeIntensity(level);
  s_u32Sequence = (s_u32Sequence + 1) % 3;
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  return PASS;
}

void H_INLINETEST_vResetForTest(void) { s_u32Sequence = 0; }

// ---- keypad

namespace {
struct KeyStep {
  U32 bit;
  CURSOR_POSITION cursor;  // for the cursor key's directions
  TESTING_KEY down;
  const char* name;
};
const KeyStep s_keys[] = {
    {KEY_BIT_VIEW, CURSOR_UP, TESTING_KEY_VIEW_DOWN, "View Key--"},
    {KEY_BIT_MENU, CURSOR_UP, TESTING_KEY_MENU_DOWN, "Menu Key--"},
    {KEY_BIT_EXIT, CURSOR_UP, TESTING_KEY_EXIT_DOWN, "Exit Key--"},
    {KEY_BIT_POWER, CURSOR_UP, TESTING_KEY_POWER_DOWN, "Power Key--"},
    {KEY_BIT_GOTO, CURSOR_UP, TESTING_KEY_GOTO_DOWN, "Goto Key--"},
    {KEY_BIT_MARK, CURSOR_UP, TESTING_KEY_MARK_DOWN, "Mark Key--"},
    {KEY_BIT_INFO, CURSOR_UP, TESTING_KEY_INFO_DOWN, "Info Key--"},
    {KEY_BIT_ZOOM_OUT, CURSOR_UP, TESTING_KEY_ZOOM_OUT_DOWN, "Zoom out Key--"},
    {KEY_BIT_ZOOM_IN, CURSOR_UP, TESTING_KEY_ZOOM_IN_DOWN, "Zoom in Key--"},
    {KEY_BIT_CURSOR, CURSOR_NORTH, TESTING_KEY_CURSOR_NORTH_DOWN, "Cursor North Key--"},
    {KEY_BIT_CURSOR, CURSOR_SOUTH, TESTING_KEY_CURSOR_SOUTH_DOWN, "Cursor South Key--"},
    {KEY_BIT_CURSOR, CURSOR_EAST, TESTING_KEY_CURSOR_EAST_DOWN, "Cursor East Key--"},
    {KEY_BIT_CURSOR, CURSOR_WEST, TESTING_KEY_CURSOR_WEST_DOWN, "Cursor West Key--"},
};

const KeyStep* s_find(const MSG_KEY_CHANGE* k)
{
  for (const KeyStep& s : s_keys)
    if (s.bit == k->key && (s.bit != KEY_BIT_CURSOR || s.cursor == k->cursor)) return &s;
  return nullptr;
}

void s_append(char* text, const char* more)
{
  const size_t have = strlen(text);
  snprintf(text + have, KEY_ACTION_TEXT - have, "%s", more);
}
}  // namespace

void H_INLINETEST_vHandleKeypadTest(const MSG_KEY_CHANGE* pKey, TESTING_KEY* peStep, char* pcLastAction,
                                    char* pcPrevAction)
{
  if (pcLastAction[0]) {
    snprintf(pcPrevAction, KEY_ACTION_TEXT, "%s", pcLastAction);
    pcLastAction[0] = 0;
  }
  const bool press = pKey->state == KEY_DOWN;
  const TESTING_KEY step = *peStep;
  const bool cursorStep = step >= TESTING_KEY_CURSOR_NORTH_DOWN && step <= TESTING_KEY_CURSOR_WEST_UP;
  if (pKey->key == KEY_BIT_CURSOR && pKey->cursor == CURSOR_UP) {
    // the cursor key let go: the release of whichever direction is expected
    s_append(pcLastAction, "Cursor Key--");
    if (cursorStep && (step - TESTING_KEY_CURSOR_NORTH_DOWN) % 2 == 1 && !press) *peStep = (TESTING_KEY)(step + 1);
  } else if (const KeyStep* k = s_find(pKey)) {
    s_append(pcLastAction, k->name);
    const bool cursor = k->bit == KEY_BIT_CURSOR;
    if (step == k->down) {
      if (press) {
        *peStep = (TESTING_KEY)(step + 1);
        L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
      }
    } else if (step == k->down + 1 && !cursor) {
      if (!press) *peStep = (TESTING_KEY)(step + 1);
    } else if (step == k->down + 1 && cursor) {
      // a direction's own release comes as the cursor key let go; a press there changes nothing
    } else {
      *peStep = step < LAST_KEY ? (TESTING_KEY)(step - step % 2) : step;
      if (press || cursor) L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    }
  } else if (pKey->key == KEY_BIT_CURSOR) {
    return;  // the cursor key at another position: no name, no step, no click
  } else {
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
  }
  s_append(pcLastAction, press ? "Pressed" : "Released");
}

// ---- map files

BOOLEAN H_INLINETEST_bVerifyMapChecksums(const char* pcList)
{
  BOOLEAN verified = FALSE;
  if (H_DATABASE_bFetchBoolean(FCC("SNMV"), &verified, nullptr, nullptr) && verified) return TRUE;
  // by its argument list, never through a shell
  const char* const argv[] = {"/usr/bin/md5sum", "-c", pcList, nullptr};
  if (HP_RunProgram(argv, true, nullptr) != 0) return FALSE;
  H_DATABASE_bUpdateEverythingBoolean(FCC("SNMV"), TRUE, P_TESTMODE, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  L_SEMA_Signal(SEMA_NVRAM_UPDATE);
  return TRUE;
}
