// The accessory update server's autopilot road: the update service on TCP port 50945, open
// only while the linked motor is asked to fetch its software, and the exchange with that motor.
// Inside the exchange the task's mail is taken while it waits on the autopilot (a shutdown or a
// card change gives the exchange up, as it does a serving).
#include <arpa/inet.h>
#include <errno.h>
#include <limits.h>
#include <netinet/in.h>
#include <poll.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>

#include "gsocket.h"
#include "hp_path.h"
#include "l_bytes.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_eth_updater_int.h"
#include "u_corvio.h"

enum : U32 {
  CORVIO_WAIT_MS = 6000,
  CORVIO_EXCHANGE_LIMIT_MS = 300000,  // the longest conversation one autopilot connection may hold
  CORVIO_MAX_WAITS = 10,              // "wait" messages one conversation may send
  CORVIO_TRIES = 3,                   // deliveries of one file the motor may fail before it is given up
  REFUSED_LOG_EVERY = 100,
};

// The service takes a connection only while the unit has asked its linked motor to fetch its
// software (s_u32CorvioFetchPeer, the motor's address then) and only from that address: its
// port is open only then, and anyone else is refused at once.
static bool s_bCorvioSvcRegistered;
static int s_nCorvioListenSocket = -1;
static int s_nCorvioClientSocket = -1;
static S32 s_nCorvioClientTimeout;
static S32 s_eCorvioState;
static U32 s_u32CorvioFetchPeer;  // network order; 0: no fetch asked
static U32 s_u32CorvioRefused;
static U64 s_qwCorvioExchangeEnd;
static U32 s_u32CorvioWaits;
static std::atomic<U32> s_u32CorvioLimitMs{CORVIO_EXCHANGE_LIMIT_MS};
static std::atomic<int (*)(void)> s_pfnCorvioListen{nullptr};

void T_ETH_UPDATER_vSetCorvioListenForTest(int (*pfnListen)(void)) { s_pfnCorvioListen.store(pfnListen); }
void T_ETH_UPDATER_vSetCorvioLimitForTest(U32 u32ExchangeMs)
{
  s_u32CorvioLimitMs.store(u32ExchangeMs ? u32ExchangeMs : (U32)CORVIO_EXCHANGE_LIMIT_MS);
}

// ---- messages

void T_ETH_UPDATER_vPackMsg(const CORVIO_UPDMSG* pMsg, U8 au8Out[CORVIO_UPDMSG_BYTES])
{
  memcpy(au8Out, "KXsw", 4);
  au8Out[4] = pMsg->u8MsgId;
  au8Out[5] = pMsg->u8File;
  L_BYTES_vPut16LE(au8Out + 6, pMsg->u16Version);
  L_BYTES_vPut32LE(au8Out + 8, pMsg->u32Length);
}

void T_ETH_UPDATER_vUnpackMsg(const U8 au8In[CORVIO_UPDMSG_BYTES], CORVIO_UPDMSG* pMsg)
{
  pMsg->u32Flag = L_BYTES_u32GetLE(au8In);
  pMsg->u8MsgId = au8In[4];
  pMsg->u8File = au8In[5];
  pMsg->u16Version = L_BYTES_u16GetLE(au8In + 6);
  pMsg->u32Length = L_BYTES_u32GetLE(au8In + 8);
}

// ---- the autopilot road

static void s_vLogAddress(const char* pcWhat, U32 u32Address)
{
  const U8* o = (const U8*)&u32Address;
  log_me("[%d]%s: %s %u.%u.%u.%u", __LINE__, "T_ETH_UPDATER_vCorvioService", pcWhat, o[0], o[1], o[2], o[3]);
}

// The port of the autopilot's update service: open while a fetch is asked.
static bool s_bCorvioListen(void)
{
  if (s_nCorvioListenSocket >= 0) return true;
  if (int (*pfn)(void) = s_pfnCorvioListen.load()) {
    s_nCorvioListenSocket = pfn();
    return s_nCorvioListenSocket >= 0;
  }
  s_nCorvioListenSocket = T_ETH_UPDATER_nListenOn((U16)ETH_UPDATE_CORVIO_PORT, SOCK_NONBLOCK, 2);
  return s_nCorvioListenSocket >= 0;
}

// The fetch is over (taken, failed or lapsed): the port closes, so that every connect is
// refused by the system at once until the next fetch.
static void s_vEndCorvioFetch(void)
{
  s_u32CorvioFetchPeer = 0;
  s_nCorvioClientTimeout = 0;
  if (s_nCorvioListenSocket >= 0) close(s_nCorvioListenSocket);
  s_nCorvioListenSocket = -1;
}

// A delivery to the autopilot that cannot go on: the fetch ends and the rows wait for the next search.
static void s_vGiveUpCorvioDelivery(void)
{
  std::lock_guard<std::recursive_mutex> g(T_ETH_UPDATER_rLock());
  s_vEndCorvioFetch();
  T_ETH_UPDATER_vRelease();
  for (S32 row = KX2R; row <= KX3R; row++) T_ETH_UPDATER_rRow(row).bClientReady = false;
}

// A delivery of the row's file that did not arrive (refused, unacknowledged, never fetched): the
// motor is asked again a few times without a box; the last failure is shown once and the file
// is offered no more until the card or the download area is read again. The file stays.
static void s_vCorvioTryFailed(S32 row)
{
  std::lock_guard<std::recursive_mutex> g(T_ETH_UPDATER_rLock());
  ETH_UPDATE_INFO& r = T_ETH_UPDATER_rRow(row);
  if (++r.failedTries < CORVIO_TRIES) {
    log_me("[%d]%s: delivery %u of %u to the autopilot failed: asked again", __LINE__, __func__, (unsigned)r.failedTries,
           (unsigned)CORVIO_TRIES);
    T_ETH_UPDATER_vRelease();
    return;
  }
  log_me("[%d]%s: the autopilot took the file in none of %u deliveries: given up", __LINE__, __func__,
         (unsigned)CORVIO_TRIES);
  r.bQueried = true;
  T_ETH_UPDATER_vSetState(ERROR_UPDATING);
  T_ETH_UPDATER_vRelease();
}

// The linked motor is asked to fetch the row's software from here: only it may connect now.
// FALSE, and the delivery given up, without such a motor or without the port.
static bool s_bAskCorvioFetch(S32 row)
{
  const U32 motor = T_CORVIO_u32GetLinkedMotorAddress();
  if (motor != 0 && s_bCorvioListen()) {
    s_u32CorvioFetchPeer = motor;
    s_vLogAddress("the motor is asked to fetch its software: the service takes", motor);
    return true;
  }
  log_me("[%d]%s: no motor linked to fetch row %d (or no port): delivery given up", __LINE__, __func__, (int)row);
  s_vGiveUpCorvioDelivery();
  return false;
}

// A connection that is not the asked motor's is closed at once (logged the first time and then
// every hundredth).
static void s_vRefuse(int fd, U32 u32From)
{
  close(fd);
  if (s_u32CorvioRefused++ % REFUSED_LOG_EVERY == 0) s_vLogAddress("refused a connection not of the motor asked, from", u32From);
}

// A connection waiting on the port: TRUE with it (and its address) when one is there.
static bool s_bAcceptWaiting(int* pFd, U32* pu32From)
{
  if (s_nCorvioListenSocket < 0) return false;
  sockaddr_in from = {};
  socklen_t n = sizeof from;
  const int fd = accept4(s_nCorvioListenSocket, (sockaddr*)&from, &n, SOCK_CLOEXEC);
  if (fd < 0) return false;
  *pFd = fd;
  *pu32From = from.sin_family == AF_INET ? from.sin_addr.s_addr : 0;
  return true;
}

// While one autopilot is served, every other connection is refused at once.
static void s_vRefuseWaiting(void)
{
  int fd = -1;
  U32 from = 0;
  while (T_ETH_UPDATER_bExchanging() && s_bAcceptWaiting(&fd, &from)) s_vRefuse(fd, from);
}

// Waits up to u32WaitMs (and no later than the conversation's end) for the socket, in ticks
// between which the exchange's mail is taken and other connections are refused; the poll's
// result, or -1 when the exchange was given up.
static int s_nPollExchange(struct pollfd* p, U32 u32WaitMs)
{
  U64 end = L_CLOCK_qwGetTimeInMillis() + u32WaitMs;
  if (T_ETH_UPDATER_bExchanging() && end > s_qwCorvioExchangeEnd) end = s_qwCorvioExchangeEnd;
  for (;;) {
    s_vRefuseWaiting();
    const U64 now = L_CLOCK_qwGetTimeInMillis();
    const U32 left = now >= end ? 0 : (U32)(end - now);
    const bool tick = T_ETH_UPDATER_bExchanging() && left > (U32)ETH_UPDATE_SERVE_TICK_MS;
    const int n = poll(p, 1, tick ? (int)ETH_UPDATE_SERVE_TICK_MS : (int)left);
    if (n != 0 || !T_ETH_UPDATER_bExchanging()) return n;
    T_ETH_UPDATER_vMailWhileServing();
    if (T_ETH_UPDATER_bServeAbandoned()) return -1;
    if (left <= (U32)ETH_UPDATE_SERVE_TICK_MS) return 0;
  }
}

// Every byte to the autopilot, each part within the autopilot's wait: a peer that takes
// nothing ends the exchange instead of holding the task in a send.
static bool s_bSendToPilot(int fd, const U8* p, size_t n)
{
  while (n > 0) {
    const ssize_t k = send(fd, p, n, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (k > 0) {
      p += k, n -= (size_t)k;
      continue;
    }
    if (k < 0 && errno == EINTR) continue;
    if (k == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return false;
    struct pollfd q = {fd, POLLOUT, 0};
    if (s_nPollExchange(&q, CORVIO_WAIT_MS) <= 0 || (q.revents & POLLOUT) == 0) return false;
  }
  return true;
}

static bool s_bSendMsg(int fd, U8 id, U8 file, U16 version, U32 length)
{
  const CORVIO_UPDMSG m = {0, id, file, version, length};
  U8 b[CORVIO_UPDMSG_BYTES];
  T_ETH_UPDATER_vPackMsg(&m, b);
  return s_bSendToPilot(fd, b, sizeof b);
}

// Only the ids of the wire: a byte outside them is a broken peer.
static CORVIO_UPDMSG_ID s_eWireId(U8 u8Id)
{
  return u8Id >= UPDMSG_ACK && u8Id <= UPDMSG_END_OF_FILE ? (CORVIO_UPDMSG_ID)u8Id : UPDMSG_INVALID;
}

CORVIO_UPDMSG_ID T_ETH_UPDATER_eCorvioGetMsg(int nSocket, CORVIO_UPDMSG* pMsg, U32 u32WaitMs)
{
  for (;;) {
    // a conversation is bounded: past its time no message more is taken
    if (T_ETH_UPDATER_bExchanging() && L_CLOCK_qwGetTimeInMillis() >= s_qwCorvioExchangeEnd) return UPDMSG_TIMEOUT;
    U8 b[CORVIO_UPDMSG_BYTES];
    size_t got = 0;
    while (got < sizeof b) {
      struct pollfd p = {nSocket, POLLIN | POLLPRI, 0};
      const int n = s_nPollExchange(&p, u32WaitMs);
      if (n == 0) return UPDMSG_TIMEOUT;
      if (n < 0) return UPDMSG_INVALID;
      if ((p.revents & POLLPRI) != 0) return UPDMSG_DONE;
      const ssize_t k = recv(nSocket, b + got, sizeof b - got, 0);
      if (k <= 0) return UPDMSG_INVALID;
      got += (size_t)k;
    }
    T_ETH_UPDATER_vUnpackMsg(b, pMsg);
    if (pMsg->u8MsgId != UPDMSG_WAIT) return s_eWireId(pMsg->u8MsgId);
    if (!T_ETH_UPDATER_bExchanging()) continue;
    // "wait" is skipped, a few times: a peer that answers it for ever holds nothing for long
    if (++s_u32CorvioWaits > CORVIO_MAX_WAITS) {
      log_me("[%d]%s: the autopilot said \"wait\" %u times: the exchange ends", __LINE__, __func__, (unsigned)CORVIO_MAX_WAITS);
      return UPDMSG_TIMEOUT;
    }
    T_ETH_UPDATER_vMailWhileServing();
    if (T_ETH_UPDATER_bServeAbandoned()) return UPDMSG_INVALID;
  }
}

// The registered autopilot row's file to the connected autopilot; TRUE only when the autopilot
// acknowledged its end.
static bool s_bDeliverToCorvio(int fd, S32 row, CORVIO_UPDMSG* pLast)
{
  ETH_UPDATE_INFO& r = T_ETH_UPDATER_rRow(row);
  if (r.pFile == nullptr) return false;
  rewind(r.pFile);
  const U8 file = row == KX2R ? 'R' : row == KX2C ? 'C' : 'P';
  const U32 wait = CORVIO_WAIT_MS;
  if (!s_bSendMsg(fd, UPDMSG_SEND_SW, file, (U16)r.updateVersion, r.fileSize)) return false;
  if (T_ETH_UPDATER_eCorvioGetMsg(fd, pLast, wait) != UPDMSG_ACK) return false;
  U8 block[CORVIO_BLOCK_BYTES];
  U32 unacked = 0;
  bool ok = true;
  for (U32 sent = 0; ok && sent < r.fileSize;) {
    const size_t want = r.fileSize - sent < sizeof block ? r.fileSize - sent : sizeof block;
    if (fread(block, 1, want, r.pFile) != want) {
      ok = false;
      break;
    }
    if (!s_bSendToPilot(fd, block, want)) return false;
    sent += (U32)want;
    if (++unacked == 4) {
      if (T_ETH_UPDATER_eCorvioGetMsg(fd, pLast, wait) != UPDMSG_ACK) return false;
      unacked--;
    }
  }
  for (; unacked > 0; unacked--)
    if (T_ETH_UPDATER_eCorvioGetMsg(fd, pLast, wait) != UPDMSG_ACK) return false;
  if (!ok) return false;
  if (!s_bSendMsg(fd, UPDMSG_END_OF_FILE, pLast->u8File, pLast->u16Version, pLast->u32Length)) return false;
  return T_ETH_UPDATER_eCorvioGetMsg(fd, pLast, wait) == UPDMSG_ACK;
}

static void s_vDeleteIfInternal(ETH_UPDATE_INFO& r)
{
  if (r.pFile == nullptr) return;
  char link[64], path[PATH_MAX];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fileno(r.pFile));
  const ssize_t n = readlink(link, path, 255);
  if (n < 0) {
    perror("failed to readlink\n");
    return;
  }
  path[n] = '\0';
  const std::string download = HP_Path(ETH_UPDATE_DOWNLOAD_DIR);
  if (strncmp(path, download.c_str(), download.size()) != 0) return;
  const std::string board = r.path;
  T_ETH_UPDATER_vCloseRow(r);
  log_me("[%d]%s: remove %s", __LINE__, __func__, board.c_str());
  unlink(path);
  sync();
}

// A delivered file of the download area goes; one that did not arrive stays for the next try.
static void s_vCorvioDelivery(int fd, S32 row)
{
  ETH_UPDATE_INFO& r = T_ETH_UPDATER_rRow(row);
  CORVIO_UPDMSG last = {};
  const bool ok = s_bDeliverToCorvio(fd, row, &last);
  if (ok) s_vDeleteIfInternal(r);
  else log_me("[%d]%s: the autopilot did not acknowledge the whole file: delivery failed", __LINE__, __func__);
  T_ETH_UPDATER_vSleepMs(2 * T_ETH_UPDATER_u32SettleMs());
  const bool pkg = row == KX3C || row == KX3R;
  U_CORVIO_vQuerySoftwareVersions(row != KX2R ? TRUE : FALSE, pkg || row == KX2R ? TRUE : FALSE);
  std::lock_guard<std::recursive_mutex> g(T_ETH_UPDATER_rLock());
  if (ok) {
    T_ETH_UPDATER_vSetState(FINISHED_UPDATING);
    r.clientVersion = 0;
    r.bClientReady = false;
    r.failedTries = 0;
    T_ETH_UPDATER_vRelease();
    T_ETH_UPDATER_vRestartTimer(ETH_UPDATE_AFTER_DELIVERY_MS);
  } else {
    s_vCorvioTryFailed(row);
    T_ETH_UPDATER_vRestartTimer(ETH_UPDATE_AFTER_FAILURE_MS);
  }
  T_ETH_UPDATER_vRedraw();
}

static void s_vCorvioConversation(int nSocket)
{
  CORVIO_UPDMSG m = {};
  s_eCorvioState = 0;
  if (T_ETH_UPDATER_eCorvioGetMsg(nSocket, &m, CORVIO_WAIT_MS) != UPDMSG_CONNECT) return;
  if (!s_bSendMsg(nSocket, UPDMSG_ACK, m.u8File, m.u16Version, m.u32Length)) return;
  s_eCorvioState = 1;
  while (s_eCorvioState == 1) {
    if (T_ETH_UPDATER_eCorvioGetMsg(nSocket, &m, CORVIO_WAIT_MS) != UPDMSG_WANT_SW) return;
    switch (m.u8File) {
      case 'P':
        T_ETH_UPDATER_vReady(KX3C, true, m.u16Version);
        T_ETH_UPDATER_vReady(KX3R, true, m.u32Length >> 16);
        break;
      case 'R': T_ETH_UPDATER_vReady(KX2R, true, m.u16Version); break;
      case 'C': T_ETH_UPDATER_vReady(KX2C, true, m.u16Version); break;
      default:
        if (!s_bSendMsg(nSocket, UPDMSG_NAK, m.u8File, m.u16Version, m.u32Length)) return;
        continue;
    }
    s_eCorvioState = 2;
  }
  const S32 row = T_ETH_UPDATER_s32Registered();
  if (s_u32CorvioFetchPeer != 0 && T_ETH_UPDATER_eState() == UPDATING && T_ETH_UPDATER_bCorvioRow(row) &&
      T_ETH_UPDATER_rRow(row).bClientReady)
    s_vCorvioDelivery(nSocket, row);
}

// The exchange counts as a serving: mail that would close the rows waits until it ends. It
// lasts at most the conversation's time and its "wait"s.
void T_ETH_UPDATER_vCorvioExchange(int nSocket)
{
  T_ETH_UPDATER_vBeginExchange();
  {
    std::lock_guard<std::recursive_mutex> g(T_ETH_UPDATER_rLock());
    s_qwCorvioExchangeEnd = L_CLOCK_qwGetTimeInMillis() + s_u32CorvioLimitMs.load();
    s_u32CorvioWaits = 0;
  }
  s_vCorvioConversation(nSocket);
  T_ETH_UPDATER_vEndExchange();
}

static void s_vRegisterCorvioService(void)
{
  U32 address = 0;
  if (!GSOCKET_bGetLocalAddress(&address, "eth0") && !GSOCKET_bGetLocalAddress(&address, "eth0:avahi")) return;
  char text[INET_ADDRSTRLEN] = "";
  in_addr a;
  a.s_addr = address;
  inet_ntop(AF_INET, &a, text, sizeof text);
  char url[ETH_UPDATE_URL_BYTES];
  snprintf(url, sizeof url, "service:CorvioUpdate.%s://%s:%d", ETH_UPDATE_AUTHORITY, text, (int)ETH_UPDATE_CORVIO_PORT);
  s_bCorvioSvcRegistered = T_ETH_UPDATER_eSlpReg(url) == SLP_OK;
}

void T_ETH_UPDATER_vCorvioService(void)
{
  if (!s_bCorvioSvcRegistered) s_vRegisterCorvioService();
  const S32 registered = T_ETH_UPDATER_s32Registered();
  if (s_u32CorvioFetchPeer == 0) return;
  if (T_ETH_UPDATER_eState() != UPDATING || !T_ETH_UPDATER_bCorvioRow(registered)) {
    s_vEndCorvioFetch();  // the delivery asked for ended otherwise
    return;
  }
  if (s_nCorvioClientSocket >= 0) return;
  int fd = -1;
  U32 from = 0;
  for (;;) {
    if (!s_bAcceptWaiting(&fd, &from)) {
      if (s_nCorvioClientTimeout > 0 && --s_nCorvioClientTimeout > 0) return;
      log_me("[%d]%s: the motor did not come to fetch its software", __LINE__, __func__);
      s_vGiveUpCorvioDelivery();
      s_vCorvioTryFailed(registered);
      return;
    }
    if (from != 0 && from == s_u32CorvioFetchPeer && from == T_CORVIO_u32GetLinkedMotorAddress()) break;
    s_vRefuse(fd, from);
  }
  s_nCorvioClientSocket = fd;
  T_ETH_UPDATER_vCorvioExchange(fd);
  std::lock_guard<std::recursive_mutex> g(T_ETH_UPDATER_rLock());
  const ETH_UPDATE_STATE e = T_ETH_UPDATER_eState();
  if (e != FINISHED_UPDATING && e != ERROR_UPDATING) {  // the conversation ended before a delivery
    for (S32 row = KX2R; row <= KX3R; row++) T_ETH_UPDATER_rRow(row).bClientReady = false;
    if (T_ETH_UPDATER_bCorvioRow(registered) && T_ETH_UPDATER_eState() == UPDATING) s_vCorvioTryFailed(registered);
    else T_ETH_UPDATER_vStoreState(SEARCHING);
  }
  close(fd);
  s_nCorvioClientSocket = -1;
  T_ETH_UPDATER_vStoreRegistered(0);
  s_vEndCorvioFetch();  // one pass per fetch asked
}


void T_ETH_UPDATER_vDeliverToCorvio(S32 row)
{
  if (!s_bAskCorvioFetch(row)) return;
  U_CORVIO_bRequestSwUpdate(T_ETH_UPDATER_rKind(row).magicNum, (U16)ETH_UPDATE_CORVIO_PORT);
  // the motor is given its ticks to connect whether the user confirmed or not: no one else may
  s_nCorvioClientTimeout = row == KX2R ? 3 : 15;
  T_ETH_UPDATER_vStartPilotTicks();
}

void T_ETH_UPDATER_vCorvioResetForTest(void)
{
  s_vEndCorvioFetch();
  s_u32CorvioRefused = 0;
}
