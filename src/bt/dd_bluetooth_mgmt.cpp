// Bluetooth driver: the management-channel watcher (links ended, confirmations asked, link keys
// stored) and the pairing agent, which confirms only what the user or the stored phone asked.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "dd_bluetooth_int.h"
#include "h_tick.h"
#include "hp_path.h"
#include "l_bytes.h"
#include "l_sema.h"

enum { MGMT_HEADER = 6, MGMT_READ = 1024, PAIRING_WINDOW_MS = 120000 };
enum { EV_NEW_LINK_KEY = 0x0009, EV_DEVICE_DISCONNECTED = 0x000C, EV_USER_CONFIRM_REQUEST = 0x000F };

static void s_createMarker(void)
{
  int fd = open(HP_Path(DD_BT_MARKER_FILE).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0444);
  if (fd < 0) {
    DD_BT_vLog("Bluetooth: could not create the reconnect marker: %s", strerror(errno));
    return;
  }
  fchmod(fd, 0444);
  close(fd);
}

static void s_disconnected(const U8* p, int len)
{
  if (len < 8) {
    DD_BT_vLog("Bluetooth: short device-disconnected event (%d bytes)", len);
    return;
  }
  int reason = p[7];
  if (reason == 3) DD_BT_vLog("Remote side terminated");
  else if (reason == 2) {
    DD_BT_vLog("Local side terminated");
    if (g_ddBt.hasIAP) s_createMarker();
  } else DD_BT_vLog("Bluetooth: link ended, reason %d", reason);
}

// The pairing the owner opened: a confirmation asked while a discoverable period of the owner's
// ran, naming its device where the asking line or event did. A completed pairing counts only for
// it, within PAIRING_WINDOW_MS of the confirmation, or for the stored phone.
static pthread_mutex_t s_openedLock = PTHREAD_MUTEX_INITIALIZER;
static bool s_bOpened = false;
static char s_acOpenedAddr[18];  // "" when no line named the device
static U32 s_u32OpenedMs;

static void s_openPairing(const char* addr)
{
  if (g_ddBt.discoverable == 0) return;
  pthread_mutex_lock(&s_openedLock);
  const U32 now = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
  const bool named = s_bOpened && s_acOpenedAddr[0] != 0 && now - s_u32OpenedMs < DD_BT_u32ScaledMs(PAIRING_WINDOW_MS);
  if (!named || (addr != nullptr && addr[0] != 0))  // an unnamed confirmation keeps the device named before it
    snprintf(s_acOpenedAddr, sizeof s_acOpenedAddr, "%s", addr != nullptr ? addr : "");
  s_bOpened = true;
  s_u32OpenedMs = now;
  pthread_mutex_unlock(&s_openedLock);
}

// Whether a completed pairing with addr counts: the stored phone, or the device of the pairing
// the owner opened (which it then closes).
static bool s_pairingCounts(const char* addr)
{
  char stored[18];
  pthread_mutex_lock(&g_ddBt.lock);
  memcpy(stored, g_ddBt.pairedPhone, sizeof stored);
  pthread_mutex_unlock(&g_ddBt.lock);
  if (stored[0] != 0 && strcasecmp(addr, stored) == 0) return true;
  pthread_mutex_lock(&s_openedLock);
  const bool counts = s_bOpened &&
                      H_TICK_u32ReadFreeRunningTimerInMilliSeconds() - s_u32OpenedMs < DD_BT_u32ScaledMs(PAIRING_WINDOW_MS) &&
                      (s_acOpenedAddr[0] == 0 || strcasecmp(addr, s_acOpenedAddr) == 0);
  if (counts) s_bOpened = false;
  pthread_mutex_unlock(&s_openedLock);
  return counts;
}

static void s_handleEvent(U16 code, const U8* p, int len)
{
  if (code == EV_DEVICE_DISCONNECTED) s_disconnected(p, len);
  else if (code == EV_USER_CONFIRM_REQUEST && len >= 6) {
    g_ddBt.justPairedLow = L_BYTES_u32GetLE(p);
    g_ddBt.justPairedHigh = L_BYTES_u16GetLE(p + 4);
    char addr[18];
    DD_BT_vAddrFromWords(g_ddBt.justPairedLow, g_ddBt.justPairedHigh, addr);
    s_openPairing(addr);
  } else if (code == EV_NEW_LINK_KEY && g_ddBt.phonePairedToUs) {
    DD_BT_vRemoveMarker();
    L_SEMA_Signal(SEMA_BT_CONNECT);
  }
}

void DD_BT_vHandleMgmtBytes(const U8* buf, int len)
{
  int off = 0;
  while (off + MGMT_HEADER <= len) {
    U16 code = L_BYTES_u16GetLE(buf + off);
    int plen = L_BYTES_u16GetLE(buf + off + 4);
    if (off + MGMT_HEADER + plen > len) {
      DD_BT_vLog("Bluetooth: management event 0x%04x runs past the bytes read: skipped", code);
      return;
    }
    s_handleEvent(code, buf + off + MGMT_HEADER, plen);
    off += MGMT_HEADER + plen;
  }
  if (off != len) DD_BT_vLog("Bluetooth: %d stray bytes after the management events", len - off);
}

void* vManagerSocket(void*)
{
  int fd = HP_BT_iOpenMgmt();
  if (fd < 0) {
    DD_BT_vLog("Looks we dont have an open mgmt socket.");
    return nullptr;
  }
  U8 buf[MGMT_READ];
  for (;;) {
    struct pollfd p = {fd, POLLIN, 0};
    int r = poll(&p, 1, 2000);
    if (r < 0) {
      if (errno != EINTR) DD_BT_vLog("Bluetooth: mgmt poll error: %s", strerror(errno));
      continue;
    }
    if (r == 0) continue;
    if (p.revents & (POLLHUP | POLLNVAL)) break;
    ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) DD_BT_vHandleMgmtBytes(buf, (int)n);
  }
  close(fd);
  return nullptr;
}

// Pairing agent.

static char s_lastAgentAddr[18];

// The first address text "XX:XX:XX:XX:XX:XX" in line, else empty.
static std::string s_addressIn(const char* line)
{
  for (const char* p = line; strlen(p) >= 17; ++p) {
    bool ok = true;
    for (int i = 0; i < 17 && ok; ++i)
      ok = i % 3 == 2 ? p[i] == ':' : strchr("0123456789abcdefABCDEF", p[i]) != nullptr;
    if (ok) return std::string(p, 17);
  }
  return "";
}

// The stored phone (the one in use) or the one that just paired or asked to confirm.
static bool s_isKnownPhone(const std::string& addr)
{
  if (addr.empty()) return false;
  char connected[18], just[18];
  DD_BT_vGetConnected(connected);
  DD_BT_vAddrFromWords(g_ddBt.justPairedLow, g_ddBt.justPairedHigh, just);
  return strcasecmp(addr.c_str(), connected) == 0 || strcasecmp(addr.c_str(), just) == 0;
}

static void s_paired(const char* device)
{
  char addr[18], name[33];
  snprintf(addr, sizeof addr, "%.17s", device + 7);
  DD_BT_vSetConnected(addr);
  DD_BT_vSetPairedPhone(addr);
  g_ddBt.phonePairedToUs = 1;
  U32 low, high;
  DD_BT_vWordsFromAddr(addr, &low, &high);
  g_ddBt.justPairedLow = low;
  g_ddBt.justPairedHigh = high;
  DD_BLUETOOTH_iGetDeviceName(addr, name);
  DD_BT_vSetPairedName(name);
  DD_BT_vRemoveMarker();
  L_SEMA_Signal(SEMA_BT_PAIRED);  // last: whoever hears of the pairing finds it whole
}

static const char* s_answer(bool yes, const char* what, const char* why, char* reply, int size)
{
  if (!yes) DD_BT_vLog("Bluetooth: agent refused \"%s\": %s", what, why);
  snprintf(reply, (size_t)size, "%s", yes ? "yes\n" : "no\n");
  return reply;
}

int DD_BT_iHandleAgentLine(const char* line, char* reply, int size)
{
  reply[0] = 0;
  if (g_ddBt.varekScanning || g_ddBt.quandelScanning) return 0;
  std::string addr = s_addressIn(line);
  if (!addr.empty()) snprintf(s_lastAgentAddr, sizeof s_lastAgentAddr, "%s", addr.c_str());
  const char* device = strstr(line, "Device ");
  if (strstr(line, "Paired: yes") && device && strnlen(device + 7, 17) == 17) {
    char paired[18];
    snprintf(paired, sizeof paired, "%.17s", device + 7);
    if (!s_pairingCounts(paired)) {
      DD_BT_vLog("Bluetooth: pairing with %s not taken: not the stored phone, and no pairing the owner opened for it",
                 DD_BT_sPeerText(paired, strlen(paired)).c_str());
      return 0;
    }
    s_paired(device);
    return 1;
  }
  if (strstr(line, "Authorize service")) {
    g_ddBt.phonePairedToUs = 1;
    s_answer(s_isKnownPhone(addr.empty() ? s_lastAgentAddr : addr), "Authorize service", "not the stored or just-paired phone",
             reply, size);
    return 0;
  }
  bool confirm = strstr(line, "Request confirmation") != nullptr;
  if (confirm || strstr(line, "Request authorization")) {
    g_ddBt.phonePairedToUs = 1;
    s_openPairing(addr.c_str());
    s_answer(g_ddBt.discoverable != 0, confirm ? "Request confirmation" : "Request authorization",
             "no discoverable period opened by the user", reply, size);
    return confirm ? 0 : 1;
  }
  if (const char* code = strstr(line, "Confirm passkey ")) {
    g_ddBt.phonePairedToUs = 1;
    std::string text(code + 16);
    text.erase(text.find_last_not_of("\r\n") + 1);
    DD_BT_vSetPairCode(text.c_str());
    s_openPairing(addr.c_str());
    L_SEMA_Signal(SEMA_BT_PAIR_CODE);
  }
  return 0;
}

static void s_write(int fd, const char* text)
{
  if (write(fd, text, strlen(text)) < 0) DD_BT_vLog("Bluetooth: agent write failed: %s", strerror(errno));
}

// The agent's next line, or a prompt waiting for its answer ("(yes/no)" without a line end).
static bool s_takeLine(std::string* pending, std::string* line)
{
  size_t nl = pending->find('\n');
  if (nl == std::string::npos && pending->find("(yes/no)") == std::string::npos) return false;
  size_t end = nl == std::string::npos ? pending->size() : nl + 1;
  *line = pending->substr(0, end);
  pending->erase(0, end);
  return true;
}

// Reads the agent's output until a line ends it: false when the output ended.
static bool s_agentLoop(int to, int from)
{
  std::string pending, line;
  while (g_ddBt.keepListeningForPair) {
    struct pollfd p = {from, POLLIN, 0};
    int r = poll(&p, 1, 1000);
    if (r < 0) DD_BT_vLog("Bluetooth: agent poll error: %s", strerror(errno));
    if (r <= 0 || !(p.revents & POLLIN)) {
      if (r > 0 && (p.revents & POLLHUP)) return false;
      continue;
    }
    char buf[256];
    ssize_t n = read(from, buf, sizeof buf);
    if (n == 0) return false;
    if (n < 0) continue;
    pending.append(buf, (size_t)n);
    if (pending.size() > 4096) pending.clear();
    while (s_takeLine(&pending, &line)) {
      char reply[8];
      int end = DD_BT_iHandleAgentLine(line.c_str(), reply, sizeof reply);
      if (reply[0]) {
        DD_BT_vSleepMs(100);
        s_write(to, reply);
      }
      if (end) return true;
    }
  }
  return true;
}

void* vListenForPairingThreadLanding(void*)
{
  int to = -1, from = -1;
  pid_t pid = HP_BT_iStartAgent(&to, &from);
  if (pid < 0) {
    DD_BT_vLog("BTEvent: Failed to pair");
    return nullptr;
  }
  g_ddBt.agentPid = pid;
  DD_BT_vSleepMs(1000);
  s_write(to, "agent on\n");
  DD_BT_vSleepMs(1000);
  s_write(to, "default-agent\n");
  s_agentLoop(to, from);
  s_write(to, "quit\n");
  close(to);
  close(from);
  HP_BT_vEndChild(g_ddBt.agentPid.exchange(-1));
  return nullptr;
}
