// Bluetooth driver: the hands-free side of the phone's call state (no audio). The AT start
// sequence, the indicator and caller-identification loop, and the texts the task reads.
#include <errno.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "dd_bluetooth_int.h"
#include "l_sema.h"
#include "l_utils.h"

enum { READ_MAX = 256, MAX_INDICATORS = 20, NUM_VALUES = 7, TEXT_MAX = 100, START_TIMEOUT_MS = 30000 };
enum { IND_SERVICE, IND_BATTERY, IND_CALL, IND_SETUP, IND_HELD, IND_SIGNAL, IND_ROAM };

static std::atomic<int> s_HFPrfcommSocket{-1};  // set before the loop thread starts, closed by it
static DD_BT_PEER_LOG s_peerLog("HFP");         // what the loop reads
// Guarded by g_ddBt.lock.
static int s_aNotificationValues[NUM_VALUES];
static int s_bt_to_define[MAX_INDICATORS];
static int num_indicators;
static int s_iLastChangedCievIndex;
static char s_current_number[TEXT_MAX];
static char s_current_caller[TEXT_MAX];
static int s_current_caller_found;
static char network_name[17];

static void s_lock(void) { pthread_mutex_lock(&g_ddBt.lock); }
static void s_unlock(void) { pthread_mutex_unlock(&g_ddBt.lock); }

static int s_indexOfName(const char* name, int len)
{
  static const char* const names[] = {"service", "battchg", "call", "callsetup", "callheld", "signal", "roam"};
  for (int i = 0; i < NUM_VALUES; ++i)
    if ((int)strlen(names[i]) == len && strncmp(names[i], name, (size_t)len) == 0) return i;
  return -1;
}

// One read of at most 256 bytes within timeoutMs, NUL-terminated in buf (257 bytes): the count,
// 0 for nothing (time-out or end), -1 on an error.
static int s_read(int fd, char* buf, int timeoutMs)
{
  struct pollfd p = {fd, POLLIN, 0};
  int r = poll(&p, 1, timeoutMs);
  buf[0] = 0;
  if (r <= 0) return r;
  ssize_t n = read(fd, buf, READ_MAX);
  if (n < 0) return -1;
  buf[n] = 0;
  return (int)n;
}

// A reply of the phone as the log shows it.
static std::string s_peer(const char* reply)
{
  return DD_BT_sPeerText(reply, strlen(reply));
}

static bool s_send(int fd, const char* cmd)
{
  size_t len = strlen(cmd);
  return write(fd, cmd, len) == (ssize_t)len;
}

static int s_startTimeout(void)
{
  return (int)DD_BT_u32ScaledMs(START_TIMEOUT_MS);
}

static bool s_okAt2(const char* buf, int n)
{
  return n >= 6 && buf[2] == 'O' && buf[3] == 'K';
}

// "OK" in the reply, or in a second read behind its CR LF.
static bool s_okCheck(int fd, const char* reply)
{
  if (strstr(reply, "OK")) return true;
  char second[READ_MAX + 1];
  int n = s_read(fd, second, s_startTimeout());
  return s_okAt2(second, n);
}

static bool s_resultCode(const char* reply, int n, const char* code)
{
  return n > 7 && strncmp(reply + 2, code, 6) == 0;
}

static bool s_supportedFeatures(int fd)
{
  char r[READ_MAX + 1];
  if (!s_send(fd, "AT+BRSF=4\r") || s_read(fd, r, s_startTimeout()) <= 0) {
    DD_BT_vLog("No response on supported features.");
    return false;
  }
  if (!s_okCheck(fd, r)) {
    DD_BT_vLog("Error getting supported features: %s", s_peer(r).c_str());
    return false;
  }
  return true;
}

// The indicator names of a "+CIND: (...)" list: false for an unclosed quote.
bool DD_BT_bParseIndicatorList(const char* reply)
{
  int map[MAX_INDICATORS], count = 0;
  const char* p = reply;
  while ((p = strchr(p, '"')) != nullptr) {
    const char* end = strchr(p + 1, '"');
    if (!end) {
      DD_BT_vLog("Unexpected +CIND format. Did the cell phone lose connection / power?");
      return false;
    }
    if (count < MAX_INDICATORS) map[count++] = s_indexOfName(p + 1, (int)(end - p - 1));
    p = end + 1;
  }
  s_lock();
  for (int i = 0; i < MAX_INDICATORS; ++i) s_bt_to_define[i] = i < count ? map[i] : -1;
  num_indicators = count;
  s_unlock();
  return true;
}

static bool s_supportedNotifications(int fd)
{
  char r[READ_MAX + 1];
  int n = s_send(fd, "AT+CIND=?\r") ? s_read(fd, r, s_startTimeout()) : -1;
  if (!s_resultCode(r, n, "+CIND:")) {
    DD_BT_vLog("Error: did not receive +CIND:");
    return false;
  }
  if (!s_okCheck(fd, r)) {
    DD_BT_vLog("Error getting possible notifications: %s", s_peer(r).c_str());
    return false;
  }
  return DD_BT_bParseIndicatorList(r);
}

// The single-digit values of a "+CIND: v,v,..." reply into their indicators.
void DD_BT_vParseIndicatorValues(const char* reply)
{
  const char* comma = strchr(reply, ',');
  if (!comma) {
    DD_BT_vLog("Error in getting inital values: No Commas found at all");
    return;
  }
  const char* digits[MAX_INDICATORS];
  int count = 0;
  digits[count++] = comma > reply ? comma - 1 : comma;  // a comma first: no value 0
  for (const char* p = comma; p && count < MAX_INDICATORS; p = strchr(p + 1, ',')) digits[count++] = p + 1;
  s_lock();
  for (int k = 0; k < count; ++k) {
    int index = s_bt_to_define[k];
    if (index >= 0 && *digits[k] >= '0' && *digits[k] <= '9') s_aNotificationValues[index] = *digits[k] - '0';
  }
  s_unlock();
}

static int s_initialValues(int fd)
{
  char r[READ_MAX + 1];
  int n = s_send(fd, "AT+CIND?\r") ? s_read(fd, r, s_startTimeout()) : -1;
  if (!s_resultCode(r, n, "+CIND:")) {
    DD_BT_vLog("Error: did not receive +CIND:");
    return -1;
  }
  if (!s_okCheck(fd, r)) {
    DD_BT_vLog("Error in initial values: %s", s_peer(r).c_str());
    return -1;
  }
  DD_BT_vParseIndicatorValues(r);
  return 0;
}

static bool s_commandWithOk(int fd, const char* cmd, const char* error)
{
  char r[READ_MAX + 1];
  int n = s_send(fd, cmd) ? s_read(fd, r, s_startTimeout()) : -1;
  if (s_okAt2(r, n)) return true;
  DD_BT_vLog(error, s_peer(r).c_str());
  return false;
}

static void s_networkName(int fd)
{
  char r[READ_MAX + 1];
  int n = s_send(fd, "AT+COPS?\r") ? s_read(fd, r, s_startTimeout()) : -1;
  if (!s_resultCode(r, n, "+COPS:")) {
    DD_BT_vLog("Error: did not receive +CIND:");
    return;
  }
  if (!s_okCheck(fd, r)) DD_BT_vLog("Error getting network name: %s", s_peer(r).c_str());
  const char* q1 = strchr(r, '"');
  const char* q2 = q1 ? strchr(q1 + 1, '"') : nullptr;
  if (!q2) {
    DD_BT_vLog("Unexpected +CIND format. Did the cell phone lose connection / power?");
    return;
  }
  s_lock();
  snprintf(network_name, sizeof network_name, "%.*s", (int)(q2 - q1 - 1), q1 + 1);
  s_unlock();
}

static void* s_handsFreeLoop(void*);

int DD_Bluetooth_iStartHandsFreeProfile(void)
{
  int fd = s_HFPrfcommSocket;
  if (!s_supportedFeatures(fd) || !s_supportedNotifications(fd)) return 0;
  s_initialValues(fd);
  if (!s_commandWithOk(fd, "AT+CMER=3,0,0,1\r", "Error sending AT+CMER: %s")) return 0;
  if (!s_commandWithOk(fd, "AT+BIA=1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\r", "Error activating event reporting: %s")) return 0;
  s_networkName(fd);
  s_commandWithOk(fd, "AT+CLIP=1\r", "Error registering for caller id: %s");
  g_ddBt.hfpReconnecting = 0;
  g_ddBt.hfpRunning = 1;
  DD_BT_vStartThread("hfp", s_handsFreeLoop, nullptr);
  return 1;
}

static void s_closeLink(void)
{
  int fd = s_HFPrfcommSocket.exchange(-1);
  while (fd >= 0 && close(fd) != 0 && errno == EINTR) {
  }
}

bool DD_BT_bConnectHandsFree(const char* addr)
{
  int channel = DD_BLUETOOTH_iGetPortFromUUID16(0x111E, addr);
  int fd = channel >= 0 ? DD_Bluetooth_rfcomm_connect((U8)channel) : -1;
  if (fd < 0) {
    DD_BT_vLog("Bluetooth: Could not connect to the HFP socket: %s, %d!", addr, channel);
    return false;
  }
  s_HFPrfcommSocket = fd;
  if (DD_Bluetooth_iStartHandsFreeProfile()) return true;
  s_closeLink();
  return false;
}

// Caller identification.

static void s_copyQuoted(char* out, const char* from, const char* end)
{
  snprintf(out, TEXT_MAX, "%.*s", (int)(end - from), from);
}

int DD_Bluetooth_handle_clip(const char* number, int bytes_read)
{
  std::string text(number, strnlen(number, (size_t)bytes_read));
  const char* t = text.c_str();
  const char* q = strchr(t, '"');
  if (!q) {
    DD_BT_vLog("Unexpected +CLIP string.");
    return -1;
  }
  const char* close = strchr(q + 1, '"');
  if (!close) {
    DD_BT_vLog("Failed to read number. Unexpected BT string.");
    return 1;
  }
  char digits[TEXT_MAX];
  int n = 0;
  for (const char* p = q + 1; p < close && n < TEXT_MAX - 1; ++p)
    if (*p >= '0' && *p <= '9') digits[n++] = *p;
  digits[n] = 0;
  const char* c = t;
  int commas = 0;
  while (commas < 4 && (c = strchr(c, ',')) != nullptr) {
    commas++;
    if (commas < 4) c++;
  }
  char name[TEXT_MAX] = "";
  int result;
  bool found = false;
  if (commas == 4) {
    const char* nq = c[1] == '"' ? c + 1 : nullptr;
    const char* nend = nq ? strchr(nq + 1, '"') : nullptr;
    if (nend) s_copyQuoted(name, nq + 1, nend);
    found = nend != nullptr;
  } else found = DD_BT_bPhoneBookName(digits, name, TEXT_MAX);
  s_lock();
  snprintf(s_current_number, sizeof s_current_number, "%s", digits);
  if (found) {
    snprintf(s_current_caller, sizeof s_current_caller, "%s", name);
    s_current_caller_found = 1;
  }
  result = found ? 0 : (commas < 4 && s_current_caller_found ? 0 : 1);
  s_unlock();
  return result;
}

// Indicator events.

static void s_handleCiev(const char* text)
{
  int i, v;
  if (sscanf(text, "+CIEV: %d,%d", &i, &v) != 2) {
    DD_BT_vLog("Unexpected +CIEV format");
    return;
  }
  s_lock();
  int index = i >= 1 && i <= MAX_INDICATORS ? s_bt_to_define[i - 1] : -1;
  if (index >= 0) s_iLastChangedCievIndex = index;
  if (index == IND_CALL && v == 0) {
    s_current_caller_found = 0;
    s_current_caller[0] = 0;
    s_current_number[0] = 0;
  }
  if (index == IND_SETUP && (v < 1 || v > 3)) s_current_caller_found = 0;
  if (index >= 0) s_aNotificationValues[index] = v;
  s_unlock();
  if (index < 0) DD_BT_vLog("Unhandled CIEV Notification");
  if (index == IND_SERVICE && v == 0) DD_BT_vLog("Alert! You just lost service!");
  if (index == IND_ROAM && v == 1) DD_BT_vLog("Alert! You are now roaming!");
}

void DD_Bluetooth_vHandleHfpText(const char* data, int len)
{
  std::string s(data, strnlen(data, (size_t)(len > READ_MAX ? READ_MAX : len)));
  const char* text = s.c_str();
  const char* clip = strstr(text, "+CLIP: ");
  // Every indicator line of the read, in order: a phone may send a set-up change, its RING and
  // the caller's identification in one write.
  bool ciev = false;
  for (const char* c = strstr(text, "+CIEV: "); c != nullptr; c = strstr(c + 7, "+CIEV: ")) {
    s_handleCiev(c);
    L_SEMA_Signal(SEMA_BT_HFP_CHANGE);
    ciev = true;
  }
  // behind other lines the caller's line is read from its own start, so that their commas do
  // not count as its fields
  const char* from = ciev || strstr(text, "RING") ? clip : clip ? text : nullptr;
  if (from && DD_Bluetooth_handle_clip(from, (int)strlen(from)) >= 0) {
    // 1 (no name) still names the call by its number
    L_SEMA_Signal(SEMA_BT_PHONE_CALL);
  }
}

static void* s_handsFreeLoop(void*)
{
  int failures = 0;
  char buf[READ_MAX + 1];
  const int link = s_HFPrfcommSocket;
  while (g_ddBt.phoneStillConnected && failures < 5) {
    struct pollfd p = {link, POLLIN, 0};
    int r = poll(&p, 1, 2000);
    if (r == 0) {
      s_peerLog.vFlush();
      continue;
    }
    if (r < 0) {
      DD_BT_vLog("HFP Some error on poll: %s", strerror(errno));
      if (errno != EINTR) failures++;
      continue;
    }
    if (p.revents & POLLNVAL) {
      DD_BT_vLog("HFP: Looks we dont have an open socket.");
      break;
    }
    ssize_t n = read(link, buf, READ_MAX);
    if (n <= 0 && (p.revents & POLLHUP)) {
      DD_BT_vLog("HFP: Looks like the other side closed connection.");
      break;
    }
    if (n <= 0) {
      failures = s_initialValues(link) < 0 ? failures + 1 : 0;
      continue;
    }
    buf[n] = 0;
    failures = 0;
    s_peerLog.vRead(buf, (size_t)n);
    DD_Bluetooth_vHandleHfpText(buf, (int)n);
  }
  s_peerLog.vFlush();
  s_closeLink();
  g_ddBt.hfpRunning = 0;
  g_ddBt.triedHfp = 1;
  if (g_ddBt.phoneStillConnected) {
    g_ddBt.hfpReconnecting = 1;
    DD_BT_vSleepMs(7000);
    L_SEMA_Signal(SEMA_BT_HFP_DISC);
  }
  return nullptr;
}

// Accept thread.

static void s_afterAccept(const char* peer)
{
  DD_BT_vStartMap(peer, DD_BLUETOOTH_iGetPortFromUUID16(0x1132, peer));
  DD_Bluetooth_StartPhonebookAccessProfile(peer);
  if (DD_BT_iProbeIAP2(peer) < 0) {
    g_ddBt.keepListeningIAP2 = 0;
    DD_BT_vStartThread("fsp", DD_Bluetooth_StartAndroidProfile, nullptr);
  }
}

void* vWaitOnHFPConnectionThread(void*)
{
  int server = s_bHFPListenSocket;
  if (server < 0 || HP_BT_iRfcommListen(server) != 0) {
    DD_BT_vLog("Error setting timeout on HFP socket: %s", strerror(errno));
    return nullptr;
  }
  g_ddBt.listeningHfp = 1;
  g_ddBt.hfpReconnecting = 0;
  char peer[18];
  int fd = -1;
  for (;;) {
    fd = HP_BT_iRfcommAccept(server, 1000, peer);
    if (fd >= 0 && DD_BT_bPhoneMayLink(peer, "hands-free")) break;
    if (fd >= 0) close(fd);  // refused: nothing is started for it, and the loop listens on
    if (!g_ddBt.phoneStillConnected) {
      DD_BT_vLog("Stopped listening for HFP connection");
      g_ddBt.listeningHfp = 0;
      return nullptr;
    }
  }
  g_ddBt.listeningHfp = 0;
  if (!g_ddBt.phoneStillConnected) {
    close(fd);
    return nullptr;
  }
  DD_BT_vRemoveMarker();
  s_HFPrfcommSocket = fd;
  DD_BT_vSetConnected(peer);
  if (!DD_Bluetooth_iStartHandsFreeProfile()) {
    s_closeLink();
    g_ddBt.hfpReconnecting = 1;
    L_SEMA_Signal(SEMA_BT_HFP_DISC);
  }
  s_afterAccept(peer);
  return nullptr;
}

// The task's reads.

const int* DD_Bluetooth_Get_CIEV_Notification_Values(void)
{
  static thread_local int s_copy[NUM_VALUES];
  s_lock();
  memcpy(s_copy, s_aNotificationValues, sizeof s_copy);
  s_unlock();
  return s_copy;
}

int DD_Bluetooth_Get_Last_Changed_Notification(int* value)
{
  s_lock();
  int index = s_iLastChangedCievIndex;
  if (value) *value = s_aNotificationValues[index];
  s_unlock();
  return index;
}

const char* DD_Bluetooth_Get_Current_Caller(void)
{
  static thread_local char s_copy[TEXT_MAX];
  s_lock();
  snprintf(s_copy, sizeof s_copy, "%s", s_current_caller_found ? s_current_caller : s_current_number);
  s_unlock();
  return s_copy;
}
