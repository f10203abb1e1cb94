// Bluetooth driver: the phone app's serial-port server, its receive loop that queues every chunk
// for the Bluetooth task, the replies sent back, and the stop that closes the app session.
#include <errno.h>
#include <poll.h>
#include <stdint.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include "dd_bluetooth_int.h"
#include "l_sema.h"
#include "u_btnc_json.h"

enum { RX_BYTES = 4108, ACCEPT_MS = 1000, SILENCE_MS = 5000, SLICE_MS = 100, STOP_WAIT_MS = 5000 };

// Guarded by s_lock: the server socket and its channel, the app link, the app record.
static pthread_mutex_t s_lock = PTHREAD_MUTEX_INITIALIZER;
static int s_AndroidListenSocket = -1, s_listenChannel = -1;
static int s_AndroidRfcommSocket = -1;
static U32 s_recordHandle = 0;
static U8 s_recordPdu[512];
static int s_recordLen = 0;
static std::atomic<int> s_bAndroidDisconnect{0}, s_bAndRunning{0}, s_threadRunning{0};
// The app closed its link (the probe failed) while the phone stays: the stop that follows offers
// the server again for the app's next session.
static std::atomic<int> s_bAppLeft{0};

static bool s_phoneGone(void) { return g_ddBt.phoneStillConnected == 0 || s_bAndroidDisconnect != 0; }

void DD_BLUETOOTH_register_service(int rfcomm_channel)
{
  s_recordLen = DD_BT_iBuildRecordPdu(2, rfcomm_channel, s_recordPdu, (int)sizeof s_recordPdu);
  s_recordHandle = s_recordLen > 0 ? HP_BT_u32RegisterRecord(s_recordPdu, s_recordLen) : 0;
  DD_BT_vLog("register_service(port) on port %d returned %p", rfcomm_channel, (void*)(uintptr_t)s_recordHandle);
}

// The server socket on the first free channel, with the app record naming it: false when a
// server exists already or none could be bound.
static bool s_openServer(void)
{
  pthread_mutex_lock(&s_lock);
  bool ok = s_AndroidListenSocket < 0;
  int c = -1;
  const int fd = ok ? DD_BT_iBindFreeChannel(&c) : -1;
  if (fd >= 0) {
    s_AndroidListenSocket = fd;
    s_listenChannel = c;
    DD_BLUETOOTH_register_service(c);
  } else if (ok) DD_BT_vLog("app server: no free RFCOMM channel 1..30");
  ok = ok && s_AndroidListenSocket >= 0 && HP_BT_iRfcommListen(s_AndroidListenSocket) == 0;
  if (ok) s_bAndRunning = 1;
  pthread_mutex_unlock(&s_lock);
  return ok;
}

// Waits up to ms for bytes on fd in short slices, so that a stop or a release ends it soon:
// the count read, 0 after silence, -1 when the link failed or the loop must end.
static int s_receive(int fd, U8* buf, int ms)
{
  for (int waited = 0; waited < ms && !s_phoneGone(); waited += SLICE_MS) {
    pollfd p = {fd, POLLIN, 0};
    int r = poll(&p, 1, SLICE_MS);
    if (r < 0 && errno != EINTR) return -1;
    if (r == 1) {
      ssize_t n = recv(fd, buf, RX_BYTES, 0);
      if (n > 0) return (int)n;
      DD_BT_vLog("app link: receive: %s", n == 0 ? "peer closed" : strerror(errno));
      return 0;  // probed at once: a closed link fails the probe
    }
  }
  return s_phoneGone() ? -1 : 0;
}

void DD_BLUETOOTH_vAndroidProfileLoop(int fd)
{
  static U8 buf[RX_BYTES];
  const int silence = (int)DD_BT_u32ScaledMs(SILENCE_MS);
  while (!s_phoneGone()) {
    int n = s_receive(fd, buf, silence);
    if (n < 0) break;
    if (n > 0) {
      DD_BT_vPutJsonChunk(buf, n);
      continue;
    }
    const U8 probe = 0x0A;
    if (send(fd, &probe, 1, MSG_NOSIGNAL) != 1) {
      DD_BT_vLog("Closing Android Session");
      s_bAndroidDisconnect = 1;
      s_bAppLeft = 1;
    }
  }
  DD_BT_rAppLog().vFlush();
  g_ddBt.fspRunning = 0;
}

// Accepts the app's connection: the link, or -1 when the phone went or the stop came.
static int s_accept(void)
{
  char peer[18];
  while (s_bAndroidDisconnect == 0) {
    int fd = HP_BT_iRfcommAccept(s_AndroidListenSocket, ACCEPT_MS, peer);
    if (fd >= 0 && DD_BT_bPhoneMayLink(peer, "phone app")) return fd;
    if (fd >= 0) close(fd);
    if (g_ddBt.phoneStillConnected == 0) break;
  }
  return -1;
}

void* DD_Bluetooth_StartAndroidProfile(void*)
{
  if (s_threadRunning.exchange(1) != 0) return nullptr;
  if (!s_openServer()) {
    s_threadRunning = 0;
    return nullptr;
  }
  g_ddBt.listeningFsp = 1;
  s_bAndroidDisconnect = 0;
  s_bAppLeft = 0;
  int fd = s_accept();
  g_ddBt.listeningFsp = 0;
  if (fd >= 0) {
    DD_BT_vPutJsonSessionStart();
    g_ddBt.fspRunning = 1;
    pthread_mutex_lock(&s_lock);
    s_AndroidRfcommSocket = fd;
    pthread_mutex_unlock(&s_lock);
    DD_BLUETOOTH_vAndroidProfileLoop(fd);
  }
  g_ddBt.fspRunning = 0;
  s_threadRunning = 0;
  // the task closes the session (and any transfer of it) as for the packet timer's time-out
  if (s_bAppLeft && g_ddBt.phoneStillConnected) L_SEMA_Signal(SEMA_ANGLORA_DISCON);
  return nullptr;
}

DD_BT_PEER_LOG& DD_BT_rAppLog(void)
{
  static DD_BT_PEER_LOG s_log("app");
  return s_log;
}

static void s_logHex(const char* text, size_t len)
{
  char hex[301];
  size_t n = len < 100 ? len : 100;
  for (size_t i = 0; i < n; ++i) snprintf(hex + 3 * i, 4, "%02x ", (U8)text[i]);
  hex[3 * n] = 0;
  DD_BT_vLog("app reply: %s", hex);
}

void DD_BLUETOOTH_vSendJsonResponse(const char* jsonStr)
{
  const size_t len = strlen(jsonStr) + 1;  // the NUL ends the message
  const bool logged = DD_BT_rAppLog().bTake(len);
  if (logged) s_logHex(jsonStr, len);
  if (DD_BT_bIAP2SendAppText(jsonStr, len - 1)) return;  // an Apple phone's started session
  pthread_mutex_lock(&s_lock);
  const int fd = s_AndroidRfcommSocket;
  ssize_t sent = fd >= 0 ? send(fd, jsonStr, len, MSG_NOSIGNAL) : -1;
  pthread_mutex_unlock(&s_lock);
  if (logged) DD_BT_vLog("app reply of %zu bytes: sent %zd", len, sent);
}

// Ends the receive loop and closes the link, the record and the server socket.
static void DD_BLUETOOTH_vCloseAndroidSession(void)
{
  s_bAndroidDisconnect = 1;
  for (unsigned waited = 0; s_threadRunning != 0 && waited < STOP_WAIT_MS; waited += 10) usleep(10000);
  if (s_threadRunning != 0) DD_BT_vLog("app server: its thread did not end");
  pthread_mutex_lock(&s_lock);
  if (s_AndroidRfcommSocket >= 0 && close(s_AndroidRfcommSocket) != 0) DD_BT_vLog("Error closing socket");
  s_AndroidRfcommSocket = -1;
  if (s_recordHandle != 0 && HP_BT_iUnregisterRecord(s_recordHandle, s_recordPdu, s_recordLen) != 0)
    DD_BT_vLog("Service record unregistration failed.");
  s_recordHandle = 0;
  if (s_AndroidListenSocket >= 0) HP_BT_vRfcommCloseServer(s_AndroidListenSocket, s_listenChannel);
  s_AndroidListenSocket = s_listenChannel = -1;
  s_bAndRunning = 0;
  pthread_mutex_unlock(&s_lock);
  if (s_bAppLeft.exchange(0) != 0 && g_ddBt.phoneStillConnected) {
    DD_BT_vLog("app server: offered again for the app's next session");
    DD_BT_vStartThread("fsp", DD_Bluetooth_StartAndroidProfile, nullptr);
  }
}

void DD_BLUETOOTH_vSendAP2linkStopSession(void)
{
  if (s_bAndRunning) DD_BLUETOOTH_vCloseAndroidSession();
  if (g_ddBt.iap2Running) DD_BLUETOOTH_vCloseiAPSession();
}
