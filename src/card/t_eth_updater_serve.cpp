// The accessory update server's serving: service location, and a file served on port 50001 to
// the NMEA 2000 gateway or the 360 sonar; the serving's waits take the task's mail meanwhile.
#include <errno.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <vector>

#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "l_bytes.h"
#include "l_mbox.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_ethernet.h"
#include "t_eth_updater_int.h"

enum : U32 { URL_CONSTANT = 0x4D425CE7, WTIM_VALUE = 0x4D113F80 };

static U32 s_u32RegisteredVersion;
static bool s_bServing;                   // a file is served, or the autopilot exchange runs
static bool s_bServeAbandoned;            // mail during the serving asked to give it up
static bool s_bExchanging;                // in the autopilot exchange (counted as a serving too)
static std::vector<RTXCMSG*> s_deferred;  // its mail that waits until the exchange has ended
static std::atomic<const T_ETH_UPDATER_SLP_CALLS*> s_pSlp{nullptr};
static std::atomic<int (*)(void)> s_pfnListen{nullptr};
static std::atomic<U32> s_u32ServeWaitMs{ETH_UPDATE_WAIT_LIMIT_MS}, s_u32SettleMs{1000};

void T_ETH_UPDATER_vSetSlpForTest(const T_ETH_UPDATER_SLP_CALLS* pCalls) { s_pSlp.store(pCalls); }
void T_ETH_UPDATER_vSetListenForTest(int (*pfnListen)(void)) { s_pfnListen.store(pfnListen); }
void T_ETH_UPDATER_vSetWaitsForTest(U32 u32ServeWaitMs, U32 u32SettleMs)
{
  s_u32ServeWaitMs.store(u32ServeWaitMs ? u32ServeWaitMs : (U32)ETH_UPDATE_WAIT_LIMIT_MS);
  s_u32SettleMs.store(u32ServeWaitMs ? u32SettleMs : 1000);
}

U32 T_ETH_UPDATER_u32SettleMs(void) { return s_u32SettleMs.load(); }
void T_ETH_UPDATER_vSleepMs(U32 ms)
{
  if (ms) usleep(ms * 1000);
}

bool T_ETH_UPDATER_bServing(void) { return s_bServing; }
bool T_ETH_UPDATER_bServeAbandoned(void) { return s_bServeAbandoned; }
bool T_ETH_UPDATER_bExchanging(void) { return s_bExchanging; }
bool T_ETH_UPDATER_bAbandonIfServing(void)
{
  if (s_bServing) s_bServeAbandoned = true;
  return s_bServing;
}

// ---- URLs

BOOLEAN T_ETH_UPDATER_bClientUrlVersion(const char* pcUrl, const char* pcClientName, U32* pu32Version)
{
  if (pcUrl == nullptr || pcClientName == nullptr) return FALSE;
  const size_t n = strlen(pcClientName);
  if (strncmp(pcUrl, pcClientName, n) != 0) return FALSE;
  const char* p = pcUrl + n;
  if (p[0] != ':') return FALSE;
  for (int i = 1; i <= 4; i++)
    if (p[i] < '0' || p[i] > '9') return FALSE;
  if (p[5] != ':') return FALSE;
  if (pu32Version) *pu32Version = (U32)((p[1] - '0') * 1000 + (p[2] - '0') * 100 + (p[3] - '0') * 10 + (p[4] - '0'));
  return TRUE;
}

void T_ETH_UPDATER_vServiceUrl(const char* pcName, U32 u32Version, U32 u32Size, U16 u16Crc, const char* pcAddress,
                               char* pcOut, size_t nOut)
{
  snprintf(pcOut, nOut, "service:%s.%s:%04u:%08u:%08x:%08x://%s,%d", pcName ? pcName : "", ETH_UPDATE_AUTHORITY,
           (unsigned)u32Version, (unsigned)u32Size, (unsigned)u16Crc, (unsigned)URL_CONSTANT, pcAddress ? pcAddress : "",
           (int)ETH_UPDATE_SERVE_PORT);
}

// ---- service location

// An ice-fishing unit ('SICE') keeps off the unit network's service location, as its discovery
// client does: nothing is registered or searched for.
static bool s_bSlpOff(void)
{
  BOOLEAN ice = FALSE, valid = FALSE;
  return H_DATABASE_bFetchBoolean(FCC("SICE"), &ice, &valid, nullptr) && valid && ice;
}

SLPError T_ETH_UPDATER_eSlpReg(const char* pcUrl)
{
  if (const T_ETH_UPDATER_SLP_CALLS* p = s_pSlp.load()) return p->pfnReg ? p->pfnReg(pcUrl) : SLP_OK;
  if (s_bSlpOff()) return SLP_NETWORK_INIT_FAILED;
  SLPHandle h = nullptr;
  if (SLPOpen("en", SLP_FALSE, &h) != SLP_OK) return SLP_NETWORK_INIT_FAILED;
  SLPError code = SLP_OK;
  SLPError e = SLPReg(h, pcUrl, SLP_LIFETIME_MAXIMUM, "", "", SLP_TRUE,
                      [](SLPHandle, SLPError err, void* c) {
                        log_me("T_ETH_UPDATER_vRegisterService: Register callback %d", (int)err);
                        *(SLPError*)c = err;
                      },
                      &code);
  SLPClose(h);
  return e != SLP_OK ? e : code;
}

static SLPError s_eSlpDereg(const char* pcUrl)
{
  if (const T_ETH_UPDATER_SLP_CALLS* p = s_pSlp.load()) return p->pfnDereg ? p->pfnDereg(pcUrl) : SLP_OK;
  if (s_bSlpOff()) return SLP_NETWORK_INIT_FAILED;
  SLPHandle h = nullptr;
  if (SLPOpen("en", SLP_FALSE, &h) != SLP_OK) return SLP_NETWORK_INIT_FAILED;
  SLPError code = SLP_OK;
  SLPError e = SLPDereg(h, pcUrl, [](SLPHandle, SLPError err, void* c) { *(SLPError*)c = err; }, &code);
  SLPClose(h);
  return e != SLP_OK ? e : code;
}

bool T_ETH_UPDATER_bSlpFind(const char* pcType, SLPSrvURLCallback* pfnCallback)
{
  if (const T_ETH_UPDATER_SLP_CALLS* p = s_pSlp.load()) {
    if (p->pfnFind) p->pfnFind(pcType, pfnCallback);
    return true;
  }
  if (s_bSlpOff()) return false;
  SLPHandle h = nullptr;
  if (SLPOpen("en", SLP_FALSE, &h) != SLP_OK) return false;
  S32 code = 0;
  SLPFindSrvs(h, pcType, "", "", pfnCallback, &code);
  SLPClose(h);
  return true;
}

static std::string s_registeredUrl(S32 row, U32 u32Version)
{
  const ETH_UPDATE_INFO& r = T_ETH_UPDATER_rRow(row);
  char address[T_ETHERNET_IP_TEXT_BYTES + 1] = "";
  T_ETHERNET_vGetIPAddress(address);
  char url[ETH_UPDATE_URL_BYTES];
  T_ETH_UPDATER_vServiceUrl(T_ETH_UPDATER_rKind(row).updateName, u32Version, r.fileSize, r.crcVal, address, url, sizeof url);
  return url;
}

static void s_vRegisterService(S32 row, U32 u32Version)
{
  s_u32RegisteredVersion = u32Version;
  const std::string url = s_registeredUrl(row, u32Version);
  log_me("T_ETH_UPDATER_vRegisterService: Registering %s", url.c_str());
  T_ETH_UPDATER_eSlpReg(url.c_str());
}

static void s_vUnregisterService(S32 row)
{
  const std::string url = s_registeredUrl(row, s_u32RegisteredVersion);
  log_me("T_ETH_UPDATER_vUnRegisterService: %s", url.c_str());
  s_eSlpDereg(url.c_str());
}

// ---- serving on port 50001

// Mail that gives an autopilot exchange up; the rest waits for the task's loop, as it did while
// the exchange held the task.
static bool s_bEndsExchange(const GENERIC_MESSAGE* g)
{
  if (g->Cmd == CMD_ID_SHUTDOWN || g->Cmd == CMD_ID_RESET_POS) return true;
  const MESSAGE_NEW_DATA* m = (const MESSAGE_NEW_DATA*)g;
  return g->Cmd == CMD_ID_NEW_DATA && (m->FourCharId == FCC("CSD0") || m->FourCharId == FCC("CSD1"));
}

void T_ETH_UPDATER_vMailWhileServing(void)
{
  while (RTXCMSG* mail = L_MBOX_Receive(M_ETHUPDATE)) {
    if (s_bExchanging && !s_bEndsExchange((const GENERIC_MESSAGE*)mail)) {
      s_deferred.push_back(mail);
      continue;
    }
    T_ETH_UPDATER_vHandleMail(mail);
    H_MEMORY_vDumpMail(mail);
  }
}

// The exchange's waiting mail goes back to the mailbox, in the order it came.
static void s_vResendDeferred(void)
{
  for (RTXCMSG* mail : s_deferred)
    if (L_MBOX_Send(M_ETHUPDATE, mail, mail->MsgPriority, mail->sema) != 0) H_MEMORY_vDumpMail(mail);
  s_deferred.clear();
}

// Waits for fd to become ready (events), at most the serving wait, taking mail meanwhile;
// FALSE when the time is up, the serving was given up or the socket failed.
static bool s_bServeWait(int fd, short events)
{
  const U64 end = L_CLOCK_qwGetTimeInMillis() + s_u32ServeWaitMs.load();
  for (;;) {
    if (s_bServeAbandoned) return false;
    struct pollfd p = {fd, events, 0};
    const int n = poll(&p, 1, ETH_UPDATE_SERVE_TICK_MS);
    if (n > 0) return (p.revents & events) != 0 || (p.revents & POLLHUP) != 0;
    if (n < 0 && errno != EINTR) return false;
    T_ETH_UPDATER_vMailWhileServing();
    if (L_CLOCK_qwGetTimeInMillis() >= end) return false;
  }
}

// A connection's sends and receives block for at most one tick (time-outs set on its socket),
// so that a packet or an answer takes one system call, not a poll and the call. After a tick
// that moved nothing the mail is taken and the serving wait checked, as the polling wait does.
static bool s_bTickWaits(int fd)
{
  const timeval tick = {0, ETH_UPDATE_SERVE_TICK_MS * 1000};
  return setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tick, sizeof tick) == 0 &&
         setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tick, sizeof tick) == 0;
}

static U64 s_qwServeEnd(void) { return L_CLOCK_qwGetTimeInMillis() + s_u32ServeWaitMs.load(); }

// After a send or receive that moved nothing (k <= 0): TRUE when only its tick ran out (or a
// signal came) and the wait that ends at endMs goes on.
static bool s_bTickAgain(ssize_t k, U64 endMs)
{
  if (k == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return false;
  T_ETH_UPDATER_vMailWhileServing();
  return L_CLOCK_qwGetTimeInMillis() < endMs;
}

// Each part sent starts the serving wait anew, as each wait for the socket did.
static bool s_bSendAll(int fd, const U8* p, size_t n)
{
  for (U64 end = s_qwServeEnd(); n > 0;) {
    if (s_bServeAbandoned) return false;
    const ssize_t k = send(fd, p, n, MSG_NOSIGNAL);
    if (k > 0) {
      p += k, n -= (size_t)k, end = s_qwServeEnd();
    } else if (!s_bTickAgain(k, end)) {
      return false;
    }
  }
  return true;
}

static bool s_bReceive4(int fd, U8 answer[4])
{
  memset(answer, 0, 4);
  size_t got = 0;
  for (U64 end = s_qwServeEnd(); got < 4;) {
    if (s_bServeAbandoned) return false;
    const ssize_t k = recv(fd, answer + got, 4 - got, 0);
    if (k > 0) {
      got += (size_t)k, end = s_qwServeEnd();
    } else if (!s_bTickAgain(k, end)) {
      return false;
    }
  }
  return true;
}

static bool s_bRequest(int fd, const char* pcWord, const U8 arg[4], const char* pcExpect, const char* pcSent,
                       const char* pcGood, U8 answer[4])
{
  U8 m[8] = {};
  memcpy(m, pcWord, 4);
  memcpy(m + 4, arg, 4);
  if (!s_bSendAll(fd, m, sizeof m)) return false;
  log_me("T_ETH_UPDATER_vHandleConnection--sent %s", pcSent);
  if (!s_bReceive4(fd, answer)) return false;
  if (pcExpect && memcmp(answer, pcExpect, 4) != 0) return false;
  if (pcGood) log_me("T_ETH_UPDATER_vHandleConnection--%s", pcGood);
  return true;
}

// One accessory's transfer; TRUE when it answered "DONE".
static bool s_bServeOne(int fd, ETH_UPDATE_INFO& r)
{
  U8 arg[4] = {}, answer[4];
  char digits[16];
  snprintf(digits, sizeof digits, "%04u", (unsigned)(r.updateVersion % 10000));
  memcpy(arg, digits, 4);
  if (!s_bRequest(fd, "WSWU", arg, "ACK ", "WSWU", "WSWU ACK", answer)) return false;
  memset(arg, 0, 4);
  if (!s_bRequest(fd, "RPKS", arg, nullptr, "RPKS", nullptr, answer)) return false;
  const U32 packet = L_BYTES_u32GetLE(answer);
  if (packet < ETH_UPDATE_MIN_PACKET || packet > ETH_UPDATE_MAX_PACKET) return false;
  log_me("T_ETH_UPDATER_vHandleConnection--got packet size");
  L_BYTES_vPut32LE(arg, r.fileSize);
  if (!s_bRequest(fd, "WSWS", arg, "ACK ", "WSWS", "WSWS ACK", answer)) return false;
  if (!s_bRequest(fd, "WSWS", arg, "ACK ", "WSWS-2", "WSWS-2 ACK", answer)) return false;
  L_BYTES_vPut32LE(arg, WTIM_VALUE);
  if (!s_bRequest(fd, "WTIM", arg, "ACK ", "WTIM", "WTIM ACK", answer)) return false;
  memset(arg, 0, 4);
  if (!s_bRequest(fd, "WSWD", arg, "ACK ", "WSWD", "WSWD ACK", answer)) return false;
  std::vector<U8> buffer(packet);
  for (U32 offset = 0; offset < r.fileSize;) {
    const size_t want = r.fileSize - offset < packet ? r.fileSize - offset : packet;
    if (!T_ETH_UPDATER_bReadAt(r.pFile, offset, buffer.data(), want)) return false;  // a resend reads the packet anew
    if (!s_bSendAll(fd, buffer.data(), want) || !s_bReceive4(fd, answer)) return false;
    if (memcmp(answer, "ACK ", 4) == 0) offset += (U32)want;  // anything else: the same packet again
  }
  memset(arg, 0, 4);
  return s_bRequest(fd, "RSTA", arg, "DONE", "RSTA", nullptr, answer);
}

int T_ETH_UPDATER_nListenOn(U16 u16Port, int nType, int nBacklog)
{
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | nType, 0);
  if (fd < 0) return -1;
  const int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_port = htons(u16Port);
  a.sin_addr.s_addr = htonl(INADDR_ANY);
  if (bind(fd, (sockaddr*)&a, sizeof a) != 0 || listen(fd, nBacklog) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

static int s_nListen(void)
{
  if (int (*pfn)(void) = s_pfnListen.load()) return pfn();
  return T_ETH_UPDATER_nListenOn((U16)ETH_UPDATE_SERVE_PORT, 0, 128);
}

static void s_vHandleConnection(void)
{
  const S32 row = T_ETH_UPDATER_s32Registered();
  if (row != NMEA2K && row != MSS) return;
  ETH_UPDATE_INFO& r = T_ETH_UPDATER_rRow(row);
  const int listener = r.pFile ? s_nListen() : -1;
  bool done = false;
  {
    std::lock_guard<std::recursive_mutex> g(T_ETH_UPDATER_rLock());
    s_bServing = true, s_bServeAbandoned = false;
  }
  if (listener >= 0) {
    T_ETH_UPDATER_vSleepMs(s_u32SettleMs.load());
    while (!done && s_bServeWait(listener, POLLIN)) {
      const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      log_me("T_ETH_UPDATER_vHandleConnection--accepted");
      done = s_bTickWaits(fd) && s_bServeOne(fd, r);
      if (!done) log_me("T_ETH_UPDATER_vHandleConnection--no accept");
      close(fd);
    }
    close(listener);
  }
  std::lock_guard<std::recursive_mutex> g(T_ETH_UPDATER_rLock());
  s_bServing = false;
  s_vUnregisterService(row);
  if (done) {
    T_ETH_UPDATER_vSetState(FINISHED_UPDATING);
    r.bQueried = false;
    std::string path = r.path;
    if (path.rfind(ETH_UPDATE_DOWNLOAD_DIR, 0) == 0) {
      T_ETH_UPDATER_vCloseRow(r);
      log_me("[%d]%s: remove %s", __LINE__, __func__, path.c_str());
      unlink(HP_Path(path.c_str()).c_str());
      sync();
    }
    r.clientVersion = 0;
    r.bClientReady = false;
  } else {
    log_me("[%d]%s: no accessory took the file: delivery given up", __LINE__, __func__);
    T_ETH_UPDATER_vSetState(ERROR_UPDATING);
  }
  T_ETH_UPDATER_vRelease();
  T_ETH_UPDATER_vRedraw();
  if (s_bServeAbandoned) T_ETH_UPDATER_vResetRows();
  s_bServeAbandoned = false;
  T_ETH_UPDATER_vRestartTimer(ETH_UPDATE_AFTER_DELIVERY_MS);
}


void T_ETH_UPDATER_vServeRegistered(bool bConfirmed)
{
  const S32 row = T_ETH_UPDATER_s32Registered();
  s_vRegisterService(row, bConfirmed ? ETH_UPDATE_NO_VERSION : T_ETH_UPDATER_rRow(row).updateVersion);
  s_vHandleConnection();
}

// ---- the autopilot exchange as a serving

void T_ETH_UPDATER_vBeginExchange(void)
{
  std::lock_guard<std::recursive_mutex> g(T_ETH_UPDATER_rLock());
  s_bServing = s_bExchanging = true, s_bServeAbandoned = false;
}

void T_ETH_UPDATER_vEndExchange(void)
{
  std::lock_guard<std::recursive_mutex> g(T_ETH_UPDATER_rLock());
  s_bServing = s_bExchanging = false;
  if (s_bServeAbandoned) T_ETH_UPDATER_vResetRows();
  s_bServeAbandoned = false;
  s_vResendDeferred();
}

void T_ETH_UPDATER_vServingResetForTest(void) { s_bServing = s_bServeAbandoned = s_bExchanging = false; }
