// Host Bluetooth seam: the PC's kernel has no Bluetooth, so the phone, the SDP server, the
// management channel and the helpers are files, FIFOs and Unix sockets under ROOT/dev/bt/ that a
// test plays; helper programs are only journalled.
#include "hp_bt.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "hp_path.h"

static std::string s_btPath(const std::string& rel)
{
  HP_vInit();
  return std::string(HP_Root()) + "/dev/bt/" + rel;
}

// A Unix socket address for path. A path too long for sun_path (a deep host root) is reached
// through its open directory as /proc/self/fd/N/name, which the kernel resolves the same way;
// the directory stays open until the address is gone.
struct UnixAddress {
  struct sockaddr_un sa;
  int dirFd = -1;
  ~UnixAddress()
  {
    if (dirFd >= 0) close(dirFd);
  }
};

static bool s_fillAddr(UnixAddress* a, const std::string& path)
{
  memset(&a->sa, 0, sizeof a->sa);
  a->sa.sun_family = AF_UNIX;
  std::string use = path;
  if (path.size() >= sizeof a->sa.sun_path) {
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0)
      a->dirFd = open(path.substr(0, slash).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (a->dirFd >= 0) use = "/proc/self/fd/" + std::to_string(a->dirFd) + path.substr(slash);
  }
  if (use.size() >= sizeof a->sa.sun_path) {
    fprintf(stderr, "bt seam: socket path too long (%zu bytes): %s\n", path.size(), path.c_str());
    errno = ENAMETOOLONG;
    return false;
  }
  memcpy(a->sa.sun_path, use.c_str(), use.size() + 1);
  return true;
}

static std::string s_channelPath(const char* who, int channel)
{
  return s_btPath(std::string("rfcomm/") + who + "." + std::to_string(channel));
}

int HP_BT_iRfcommConnect(const char* addr, int channel)
{
  UnixAddress a;
  if (!addr || !s_fillAddr(&a, s_channelPath(addr, channel))) return -1;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, (struct sockaddr*)&a.sa, sizeof a.sa) != 0) {
    int e = errno == ENOENT ? EHOSTDOWN : errno;  // nobody there: the phone is out of reach
    close(fd);
    errno = e;
    return -1;
  }
  return fd;
}

int HP_BT_iRfcommBind(int channel)
{
  UnixAddress a;
  if (!s_fillAddr(&a, s_channelPath("self", channel))) return -1;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (bind(fd, (struct sockaddr*)&a.sa, sizeof a.sa) != 0) {
    int e = errno;
    close(fd);
    errno = e;
    return -1;
  }
  return fd;
}

int HP_BT_iRfcommListen(int fd)
{
  return listen(fd, 1);
}

// The peer first sends its address on a line of its own.
static bool s_readPeerLine(int fd, char* peer)
{
  char line[32];
  int n = 0;
  while (n < (int)sizeof line - 1) {
    struct pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, 2000) <= 0) return false;
    if (read(fd, &line[n], 1) != 1) return false;
    if (line[n] == '\n') break;
    n++;
  }
  line[n] = 0;
  if (peer) snprintf(peer, 18, "%.17s", line);
  return n == 17;
}

int HP_BT_iRfcommAccept(int fd, int timeoutMs, char* peer)
{
  struct pollfd p = {fd, POLLIN, 0};
  int r = poll(&p, 1, timeoutMs);
  if (r == 0) errno = EAGAIN;
  if (r <= 0) return -1;
  int c = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
  if (c < 0) return -1;
  if (!s_readPeerLine(c, peer)) {
    close(c);
    errno = ECONNABORTED;
    return -1;
  }
  return c;
}

void HP_BT_vRfcommCloseServer(int fd, int channel)
{
  if (fd < 0) return;
  close(fd);
  unlink(s_channelPath("self", channel).c_str());
}

// "111E" or "0000111E-0000-1000-8000-00805F9B34FB" as 16 bytes in text order.
static bool s_parseUuid(const char* text, uint8_t out[16])
{
  static const uint8_t base[16] = {0, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0x80, 0x5F, 0x9B, 0x34, 0xFB};
  char hex[33];
  int n = 0;
  for (const char* p = text; *p && n < 33; ++p) {
    if (*p == '-') continue;
    if (!strchr("0123456789abcdefABCDEF", *p)) return false;
    hex[n++] = *p;
  }
  hex[n < 33 ? n : 32] = 0;
  unsigned v;
  if (n == 4 && sscanf(hex, "%4x", &v) == 1) {
    memcpy(out, base, 16);
    out[2] = (uint8_t)(v >> 8);
    out[3] = (uint8_t)v;
    return true;
  }
  if (n != 32) return false;
  for (int i = 0; i < 16; ++i) {
    if (sscanf(hex + 2 * i, "%2x", &v) != 1) return false;
    out[i] = (uint8_t)v;
  }
  return true;
}

static FILE* s_openSdpFile(const char* addr)
{
  if (!addr || strlen(addr) != 17 || strchr(addr, '/')) return nullptr;
  return fopen(s_btPath(std::string("sdp/") + addr).c_str(), "re");
}

int HP_BT_iSdpSearch(const char* addr, const uint8_t uuid[16], int* lastChannel)
{
  FILE* f = s_openSdpFile(addr);
  if (!f) return -1;
  int found = -2;
  char line[256];
  while (fgets(line, sizeof line, f)) {
    char text[64];
    int channel;
    uint8_t u[16];
    if (sscanf(line, "%63s %d", text, &channel) == 2 && s_parseUuid(text, u) && memcmp(u, uuid, 16) == 0 &&
        channel >= 0 && channel <= 255)
      found = channel;
  }
  fclose(f);
  if (lastChannel) *lastChannel = found;
  return 0;
}

int HP_BT_iRemoteName(const char* addr, char* name, int size, int)
{
  FILE* f = s_openSdpFile(addr);
  if (!f) return -1;
  int r = -1;
  char line[256];
  while (r != 0 && fgets(line, sizeof line, f)) {
    if (strncmp(line, "name ", 5) != 0) continue;
    line[strcspn(line, "\r\n")] = 0;
    snprintf(name, (size_t)size, "%s", line + 5);
    r = 0;
  }
  fclose(f);
  return r;
}

static void s_journalRecord(const char* verb, uint32_t handle, const uint8_t* pdu, int len)
{
  HP_vInit();
  int fd = open(s_btPath("records.log").c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  std::string line = std::to_string((long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000) + " " + verb + " ";
  char h[12];
  snprintf(h, sizeof h, "%08x ", handle);
  line += h;
  for (int i = 0; i < len; ++i) {
    char b[3];
    snprintf(b, sizeof b, "%02x", pdu[i]);
    line += b;
  }
  line += '\n';
  if (write(fd, line.data(), line.size()) < 0) {
  }
  close(fd);
}

uint32_t HP_BT_u32RegisterRecord(const uint8_t* pdu, int len)
{
  static uint32_t s_next = 0x00010000;
  uint32_t handle = __atomic_fetch_add(&s_next, 1, __ATOMIC_RELAXED);
  s_journalRecord("reg", handle, pdu, len);
  return handle;
}

int HP_BT_iUnregisterRecord(uint32_t handle, const uint8_t* pdu, int len)
{
  s_journalRecord("unreg", handle, pdu, len);
  return 0;
}

// Read-write, so that a test may open, write and close the FIFO as often as it likes.
static int s_openFifo(const char* name)
{
  return open(s_btPath(name).c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
}

int HP_BT_iOpenMgmt(void)
{
  return s_openFifo("mgmt");
}

pid_t HP_BT_iStartAgent(int* toAgent, int* fromAgent)
{
  static const char* const argv[] = {"/usr/bin/bluetoothctl", nullptr};
  HP_RunProgram(argv, false, nullptr);
  *toAgent = s_openFifo("agent.in");
  *fromAgent = s_openFifo("agent.out");
  if (*toAgent < 0 || *fromAgent < 0) {
    if (*toAgent >= 0) close(*toAgent);
    if (*fromAgent >= 0) close(*fromAgent);
    *toAgent = *fromAgent = -1;
    return -1;
  }
  return 0;
}

pid_t HP_BT_iStartMapClient(const char* addr, int channel, const char* bodyDir, int* fromClient)
{
  std::string ch = std::to_string(channel);
  const char* const argv[] = {"/usr/bin/python", "-u", "/usr/korvel/sbin/mapclient.py", addr, ch.c_str(), bodyDir, nullptr};
  HP_RunProgram(argv, false, nullptr);
  *fromClient = s_openFifo("map");
  return *fromClient < 0 ? -1 : 0;
}

void HP_BT_vEndChild(pid_t) {}

// The stand-in adapter's reading: the "rssi N" line of ROOT/dev/bt/hci0 (no file: no adapter).
int HP_BT_iReadRssi(const char* addr, int* rssi)
{
  FILE* f = addr ? fopen(s_btPath("hci0").c_str(), "re") : nullptr;
  if (!f) return -1;
  bool ok = false;
  char line[128];
  while (!ok && fgets(line, sizeof line, f)) ok = sscanf(line, "rssi %d", rssi) == 1;
  fclose(f);
  return ok ? 0 : -1;
}

bool HP_BT_bOwnAddress(uint8_t addr[6])
{
  FILE* f = fopen(s_btPath("hci0").c_str(), "re");
  memset(addr, 0, 6);
  if (!f) return false;
  bool ok = false;
  char line[128];
  unsigned b[6];
  while (!ok && fgets(line, sizeof line, f)) {
    if (sscanf(line, "address %2x:%2x:%2x:%2x:%2x:%2x", &b[5], &b[4], &b[3], &b[2], &b[1], &b[0]) == 6) {
      for (int i = 0; i < 6; ++i) addr[i] = (uint8_t)b[i];
      ok = true;
    }
  }
  fclose(f);
  return ok;
}

// The stand-in device list: each "device FLAGS ADDR [read ADDR|read fail]" line of
// ROOT/dev/bt/hci0 is one adapter ("device fail": its information cannot be read; "read" the
// answer of the address command). A file without such lines is one adapter: its "address"
// line with the flags of its "flags" line (0x100 when absent). No file: no adapter.
namespace {
struct HostAdapter {
  bool infoFails = false;
  uint32_t flags = 0;
  uint8_t addr[6] = {};
  bool readFails = false;
  uint8_t readAddr[6] = {};
};

bool s_parseAddress(const char* text, uint8_t addr[6])
{
  unsigned b[6];
  char tail = 0;
  if (sscanf(text, "%2x:%2x:%2x:%2x:%2x:%2x%c", &b[5], &b[4], &b[3], &b[2], &b[1], &b[0], &tail) < 6) return false;
  for (int i = 0; i < 6; ++i) addr[i] = (uint8_t)b[i];
  return true;
}

// FALSE when there is no hci0 file.
bool s_hostAdapters(std::vector<HostAdapter>* out)
{
  FILE* f = fopen(s_btPath("hci0").c_str(), "re");
  if (!f) return false;
  HostAdapter single;
  single.flags = 0x100;
  bool haveSingle = false;
  char line[128];
  while (fgets(line, sizeof line, f)) {
    line[strcspn(line, "\r\n")] = 0;
    unsigned flags = 0;
    char addr[32] = {}, word[8] = {}, second[32] = {};
    if (strcmp(line, "device fail") == 0) {
      HostAdapter a;
      a.infoFails = true;
      out->push_back(a);
    } else if (sscanf(line, "device %x %31s %7s %31s", &flags, addr, word, second) >= 2) {
      HostAdapter a;
      a.flags = flags;
      if (!s_parseAddress(addr, a.addr)) continue;
      if (strcmp(word, "read") == 0) a.readFails = !s_parseAddress(second, a.readAddr);
      out->push_back(a);
    } else if (sscanf(line, "flags %x", &flags) == 1) {
      single.flags = flags;
    } else if (sscanf(line, "address %31s", addr) == 1) {
      haveSingle = s_parseAddress(addr, single.addr) || haveSingle;
    }
  }
  fclose(f);
  if (out->empty() && haveSingle) out->push_back(single);
  return true;
}
}  // namespace

int HP_BT_iListDevices(uint16_t* ids, int max)
{
  std::vector<HostAdapter> list;
  if (!s_hostAdapters(&list)) return -1;  // no kernel Bluetooth: the socket does not open
  int n = 0;
  for (size_t i = 0; i < list.size() && n < max; ++i) ids[n++] = (uint16_t)i;
  return n;
}

int HP_BT_iDeviceInfo(uint16_t id, uint32_t* flags, uint8_t addr[6])
{
  std::vector<HostAdapter> list;
  if (!s_hostAdapters(&list) || id >= list.size() || list[id].infoFails) return -1;
  *flags = list[id].flags;
  memcpy(addr, list[id].addr, 6);
  return 0;
}

int HP_BT_iReadAddressByCommand(uint16_t id, uint8_t addr[6], int)
{
  std::vector<HostAdapter> list;
  if (!s_hostAdapters(&list) || id >= list.size() || list[id].readFails) return -1;
  memcpy(addr, list[id].readAddr, 6);
  return 0;
}

pid_t HP_BT_iStartRemoteDaemon(int* toDaemon, int* fromDaemon)
{
  HP_Journal("journal", "/usr/korvel/sbin/hid_remote_daemon.py");
  *toDaemon = open(s_btPath("remote.log").c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  *fromDaemon = s_openFifo("remote");
  if (*toDaemon < 0 || *fromDaemon < 0) {
    if (*toDaemon >= 0) close(*toDaemon);
    if (*fromDaemon >= 0) close(*fromDaemon);
    *toDaemon = *fromDaemon = -1;
    return -1;
  }
  return 0;
}
